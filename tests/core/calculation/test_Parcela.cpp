// One component at a time: the formula each combination of contribution,
// timeliness, code, category, competence and movement selects, the adjusted
// competence, the index failures and the validation of a component.
#include <QString>
#include <cmath>

#include "FixtureCalculo.h"
#include "calculation/unTCalculo.h"

namespace {

// One late payment: the edition of May 2024, paid on Monday 20/05/2024, for a
// component due on Friday 10/05/2024. Passing a regular due date after the due
// date sends the deposits to the guide index (0.09); the fine always reads the
// guide's fine index (0.55). Interest (0.01) exists for the competences used.
const TDateTime Pagamento = Dt(2024, 5, 20);
const TDateTime Edital = Dt(2024, 5, 1);
const TDateTime Vencimento = Dt(2024, 5, 10);
const TDateTime Opcao = Dt(2000, 1, 1);

const TDateTime Jan2003 = Dt(2003, 1, 1);
const TDateTime Fev2003 = Dt(2003, 2, 1);
const TDateTime Jun2005 = Dt(2005, 6, 1);

class Parcela : public FixtureCalculo {
protected:
    Parcela()
    {
        dados.InserirGuia(Edital, Vencimento, Pagamento, 0.09, 0.55);
        for (TDateTime competencia : {Jan2003, Fev2003, Jun2005})
            dados.InserirSimplificado(Edital, competencia, 0.01);
    }

    TParcelaCalculo Calcular(int codigo, char contribui, char emDia, double base, const QString& movimento,
                             TDateTime competencia, int categoria, TDateTime rescisao,
                             TDateTime normal = Vencimento + 1, TDateTime vencimento = Vencimento)
    {
        return calculo.CalcularParcela(codigo, QLatin1Char(contribui), QLatin1Char(emDia), base, movimento,
                                       competencia, categoria, normal, vencimento, Pagamento, Opcao, Edital,
                                       rescisao);
    }

    TCalculo calculo;
};

struct TEsperado {
    double Deposito, Jam, Contribuicao, MultaContribuicao, Multa, BaseMulta;
};

void Conferir(const TParcelaCalculo& p, const TEsperado& e)
{
    // Exact comparisons: every amount must be a whole number of centavos.
    EXPECT_EQ(p.Deposito, e.Deposito);
    EXPECT_EQ(p.Jam, e.Jam);
    EXPECT_EQ(p.Contribuicao, e.Contribuicao);
    EXPECT_EQ(p.MultaContribuicao, e.MultaContribuicao);
    EXPECT_EQ(p.Multa, e.Multa);
    EXPECT_EQ(p.BaseMulta, e.BaseMulta);
}

struct TCasoFormula {
    const char* nome;
    int codigo;
    char contribui;
    char emDia;
    int categoria;
    TDateTime competencia;
    const char* movimento;
    TDateTime rescisao;
    TEsperado esperado;
};

}  // namespace

TEST_F(Parcela, DepositoAtrasadoComContribuicaoExatoAoCentavo)
{
    const TParcelaCalculo p = Calcular(406, 'S', 'N', 1000, QStringLiteral("I1"), Jun2005, 1, Dt(2005, 7, 10));
    ASSERT_TRUE(p.Valida);
    EXPECT_EQ(calculo.CodigoErro(), 0);
    Conferir(p, {80.00, 0.80, 5.00, 0.62, 9.20, 80.80});
    // The five parts add up to the indexed total trunc2(1000 x 0.09 x 1.0625).
    EXPECT_EQ(p.Total(), 95.62);
    EXPECT_EQ(p.DataDevida, Vencimento);
    EXPECT_EQ(p.Competencia, Jun2005);
}

TEST_F(Parcela, TabelaDeSelecaoDaFormula)
{
    const TDateTime ate2019 = Dt(2019, 12, 31);
    const TDateTime desde2020 = Dt(2020, 1, 1);
    const TDateTime t2010 = Dt(2010, 6, 15);
    const TEsperado nada = {0, 0, 0, 0, 0, 0};
    const TCasoFormula casos[] = {
        // On time, with contribution.
        {"multa até 2019: 40% + 10%", 400, 'S', 'S', 1, Jun2005, "I1", ate2019, {400, 0, 100, 0, 0, 1000}},
        {"multa desde 2020: 40% sem contribuição", 400, 'S', 'S', 1, Jun2005, "I1", desde2020, {400, 0, 0, 0, 0, 1000}},
        {"categoria 4 até jan/2003: 2% + 0,5%", 406, 'S', 'S', 4, Jan2003, "I1", t2010, {20, 0, 5, 0, 0, 20}},
        {"categoria 4 desde fev/2003: 8% + 0,5%", 406, 'S', 'S', 4, Fev2003, "I1", t2010, {80, 0, 5, 0, 0, 80}},
        {"categoria 7: 2% + 0,5%", 407, 'S', 'S', 7, Jun2005, "I1", t2010, {20, 0, 5, 0, 0, 20}},
        {"outra categoria: 8% + 0,5%", 408, 'S', 'S', 1, Jun2005, "I1", t2010, {80, 0, 5, 0, 0, 80}},
        // Late, with contribution.
        {"multa atrasada até 2019", 400, 'S', 'N', 1, Jun2005, "I1", ate2019, {400, 4, 100, 10, 36, 1000}},
        {"multa atrasada desde 2020: encargos só na multa", 400, 'S', 'N', 1, Jun2005, "I1", desde2020,
         {400, 4, 0, 0, 146, 1000}},
        {"categoria 4 até jan/2003 atrasada", 406, 'S', 'N', 4, Jan2003, "I1", t2010, {20, 0.2, 5, 0.62, 2.30, 20.2}},
        {"categoria 4 desde fev/2003 atrasada", 406, 'S', 'N', 4, Fev2003, "I1", t2010, {80, 0.8, 5, 0.62, 9.20, 80.8}},
        {"categoria 7 atrasada", 407, 'S', 'N', 7, Jun2005, "I1", t2010, {20, 0.2, 5, 0.62, 2.30, 20.2}},
        {"outra categoria atrasada", 408, 'S', 'N', 1, Jun2005, "I1", t2010, {80, 0.8, 5, 0.62, 9.20, 80.8}},
        // On time, without contribution.
        {"multa I2 em dia: 20%", 400, 'N', 'S', 1, Jun2005, "I2", t2010, {200, 0, 0, 0, 0, 1000}},
        {"multa I5 em dia: 20%", 400, 'N', 'S', 1, Jun2005, "I5", t2010, {200, 0, 0, 0, 0, 1000}},
        {"multa I6 em dia: 20%", 400, 'N', 'S', 1, Jun2005, "I6", t2010, {200, 0, 0, 0, 0, 1000}},
        {"multa I4 em dia: 40%", 400, 'N', 'S', 1, Jun2005, "I4", t2010, {400, 0, 0, 0, 0, 1000}},
        {"multa L em dia: 40%", 400, 'N', 'S', 1, Jun2005, "L", t2010, {400, 0, 0, 0, 0, 1000}},
        {"multa I1 em dia sem contribuição: 40%", 400, 'N', 'S', 1, Jun2005, "I1", t2010, {400, 0, 0, 0, 0, 1000}},
        {"código em minúsculas", 400, 'N', 'S', 1, Jun2005, " i2 ", t2010, {200, 0, 0, 0, 0, 1000}},
        {"multa I3 em dia: nenhuma", 400, 'N', 'S', 1, Jun2005, "I3", t2010, nada},
        {"categoria 4 até jan/2003 em dia: 2%", 406, 'N', 'S', 4, Jan2003, "I1", t2010, {20, 0, 0, 0, 0, 20}},
        {"categoria 4 desde fev/2003 em dia: 8%", 407, 'N', 'S', 4, Fev2003, "I1", t2010, {80, 0, 0, 0, 0, 80}},
        {"categoria 7 em dia: 2%", 408, 'N', 'S', 7, Jun2005, "I1", t2010, {20, 0, 0, 0, 0, 20}},
        {"outra categoria em dia: 8%", 406, 'N', 'S', 1, Jun2005, "I1", t2010, {80, 0, 0, 0, 0, 80}},
        // Late, without contribution.
        {"multa I2 atrasada: 20%", 400, 'N', 'N', 1, Jun2005, "I2", t2010, {200, 2, 0, 0, 18, 1000}},
        {"multa I4 atrasada: 40%", 400, 'N', 'N', 1, Jun2005, "I4", t2010, {400, 4, 0, 0, 36, 1000}},
        {"multa L atrasada: 40%", 400, 'N', 'N', 1, Jun2005, "L", t2010, {400, 4, 0, 0, 36, 1000}},
        {"multa I1 atrasada sem contribuição: 40%", 400, 'N', 'N', 1, Jun2005, "I1", t2010, {400, 4, 0, 0, 36, 1000}},
        {"multa I5 atrasada desde a reforma: 20%", 400, 'N', 'N', 1, Jun2005, "I5", Dt(2017, 11, 11),
         {200, 2, 0, 0, 18, 1000}},
        {"multa I6 atrasada antes da reforma: nenhuma", 400, 'N', 'N', 1, Jun2005, "I6", Dt(2017, 11, 10), nada},
        {"multa I3 atrasada: nenhuma", 400, 'N', 'N', 1, Jun2005, "I3", t2010, nada},
        {"categoria 4 até jan/2003 atrasada sem contribuição", 406, 'N', 'N', 4, Jan2003, "I1", t2010,
         {20, 0.2, 0, 0, 2.30, 20.2}},
        {"categoria 4 desde fev/2003 atrasada sem contribuição", 406, 'N', 'N', 4, Fev2003, "I1", t2010,
         {80, 0.8, 0, 0, 9.20, 80.8}},
        {"categoria 7 atrasada sem contribuição", 407, 'N', 'N', 7, Jun2005, "I1", t2010, {20, 0.2, 0, 0, 2.30, 20.2}},
        {"outra categoria atrasada sem contribuição", 408, 'N', 'N', 1, Jun2005, "I1", t2010,
         {80, 0.8, 0, 0, 9.20, 80.8}},
    };
    for (const TCasoFormula& c : casos) {
        SCOPED_TRACE(c.nome);
        const TParcelaCalculo p = Calcular(c.codigo, c.contribui, c.emDia, 1000, QString::fromUtf8(c.movimento),
                                           c.competencia, c.categoria, c.rescisao);
        EXPECT_TRUE(p.Valida);
        EXPECT_EQ(calculo.CodigoErro(), 0);
        EXPECT_EQ(p.Codigo, c.codigo);
        Conferir(p, c.esperado);
    }
}

TEST_F(Parcela, MultaIncideSobreSaldoMaisDepositosEJurosDoCalculo)
{
    // The fine base is the balance plus the shares 406-408 that the last
    // preparation left in the calculator: here the reference case's.
    dados.InserirVinculo(TCasoVinculo{});
    dados.AbrirRecolhimento(Dt(2015, 3, 6));
    ASSERT_TRUE(calculo.Preparar(TCasoVinculo{}.Chave));

    const TParcelaCalculo p = Calcular(400, 'N', 'S', 1000, QStringLiteral("I1"), Jun2005, 1, Dt(2010, 6, 15));
    EXPECT_EQ(p.BaseMulta, 1000 + 160 + 120 + 160);
    EXPECT_EQ(p.Deposito, 576.00);  // 40% of 1,440.00
}

TEST_F(Parcela, CompetenciaAjustadaParaOIndiceDeJuros)
{
    // Due up to the 10th of the competence's own month, 407, 408 and 400 read
    // the indices of the month before; 406 never moves, nor does a due date
    // after the 10th. Only February has interest, so reading March fails.
    const TDateTime marco = Dt(2024, 3, 1);
    dados.InserirSimplificado(Edital, Dt(2024, 2, 1), 0.02);
    dados.InserirGuia(Edital, Dt(2024, 3, 8), Pagamento, 0.09, 0.55);
    dados.InserirGuia(Edital, Dt(2024, 3, 11), Pagamento, 0.09, 0.55);

    struct {
        int codigo;
        TDateTime vencimento;
        bool valida;
        double jam;
    } casos[] = {
        {407, Dt(2024, 3, 8), true, 1.60},  {408, Dt(2024, 3, 8), true, 1.60},
        {400, Dt(2024, 3, 8), true, 8.00},  {407, Dt(2024, 3, 10), true, 1.60},  // a Sunday: the guide of the 8th
        {406, Dt(2024, 3, 8), false, 0},    {407, Dt(2024, 3, 11), false, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 vencendo em %2").arg(c.codigo).arg(Datas::Dia(c.vencimento)).toStdString());
        const TParcelaCalculo p = Calcular(c.codigo, 'N', 'N', 1000, QStringLiteral("I1"), marco, 1,
                                           Dt(2024, 2, 26), c.vencimento + 1, c.vencimento);
        EXPECT_EQ(p.Valida, c.valida);
        EXPECT_EQ(p.Jam, c.jam);
    }
}

TEST_F(Parcela, JurosSoComDoisMesesDeEdicaoAposACompetencia)
{
    // Edition May 2024: competence March 2024 takes interest, April does not.
    dados.InserirSimplificado(Edital, Dt(2024, 3, 1), 0.02);
    dados.InserirGuia(Edital, Dt(2024, 5, 13), Pagamento, 0.09, 0.55);
    const TParcelaCalculo marco = Calcular(407, 'N', 'N', 1000, QStringLiteral("I1"), Dt(2024, 3, 1), 1,
                                           Dt(2024, 3, 1), Vencimento + 1);
    EXPECT_EQ(marco.Jam, 1.60);
    const TParcelaCalculo abril = Calcular(407, 'N', 'N', 1000, QStringLiteral("I1"), Dt(2024, 4, 1), 1,
                                           Dt(2024, 4, 1), Dt(2024, 5, 14), Dt(2024, 5, 13));
    EXPECT_TRUE(abril.Valida);
    EXPECT_EQ(abril.Jam, 0);
}

TEST_F(Parcela, IndicePelaTabelaProRataQuandoVenceNoVencimentoNormalOuDepois)
{
    // Competence April 2024 (one month before the edition): the pro-rata index
    // of one month, no simplified factor and no interest.
    dados.InserirProRata(Edital, Pagamento, 0.5, 0.0875, 0.01);
    const TDateTime abril = Dt(2024, 4, 1);
    const TParcelaCalculo p = Calcular(406, 'N', 'N', 1000, QStringLiteral("I1"), abril, 1, Dt(2024, 5, 2),
                                       Vencimento, Vencimento);
    ASSERT_TRUE(p.Valida);
    Conferir(p, {80, 0, 0, 0, 7.50, 80});
}

TEST_F(Parcela, FalhasDeIndiceEValorNegativo)
{
    const TDateTime semGuia = Dt(2024, 5, 9);
    dados.InserirGuia(Edital, Dt(2024, 5, 8), Pagamento, 0, 0);
    dados.InserirGuia(Edital, Dt(2024, 5, 7), Pagamento, 0.05, 0.55);
    struct {
        const char* nome;
        int codigo;
        TDateTime competencia;
        TDateTime normal;
        TDateTime vencimento;
        TDateTime opcao;
        int erro;
    } casos[] = {
        {"sem linha de índice de guia", 406, Jun2005, semGuia + 1, semGuia, Opcao, 0},
        {"índice de guia zero", 406, Jun2005, Dt(2024, 5, 9), Dt(2024, 5, 8), Opcao, ErroIndiceCorrecao},
        {"multa sem linha de índice", 400, Jun2005, semGuia + 1, semGuia, Opcao, ErroIndiceCorrecao},
        {"multa com índice zero", 400, Jun2005, Dt(2024, 5, 9), Dt(2024, 5, 8), Opcao, ErroIndiceCorrecao},
        {"sem linha pró-rata", 407, Jun2005, Vencimento, Vencimento, Opcao, ErroIndiceCorrecao},
        {"sem linha de juros", 406, Dt(2005, 7, 1), Vencimento + 1, Vencimento, Opcao, 0},
        {"opção anterior a 1967 não tem juros", 406, Jun2005, Vencimento + 1, Vencimento, Dt(1966, 12, 31), 0},
        {"índice menor que o depósito: encargos negativos", 406, Jun2005, Dt(2024, 5, 8), Dt(2024, 5, 7), Opcao,
         ErroValorNegativo},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const TParcelaCalculo p = calculo.CalcularParcela(c.codigo, QLatin1Char('N'), QLatin1Char('N'), 1000,
                                                          QStringLiteral("I1"), c.competencia, 1, c.normal,
                                                          c.vencimento, Pagamento, c.opcao, Edital, Dt(2010, 1, 4));
        EXPECT_FALSE(p.Valida);
        EXPECT_EQ(calculo.CodigoErro(), c.erro);
    }
    // The code is cleared by the next computation.
    EXPECT_TRUE(Calcular(406, 'N', 'S', 1000, QStringLiteral("I1"), Jun2005, 1, Dt(2010, 1, 4)).Valida);
    EXPECT_EQ(calculo.CodigoErro(), 0);
}

TEST_F(Parcela, JurosAusenteRegistraInconsistencia372)
{
    const TParcelaCalculo p = Calcular(406, 'N', 'N', 1000, QStringLiteral("I1"), Dt(2005, 7, 1), 1,
                                       Dt(2010, 1, 4));
    EXPECT_FALSE(p.Valida);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO "
                                          "WHERE NU_MENSAGEM = 372 AND NU_ARQUIVO = 3")),
              1);
}

TEST_F(Parcela, DiferencaDeValoresTruncadosArredondadaAoCentavo)
{
    // 81.21 - (80.01 + 1.20) is -1.4e-14 in binary: the late charges are 0.00,
    // not a negative amount that fails the component.
    const TDateTime vencimento = Dt(2024, 5, 9);
    dados.InserirGuia(Edital, vencimento, Pagamento, 0.081198633, 0.55);
    dados.InserirSimplificado(Edital, Dt(2005, 7, 1), 0.015);
    const TParcelaCalculo p = Calcular(406, 'N', 'N', 1000.14, QStringLiteral("I1"), Dt(2005, 7, 1), 1,
                                       Dt(2010, 1, 4), vencimento + 1, vencimento);
    EXPECT_TRUE(p.Valida);
    EXPECT_EQ(calculo.CodigoErro(), 0);
    Conferir(p, {80.01, 1.20, 0, 0, 0, 81.21});
    EXPECT_FALSE(std::signbit(p.Multa));
}

TEST(ValidarParcela, CadaValorNegativoInvalida)
{
    struct {
        const char* nome;
        double TParcelaCalculo::*campo;
    } campos[] = {
        {"depósito", &TParcelaCalculo::Deposito},
        {"juros", &TParcelaCalculo::Jam},
        {"contribuição", &TParcelaCalculo::Contribuicao},
        {"encargos da contribuição", &TParcelaCalculo::MultaContribuicao},
        {"encargos", &TParcelaCalculo::Multa},
        {"base", &TParcelaCalculo::Base},
        {"base da multa", &TParcelaCalculo::BaseMulta},
    };
    BancoTeste banco;
    TCalculo calculo;
    TParcelaCalculo zerada;
    EXPECT_TRUE(calculo.ValidarParcela(zerada));
    for (const auto& c : campos) {
        SCOPED_TRACE(c.nome);
        TParcelaCalculo p;
        p.*c.campo = -0.01;
        EXPECT_FALSE(calculo.ValidarParcela(p));
        p.*c.campo = 0.01;
        EXPECT_TRUE(calculo.ValidarParcela(p));
    }
    // The balance interest is not an amount of the component.
    TParcelaCalculo juros;
    juros.JamSaldo = -1;
    EXPECT_TRUE(calculo.ValidarParcela(juros));
}
