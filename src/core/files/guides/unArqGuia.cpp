#include "files/guides/unArqGuia.h"

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "files/guides/unGuiaEmpresa.h"
#include "files/guides/unGuiaTrabalhador.h"
#include "files/unCodigoBarras.h"
#include "registry/UnRescisao.h"
#include "registry/unEmpresa.h"
#include "registry/unTResponsavel.h"
#include "registry/unTrabalhador.h"
#include "registry/unVinculo.h"

#include <cmath>

namespace {

using LayoutGuia::TamanhoCurto;
using LayoutGuia::TamanhoLongo;
constexpr int MensagemTamanhoLinha = 410;

// A code of digits (CPF, CEP, agency, ...) as the file gives it, leading
// zeros and width kept; empty when the field says "none".
QString Numero(const QString& campo)
{
    return CodigoDoCampo(campo);
}

qint64 Inteiro(const QString& campo)
{
    return campo.trimmed().toLongLong();
}

// An amount with two implied decimals.
double Valor(const QString& campo)
{
    return static_cast<double>(campo.trimmed().toLongLong()) / 100.0;
}

TDateTime Data(const QString& campo, bool anoPrimeiro)
{
    const TDateTime data = Utilitarios().TextoParaData(campo, anoPrimeiro);
    return data > 0 ? data : DataNula;
}

QString SemBrancosFinais(const QString& texto)
{
    qsizetype fim = texto.size();
    while (fim > 0 && texto.at(fim - 1) == QLatin1Char(' '))
        --fim;
    return texto.left(fim);
}

}  // namespace

QString TRegistroGuia::Campo(int posicao, int tamanho) const
{
    return TArquivo::Campo(Linha, posicao, tamanho);
}

TArqGuia::TArqGuia(int tipoGuia, TDBUtils* conexao)
    : TArquivo(conexao ? conexao : Sistema::Conexao)
{
    if (tipoGuia <= 0)
        throw ENegocio(QStringLiteral("Tipo de Guia não definido."));
    m_responsavel = std::make_unique<TResponsavel>(&Conexao());
    m_guiaEmpresa = std::make_unique<TGuiaEmpresa>(&Conexao());
    m_guiaTrabalhador = std::make_unique<TGuiaTrabalhador>(&Conexao());
    TipoGuia = tipoGuia == GuiaProcessada ? QLatin1Char('P') : QChar();
    TipoArquivo = TiposArquivo::Guias;
    Inicializar();
}

TArqGuia::~TArqGuia() = default;

void TArqGuia::Inicializar()
{
    RegistroValido = true;
    ArquivoValido = true;
    DataRecolhimento = DataNula;
    TotalVinculo = 0;
}

void TArqGuia::Limpar() {}

void TArqGuia::RegistrarInconsistencia(const QString& conteudo, const QString& registro, int linha, int mensagem,
                                       const QString& tipoInscricaoResponsavel,
                                       const QString& inscricaoResponsavel, const QString& nomeResponsavel,
                                       const QString& tipoInscricaoEmpresa, const QString& inscricaoEmpresa,
                                       const QString& nomeEmpresa, const QString& pis, const QString& categoria,
                                       const QString& admissao, const QString& nomeEmpregado)
{
    RegistroValido = false;
    ArquivoValido = false;
    TArquivo::RegistrarInconsistencia(conteudo, registro, linha, mensagem, tipoInscricaoResponsavel,
                                      inscricaoResponsavel, nomeResponsavel, tipoInscricaoEmpresa, inscricaoEmpresa,
                                      nomeEmpresa, pis, categoria, admissao, nomeEmpregado);
}

bool TArqGuia::LerRegistro(const QString& linha, int indice, TRegistroGuia& registro)
{
    registro = TRegistroGuia();
    const qsizetype tamanho = SemBrancosFinais(linha).size();
    if (tamanho != TamanhoCurto && tamanho != TamanhoLongo) {
        RegistrarInconsistencia(QString(), linha.left(2), indice + 1, MensagemTamanhoLinha);
        return false;
    }
    bool ok = false;
    const int tipo = linha.left(2).toInt(&ok);
    if (!ok)
        return false;
    registro.Tipo = tipo;
    registro.Linha = linha;
    return true;
}

void TArqGuia::LerResponsavel(const TRegistroGuia& r)
{
    TResponsavel& responsavel = *m_responsavel;
    responsavel.TipoInscricao = static_cast<quint8>(Inteiro(r.Campo(61, 1)));
    responsavel.Inscricao = r.Campo(62, 14);
    responsavel.RazaoSocial = SemBrancosFinais(r.Campo(76, 30));
    responsavel.NomeContato = SemBrancosFinais(r.Campo(106, 20));
    responsavel.DDD = Numero(r.Campo(226, 4));
    responsavel.Telefone = Numero(r.Campo(230, 8));
    responsavel.Email = SemBrancosFinais(r.Campo(238, 60));
    TEndereco& endereco = responsavel.ObterEndereco();
    endereco.Logradouro = SemBrancosFinais(r.Campo(126, 50));
    endereco.Bairro = SemBrancosFinais(r.Campo(176, 20));
    endereco.CEP = Numero(r.Campo(196, 8));
    endereco.Localidade = SemBrancosFinais(r.Campo(204, 20));
    endereco.UF = SemBrancosFinais(r.Campo(224, 2));
    responsavel.Estado = QStringLiteral("R");
    DataRecolhimento = Data(r.Campo(305, 8), false);
    responsavel.DataPagamento = DataRecolhimento;
}

void TArqGuia::CarregarEmpresa(const TRegistroGuia& r)
{
    TGuiaEmpresa& guia = *m_guiaEmpresa;
    guia.Limpar();
    TEmpresa& empresa = guia.Empresa();
    empresa.TipoInscricao = static_cast<quint8>(Inteiro(r.Campo(3, 1)));
    empresa.Inscricao = r.Campo(4, 14);
    empresa.RazaoSocial = SemBrancosFinais(r.Campo(54, 40));
    TEndereco& endereco = empresa.ObterEndereco();
    endereco.Logradouro = SemBrancosFinais(r.Campo(94, 50));
    endereco.Bairro = SemBrancosFinais(r.Campo(144, 20));
    endereco.CEP = Numero(r.Campo(164, 8));
    endereco.Localidade = SemBrancosFinais(r.Campo(172, 20));
    endereco.UF = SemBrancosFinais(r.Campo(192, 2));
    empresa.DDD = Numero(r.Campo(194, 4));
    empresa.Telefone = Numero(r.Campo(198, 8));
    empresa.Simples = static_cast<qint16>(Inteiro(r.Campo(206, 1)));
    empresa.FPAS = Numero(r.Campo(207, 3));
    empresa.CNAE = Numero(r.Campo(210, 7));
    guia.CO_BARRAS = LinhaDigitavel(r.Campo(217, 44));
    guia.NU_BANCO = Numero(r.Campo(261, 3));
    guia.NU_AGENCIA = Numero(r.Campo(264, 5));
    guia.DT_QUITACAO = Data(r.Campo(269, 8), true);
    guia.DT_PROCESSAMENTO = Data(r.Campo(277, 8), true);
    guia.DT_RECOLHIMENTO = DataRecolhimento;
}

void TArqGuia::CarregarTrabalhador(const TRegistroGuia& r)
{
    TGuiaTrabalhador& guia = *m_guiaTrabalhador;
    guia.Limpar();
    guia.CO_BARRAS = m_guiaEmpresa->CO_BARRAS;

    TTrabalhador& trabalhador = guia.Trabalhador();
    trabalhador.PIS = r.Campo(33, 11);
    trabalhador.Nome = SemBrancosFinais(r.Campo(54, 70));
    trabalhador.CTPS = Numero(r.Campo(125, 7));
    trabalhador.SerieCTPS = Numero(r.Campo(132, 5));
    trabalhador.DataNascimento = Data(r.Campo(145, 8), false);
    trabalhador.Sexo = static_cast<int>(Inteiro(r.Campo(178, 1)));
    trabalhador.GrauInstrucao = Numero(r.Campo(179, 2));
    trabalhador.CPF = Numero(r.Campo(231, 11));

    TVinculo& vinculo = guia.Vinculo();
    vinculo.DefinirChave(static_cast<int>(Inteiro(r.Campo(3, 1))), Inteiro(r.Campo(4, 14)), Inteiro(r.Campo(33, 11)),
                         static_cast<int>(Inteiro(r.Campo(52, 2))), Data(r.Campo(44, 8), false));
    vinculo.TipoTomador = static_cast<int>(Inteiro(r.Campo(18, 1)));
    vinculo.InscricaoTomador = Inteiro(r.Campo(19, 14));
    vinculo.DataOpcao = Data(r.Campo(137, 8), false);
    vinculo.DataMovimentacao = Data(r.Campo(153, 8), false);
    vinculo.CodigoMovimentacao = SemBrancosFinais(r.Campo(161, 2));
    vinculo.AvisoPrevio = static_cast<int>(Inteiro(r.Campo(171, 1)));
    vinculo.CBO = r.Campo(172, 6).trimmed();
    vinculo.HorasSemanais = static_cast<int>(Inteiro(r.Campo(181, 2)));
    vinculo.CodigoSaque = r.Campo(183, 3).trimmed();
    vinculo.InicioAviso = Data(r.Campo(186, 8), false);
    vinculo.ReposicaoVagas = r.Campo(194, 1).trimmed();
    vinculo.Banco = Numero(r.Campo(242, 3));
    vinculo.Agencia = Numero(r.Campo(245, 4));
    vinculo.Conta = Numero(r.Campo(249, 13));

    TRescisao& rescisao = guia.Rescisao();
    rescisao.DefinirChave(vinculo.Chave());
    rescisao.CodigoMovimentacao = vinculo.CodigoMovimentacao;
    rescisao.DataMovimentacao = vinculo.DataMovimentacao;
    rescisao.TipoAvisoPrevio = vinculo.AvisoPrevio;
    rescisao.DataDissidio = Data(r.Campo(163, 8), false);
    rescisao.ValorDissidio = Valor(r.Campo(195, 15));
    rescisao.TipoPensao = r.Campo(210, 1).trimmed();
    if (rescisao.TipoPensao == QLatin1String("V"))
        rescisao.ValorPensao = Valor(r.Campo(216, 15));
    else if (rescisao.TipoPensao == QLatin1String("P"))
        rescisao.ValorPensao = Valor(r.Campo(211, 5));
    rescisao.RemuneracaoAnterior = Valor(r.Campo(270, 15));
    rescisao.RemuneracaoRescisao = Valor(r.Campo(293, 15));
    rescisao.AvisoPrevio = Valor(r.Campo(316, 15));
    guia.SaldoRescisorio = Valor(r.Campo(339, 15));
}

void TArqGuia::CarregarValores(const TRegistroGuia& r)
{
    TRescisao& rescisao = m_guiaTrabalhador->Rescisao();
    TResultadoRescisao* componentes[] = {&rescisao.AnteriorRescisao, &rescisao.Rescisao,
                                         &rescisao.AvisoPrevioIndenizado, &rescisao.MultaRescisoria};
    int posicao = 54;
    double total = 0;
    const auto proximo = [&]() {
        const double valor = Valor(r.Campo(posicao, 13));
        posicao += 13;
        total += valor;
        return valor;
    };
    for (TResultadoRescisao* componente : componentes) {
        componente->Deposito = proximo();
        componente->Jam = proximo();
        componente->Multa = proximo();
        componente->Contribuicao = proximo();
        componente->MultaContribuicao = proximo();
    }
    // Summed in centavos, as the amounts came.
    TotalVinculo = std::round(total * 100.0) / 100.0;
    m_guiaTrabalhador->ValorTotal = TotalVinculo;
}
