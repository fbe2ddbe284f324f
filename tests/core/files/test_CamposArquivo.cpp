// Field primitives of the fixed-width exchange files and the Windows-1252
// boundary: widths, zero masks, centavos, dates, sums, check digits, and the
// readers' error pair.
#include <gtest/gtest.h>

#include <QLocale>

#include "ImpressaoQt.h"
#include "LocalePadrao.h"
#include "base/unUtilitarios.h"
#include "base/unWindows1252.h"

namespace {

TUtilitarios& U() { return Utilitarios(); }

QString T(const char* texto) { return QString::fromUtf8(texto); }

TDateTime D(int ano, int mes, int dia) { return Datas::Codificar(ano, mes, dia); }

}  // namespace

TEST(CamposEscrita, CompletarCortaOuPreencheNoLadoPedido)
{
    struct Caso {
        const char* texto;
        QChar enchimento;
        bool aEsquerda;
        int largura;
        const char* esperado;
    };
    const Caso casos[] = {
        {"ABC", ' ', false, 2, "AB"},
        {"ABC", ' ', false, 5, "ABC  "},
        {"ABC", ' ', true, 5, "  ABC"},
        {"ABC", ' ', false, 3, "ABC"},
        {" ", ' ', false, 4, "    "},  // a run of blanks
        {"", ' ', false, 3, "   "},
        {"ABC", ' ', false, 0, ""},
        {"ABC", ' ', false, -1, ""},
        {"123", '0', true, 6, "000123"},
        {"1234567", '0', true, 5, "12345"},  // cut keeps the first characters, even on the left
        {"JOÃO", ' ', false, 6, "JOÃO  "},  // width counts characters, not UTF-8 bytes
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(U().CompletarCaractere(T(c.texto), c.enchimento, c.aEsquerda, c.largura), T(c.esperado));
        if (c.enchimento == QLatin1Char(' ')) {
            EXPECT_EQ(U().CompletarBrancos(T(c.texto), c.largura, c.aEsquerda), T(c.esperado));
        }
    }
}

TEST(CamposEscrita, MascaraNumeroEValorEmCentavos)
{
    EXPECT_EQ(U().MascaraNumero(7, 2), "07");
    EXPECT_EQ(U().MascaraNumero(0, 6), "000000");
    EXPECT_EQ(U().MascaraNumero(123, 2), "123");  // the mask never cuts
    EXPECT_EQ(U().MascaraNumero(Q_INT64_C(99999999999999), 14), "99999999999999");
    EXPECT_EQ(U().MascaraNumero(Q_INT64_C(12345678000195), 14), "12345678000195");
    // A negative number does not fit the field: the line comes out too long.
    EXPECT_EQ(U().MascaraNumero(-5, 4), "-0005");

    struct Caso {
        double reais;
        int largura;
        const char* esperado;
    };
    const Caso valores[] = {
        {1234.56, 11, "00000123456"},  // 1234.56 * 100 = 123455.99999999999
        {0.29, 5, "00029"},            // 28.999999999999996
        {4.35, 15, "000000000000435"},
        {1.15, 13, "0000000000115"},
        {0, 15, "000000000000000"},
        {0.01, 13, "0000000000001"},
        {99999999999.99, 13, "9999999999999"},
        {123456789012.34, 15, "012345678901234"},  // beyond 32 bits
    };
    for (const Caso& c : valores)
        EXPECT_EQ(U().MascaraValor(c.reais, c.largura), c.esperado) << c.reais;
}

TEST(CamposEscrita, FormatarDataComZerosOuVazioQuandoNula)
{
    const TDateTime natal = D(2004, 12, 25);
    const TDateTime momento = natal + (14 * 3600 + 37 * 60 + 5) / 86400.0;
    struct Caso {
        const char* formato;
        bool vazio;
        TDateTime data;
        const char* esperado;
    };
    const Caso casos[] = {
        {"ddmmyyyy", false, natal, "25122004"},
        {"yyyymmdd", false, D(2004, 1, 5), "20040105"},
        {"ddmmyyyyhhnnss", false, momento, "25122004143705"},
        {"ddmmyyyyhhmmss", false, momento, "25122004143705"},  // "mm" after the hour is minutes
        {"yyyymmddhhnnss", false, momento, "20041225143705"},
        {"dd/mm/yyyy", false, natal, "25/12/2004"},
        {"ddmmyyyy", false, DataNula, "00000000"},
        {"ddmmyyyy", true, DataNula, ""},
        {"ddmmyyyy", false, 0, "00000000"},
        {"ddmmyyyy", false, -1, "00000000"},
        {"ddmmyyyy", false, DataInvalida, "00000000"},
        {"yyyymmddhhnnss", false, DataNula, "00000000000000"},  // keeps the width of the field
        {"ddmmyyyy", false, 1, "31121899"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(U().FormatarData(T(c.formato), c.vazio, c.data), T(c.esperado)) << c.formato << " " << c.data;
}

TEST(CamposEscrita, DigitosPontosEValorDeTexto)
{
    EXPECT_EQ(U().SomenteDigitos(T("12.345.678/0001-95")), "12345678000195");
    EXPECT_EQ(U().SomenteDigitos(T("a١٢b")), "");  // only ASCII digits count
    EXPECT_EQ(U().SomenteDigitos(""), "");
    EXPECT_EQ(U().RemoverPontos(T("123.456.789.01")), "12345678901");

    struct Caso {
        const char* texto;
        double esperado;
    };
    const Caso casos[] = {
        {"1.234,56", 1234.56}, {"1234,56", 1234.56}, {"0,29", 0.29}, {"-12,5", -12.5},
        {"12", 12},            {" 7,5 ", 7.5},       {"1.234", 1234},  // the point is a thousands mark
        {",5", 0.5},           {"3,", 3},            {"", 0},
        {"abc", 0},            {"1,2,3", 0},         {"1e3", 0},       {"nan", 0},
        {"inf", 0},            {"12a", 0},
    };
    // The decimal separator is ',' whatever the locale of the process says.
    for (const QLocale& locale : {QLocale(QLocale::Portuguese, QLocale::Brazil), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        LocalePadrao padrao(locale);
        for (const Caso& c : casos)
            EXPECT_DOUBLE_EQ(U().TextoParaValor(T(c.texto)), c.esperado) << c.texto << " " << locale.name().toStdString();
    }
}

TEST(CamposEscrita, SomaCaracteresPelosBytesWindows1252)
{
    EXPECT_EQ(U().SomaCaracteres("abc"), 294);
    EXPECT_EQ(U().SomaCaracteres(""), 0);
    EXPECT_EQ(U().SomaCaracteres(T("Ação")), 634);     // ç 0xE7, ã 0xE3: Latin-1 range
    EXPECT_EQ(U().SomaCaracteres(T("€…")), 0x80 + 0x85);  // 0x80-0x9F differ from Latin-1
    EXPECT_EQ(U().SomaCaracteres(T("→")), '?');          // not in the code page: written as '?'
    // A whole 533-character line of 'ÿ' passes 65535: the sum is 64-bit.
    EXPECT_EQ(U().SomaCaracteres(QString(533, QChar(0xFF))), 533 * 255);
}

TEST(CamposEscrita, DigitoModulo11)
{
    struct Caso {
        const char* digitos;
        int esperado;
    };
    const Caso casos[] = {
        {"261533", 9},     // 3*2+3*3+5*4+1*5+6*6+2*7 = 90, 90 mod 11 = 2, 11 - 2
        {"123456789", 7},  // the ninth digit from the right weighs 2 again: 202 mod 11 = 4
        {"5", 1},          // remainder 10 gives 1
        {"6", 0},          // remainder 1 gives 0
        {"14", 0},         // remainder 0 gives 0
        {"01230067896", 0},
        {"99999999999", 7},
        {"0", 0},
        {"", 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(U().DigitoModulo11(c.digitos), c.esperado) << c.digitos;
}

TEST(CamposLeitura, LerInteiroEDecimalComParDeErro)
{
    struct Caso {
        const char* campo;
        qint64 valor;
        const char* erro;
    };
    const Caso casos[] = {
        {"000123", 123, ""},
        {"", 0, ""},  // an empty field (past the end of a short line) is no error here
        {"12a", 0, "0011"},
        {"  12", 0, "0011"},
        {"-5", 0, "0011"},
        {"12345678901234", Q_INT64_C(12345678901234), ""},  // 14-digit inscriptions need 64 bits
        {"99999999999999999999", 0, "0011"},  // does not fit: never a wrapped value
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        U().ErroCampoCodigo = QStringLiteral("XXXX");  // a previous failure is cleared on entry
        EXPECT_EQ(U().LerInteiro(c.campo), c.valor);
        EXPECT_EQ(U().ErroCampoCodigo, c.erro);
        EXPECT_EQ(U().ErroCampoConteudo, *c.erro ? QString(c.campo) : QString());
    }

    EXPECT_DOUBLE_EQ(U().LerDecimal("000150"), 150);
    EXPECT_TRUE(U().ErroCampoCodigo.isEmpty());
    EXPECT_DOUBLE_EQ(U().LerDecimal(""), 0);
    EXPECT_TRUE(U().ErroCampoCodigo.isEmpty());
    EXPECT_DOUBLE_EQ(U().LerDecimal("1,5"), 0);
    EXPECT_EQ(U().ErroCampoCodigo, "0011");
    EXPECT_EQ(U().ErroCampoConteudo, "1,5");
}

TEST(CamposLeitura, LerValor15ComDuasCasasImplicitas)
{
    struct Caso {
        const char* campo;
        double esperado;
    };
    const Caso casos[] = {
        {"000000000123456", 1234.56},
        {"000000000000001", 0.01},
        {"999999999999999", 9999999999999.99},
        {"000000000000000", 0},
        {"", 0},
        {"0000000001", 1000.00},            // short line: the cents part is missing
        {"00000000A100050", 0.5},           // a part that is not a number reads 0
        {"00000000010000X", 1000},
        {"000001234567890", 12345678.90},
    };
    for (const Caso& c : casos) {
        EXPECT_DOUBLE_EQ(U().LerValor15(c.campo), c.esperado) << c.campo;
        EXPECT_TRUE(U().ErroCampoCodigo.isEmpty());
    }
}

TEST(CamposLeitura, LerDataDiaOuAnoPrimeiro)
{
    const QString nula = U().DataParaTexto(DataNula);
    struct Caso {
        const char* campo;
        bool anoPrimeiro;
        QString esperado;
        const char* erro;
    };
    const Caso casos[] = {
        {"25122004", false, "25/12/2004", ""},
        {"20041225", true, "25/12/2004", ""},
        {"29022004", false, "29/02/2004", ""},
        {"31022004", false, nula, "0212"},  // impossible, day first
        {"20040231", true, "1", ""},        // impossible, year first: the caller reports it
        {"00000000", false, nula, ""},
        {"00000000", true, nula, ""},
        {"2512", false, nula, ""},          // shorter than eight characters
        {"", false, nula, ""},
        {"        ", false, nula, ""},
        {"25-12-04", false, nula, "0212"},
        {"2512200A", true, nula, "0212"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        EXPECT_EQ(U().LerData(c.campo, c.anoPrimeiro), c.esperado);
        EXPECT_EQ(U().ErroCampoCodigo, c.erro);
        EXPECT_EQ(U().ErroCampoConteudo, *c.erro ? QString(c.campo) : QString());
    }
    // The null date's text reads back as the null date.
    EXPECT_EQ(U().TextoParaData(nula, false), DataNula);
}

TEST(CamposLeitura, TextoParaData)
{
    struct Caso {
        const char* texto;
        bool anoPrimeiro;
        TDateTime esperado;
    };
    const Caso casos[] = {
        {"25122004", false, D(2004, 12, 25)},
        {"20041225", true, D(2004, 12, 25)},
        {"25/12/2004", false, D(2004, 12, 25)},
        {"2004-12-25", true, D(2004, 12, 25)},
        {"00000000", false, DataNula},
        {"", false, DataNula},
        {"31022004", false, DataInvalida},
        {"20041325", true, DataInvalida},
        {"1", true, DataInvalida},  // what LerData gives for an impossible year-first date
        {"2512", false, DataInvalida},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(U().TextoParaData(c.texto, c.anoPrimeiro), c.esperado) << c.texto;
}

TEST(Windows1252, TextoIdaEVoltaEByteAByte)
{
    // Every character of Portuguese text, the typographic signs of 0x80-0x9F,
    // and quotes survive the trip through the file's bytes.
    const QString texto = T("AÇÃO São João d'Ávila – “Ü” € ‰ œ Ÿ ñ ÿ");
    const QByteArray bytes = Windows1252::Codificar(texto);
    EXPECT_EQ(bytes.size(), texto.size());  // one byte per character: widths hold on disk
    EXPECT_EQ(static_cast<unsigned char>(bytes.at(1)), 0xC7);
    EXPECT_EQ(Windows1252::Decodificar(bytes), texto);

    // Any byte decodes, and encodes back to itself (undefined bytes included).
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(static_cast<char>(b));
    EXPECT_EQ(Windows1252::Codificar(Windows1252::Decodificar(todos)), todos);
    EXPECT_EQ(Windows1252::Decodificar(QByteArray("\x80\x96\x9f", 3)), T("€–Ÿ"));

    // Characters outside the code page become '?', one per UTF-16 unit, so a
    // field built to width keeps its width in bytes.
    EXPECT_EQ(Windows1252::Codificar(T("a→b")), QByteArray("a?b"));
    EXPECT_EQ(Windows1252::Codificar(T("x😀")).size(), 3);
}
