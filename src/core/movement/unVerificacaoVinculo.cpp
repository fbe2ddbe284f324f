#include "movement/unVerificacaoVinculo.h"

#include <cmath>

#include "base/unUtilitarios.h"
#include "business/UnInconsistencia.h"
#include "business/unApoioRegistro.h"
#include "indices/unIndices.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTDBUtils.h"
#include "registry/UnRescisao.h"
#include "registry/unTResponsavel.h"

namespace {

constexpr int DiasValidadeSaldo = 15;
constexpr int DiasAposPagamento = 30;

// The five key columns of one alias equal to those of another.
QString MesmaChave(const QString& a, const QString& b)
{
    QStringList condicoes;
    for (const char* coluna : {"NU_TIPO_INSO_EMPRA", "NU_INSCRICAO", "NU_PIS", "NU_CATEGORIA", "DT_ADMISSAO_VINCULO"})
        condicoes << a + QLatin1Char('.') + QLatin1String(coluna) + QStringLiteral(" = ") + b + QLatin1Char('.')
                         + QLatin1String(coluna);
    return condicoes.join(QStringLiteral(" AND "));
}

QString ContasDoVinculo(const QString& expressao, const QString& condicao = QString())
{
    return QStringLiteral("(SELECT ") + expressao + QStringLiteral(" FROM SFGTBG10_CONTA_EMPREGADO_FGTS C WHERE ")
        + MesmaChave(QStringLiteral("C"), QStringLiteral("VINC")) + condicao + QLatin1Char(')');
}

qint64 Centavos(double valor)
{
    return std::llround(valor * 100.0);
}

}  // namespace

bool TSituacaoVinculo::RegraSaldoAplicavel() const
{
    return CodigoMovimentacao != QLatin1String("I3") && !(ValorDissidio > 0)
        && (OrigemSaldo == QLatin1String("C") || OrigemSaldo == QLatin1String("N"));
}

bool TSituacaoVinculo::SaldoDiferente() const
{
    return Contas > 0 && Centavos(SaldoContas) != Centavos(SaldoRescisorio);
}

TVerificacaoVinculo::TVerificacaoVinculo(TDBUtils& conexao, const TResponsavelValidacao& responsavel)
    : m_conexao(conexao), m_responsavel(responsavel)
{
}

TVerificacaoVinculo::~TVerificacaoVinculo() = default;

QList<TSituacaoVinculo> TVerificacaoVinculo::Carregar(const TEscopoMovimento& escopo, const QList<int>& estados)
{
    const QString situacao1a3 = QStringLiteral(" AND C.NU_SITUACAO_CONTA_EMPREGADO IN (1, 2, 3)");
    QString sql =
        QStringLiteral("SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, "
                       "VINC.DT_ADMISSAO_VINCULO, COALESCE(VINC.IC_ESTADO_MOVIMENTO, 0) AS ESTADO, "
                       "VINC.IC_VALIDACAO_VINCULO, VINC.CO_MOVIMENTACAO, VINC.DT_MOVIMENTACAO_VINCULO, "
                       "VINC.IC_AVISO_PREVIO, EMP.NO_RAZAO_SOCIAL, EMPR.NO_EMPREGADO, RESC.NU_PIS AS PIS_RESCISAO, "
                       "RESC.DT_DISSIDIO, RESC.VR_DISSIDIO, RESC.VR_SALDO_RESCISORIO, RESC.IC_ORIGEM_SALDO_RESCISORIO, "
                       "RESC.VR_REMUNERACAO_ANTERIOR_RSCSO, RESC.VR_REMUNERACAO_RESCISAO, RESC.VR_AVISO_PREVIO, "
                       "RESC.VR_DEPOSITO_CMPLO_SALDO, RESC.IC_TIPO_PNSO_ALMNA, RESC.VR_PENSAO_ALMNA, "
                       "(SELECT COUNT(*) FROM SFGTBG05_ALTERACAO_CADASTRAL ALT JOIN SFGTBG10_CONTA_EMPREGADO_FGTS C ON ")
        + MesmaChave(QStringLiteral("C"), QStringLiteral("ALT"))
        + QStringLiteral(" AND C.NU_EMPREGADO_TIRVA = ALT.NU_EMPREGADO_TIRVA_ALT_CDSTL WHERE ")
        + MesmaChave(QStringLiteral("ALT"), QStringLiteral("VINC"))
        + QStringLiteral(" AND ALT.IC_CONFIRMACAO = 'N' AND ALT.NU_TIPO_ALTERACAO = 406) AS QT_PENDENTE, ")
        + ContasDoVinculo(QStringLiteral("COUNT(*)"), situacao1a3) + QStringLiteral(" AS QT_SITUACAO, ")
        + ContasDoVinculo(QStringLiteral("MIN(C.DT_GRAVACAO_ARQUIVO)"), situacao1a3) + QStringLiteral(" AS DT_ANTIGA, ")
        + ContasDoVinculo(QStringLiteral("MAX(C.DT_GRAVACAO_ARQUIVO)"), situacao1a3) + QStringLiteral(" AS DT_RECENTE, ")
        + ContasDoVinculo(QStringLiteral("COUNT(*)")) + QStringLiteral(" AS QT_CONTAS, ")
        + ContasDoVinculo(QStringLiteral("SUM(C.VR_SALDO_RESCISORIO)")) + QStringLiteral(" AS VR_SALDO_CONTAS, ")
        + ContasDoVinculo(QStringLiteral("COUNT(*)"), QStringLiteral(" AND C.NU_SITUACAO_CONTA_EMPREGADO = 3"))
        + QStringLiteral(" AS QT_CONTA3, "
                         "(SELECT COUNT(*) FROM SFGTBG10_CONTA_EMPREGADO_FGTS C "
                         "WHERE C.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA AND C.NU_INSCRICAO = VINC.NU_INSCRICAO "
                         "AND C.NU_SITUACAO_CONTA_EMPRESA = 3) AS QT_EMPRESA3 "
                         "FROM SFGTBG04_VINCULO_EMPREGATICIO VINC "
                         "LEFT JOIN SFGTBG02_EMPRESA EMP ON EMP.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
                         "AND EMP.NU_INSCRICAO = VINC.NU_INSCRICAO "
                         "LEFT JOIN SFGTBG03_EMPREGADO EMPR ON EMPR.NU_PIS = VINC.NU_PIS "
                         "LEFT JOIN SFGTBG06_INFORMACAO_RESCISAO RESC ON ")
        + MesmaChave(QStringLiteral("RESC"), QStringLiteral("VINC")) + QStringLiteral(" WHERE 1 = 1")
        + escopo.Filtro(QStringLiteral("VINC."));
    if (!estados.isEmpty()) {
        QStringList lista;
        for (int estado : estados)
            lista << Sql::Inteiro(estado);
        sql += QStringLiteral(" AND COALESCE(VINC.IC_ESTADO_MOVIMENTO, 0) IN (") + lista.join(QStringLiteral(", "))
            + QLatin1Char(')');
    }
    sql += QStringLiteral(" ORDER BY VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, "
                          "VINC.DT_ADMISSAO_VINCULO, VINC.NU_CATEGORIA");

    auto dados = m_conexao.OpenQuery(sql);
    QList<TSituacaoVinculo> vinculos;
    for (dados->First(); !dados->Eof(); dados->Next()) {
        const auto campo = [&dados](const char* nome) { return dados->FieldByName(QString::fromLatin1(nome)); };
        TSituacaoVinculo v;
        v.Chave.TipoInscricao = campo("NU_TIPO_INSO_EMPRA").AsInteger();
        v.Chave.Inscricao = campo("NU_INSCRICAO").AsInt64();
        v.Chave.PIS = campo("NU_PIS").AsInt64();
        v.Chave.Categoria = campo("NU_CATEGORIA").AsInteger();
        v.Chave.Admissao = Registro::Data(campo("DT_ADMISSAO_VINCULO"));
        v.Estado = campo("ESTADO").AsInteger();
        v.Revalidar = campo("IC_VALIDACAO_VINCULO").AsString().trimmed() == QLatin1String("S");
        v.CodigoMovimentacao = campo("CO_MOVIMENTACAO").AsString().trimmed().toUpper();
        v.DataMovimentacao = Registro::Data(campo("DT_MOVIMENTACAO_VINCULO"));
        v.NomeEmpresa = campo("NO_RAZAO_SOCIAL").AsString().trimmed();
        v.NomeEmpregado = campo("NO_EMPREGADO").AsString().trimmed();
        v.DataDissidio = Registro::Data(campo("DT_DISSIDIO"));
        v.ValorDissidio = campo("VR_DISSIDIO").AsFloat();
        v.SaldoRescisorio = campo("VR_SALDO_RESCISORIO").AsFloat();
        v.OrigemSaldo = campo("IC_ORIGEM_SALDO_RESCISORIO").AsString().trimmed().toUpper();
        v.AlteracaoPendente = campo("QT_PENDENTE").AsInteger() > 0;
        v.ContasSituacao1a3 = campo("QT_SITUACAO").AsInteger();
        v.GravacaoMaisAntiga = Registro::Data(campo("DT_ANTIGA"));
        v.GravacaoMaisRecente = Registro::Data(campo("DT_RECENTE"));
        v.Contas = campo("QT_CONTAS").AsInteger();
        v.SaldoContas = campo("VR_SALDO_CONTAS").AsFloat();
        v.ContaSituacao3 = campo("QT_CONTA3").AsInteger() > 0;
        v.EmpresaSituacao3 = campo("QT_EMPRESA3").AsInteger() > 0;
        v.ComRescisao = !campo("PIS_RESCISAO").IsNull();
        v.AvisoPrevio = campo("IC_AVISO_PREVIO").AsInteger();
        v.RemuneracaoAnterior = campo("VR_REMUNERACAO_ANTERIOR_RSCSO").AsFloat();
        v.RemuneracaoRescisao = campo("VR_REMUNERACAO_RESCISAO").AsFloat();
        v.ValorAvisoPrevio = campo("VR_AVISO_PREVIO").AsFloat();
        v.DepositoComplemento = campo("VR_DEPOSITO_CMPLO_SALDO").AsFloat();
        v.TipoPensao = campo("IC_TIPO_PNSO_ALMNA").AsString().trimmed();
        v.ValorPensao = campo("VR_PENSAO_ALMNA").AsFloat();
        vinculos.append(v);
    }
    return vinculos;
}

QStringList TVerificacaoVinculo::Verificar(const TSituacaoVinculo& v, TConjuntoVerificacao conjunto,
                                           TDateTime pagamento)
{
    if (v.Revalidar) {
        // The validation run records its own finding and takes the link out.
        const QString codigo = CodigoRevalidacao(v);
        if (!codigo.isEmpty())
            return {codigo};
    }
    QStringList codigos;
    const auto falhar = [&](const QString& codigo) {
        codigos << codigo;
        Registrar(v, codigo);
    };
    const bool comPagamento = pagamento > 0;
    if (!comPagamento)
        falhar(QStringLiteral("0062"));
    if (v.AlteracaoPendente)
        falhar(QStringLiteral("0139"));
    const QString rescisao = CodigoRescisao(v);
    if (!rescisao.isEmpty())
        falhar(rescisao);
    if (comPagamento && pagamento < v.Chave.Admissao)
        falhar(QStringLiteral("0141"));
    const bool regraSaldo = v.RegraSaldoAplicavel() && v.ContasSituacao1a3 > 0;
    const auto distante = [pagamento](TDateTime data) {
        return data > 0 && std::abs(std::floor(pagamento) - std::floor(data)) > DiasValidadeSaldo;
    };
    if (regraSaldo && comPagamento && (distante(v.GravacaoMaisAntiga) || distante(v.GravacaoMaisRecente)))
        falhar(QStringLiteral("0142"));
    const bool participacaoEmLote = conjunto == TConjuntoVerificacao::ParticiparResponsavel
        || conjunto == TConjuntoVerificacao::ParticiparEmpresa;
    if (regraSaldo && participacaoEmLote && v.Estado == 0 && v.SaldoDiferente())
        falhar(QStringLiteral("0454"));
    if (comPagamento && v.DataMovimentacao > 0 && std::floor(v.DataMovimentacao) > std::floor(pagamento) + DiasAposPagamento)
        falhar(QStringLiteral("0223"));
    if (comPagamento && v.DataDissidio > 0 && std::floor(v.DataDissidio) > std::floor(pagamento))
        falhar(QStringLiteral("0420"));
    return codigos;
}

QString TVerificacaoVinculo::CodigoRevalidacao(const TSituacaoVinculo& v)
{
    TVinculo vinculo(&m_conexao);
    if (!vinculo.CarregarPorChave(v.Chave))
        return vinculo.CodigoMensagem;
    const QString codigo = vinculo.ValidarVinculos(true, &m_responsavel);
    return vinculo.HouveInconsistencia ? codigo : QString();
}

QString TVerificacaoVinculo::CodigoRescisao(const TSituacaoVinculo& v)
{
    // Filled from the query of the links, as its load would fill it.
    if (!m_minimos)
        m_minimos = std::make_unique<TTabelaAliquotas>(&m_conexao);
    TRescisao rescisao(&m_conexao);
    rescisao.UsarTabelaMinimos(m_minimos.get());
    rescisao.DefinirChave(v.Chave);
    rescisao.CodigoMovimentacao = v.CodigoMovimentacao;
    rescisao.DataMovimentacao = v.DataMovimentacao;
    rescisao.TipoAvisoPrevio = v.AvisoPrevio;
    if (v.ComRescisao) {
        rescisao.DataDissidio = v.DataDissidio;
        rescisao.ValorDissidio = v.ValorDissidio;
        rescisao.RemuneracaoAnterior = v.RemuneracaoAnterior;
        rescisao.RemuneracaoRescisao = v.RemuneracaoRescisao;
        rescisao.AvisoPrevio = v.ValorAvisoPrevio;
        rescisao.SaldoRescisorio = v.SaldoRescisorio;
        rescisao.OrigemSaldo = v.OrigemSaldo.isEmpty() ? QStringLiteral("N") : v.OrigemSaldo;
        rescisao.DepositoComplementoSaldo = v.DepositoComplemento;
        rescisao.TipoPensao = v.TipoPensao;
        rescisao.ValorPensao = v.ValorPensao;
    }
    return rescisao.Validar() ? QString() : rescisao.CodigoMensagem;
}

void TVerificacaoVinculo::Registrar(const TSituacaoVinculo& v, const QString& codigo)
{
    TInconsistencia inconsistencia;
    inconsistencia.GravarValidacao(codigo, m_responsavel.Tipo, v.NomeEmpregado,
                                   Utilitarios().FormatarData(QStringLiteral("ddmmyyyy"), true, v.Chave.Admissao),
                                   QString::number(v.Chave.Categoria).rightJustified(2, QLatin1Char('0')),
                                   QString::number(v.Chave.PIS).rightJustified(11, QLatin1Char('0')), v.NomeEmpresa,
                                   QString::number(v.Chave.Inscricao), QString::number(v.Chave.TipoInscricao),
                                   m_responsavel.Nome, m_responsavel.Inscricao);
}

TResponsavelValidacao ResponsavelDoMovimento(TDBUtils& conexao)
{
    TResponsavel responsavel(&conexao);
    responsavel.CarregarResponsavel();
    return {responsavel.TipoInscricao > 0 ? QString::number(responsavel.TipoInscricao) : QString(),
            responsavel.Inscricao, responsavel.RazaoSocial};
}
