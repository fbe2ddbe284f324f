#include "persistence/unTransacao.h"

#include "base/unErros.h"
#include "base/unUtilitarios.h"
#include "persistence/unConflitoEdicao.h"

namespace {

QString PontoGravacao(int nivel)
{
    return QStringLiteral("RUVO_PONTO_%1").arg(nivel);
}

}  // namespace

TEscopoTransacao::TEscopoTransacao(TDBUtils& conexao)
    : m_conexao(conexao), m_nivel(conexao.InTransaction() ? conexao.m_pontosGravacao + 1 : 0)
{
    if (m_nivel == 0) {
        m_conexao.StartTransaction();
        m_conexao.m_pontosGravacao = 0;
        return;
    }
    m_conexao.ExecSQL(QStringLiteral("SAVEPOINT ") + PontoGravacao(m_nivel));
    m_conexao.m_pontosGravacao = m_nivel;
}

TEscopoTransacao::~TEscopoTransacao()
{
    if (!m_concluido)
        Desfazer();
}

void TEscopoTransacao::Confirmar()
{
    if (m_concluido)
        return;
    // A refused commit or release leaves the scope open, so that leaving it
    // still undoes whatever the engine kept.
    if (m_nivel == 0) {
        m_conexao.Commit();
    } else {
        m_conexao.ExecSQL(QStringLiteral("RELEASE SAVEPOINT ") + PontoGravacao(m_nivel) + QStringLiteral(" ONLY"));
        m_conexao.m_pontosGravacao = m_nivel - 1;
    }
    m_concluido = true;
}

void TEscopoTransacao::Desfazer() noexcept
{
    m_concluido = true;
    try {
        if (m_nivel == 0) {
            m_conexao.Rollback();
            m_conexao.m_pontosGravacao = 0;
            return;
        }
        m_conexao.m_pontosGravacao = m_nivel - 1;
        // The caller's transaction may already be gone (a failed commit rolls
        // it back); then there is no savepoint left to return to.
        if (m_conexao.InTransaction())
            m_conexao.ExecSQL(QStringLiteral("ROLLBACK TO SAVEPOINT ") + PontoGravacao(m_nivel));
    } catch (const EBancoDados&) {
        // The error that brought us here is the one the caller must see; the
        // access layer has already logged this one.
    } catch (const std::exception& e) {
        Utilitarios().RegistrarErro(e);
    }
}

bool TudoOuNada(TDBUtils& conexao, const std::function<bool()>& acao, QString* codigoFalha)
{
    auto falha = [codigoFalha](const QString& codigo) {
        if (codigoFalha)
            *codigoFalha = codigo;
        return false;
    };
    falha(QString());
    try {
        TEscopoTransacao transacao(conexao);
        if (!acao())
            return false;
        transacao.Confirmar();
        return true;
    } catch (const EConflitoEdicao& e) {
        Utilitarios().RegistrarErro(e);
        return falha(CodigoConflitoEdicao);
    } catch (const EBancoDados&) {
        return falha(CodigoErroBanco);  // logged by the access layer where it failed
    } catch (const std::exception& e) {
        Utilitarios().RegistrarErro(e);
        return falha(CodigoErroBanco);
    }
}
