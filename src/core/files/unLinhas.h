#pragma once
// The lines of an exchange file, held compactly: the file's own bytes once
// (Windows-1252, shared with the buffer they came from) and where each line
// starts, four bytes a line. A line is decoded to text when it is asked for.
// A list of strings would cost some 75 bytes for every line, so that a
// hostile file of millions of short lines could exhaust the memory.
//
// A file read from disk is not held at all: only where each line starts,
// and a window of the file around the line last read, so that a file of
// hundreds of megabytes is walked pass after pass in a few megabytes.
//
// The interface is the part of QStringList the readers and writers use;
// one object serves one thread (the last line asked for is kept decoded).
// Copies of a file's lines share its descriptor and window.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QFile;

class TLinhas {
public:
    TLinhas() = default;
    // Writers build their lines as a list.
    TLinhas(const QStringList& linhas);  // NOLINT(google-explicit-constructor)

    // Splits bytes into lines: CR LF, LF or a lone CR ends a line; the last
    // line needs no end. With `maximo` > 0, stops at more lines than that
    // and leaves `excedeu` set (the lines then hold nothing).
    static TLinhas DeBytes(const QByteArray& bytes, qsizetype maximo = 0, bool* excedeu = nullptr);
    // The lines of a file open for reading, under the same rules; the file
    // is read once to find the lines, and again as they are asked for
    // (through a descriptor of its own: `arquivo` may be closed). Raises
    // EErro when the file cannot be read.
    static TLinhas DeArquivo(QFile& arquivo, qsizetype maximo = 0, bool* excedeu = nullptr);
    // Whether the lines are read from a file as they are asked for.
    bool DoArquivo() const { return static_cast<bool>(m_fonte); }

    qsizetype size() const { return m_inicios.isEmpty() ? 0 : m_inicios.size() - 1; }
    bool isEmpty() const { return size() == 0; }
    // The text of a line; const, so that an assignment to it cannot compile
    // (a line is changed with Substituir).
    const QString operator[](qsizetype i) const { return at(i); }
    const QString at(qsizetype i) const;
    const QString first() const { return at(0); }
    const QString last() const { return at(size() - 1); }
    // The line's bytes as they are in the file, without its line end.
    QByteArray Bytes(qsizetype i) const;

    void append(const QString& linha);
    TLinhas& operator<<(const QString& linha)
    {
        append(linha);
        return *this;
    }
    void Substituir(qsizetype i, const QString& linha);
    void removeLast();
    void clear();

    QStringList ParaLista() const;
    bool operator==(const TLinhas& outras) const;
    bool operator==(const QStringList& outras) const;

private:
    class TFonte;

    qsizetype Fim(qsizetype i) const;
    // The bytes of [inicio, fim) of the content, valid until the next call.
    QByteArray Trecho(qsizetype inicio, qsizetype fim) const;
    void Esquecer() const { m_indiceDecodificado = -1; }
    // A file's lines become lines in memory before they are changed.
    void TrazerParaMemoria();

    QByteArray m_bytes;
    std::shared_ptr<TFonte> m_fonte;  // the file, when the lines are read from one
    // Start of each line, plus the end of the last one: line i's bytes run
    // from m_inicios[i] to m_inicios[i + 1] less its line end.
    QList<quint32> m_inicios;
    mutable qsizetype m_indiceDecodificado = -1;
    mutable QString m_decodificada;
};
