#include "registry/UnTComplementoSaldo.h"

#include <QDate>
#include <cmath>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "business/UnInconsistencia.h"
#include "business/unApoioRegistro.h"
#include "indices/unIndices.h"
#include "persistence/unSqlLiteral.h"

using namespace Registro;
using Datas::AnoMes;

namespace {

const QString CodigoIndiceAusente = QStringLiteral("0372");

// Sums of truncated amounts are brought back to the centavo, so binary noise
// never shows as a lost or extra centavo.
double Centavos(double valor)
{
    const double arredondado = std::round(valor * 100.0) / 100.0;
    return arredondado == 0 ? 0.0 : arredondado;
}

double Truncar2(double valor) { return Utilitarios().TruncarDecimais(valor, 2); }

// At least one digit and nothing else.
// A competence part given as text: its number, or 0 when it is empty or not digits.
int NumeroDe(const QString& texto)
{
    const QString limpo = texto.trimmed();
    return SoDigitosNaoVazio(limpo) ? limpo.toInt() : 0;
}

bool Zerado(const QString& texto)
{
    const QString limpo = texto.trimmed();
    return limpo.isEmpty() || (SoDigitosNaoVazio(limpo) && limpo.toInt() == 0);
}

}  // namespace

TComplementoSaldo::TComplementoSaldo() : TComplementoSaldo(Sistema::Conexao) {}

TComplementoSaldo::TComplementoSaldo(TDBUtils* conexao) : TNegocioVinculo(conexao)
{
    Inicializar();
    try {
        m_aliquotas = std::make_unique<TTabelaAliquotas>(&Conexao());
    } catch (const EErro&) {
        // Every deposit then fails with "0144".
    }
}

TComplementoSaldo::~TComplementoSaldo() = default;

void TComplementoSaldo::Inicializar()
{
    Limpar();
    LimparChave();
    DataOpcao = DataNula;
    DataMovimentacao = DataNula;
    CodigoMovimentacao.clear();
    DataDissidio = DataNula;
    SqlSelect = QStringLiteral(
        "SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, "
        "VINC.DT_ADMISSAO_VINCULO, VINC.DT_OPCAO, VINC.DT_MOVIMENTACAO_VINCULO, VINC.CO_MOVIMENTACAO, "
        "RESC.DT_DISSIDIO, CMPSAL.NU_COMPLEMENTO, CMPSAL.AA_COMPETENCIA, CMPSAL.MM_COMPETENCIA, "
        "CMPSAL.VR_REMUNERACAO, CMPSAL.VR_DEPOSITO ");
    SqlFrom = QStringLiteral(
        "FROM SFGTBG04_VINCULO_EMPREGATICIO VINC "
        "LEFT JOIN SFGTBG06_INFORMACAO_RESCISAO RESC ON RESC.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
        "AND RESC.NU_INSCRICAO = VINC.NU_INSCRICAO AND RESC.NU_PIS = VINC.NU_PIS "
        "AND RESC.NU_CATEGORIA = VINC.NU_CATEGORIA AND RESC.DT_ADMISSAO_VINCULO = VINC.DT_ADMISSAO_VINCULO ");
}

void TComplementoSaldo::Limpar()
{
    NumeroComplemento.clear();
    Ano.clear();
    Mes.clear();
    Remuneracao = 0;
    Deposito = 0;
}

void TComplementoSaldo::CarregarAtual()
{
    TNegocio::CarregarAtual();
    CarregarChave();
    DataOpcao = Data(Campo(QStringLiteral("DT_OPCAO")));
    DataMovimentacao = Data(Campo(QStringLiteral("DT_MOVIMENTACAO_VINCULO")));
    CodigoMovimentacao = Campo(QStringLiteral("CO_MOVIMENTACAO")).AsString().trimmed();
    DataDissidio = Data(Campo(QStringLiteral("DT_DISSIDIO")));
    const TCampo numero = Campo(QStringLiteral("NU_COMPLEMENTO"));
    if (numero.IsNull())
        return;
    NumeroComplemento = QString::number(numero.AsInteger());
    Ano = QString::number(Campo(QStringLiteral("AA_COMPETENCIA")).AsInteger());
    Mes = QStringLiteral("%1").arg(Campo(QStringLiteral("MM_COMPETENCIA")).AsInteger(), 2, 10, QLatin1Char('0'));
    Remuneracao = Campo(QStringLiteral("VR_REMUNERACAO")).AsFloat();
    Deposito = Campo(QStringLiteral("VR_DEPOSITO")).AsFloat();
}

QString TComplementoSaldo::ChaveComplemento() const
{
    return ChaveAtual() + QStringLiteral(" AND NU_COMPLEMENTO = ") + Sql::Inteiro(NumeroDe(NumeroComplemento))
           + QStringLiteral(" AND AA_COMPETENCIA = ") + Sql::Inteiro(NumeroDe(Ano))
           + QStringLiteral(" AND MM_COMPETENCIA = ") + Sql::Inteiro(NumeroDe(Mes));
}

void TComplementoSaldo::Executar(const QString& sql)
{
    try {
        Conexao().ExecSQL(sql);
    } catch (const EErro&) {
        CodigoMensagem = CodigoErroBanco;
        throw;
    }
}

// ---- Loading ------------------------------------------------------------------------

QString TComplementoSaldo::SqlCarga(const QString& condicaoComplemento, const QString& ordem) const
{
    return SqlSelect + SqlFrom
           + QStringLiteral(
               "LEFT JOIN SFGTBG07_COMPLEMENTO_SALDO CMPSAL ON CMPSAL.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
               "AND CMPSAL.NU_INSCRICAO = VINC.NU_INSCRICAO AND CMPSAL.NU_PIS = VINC.NU_PIS "
               "AND CMPSAL.NU_CATEGORIA = VINC.NU_CATEGORIA AND CMPSAL.DT_ADMISSAO_VINCULO = VINC.DT_ADMISSAO_VINCULO ")
           + condicaoComplemento + QStringLiteral("WHERE ") + ChaveAtual(QStringLiteral("VINC."))
           + QStringLiteral(" ORDER BY ") + ordem;
}

bool TComplementoSaldo::CarregarComplementos(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria,
                                             TDateTime admissao)
{
    CodigoMensagem.clear();
    DefinirChave(tipoInscricao, inscricao, pis, categoria, admissao);
    return CarregarVinculo(
        SqlCarga(QString(), QStringLiteral("CMPSAL.NU_COMPLEMENTO, CMPSAL.AA_COMPETENCIA, CMPSAL.MM_COMPETENCIA")));
}

bool TComplementoSaldo::CarregarComplemento(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria,
                                            TDateTime admissao, int numero)
{
    CodigoMensagem.clear();
    DefinirChave(tipoInscricao, inscricao, pis, categoria, admissao);
    // The number narrows the join, so the link's data still loads when it has none of that kind.
    return CarregarVinculo(SqlCarga(QStringLiteral("AND CMPSAL.NU_COMPLEMENTO = ") + Sql::Inteiro(numero)
                                        + QLatin1Char(' '),
                                    QStringLiteral("CMPSAL.AA_COMPETENCIA, CMPSAL.MM_COMPETENCIA")));
}

bool TComplementoSaldo::CarregarVinculo(const QString& sql)
{
    if (CarregarOuFalhar(sql))
        return TemComplemento();
    if (CodigoMensagem == CodigoErroBanco)
        Limpar();
    return false;
}

bool TComplementoSaldo::PossuiComplemento()
{
    CodigoMensagem.clear();
    return ExisteComplemento(ChaveAtual());
}

bool TComplementoSaldo::CompetenciaRegistrada()
{
    CodigoMensagem.clear();
    return ExisteComplemento(ChaveComplemento());
}

bool TComplementoSaldo::ExisteComplemento(const QString& condicao)
{
    bool existe = false;
    const bool consultado = ExecutarOuFalhar([&] {
        existe = !Conexao()
                      .OpenQuery(QStringLiteral("SELECT FIRST 1 NU_COMPLEMENTO FROM SFGTBG07_COMPLEMENTO_SALDO WHERE ")
                                 + condicao)
                      ->IsEmpty();
    });
    return consultado && existe;
}

// ---- Deposit ------------------------------------------------------------------------

// The interest (JAM) index of the link's category and option date for the
// competence in the loaded edition; IndiceAusente when the edition has no row
// for the competence (recorded, naming the link, for the closing report) or
// no column applies.
double TComplementoSaldo::IndiceJuros(TDateTime competencia, TDateTime edital)
{
    TIndices indices(&Conexao());
    indices.CompletarInconsistencia = [this](TInconsistencia& inconsistencia) {
        inconsistencia.TipoInscricaoEmpresa = QString::number(TipoInscricao);
        inconsistencia.InscricaoEmpresa = QString::number(Inscricao);
        inconsistencia.PIS = QString::number(PIS).rightJustified(11, QLatin1Char('0'));
        inconsistencia.Categoria = QString::number(Categoria).rightJustified(2, QLatin1Char('0'));
        if (DataInformada(Admissao))
            inconsistencia.Admissao = Datas::ParaQDate(Admissao).toString(QStringLiteral("ddMMyyyy"));
    };
    return indices.IndiceJAM(Categoria, competencia, DataOpcao, edital);
}

double TComplementoSaldo::CalcularDeposito()
{
    CodigoMensagem.clear();
    const int ano = NumeroDe(Ano);
    const int mes = NumeroDe(Mes);
    const TDateTime competencia = Datas::Codificar(ano, mes, 1);
    if (ano <= 0 || mes < 1 || mes > 12 || competencia == DataInvalida) {
        Falha(QStringLiteral("0034"));
        return -1;
    }
    if (!m_aliquotas) {
        Falha(CodigoErroBanco);
        return -1;
    }
    const int anoMes = ano * 100 + mes;

    const double d0 = Truncar2(Remuneracao * m_aliquotas->Aliquota(Categoria, competencia) / 100.0);

    // Amounts of older competences are in the currency of their time: each
    // change of currency divides once more, cut to centavos at every step.
    double deposito = d0;
    if (anoMes >= 196701 && anoMes <= 198602)
        deposito = Truncar2(deposito / 1000.0);
    if (anoMes <= 198812)
        deposito = Truncar2(deposito / 1000.0);
    if (anoMes <= 199307)
        deposito = Truncar2(deposito / 1000.0);
    if (anoMes <= 199406)
        deposito = Truncar2(deposito / 2750.0);

    // Interest is due once the competence's deposit date (the 7th of the next
    // month) falls inside what the loaded edition covers.
    const TDateTime edital = Sistema::DataEdital;
    if (DataInformada(edital)) {
        const QDate vencimento = QDate(ano, mes, 7).addMonths(1);
        const QDate dia10 = QDate(vencimento.year(), vencimento.month(), 10);
        const QDate editalQ = Datas::ParaQDate(edital);
        const QDate limite = QDate(editalQ.year(), editalQ.month(), 1).addMonths(1);
        if (dia10 <= limite) {
            double indice = 0;
            if (!ExecutarOuFalhar([&] { indice = IndiceJuros(competencia, edital); }))
                return -1;
            // A missing index is a failure, never a factor.
            if (indice < 0) {
                Falha(CodigoIndiceAusente);
                return -1;
            }
            if (indice > 0)
                deposito = Centavos(deposito + Truncar2(d0 * indice));
        }
    }
    return deposito;
}

// ---- Storage ------------------------------------------------------------------------

bool TComplementoSaldo::Incluir()
{
    const double deposito = CalcularDeposito();
    if (deposito < 0)
        return Falha(CodigoMensagem.isEmpty() ? CodigoIndiceAusente : CodigoMensagem);
    // Prepared: a payroll import inserts thousands of complements with the same statement.
    using namespace Sql::Valor;
    const QVariantList valores = {Inteiro(TipoInscricao), Inteiro(Inscricao), Inteiro(PIS), Inteiro(Categoria),
                                  Data(Admissao), Inteiro(NumeroDe(NumeroComplemento)), Inteiro(NumeroDe(Ano)),
                                  Inteiro(NumeroDe(Mes)), DecimalOuNulo(Remuneracao), DecimalOuNulo(deposito)};
    if (!ExecutarOuFalhar([&] {
            Conexao().ExecPrepared(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, "
                                                  "NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, "
                                                  "NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO, "
                                                  "VR_DEPOSITO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                   valores);
        }))
        return false;
    Deposito = deposito;
    return true;
}

bool TComplementoSaldo::Recalcular()
{
    const double deposito = CalcularDeposito();
    if (deposito < 0)
        return Falha(CodigoMensagem.isEmpty() ? CodigoIndiceAusente : CodigoMensagem);
    // Prepared: every complement of the register is recalculated after an import.
    QVariantList valores{Sql::Valor::DecimalOuNulo(Remuneracao), Sql::Valor::DecimalOuNulo(deposito)};
    valores << Chave().Valores() << Sql::Valor::Inteiro(NumeroDe(NumeroComplemento))
            << Sql::Valor::Inteiro(NumeroDe(Ano)) << Sql::Valor::Inteiro(NumeroDe(Mes));
    if (!ExecutarOuFalhar([&] {
            Conexao().ExecPrepared(QStringLiteral("UPDATE SFGTBG07_COMPLEMENTO_SALDO SET VR_REMUNERACAO = ?, "
                                                  "VR_DEPOSITO = ? WHERE ")
                                       + TChaveVinculo::CondicaoPreparada()
                                       + QStringLiteral(" AND NU_COMPLEMENTO = ? AND AA_COMPETENCIA = ? "
                                                        "AND MM_COMPETENCIA = ?"),
                                   valores);
        }))
        return false;
    Deposito = deposito;
    return true;
}

bool TComplementoSaldo::RecalcularTodos(int tipoInscricao, qint64 inscricao, qint64 pis)
{
    CodigoMensagem.clear();
    QString filtro;
    if (tipoInscricao != 0) {
        filtro += QStringLiteral(" AND VINC.NU_TIPO_INSO_EMPRA = ") + QString::number(tipoInscricao)
                  + QStringLiteral(" AND VINC.NU_INSCRICAO = ") + QString::number(inscricao);
    }
    if (pis != 0)
        filtro += QStringLiteral(" AND VINC.NU_PIS = ") + QString::number(pis);
    const QString sql =
        SqlSelect + SqlFrom
        + QStringLiteral(
            "JOIN SFGTBG07_COMPLEMENTO_SALDO CMPSAL ON CMPSAL.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
            "AND CMPSAL.NU_INSCRICAO = VINC.NU_INSCRICAO AND CMPSAL.NU_PIS = VINC.NU_PIS "
            "AND CMPSAL.NU_CATEGORIA = VINC.NU_CATEGORIA AND CMPSAL.DT_ADMISSAO_VINCULO = VINC.DT_ADMISSAO_VINCULO "
            "WHERE COALESCE(VINC.IC_ESTADO_MOVIMENTO, 0) IN (0, 1)")
        + filtro
        + QStringLiteral(" ORDER BY VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, "
                         "VINC.DT_ADMISSAO_VINCULO, CMPSAL.NU_COMPLEMENTO, CMPSAL.AA_COMPETENCIA, "
                         "CMPSAL.MM_COMPETENCIA");
    // Nothing to recalculate is no failure.
    if (!CarregarOuFalhar(sql))
        return CodigoMensagem != CodigoErroBanco;
    QString primeiraFalha;
    for (Primeiro(); !FimDados(); Proximo()) {
        if (!Recalcular() && primeiraFalha.isEmpty())
            primeiraFalha = CodigoMensagem;
    }
    CodigoMensagem = primeiraFalha;
    return primeiraFalha.isEmpty();
}

void TComplementoSaldo::Excluir(bool atualizarSoma)
{
    CodigoMensagem.clear();
    Executar(QStringLiteral("DELETE FROM SFGTBG07_COMPLEMENTO_SALDO WHERE ") + ChaveAtual());
    if (atualizarSoma)
        AtualizarSoma();
}

void TComplementoSaldo::ExcluirComplemento(bool atualizarSoma)
{
    CodigoMensagem.clear();
    Executar(QStringLiteral("DELETE FROM SFGTBG07_COMPLEMENTO_SALDO WHERE ") + ChaveComplemento());
    if (atualizarSoma)
        AtualizarSoma();
}

void TComplementoSaldo::AtualizarSoma()
{
    CodigoMensagem.clear();
    Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_CMPLO_SALDO = "
                            "(SELECT SUM(VR_DEPOSITO) FROM SFGTBG07_COMPLEMENTO_SALDO WHERE ")
             + ChaveAtual() + QStringLiteral(") WHERE ") + ChaveAtual());
}

void TComplementoSaldo::AtualizarSomas(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria,
                                       TDateTime admissao)
{
    CodigoMensagem.clear();
    // One correlated statement: a link whose complements were all deleted gets
    // its sum back to Null as well, instead of keeping a stale amount.
    const QString sql = QStringLiteral(
        "UPDATE SFGTBG06_INFORMACAO_RESCISAO RESC SET VR_DEPOSITO_CMPLO_SALDO = "
        "(SELECT SUM(CMPSAL.VR_DEPOSITO) FROM SFGTBG07_COMPLEMENTO_SALDO CMPSAL "
        "WHERE CMPSAL.NU_TIPO_INSO_EMPRA = RESC.NU_TIPO_INSO_EMPRA AND CMPSAL.NU_INSCRICAO = RESC.NU_INSCRICAO "
        "AND CMPSAL.NU_PIS = RESC.NU_PIS AND CMPSAL.NU_CATEGORIA = RESC.NU_CATEGORIA "
        "AND CMPSAL.DT_ADMISSAO_VINCULO = RESC.DT_ADMISSAO_VINCULO) WHERE 1 = 1")
        + SqlFiltroEmpresaVinculo(tipoInscricao, inscricao, pis, categoria, admissao, QStringLiteral("RESC."));
    Executar(sql);
}

// ---- Rules ---------------------------------------------------------------------------

bool TComplementoSaldo::ValidarPermissao()
{
    CodigoMensagem.clear();
    if (DataInformada(DataDissidio) || CodigoMovimentacao.trimmed() == QLatin1String("I3"))
        return Falha(QStringLiteral("0489"));
    return true;
}

bool TComplementoSaldo::ValidarCompetencia(bool permiteVazia)
{
    CodigoMensagem.clear();
    if (permiteVazia && Zerado(Mes) && Zerado(Ano))
        return true;
    const QString mes = Mes.trimmed();
    const QString ano = Ano.trimmed();
    if (!SoDigitosNaoVazio(mes) || mes.toInt() < 1 || mes.toInt() > 12 || !SoDigitosNaoVazio(ano) || ano.size() < 4)
        return Falha(QStringLiteral("0034"));
    if (ano.toInt() <= 1966)
        return Falha(QStringLiteral("0102"));
    const int competencia = ano.toInt() * 100 + mes.toInt();
    if (DataInformada(DataOpcao) && competencia < AnoMes(DataOpcao))
        return Falha(QStringLiteral("0395"));
    if (DataInformada(DataMovimentacao) && competencia > AnoMes(DataMovimentacao))
        return Falha(QStringLiteral("0411"));
    return true;
}

bool TComplementoSaldo::ValidarRemuneracao()
{
    CodigoMensagem.clear();
    const bool semCompetencia = Zerado(Mes) && Zerado(Ano);
    if (semCompetencia && Remuneracao > 0)
        return Falha(QStringLiteral("0355"));
    if (Remuneracao == 0 && !semCompetencia)
        return Falha(QStringLiteral("0356"));
    return true;
}

bool TComplementoSaldo::Validar(bool permiteVazia)
{
    return ValidarPermissao() && ValidarCompetencia(permiteVazia) && ValidarRemuneracao();
}
