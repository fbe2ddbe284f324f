// The columns of a query are asked of the driver once per shape of query:
// values in conditions do not change them, anything that could does.
#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "DonoDoBanco.h"
#include "ImpressaoQt.h"

TEST(LayoutConsulta, FormaTrocaSoOsValoresComparados)
{
    struct {
        const char* sql;
        const char* forma;
    } casos[] = {
        {"SELECT A FROM T WHERE A = 1 AND B = '2015-03-06'", "SELECT A FROM T WHERE A = ? AND B = ?"},
        {"SELECT A FROM T WHERE X = 'D''OESTE' OR Y <> -5.25", "SELECT A FROM T WHERE X = ? OR Y <> ?"},
        {"SELECT A FROM T WHERE A >= 10 AND B<3", "SELECT A FROM T WHERE A >= ? AND B<?"},
        {"SELECT CAST(X AS CHAR(7)) FROM SFGTBG06_X WHERE A IN (1, 2)",
         "SELECT CAST(X AS CHAR(7)) FROM SFGTBG06_X WHERE A IN (1, 2)"},
        {"SELECT FIRST 1 'ABC' AS K FROM T WHERE V.X = V.Y", "SELECT FIRST 1 'ABC' AS K FROM T WHERE V.X = V.Y"},
        {"SELECT A FROM T WHERE B = X2 AND C = 2X", "SELECT A FROM T WHERE B = X2 AND C = 2X"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TIbxUtils::FormaConsulta(QString::fromUtf8(c.sql)), QString::fromUtf8(c.forma)) << c.sql;
}

TEST(LayoutConsulta, MesmaFormaOutrosValoresELargurasProprias)
{
    BancoTeste banco;
    CriarTabela(banco, QStringLiteral("T_LAYOUT"), QStringLiteral("ID INTEGER NOT NULL, FIXO CHAR(5), TEXTO VARCHAR(20)"));
    banco.Exec(QStringLiteral("INSERT INTO T_LAYOUT VALUES (1, 'ab', 'um')"));
    banco.Exec(QStringLiteral("INSERT INTO T_LAYOUT VALUES (2, 'cd', 'dois')"));
    TIbxUtils& con = banco.Conexao();
    const int antes = con.LayoutsGuardados();
    for (int id : {1, 2, 1}) {
        auto dados = con.OpenQuery(QStringLiteral("SELECT ID, FIXO, TEXTO FROM T_LAYOUT WHERE ID = %1").arg(id));
        ASSERT_EQ(dados->RecordCount(), 1);
        EXPECT_EQ(dados->Colunas(), (QStringList{QStringLiteral("ID"), QStringLiteral("FIXO"), QStringLiteral("TEXTO")}));
        EXPECT_EQ(dados->FieldByName(QStringLiteral("ID")).AsInteger(), id);
        EXPECT_EQ(dados->FieldByName(QStringLiteral("FIXO")).AsString(), id == 1 ? QStringLiteral("ab   ")
                                                                                 : QStringLiteral("cd   "));
    }
    EXPECT_EQ(con.LayoutsGuardados(), antes + 1);

    // Widths decided by the query text keep their own layout.
    for (int largura : {3, 8}) {
        auto dados = con.OpenQuery(
            QStringLiteral("SELECT CAST(TEXTO AS CHAR(%1)) AS C FROM T_LAYOUT WHERE ID = 1").arg(largura));
        EXPECT_EQ(dados->Field(0).AsString(), QStringLiteral("um").leftJustified(largura));
    }
    for (const char* literal : {"'x'", "'xyz'"}) {
        auto dados = con.OpenQuery(QStringLiteral("SELECT %1 AS L FROM T_LAYOUT WHERE ID = 2").arg(QLatin1String(literal)));
        EXPECT_EQ(QLatin1Char('\'') + dados->Field(0).AsString() + QLatin1Char('\''), QLatin1String(literal));
    }
}

TEST(LayoutConsulta, MudancaDeEsquemaPelaConexaoEsqueceOsLayouts)
{
    BancoTeste banco;
    // An account that may alter tables, as the embedded file's may for its
    // start-up upgrades (the office's account on a server may not).
    banco.Liberar();
    ExecutarComoDono(banco, {Conceder(QStringLiteral("ALTER ANY TABLE"))});
    banco.Retomar();
    TIbxUtils& con = banco.Conexao();
    con.OpenQuery(QStringLiteral("SELECT CO_VERSAO_SISTEMA FROM SFGTBT22_PARAMETRO_SISTEMA WHERE 1 = 1"));
    EXPECT_GT(con.LayoutsGuardados(), 0);
    con.ExecSQL(QStringLiteral("ALTER TABLE SFGTBG21_EMPREGADO_HMLGO ALTER CO_HOMOLOGACAO_TIRVA TYPE CHAR(23)"));
    EXPECT_EQ(con.LayoutsGuardados(), 0);
}
