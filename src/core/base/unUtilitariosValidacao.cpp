// Validators of TUtilitarios: check digits of the registration, CPF and PIS
// numbers, and the rules for names and free texts. They never raise.

#include <initializer_list>

#include "base/unUtilitarios.h"

namespace {

bool EhDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

int ValorDigito(const QString& texto, int posicao) { return texto.at(posicao).unicode() - '0'; }

// Sum of the first weights.size() digits times their weights.
int SomaPonderada(const QString& digitos, std::initializer_list<int> pesos)
{
    int soma = 0;
    int i = 0;
    for (const int peso : pesos)
        soma += ValorDigito(digitos, i++) * peso;
    return soma;
}

// The modulo-11 check digit used by CNPJ, CPF and PIS: 0 when the remainder is
// 0 or 1, otherwise 11 minus it.
int DigitoVerificador11(int soma)
{
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

bool SoDigitos(const QString& texto)
{
    for (const QChar c : texto)
        if (!EhDigito(c))
            return false;
    return true;
}

bool EhLetraAscii(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// Upper case for the ASCII letters only: an accented letter stays as it is
// (and so fails the name rules, which accept A to Z).
QString MaiusculasAscii(const QString& texto)
{
    QString resultado = texto;
    for (QChar& c : resultado)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    return resultado;
}

// The registration number with `largura` digits, zeros in front; empty when
// the number does not fit or is negative.
QString NumeroComZeros(qint64 numero, int largura)
{
    if (numero <= 0)
        return QString();
    const QString texto = QString::number(numero);
    if (texto.size() > largura)
        return QString();
    return texto.rightJustified(largura, QLatin1Char('0'));
}

}  // namespace

bool TUtilitarios::ValidarCNPJ(qint64 numero) const
{
    const QString d = NumeroComZeros(numero, 14);
    if (d.size() != 14 || !SoDigitos(d) || SomenteZeros(d, 14))
        return false;
    const int primeiro = DigitoVerificador11(SomaPonderada(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    if (primeiro != ValorDigito(d, 12))
        return false;
    const int segundo = DigitoVerificador11(SomaPonderada(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return segundo == ValorDigito(d, 13);
}

bool TUtilitarios::ValidarCEI(qint64 numero) const
{
    const QString d = NumeroComZeros(numero, 12);
    if (d.size() != 12 || !SoDigitos(d) || SomenteZeros(d, 12))
        return false;
    const int soma = SomaPonderada(d, {7, 4, 1, 8, 5, 2, 1, 6, 3, 7, 4});
    int diferenca;
    if (soma < 10) {
        diferenca = 10 - soma;
    } else {
        // Only the tens and units of the sum count; higher digits are ignored.
        const int unidade = ((soma / 10) % 10 + soma % 10) % 10;
        diferenca = 10 - unidade;
    }
    const int digito = diferenca == 10 ? 0 : diferenca;
    return digito == ValorDigito(d, 11);
}

bool TUtilitarios::ValidarCPF(const QString& texto) const
{
    // The worker's CPF is optional.
    if (EmBranco(texto))
        return true;
    if (texto.size() != 11 || !SoDigitos(texto) || SomenteZeros(texto, 11))
        return false;
    const int primeiro = DigitoVerificador11(SomaPonderada(texto, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
    if (primeiro != ValorDigito(texto, 9))
        return false;
    const int segundo = DigitoVerificador11(SomaPonderada(texto, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return segundo == ValorDigito(texto, 10);
}

bool TUtilitarios::ValidarPIS(const QString& texto) const
{
    if (texto.size() != 11 || !SemRepeticaoTotal(texto) || !SoDigitos(texto))
        return false;
    if (texto == QLatin1String("19999999991") || texto == QLatin1String("12345678900"))
        return false;
    const qint64 base = texto.left(10).toLongLong();
    if (base < 1000000001LL || base > 2999999999LL)
        return false;
    return DigitoVerificador11(SomaPonderada(texto, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == ValorDigito(texto, 10);
}

bool TUtilitarios::EhNumerico(const QString& texto) const
{
    return SoDigitos(texto);
}

bool TUtilitarios::SomenteLetras(const QString& texto) const
{
    for (const QChar c : texto)
        if (c != QLatin1Char(' ') && !EhLetraAscii(c))
            return false;
    return true;
}

bool TUtilitarios::SemEspacoDuplo(const QString& texto) const
{
    return !texto.contains(QLatin1String("  "));
}

bool TUtilitarios::SemRepeticaoTotal(const QString& texto) const
{
    const QString aparado = texto.trimmed().toUpper();
    if (aparado.isEmpty())
        return true;
    if (aparado.size() == 1)
        return false;
    return !CaracteresIguais(aparado);
}

bool TUtilitarios::NomeValido(const QString& texto) const
{
    if (texto.isEmpty() || texto.at(0) == QLatin1Char(' '))
        return false;
    for (const QChar c : MaiusculasAscii(texto.trimmed()))
        if (c != QLatin1Char(' ') && !EhDigito(c) && !(c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            return false;
    return SemRepeticaoTotal(texto) && SemEspacoDuplo(texto);
}

bool TUtilitarios::NomeCompleto(const QString& texto) const
{
    // First word: up to the first space; last word: after the last space.
    const qsizetype primeiroEspaco = texto.indexOf(QLatin1Char(' '));
    if (primeiroEspaco <= 0)
        return false;  // one word only, or a leading space
    const qsizetype ultimoEspaco = texto.lastIndexOf(QLatin1Char(' '));
    return primeiroEspaco >= 2 && texto.size() - ultimoEspaco - 1 >= 2;
}

bool TUtilitarios::CaracteresIguais(const QString& texto) const
{
    for (const QChar c : texto)
        if (c != texto.at(0))
            return false;
    return true;
}

bool TUtilitarios::SomenteZeros(const QString& texto, int tamanho) const
{
    return texto.size() == tamanho && CaracteresIguais(texto) && (texto.isEmpty() || texto.at(0) == QLatin1Char('0'));
}

bool TUtilitarios::SomenteNoves(const QString& texto, int tamanho) const
{
    return texto.size() == tamanho && CaracteresIguais(texto) && (texto.isEmpty() || texto.at(0) == QLatin1Char('9'));
}

bool TUtilitarios::EmBranco(const QString& texto) const
{
    return texto.trimmed().isEmpty();
}

bool SoDigitosNaoVazio(const QString& texto)
{
    return !texto.isEmpty() && SoDigitos(texto);
}
