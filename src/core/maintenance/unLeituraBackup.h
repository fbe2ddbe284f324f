#pragma once
// Reading the table files of a backup. A restore never runs the text of an
// archive: each statement is parsed here into its table, columns and literal
// values, and the caller rebuilds the INSERT from the table's own columns and
// the parsed values. Anything that is not a plain INSERT of literals is an
// error, so an archive from a stranger can only ever insert rows.

#include <QList>
#include <QString>
#include <QStringList>

namespace Backup {

// One value of a statement or of a row of the older layout.
struct TValor {
    enum class TTipo { Nulo, Texto, Numero };
    TTipo Tipo = TTipo::Nulo;
    QString Conteudo;  // the text without its quotes (doubled quotes undone), or the number's digits

    static TValor Nulo() { return {}; }
    static TValor Texto(const QString& texto) { return {TTipo::Texto, texto}; }
    static TValor Numero(const QString& digitos) { return {TTipo::Numero, digitos}; }
    bool operator==(const TValor& outro) const = default;
};

// The literal that puts the value back into a statement: quoted through the
// system's SQL-literal functions, a number as parsed, or Null.
QString Literal(const TValor& valor);

// A number as SQL accepts it: optional sign, digits, optional decimals and exponent.
bool EhNumero(const QString& texto);

// One INSERT INTO tabela (colunas) VALUES (valores);
struct TInsercao {
    QString Tabela;       // upper case unless it was a quoted identifier
    QStringList Colunas;  // the same
    QList<TValor> Valores;
};

// Walks the statements of a table file (current layout), one after another.
// Statements end with ";" outside quotes; line breaks between them, and inside
// quoted values, are allowed. An empty text has no statements.
class TLeitorInsercoes {
public:
    explicit TLeitorInsercoes(const QString& texto) : m_texto(texto) {}

    // The next statement into `insercao`; false at the end or on an error
    // (then Erro() says what and where).
    bool Proxima(TInsercao& insercao);
    const QString& Erro() const { return m_erro; }
    int Linha() const;  // line of the current position, counted from 1

private:
    void PularEspacos();
    bool PalavraChave(const char* palavra);
    bool Identificador(QString& nome);
    bool Caractere(QChar esperado);
    bool Valor(TValor& valor);
    bool Falhar(const QString& motivo);

    QString m_texto;
    qsizetype m_pos = 0;
    QString m_erro;
};

// One line of the older layout split at the commas that are outside quotes:
// an empty field is Nulo, a quoted field is Texto (doubled quotes undone), an
// unquoted field is Numero when it is a number and Nulo when it is "null";
// anything else is an error (false, with the reason in `erro`).
bool CamposLinhaAntiga(const QString& linha, QList<TValor>& campos, QString& erro);

}  // namespace Backup
