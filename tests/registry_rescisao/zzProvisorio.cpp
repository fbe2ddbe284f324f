// Temporary: the two fixed-width primitives the inconsistency records use,
// until their module lands; remove this file then. Weak, so the real ones
// take over as soon as the library has them.
#include "unUtilitarios.h"

__attribute__((weak)) QString TUtilitarios::CompletarBrancos(const QString& texto, int largura, bool aEsquerda) const
{
    if (largura <= 0)
        return QString();
    if (texto.size() >= largura)
        return texto.left(largura);
    const QString enchimento(largura - texto.size(), QLatin1Char(' '));
    return aEsquerda ? enchimento + texto : texto + enchimento;
}

__attribute__((weak)) QString TUtilitarios::SomenteDigitos(const QString& texto) const
{
    QString digitos;
    for (const QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos += c;
    return digitos;
}
