#pragma once
// The one concrete access class: Firebird through Qt's QIBASE driver.
// Each instance is its own connection; the system shares one (Sistema::Conexao)
// and keeps a second one for records that must outlive a rolled-back run.

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>
#include <QStringList>
#include <QVector>
#include <QString>

#include "persistence/unTDBUtils.h"

class TIbxUtils : public TDBUtils {
public:
    TIbxUtils();
    ~TIbxUtils() override;

    bool InTransaction() const override { return m_emTransacao; }
    void SetConnectionParams() override;
    void Connect() override;
    void Commit() override;
    void Rollback() override;
    void StartTransaction() override;
    std::unique_ptr<TResultSet> OpenQuery(const QString& sql) override;
    void ExecSQL(const QString& sql) override;
    void Disconnect() override;
    // Prepared once per transaction and text, then only bound and run.
    void ExecPrepared(const QString& sql, const QVariantList& valores) override;
    std::unique_ptr<TResultSet> OpenPrepared(const QString& sql, const QVariantList& valores) override;
    // Statements now prepared in the open transaction (for the tests).
    int PreparadosGuardados() const { return m_preparados.size(); }

    // Message of the most recent failed statement or query (informational).
    const QString& LastError() const { return m_ultimoErro; }

    // The shape of a query as the layout cache keys it: the values compared
    // in its conditions (numbers and quoted texts after =, <, >) replaced,
    // everything that decides its columns kept.
    static QString FormaConsulta(const QString& sql);
    int LayoutsGuardados() const { return m_layouts.size(); }

private:
    // Column names and the declared widths of the CHAR columns of a query.
    struct TLayout {
        QStringList Colunas;
        QVector<int> LarguraFixa;  // -1 for a column that is not CHAR
    };

    // A statement prepared in the open transaction, with the layout of its
    // rows once it has been read (a query).
    struct TPreparado {
        QSqlQuery Comando;
        std::unique_ptr<TLayout> Layout;
    };

    // Rolls back what this call started, records and logs the error, raises it.
    [[noreturn]] void Falhar(const QString& sql, const QString& mensagem, bool iniciou);
    std::unique_ptr<TResultSet> Ler(const QString& sql);
    static TLayout LayoutDe(const QSqlQuery& consulta);
    static std::unique_ptr<TResultSet> Linhas(QSqlQuery& consulta, const TLayout& layout);
    // The statement of `sql` prepared in this transaction, its values bound; raises.
    TPreparado& Preparar(const QString& sql, const QVariantList& valores);
    // A prepared statement belongs to the transaction it was prepared in.
    void EsquecerPreparados() { m_preparados.clear(); }
    // Whether the server encrypts this attachment's wire.
    bool FioCifrado();

    QString m_nomeConexao;
    QSqlDatabase m_banco;
    bool m_emTransacao = false;
    QString m_ultimoErro;
    // Asking the driver for a result's columns costs one catalogue query per
    // table column; queries of one shape have the same columns, so that is
    // asked once per shape (and again after any change of the schema).
    QHash<QString, TLayout> m_layouts;
    QHash<QString, std::shared_ptr<TPreparado>> m_preparados;
};
