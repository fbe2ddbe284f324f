#pragma once
// The lines of an exchange file, held compactly: the file's own bytes once
// (Windows-1252, shared with the buffer they came from) and where each line
// starts, four bytes a line. A line is decoded to text when it is asked for.
// A list of strings would cost some 75 bytes for every line, so that a
// hostile file of millions of short lines could exhaust the memory.
//
// The interface is the part of QStringList the readers and writers use;
// one object serves one thread (the last line asked for is kept decoded).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TLinhas {
public:
    TLinhas() = default;
    // Writers build their lines as a list.
    TLinhas(const QStringList& linhas);  // NOLINT(google-explicit-constructor)

    // Splits bytes into lines: CR LF, LF or a lone CR ends a line; the last
    // line needs no end. With `maximo` > 0, stops at more lines than that
    // and leaves `excedeu` set (the lines then hold nothing).
    static TLinhas DeBytes(const QByteArray& bytes, qsizetype maximo = 0, bool* excedeu = nullptr);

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
    qsizetype Fim(qsizetype i) const;
    void Esquecer() const { m_indiceDecodificado = -1; }

    QByteArray m_bytes;
    // Start of each line, plus the end of the last one: line i's bytes run
    // from m_inicios[i] to m_inicios[i + 1] less its line end.
    QList<quint32> m_inicios;
    mutable qsizetype m_indiceDecodificado = -1;
    mutable QString m_decodificada;
};
