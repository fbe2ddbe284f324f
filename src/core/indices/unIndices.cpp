#include "indices/unIndices.h"

#include <QDate>
#include <cmath>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "business/UnInconsistencia.h"
#include "indices/unTDiaUtil.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTDBUtils.h"

using Datas::AnoMes;
using Datas::SemData;

namespace {


TDateTime PrimeiroDia(TDateTime data, int meses = 0)
{
    const QDate mes = Datas::ParaQDate(data).addMonths(meses);
    return Datas::Codificar(mes.year(), mes.month(), 1);
}

TDateTime DiaDoMes(TDateTime data, int dia, int meses = 0)
{
    const QDate mes = Datas::ParaQDate(data).addMonths(meses);
    return Datas::Codificar(mes.year(), mes.month(), dia);
}

// Suffix of the interest and simplified columns of an option-year class.
QString SufixoClasse(TClasseOpcao classe)
{
    switch (classe) {
    case TClasseOpcao::Ano67: return QStringLiteral("OPCAO_67");
    case TClasseOpcao::Ano68: return QStringLiteral("OPCAO_68");
    case TClasseOpcao::Ano69: return QStringLiteral("OPCAO_69");
    case TClasseOpcao::Ano70: return QStringLiteral("OPCAO_70");
    case TClasseOpcao::Ate0971: return QStringLiteral("OPCAO_ATE_0971");
    case TClasseOpcao::Maior0971: return QStringLiteral("OPCAO_MAIOR_0971");
    case TClasseOpcao::Nenhuma: break;
    }
    return {};
}

// Simplified-index column of a variant (1 or 2) and class; the two post-1970
// families carry a shortened prefix in the table.
QString ColunaSimplificado(int variante, TClasseOpcao classe)
{
    const bool abreviada = classe == TClasseOpcao::Ate0971 || classe == TClasseOpcao::Maior0971;
    return (abreviada ? QStringLiteral("IN_SMPLO_") : QStringLiteral("IN_SIMPLIFICADO_"))
           + QString::number(variante) + QLatin1Char('_') + SufixoClasse(classe);
}

QString TextoData(TDateTime data, const QString& formato)
{
    return SemData(data) ? QString() : Datas::ParaQDate(data).toString(formato);
}

const QString ColunasJAM = QStringLiteral(
    "IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, IN_JAM_OPCAO_69, IN_JAM_OPCAO_70, "
    "IN_JAM_OPCAO_ATE_0971, IN_JAM_OPCAO_MAIOR_0971");

const QString ColunasSimplificado = QStringLiteral(
    "IN_SIMPLIFICADO_1_OPCAO_67, IN_SIMPLIFICADO_2_OPCAO_67, IN_SIMPLIFICADO_1_OPCAO_68, "
    "IN_SIMPLIFICADO_2_OPCAO_68, IN_SIMPLIFICADO_1_OPCAO_69, IN_SIMPLIFICADO_2_OPCAO_69, "
    "IN_SIMPLIFICADO_1_OPCAO_70, IN_SIMPLIFICADO_2_OPCAO_70, IN_SMPLO_1_OPCAO_ATE_0971, "
    "IN_SMPLO_2_OPCAO_ATE_0971, IN_SMPLO_1_OPCAO_MAIOR_0971, IN_SMPLO_2_OPCAO_MAIOR_0971");

}  // namespace

TClasseOpcao ClasseOpcao(TDateTime opcao)
{
    if (SemData(opcao))
        return TClasseOpcao::Nenhuma;
    switch (Datas::Ano(opcao)) {
    case 1967: return TClasseOpcao::Ano67;
    case 1968: return TClasseOpcao::Ano68;
    case 1969: return TClasseOpcao::Ano69;
    case 1970: return TClasseOpcao::Ano70;
    default: break;
    }
    if (Datas::Ano(opcao) < 1967)
        return TClasseOpcao::Nenhuma;
    return std::trunc(opcao) < Datas::Codificar(1971, 9, 23) ? TClasseOpcao::Ate0971
                                                              : TClasseOpcao::Maior0971;
}

TDateTime MesEdital(TDateTime pagamento)
{
    if (SemData(pagamento))
        return DataNula;
    return PrimeiroDia(pagamento, Datas::Dia(pagamento) >= 10 ? 0 : -1);
}

// ---- TIndices ------------------------------------------------------------------

TIndices::TIndices() : TIndices(Sistema::Conexao) {}

TIndices::TIndices(TDBUtils* conexao) : m_conexao(conexao) {}

std::optional<double> TIndices::ColunaGuia(const QString& coluna, TDateTime mesEdital, TDateTime vencimento,
                                           TDateTime pagamento) const
{
    const TDateTime vencimentoUtil = AjustarDiaUtil(TDirecaoDiaUtil::Anterior, vencimento);
    auto dados = m_conexao->OpenQuery(QStringLiteral("SELECT ") + coluna
                                      + QStringLiteral(" FROM SFGTBT16_INDICE_GUIA_RESCISORIA WHERE DT_EDITAL_GUIA = ")
                                      + Sql::Data(mesEdital) + QStringLiteral(" AND DT_VENCIMENTO = ")
                                      + Sql::Data(vencimentoUtil) + QStringLiteral(" AND DT_RCLTO_INDICE_RESCISORIA = ")
                                      + Sql::Data(pagamento));
    if (dados->IsEmpty())
        return std::nullopt;
    return dados->Field(0).AsFloat();
}

std::optional<double> TIndices::IndiceGuia(TDateTime mesEdital, TDateTime vencimento, TDateTime pagamento) const
{
    return ColunaGuia(QStringLiteral("VR_INDICE"), mesEdital, vencimento, pagamento);
}

std::optional<double> TIndices::IndiceGuiaMulta(TDateTime mesEdital, TDateTime vencimento,
                                                TDateTime pagamento) const
{
    return ColunaGuia(QStringLiteral("VR_INDICE_MULTA_RESCISORIA"), mesEdital, vencimento, pagamento);
}

double TIndices::IndiceProRata(TDateTime competenciaAjustada, TDateTime pagamento, TDateTime competencia,
                               TDateTime opcao, TDateTime mesEdital) const
{
    auto atraso = m_conexao->OpenQuery(
        QStringLiteral("SELECT IN_ATRASO_2_MESES, IN_ATRASO_1_MES, IN_ATRASO_MES FROM SFGTBT18_INDICE_PRORATA "
                       "WHERE DT_EDITAL_PRORATA = ")
        + Sql::Data(mesEdital) + QStringLiteral(" AND DT_RECOLHIMENTO_PRORATA = ") + Sql::Data(pagamento));

    double indice = 0;
    bool comSimplificado = false;
    if (!atraso->IsEmpty()) {
        const int meses = 12 * (Datas::Ano(mesEdital) - Datas::Ano(competencia))
                          + (Datas::Mes(mesEdital) - Datas::Mes(competencia));
        if (meses >= 2) {
            indice = atraso->FieldByName(QStringLiteral("IN_ATRASO_2_MESES")).AsFloat();
            comSimplificado = true;
        } else if (meses == 1) {
            indice = atraso->FieldByName(QStringLiteral("IN_ATRASO_1_MES")).AsFloat();
        } else if (meses == 0) {
            indice = atraso->FieldByName(QStringLiteral("IN_ATRASO_MES")).AsFloat();
        }
    }

    double fator = 1;
    const TClasseOpcao classe = ClasseOpcao(opcao);
    if (comSimplificado && classe != TClasseOpcao::Nenhuma) {
        auto simplificado = m_conexao->OpenQuery(
            QStringLiteral("SELECT ") + ColunasSimplificado
            + QStringLiteral(" FROM SFGTBT17_INDICE_SIMPLIFICADO WHERE DT_EDITAL_SIMPLIFICADO = ")
            + Sql::Data(mesEdital) + QStringLiteral(" AND DT_COMPETENCIA_SIMPLIFICADO = ")
            + Sql::Data(competenciaAjustada));
        const int dia = Datas::Dia(pagamento);
        int variante = 1;
        if (dia <= 7)
            variante = competencia < Datas::Codificar(1989, 9, 1) ? 2 : 1;
        else if (dia <= 9)
            variante = 2;
        fator = simplificado->IsEmpty()
                    ? 0
                    : simplificado->FieldByName(ColunaSimplificado(variante, classe)).AsFloat();
    }
    return Utilitarios().TruncarDecimais(fator * indice, 9);
}

double TIndices::IndiceJAM(int categoria, TDateTime competencia, TDateTime opcao, TDateTime edital) const
{
    auto dados = m_conexao->OpenQuery(QStringLiteral("SELECT ") + ColunasJAM
                                      + QStringLiteral(" FROM SFGTBT17_INDICE_SIMPLIFICADO WHERE DT_EDITAL_SIMPLIFICADO = ")
                                      + Sql::Data(edital) + QStringLiteral(" AND DT_COMPETENCIA_SIMPLIFICADO = ")
                                      + Sql::Data(competencia));
    if (dados->IsEmpty()) {
        RegistrarIndiceAusente(competencia, edital);
        return IndiceAusente;
    }
    // Domestic workers (category 2) always take the post-September-1971 column.
    const TClasseOpcao classe = categoria == 2 ? TClasseOpcao::Maior0971 : ClasseOpcao(opcao);
    if (classe == TClasseOpcao::Nenhuma)
        return IndiceAusente;
    return dados->FieldByName(QStringLiteral("IN_JAM_") + SufixoClasse(classe)).AsFloat();
}

void TIndices::RegistrarIndiceAusente(TDateTime competencia, TDateTime edital) const
{
    TInconsistencia inconsistencia;
    inconsistencia.Limpar();
    inconsistencia.Mensagem = MensagemIndiceAusente;
    inconsistencia.TipoArquivo = 3;
    // Names what was looked up, so the closing report says which index is missing.
    inconsistencia.Conteudo = QStringLiteral("Competência: ") + TextoData(competencia, QStringLiteral("MM/yyyy"))
                              + QStringLiteral(" Edital: ") + TextoData(edital, QStringLiteral("dd/MM/yyyy"));
    if (CompletarInconsistencia)
        CompletarInconsistencia(inconsistencia);
    inconsistencia.Gravar();
}

// ---- Rates and minimum values --------------------------------------------------

TTabelaAliquotas::TTabelaAliquotas() : TTabelaAliquotas(Sistema::Conexao) {}

TTabelaAliquotas::TTabelaAliquotas(TDBUtils* conexao)
{
    // Ordered down to the month, so "the last row in force" is well defined.
    auto dados = conexao->OpenQuery(QStringLiteral(
        "SELECT NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA, "
        "VR_REMUNERACAO_MINIMA, VR_SALDO_RESCISORIO_MINIMO FROM SFGTBT14_ALIQUOTA_CALCULO_DPSTO "
        "ORDER BY NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA"));
    for (dados->First(); !dados->Eof(); dados->Next()) {
        m_linhas.push_back({dados->Field(0).AsInteger(), dados->Field(1).AsInteger(), dados->Field(2).AsInteger(),
                            dados->Field(3).AsFloat(), dados->Field(4).AsFloat(), dados->Field(5).AsFloat()});
    }
}

const TTabelaAliquotas::TLinha* TTabelaAliquotas::EmVigor(int categoria, TDateTime data) const
{
    if (SemData(data))
        return nullptr;
    const int alvo = AnoMes(data);
    const TLinha* vigente = nullptr;
    for (const TLinha& linha : m_linhas) {
        if (linha.Categoria == categoria && linha.Ano * 100 + linha.Mes <= alvo)
            vigente = &linha;
    }
    return vigente;
}

double TTabelaAliquotas::Aliquota(int categoria, TDateTime competencia) const
{
    const TLinha* linha = EmVigor(categoria, competencia);
    return linha ? linha->Percentual : 0;
}

std::optional<TValoresMinimos> TTabelaAliquotas::Minimos(int categoria, TDateTime data) const
{
    const TLinha* linha = EmVigor(categoria, data);
    if (!linha)
        return std::nullopt;
    return TValoresMinimos{linha->Percentual, linha->RemuneracaoMinima, linha->SaldoRescisorioMinimo};
}

std::optional<TValoresMinimos> ValoresMinimos(int categoria, TDateTime data, TDBUtils* conexao)
{
    if (SemData(data))
        return std::nullopt;
    auto dados = (conexao ? conexao : Sistema::Conexao)->OpenQuery(
        QStringLiteral("SELECT AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA, "
                       "VR_REMUNERACAO_MINIMA, VR_SALDO_RESCISORIO_MINIMO "
                       "FROM SFGTBT14_ALIQUOTA_CALCULO_DPSTO WHERE NU_CATEGORIA = ")
        + Sql::InteiroOuNulo(categoria)
        + QStringLiteral(" ORDER BY AA_COMPETENCIA_ALIQUOTA desc , MM_COMPETENCIA_ALIQUOTA desc"));
    const int alvo = AnoMes(data);
    for (dados->First(); !dados->Eof(); dados->Next()) {
        const int anoMes = dados->Field(0).AsInteger() * 100 + dados->Field(1).AsInteger();
        if (anoMes <= alvo) {
            TValoresMinimos valores;
            valores.Aliquota = dados->Field(2).AsFloat();
            valores.RemuneracaoMinima = dados->Field(3).AsFloat();
            valores.SaldoRescisorioMinimo = dados->Field(4).AsFloat();
            return valores;
        }
    }
    return std::nullopt;
}

// ---- Payment window ------------------------------------------------------------

bool TJanelaPagamento::Contem(TDateTime data) const
{
    if (SemData(data))
        return false;
    const TDateTime dia = std::trunc(data);
    return dia >= Inicio && dia <= Fim;
}

std::optional<TJanelaPagamento> JanelaPagamento()
{
    // The earliest payment date of the edition, whatever order the rows come in.
    auto dados = Sistema::Conexao->OpenQuery(
        QStringLiteral("SELECT MIN(DT_RECOLHIMENTO_PRORATA) AS PRIMEIRA FROM SFGTBT18_INDICE_PRORATA"));
    if (dados->IsEmpty() || dados->Field(0).IsNull())
        return std::nullopt;
    const TDateTime primeira = dados->Field(0).AsDateTime();
    return TJanelaPagamento{DiaDoMes(primeira, 10), DiaDoMes(primeira, 9, 1)};
}

bool DentroJanelaPagamento(TDateTime pagamento)
{
    const auto janela = JanelaPagamento();
    return janela && janela->Contem(pagamento);
}

QString TextoJanelaPagamento(TDateTime edital, bool longo)
{
    if (SemData(edital))
        return longo ? QStringLiteral(" (nenhum pacote de índices carregado: carregue-o em Ferramentas > Carga > "
                                      "Índices do FGTS)")
                     : QString();
    const QString inicio = TextoData(DiaDoMes(edital, 10), QStringLiteral("dd/MM/yyyy"));
    const QString fim = TextoData(DiaDoMes(edital, 9, 1), QStringLiteral("dd/MM/yyyy"));
    if (longo)
        return QStringLiteral("(entre ") + inicio + QStringLiteral(" e ") + fim + QLatin1Char(')');
    return inicio + QStringLiteral(" à ") + fim;
}

QString TextoJanelaPagamento(bool longo)
{
    return TextoJanelaPagamento(Sistema::DataEdital, longo);
}

QStringList ArgumentosIndiceAusente()
{
    const QString edital = SemData(Sistema::DataEdital) ? QStringLiteral("não carregado")
                                                        : TextoData(Sistema::DataEdital, QStringLiteral("dd/MM/yyyy"));
    return {TextoJanelaPagamento(true), edital};
}
