#include "GeradorFolha.h"

#include <QFile>
#include <cmath>

#include "base/unSistema.h"
#include "base/unWindows1252.h"
#include "persistence/unTDBUtils.h"
#include "persistence/unTransacao.h"

namespace GeradorFolha {

namespace {

constexpr int Tamanho = 360;

int DigitoMod11(const QString& digitos, const QList<int>& pesos)
{
    int soma = 0;
    for (int i = 0; i < digitos.size(); ++i)
        soma += digitos.at(i).digitValue() * pesos.at(i);
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

QString DataIso(const QDate& data)
{
    return QLatin1Char('\'') + data.toString(Qt::ISODate) + QLatin1Char('\'');
}

}  // namespace

TRegistro::TRegistro(const char* tipo) : m_linha(Tamanho, QLatin1Char(' '))
{
    m_linha.replace(0, 2, QLatin1String(tipo));
    m_linha[Tamanho - 1] = QLatin1Char('*');
}

TRegistro& TRegistro::Texto(int posicao, int tamanho, const QString& valor)
{
    m_linha.replace(posicao - 1, tamanho, valor.left(tamanho).leftJustified(tamanho, QLatin1Char(' ')));
    return *this;
}

TRegistro& TRegistro::Numero(int posicao, int tamanho, qint64 valor)
{
    return Texto(posicao, tamanho, QString::number(valor).rightJustified(tamanho, QLatin1Char('0')));
}

TRegistro& TRegistro::Valor(int posicao, double reais)
{
    return Numero(posicao, 15, std::llround(reais * 100.0));
}

TRegistro& TRegistro::Data(int posicao, const QDate& data)
{
    return Texto(posicao, 8, data.isValid() ? data.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000"));
}

TRegistro Cabecalho(const QDate& recolhimento)
{
    TRegistro r("00");
    r.Numero(54, 1, 2)
        .Numero(55, 1, 1)
        .Numero(56, 14, 11222333000181LL)
        .Texto(70, 30, QStringLiteral("ESCRITORIO CONTABIL D OESTE"))
        .Texto(100, 20, QStringLiteral("MARIA SOUZA"))
        .Texto(120, 50, QStringLiteral("RUA DAS FLORES 100"))
        .Texto(170, 20, QStringLiteral("CENTRO"))
        .Texto(190, 8, QStringLiteral("70040010"))
        .Texto(198, 20, QStringLiteral("BRASILIA"))
        .Texto(218, 2, QStringLiteral("DF"))
        .Texto(220, 12, QStringLiteral("006132255000"))
        .Texto(232, 60, QStringLiteral("contato@escritorio.com.br"))
        .Data(292, recolhimento);
    return r;
}

TRegistro Empresa(const TDadosEmpresa& e)
{
    TRegistro r("10");
    r.Numero(3, 1, e.Tipo)
        .Numero(4, 14, e.Inscricao)
        .Numero(18, 36, 0)
        .Texto(54, 40, e.Nome)
        .Texto(94, 50, QStringLiteral("AVENIDA CENTRAL 1500"))
        .Texto(144, 20, QStringLiteral("ASA SUL"))
        .Texto(164, 8, QStringLiteral("70390100"))
        .Texto(172, 20, QStringLiteral("BRASILIA"))
        .Texto(192, 2, QStringLiteral("DF"))
        .Texto(194, 12, QStringLiteral("006133445566"))
        .Texto(206, 7, e.CNAE)
        .Numero(213, 1, e.Simples)
        .Texto(214, 3, e.FPAS);
    return r;
}

TRegistro Vinculo(const TDadosEmpresa& e, const TDadosVinculo& v)
{
    TRegistro r("40");
    r.Numero(3, 1, e.Tipo)
        .Numero(4, 14, e.Inscricao)
        .Numero(18, 1, 0)
        .Numero(19, 14, 0)
        .Numero(33, 11, v.PIS)
        .Data(44, v.Admissao)
        .Numero(52, 2, v.Categoria)
        .Texto(54, 70, v.Nome)
        .Texto(124, 7, v.Categoria == 5 ? QStringLiteral("0000000") : QStringLiteral("1234567"))
        .Texto(131, 5, v.Categoria == 5 ? QStringLiteral("00000") : QStringLiteral("12345"))
        .Numero(136, 1, 1)
        .Numero(137, 2, 7)
        .Data(139, v.Nascimento)
        .Numero(147, 2, 44)
        .Texto(149, 6, v.CBO)
        .Data(155, v.Opcao)
        .Texto(163, 2, v.CodigoMovimentacao)
        .Data(165, v.Movimentacao)
        .Texto(173, 3, v.Saque)
        .Numero(176, 1, v.Aviso)
        .Data(177, v.InicioAviso)
        .Texto(185, 1, QStringLiteral("N"))
        .Data(186, v.DataDissidio)
        .Valor(194, v.ValorDissidio)
        .Valor(209, v.RemuneracaoAnterior)
        .Valor(224, v.RemuneracaoRescisao)
        .Valor(239, v.AvisoPrevio)
        .Texto(254, 1, v.TipoPensao)
        .Numero(255, 5, v.PercentualPensao)
        .Valor(260, v.ValorPensao)
        .Texto(275, 11, v.CPF)
        .Texto(286, 3, v.Banco)
        .Texto(289, 4, v.Agencia)
        .Texto(293, 13, v.Conta)
        .Valor(306, v.Saldo);
    return r;
}

TRegistro Complemento(int tipo, const TDadosEmpresa& e, const TDadosVinculo& v, const QList<TPar>& pares)
{
    const QByteArray codigo = QByteArray::number(tipo);
    TRegistro r(codigo.constData());
    r.Numero(3, 1, e.Tipo)
        .Numero(4, 14, e.Inscricao)
        .Numero(18, 1, 0)
        .Numero(19, 14, 0)
        .Numero(33, 11, v.PIS)
        .Data(44, v.Admissao)
        .Numero(52, 2, v.Categoria)
        .Numero(54, 294, 0);
    for (int i = 0; i < pares.size() && i < 14; ++i) {
        r.Texto(54 + 21 * i, 6, pares[i].Competencia);
        r.Valor(60 + 21 * i, pares[i].Valor);
    }
    return r;
}

TRegistro Trailer()
{
    TRegistro r("90");
    r.Texto(3, 51, QString(51, QLatin1Char('9')));
    return r;
}

qint64 CNPJ(int n)
{
    const QString base = QString::number(10000000LL + n).rightJustified(8, QLatin1Char('0')) + QStringLiteral("0001");
    const int d1 = DigitoMod11(base, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    const QString comD1 = base + QString::number(d1);
    const int d2 = DigitoMod11(comD1, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    return (comD1 + QString::number(d2)).toLongLong();
}

qint64 PIS(int n)
{
    const QString base = QString::number(1200000001LL + 7LL * n);
    return (base + QString::number(DigitoMod11(base, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2}))).toLongLong();
}

QString Nome(int n)
{
    static const char* const silabas[] = {"BA", "CE", "DI", "FO", "GU", "LA", "ME", "NI", "PO", "RU",
                                          "SA", "TE", "VI", "ZO", "MA", "LU", "RO", "JE", "NA", "DO"};
    QString texto;
    int resto = n;
    for (int i = 0; i < 3; ++i) {
        texto += QLatin1String(silabas[resto % 20]);
        resto /= 20;
    }
    return texto;
}

TDadosEmpresa EmpresaNumero(int empresa)
{
    TDadosEmpresa e;
    e.Inscricao = CNPJ(empresa);
    e.Nome = QStringLiteral("EMPRESA ") + Nome(empresa) + QStringLiteral(" LTDA");
    return e;
}

TDadosVinculo VinculoNumero(int empresa, int vinculo)
{
    TDadosVinculo v;
    v.PIS = PIS(empresa * 1000 + vinculo);
    v.Nome = QStringLiteral("JOSE ") + Nome(empresa * 1000 + vinculo) + QStringLiteral(" SILVA");
    v.Movimentacao = QDate(2024, 3, 1).addDays((empresa + vinculo) % 45);
    v.RemuneracaoAnterior = 2000 + vinculo;
    return v;
}

QStringList ArquivoValido(int empresas, int vinculos, int complementos)
{
    QStringList linhas{Cabecalho().Linha()};
    for (int e = 1; e <= empresas; ++e) {
        const TDadosEmpresa empresa = EmpresaNumero(e);
        linhas << Empresa(empresa).Linha();
        for (int v = 1; v <= vinculos; ++v) {
            const TDadosVinculo vinculo = VinculoNumero(e, v);
            linhas << Vinculo(empresa, vinculo).Linha();
            if (v <= complementos) {
                linhas << Complemento(43, empresa, vinculo,
                                      {{QStringLiteral("202310"), 1800.00},
                                       {QStringLiteral("202311"), 1850.10},
                                       {QStringLiteral("202312"), 1900.99}})
                              .Linha();
            }
        }
    }
    linhas << Trailer().Linha();
    return linhas;
}

bool Gravar(const QString& caminho, const QStringList& linhas, const QByteArray& fimLinha)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray bytes;
    for (const QString& linha : linhas) {
        bytes += Windows1252::Codificar(linha);
        bytes += fimLinha;
    }
    return arquivo.write(bytes) == bytes.size();
}

void CarregarEdicao(TDBUtils& conexao)
{
    TEscopoTransacao transacao(conexao);
    conexao.ExecSQL(QStringLiteral("INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, "
                                   "IN_ATRASO_2_MESES, IN_ATRASO_1_MES, IN_ATRASO_MES) VALUES (")
                    + DataIso(DataEdital) + QStringLiteral(", ") + DataIso(QDate(2024, 5, 10))
                    + QStringLiteral(", 1.02, 1.01, 1.005)"));
    for (QDate competencia(2010, 1, 1); competencia <= DataEdital; competencia = competencia.addMonths(1)) {
        conexao.ExecSQL(QStringLiteral("INSERT INTO SFGTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, "
                                       "DT_COMPETENCIA_SIMPLIFICADO, IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, "
                                       "IN_JAM_OPCAO_69, IN_JAM_OPCAO_70, IN_JAM_OPCAO_ATE_0971, "
                                       "IN_JAM_OPCAO_MAIOR_0971) VALUES (")
                        + DataIso(DataEdital) + QStringLiteral(", ") + DataIso(competencia)
                        + QStringLiteral(", 0.5, 0.4, 0.3, 0.2, 0.1, 0.012345678)"));
    }
    transacao.Confirmar();
    Sistema::DataEdital = Datas::DeQDate(DataEdital);
}

TDadosVinculo VinculoParaFechamento(int n)
{
    TDadosVinculo v;
    v.PIS = PIS(n);
    v.Nome = QStringLiteral("TRABALHADOR ") + Nome(n);
    v.Admissao = v.Opcao = QDate(2010, 3, 1);
    v.Movimentacao = QDate(2015, 3, 2);
    v.RemuneracaoAnterior = 2000;
    v.RemuneracaoRescisao = 1500;
    v.AvisoPrevio = 2000;
    return v;
}

QStringList ArquivoParaFechamento(const TDadosEmpresa& empresa, const QList<TDadosVinculo>& vinculos)
{
    QStringList linhas{Cabecalho(RecolhimentoFechamento).Linha(), Empresa(empresa).Linha()};
    for (const TDadosVinculo& v : vinculos)
        linhas << Vinculo(empresa, v).Linha();
    linhas << Trailer().Linha();
    return linhas;
}

void CarregarEdicaoFechamento(TDBUtils& conexao)
{
    TEscopoTransacao transacao(conexao);
    for (const QDate& pagamento : {QDate(2015, 2, 10), RecolhimentoFechamento})
        conexao.ExecSQL(QStringLiteral("INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, "
                                       "DT_RECOLHIMENTO_PRORATA, IN_ATRASO_2_MESES, IN_ATRASO_1_MES, IN_ATRASO_MES) "
                                       "VALUES ('2015-02-01', ")
                        + DataIso(pagamento) + QStringLiteral(", 1.02, 1.01, 1.005)"));
    transacao.Confirmar();
    Sistema::DataEdital = Datas::DeQDate(QDate(2015, 2, 1));
}

}  // namespace GeradorFolha
