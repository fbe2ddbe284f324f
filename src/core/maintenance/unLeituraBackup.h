#pragma once
// Reading the table files of a backup. A restore never runs the text of an
// archive: each statement is parsed here into its table, columns and literal
// values, and the caller rebuilds the INSERT from the table's own columns and
// the parsed values. Anything that is not a plain INSERT of literals is an
// error, so an archive from a stranger can only ever insert rows.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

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

// The statements of a table file read from a device one at a time, so that
// a file of any size is restored in bounded memory: the bytes of one
// statement (up to its ";" outside quotes) at most. A statement longer than
// MaximoInstrucao is an error, as no row of the register comes near it.
class TLeitorArquivoInsercoes {
public:
    static constexpr qsizetype MaximoInstrucao = 1 << 20;

    explicit TLeitorArquivoInsercoes(QIODevice& arquivo) : m_arquivo(arquivo) {}

    // As TLeitorInsercoes::Proxima.
    bool Proxima(TInsercao& insercao);
    const QString& Erro() const { return m_erro; }
    int Linha() const { return m_linhaInstrucao; }  // where the current statement starts

private:
    bool LerInstrucao(QByteArray& instrucao);
    bool Encher();

    QIODevice& m_arquivo;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    int m_linha = 1;
    int m_linhaInstrucao = 1;
    QString m_erro;
};

// The lines of a file read from a device one at a time, each without its
// line end and no longer than `maximo` bytes (false, with Erro, otherwise).
class TLeitorLinhas {
public:
    TLeitorLinhas(QIODevice& arquivo, qsizetype maximo) : m_arquivo(arquivo), m_maximo(maximo) {}
    bool Proxima(QByteArray& linha);
    const QString& Erro() const { return m_erro; }
    int Numero() const { return m_numero; }

private:
    QIODevice& m_arquivo;
    qsizetype m_maximo;
    int m_numero = 0;
    QString m_erro;
};

// One line of the older layout split at the commas that are outside quotes:
// an empty field is Nulo, a quoted field is Texto (doubled quotes undone), an
// unquoted field is Numero when it is a number and Nulo when it is "null";
// anything else is an error (false, with the reason in `erro`).
bool CamposLinhaAntiga(const QString& linha, QList<TValor>& campos, QString& erro);

}  // namespace Backup
