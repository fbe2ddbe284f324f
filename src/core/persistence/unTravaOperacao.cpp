#include "persistence/unTravaOperacao.h"

#include <QDateTime>
#include <QHostInfo>

#include "base/unErros.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTDBUtils.h"
#include "persistence/unTransacao.h"

namespace {

// One slot for every exclusive operation: a closing must not run beside an
// import, a restore beside anything.
const QString Slot = QStringLiteral("EXCLUSIVA");

TDBUtils& ConexaoDaTrava(TDBUtils* conexao)
{
    if (conexao)
        return *conexao;
    return Sistema::ConexaoAuxiliar ? *Sistema::ConexaoAuxiliar : *Sistema::Conexao;
}

bool LerEmCurso(TDBUtils& conexao, TOperacaoEmCurso& emCurso)
{
    auto dados = conexao.OpenQuery(QStringLiteral("SELECT NO_OPERACAO, NO_ESTACAO, TS_INICIO "
                                                  "FROM SFGTBG90_OPERACAO_EM_CURSO WHERE CO_TRAVA = ")
                                   + Sql::Texto(Slot));
    if (dados->IsEmpty())
        return false;
    emCurso.Operacao = dados->Field(0).AsString().trimmed();
    emCurso.Estacao = dados->Field(1).AsString().trimmed();
    emCurso.Inicio = Datas::ParaQDateTime(dados->Field(2).AsDateTime()).toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    return true;
}

}  // namespace

QString NomeEstacao()
{
    QString usuario = qEnvironmentVariable("USER");
    if (usuario.isEmpty())
        usuario = qEnvironmentVariable("USERNAME");
    const QString maquina = QHostInfo::localHostName();
    return (usuario.isEmpty() ? maquina : usuario + QLatin1Char('@') + maquina).left(80);
}

TTravaOperacao::TTravaOperacao(TDBUtils* conexao) : m_conexao(ConexaoDaTrava(conexao)) {}

TTravaOperacao::~TTravaOperacao()
{
    Liberar();
}

bool TTravaOperacao::Tentar(const QString& operacao)
{
    if (m_adquirida)
        return true;
    if (m_conexao.InTransaction())
        throw ENegocio(QStringLiteral("a trava de operação precisa de uma conexão fora de transação"));
    m_emCurso = {};
    // A database restored from an older layout has no such table: it is a
    // single desk's database, and its operations run as they always did.
    if (m_conexao.OpenQuery(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ")
                            + Sql::Texto(QStringLiteral("SFGTBG90_OPERACAO_EM_CURSO")))
            ->IsEmpty()) {
        m_adquirida = true;
        m_semTabela = true;
        return true;
    }
    bool tomada = false;
    try {
        TEscopoTransacao transacao(m_conexao);
        // A desk that died left its row: its attachment is no longer listed.
        m_conexao.ExecSQL(QStringLiteral("DELETE FROM SFGTBG90_OPERACAO_EM_CURSO WHERE CO_TRAVA = ") + Sql::Texto(Slot)
                          + QStringLiteral(" AND NU_CONEXAO <> CURRENT_CONNECTION AND NOT EXISTS "
                                           "(SELECT 1 FROM MON$ATTACHMENTS A "
                                           "WHERE A.MON$ATTACHMENT_ID = SFGTBG90_OPERACAO_EM_CURSO.NU_CONEXAO)"));
        // A slot another desk holds is an expected answer, not a fault: the
        // key violation stays inside the engine and nothing reaches the log.
        // (A row another desk is writing this very moment is waited for.)
        auto resposta = m_conexao.OpenQuery(
            QStringLiteral("EXECUTE BLOCK RETURNS (TOMADA INTEGER) AS BEGIN TOMADA = 0; "
                           "INSERT INTO SFGTBG90_OPERACAO_EM_CURSO "
                           "(CO_TRAVA, NO_OPERACAO, NU_CONEXAO, NO_ESTACAO, TS_INICIO) VALUES (")
            + Sql::Texto(Slot) + QStringLiteral(", ") + Sql::Texto(operacao.left(80))
            + QStringLiteral(", CURRENT_CONNECTION, ") + Sql::Texto(NomeEstacao())
            + QStringLiteral(", CURRENT_TIMESTAMP); TOMADA = 1; SUSPEND; "
                             "WHEN GDSCODE unique_key_violation, GDSCODE no_dup DO SUSPEND; END"));
        tomada = !resposta->IsEmpty() && resposta->Field(0).AsInteger() == 1;
        transacao.Confirmar();
    } catch (const EBancoDados&) {
        // Another desk removing the same stale row at once, and the like.
        tomada = false;
    }
    if (!tomada) {
        // Say who holds it when that can be read.
        if (!LerEmCurso(m_conexao, m_emCurso))
            m_emCurso.Operacao = QStringLiteral("outra operação exclusiva");
        return false;
    }
    m_adquirida = true;
    m_operacao = operacao;
    return true;
}

bool TTravaOperacao::Adquirir(const QString& operacao)
{
    try {
        if (Tentar(operacao))
            return true;
    } catch (const EBancoDados&) {
        Utilitarios().ShowMessage(QStringLiteral("990144"), TTipoMensagem::Erro, {TBotao::OK},
                                  TBotao::OK);
        return false;
    }
    Utilitarios().ShowMessageArgs(QStringLiteral("99") + CodigoOperacaoEmCurso, TTipoMensagem::Erro, {TBotao::OK},
                                  {operacao, m_emCurso.Operacao, m_emCurso.Estacao, m_emCurso.Inicio}, TBotao::OK);
    return false;
}

void TTravaOperacao::Liberar()
{
    if (!m_adquirida)
        return;
    m_adquirida = false;
    if (m_semTabela)
        return;
    try {
        m_conexao.ExecSQL(QStringLiteral("DELETE FROM SFGTBG90_OPERACAO_EM_CURSO WHERE CO_TRAVA = ")
                          + Sql::Texto(Slot) + QStringLiteral(" AND NU_CONEXAO = CURRENT_CONNECTION"));
    } catch (const std::exception& e) {
        // The row stays behind; it goes stale with this desk's attachment.
        Utilitarios().RegistrarErro(e);
    }
}
