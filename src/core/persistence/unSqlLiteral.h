#pragma once
// Every value written into a statement goes through these functions: the
// statements are literal SQL, so this is the one place where a text is quoted
// and its single quotes doubled, a number written with "." and a date in the
// engine's format. The "OuNulo" forms write Null for an empty text, a zero
// number or no date, as the register's columns expect.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "base/unDatas.h"

namespace Sql {

inline const QString Nulo = QStringLiteral("Null");

// Text always quoted ('' for an empty text).
QString Texto(const QString& texto);
// Text quoted, or Null when blank (what the business rules call SqlTexto).
QString TextoOuNulo(const QString& texto);
// 'S' or 'N' (SqlLogico).
QString Logico(bool valor);
// Digits (0 written as 0).
QString Inteiro(qint64 valor);
// Digits, or Null for 0 (SqlInteiro, SqlInteiro64).
QString InteiroOuNulo(qint64 valor);
// A number typed or read as text ("11.222.333/0001-81" keeps its digits when
// `formatado`): its digits, or Null when empty, zero or not a number, so no
// typed text ever reaches a statement.
QString NumeroDeTexto(const QString& texto, bool formatado = false);
// Every significant digit (15), "." before the decimals, never an exponent (0 written as 0).
QString Decimal(double valor);
// The same, or Null for 0 (SqlDecimal).
QString DecimalOuNulo(double valor);
// Exactly two decimals with "." (0 written as 0.00).
QString Moeda(double valor);
// Two decimals with ".", or Null for 0.
QString MoedaOuNulo(double valor);
// 'yyyy-mm-dd', or NULL when there is no date (not above the null date, or
// invalid). SqlData of a date only; with the time, DataHora.
QString Data(TDateTime data);
// 'yyyy-mm-dd hh:mm:ss' (".zzz" with milliseconds), or NULL when there is no date.
QString DataHora(TDateTime momento, bool comMilissegundos = false);
// A LIKE pattern for "starts with": the prefix with "%", "_" and the escape
// character escaped, quoted, followed by its ESCAPE clause.
QString PrefixoLike(const QString& prefixo);
// The same for "contains": "%" on both sides of the escaped text.
QString ContemLike(const QString& texto);

// The text's single quotes doubled, without surrounding quotes.
QString EscaparAspas(const QString& texto);

// The values of a prepared statement ("?" in its text), as the access layer
// binds them: the same rules as the literals above, a null QVariant for Null.
namespace Valor {
QVariant Texto(const QString& texto);
QVariant TextoOuNulo(const QString& texto);
QVariant Inteiro(qint64 valor);
QVariant InteiroOuNulo(qint64 valor);
QVariant NumeroDeTexto(const QString& texto, bool formatado = false);
// Rounded to two decimals, as Moeda writes it.
QVariant Moeda(double valor);
QVariant MoedaOuNulo(double valor);
QVariant Decimal(double valor);
QVariant DecimalOuNulo(double valor);
QVariant Data(TDateTime data);
}  // namespace Valor

// A value as its literal (Null, a quoted text, digits, 'yyyy-mm-dd').
QString Literal(const QVariant& valor);
// The value a literal of these functions stands for (a date for
// 'yyyy-mm-dd'), or an invalid QVariant (with `ok` false) for any other
// text (a moment, an expression), which a statement must keep as it is.
QVariant ValorDoLiteral(const QString& literal, bool* ok);
// A prepared statement as the literal statement it runs: each "?" outside
// quotes replaced by its value's literal. What the logs show, and what a
// connection that does not prepare runs.
QString ComValores(const QString& sql, const QVariantList& valores);

// The columns of a row written once, for both its INSERT and its UPDATE.
class TColunas {
public:
    TColunas& operator()(const QString& coluna, const QString& literal);
    // Appends the columns of another list, in their order.
    TColunas& Acrescentar(const TColunas& outras);
    QString Insercao(const QString& tabela) const;
    // "UPDATE tabela SET a = x, b = y WHERE filtro"
    QString Alteracao(const QString& tabela, const QString& filtro) const;
    // The same statements to be prepared once for many rows: a "?" for each
    // column whose literal stands for a value (the others kept as written),
    // the filter given with its own marks; Valores are the values for the
    // column marks, in order (the filter's come after them).
    QString InsercaoPreparada(const QString& tabela) const;
    QString AlteracaoPreparada(const QString& tabela, const QString& filtroPreparado) const;
    QVariantList Valores() const;
    const QList<QPair<QString, QString>>& Itens() const { return m_itens; }

private:
    QList<QPair<QString, QString>> m_itens;
};

}  // namespace Sql
