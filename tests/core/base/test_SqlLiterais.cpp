// SQL literal formatters: exact texts, and texts that survive a real round trip
// through the database unchanged.
#include <gtest/gtest.h>

#include <QLocale>

#include "BancoTeste.h"
#include "LocalePadrao.h"
#include "base/unUtilitarios.h"
#include "persistence/unFBUtils.h"
#include "persistence/unSqlLiteral.h"

namespace {

const TUtilitarios& U() { return Utilitarios(); }

// Switches the default locale to one with "," decimals for the life of a test:
// the formatters must not follow it.
class LocaleVirgula : public LocalePadrao {
public:
    LocaleVirgula() : LocalePadrao(QLocale(QLocale::Portuguese, QLocale::Brazil)) {}
};

}  // namespace

TEST(SqlTexto, AspasSimplesSaoDobradasEBrancoViraNull)
{
    struct Caso {
        QString entrada;
        QString esperado;
    };
    const Caso casos[] = {
        {QStringLiteral("JOSE"), QStringLiteral("'JOSE'")},
        {QStringLiteral("D'ÁVILA"), QStringLiteral("'D''ÁVILA'")},
        {QStringLiteral("''"), QStringLiteral("''''''")},
        {QStringLiteral("x'); DELETE FROM T; --"), QStringLiteral("'x''); DELETE FROM T; --'")},
        {QStringLiteral("ASPAS \"DUPLAS\""), QStringLiteral("'ASPAS \"DUPLAS\"'")},
        {QStringLiteral(" A "), QStringLiteral("' A '")},  // kept as typed
        {QString(), QStringLiteral("Null")},
        {QStringLiteral("   "), QStringLiteral("Null")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Sql::TextoOuNulo(c.entrada), c.esperado) << c.entrada.toStdString();
    EXPECT_EQ(Sql::EscaparAspas(QStringLiteral("O'NEIL'")), QStringLiteral("O''NEIL''"));
}

TEST(SqlNumeros, InteirosLogicosEDecimais)
{
    EXPECT_EQ(Sql::Logico(true), QStringLiteral("'S'"));
    EXPECT_EQ(Sql::Logico(false), QStringLiteral("'N'"));
    EXPECT_EQ(Sql::InteiroOuNulo(0), QStringLiteral("Null"));
    EXPECT_EQ(Sql::InteiroOuNulo(-12), QStringLiteral("-12"));
    EXPECT_EQ(Sql::InteiroOuNulo(11222333000181LL), QStringLiteral("11222333000181"));
    EXPECT_EQ(Sql::InteiroOuNulo(0), QStringLiteral("Null"));

    LocaleVirgula locale;
    struct Caso {
        double valor;
        const char* esperado;
    };
    const Caso casos[] = {
        {0.0, "Null"},
        {-0.0, "Null"},
        {1234.56, "1234.56"},
        {-1234.56, "-1234.56"},
        {0.29, "0.29"},
        {100.0, "100"},
        {0.1 + 0.2, "0.3"},                  // 15 significant digits hide the binary noise
        {1.000000001, "1.000000001"},         // index factor with nine decimals
        {0.00001, "0.00001"},                 // never an exponent
        {123456789012.34, "123456789012.34"},
        {1e15, "1000000000000000"},
        {12345678901234567.0, "12345678901234600"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Sql::DecimalOuNulo(c.valor), QString::fromLatin1(c.esperado)) << c.valor;
}

TEST(SqlData, DataHoraMilissegundosENull)
{
    const TDateTime dia = Datas::Codificar(2004, 2, 29);
    const TDateTime momento = dia + (13 * 3600 + 5 * 60 + 9) / 86400.0 + 0.25 / 86400.0;
    EXPECT_EQ(Sql::Data(dia), QStringLiteral("'2004-02-29'"));
    EXPECT_EQ(Sql::Data(momento), QStringLiteral("'2004-02-29'"));
    EXPECT_EQ(Sql::DataHora(momento), QStringLiteral("'2004-02-29 13:05:09'"));
    EXPECT_EQ(Sql::DataHora(momento, true), QStringLiteral("'2004-02-29 13:05:09.250'"));
    EXPECT_EQ(Sql::Data(0), QStringLiteral("'1899-12-30'"));  // an empty column's date is still a date

    for (TDateTime semData : {DataNula, DataNula - 1, DataInvalida})
        EXPECT_EQ(Sql::Data(semData), QStringLiteral("NULL")) << semData;
}

// The literals go into real statements and come back as they went in.
TEST(SqlLiteraisNoBanco, TextoNumeroEDataVoltamIguais)
{
    BancoTeste banco;
    {
        // The system account may not create tables: the owner makes a scratch
        // one and grants it, as the schema does for every table.
        TIbxUtils dono;
        dono.DatabasePath = banco.CaminhoBanco();
        dono.Account = QStringLiteral("SYSDBA");
        dono.Connect();
        dono.ExecSQL(QStringLiteral("CREATE TABLE T_TESTE (ID INTEGER, NOME VARCHAR(80), VALOR NUMERIC(18,2), "
                                    "FATOR NUMERIC(18,9), DIA DATE, MOMENTO TIMESTAMP)"));
        dono.ExecSQL(QStringLiteral("GRANT ALL ON T_TESTE TO DALK_USER2004"));
        dono.Disconnect();
    }
    const QString textos[] = {
        QStringLiteral("D'ÁVILA"),
        QStringLiteral("RUA SÃO JOÃO, 12 'FUNDOS'"),
        QStringLiteral("x'); DELETE FROM T_TESTE; --"),
        QStringLiteral("\"ASPAS\"; ÇÉÍÓÚàêõü"),
        QStringLiteral("''"),
    };
    int id = 0;
    for (const QString& texto : textos) {
        ++id;
        banco.Exec(QStringLiteral("INSERT INTO T_TESTE (ID, NOME) VALUES (%1, %2)").arg(id).arg(Sql::TextoOuNulo(texto)));
        EXPECT_EQ(banco.Texto(QStringLiteral("SELECT NOME FROM T_TESTE WHERE ID = %1").arg(id)), texto);
        // The same literal finds the row in a WHERE clause.
        EXPECT_EQ(banco.Numero(QStringLiteral("SELECT ID FROM T_TESTE WHERE NOME = %1").arg(Sql::TextoOuNulo(texto))), id);
    }
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM T_TESTE")), id);

    LocaleVirgula locale;
    const TDateTime momento = Datas::Codificar(2010, 10, 17) + 0.5 + 0.123 / 86400.0;
    banco.Exec(QStringLiteral("INSERT INTO T_TESTE (ID, NOME, VALOR, FATOR, DIA, MOMENTO) VALUES (99, %1, %2, %3, %4, %5)")
                   .arg(Sql::TextoOuNulo(QStringLiteral(" ")), Sql::DecimalOuNulo(-1234567.89), Sql::DecimalOuNulo(1.012345678),
                        Sql::Data(Datas::Codificar(2010, 10, 17)), Sql::DataHora(momento, true)));
    auto dados = banco.Conexao().OpenQuery(QStringLiteral("SELECT NOME, VALOR, FATOR, DIA, MOMENTO FROM T_TESTE WHERE ID = 99"));
    ASSERT_EQ(dados->RecordCount(), 1);
    EXPECT_TRUE(dados->FieldByName(QStringLiteral("NOME")).IsNull());
    EXPECT_DOUBLE_EQ(dados->FieldByName(QStringLiteral("VALOR")).AsFloat(), -1234567.89);
    EXPECT_DOUBLE_EQ(dados->FieldByName(QStringLiteral("FATOR")).AsFloat(), 1.012345678);
    EXPECT_EQ(dados->FieldByName(QStringLiteral("DIA")).AsString(), QStringLiteral("17/10/2010"));
    EXPECT_EQ(dados->FieldByName(QStringLiteral("MOMENTO")).Valor().toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")),
              QStringLiteral("2010-10-17 12:00:00.123"));

    // No date at all is stored as NULL, never as some ancient day.
    banco.Exec(QStringLiteral("INSERT INTO T_TESTE (ID, DIA) VALUES (100, %1)").arg(Sql::Data(DataInvalida)));
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM T_TESTE WHERE ID = 100 AND DIA IS NULL")), 1);
}

// The forms that keep zero (integer, decimal, money) and the LIKE patterns,
// which match the typed text literally: "%" and "_" are not wildcards, and a
// quote is part of the name.
TEST(SqlLiteraisNoBanco, FormasComZeroEPadroesLike)
{
    EXPECT_EQ(Sql::Inteiro(0), QStringLiteral("0"));
    EXPECT_EQ(Sql::InteiroOuNulo(0), Sql::Nulo);
    EXPECT_EQ(Sql::Decimal(0), QStringLiteral("0"));
    EXPECT_EQ(Sql::Decimal(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(Sql::Moeda(0), QStringLiteral("0.00"));
    EXPECT_EQ(Sql::Moeda(-0.004), QStringLiteral("0.00"));
    EXPECT_EQ(Sql::MoedaOuNulo(0), Sql::Nulo);
    EXPECT_EQ(Sql::Texto(QString()), QStringLiteral("''"));
    EXPECT_EQ(Sql::NumeroDeTexto(QStringLiteral("11.222.333/0001-81"), true), QStringLiteral("11222333000181"));
    EXPECT_EQ(Sql::NumeroDeTexto(QStringLiteral("11.222.333/0001-81")), Sql::Nulo);
    EXPECT_EQ(Sql::NumeroDeTexto(QStringLiteral("1234567890123456789")), Sql::Nulo);  // beyond 64 bits

    BancoTeste banco;
    {
        TIbxUtils dono;
        dono.DatabasePath = banco.CaminhoBanco();
        dono.Account = QStringLiteral("SYSDBA");
        dono.Connect();
        dono.ExecSQL(QStringLiteral("CREATE TABLE T_NOMES (ID INTEGER, NOME VARCHAR(40))"));
        dono.ExecSQL(QStringLiteral("GRANT ALL ON T_NOMES TO DALK_USER2004"));
        dono.Disconnect();
    }
    const QStringList nomes = {QStringLiteral("D'AVILA"), QStringLiteral("DAVILA"), QStringLiteral("50% AO ANO"),
                               QStringLiteral("500 AO ANO"), QStringLiteral("A_B"), QStringLiteral("AXB"),
                               QStringLiteral("C\\D")};
    for (int i = 0; i < nomes.size(); ++i)
        banco.Exec(QStringLiteral("INSERT INTO T_NOMES VALUES (%1, %2)").arg(i).arg(Sql::Texto(nomes[i])));
    const auto achados = [&](const QString& condicao) {
        auto dados = banco.Conexao().OpenQuery(QStringLiteral("SELECT NOME FROM T_NOMES WHERE NOME LIKE ") + condicao
                                               + QStringLiteral(" ORDER BY ID"));
        QStringList lista;
        for (dados->First(); !dados->Eof(); dados->Next())
            lista << dados->Field(0).AsString();
        return lista;
    };
    EXPECT_EQ(achados(Sql::PrefixoLike(QStringLiteral("D'AV"))), QStringList{QStringLiteral("D'AVILA")});
    EXPECT_EQ(achados(Sql::PrefixoLike(QStringLiteral("50%"))), QStringList{QStringLiteral("50% AO ANO")});
    EXPECT_EQ(achados(Sql::PrefixoLike(QStringLiteral("A_"))), QStringList{QStringLiteral("A_B")});
    EXPECT_EQ(achados(Sql::PrefixoLike(QStringLiteral("C\\"))), QStringList{QStringLiteral("C\\D")});
    EXPECT_EQ(achados(Sql::ContemLike(QStringLiteral("% AO"))), QStringList{QStringLiteral("50% AO ANO")});
    EXPECT_EQ(achados(Sql::ContemLike(QStringLiteral("'"))), QStringList{QStringLiteral("D'AVILA")});
    EXPECT_EQ(achados(Sql::PrefixoLike(QString())).size(), nomes.size());
}
