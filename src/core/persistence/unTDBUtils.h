#pragma once
// Database access: literal SQL only, one transaction per connection, optional
// SQL log. A statement run outside a caller's transaction commits by itself;
// inside one, the caller commits or rolls back.

#include <QString>
#include <QVariantList>
#include <atomic>
#include <memory>

#include "persistence/unTResultSet.h"

class QThread;

class TDBUtils {
public:
    TDBUtils();
    virtual ~TDBUtils() = default;
    TDBUtils(const TDBUtils&) = delete;
    TDBUtils& operator=(const TDBUtils&) = delete;

    virtual bool InTransaction() const = 0;
    virtual void SetConnectionParams() = 0;
    // Appends one entry to DALKBD.log in the log folder; erro is empty on success.
    virtual void WriteLog(const QString& texto, const QString& erro = QString(), bool falhou = false);
    virtual void Connect() = 0;
    // A commit the engine refuses is rolled back at once and then raised.
    virtual void Commit() = 0;
    // Does nothing when no transaction is active.
    virtual void Rollback() = 0;
    virtual void StartTransaction() = 0;
    virtual std::unique_ptr<TResultSet> OpenQuery(const QString& sql) = 0;
    virtual void ExecSQL(const QString& sql) = 0;
    virtual void Disconnect() = 0;

    // A statement with its values bound to the "?" marks of its text, in
    // order (a null QVariant is Null; see Sql::Valor). For the statements run
    // once per row of a file: a connection that prepares keeps each text
    // prepared for the rest of its transaction, so it is parsed once however
    // many rows it writes. Otherwise as ExecSQL and OpenQuery: inside the
    // caller's transaction or in one of its own, a failure logged and raised.
    // The logs show the statement with its values as literals; a connection
    // that does not prepare runs exactly that text.
    virtual void ExecPrepared(const QString& sql, const QVariantList& valores);
    virtual std::unique_ptr<TResultSet> OpenPrepared(const QString& sql, const QVariantList& valores);

    // A connection is used only by the thread that owns it: the one that
    // created it, until it is handed over explicitly (the background worker
    // takes the shared connection for its job and gives it back for the end
    // handling). Any use from another thread raises EBancoDados.
    QThread* Dono() const { return m_dono.load(); }
    void EntregarA(QThread* novoDono) { m_dono.store(novoDono); }

    void SetLogSQL(bool ligado) { m_logSql = ligado; }
    bool LogSQL() const { return m_logSql; }
    bool Connected() const { return m_conectado; }

    QString DatabasePath;
    QString Account;
    QString Password;
    QString PastaLog;  // folder of DALKBD.log; empty: the host folder (Sistema::PastaHost)

protected:
    // Raises when the calling thread does not own the connection.
    void VerificarDono() const;
    // Appends the failure to LogErro.log, whatever the SQL log switch says:
    // the screen may show only a message number, the log keeps the cause.
    void RegistrarFalha(const QString& sql, const QString& mensagem) const;

    bool m_logSql = false;
    bool m_conectado = false;

private:
    friend class TEscopoTransacao;
    std::atomic<QThread*> m_dono;
    int m_pontosGravacao = 0;  // savepoints of nested scopes now open
};
