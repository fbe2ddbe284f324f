#include "base/unWindows1252.h"

namespace {

// 0x80-0x9F: the only range where Windows-1252 differs from Latin-1.
constexpr char16_t Faixa80a9F[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

namespace Windows1252 {

unsigned char Byte(QChar caractere)
{
    const char16_t codigo = caractere.unicode();
    if (codigo < 0x80 || (codigo >= 0xA0 && codigo <= 0xFF))
        return static_cast<unsigned char>(codigo);
    for (int i = 0; i < 32; ++i)
        if (Faixa80a9F[i] == codigo)
            return static_cast<unsigned char>(0x80 + i);
    return '?';
}

QByteArray Codificar(const QString& texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (const QChar c : texto)
        bytes.append(static_cast<char>(Byte(c)));
    return bytes;
}

QString Decodificar(const QByteArray& bytes)
{
    // Latin-1 and Windows-1252 differ only in 0x80-0x9F: the fast Latin-1
    // conversion first, then those few characters.
    QString texto = QString::fromLatin1(bytes);
    for (QChar& c : texto) {
        const char16_t valor = c.unicode();
        if (valor >= 0x80 && valor <= 0x9F)
            c = QChar(Faixa80a9F[valor - 0x80]);
    }
    return texto;
}

}  // namespace Windows1252
