// Check digits of the registration, CPF and PIS numbers; rules for names and
// free texts. Valid numbers here were computed by hand from the weights.
#include <gtest/gtest.h>

#include "base/unUtilitarios.h"

namespace {

const TUtilitarios& U() { return Utilitarios(); }

struct CasoNumero {
    qint64 numero;
    bool valido;
};

struct CasoTexto {
    const char* texto;
    bool valido;
};

QString T(const char* texto) { return QString::fromUtf8(texto); }

}  // namespace

TEST(ValidarCNPJ, DigitosVerificadores)
{
    const CasoNumero casos[] = {
        {11222333000181LL, true},
        {11222333000180LL, false},  // second digit wrong
        {11222333000171LL, false},  // first digit wrong
        {191, true},                // zeros in front count: 00.000.000/0001-91
        {1000055, true},
        {99999999999962LL, true},
        {0, false},
        {-11222333000181LL, false},
        {111222333000181LL, false},  // fifteen digits
    };
    for (const CasoNumero& c : casos)
        EXPECT_EQ(U().ValidarCNPJ(c.numero), c.valido) << c.numero;
}

TEST(ValidarCEI, ReducaoDaSomaADoisDigitos)
{
    // The weighted sum of the eleven digits is in the comment; a plain
    // "10 minus the units of the sum" would give another digit for 123 and 190.
    const CasoNumero casos[] = {
        {47014955335LL, true},   // sum 123: 2 + 3 = 5, digit 5
        {47014955337LL, false},  //   (7 would be the plain modulo-10 digit)
        {107101500138LL, true},  // sum 48: 4 + 8 = 12, units 2, digit 8
        {1000000015LL, true},    // sum 5: digit 10 - 5
        {100000001009LL, true},  // sum 10: 1 + 0 = 1, digit 9
        {74007515400LL, true},   // sum 100: units 0, 10 - 0 = 10 gives 0
        {799153950211LL, true},  // sum 190: 9 + 0 = 9, digit 1
        {799153950210LL, false},
        {0, false},
        {1234567890123LL, false},  // thirteen digits
        {-47014955335LL, false},
    };
    for (const CasoNumero& c : casos)
        EXPECT_EQ(U().ValidarCEI(c.numero), c.valido) << c.numero;
}

TEST(ValidarCPF, OpcionalMasComDigitosCorretos)
{
    const CasoTexto casos[] = {
        {"52998224725", true},
        {"52998224724", false},
        {"52998224715", false},
        {"00000000191", true},
        {"11111111111", true},  // one repeated digit is not refused
        {"", true},             // optional
        {"   ", true},
        {"00000000000", false},
        {"5299822472", false},    // ten digits
        {"529982247250", false},  // twelve
        {"529.982.247-25", false},
        {" 52998224725", false},
        {"5299822472A", false},
    };
    for (const CasoTexto& c : casos)
        EXPECT_EQ(U().ValidarCPF(T(c.texto)), c.valido) << c.texto;
}

TEST(ValidarPIS, FaixaDigitoEExcecoes)
{
    const CasoTexto casos[] = {
        {"12034567899", true},
        {"12034567898", false},
        {"10000000016", true},   // lowest base 1000000001
        {"29999999999", true},   // highest base 2999999999
        {"10000000008", false},  // base 1000000000, right digit, out of range
        {"30000000002", false},  // base 3000000000, right digit, out of range
        {"11111111116", true},
        {"11111111111", false},  // one repeated digit
        {"12345678900", false},  // right digit, but refused
        {"19999999991", false},  // right digit, but refused
        {"1203456789", false},
        {"120345678990", false},
        {"1203456789X", false},
        {"", false},
    };
    for (const CasoTexto& c : casos)
        EXPECT_EQ(U().ValidarPIS(T(c.texto)), c.valido) << c.texto;
}

TEST(RegrasDeTexto, CaracteresEEspacos)
{
    EXPECT_TRUE(U().EhNumerico(QString()));
    EXPECT_TRUE(U().EhNumerico(T("0123456789")));
    EXPECT_FALSE(U().EhNumerico(T("12 3")));
    EXPECT_FALSE(U().EhNumerico(T("-1")));
    EXPECT_FALSE(U().EhNumerico(T("1,5")));
    EXPECT_FALSE(U().EhNumerico(T("١٢")));  // digits of another script are not 0 to 9

    EXPECT_TRUE(U().SomenteLetras(T("Maria da Silva")));
    EXPECT_FALSE(U().SomenteLetras(T("JOÃO")));
    EXPECT_FALSE(U().SomenteLetras(T("JOSE 2")));
    EXPECT_FALSE(U().SomenteLetras(T("D'AVILA")));

    EXPECT_TRUE(U().SemEspacoDuplo(T(" A B ")));
    EXPECT_FALSE(U().SemEspacoDuplo(T("A  B")));

    EXPECT_TRUE(U().EmBranco(QString()));
    EXPECT_TRUE(U().EmBranco(T(" \t ")));
    EXPECT_FALSE(U().EmBranco(T(" . ")));
}

TEST(RegrasDeTexto, RepeticaoECaracteresIguais)
{
    const CasoTexto repeticao[] = {
        {"", true},   {"   ", true}, {"A", false},    {" A ", false}, {"aAa", false},
        {"AAB", true}, {"AA", false}, {" ZZZ ", false}, {"ÃÃã", false}, {"A A", true},
    };
    for (const CasoTexto& c : repeticao)
        EXPECT_EQ(U().SemRepeticaoTotal(T(c.texto)), c.valido) << c.texto;

    const CasoTexto iguais[] = {{"", true}, {"x", true}, {"000", true}, {"aA", false}, {"00 ", false}};
    for (const CasoTexto& c : iguais)
        EXPECT_EQ(U().CaracteresIguais(T(c.texto)), c.valido) << c.texto;
}

TEST(RegrasDeTexto, SomenteZerosENoves)
{
    EXPECT_TRUE(U().SomenteZeros(T("00000000"), 8));
    EXPECT_FALSE(U().SomenteZeros(T("0000000"), 8));
    EXPECT_FALSE(U().SomenteZeros(T("000000000"), 8));
    EXPECT_FALSE(U().SomenteZeros(T("0000 000"), 8));
    EXPECT_FALSE(U().SomenteZeros(T("00000001"), 8));
    EXPECT_TRUE(U().SomenteNoves(T("999"), 3));
    EXPECT_FALSE(U().SomenteNoves(T("990"), 3));
    EXPECT_FALSE(U().SomenteNoves(T("000"), 3));
    EXPECT_FALSE(U().SomenteZeros(T("999"), 3));
}

TEST(RegrasDeNome, NomeValido)
{
    const CasoTexto casos[] = {
        {"JOSE DA SILVA", true},
        {"jose da silva 2", true},  // lower case counts as its capital
        {"EMPRESA 123 LTDA ", true},
        {"", false},
        {" JOSE", false},          // leading space
        {"JOSE  SILVA", false},    // double space
        {"JOSÉ DA SILVA", false},  // accented letter
        {"D'AVILA", false},
        {"SILVA & FILHOS", false},
        {"AAAA", false},  // one character repeated
        {"aAaA", false},
        {"X", false},
    };
    for (const CasoTexto& c : casos)
        EXPECT_EQ(U().NomeValido(T(c.texto)), c.valido) << c.texto;
}

TEST(RegrasDeNome, NomeCompleto)
{
    const CasoTexto casos[] = {
        {"JOSE D SILVA", true},   // a one-letter word in the middle is fine
        {"JO SILVA", true},
        {"JOSE SILVA X", false},  // last word of one character
        {"J SILVA", false},       // first word of one character
        {"JOSE", false},
        {"", false},
        {" JOSE SILVA", false},   // leading space
        {"JOSE SILVA ", false},   // the last word is what follows the last space
    };
    for (const CasoTexto& c : casos)
        EXPECT_EQ(U().NomeCompleto(T(c.texto)), c.valido) << c.texto;
}
