#pragma once
// Readable failure messages for Qt values in assertions.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& texto, std::ostream* saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

inline void PrintTo(const QStringList& lista, std::ostream* saida)
{
    *saida << '[';
    for (qsizetype i = 0; i < lista.size(); ++i)
        *saida << (i ? ", \"" : "\"") << lista.at(i).toStdString() << '"';
    *saida << ']';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* saida)
{
    *saida << '"' << bytes.toHex(' ').toStdString() << '"';
}
