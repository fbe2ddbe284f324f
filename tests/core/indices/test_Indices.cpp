// Index lookups of the loaded edition: edition month, option-year classes,
// guide, pro-rata and interest indices, rates and minimum values, and the
// payment window.
#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "Datas.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "business/UnInconsistencia.h"
#include "indices/unIndices.h"
#include "indices/unTDiaUtil.h"
#include "persistence/unSqlLiteral.h"

namespace {

QString DataSql(TDateTime data)
{
    return Sql::Data(data);
}

class IndicesTeste : public ::testing::Test {
protected:
    void Simplificado(const char* edital, const char* competencia)
    {
        // Every column a value of its own: JAM 0.1yy, variant v = v.1yy,
        // where yy is 67..70, 71 for up to September 1971 and 72 after it.
        banco.Exec(QStringLiteral(
                       "INSERT INTO SFGTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, DT_COMPETENCIA_SIMPLIFICADO, "
                       "IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, IN_JAM_OPCAO_69, IN_JAM_OPCAO_70, IN_JAM_OPCAO_ATE_0971, "
                       "IN_JAM_OPCAO_MAIOR_0971, IN_SIMPLIFICADO_1_OPCAO_67, IN_SIMPLIFICADO_2_OPCAO_67, "
                       "IN_SIMPLIFICADO_1_OPCAO_68, IN_SIMPLIFICADO_2_OPCAO_68, IN_SIMPLIFICADO_1_OPCAO_69, "
                       "IN_SIMPLIFICADO_2_OPCAO_69, IN_SIMPLIFICADO_1_OPCAO_70, IN_SIMPLIFICADO_2_OPCAO_70, "
                       "IN_SMPLO_1_OPCAO_ATE_0971, IN_SMPLO_2_OPCAO_ATE_0971, IN_SMPLO_1_OPCAO_MAIOR_0971, "
                       "IN_SMPLO_2_OPCAO_MAIOR_0971) VALUES (")
                   + DataSql(D(edital)) + QStringLiteral(", ") + DataSql(D(competencia))
                   + QStringLiteral(", 0.167, 0.168, 0.169, 0.170, 0.171, 0.172, 1.167, 2.167, 1.168, 2.168, "
                                    "1.169, 2.169, 1.170, 2.170, 1.171, 2.171, 1.172, 2.172)"));
    }

    void ProRata(const char* edital, const char* pagamento, const char* doisMeses, const char* umMes,
                 const char* mes)
    {
        banco.Exec(QStringLiteral("INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, "
                                  "IN_ATRASO_2_MESES, IN_ATRASO_1_MES, IN_ATRASO_MES) VALUES (")
                   + DataSql(D(edital)) + QStringLiteral(", ") + DataSql(D(pagamento)) + QStringLiteral(", ")
                   + QLatin1String(doisMeses) + QStringLiteral(", ") + QLatin1String(umMes) + QStringLiteral(", ")
                   + QLatin1String(mes) + QLatin1Char(')'));
    }

    qint64 Inconsistencias372()
    {
        return banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO "
                                           "WHERE NU_MENSAGEM = 372 AND NU_ARQUIVO = 3"));
    }

    BancoTeste banco;
};

}  // namespace

TEST(MesEdital, DoDia10EmDianteEhOProprioMes)
{
    const struct {
        const char* pagamento;
        const char* mes;
    } casos[] = {
        {"2024-03-09", "2024-02-01"}, {"2024-03-10", "2024-03-01"}, {"2024-03-01", "2024-02-01"},
        {"2024-03-31", "2024-03-01"}, {"2024-01-09", "2023-12-01"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pagamento);
        EXPECT_EQ(Iso(MesEdital(D(c.pagamento))), c.mes);
    }
    EXPECT_EQ(MesEdital(DataNula), DataNula);
}

TEST(ClasseOpcao, PorAnoEAteSetembroDe1971)
{
    const struct {
        const char* opcao;
        TClasseOpcao classe;
    } casos[] = {
        {"1966-12-31", TClasseOpcao::Nenhuma}, {"1967-01-01", TClasseOpcao::Ano67},
        {"1968-06-15", TClasseOpcao::Ano68},   {"1969-12-31", TClasseOpcao::Ano69},
        {"1970-07-01", TClasseOpcao::Ano70},   {"1971-01-01", TClasseOpcao::Ate0971},
        {"1971-09-22", TClasseOpcao::Ate0971}, {"1971-09-23", TClasseOpcao::Maior0971},
        {"2005-01-01", TClasseOpcao::Maior0971},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.opcao);
        EXPECT_EQ(ClasseOpcao(D(c.opcao)), c.classe);
    }
    EXPECT_EQ(ClasseOpcao(DataNula), TClasseOpcao::Nenhuma);
}

TEST_F(IndicesTeste, JurosPorClasseDeOpcaoECategoria)
{
    Simplificado("2024-03-01", "2023-05-01");
    const struct {
        int categoria;
        const char* opcao;  // "" = no option date
        double indice;
    } casos[] = {
        {1, "1967-01-01", 0.167}, {1, "1968-06-15", 0.168}, {1, "1969-12-31", 0.169},
        {1, "1970-07-01", 0.170}, {1, "1971-01-01", 0.171}, {1, "1971-09-22", 0.171},
        {1, "1971-09-23", 0.172}, {1, "2005-01-01", 0.172},
        // Domestic workers take the post-September-1971 column whatever the option.
        {2, "1968-06-15", 0.172}, {2, "1950-01-01", 0.172}, {2, "", 0.172},
        // Before 1967 there is no interest column.
        {1, "1966-12-31", IndiceAusente}, {1, "", IndiceAusente},
    };
    TIndices indices;
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.categoria).arg(QLatin1String(c.opcao)).toStdString());
        const TDateTime opcao = *c.opcao ? D(c.opcao) : DataNula;
        EXPECT_DOUBLE_EQ(indices.IndiceJAM(c.categoria, D("2023-05-01"), opcao, D("2024-03-01")), c.indice);
    }
    // A row was there each time: nothing recorded.
    EXPECT_EQ(Inconsistencias372(), 0);
}

TEST_F(IndicesTeste, JurosSemLinhaDaEdicaoRegistram372EDevolvemOMarcador)
{
    Simplificado("2024-03-01", "2023-05-01");
    Simplificado("2024-02-01", "2023-06-01");  // the competence, but of another edition
    TIndices indices;
    EXPECT_DOUBLE_EQ(indices.IndiceJAM(1, D("2023-06-01"), D("1980-01-01"), D("2024-03-01")), IndiceAusente);
    EXPECT_EQ(Inconsistencias372(), 1);
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT DE_CONTEUDO_CAMPO FROM SFGTBG18_INCONSISTENCIA_ARQUIVO")).trimmed(),
              QStringLiteral("Competência: 06/2023 Edital: 01/03/2024"));
}

TEST_F(IndicesTeste, Registro372SobreviveAoDesfazerDaTransacaoECitaOVinculo)
{
    TIndices indices;
    indices.CompletarInconsistencia = [](TInconsistencia& registro) {
        registro.NomeEmpregado = QStringLiteral("JOSÉ D'ÁVILA");
        registro.PIS = QStringLiteral("12345678919");
    };
    banco.Conexao().StartTransaction();
    EXPECT_DOUBLE_EQ(indices.IndiceJAM(1, D("2023-06-01"), D("1980-01-01"), D("2024-03-01")), IndiceAusente);
    banco.Conexao().Rollback();

    EXPECT_EQ(Inconsistencias372(), 1);
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG18_INCONSISTENCIA_ARQUIVO")).trimmed(),
              QStringLiteral("JOSÉ D'ÁVILA"));
}

TEST_F(IndicesTeste, ProRataPorMesesDeAtrasoComFatorSimplificado)
{
    const char* H = "2024-03-01";
    ProRata(H, "2024-03-12", "1.5", "1.25", "1.1");  // day 12: variant 1
    ProRata(H, "2024-04-08", "1.5", "1.25", "1.1");  // day 8: variant 2
    ProRata(H, "2024-04-05", "1.5", "1.25", "1.1");  // day 5: variant by competence
    ProRata(H, "2024-03-14", "1.123456789", "1", "1");
    Simplificado(H, "2023-05-01");
    Simplificado(H, "2024-01-01");
    Simplificado(H, "1989-08-01");
    Simplificado(H, "1989-09-01");

    struct Caso {
        const char* ajustada;
        const char* pagamento;
        const char* competencia;
        const char* opcao;
        double indice;
        const char* por;
    };
    const Caso casos[] = {
        {"2023-05-01", "2024-03-12", "2023-05-01", "1968-06-15", 1.752, "10 months, variant 1"},
        {"2023-05-01", "2024-04-08", "2023-05-01", "1968-06-15", 3.252, "day 8 takes variant 2"},
        {"1989-08-01", "2024-04-05", "1989-08-01", "1971-09-23", 3.258, "day 5, competence before 1989-09"},
        {"1989-09-01", "2024-04-05", "1989-09-01", "1971-09-23", 1.758, "day 5, competence from 1989-09"},
        {"2024-01-01", "2024-03-12", "2024-01-01", "1971-01-01", 1.5 * 1.171, "two months across the year"},
        {"2023-05-01", "2024-03-12", "2023-06-01", "1967-03-01", 1.5 * 1.167, "simplified row of the adjusted competence"},
        {"2024-02-01", "2024-03-12", "2024-02-01", "1968-06-15", 1.25, "one month: pro-rata alone"},
        {"2024-03-01", "2024-03-12", "2024-03-01", "1968-06-15", 1.1, "same month"},
        {"2024-04-01", "2024-03-12", "2024-04-01", "1968-06-15", 0, "competence after the edition"},
        {"2023-05-01", "2024-03-13", "2023-05-01", "1968-06-15", 0, "no pro-rata row"},
        {"2023-05-01", "2024-03-12", "2023-05-01", "1966-05-01", 1.5, "option before 1967: no factor"},
        {"2023-07-01", "2024-03-12", "2023-07-01", "1968-06-15", 0, "no simplified row"},
        {"2023-05-01", "2024-03-14", "2023-05-01", "1967-03-01", 1.311074072, "cut to nine decimals"},
    };
    TIndices indices;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.por);
        EXPECT_NEAR(indices.IndiceProRata(D(c.ajustada), D(c.pagamento), D(c.competencia), D(c.opcao), D(H)), c.indice,
                    1e-12);
    }
}

TEST_F(IndicesTeste, IndiceDaGuiaPeloVencimentoAntecipado)
{
    for (const char* dia : {"2024-04-01", "2024-04-02", "2024-04-03", "2024-04-04", "2024-04-05"})
        banco.Exec(QStringLiteral("INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES (") + DataSql(D(dia)) + QLatin1Char(')'));
    banco.Exec(QStringLiteral("INSERT INTO SFGTBT16_INDICE_GUIA_RESCISORIA (DT_EDITAL_GUIA, DT_VENCIMENTO, "
                              "DT_RCLTO_INDICE_RESCISORIA, VR_INDICE, VR_INDICE_MULTA_RESCISORIA) "
                              "VALUES ('2024-03-01', '2024-04-05', '2024-03-12', 1.070000001, 0.7)"));
    TReservaCalendario calendario;
    TIndices indices;

    // The 7th of April 2024 is a Sunday: the row is keyed by Friday the 5th.
    const auto deposito = indices.IndiceGuia(D("2024-03-01"), D("2024-04-07"), D("2024-03-12"));
    ASSERT_TRUE(deposito.has_value());
    EXPECT_NEAR(*deposito, 1.070000001, 1e-12);
    const auto multa = indices.IndiceGuiaMulta(D("2024-03-01"), D("2024-04-05"), D("2024-03-12"));
    ASSERT_TRUE(multa.has_value());
    EXPECT_NEAR(*multa, 0.7, 1e-12);

    EXPECT_FALSE(indices.IndiceGuia(D("2024-03-01"), D("2024-04-07"), D("2024-03-13")).has_value());
    EXPECT_FALSE(indices.IndiceGuia(D("2024-02-01"), D("2024-04-07"), D("2024-03-12")).has_value());
    EXPECT_FALSE(indices.IndiceGuiaMulta(D("2024-03-01"), D("2024-04-04"), D("2024-03-12")).has_value());
}

TEST_F(IndicesTeste, AliquotaEmVigorPorCategoriaEMes)
{
    banco.Exec(QStringLiteral("DELETE FROM SFGTBT14_ALIQUOTA_CALCULO_DPSTO"));
    // December first: the later month must win however the rows are stored.
    const char* linhas[] = {"1, 2000, 12, 9", "1, 2000, 2, 8", "1, 1990, 5, 2", "4, 2003, 2, 8", "4, 1990, 1, 2"};
    for (const char* linha : linhas)
        banco.Exec(QStringLiteral("INSERT INTO SFGTBT14_ALIQUOTA_CALCULO_DPSTO (NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, "
                                  "MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA) VALUES (")
                   + QLatin1String(linha) + QLatin1Char(')'));
    const struct {
        int categoria;
        const char* competencia;
        double aliquota;
    } casos[] = {
        {1, "1990-04-01", 0}, {1, "1990-05-01", 2}, {1, "2000-01-01", 2}, {1, "2000-02-01", 8},
        {1, "2000-11-30", 8}, {1, "2000-12-01", 9}, {1, "2024-01-01", 9}, {4, "2003-01-01", 2},
        {4, "2003-02-01", 8}, {7, "2024-01-01", 0},
    };
    TTabelaAliquotas aliquotas;
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.categoria).arg(QLatin1String(c.competencia)).toStdString());
        EXPECT_DOUBLE_EQ(aliquotas.Aliquota(c.categoria, D(c.competencia)), c.aliquota);
    }
}

TEST_F(IndicesTeste, ValoresMinimosDaUltimaCompetenciaAteAData)
{
    banco.Exec(QStringLiteral("DELETE FROM SFGTBT14_ALIQUOTA_CALCULO_DPSTO"));
    const char* linhas[] = {"1, 2000, 2, 8, 100.00, 50.00", "1, 2000, 12, 9, 120.00, 60.00", "1, 1990, 5, 2, 10.00, 5.00",
                            "2, 2010, 1, 8, 999.00, 999.00"};
    for (const char* linha : linhas)
        banco.Exec(QStringLiteral("INSERT INTO SFGTBT14_ALIQUOTA_CALCULO_DPSTO (NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, "
                                  "MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA, VR_REMUNERACAO_MINIMA, "
                                  "VR_SALDO_RESCISORIO_MINIMO) VALUES (")
                   + QLatin1String(linha) + QLatin1Char(')'));
    const struct {
        int categoria;
        const char* data;
        double aliquota, remuneracao, saldo;  // aliquota < 0: none
    } casos[] = {
        {1, "2000-12-15", 9, 120.00, 60.00}, {1, "2000-11-30", 8, 100.00, 50.00},
        {1, "1990-05-01", 2, 10.00, 5.00},   {1, "1990-04-30", -1, 0, 0},
        {3, "2020-01-01", -1, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.data);
        const auto valores = ValoresMinimos(c.categoria, D(c.data));
        ASSERT_EQ(valores.has_value(), c.aliquota >= 0);
        if (!valores)
            continue;
        EXPECT_DOUBLE_EQ(valores->Aliquota, c.aliquota);
        EXPECT_DOUBLE_EQ(valores->RemuneracaoMinima, c.remuneracao);
        EXPECT_DOUBLE_EQ(valores->SaldoRescisorioMinimo, c.saldo);
    }
}

TEST_F(IndicesTeste, JanelaDePagamentoDoDia10AoDia9)
{
    EXPECT_FALSE(JanelaPagamento().has_value());
    EXPECT_FALSE(DentroJanelaPagamento(D("2024-03-15")));

    // A payment date of the next month stored first: the window still starts
    // from the earliest one.
    ProRata("2024-03-01", "2024-04-08", "1", "1", "1");
    ProRata("2024-03-01", "2024-03-12", "1", "1", "1");
    const struct {
        const char* data;
        bool dentro;
    } casos[] = {
        {"2024-03-09", false}, {"2024-03-10", true}, {"2024-03-31", true},
        {"2024-04-09", true},  {"2024-04-10", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(DentroJanelaPagamento(D(c.data)), c.dentro);
    }
    EXPECT_FALSE(DentroJanelaPagamento(DataNula));
}

TEST_F(IndicesTeste, TextoDaJanelaDaEdicaoCarregada)
{
    EXPECT_EQ(TextoJanelaPagamento(D("2024-03-01"), true), QStringLiteral("(entre 10/03/2024 e 09/04/2024)"));
    EXPECT_EQ(TextoJanelaPagamento(D("2023-12-01"), false), QStringLiteral("10/12/2023 à 09/01/2024"));
    // Without an edition there is no window: the long form says where to load one.
    EXPECT_EQ(TextoJanelaPagamento(DataNula, false), QString());
    EXPECT_TRUE(TextoJanelaPagamento(DataNula, true).contains(QStringLiteral("Ferramentas > Carga > Índices do FGTS")));
    EXPECT_FALSE(TextoJanelaPagamento(DataNula, true).contains(QStringLiteral("/-")));

    ProRata("2024-03-01", "2024-03-12", "1", "1", "1");
    Sistema::CarregarDataEdital();
    EXPECT_EQ(TextoJanelaPagamento(false), QStringLiteral("10/03/2024 à 09/04/2024"));
    Sistema::DataEdital = DataNula;
}
