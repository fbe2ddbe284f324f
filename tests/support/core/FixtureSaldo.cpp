#include "FixtureSaldo.h"

#include "base/unSistema.h"
#include "channel/unComponenteTransferencia.h"
#include "files/balance/unSolicitacaoSaldoRecisorio.h"

namespace Saldo {

FixtureSaldo::FixtureSaldo()
{
    Registro.Empresa(1, Inscricoes::Escritorio, QStringLiteral("ESCRITORIO CONTABIL"), QStringLiteral("R"));
    Registro.Empresa(1, Inscricoes::Alfa, QStringLiteral("ALFA COMERCIO LTDA"), QStringLiteral("E"));
    Registro.Empresa(1, Inscricoes::Beta, QStringLiteral("BETA SERVICOS SA"), QStringLiteral("E"));
    Registro.Empregado(Pis1, NomePis1);
    Registro.Empregado(Pis2, NomePis2);
    for (const ChaveVinculo& c : {AlfaPis1, AlfaPis2, BetaPis1}) {
        Registro.Vinculo(c, c.Inscricao == Inscricoes::Beta ? 1 : 0);
        Banco.Exec(QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                  "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO) VALUES (%1)")
                       .arg(c.Valores()));
    }
    auto caixa = std::make_unique<TComponenteLocal>(m_pasta.path() + QStringLiteral("/NUX/"));
    caixa->DefinirCaminho(m_pasta.path());
    caixa->DefinirCertificado(QStringLiteral("01") + QString::number(Inscricoes::Escritorio));
    m_caixa = caixa.get();
    m_anterior = InstalarNuxDALK(std::move(caixa));
    m_canalAnterior = Sistema::CanalArquivo;
    Sistema::CanalArquivo = QStringLiteral("S");
}

FixtureSaldo::~FixtureSaldo()
{
    InstalarNuxDALK(std::move(m_anterior));
    Sistema::CanalArquivo = m_canalAnterior;
}

QString FixtureSaldo::PastaCaixa() const
{
    return m_pasta.path() + QStringLiteral("/NUX/");
}

TArrRegRegistro FixtureSaldo::Indice()
{
    auto entrada = [](const ChaveVinculo& c, const QString& empresa, const QString& nome) {
        TRegRegistro r;
        r.TipoRegistro = QStringLiteral("40");
        r.TipoInscricao = QString::number(c.Tipo);
        r.Inscricao = QString::number(c.Inscricao).rightJustified(14, QLatin1Char('0'));
        r.Nome = empresa;
        r.PIS = QString::number(c.PIS);
        r.Categoria = QStringLiteral("01");
        r.Admissao = QDate::fromString(c.Admissao, QStringLiteral("yyyy-MM-dd")).toString(QStringLiteral("ddMMyyyy"));
        r.NomeEmpregado = nome;
        return r;
    };
    return {entrada(AlfaPis1, QStringLiteral("ALFA COMERCIO LTDA"), NomePis1),
            entrada(AlfaPis2, QStringLiteral("ALFA COMERCIO LTDA"), NomePis2),
            entrada(BetaPis1, QStringLiteral("BETA SERVICOS SA"), NomePis1)};
}

QString FixtureSaldo::Solicitar()
{
    TSolicitacaoSaldoRecisorio solicitacao;
    if (!solicitacao.Solicitar(Indice()))
        return {};
    return solicitacao.ProtocoloEnviado;
}

QString FixtureSaldo::UltimoIdentificador()
{
    return Banco.Texto(QStringLiteral("SELECT FIRST 1 NU_IDENTIFICADOR_ARQUIVO FROM SFGTBG13_PROTOCOLO "
                                      "ORDER BY DT_ENVIO_PROTOCOLO DESC"))
        .trimmed();
}

TArquivoSaldoBanco FixtureSaldo::Arquivo(const QString& identificador)
{
    TOpcoesResposta opcoes;
    TArquivoSaldoBanco arquivo;
    arquivo.TipoInscricao = 1;
    arquivo.Inscricao = Inscricoes::Escritorio;
    arquivo.Nome = QStringLiteral("ESCRITORIO CONTABIL");
    arquivo.DataGravacao = QDate(2024, 5, 20);
    arquivo.Identificador = identificador;
    auto conta = [](const ChaveVinculo& c, const QString& nome) {
        TContaSaldoBanco conta;
        conta.NumeroEmpresaTirva = c.Inscricao;
        conta.NumeroEmpregadoTirva = c.PIS;
        conta.Nome = nome;
        conta.Admissao = QDate::fromString(c.Admissao, QStringLiteral("yyyy-MM-dd"));
        conta.SaldoCentavos = RespostaSaldo::SaldoPrevistoCentavos(c.PIS);
        conta.Categoria = c.Categoria;
        conta.Inscricao = c.Inscricao;
        conta.PIS = c.PIS;
        conta.AnoCompetencia = 2024;
        conta.MesCompetencia = 4;
        return conta;
    };
    auto empresa = [](qint64 inscricao, const QString& nome) {
        TEmpresaSaldoBanco e;
        e.NumeroEmpresaTirva = inscricao;
        e.Nome = nome;
        e.DataCredito = QDate(2024, 4, 10);
        e.DataContabil = QDate(2024, 5, 20);
        e.Inscricao = inscricao;
        return e;
    };
    TEmpresaSaldoBanco alfa = empresa(Inscricoes::Alfa, QStringLiteral("ALFA COMERCIO LTDA"));
    alfa.Contas << conta(AlfaPis1, NomePis1) << conta(AlfaPis2, NomePis2);
    TEmpresaSaldoBanco beta = empresa(Inscricoes::Beta, QStringLiteral("BETA SERVICOS SA"));
    beta.Contas << conta(BetaPis1, NomePis1);
    arquivo.Empresas << alfa << beta;
    return arquivo;
}

double FixtureSaldo::Saldo(const ChaveVinculo& chave)
{
    return Banco.Texto(QStringLiteral("SELECT VR_SALDO_RESCISORIO FROM SFGTBG06_INFORMACAO_RESCISAO WHERE ")
                       + chave.Condicao())
        .replace(QLatin1Char(','), QLatin1Char('.'))
        .toDouble();
}

int FixtureSaldo::Contas(const ChaveVinculo& chave)
{
    return Registro.Contar(QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS"), chave.Condicao());
}

}  // namespace Saldo
