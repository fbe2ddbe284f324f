#include "movement/unParticipacao.h"

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "business/UnInconsistencia.h"
#include "movement/unResumoRetirada.h"
#include "movement/unVerificacaoVinculo.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTDBUtils.h"
#include "persistence/unTransacao.h"
#include "registry/UnRescisao.h"

namespace {

constexpr int Participando = 1;

void Mostrar(const QString& codigo, TTipoMensagem tipo)
{
    Utilitarios().ShowMessage(QStringLiteral("FE") + codigo, tipo, {TBotao::OK}, TBotao::OK);
}

bool Perguntar(const QString& codigo)
{
    return Utilitarios().ShowMessage(QStringLiteral("FE") + codigo, TTipoMensagem::Confirmacao,
                                     {TBotao::Sim, TBotao::Nao}, TBotao::Sim)
        == TBotao::Sim;
}

bool Fechado(const TSituacaoVinculo& v)
{
    return v.Estado == 2 || v.Estado == 3;
}

void MudarEstado(TDBUtils& conexao, const TChaveVinculo& chave, int estado)
{
    conexao.ExecSQL(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = ")
                    + Sql::Inteiro(estado) + QStringLiteral(" WHERE ") + chave.Condicao());
}

// The company statement: every link of the employer in one of the states moves.
void MudarEstadoEmpresa(TDBUtils& conexao, int tipo, qint64 inscricao, int estado, const QString& estados)
{
    conexao.ExecSQL(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET   IC_ESTADO_MOVIMENTO = ")
                    + Sql::Inteiro(estado) + QStringLiteral(" WHERE NU_TIPO_INSO_EMPRA = ") + Sql::Inteiro(tipo)
                    + QStringLiteral(" AND NU_INSCRICAO = ") + Sql::Inteiro(inscricao)
                    + QStringLiteral(" AND   IC_ESTADO_MOVIMENTO IN (") + estados + QLatin1Char(')'));
}

// The employers of a list of links, in order, each once.
QList<QPair<int, qint64>> Empresas(const QList<TSituacaoVinculo>& vinculos)
{
    QList<QPair<int, qint64>> empresas;
    for (const TSituacaoVinculo& v : vinculos) {
        const QPair<int, qint64> empresa(v.Chave.TipoInscricao, v.Chave.Inscricao);
        if (empresas.isEmpty() || empresas.last() != empresa)
            empresas.append(empresa);
    }
    return empresas;
}

// Links of a table that belong to one of the links being taken out.
QString DosRetirados(const QString& tabela, const TEscopoMovimento& escopo)
{
    QString condicao = QStringLiteral("EXISTS (SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO VINC WHERE ");
    QStringList colunas;
    for (const char* coluna : {"NU_TIPO_INSO_EMPRA", "NU_INSCRICAO", "NU_PIS", "NU_CATEGORIA", "DT_ADMISSAO_VINCULO"})
        colunas << QStringLiteral("VINC.") + QLatin1String(coluna) + QStringLiteral(" = ") + tabela + QLatin1Char('.')
                       + QLatin1String(coluna);
    condicao += colunas.join(QStringLiteral(" AND ")) + FiltroRetirados(escopo, QStringLiteral("VINC."));
    return condicao + QLatin1Char(')');
}

}  // namespace

const QString TParticipacao::TextoNaoModificavel = QStringLiteral("O item selecionado não pode ser modificado.");
const QString TParticipacao::TextoNadaARetirar = QStringLiteral("Não há vínculo com fechamento a retirar.");

TParticipacao::TParticipacao(TDBUtils* conexao) : m_conexao(conexao ? *conexao : *Sistema::Conexao) {}

bool TParticipacao::NaoModificavel(const TEscopoMovimento& escopo, const QList<TSituacaoVinculo>& vinculos) const
{
    if (escopo.Alcance == TAlcanceMovimento::Todos || vinculos.isEmpty())
        return false;
    for (const TSituacaoVinculo& v : vinculos)
        if (!Fechado(v))
            return false;
    return true;
}

bool TParticipacao::PreVerificar(const TEscopoMovimento& escopo, QList<TSituacaoVinculo>& vinculos)
{
    switch (escopo.Alcance) {
    case TAlcanceMovimento::Todos: {
        bool situacao3 = false;
        for (const TSituacaoVinculo& v : vinculos)
            situacao3 = situacao3 || v.ContaSituacao3 || v.EmpresaSituacao3;
        // No leaves out the links and employers without an account; the others go on.
        if (situacao3 && !Perguntar(QStringLiteral("0416"))) {
            QList<TSituacaoVinculo> restantes;
            for (const TSituacaoVinculo& v : vinculos)
                if (!v.ContaSituacao3 && !v.EmpresaSituacao3)
                    restantes.append(v);
            vinculos = restantes;
        }
        return true;
    }
    case TAlcanceMovimento::Empresa: {
        bool empresa3 = false;
        bool vinculo3 = false;
        for (const TSituacaoVinculo& v : vinculos) {
            empresa3 = empresa3 || v.EmpresaSituacao3;
            vinculo3 = vinculo3 || v.ContaSituacao3;
        }
        if (empresa3)
            return Perguntar(QStringLiteral("0415"));
        if (vinculo3)
            return Perguntar(QStringLiteral("0417"));
        return true;
    }
    case TAlcanceMovimento::Vinculo: {
        if (vinculos.isEmpty())
            return true;
        const TSituacaoVinculo& v = vinculos.first();
        if (v.ContaSituacao3)
            return Perguntar(QStringLiteral("0418"));
        if (v.RegraSaldoAplicavel() && v.SaldoDiferente())
            return Perguntar(QStringLiteral("0435"));
        return true;
    }
    }
    return true;
}

TResultadoParticipacao TParticipacao::Marcar(const TEscopoMovimento& escopo)
{
    TResultadoParticipacao resultado;
    resultado.NovoEstado = Participando;
    try {
        const TResponsavelValidacao responsavel = ResponsavelDoMovimento(m_conexao);
        TVerificacaoVinculo verificacao(m_conexao, responsavel);
        QList<TSituacaoVinculo> vinculos = verificacao.Carregar(escopo);
        if (NaoModificavel(escopo, vinculos)) {
            Apresentador().MostrarCaixa(QStringLiteral("RUVO Eletrônica"), TextoNaoModificavel,
                                        TTipoMensagem::Informacao);
            resultado.Situacao = TSituacaoComando::NaoModificavel;
            return resultado;
        }
        const TDateTime pagamento = Sistema::DataPagamentoRecolhimento;
        if (!(pagamento > 0)) {
            Mostrar(QStringLiteral("0062"), escopo.Alcance == TAlcanceMovimento::Todos ? TTipoMensagem::Informacao
                                                                                          : TTipoMensagem::Erro);
            resultado.Situacao = TSituacaoComando::SemPagamento;
            return resultado;
        }
        ExcluirInconsistencias(3);
        QList<TSituacaoVinculo> abertos;
        for (const TSituacaoVinculo& v : vinculos)
            if (!Fechado(v))
                abertos.append(v);
        if (!PreVerificar(escopo, abertos)) {
            resultado.Situacao = TSituacaoComando::Recusado;
            return resultado;
        }
        const TConjuntoVerificacao conjunto = escopo.Alcance == TAlcanceMovimento::Todos
            ? TConjuntoVerificacao::ParticiparResponsavel
            : escopo.Alcance == TAlcanceMovimento::Empresa ? TConjuntoVerificacao::ParticiparEmpresa
                                                           : TConjuntoVerificacao::Participar;
        TEscopoTransacao transacao(m_conexao);
        for (const TSituacaoVinculo& v : abertos) {
            const QStringList codigos = verificacao.Verificar(v, conjunto, pagamento);
            if (!codigos.isEmpty()) {
                resultado.Falhas.append({v.Chave, v.NomeEmpregado, codigos});
                continue;
            }
            if (v.Estado != Participando) {
                MudarEstado(m_conexao, v.Chave, Participando);
                resultado.Alterados.append(v.Chave);
            }
        }
        transacao.Confirmar();
    } catch (const EErro&) {
        resultado = TResultadoParticipacao();
        Mostrar(CodigoErroBanco, TTipoMensagem::Erro);
        resultado.Situacao = TSituacaoComando::ErroBanco;
        return resultado;
    }
    if (!resultado.Falhas.isEmpty()) {
        if (Perguntar(QStringLiteral("0224"))) {
            if (ImprimirInconsistencias)
                ImprimirInconsistencias();
        } else {
            Mostrar(QStringLiteral("0400"), TTipoMensagem::Informacao);
        }
    }
    return resultado;
}

TResultadoParticipacao TParticipacao::Desmarcar(const TEscopoMovimento& escopo)
{
    TResultadoParticipacao resultado;
    resultado.NovoEstado = 0;
    try {
        TVerificacaoVinculo leitura(m_conexao, {});
        const QList<TSituacaoVinculo> vinculos = leitura.Carregar(escopo);
        if (NaoModificavel(escopo, vinculos)) {
            Apresentador().MostrarCaixa(QStringLiteral("RUVO Eletrônica"), TextoNaoModificavel,
                                        TTipoMensagem::Informacao);
            resultado.Situacao = TSituacaoComando::NaoModificavel;
            return resultado;
        }
        QList<TSituacaoVinculo> participantes;
        for (const TSituacaoVinculo& v : vinculos)
            if (v.Estado == Participando)
                participantes.append(v);
        TEscopoTransacao transacao(m_conexao);
        if (escopo.Alcance == TAlcanceMovimento::Vinculo) {
            if (!participantes.isEmpty())
                MudarEstado(m_conexao, escopo.Chave, 0);
        } else {
            for (const auto& empresa : Empresas(participantes))
                MudarEstadoEmpresa(m_conexao, empresa.first, empresa.second, 0, QStringLiteral("1"));
        }
        transacao.Confirmar();
        for (const TSituacaoVinculo& v : participantes)
            resultado.Alterados.append(v.Chave);
    } catch (const EErro&) {
        resultado = TResultadoParticipacao();
        Mostrar(CodigoErroBanco, TTipoMensagem::Erro);
        resultado.Situacao = TSituacaoComando::ErroBanco;
    }
    return resultado;
}

TResultadoParticipacao TParticipacao::Retirar(const TEscopoMovimento& escopo)
{
    TResultadoParticipacao resultado;
    resultado.NovoEstado = 0;
    try {
        TVerificacaoVinculo leitura(m_conexao, {});
        QList<TSituacaoVinculo> retirados;
        for (const TSituacaoVinculo& v : leitura.Carregar(escopo))
            if (Fechado(v) || escopo.Alcance == TAlcanceMovimento::Vinculo)
                retirados.append(v);
        if (retirados.isEmpty()) {
            Apresentador().Mostrar(TextoNadaARetirar, TTipoMensagem::Informacao, {TBotao::OK}, TBotao::OK);
            resultado.Situacao = TSituacaoComando::Recusado;
            return resultado;
        }
        // The clerk sees what goes before saying yes: the file is at the bank
        // already, and complements typed by hand are lost with the closing.
        const TResumoRetirada resumo = TResumoRetirada::Ler(m_conexao, escopo, retirados);
        if (Apresentador().Mostrar(resumo.Pergunta(), TTipoMensagem::Confirmacao, {TBotao::Sim, TBotao::Nao},
                                   TBotao::Nao)
            != TBotao::Sim) {
            resultado.Situacao = TSituacaoComando::Recusado;
            return resultado;
        }

        TEscopoTransacao transacao(m_conexao);
        // Results, complements and changes first: they are found through the
        // states that the last step resets.
        QString resultados;
        for (const TColunasResultado& colunas : ColunasResultado)
            for (const char* nome : {colunas.DataDevida, colunas.Deposito, colunas.Jam, colunas.Multa,
                                     colunas.Contribuicao, colunas.MultaContribuicao})
                resultados += QLatin1String(nome) + QStringLiteral(" = NULL, ");
        m_conexao.ExecSQL(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET ") + resultados
                          + QStringLiteral("VR_JAM_SALDO_RESCISORIO = NULL, VR_DEPOSITO_CMPLO_SALDO = NULL WHERE ")
                          + DosRetirados(QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO"), escopo));
        m_conexao.ExecSQL(QStringLiteral("DELETE FROM SFGTBG07_COMPLEMENTO_SALDO WHERE ")
                          + DosRetirados(QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO"), escopo));
        m_conexao.ExecSQL(QStringLiteral("DELETE FROM SFGTBG05_ALTERACAO_CADASTRAL WHERE ")
                          + DosRetirados(QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL"), escopo));
        if (escopo.Alcance == TAlcanceMovimento::Vinculo) {
            MudarEstado(m_conexao, escopo.Chave, 0);
        } else {
            for (const auto& empresa : Empresas(retirados))
                MudarEstadoEmpresa(m_conexao, empresa.first, empresa.second, 0, QStringLiteral("2, 3"));
        }
        transacao.Confirmar();
        for (const TSituacaoVinculo& v : retirados)
            resultado.Alterados.append(v.Chave);
        Apresentador().Mostrar(resumo.Resultado(), TTipoMensagem::Informacao, {TBotao::OK}, TBotao::OK);
    } catch (const EErro&) {
        resultado = TResultadoParticipacao();
        Mostrar(CodigoErroBanco, TTipoMensagem::Erro);
        resultado.Situacao = TSituacaoComando::ErroBanco;
    }
    return resultado;
}
