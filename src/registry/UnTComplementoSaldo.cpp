/*
 * Loads, checks, prices and stores the balance-complement rows of one employment link, and keeps
 * the rescission row's complement total in step with them. The object holds the five-column link
 * key and the current row. The load methods set that key and read link, rescission and complement
 * through left joins, and CarregarAtual copies each row into the fields. Validar checks those
 * fields. Incluir and Recalcular run CalcularDeposito, which uses the rate table read at
 * construction, the currency divisions and the edition's interest index, and then write the row.
 * AtualizarSoma and AtualizarSomas rebuild the totals after changes. Every failure leaves its
 * message code in CodigoMensagem.
 */
#include "UnTComplementoSaldo.h"

#include <QDate>
#include <cmath>

#include "UnInconsistencia.h"
#include "UnRescisao.h"
#include "unSistema.h"
#include "unUtilitarios.h"

namespace {

// Code set whenever a database statement or query throws.
const QString ErroBanco = QStringLiteral("0144");
// Code for a missing interest index, and the fallback code when a deposit comes back negative with
// no code set.
const QString IndiceAusente = QStringLiteral("0372");
// Message number written on the inconsistency row when the edition has no index row for a
// competence.
constexpr int MensagemIndiceAusente = 372;
constexpr int ArquivoFechamento = 3;

// Both the null date and the invalid date count as "not given", so callers need only this one
// test.
bool DataInformada(TDateTime data) { return data > DataNula && data != DataInvalida; }

// A null column becomes DataNula, so DataInformada treats it as not given.
TDateTime CampoData(const TCampo& campo) { return campo.IsNull() ? DataNula : campo.AsDateTime(); }

// For example, 15/03/1985 gives 198503, which compares directly with competences built as year *
// 100 + month.
int AnoMes(TDateTime data) { return Datas::Ano(data) * 100 + Datas::Mes(data); }

// Sums of truncated amounts are brought back to the centavo, so binary noise
// never shows as a lost or extra centavo.
double Centavos(double valor)
{
    // For example, 0.1 + 0.2 gives 0.30000000000000004, which comes back as 0.3; a -0.0 result
    // compares equal to 0 and is returned as +0.0.
    const double arredondado = std::round(valor * 100.0) / 100.0;
    return arredondado == 0 ? 0.0 : arredondado;
}

// Every intermediate amount of the deposit passes through this with two decimal places.
double Truncar2(double valor) { return Utilitarios().TruncarDecimais(valor, 2); }

bool SoDigitos(const QString& texto)
{
    // Empty text is not treated as digits, so NumeroDe reads it as 0 and Zerado handles blanks on
    // its own.
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

// A competence part given as text: its number, or 0 when it is empty or not digits.
int NumeroDe(const QString& texto)
{
    // Trimming lets " 7" count as 7.
    const QString limpo = texto.trimmed();
    // For example, "03" gives 3, while "", "3a" or a number too large for int (toInt then fails)
    // give 0.
    return SoDigitos(limpo) ? limpo.toInt() : 0;
}

bool Zerado(const QString& texto)
{
    const QString limpo = texto.trimmed();
    // For example, "", "0" and "00" count as zero, but "ab" does not, so non-numeric text is left
    // for the competence check to reject.
    return limpo.isEmpty() || (SoDigitos(limpo) && limpo.toInt() == 0);
}

// The interest column of the simplified table by the option date's year class;
// empty for an option date before 1967 (no interest column applies).
QString ColunaJuros(int categoria, TDateTime opcao)
{
    // Domestic workers always take the post-September-1971 column.
    if (categoria == 2)
        return QStringLiteral("IN_JAM_OPCAO_MAIOR_0971");
    // With no option date, only category 2 gets a column.
    if (!DataInformada(opcao))
        return QString();
    const int ano = Datas::Ano(opcao);
    if (ano < 1967)
        return QString();
    // Option years 1967 to 1970 name their own column; for example, 1968 gives "IN_JAM_OPCAO_68".
    if (ano <= 1970)
        return QStringLiteral("IN_JAM_OPCAO_") + QString::number(ano % 100);
    // std::trunc drops the time of day, so an option on 22/09/1971 at any hour takes the ATE
    // column, and 23/09/1971 onward takes the MAIOR column.
    if (std::trunc(opcao) < Datas::Codificar(1971, 9, 23))
        return QStringLiteral("IN_JAM_OPCAO_ATE_0971");
    return QStringLiteral("IN_JAM_OPCAO_MAIOR_0971");
}

}  // namespace

TComplementoSaldo::TComplementoSaldo()
{
    Inicializar();
    // The rate table is read once per object. If that read fails, every later CalcularDeposito
    // fails with ErroBanco.
    CarregarAliquotas();
}

TComplementoSaldo::TComplementoSaldo(TDBUtils* conexao) : TNegocio(conexao)
{
    Inicializar();
    CarregarAliquotas();
}

// Resets the key and link fields and builds the SELECT and FROM parts shared by SqlCarga and
// RecalcularTodos. The column list must keep the names that CarregarAtual reads.
void TComplementoSaldo::Inicializar()
{
    Limpar();
    TipoInscricao = 0;
    Inscricao = 0;
    PIS = 0;
    Categoria = 0;
    Admissao = DataNula;
    DataOpcao = DataNula;
    DataMovimentacao = DataNula;
    CodigoMovimentacao.clear();
    DataDissidio = DataNula;
    // The trailing space lets the FROM part follow directly.
    SqlSelect = QStringLiteral(
        "SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, "
        "VINC.DT_ADMISSAO_VINCULO, VINC.DT_OPCAO, VINC.DT_MOVIMENTACAO_VINCULO, VINC.CO_MOVIMENTACAO, "
        "RESC.DT_DISSIDIO, CMPSAL.NU_COMPLEMENTO, CMPSAL.AA_COMPETENCIA, CMPSAL.MM_COMPETENCIA, "
        "CMPSAL.VR_REMUNERACAO, CMPSAL.VR_DEPOSITO ");
    // The rescission table is left-joined on the full link key, so a link with no rescission row
    // still loads, with DT_DISSIDIO null.
    SqlFrom = QStringLiteral(
        "FROM SFGTBG04_VINCULO_EMPREGATICIO VINC "
        "LEFT JOIN SFGTBG06_INFORMACAO_RESCISAO RESC ON RESC.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
        "AND RESC.NU_INSCRICAO = VINC.NU_INSCRICAO AND RESC.NU_PIS = VINC.NU_PIS "
        "AND RESC.NU_CATEGORIA = VINC.NU_CATEGORIA AND RESC.DT_ADMISSAO_VINCULO = VINC.DT_ADMISSAO_VINCULO ");
}

// Clears only the complement part; the link key and the link fields stay as they are.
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
    // Link fields are read first, because with the left join they are present even when the row
    // carries no complement.
    TNegocio::CarregarAtual();
    TipoInscricao = Campo(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger();
    Inscricao = Campo(QStringLiteral("NU_INSCRICAO")).AsInt64();
    PIS = Campo(QStringLiteral("NU_PIS")).AsInt64();
    Categoria = Campo(QStringLiteral("NU_CATEGORIA")).AsInteger();
    Admissao = CampoData(Campo(QStringLiteral("DT_ADMISSAO_VINCULO")));
    DataOpcao = CampoData(Campo(QStringLiteral("DT_OPCAO")));
    DataMovimentacao = CampoData(Campo(QStringLiteral("DT_MOVIMENTACAO_VINCULO")));
    CodigoMovimentacao = Campo(QStringLiteral("CO_MOVIMENTACAO")).AsString().trimmed();
    DataDissidio = CampoData(Campo(QStringLiteral("DT_DISSIDIO")));
    const TCampo numero = Campo(QStringLiteral("NU_COMPLEMENTO"));
    // A link row with no complement (null NU_COMPLEMENTO from the left join) stops here, after the
    // link fields are set.
    if (numero.IsNull())
        return;
    NumeroComplemento = QString::number(numero.AsInteger());
    Ano = QString::number(Campo(QStringLiteral("AA_COMPETENCIA")).AsInteger());
    // The month is zero-padded, so 3 becomes "03"; the year is not padded.
    Mes = QStringLiteral("%1").arg(Campo(QStringLiteral("MM_COMPETENCIA")).AsInteger(), 2, 10, QLatin1Char('0'));
    Remuneracao = Campo(QStringLiteral("VR_REMUNERACAO")).AsFloat();
    Deposito = Campo(QStringLiteral("VR_DEPOSITO")).AsFloat();
}

// This key feeds ChaveAtual and therefore every statement the object runs.
void TComplementoSaldo::DefinirChave(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria,
                                     TDateTime admissao)
{
    TipoInscricao = tipoInscricao;
    Inscricao = inscricao;
    PIS = pis;
    Categoria = categoria;
    Admissao = admissao;
}

QString TComplementoSaldo::ChaveAtual(const QString& prefixo) const
{
    // Callers pass "VINC." inside the joined query and no prefix in single-table statements.
    return SqlChaveVinculo(TipoInscricao, Inscricao, PIS, Categoria, Admissao, prefixo);
}

QString TComplementoSaldo::ChaveComplemento() const
{
    // Text fields go through NumeroDe, so Mes "03" gives 3, and a blank or malformed field gives 0
    // rather than breaking the statement.
    return ChaveAtual() + QStringLiteral(" AND NU_COMPLEMENTO = ") + QString::number(NumeroDe(NumeroComplemento))
           + QStringLiteral(" AND AA_COMPETENCIA = ") + QString::number(NumeroDe(Ano))
           + QStringLiteral(" AND MM_COMPETENCIA = ") + QString::number(NumeroDe(Mes));
}

// Returns false so callers can write "return Falha(code)" in one step.
bool TComplementoSaldo::Falha(const QString& codigo)
{
    CodigoMensagem = codigo;
    return false;
}

void TComplementoSaldo::Executar(const QString& sql)
{
    try {
        // The code is set before rethrowing, so a caller that catches the exception can still read
        // why it happened.
        Conexao().ExecSQL(sql);
    } catch (const EErro&) {
        CodigoMensagem = ErroBanco;
        throw;
    }
}

// ---- Loading ------------------------------------------------------------------------

QString TComplementoSaldo::SqlCarga(const QString& condicaoComplemento, const QString& ordem) const
{
    // The complement condition sits inside the ON clause, before WHERE, so it narrows the
    // complement rows without dropping the link row. It must end with a space.
    return SqlSelect + SqlFrom
           + QStringLiteral(
               "LEFT JOIN SFGTBG07_COMPLEMENTO_SALDO CMPSAL ON CMPSAL.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
               "AND CMPSAL.NU_INSCRICAO = VINC.NU_INSCRICAO AND CMPSAL.NU_PIS = VINC.NU_PIS "
               "AND CMPSAL.NU_CATEGORIA = VINC.NU_CATEGORIA AND CMPSAL.DT_ADMISSAO_VINCULO = VINC.DT_ADMISSAO_VINCULO ")
           + condicaoComplemento + QStringLiteral("WHERE ") + ChaveAtual(QStringLiteral("VINC."))
           + QStringLiteral(" ORDER BY ") + ordem;
}

// Returns true only when the load succeeds and TemComplemento also holds. A link without
// complements returns false with no message code.
bool TComplementoSaldo::CarregarComplementos(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria,
                                             TDateTime admissao)
{
    // Cleared so that a code from an earlier call does not survive a success.
    CodigoMensagem.clear();
    DefinirChave(tipoInscricao, inscricao, pis, categoria, admissao);
    try {
        return Carregar(SqlCarga(QString(), QStringLiteral(
                                                "CMPSAL.NU_COMPLEMENTO, CMPSAL.AA_COMPETENCIA, CMPSAL.MM_COMPETENCIA")))
               && TemComplemento();
    } catch (const EErro&) {
        // On a database error the complement fields are cleared and ErroBanco is reported.
        Limpar();
        return Falha(ErroBanco);
    }
}

bool TComplementoSaldo::CarregarComplemento(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria,
                                            TDateTime admissao, int numero)
{
    CodigoMensagem.clear();
    DefinirChave(tipoInscricao, inscricao, pis, categoria, admissao);
    // The number narrows the join, so the link's data still loads when it has none of that kind.
    try {
        // For example, numero 2 adds "AND CMPSAL.NU_COMPLEMENTO = 2 "; the trailing space
        // separates it from WHERE.
        return Carregar(SqlCarga(QStringLiteral("AND CMPSAL.NU_COMPLEMENTO = ") + QString::number(numero)
                                     + QLatin1Char(' '),
                                 QStringLiteral("CMPSAL.AA_COMPETENCIA, CMPSAL.MM_COMPETENCIA")))
               && TemComplemento();
    } catch (const EErro&) {
        Limpar();
        return Falha(ErroBanco);
    }
}

// Tests the key already set by DefinirChave or a load. It reads at most one row.
bool TComplementoSaldo::PossuiComplemento()
{
    CodigoMensagem.clear();
    try {
        auto dados = Conexao().OpenQuery(QStringLiteral("SELECT FIRST 1 NU_COMPLEMENTO FROM SFGTBG07_COMPLEMENTO_SALDO WHERE ")
                                         + ChaveAtual());
        return !dados->IsEmpty();
    } catch (const EErro&) {
        return Falha(ErroBanco);
    }
}

// ---- Deposit ------------------------------------------------------------------------

void TComplementoSaldo::CarregarAliquotas()
{
    // Cleared first, so that a reload never appends duplicates.
    m_aliquotas.clear();
    // Ordered down to the month, so "the last row in force" does not depend on
    // the order the engine happens to return.
    try {
        auto tabela = Conexao().OpenQuery(QStringLiteral(
            "SELECT NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA "
            "FROM SFGTBT14_ALIQUOTA_CALCULO_DPSTO "
            "ORDER BY NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA"));
        for (tabela->First(); !tabela->Eof(); tabela->Next()) {
            // Fields are read by position, in the order of the SELECT: category, year, month,
            // percent.
            m_aliquotas.push_back({tabela->Field(0).AsInteger(), tabela->Field(1).AsInteger(),
                                   tabela->Field(2).AsInteger(), tabela->Field(3).AsFloat()});
        }
        m_aliquotasCarregadas = true;
    } catch (const EErro&) {
        m_aliquotasCarregadas = false;
    }
}

// Rows are sorted by category, year and month, so the last matching row at or before the
// competence wins. For example, with rows 197001 at 8 and 199001 at 9, competence 198512 gets 8.
// With no such row the rate is 0, and so is the deposit.
double TComplementoSaldo::AliquotaVigente(int competencia) const
{
    double percentual = 0;
    for (const TAliquota& linha : m_aliquotas) {
        if (linha.Categoria == Categoria && linha.Ano * 100 + linha.Mes <= competencia)
            percentual = linha.Percentual;
    }
    return percentual;
}

// The interest (JAM) index of the link's category and option date for the
// competence in the loaded edition; -1 when the edition has no row for the
// competence (recorded for the closing report) or no column applies.
// Kept here until the calculation's index lookups are shared.
double TComplementoSaldo::IndiceJuros(TDateTime competencia, TDateTime edital)
{
    // Both dates are formatted through SqlData.
    auto dados = Conexao().OpenQuery(
        QStringLiteral("SELECT IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, IN_JAM_OPCAO_69, IN_JAM_OPCAO_70, "
                       "IN_JAM_OPCAO_ATE_0971, IN_JAM_OPCAO_MAIOR_0971 FROM SFGTBT17_INDICE_SIMPLIFICADO "
                       "WHERE DT_EDITAL_SIMPLIFICADO = ")
        + Utilitarios().SqlData(edital) + QStringLiteral(" AND DT_COMPETENCIA_SIMPLIFICADO = ")
        + Utilitarios().SqlData(competencia));
    // A missing row is logged before the column is chosen, so it is logged even when no column
    // would apply.
    if (dados->IsEmpty()) {
        RegistrarIndiceAusente(competencia, edital);
        return -1;
    }
    // With no column (option before 1967, or no option date outside category 2) the result is -1
    // without a log, and CalcularDeposito then fails with IndiceAusente.
    const QString coluna = ColunaJuros(Categoria, DataOpcao);
    if (coluna.isEmpty())
        return -1;
    return dados->FieldByName(coluna).AsFloat();
}

void TComplementoSaldo::RegistrarIndiceAusente(TDateTime competencia, TDateTime edital)
{
    // Limpar runs first so that fields not set below start from their reset values.
    TInconsistencia inconsistencia;
    inconsistencia.Limpar();
    inconsistencia.Mensagem = MensagemIndiceAusente;
    inconsistencia.TipoArquivo = ArquivoFechamento;
    // For example, competence 01/03/1990 appears as "03/1990", and edition 20/04/1990 as
    // "20/04/1990".
    inconsistencia.Conteudo = QStringLiteral("Competência: ") + Datas::ParaQDate(competencia).toString(QStringLiteral("MM/yyyy"))
                              + QStringLiteral(" Edital: ") + Datas::ParaQDate(edital).toString(QStringLiteral("dd/MM/yyyy"));
    inconsistencia.TipoInscricaoEmpresa = QString::number(TipoInscricao);
    inconsistencia.InscricaoEmpresa = QString::number(Inscricao);
    // PIS is padded to 11 digits, so 1234567 becomes "00001234567"; category 1 becomes "01".
    inconsistencia.PIS = QString::number(PIS).rightJustified(11, QLatin1Char('0'));
    inconsistencia.Categoria = QString::number(Categoria).rightJustified(2, QLatin1Char('0'));
    // An admission date that is null or invalid is left out of the record.
    if (DataInformada(Admissao))
        inconsistencia.Admissao = Datas::ParaQDate(Admissao).toString(QStringLiteral("ddMMyyyy"));
    inconsistencia.Gravar();
}

// Returns the deposit, or -1 with CodigoMensagem set. It reads Ano, Mes, Remuneracao, Categoria,
// DataOpcao and the loaded edition date.
double TComplementoSaldo::CalcularDeposito()
{
    CodigoMensagem.clear();
    const int ano = NumeroDe(Ano);
    const int mes = NumeroDe(Mes);
    const TDateTime competencia = Datas::Codificar(ano, mes, 1);
    // A blank or malformed year or month reads as 0 and fails here with 0034, as does any date
    // Codificar reports invalid.
    if (ano <= 0 || mes < 1 || mes > 12 || competencia == DataInvalida) {
        Falha(QStringLiteral("0034"));
        return -1;
    }
    if (!m_aliquotasCarregadas) {
        Falha(ErroBanco);
        return -1;
    }
    const int anoMes = ano * 100 + mes;

    // d0 stays in the competence's own currency and is the base for interest below. For example,
    // 1000.00 at 8 gives 80.00.
    const double d0 = Truncar2(Remuneracao * AliquotaVigente(anoMes) / 100.0);

    // Amounts of older competences are in the currency of their time: each
    // change of currency divides once more, cut to centavos at every step.
    double deposito = d0;
    // For example, 199001 is divided by 1000 and then by 2750, so 5,500,000.00 becomes 5,500.00
    // and then 2.00. 198503 is divided four times. 199407 and later are not divided.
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
    // With no edition date loaded, no interest is added and the converted amount is returned.
    if (DataInformada(edital)) {
        // For example, competence 03/2020 gives a due date of 07/04/2020, which is compared as
        // 10/04/2020.
        const QDate vencimento = QDate(ano, mes, 7).addMonths(1);
        const QDate dia10 = QDate(vencimento.year(), vencimento.month(), 10);
        const QDate editalQ = Datas::ParaQDate(edital);
        // Edition 15/03/2020 gives a limit of 01/04/2020, so 10/04 is outside and there is no
        // interest. Edition 20/04/2020 gives 01/05/2020, so interest is charged.
        const QDate limite = QDate(editalQ.year(), editalQ.month(), 1).addMonths(1);
        if (dia10 <= limite) {
            double indice = 0;
            // Only the index lookup is guarded. Its exception becomes ErroBanco and a -1 result.
            try {
                indice = IndiceJuros(competencia, edital);
            } catch (const EErro&) {
                Falha(ErroBanco);
                return -1;
            }
            // A missing index is a failure, never a factor.
            if (indice < 0) {
                Falha(IndiceAusente);
                return -1;
            }
            // An index of 0 adds nothing. Otherwise interest on d0 is added; for example, 80.00
            // with index 0.5 gives 80.00 + 40.00 = 120.00.
            if (indice > 0)
                deposito = Centavos(deposito + Truncar2(d0 * indice));
        }
    }
    return deposito;
}

// ---- Storage ------------------------------------------------------------------------

bool TComplementoSaldo::Incluir()
{
    // Incluir does not call Validar; the fields are used as they stand, with bad text turned into
    // 0 by NumeroDe.
    const double deposito = CalcularDeposito();
    if (deposito < 0)
        return Falha(CodigoMensagem.isEmpty() ? IndiceAusente : CodigoMensagem);
    TUtilitarios& u = Utilitarios();
    try {
        // Values are built into the statement text; amounts go through SqlDecimal and the
        // admission date through SqlData.
        Conexao().ExecSQL(
            QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                           "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, "
                           "VR_REMUNERACAO, VR_DEPOSITO) VALUES (")
            + QString::number(TipoInscricao) + QStringLiteral(", ") + QString::number(Inscricao)
            + QStringLiteral(", ") + QString::number(PIS) + QStringLiteral(", ") + QString::number(Categoria)
            + QStringLiteral(", ") + u.SqlData(Admissao) + QStringLiteral(", ")
            + QString::number(NumeroDe(NumeroComplemento)) + QStringLiteral(", ") + QString::number(NumeroDe(Ano))
            + QStringLiteral(", ") + QString::number(NumeroDe(Mes)) + QStringLiteral(", ")
            + u.SqlDecimal(Remuneracao) + QStringLiteral(", ") + u.SqlDecimal(deposito) + QLatin1Char(')'));
    } catch (const EErro&) {
        return Falha(ErroBanco);
    }
    // Deposito changes only after the insert succeeds, so a failure leaves the previous value.
    Deposito = deposito;
    return true;
}

bool TComplementoSaldo::Recalcular()
{
    const double deposito = CalcularDeposito();
    if (deposito < 0)
        return Falha(CodigoMensagem.isEmpty() ? IndiceAusente : CodigoMensagem);
    TUtilitarios& u = Utilitarios();
    try {
        // Rewrites both the remuneration and the new deposit of the row that ChaveComplemento
        // selects.
        Conexao().ExecSQL(QStringLiteral("UPDATE SFGTBG07_COMPLEMENTO_SALDO SET VR_REMUNERACAO = ")
                          + u.SqlDecimal(Remuneracao) + QStringLiteral(", VR_DEPOSITO = ") + u.SqlDecimal(deposito)
                          + QStringLiteral(" WHERE ") + ChaveComplemento());
    } catch (const EErro&) {
        return Falha(ErroBanco);
    }
    Deposito = deposito;
    return true;
}

// A zero tipoInscricao drops the employer filter, including inscricao, and a zero pis drops the
// worker filter. With both zero, every link qualifies.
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
    // The inner join keeps only links that have complements. The movement state must be null, 0 or
    // 1.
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
    try {
        // An empty selection counts as success with nothing to do.
        if (!Carregar(sql))
            return true;
    } catch (const EErro&) {
        return Falha(ErroBanco);
    }
    QString primeiraFalha;
    // Each row is recalculated in turn; a failure does not stop the loop, and only the first code
    // is kept. The complement totals are not updated here.
    for (Primeiro(); !FimDados(); Proximo()) {
        if (!Recalcular() && primeiraFalha.isEmpty())
            primeiraFalha = CodigoMensagem;
    }
    CodigoMensagem = primeiraFalha;
    return primeiraFalha.isEmpty();
}

// Deletes every complement of the link. Passing false lets a caller delete in bulk and rebuild
// totals once with AtualizarSomas.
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
    // Deletes only the row matching the complement number, year and month.
    Executar(QStringLiteral("DELETE FROM SFGTBG07_COMPLEMENTO_SALDO WHERE ") + ChaveComplemento());
    if (atualizarSoma)
        AtualizarSoma();
}

void TComplementoSaldo::AtualizarSoma()
{
    CodigoMensagem.clear();
    // SUM over no rows gives Null, so a link whose complements are all gone ends with a null
    // total.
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
    QString sql = QStringLiteral(
        "UPDATE SFGTBG06_INFORMACAO_RESCISAO RESC SET VR_DEPOSITO_CMPLO_SALDO = "
        "(SELECT SUM(CMPSAL.VR_DEPOSITO) FROM SFGTBG07_COMPLEMENTO_SALDO CMPSAL "
        "WHERE CMPSAL.NU_TIPO_INSO_EMPRA = RESC.NU_TIPO_INSO_EMPRA AND CMPSAL.NU_INSCRICAO = RESC.NU_INSCRICAO "
        "AND CMPSAL.NU_PIS = RESC.NU_PIS AND CMPSAL.NU_CATEGORIA = RESC.NU_CATEGORIA "
        "AND CMPSAL.DT_ADMISSAO_VINCULO = RESC.DT_ADMISSAO_VINCULO) WHERE 1 = 1");
    // As in RecalcularTodos, zero filters widen the update; category and admission narrow it only
    // together with a non-zero pis.
    if (tipoInscricao != 0) {
        sql += QStringLiteral(" AND RESC.NU_TIPO_INSO_EMPRA = ") + QString::number(tipoInscricao)
               + QStringLiteral(" AND RESC.NU_INSCRICAO = ") + QString::number(inscricao);
    }
    if (pis != 0) {
        sql += QStringLiteral(" AND RESC.NU_PIS = ") + QString::number(pis) + QStringLiteral(" AND RESC.NU_CATEGORIA = ")
               + QString::number(categoria) + QStringLiteral(" AND RESC.DT_ADMISSAO_VINCULO = ")
               + Utilitarios().SqlData(admissao);
    }
    Executar(sql);
}

// ---- Rules ---------------------------------------------------------------------------

bool TComplementoSaldo::ValidarPermissao()
{
    CodigoMensagem.clear();
    // A dissidio date, or movement code "I3", blocks every change with 0489. The trim also covers
    // codes set without CarregarAtual.
    if (DataInformada(DataDissidio) || CodigoMovimentacao.trimmed() == QLatin1String("I3"))
        return Falha(QStringLiteral("0489"));
    return true;
}

bool TComplementoSaldo::ValidarCompetencia(bool permiteVazia)
{
    CodigoMensagem.clear();
    // With permiteVazia, a blank or zero month and year both pass, which is the "no competence"
    // case.
    if (permiteVazia && Zerado(Mes) && Zerado(Ano))
        return true;
    const QString mes = Mes.trimmed();
    const QString ano = Ano.trimmed();
    // For example, month "13" or year "85" (fewer than 4 digits) fails with 0034.
    if (!SoDigitos(mes) || mes.toInt() < 1 || mes.toInt() > 12 || !SoDigitos(ano) || ano.size() < 4)
        return Falha(QStringLiteral("0034"));
    if (ano.toInt() <= 1966)
        return Falha(QStringLiteral("0102"));
    const int competencia = ano.toInt() * 100 + mes.toInt();
    // The option and movement months themselves are allowed. For example, an option on 15/03/1980
    // rejects 198002 but accepts 198003.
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
    // With no competence the remuneration must not be positive; with a competence it must not be
    // exactly zero.
    if (semCompetencia && Remuneracao > 0)
        return Falha(QStringLiteral("0355"));
    if (Remuneracao == 0 && !semCompetencia)
        return Falha(QStringLiteral("0356"));
    return true;
}

bool TComplementoSaldo::Validar(bool permiteVazia)
{
    // Evaluation stops at the first failing rule, whose code is left in CodigoMensagem.
    return ValidarPermissao() && ValidarCompetencia(permiteVazia) && ValidarRemuneracao();
}
