#include "registry/UnRescisao.h"

#include <QDate>
#include <cmath>

#include "base/unUtilitarios.h"
#include "business/unApoioRegistro.h"
#include "indices/unIndices.h"

using namespace Registro;
using Datas::AnoMes;

const TColunasResultado ColunasResultado[4] = {
    {"DT_DEVIDA_ANTERIOR_RESCISAO", "VR_DEPOSITO_ANTERIOR_RESCISAO", "VR_JAM_ANTERIOR_RESCISAO",
     "VR_MULTA_ANTERIOR_RESCISAO", "VR_CNTRO_ANTERIOR_RESCISAO", "VR_MULTA_CNTRO_ANTERIOR_RSCSO"},
    {"DT_DEVIDA_RESCISAO", "VR_DEPOSITO_RESCISAO", "VR_JAM_RESCISAO", "VR_MULTA_RESCISAO", "VR_CNTRO_RESCISAO",
     "VR_MULTA_CNTRO_RESCISAO"},
    {"DT_DEVIDA_AVISO_PREVIO", "VR_DEPOSITO_AVISO_PREVIO", "VR_JAM_AVISO_PREVIO", "VR_MULTA_AVISO_PREVIO",
     "VR_CNTRO_AVISO_PREVIO", "VR_MULTA_CNTRO_AVISO_PREVIO"},
    {"DT_DEVIDA_MULTA_RESCISORIA", "VR_DEPOSITO_MULTA_RESCISORIA", "VR_JAM_MULTA_RESCISORIA",
     "VR_MULTA_MULTA_RESCISORIA", "VR_CNTRO_MULTA_RESCISORIA", "VR_MULTA_CNTRO_MULTA_RESCISORIA"},
};

namespace {


TDateTime Dia(TDateTime data) { return std::trunc(data); }

QString Coluna(const char* nome) { return QString::fromLatin1(nome); }

}  // namespace

TRescisao::TRescisao()
{
    Inicializar();
}

TRescisao::TRescisao(TDBUtils* conexao) : TNegocioVinculo(conexao)
{
    Inicializar();
}

void TRescisao::Inicializar()
{
    Limpar();
    LimparChave();
    CodigoMovimentacao.clear();
    DataMovimentacao = DataNula;
    TipoAvisoPrevio = 0;
    SqlSelect = QStringLiteral("SELECT RESC.* ");
    SqlFrom = QStringLiteral("FROM SFGTBG06_INFORMACAO_RESCISAO RESC ");
}

void TRescisao::Limpar()
{
    DataDissidio = DataNula;
    ValorDissidio = 0;
    RemuneracaoAnterior = 0;
    RemuneracaoRescisao = 0;
    AvisoPrevio = 0;
    SaldoRescisorio = 0;
    OrigemSaldo = QStringLiteral("N");
    JamSaldoRescisorio = 0;
    DepositoComplementoSaldo = 0;
    TipoPensao.clear();
    ValorPensao = 0;
    AnteriorRescisao = {};
    Rescisao = {};
    AvisoPrevioIndenizado = {};
    MultaRescisoria = {};
}

void TRescisao::CarregarAtual()
{
    TNegocio::CarregarAtual();
    CarregarChave();
    DataDissidio = Data(Campo(QStringLiteral("DT_DISSIDIO")));
    ValorDissidio = Campo(QStringLiteral("VR_DISSIDIO")).AsFloat();
    RemuneracaoAnterior = Campo(QStringLiteral("VR_REMUNERACAO_ANTERIOR_RSCSO")).AsFloat();
    RemuneracaoRescisao = Campo(QStringLiteral("VR_REMUNERACAO_RESCISAO")).AsFloat();
    AvisoPrevio = Campo(QStringLiteral("VR_AVISO_PREVIO")).AsFloat();
    SaldoRescisorio = Campo(QStringLiteral("VR_SALDO_RESCISORIO")).AsFloat();
    OrigemSaldo = Campo(QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO")).AsString().trimmed();
    if (OrigemSaldo.isEmpty())
        OrigemSaldo = QStringLiteral("N");
    JamSaldoRescisorio = Campo(QStringLiteral("VR_JAM_SALDO_RESCISORIO")).AsFloat();
    DepositoComplementoSaldo = Campo(QStringLiteral("VR_DEPOSITO_CMPLO_SALDO")).AsFloat();
    TipoPensao = Campo(QStringLiteral("IC_TIPO_PNSO_ALMNA")).AsString().trimmed();
    ValorPensao = Campo(QStringLiteral("VR_PENSAO_ALMNA")).AsFloat();

    const auto carregarResultado = [this](const TColunasResultado& colunas, TResultadoRescisao& resultado) {
        resultado.DataDevida = Data(Campo(Coluna(colunas.DataDevida)));
        resultado.Deposito = Campo(Coluna(colunas.Deposito)).AsFloat();
        resultado.Jam = Campo(Coluna(colunas.Jam)).AsFloat();
        resultado.Multa = Campo(Coluna(colunas.Multa)).AsFloat();
        resultado.Contribuicao = Campo(Coluna(colunas.Contribuicao)).AsFloat();
        resultado.MultaContribuicao = Campo(Coluna(colunas.MultaContribuicao)).AsFloat();
    };
    carregarResultado(ColunasResultado[0], AnteriorRescisao);
    carregarResultado(ColunasResultado[1], Rescisao);
    carregarResultado(ColunasResultado[2], AvisoPrevioIndenizado);
    carregarResultado(ColunasResultado[3], MultaRescisoria);
}

bool TRescisao::CarregarPorChave(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria,
                                 TDateTime admissao)
{
    CodigoMensagem.clear();
    DefinirChave(tipoInscricao, inscricao, pis, categoria, admissao);
    try {
        const bool achou = Carregar(SqlSelect + SqlFrom + QStringLiteral("WHERE ") + ChaveAtual(QStringLiteral("RESC.")));
        if (!achou) {
            Limpar();
            return false;
        }
        return CarregarVinculo();
    } catch (const EErro&) {
        Limpar();
        CodigoMensagem = CodigoErroBanco;
        return false;
    }
}

bool TRescisao::CarregarVinculo()
{
    CodigoMensagem.clear();
    try {
        auto vinculo = Conexao().OpenQuery(
            QStringLiteral("SELECT CO_MOVIMENTACAO, DT_MOVIMENTACAO_VINCULO, IC_AVISO_PREVIO "
                           "FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ")
            + ChaveAtual());
        if (vinculo->IsEmpty()) {
            CodigoMovimentacao.clear();
            DataMovimentacao = DataNula;
            TipoAvisoPrevio = 0;
            return false;
        }
        CodigoMovimentacao = vinculo->Field(0).AsString().trimmed();
        DataMovimentacao = Data(vinculo->Field(1));
        TipoAvisoPrevio = vinculo->Field(2).AsInteger();
        return true;
    } catch (const EErro&) {
        CodigoMensagem = CodigoErroBanco;
        return false;
    }
}

void TRescisao::LimparResultados(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria,
                                 TDateTime admissao)
{
    CodigoMensagem.clear();
    QString atribuicoes;
    for (const TColunasResultado& colunas : ColunasResultado) {
        for (const char* nome : {colunas.DataDevida, colunas.Deposito, colunas.Jam, colunas.Multa,
                                 colunas.Contribuicao, colunas.MultaContribuicao})
            atribuicoes += Coluna(nome) + QStringLiteral(" = NULL, ");
    }
    atribuicoes += QStringLiteral("VR_JAM_SALDO_RESCISORIO = NULL");

    // The link is matched column by column, which also holds for categories of
    // two digits and any registration number.
    QString fechados = QStringLiteral(
        "EXISTS (SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO VINC WHERE "
        "VINC.NU_TIPO_INSO_EMPRA = SFGTBG06_INFORMACAO_RESCISAO.NU_TIPO_INSO_EMPRA "
        "AND VINC.NU_INSCRICAO = SFGTBG06_INFORMACAO_RESCISAO.NU_INSCRICAO "
        "AND VINC.NU_PIS = SFGTBG06_INFORMACAO_RESCISAO.NU_PIS "
        "AND VINC.NU_CATEGORIA = SFGTBG06_INFORMACAO_RESCISAO.NU_CATEGORIA "
        "AND VINC.DT_ADMISSAO_VINCULO = SFGTBG06_INFORMACAO_RESCISAO.DT_ADMISSAO_VINCULO "
        "AND VINC.IC_ESTADO_MOVIMENTO IN (2, 3))");
    const QString sql = QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET ") + atribuicoes
                        + QStringLiteral(" WHERE ") + fechados
                        + SqlFiltroEmpresaVinculo(tipoInscricao, inscricao, pis, categoria, admissao);
    try {
        Conexao().ExecSQL(sql);
    } catch (const EErro&) {
        CodigoMensagem = CodigoErroBanco;
        throw;
    }
}

// ---- Rules ----------------------------------------------------------------------

bool TRescisao::MovimentacaoI3() const
{
    return CodigoMovimentacao.trimmed() == QLatin1String("I3");
}

// The code of an amount below the category's minimum remuneration at the date,
// by the category's rate; empty when the amount is enough, the rate is neither
// 2 nor 8, or the category has no row that early.
QString TRescisao::CodigoMinimo(double valor, TDateTime data)
{
    std::optional<TValoresMinimos> minimos;
    try {
        minimos = m_tabelaMinimos ? m_tabelaMinimos->Minimos(Categoria, data)
                                  : ValoresMinimos(Categoria, data, &Conexao());
    } catch (const EErro&) {
        return CodigoErroBanco;
    }
    if (!minimos || !(valor < minimos->RemuneracaoMinima))
        return QString();
    if (minimos->Aliquota == 2)
        return QStringLiteral("0447");
    if (minimos->Aliquota == 8)
        return QStringLiteral("0448");
    return QString();
}

bool TRescisao::ValidarDataDissidio()
{
    CodigoMensagem.clear();
    if (DataAnterior1900(DataDissidio))
        return Falha(QStringLiteral("0472"));
    if (DataInvalidaRegra(DataDissidio))
        return Falha(QStringLiteral("0048"));
    if (DataAusente(DataDissidio))
        return true;
    if (DataInformada(Admissao) && Dia(DataDissidio) < Dia(Admissao))
        return Falha(QStringLiteral("0047"));
    if (DataInformada(DataMovimentacao) && Dia(DataDissidio) <= Dia(DataMovimentacao))
        return Falha(QStringLiteral("0409"));
    return true;
}

bool TRescisao::ValidarValorDissidio()
{
    CodigoMensagem.clear();
    const bool temData = DataInformada(DataDissidio);
    if (ValorDissidio != 0 && !temData)
        return Falha(QStringLiteral("0191"));
    if (ValorDissidio > 0 && MovimentacaoI3())
        return Falha(QStringLiteral("0444"));
    const QString origem = OrigemSaldo.trimmed().isEmpty() ? QStringLiteral("N") : OrigemSaldo.trimmed();
    if (ValorDissidio > 0 && origem != QLatin1String("N"))
        return Falha(QStringLiteral("0482"));
    if (ValorDissidio == 0 && temData)
        return Falha(QStringLiteral("0136"));
    return true;
}

bool TRescisao::ValidarSomaValores(bool importacaoFolha)
{
    CodigoMensagem.clear();
    if (MovimentacaoI3()) {
        if (RemuneracaoAnterior + RemuneracaoRescisao + AvisoPrevio == 0)
            return Falha(importacaoFolha ? QStringLiteral("0455") : QStringLiteral("0225"));
        return true;
    }
    if (RemuneracaoAnterior == 0 && RemuneracaoRescisao == 0 && AvisoPrevio == 0 && SaldoRescisorio == 0
        && ValorDissidio == 0 && DepositoComplementoSaldo == 0)
        return Falha(QStringLiteral("0225"));
    return true;
}

bool TRescisao::ValidarRemuneracaoAnterior()
{
    CodigoMensagem.clear();
    if (!(RemuneracaoAnterior > 0))
        return true;
    // The minimum of the month before the termination speaks first.
    if (DataInformada(DataMovimentacao)) {
        const TDateTime mesAnterior = Datas::DeQDate(Datas::ParaQDate(DataMovimentacao).addMonths(-1));
        const QString codigo = CodigoMinimo(RemuneracaoAnterior, mesAnterior);
        if (!codigo.isEmpty())
            return Falha(codigo);
    }
    if (DataInformada(DataDissidio))
        return Falha(QStringLiteral("0186"));
    if (DataInformada(Admissao) && DataInformada(DataMovimentacao) && AnoMes(Admissao) == AnoMes(DataMovimentacao))
        return Falha(QStringLiteral("0425"));
    return true;
}

bool TRescisao::ValidarRemuneracaoRescisao()
{
    CodigoMensagem.clear();
    if (!(RemuneracaoRescisao > 0))
        return true;
    if (DataInformada(DataDissidio))
        return Falha(QStringLiteral("0187"));
    const QString codigo = CodigoMinimo(RemuneracaoRescisao, DataMovimentacao);
    return codigo.isEmpty() || Falha(codigo);
}

bool TRescisao::ValidarAvisoPrevio()
{
    CodigoMensagem.clear();
    if (AvisoPrevio > 0 && Categoria == 5)
        return Falha(QStringLiteral("0513"));
    if (TipoAvisoPrevio == 2 && AvisoPrevio == 0 && Categoria != 5)
        return Falha(QStringLiteral("0391"));
    if (!(AvisoPrevio > 0))
        return true;
    if ((TipoAvisoPrevio == 1 || TipoAvisoPrevio == 3) && !MovimentacaoI3())
        return Falha(QStringLiteral("0392"));
    if (MovimentacaoI3())
        return Falha(QStringLiteral("0428"));
    const QString codigo = CodigoMinimo(AvisoPrevio, DataMovimentacao);
    return codigo.isEmpty() || Falha(codigo);
}

bool TRescisao::ValidarTipoPensao()
{
    CodigoMensagem.clear();
    const QString tipo = TipoPensao.trimmed();
    if (tipo.isEmpty())
        return Falha(QStringLiteral("0081"));
    if (tipo != QLatin1String("N") && tipo != QLatin1String("P") && tipo != QLatin1String("V"))
        return Falha(QStringLiteral("0082"));
    if (tipo == QLatin1String("N"))
        ValorPensao = 0;
    return true;
}

bool TRescisao::ValidarPercentualPensao()
{
    CodigoMensagem.clear();
    if (TipoPensao.trimmed() != QLatin1String("P"))
        return true;
    if (!(ValorPensao > 0))
        return Falha(QStringLiteral("0183"));
    if (ValorPensao > 100)
        return Falha(QStringLiteral("0378"));
    return true;
}

bool TRescisao::ValidarValorPensao()
{
    CodigoMensagem.clear();
    if (TipoPensao.trimmed() == QLatin1String("V") && !(ValorPensao > 0))
        return Falha(QStringLiteral("0210"));
    return true;
}

bool TRescisao::Validar(bool importacaoFolha)
{
    CodigoMensagem.clear();
    if (!DataAusente(DataDissidio) && !ValidarDataDissidio())
        return false;
    return ValidarValorDissidio() && ValidarSomaValores(importacaoFolha) && ValidarRemuneracaoAnterior()
           && ValidarRemuneracaoRescisao() && ValidarAvisoPrevio() && ValidarTipoPensao()
           && ValidarPercentualPensao() && ValidarValorPensao();
}
