#pragma once
// Exchange files are single-byte Windows-1252 text. Conversion happens only at
// the file boundary: inside the program every line is a QString.

#include <QByteArray>
#include <QChar>
#include <QString>

namespace Windows1252 {

// Byte of one character; a character the code page cannot hold becomes '?'.
unsigned char Byte(QChar caractere);
QByteArray Codificar(const QString& texto);
// Every byte has a character: the five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same
// value, so any file decodes and encodes back to the same bytes.
QString Decodificar(const QByteArray& bytes);

}  // namespace Windows1252
