#include "registry/unTContaSaldoTrabalhador.h"

#include <QStringList>
#include <cmath>

#include "base/unUtilitarios.h"
#include "business/unApoioRegistro.h"
#include "persistence/unSqlLiteral.h"
#include "registry/UnRescisao.h"
#include "registry/unVinculo.h"

using namespace Registro;

namespace {


template <typename T>
QString Lista(const QList<T>& valores)
{
    QStringList textos;
    for (const T valor : valores)
        textos << QString::number(valor);
    return textos.join(QStringLiteral(", "));
}

// Accounts of an older load may have no situation; they are in the normal situation 0.
const QString SituacaoNaoExcluida = QStringLiteral("COALESCE(CTAEPR.NU_SITUACAO_CONTA_EMPREGADO, 0) <> 3");

const QString MesmoVinculo = QStringLiteral(
    "VINC.NU_TIPO_INSO_EMPRA = CTAEPR.NU_TIPO_INSO_EMPRA AND VINC.NU_INSCRICAO = CTAEPR.NU_INSCRICAO "
    "AND VINC.NU_PIS = CTAEPR.NU_PIS AND VINC.NU_CATEGORIA = CTAEPR.NU_CATEGORIA "
    "AND VINC.DT_ADMISSAO_VINCULO = CTAEPR.DT_ADMISSAO_VINCULO");

}  // namespace

TContaSaldoTrabalhador::TContaSaldoTrabalhador()
{
    Inicializar();
}

TContaSaldoTrabalhador::TContaSaldoTrabalhador(TDBUtils* conexao) : TNegocioVinculo(conexao)
{
    Inicializar();
}

TContaSaldoTrabalhador::~TContaSaldoTrabalhador() = default;

void TContaSaldoTrabalhador::Inicializar()
{
    Limpar();
    SqlSelect = QStringLiteral(
        "SELECT CTAEPR.NU_TIPO_INSO_EMPRA, CTAEPR.NU_INSCRICAO, CTAEPR.NU_PIS, CTAEPR.NU_CATEGORIA, "
        "CTAEPR.DT_ADMISSAO_VINCULO, CTAEPR.NU_EMPREGADO_TIRVA, CTAEPR.NU_SITUACAO_CONTA_EMPREGADO, "
        "CTAEPR.NU_SITUACAO_PIS, CTAEPR.VR_SALDO_RESCISORIO, CTAEPR.AA_MAIOR_COMPETENCIA, "
        "CTAEPR.MM_MAIOR_COMPETENCIA, CTAEPR.DT_GRAVACAO_ARQUIVO, CTAEPR.NO_EMPREGADO, "
        "CTAEPR.NU_SITUACAO_CONTA_EMPRESA, CTAEPR.NU_EMPRESA_TIRVA, CTAEPR.DT_CREDITO_JUROS ");
    SqlFrom = QStringLiteral("FROM SFGTBG10_CONTA_EMPREGADO_FGTS CTAEPR ");
}

void TContaSaldoTrabalhador::Limpar()
{
    LimparChave();
    NumeroEmpregadoTirva = 0;
    SituacaoConta = 0;
    SituacaoPIS = 0;
    SaldoRescisorio = 0;
    AnoMaiorCompetencia = 0;
    MesMaiorCompetencia = 0;
    DataGravacaoArquivo = DataNula;
    NomeEmpregado.clear();
    SituacaoContaEmpresa = 0;
    NumeroEmpresaTirva = 0;
    DataCreditoJuros = DataNula;
    EstadoMovimento = 0;
}

void TContaSaldoTrabalhador::CarregarAtual()
{
    TNegocio::CarregarAtual();
    CarregarChave();
    NumeroEmpregadoTirva = Campo(QStringLiteral("NU_EMPREGADO_TIRVA")).AsInt64();
    SituacaoConta = Campo(QStringLiteral("NU_SITUACAO_CONTA_EMPREGADO")).AsInteger();
    SituacaoPIS = Campo(QStringLiteral("NU_SITUACAO_PIS")).AsInteger();
    SaldoRescisorio = Campo(QStringLiteral("VR_SALDO_RESCISORIO")).AsFloat();
    AnoMaiorCompetencia = Campo(QStringLiteral("AA_MAIOR_COMPETENCIA")).AsInteger();
    MesMaiorCompetencia = Campo(QStringLiteral("MM_MAIOR_COMPETENCIA")).AsInteger();
    DataGravacaoArquivo = Data(Campo(QStringLiteral("DT_GRAVACAO_ARQUIVO")));
    NomeEmpregado = Campo(QStringLiteral("NO_EMPREGADO")).AsString().trimmed();
    SituacaoContaEmpresa = Campo(QStringLiteral("NU_SITUACAO_CONTA_EMPRESA")).AsInteger();
    NumeroEmpresaTirva = Campo(QStringLiteral("NU_EMPRESA_TIRVA")).AsInt64();
    DataCreditoJuros = Data(Campo(QStringLiteral("DT_CREDITO_JUROS")));
    if (ExisteCampo(QStringLiteral("IC_ESTADO_MOVIMENTO")))
        EstadoMovimento = Campo(QStringLiteral("IC_ESTADO_MOVIMENTO")).AsInteger();
    if (m_rescisao) {
        // The owned termination information belongs to the link of the current row.
        m_rescisao.reset();
    }
}

void TContaSaldoTrabalhador::DefinirChave(const TChaveVinculo& chave)
{
    TNegocioVinculo::DefinirChave(chave);
    m_rescisao.reset();
}

// ---- Loading --------------------------------------------------------------------------

bool TContaSaldoTrabalhador::CarregarConsulta(const QString& condicao, const QString& ordem,
                                              const QString& colunasVinculo, const QString& juncao)
{
    CodigoMensagem.clear();
    QString sql = SqlSelect + colunasVinculo + SqlFrom + juncao + QStringLiteral("WHERE ") + condicao;
    if (!ordem.trimmed().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordem;
    try {
        if (Carregar(sql))
            return true;
        Limpar();
        return false;
    } catch (const EErro&) {
        Limpar();
        return Falha(CodigoErroBanco);
    }
}

bool TContaSaldoTrabalhador::CarregarEmpresa(int tipoInscricao, qint64 inscricao, const QString& ordem)
{
    return CarregarConsulta(QStringLiteral("CTAEPR.NU_TIPO_INSO_EMPRA = ") + QString::number(tipoInscricao)
                                + QStringLiteral(" AND CTAEPR.NU_INSCRICAO = ") + QString::number(inscricao)
                                + QStringLiteral(" AND ") + SituacaoNaoExcluida,
                            ordem);
}

bool TContaSaldoTrabalhador::CarregarPIS(qint64 pis, const QString& ordem)
{
    return CarregarConsulta(QStringLiteral("CTAEPR.NU_PIS = ") + QString::number(pis) + QStringLiteral(" AND ")
                                + SituacaoNaoExcluida,
                            ordem);
}

bool TContaSaldoTrabalhador::CarregarVinculo(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria,
                                             TDateTime admissao, const QList<int>& situacoes, const QString& ordem)
{
    QString condicao = SqlChaveVinculo(tipoInscricao, inscricao, pis, categoria, admissao, QStringLiteral("CTAEPR."))
                       + QStringLiteral(" AND ");
    if (situacoes.isEmpty())
        condicao += SituacaoNaoExcluida;
    else
        condicao += QStringLiteral("COALESCE(CTAEPR.NU_SITUACAO_CONTA_EMPREGADO, 0) IN (") + Lista(situacoes)
                    + QLatin1Char(')');
    return CarregarConsulta(condicao, ordem);
}

bool TContaSaldoTrabalhador::CarregarPorEstadoMovimento(const QList<int>& estados, int tipoInscricao,
                                                        qint64 inscricao, const QList<qint64>& contas,
                                                        const QString& ordem)
{
    if (estados.isEmpty())
        return false;
    QString condicao = QStringLiteral("COALESCE(VINC.IC_ESTADO_MOVIMENTO, 0) IN (") + Lista(estados)
                       + QStringLiteral(") AND ") + SituacaoNaoExcluida;
    if (tipoInscricao != 0) {
        condicao += QStringLiteral(" AND CTAEPR.NU_TIPO_INSO_EMPRA = ") + QString::number(tipoInscricao)
                    + QStringLiteral(" AND CTAEPR.NU_INSCRICAO = ") + QString::number(inscricao);
    }
    if (!contas.isEmpty())
        condicao += QStringLiteral(" AND CTAEPR.NU_EMPREGADO_TIRVA IN (") + Lista(contas) + QLatin1Char(')');
    return CarregarConsulta(condicao, ordem, QStringLiteral(", VINC.IC_ESTADO_MOVIMENTO "),
                            QStringLiteral("JOIN SFGTBG04_VINCULO_EMPREGATICIO VINC ON ") + MesmoVinculo
                                + QLatin1Char(' '));
}

bool TContaSaldoTrabalhador::LocalizarConta(int tipoInscricao, qint64 inscricao, int categoria, TDateTime admissao,
                                            qint64 pis, qint64 numeroEmpregadoTirva)
{
    TResultSet& dados = ObterDataSet();
    for (dados.First(); !dados.Eof(); dados.Next()) {
        if (dados.FieldByName(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger() == tipoInscricao
            && dados.FieldByName(QStringLiteral("NU_INSCRICAO")).AsInt64() == inscricao
            && dados.FieldByName(QStringLiteral("NU_CATEGORIA")).AsInteger() == categoria
            && std::trunc(Data(dados.FieldByName(QStringLiteral("DT_ADMISSAO_VINCULO")))) == std::trunc(admissao)
            && dados.FieldByName(QStringLiteral("NU_PIS")).AsInt64() == pis
            && dados.FieldByName(QStringLiteral("NU_EMPREGADO_TIRVA")).AsInt64() == numeroEmpregadoTirva) {
            CarregarAtual();
            return true;
        }
    }
    return false;
}

// ---- The current link's accounts ---------------------------------------------------------

double TContaSaldoTrabalhador::SomaSaldos()
{
    try {
        auto soma = Conexao().OpenQuery(
            QStringLiteral("SELECT SUM(VR_SALDO_RESCISORIO) AS SOMA FROM SFGTBG10_CONTA_EMPREGADO_FGTS WHERE ")
            + ChaveAtual());
        return soma->IsEmpty() ? 0 : soma->Field(0).AsFloat();
    } catch (const EErro&) {
        return 0;
    }
}

bool TContaSaldoTrabalhador::PossuiSaldoPositivo(bool somentePisSituacao2)
{
    QString sql = QStringLiteral("SELECT FIRST 1 NU_EMPREGADO_TIRVA FROM SFGTBG10_CONTA_EMPREGADO_FGTS WHERE ")
                  + ChaveAtual() + QStringLiteral(" AND VR_SALDO_RESCISORIO > 0");
    if (somentePisSituacao2)
        sql += QStringLiteral(" AND NU_SITUACAO_PIS = 2");
    bool possui = false;
    return ExecutarOuFalhar([&] { possui = !Conexao().OpenQuery(sql)->IsEmpty(); }) && possui;
}

// ---- Storage ------------------------------------------------------------------------------

bool TContaSaldoTrabalhador::Incluir(bool atualizarSaldo)
{
    CodigoMensagem.clear();
    // Codes, situations and the bank's numbers are written as numbers: 0 is a
    // real value here (the normal situation; no account number, part of the key).
    // A balance load inserts thousands of accounts: one statement prepared once.
    using namespace Sql::Valor;
    const bool incluida = ExecutarOuFalhar([this] {
        Conexao().ExecPrepared(
            QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                           "DT_ADMISSAO_VINCULO, NU_CATEGORIA, NO_EMPREGADO, NU_EMPREGADO_TIRVA, "
                           "NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, AA_MAIOR_COMPETENCIA, MM_MAIOR_COMPETENCIA, "
                           "VR_SALDO_RESCISORIO, DT_GRAVACAO_ARQUIVO, NU_SITUACAO_CONTA_EMPRESA, NU_EMPRESA_TIRVA, "
                           "DT_CREDITO_JUROS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {Inteiro(TipoInscricao), Inteiro(Inscricao), Inteiro(PIS), Data(Admissao), Inteiro(Categoria),
             TextoOuNulo(NomeEmpregado), Inteiro(NumeroEmpregadoTirva), Inteiro(SituacaoConta), Inteiro(SituacaoPIS),
             Inteiro(AnoMaiorCompetencia), Inteiro(MesMaiorCompetencia), DecimalOuNulo(SaldoRescisorio),
             Data(DataGravacaoArquivo), Inteiro(SituacaoContaEmpresa), Inteiro(NumeroEmpresaTirva),
             Data(DataCreditoJuros)});
    });
    return incluida && (!atualizarSaldo || AtualizarSaldoVinculo());
}

bool TContaSaldoTrabalhador::AtualizarSaldoVinculo()
{
    CodigoMensagem.clear();
    return ExecutarOuFalhar([this] { TVinculo::AtualizarSaldoRescisorioDe(Chave(), &Conexao()); });
}

bool TContaSaldoTrabalhador::Excluir(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria,
                                     TDateTime admissao, std::optional<qint64> numeroEmpregadoTirva,
                                     bool pouparFechados)
{
    CodigoMensagem.clear();
    // The employer is always in the condition, even type 0: a deletion never
    // widens to every employer. The link narrows it when a PIS is given.
    QString sql = QStringLiteral("DELETE FROM SFGTBG10_CONTA_EMPREGADO_FGTS CTAEPR WHERE CTAEPR.NU_TIPO_INSO_EMPRA = ")
                  + Sql::Inteiro(tipoInscricao) + QStringLiteral(" AND CTAEPR.NU_INSCRICAO = ") + Sql::Inteiro(inscricao)
                  + SqlFiltroEmpresaVinculo(0, 0, pis, categoria, admissao, QStringLiteral("CTAEPR."));
    if (numeroEmpregadoTirva)
        sql += QStringLiteral(" AND CTAEPR.NU_EMPREGADO_TIRVA = ") + Sql::Inteiro(*numeroEmpregadoTirva);
    if (pouparFechados) {
        sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO VINC WHERE ")
               + MesmoVinculo + QStringLiteral(" AND VINC.IC_ESTADO_MOVIMENTO IN (2, 3))");
    }
    return ExecutarOuFalhar(sql);
}

// ---- Rules -----------------------------------------------------------------------------------

bool TContaSaldoTrabalhador::ValidarSituacaoConta()
{
    CodigoMensagem.clear();
    if (SituacaoConta > 3)
        return Falha(QStringLiteral("0216"));
    if (SituacaoConta == 3 && NumeroEmpregadoTirva != 0)
        return Falha(QStringLiteral("0282"));
    if (SituacaoConta != 0 && SaldoRescisorio > 0)
        return Falha(QStringLiteral("0379"));
    return true;
}

bool TContaSaldoTrabalhador::ValidarSituacaoPIS()
{
    CodigoMensagem.clear();
    if (SituacaoConta != 3 && (SituacaoPIS < 1 || SituacaoPIS > 2))
        return Falha(QStringLiteral("0285"));
    if (SituacaoConta == 3 && SituacaoPIS != 0)
        return Falha(QStringLiteral("0345"));
    return true;
}

bool TContaSaldoTrabalhador::ValidarCompetencia()
{
    CodigoMensagem.clear();
    if (SituacaoConta == 3) {
        if (MesMaiorCompetencia != 0 || AnoMaiorCompetencia != 0)
            return Falha(QStringLiteral("0286"));
        return true;
    }
    bool valido = true;
    if (MesMaiorCompetencia > 12)
        valido = Falha(QStringLiteral("0034"));
    if (AnoMaiorCompetencia >= 1 && AnoMaiorCompetencia <= 1966)
        valido = Falha(QStringLiteral("0102"));
    return valido;
}

bool TContaSaldoTrabalhador::ValidarSituacaoEmpresa()
{
    CodigoMensagem.clear();
    const bool temData = DataInformada(DataCreditoJuros);
    if (SituacaoContaEmpresa != 0 && temData)
        return Falha(QStringLiteral("0346"));
    if (SituacaoContaEmpresa == 0 && (!temData || std::trunc(DataCreditoJuros) < Datas::Codificar(1967, 1, 1)))
        return Falha(QStringLiteral("0369"));
    return true;
}

bool TContaSaldoTrabalhador::Validar()
{
    return ValidarSituacaoConta() && ValidarSituacaoPIS() && ValidarCompetencia() && ValidarSituacaoEmpresa();
}

TRescisao& TContaSaldoTrabalhador::Rescisao()
{
    if (!m_rescisao) {
        m_rescisao = std::make_unique<TRescisao>(&Conexao());
        m_rescisao->CarregarPorChave(TipoInscricao, Inscricao, PIS, Categoria, Admissao);
    }
    return *m_rescisao;
}
