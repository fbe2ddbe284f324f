// Money truncation, number and date conversions, and the display formats of
// document numbers and protocols.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cmath>

#include "LocalePadrao.h"
#include "base/unUtilitarios.h"

namespace {

const TUtilitarios& U() { return Utilitarios(); }

QString T(const char* texto) { return QString::fromUtf8(texto); }

TDateTime D(int ano, int mes, int dia) { return Datas::Codificar(ano, mes, dia); }

}  // namespace

TEST(TruncarDecimais, CortaEmDirecaoAZeroSemRuidoBinario)
{
    struct Caso {
        double valor;
        int casas;
        double esperado;
    };
    const Caso casos[] = {
        {2.999, 2, 2.99},
        {-2.999, 2, -2.99},
        {0.29, 2, 0.29},    // 0.29 * 100 = 28.999999999999996
        {1.15, 2, 1.15},    // 114.99999999999999
        {4.35, 2, 4.35},    // 434.99999999999994
        {1.005, 2, 1.00},   // 100.49999999999999 is cut, not rounded
        {0.009, 2, 0.0},
        {-0.009, 2, 0.0},
        {1234567.899, 2, 1234567.89},
        {1.1234567899, 9, 1.123456789},  // index factors keep nine decimals
        {7.5, 0, 7.0},
        {-7.5, 0, -7.0},
        {1e14, 2, 1e14},  // product 1e16 would be written with an exponent by a naive format
    };
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(U().TruncarDecimais(c.valor, c.casas), c.esperado) << c.valor << " to " << c.casas;
    EXPECT_FALSE(std::signbit(U().TruncarDecimais(-0.001, 2)));  // no "-0,00" downstream
}

TEST(FormatosDeValor, PontoEMoedaIndependentesDoLocale)
{
    for (const QLocale& locale : {QLocale(QLocale::Portuguese, QLocale::Brazil), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        LocalePadrao padrao(locale);
        SCOPED_TRACE(locale.name().toStdString());
        struct Caso {
            double valor;
            const char* comPonto;
            const char* moeda;
        };
        const Caso casos[] = {
            {0, "0.00", "0,00"},
            {0.5, "0.50", "0,50"},
            {999.99, "999.99", "999,99"},
            {1234.56, "1234.56", "1.234,56"},
            {-1234.56, "-1234.56", "-1.234,56"},
            {100000, "100000.00", "100.000,00"},
            {1234567890.1, "1234567890.10", "1.234.567.890,10"},
            {-0.001, "0.00", "0,00"},  // no negative zero
        };
        for (const Caso& c : casos) {
            EXPECT_EQ(U().ValorComPonto(c.valor), T(c.comPonto)) << c.valor;
            EXPECT_EQ(U().FormatarMoeda(c.valor), T(c.moeda)) << c.valor;
        }
    }
}

TEST(ConversoesDeTexto, InteirosZerosEVazio)
{
    struct Caso {
        const char* texto;
        qint64 valor;
    };
    const Caso casos[] = {
        {"123", 123}, {" 42 ", 42}, {"-7", -7}, {"0", 0},     {"", 0},
        {"12a", 0},   {"1.5", 0},   {"1,5", 0}, {"0x10", 0},  {"99999999999999", 99999999999999LL},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(U().StrParaInteiro64(T(c.texto)), c.valor) << c.texto;
        if (c.valor == static_cast<int>(c.valor)) {
            EXPECT_EQ(U().StrParaInteiro(T(c.texto)), c.valor) << c.texto;
        }
    }
    EXPECT_EQ(U().StrParaInteiro(T("99999999999")), 0);  // does not fit an integer

    EXPECT_EQ(U().ZerosEsquerda(T("12"), 5), T("00012"));
    EXPECT_EQ(U().ZerosEsquerda(T("123456"), 5), T("123456"));  // never cut
    EXPECT_EQ(U().ZerosEsquerda(QString(), 3), T("000"));

    EXPECT_EQ(U().VazioSeZero(T("15")), T("15"));
    EXPECT_EQ(U().VazioSeZero(T("0")), QString());
    EXPECT_EQ(U().VazioSeZero(T("000")), QString());
    EXPECT_EQ(U().VazioSeZero(T("-3")), QString());
    EXPECT_EQ(U().VazioSeZero(T("ABC")), QString());
}

TEST(Datas, DataVaziaEDataParaTexto)
{
    struct Caso {
        TDateTime data;
        bool vazia;
        const char* texto;
    };
    const Caso casos[] = {
        {DataNula, false, "00/00/0000"},
        {DataInvalida, true, ""},
        {0, true, ""},                    // an empty column loads as 30/12/1899
        {-5, true, ""},
        {D(1900, 1, 1), true, ""},
        {D(1900, 1, 1) + 0.75, true, ""}, // with a time of day
        {D(1900, 1, 2), false, "02/01/1900"},
        {D(1900, 12, 31), false, "31/12/1900"},
        {D(2004, 2, 29), false, "29/02/2004"},
        {D(2004, 2, 29) + 0.99, false, "29/02/2004"},
        {D(9999, 12, 31), false, "31/12/9999"},
        {D(9999, 12, 31) + 1, true, ""},  // a year a "dd/mm/yyyy" text cannot hold
        {NAN, true, ""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(U().DataVazia(c.data), c.vazia) << c.data;
        EXPECT_EQ(U().DataParaTexto(c.data), T(c.texto)) << c.data;
    }
}

TEST(Datas, DigitosParaDataEMesesEntre)
{
    EXPECT_EQ(U().DigitosParaData(T("20040229"), true), T("29/02/2004"));
    EXPECT_EQ(U().DigitosParaData(T("2004-02-29"), true), T("29/02/2004"));
    EXPECT_EQ(U().DigitosParaData(T("29022004"), false), T("29/02/2004"));
    EXPECT_EQ(U().DigitosParaData(T("29/02/2004"), false), T("29/02/2004"));
    EXPECT_EQ(U().DigitosParaData(T("2004022"), true), T("20/04/022"));  // not eight digits: read day first
    EXPECT_EQ(U().DigitosParaData(QString(), true), QString());

    EXPECT_EQ(U().MesesEntre(D(2004, 3, 1), D(2004, 2, 29)), 1);
    EXPECT_EQ(U().MesesEntre(D(2005, 1, 31), D(2004, 12, 1)), 1);  // days do not count
    EXPECT_EQ(U().MesesEntre(D(2004, 2, 1), D(2005, 3, 31)), -13);
    EXPECT_EQ(U().MesesEntre(D(2010, 6, 15), D(2010, 6, 1)), 0);
}

// The calculation's test of "no usable date" and the year-month number.
TEST(Datas, SemDataEAnoMes)
{
    const struct {
        const char* nome;
        TDateTime data;
        bool semData;
    } casos[] = {
        {"data nula", DataNula, true},
        {"data inválida", DataInvalida, true},
        {"abaixo da nula", DataNula - 1, true},
        {"entre as duas sentinelas", DataInvalida - 1, true},
        {"não é número", std::nan(""), true},
        {"infinito", HUGE_VAL, true},
        {"30/12/1899", 0, false},
        {"data comum com hora", D(2024, 2, 29) + 0.75, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(Datas::SemData(caso.data), caso.semData);
    }
    EXPECT_EQ(Datas::AnoMes(D(2024, 2, 29) + 0.75), 202402);
    EXPECT_EQ(Datas::AnoMes(D(1999, 12, 1)), 199912);
}

TEST(FormatosDeDocumento, CNPJPISMascaraEProtocolo)
{
    EXPECT_EQ(U().FormatarCNPJ(T("11222333000181")), T("11.222.333/0001-81"));
    EXPECT_EQ(U().FormatarCNPJ(T("191")), T("00.000.000/0001-91"));
    EXPECT_EQ(U().FormatarCNPJ(T("11.222.333/0001-81")), T("11.222.333/0001-81"));

    EXPECT_EQ(U().FormatarPIS(T("12034567899")), T("120.34567.89-9"));
    EXPECT_EQ(U().FormatarPIS(T("120.34567.89-9")), T("120.34567.89-9"));
    EXPECT_EQ(U().FormatarPIS(T("   ")), QString());
    EXPECT_EQ(U().FormatarPIS(T("123")), T("000.00123.-"));  // padded to eight digits only

    EXPECT_EQ(U().AplicarMascara(T("11222333000181"), T("CNPJ")), T("11.222.333/0001-81"));
    EXPECT_EQ(U().AplicarMascara(T("12034567899"), T("PIS")), T("120.34567.89-9"));
    EXPECT_EQ(U().AplicarMascara(T("12034"), T("PIS")), T("120.34"));
    EXPECT_EQ(U().AplicarMascara(T("12034"), T("OUTRO")), T("12034"));

    EXPECT_EQ(U().FormatarProtocolo(T("ABCDEFGH12345678abcdefgh87654321")),
              T("ABCDEFGH.12345678.abcdefgh.87654321"));
}

TEST(ExcluirArquivosPasta, SoOsArquivosDiretos)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QDir dir(pasta.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("sub")));
    for (const char* nome : {"a.txt", ".oculto", "sub/b.txt"}) {
        QFile arquivo(dir.filePath(T(nome)));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    }
    U().ExcluirArquivosPasta(pasta.path());
    EXPECT_FALSE(QFile::exists(dir.filePath(T("a.txt"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(T(".oculto"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(T("sub/b.txt"))));  // subfolders are left alone

    U().ExcluirArquivosPasta(dir.filePath(T("nao-existe")));  // nothing to do, no error
}
