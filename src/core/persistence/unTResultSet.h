#pragma once
// Detached result set: every row of a query, fetched into memory, with no link
// back to the database. The caller owns it. CHAR columns keep the blank
// padding of their declared width; VARCHAR columns come as stored.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "base/unDatas.h"

// One column of the current row, with the conversions the callers need.
class TCampo {
public:
    TCampo() = default;
    TCampo(QString nome, QVariant valor) : m_nome(std::move(nome)), m_valor(std::move(valor)) {}

    const QString& Nome() const { return m_nome; }
    const QVariant& Valor() const { return m_valor; }
    bool IsNull() const;
    QString AsString() const;     // dates "dd/mm/yyyy", decimals with ","; null -> ""
    int AsInteger() const;        // null or not a number -> 0
    qint64 AsInt64() const;
    double AsFloat() const;
    TDateTime AsDateTime() const; // null -> 0 (30/12/1899), as an empty column loads

private:
    QString m_nome;
    QVariant m_valor;
};

class TResultSet {
public:
    TResultSet() = default;
    TResultSet(QStringList colunas, QList<QVector<QVariant>> linhas);

    const QStringList& Colunas() const { return m_colunas; }
    int RecordCount() const { return m_linhas.size(); }
    bool IsEmpty() const { return m_linhas.isEmpty(); }
    bool Eof() const { return m_atual >= m_linhas.size(); }
    int Posicao() const { return m_atual; }

    void First() { m_atual = 0; }
    void Next();
    void Clear();  // drops every row

    bool ExisteCampo(const QString& coluna) const;
    // The column of the current row; raises ENegocio when the column does not
    // exist, EBancoDados-free because the set is detached.
    TCampo FieldByName(const QString& coluna) const;
    TCampo Field(int indice) const;

private:
    int IndiceColuna(const QString& coluna) const;

    QStringList m_colunas;  // upper case, as the engine names them
    QList<QVector<QVariant>> m_linhas;
    int m_atual = 0;
};
