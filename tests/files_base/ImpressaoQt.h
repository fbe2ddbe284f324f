#pragma once
// Readable failure messages for Qt texts in this folder's tests.

#include <QByteArray>
#include <QString>
#include <ostream>

inline void PrintTo(const QString& texto, std::ostream* saida) { *saida << '"' << texto.toStdString() << '"'; }
inline void PrintTo(const QByteArray& bytes, std::ostream* saida) { *saida << '"' << bytes.toHex(' ').toStdString() << '"'; }
