#pragma once
// Database access: literal SQL only, one transaction per connection, optional
// SQL log. A statement run outside a caller's transaction commits by itself;
// inside one, the caller commits or rolls back.

#include <QString>
#include <memory>

#include "unTResultSet.h"

class TDBUtils {
public:
    TDBUtils() = default;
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

    void SetLogSQL(bool ligado) { m_logSql = ligado; }
    bool LogSQL() const { return m_logSql; }
    bool Connected() const { return m_conectado; }

    QString DatabasePath;
    QString Account;
    QString Password;
    QString PastaLog;  // folder of DALKBD.log; empty: the host folder (Sistema::PastaHost)

protected:
    bool m_logSql = false;
    bool m_conectado = false;
};
