// The business-day calendar: moves to a business day, regular and termination
// due dates, the direct business-day question and the shared calendar.
#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "Datas.h"
#include "base/unUtilitarios.h"
#include "indices/unTDiaUtil.h"
#include "persistence/unSqlLiteral.h"

namespace {

// Instead of the shipped calendar: weekdays from December 2014 to January
// 2019, except three holidays:
// Good Friday 2015, Independence Day 2016 (a Wednesday) and Christmas 2018.
class CalendarioTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QDate feriados[] = {QDate(2015, 4, 3), QDate(2016, 9, 7), QDate(2018, 12, 25)};
        banco.Conexao().StartTransaction();
        banco.Exec(QStringLiteral("DELETE FROM SFGTBT15_DIA_UTIL"));
        for (QDate dia(2014, 12, 1); dia <= QDate(2019, 1, 31); dia = dia.addDays(1)) {
            if (dia.dayOfWeek() >= 6 || std::find(std::begin(feriados), std::end(feriados), dia) != std::end(feriados))
                continue;
            banco.Exec(QStringLiteral("INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES (")
                       + Sql::Data(Datas::DeQDate(dia)) + QLatin1Char(')'));
        }
        banco.Conexao().Commit();
    }

    BancoTeste banco;
};

}  // namespace

TEST_F(CalendarioTeste, MoveParaODiaUtilNasDuasDirecoes)
{
    struct Caso {
        const char* data;
        const char* anterior;   // DiaUtilAnterior ("" = null date)
        const char* posterior;  // DiaUtilPosterior
        const char* por;
    };
    const Caso casos[] = {
        {"2016-08-05", "2016-08-05", "2016-08-05", "a listed day stays"},
        {"2016-08-06", "2016-08-05", "2016-08-08", "Saturday"},
        {"2016-08-07", "2016-08-05", "2016-08-08", "Sunday"},
        {"2015-04-03", "2015-04-02", "2015-04-06", "a holiday on a Friday"},
        {"2015-04-04", "2015-04-02", "2015-04-06", "a Saturday after a holiday"},
        {"2016-09-07", "2016-09-06", "2016-09-08", "a holiday mid-week"},
        {"2019-02-03", "2019-01-31", "", "past the calendar's end, within a week of it"},
        {"2019-02-10", "", "", "more than a week past the calendar"},
        {"2014-11-30", "", "2014-12-01", "just before the calendar starts"},
    };
    TDiaUtil calendario;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.por);
        const TDateTime data = D(c.data);
        const TDateTime anterior = *c.anterior ? D(c.anterior) : DataNula;
        const TDateTime posterior = *c.posterior ? D(c.posterior) : DataNula;
        EXPECT_EQ(Iso(calendario.DiaUtilAnterior(data)), Iso(anterior));
        EXPECT_EQ(Iso(calendario.DiaUtilPosterior(data)), Iso(posterior));
        // Without a business day in reach the date stays as it is.
        EXPECT_EQ(Iso(calendario.AjustarDiaUtil(TDirecaoDiaUtil::Anterior, data)),
                  Iso(*c.anterior ? anterior : data));
        EXPECT_EQ(Iso(calendario.AjustarDiaUtil(TDirecaoDiaUtil::Posterior, data)),
                  Iso(*c.posterior ? posterior : data));
    }
}

TEST_F(CalendarioTeste, UmaHoraDoDiaNaoImpedeAchaLo)
{
    TDiaUtil calendario;
    EXPECT_EQ(Iso(calendario.AjustarDiaUtil(TDirecaoDiaUtil::Anterior, D("2016-08-06") + 0.75)), "2016-08-05");
    EXPECT_TRUE(calendario.Listado(D("2016-08-05") + 0.5));
}

TEST_F(CalendarioTeste, CalendarioVazioDeixaTodaDataComoEsta)
{
    banco.Exec(QStringLiteral("DELETE FROM SFGTBT15_DIA_UTIL"));
    TDiaUtil calendario;
    EXPECT_EQ(calendario.QuantidadeDias(), 0);
    EXPECT_EQ(Iso(calendario.AjustarDiaUtil(TDirecaoDiaUtil::Anterior, D("2016-08-07"))), "2016-08-07");
    EXPECT_EQ(Iso(calendario.VencimentoNormal(D("2016-07-01"))), "2016-08-07");
}

TEST_F(CalendarioTeste, VencimentoNormalEhODia7DoMesSeguinteAntecipado)
{
    const struct {
        const char* competencia;
        const char* vencimento;
    } casos[] = {
        {"2016-06-01", "2016-07-07"},  // a Thursday
        {"2016-07-01", "2016-08-05"},  // the 7th is a Sunday
        {"2015-02-01", "2015-03-06"},  // the 7th is a Saturday
        {"2016-08-01", "2016-09-06"},  // the 7th is a holiday
        {"2018-12-01", "2019-01-07"},  // into the next year
        {"2016-07-31", "2016-08-05"},  // any day of the competence month
    };
    TDiaUtil calendario;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.competencia);
        EXPECT_EQ(Iso(calendario.VencimentoNormal(D(c.competencia))), c.vencimento);
    }
    EXPECT_EQ(calendario.VencimentoNormal(DataNula), DataNula);
}

TEST_F(CalendarioTeste, VencimentosDaRescisao)
{
    struct Caso {
        const char* rescisao;
        const char* dissidio;  // "" = none
        int aviso;
        const char* v406;
        const char* v407;
        const char* v408;
        const char* v400;
        const char* por;
    };
    const Caso casos[] = {
        // The worked examples.
        {"2015-03-02", "", 2, "2015-03-06", "2015-03-12", "2015-03-12", "2015-03-12", "indemnified, same month"},
        {"2016-07-29", "", 2, "2016-07-07", "2016-08-05", "2016-08-05", "2016-08-08", "indemnified, base in next month"},
        {"2016-08-05", "", 1, "2016-08-05", "2016-08-08", "2016-08-08", "2016-08-08", "worked, T+1 moves past the 7th"},
        {"2018-05-25", "", 1, "2018-05-07", "2018-06-04", "2018-06-04", "2018-06-04", "worked, after the reform"},
        {"2018-05-30", "", 1, "2018-05-07", "2018-06-07", "2018-06-09", "2018-06-09", "worked, 407 on the 7th"},
        // Worked notice ending on the 6th before the reform: fwd(7th) when it
        // stays on the 7th, else back(7th).
        {"2016-10-06", "", 1, "2016-10-07", "2016-10-07", "2016-10-07", "2016-10-07", "6th, the 7th is a business day"},
        {"2015-03-06", "", 1, "2015-03-06", "2015-03-09", "2015-03-09", "2015-03-09", "6th, the 7th is a Saturday"},
        // After the reform the 7th of the next month is not moved, even on a weekend.
        {"2018-03-29", "", 1, "2018-03-07", "2018-04-07", "2018-04-08", "2018-04-08", "worked, 29th of a 31-day month"},
        {"2018-03-29", "", 2, "2018-03-07", "2018-04-07", "2018-04-07", "2018-04-08", "indemnified after the reform"},
        // December against January are different months.
        {"2017-12-29", "", 1, "2017-12-07", "2018-01-07", "2018-01-08", "2018-01-08", "worked, December"},
        {"2015-12-30", "", 2, "2015-12-07", "2016-01-07", "2016-01-07", "2016-01-08", "indemnified, December"},
        // The reform date itself.
        {"2017-11-10", "", 1, "2017-11-07", "2017-11-13", "2017-11-13", "2017-11-13", "the day before the reform"},
        {"2017-11-11", "", 1, "2017-11-07", "2017-11-21", "2017-11-21", "2017-11-21", "the day of the reform"},
        // No notice follows the worked notice; absence/waiver the indemnified one.
        {"2018-05-30", "", 0, "2018-05-07", "2018-06-07", "2018-06-09", "2018-06-09", "no notice"},
        {"2016-07-29", "", 3, "2016-07-07", "2016-08-05", "2016-08-05", "2016-08-08", "absence or waiver"},
        // A collective agreement after the termination moves everything to the
        // month after the agreement; one before it changes nothing.
        {"2016-07-29", "2016-12-10", 2, "2017-01-06", "2017-01-06", "2017-01-06", "2017-01-06", "agreement after"},
        {"2016-07-29", "2016-05-01", 2, "2016-07-07", "2016-08-05", "2016-08-05", "2016-08-08", "agreement before"},
    };
    TDiaUtil calendario;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.por);
        const auto v = calendario.VencimentosRescisao(D(c.rescisao), *c.dissidio ? D(c.dissidio) : 0, c.aviso);
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(Iso(v->Anterior), c.v406);
        EXPECT_EQ(Iso(v->Rescisao), c.v407);
        EXPECT_EQ(Iso(v->AvisoPrevio), c.v408);
        EXPECT_EQ(Iso(v->Multa), c.v400);
    }
}

TEST_F(CalendarioTeste, SemVencimentosParaAvisoDesconhecidoOuSemRescisao)
{
    TDiaUtil calendario;
    EXPECT_FALSE(calendario.VencimentosRescisao(D("2016-07-29"), 0, 4).has_value());
    EXPECT_FALSE(calendario.VencimentosRescisao(D("2016-07-29"), 0, -1).has_value());
    EXPECT_FALSE(calendario.VencimentosRescisao(DataNula, 0, 1).has_value());
    // The null date as "no agreement" behaves like zero.
    const auto v = calendario.VencimentosRescisao(D("2016-07-29"), DataNula, 2);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(Iso(v->Multa), "2016-08-08");
}

TEST_F(CalendarioTeste, EhDiaUtilPerguntaATabelaENaoOCalendarioCarregado)
{
    TReservaCalendario reserva;
    EXPECT_TRUE(EhDiaUtil(D("2016-08-05")));
    EXPECT_FALSE(EhDiaUtil(D("2016-08-06")));
    EXPECT_FALSE(EhDiaUtil(D("2016-09-07")));
    EXPECT_FALSE(EhDiaUtil(DataNula));

    banco.Exec(QStringLiteral("INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES ('2016-08-06')"));
    EXPECT_TRUE(EhDiaUtil(D("2016-08-06")));
    EXPECT_FALSE(reserva.Calendario().Listado(D("2016-08-06")));
}

TEST_F(CalendarioTeste, CalendarioCompartilhadoViveEnquantoHouverQuemOUse)
{
    ASSERT_EQ(CalendarioCompartilhado::Reservas(), 0);
    EXPECT_EQ(CalendarioCompartilhado::Atual(), nullptr);
    {
        TReservaCalendario externa;
        const TDiaUtil* compartilhado = &externa.Calendario();
        {
            // A calculator created inside another's work shares the calendar...
            TReservaCalendario interna;
            EXPECT_EQ(&interna.Calendario(), compartilhado);
            EXPECT_EQ(CalendarioCompartilhado::Reservas(), 2);
        }
        // ...and going away does not release it under the first one.
        EXPECT_EQ(CalendarioCompartilhado::Reservas(), 1);
        EXPECT_EQ(CalendarioCompartilhado::Atual().get(), compartilhado);
        EXPECT_EQ(Iso(AjustarDiaUtil(TDirecaoDiaUtil::Anterior, D("2016-08-07"))), "2016-08-05");
        EXPECT_EQ(Iso(VencimentoNormal(D("2016-07-01"))), "2016-08-05");
    }
    EXPECT_EQ(CalendarioCompartilhado::Reservas(), 0);
    EXPECT_EQ(CalendarioCompartilhado::Atual(), nullptr);
}

TEST_F(CalendarioTeste, DepoisDeTrocadaATabelaONovoCalculadorVeAsNovasLinhas)
{
    TReservaCalendario antiga;
    banco.Exec(QStringLiteral("INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES ('2016-08-07')"));

    // While the calendar is shared, a new holder gets the loaded one.
    {
        TReservaCalendario mesma;
        EXPECT_FALSE(mesma.Calendario().Listado(D("2016-08-07")));
    }
    // After the table is replaced, the next holder reads it again; the one
    // already at work keeps the calendar it started with.
    CalendarioCompartilhado::Invalidar();
    TReservaCalendario nova;
    EXPECT_TRUE(nova.Calendario().Listado(D("2016-08-07")));
    EXPECT_FALSE(antiga.Calendario().Listado(D("2016-08-07")));
    EXPECT_EQ(Iso(AjustarDiaUtil(TDirecaoDiaUtil::Anterior, D("2016-08-07"))), "2016-08-07");
}

TEST_F(CalendarioTeste, SemReservaAsOperacoesGlobaisLeemATabela)
{
    ASSERT_EQ(CalendarioCompartilhado::Reservas(), 0);
    banco.Exec(QStringLiteral("INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES ('2016-08-07')"));
    EXPECT_EQ(Iso(AjustarDiaUtil(TDirecaoDiaUtil::Anterior, D("2016-08-07"))), "2016-08-07");
    EXPECT_EQ(Iso(AjustarDiaUtil(TDirecaoDiaUtil::Posterior, D("2016-08-06"))), "2016-08-07");
    EXPECT_EQ(CalendarioCompartilhado::Atual(), nullptr);
}
