// A whole link: the reference case (all on time) and its variants, a late link with
// every kind of index, the contribution flags, the balance interest, the
// collective agreement, and the results stored by CalcularEGravar.
#include <QString>
#include <functional>

#include "FixtureCalculo.h"
#include "calculation/unTCalculo.h"
#include "registry/UnRescisao.h"

namespace {

class Preparar : public FixtureCalculo {
protected:
    // Builds the calculator after the rows are in, as a caller would.
    bool Calcular(const TCasoVinculo& caso, TDateTime pagamento)
    {
        dados.InserirVinculo(caso);
        dados.AbrirRecolhimento(pagamento);
        calculo = std::make_unique<TCalculo>();
        return calculo->Preparar(caso.Chave);
    }
    const TParcelaCalculo& P(int codigo) const { return calculo->Parcela(codigo); }
    QString Flags() const
    {
        QString flags;
        for (int codigo : CodigosParcela)
            flags += P(codigo).Contribui;
        return flags;
    }

    std::unique_ptr<TCalculo> calculo;
};

struct TEsperadoParcela {
    TDateTime DataDevida;
    double Deposito, Jam, Multa, Contribuicao, MultaContribuicao;
};

void Conferir(const TParcelaCalculo& p, const TEsperadoParcela& e)
{
    SCOPED_TRACE(p.Codigo);
    EXPECT_TRUE(p.Valida);
    EXPECT_EQ(p.DataDevida, e.DataDevida);
    EXPECT_EQ(p.Deposito, e.Deposito);
    EXPECT_EQ(p.Jam, e.Jam);
    EXPECT_EQ(p.Multa, e.Multa);
    EXPECT_EQ(p.Contribuicao, e.Contribuicao);
    EXPECT_EQ(p.MultaContribuicao, e.MultaContribuicao);
}

// The late link: terminated Friday 15/03/2024 with the notice indemnified,
// paid on Wednesday 10/04/2024 (edition of April 2024), nothing on time. Its
// balance came from the bank with interest last credited in February.
//  406 (Feb 2024, due 07/03): pro-rata of two months 0.085 x simplified 1.02,
//      interest 0.003 -> total 260.10 = 240.00 + 0.72 + 19.38
//  407 (Mar 2024, due 25/03, regular due 05/04): guide index 0.0812, no
//      interest yet -> 121.80 = 120.00 + 1.80
//  408 no notice amount: all 0, no due date
//  400 balance 10,000.00 + interest 0.004 (January) = 10,040.00, + complements
//      100.00, + 240.72 + 120.00 = 10,500.72; fine index 0.41, from 2020 no
//      contribution: 4,305.29 = 4,200.28 + 105.01
class Atrasado : public Preparar {
protected:
    Atrasado()
    {
        caso.Rescisao = Dt(2024, 3, 15);
        caso.RemuneracaoAnterior = 3000;
        caso.RemuneracaoRescisao = 1500;
        caso.AvisoPrevio = 0;
        caso.Origem = QStringLiteral("C");
        caso.Complemento = 100;
        dados.InserirProRata(edital, pagamento, 0.085, 0.5, 0.5);
        dados.InserirSimplificado(edital, Dt(2024, 2, 1), 0.003, 1.02, 9);
        dados.InserirSimplificado(edital, Dt(2024, 1, 1), 0.004);
        dados.InserirGuia(edital, Dt(2024, 3, 25), pagamento, 0.0812, 0.41);
    }

    const TDateTime pagamento = Dt(2024, 4, 10);
    const TDateTime edital = Dt(2024, 4, 1);
    TCasoVinculo caso;
};

}  // namespace

TEST_F(Preparar, CasoDeReferenciaTudoEmDia)
{
    ASSERT_TRUE(Calcular(TCasoVinculo{}, Dt(2015, 3, 6)));
    EXPECT_EQ(calculo->CodigoErro(), 0);
    Conferir(P(406), {Dt(2015, 3, 6), 160, 0, 0, 0, 0});
    Conferir(P(407), {Dt(2015, 3, 12), 120, 0, 0, 0, 0});
    Conferir(P(408), {Dt(2015, 3, 12), 160, 0, 0, 0, 0});
    Conferir(P(400), {Dt(2015, 3, 12), 4176, 0, 0, 1044, 0});
    EXPECT_EQ(P(400).BaseMulta, 10440);
    EXPECT_EQ(Flags(), QStringLiteral("NNNS"));
    for (int codigo : CodigosParcela)
        EXPECT_EQ(P(codigo).EmDia, QLatin1Char('S'));
    EXPECT_EQ(P(406).Competencia, Dt(2015, 2, 1));
    EXPECT_EQ(P(400).Competencia, Dt(2015, 3, 1));
    EXPECT_EQ(calculo->ValorTotal(), 5660.00);
}

TEST_F(Preparar, VariantesDoCasoDeReferencia)
{
    struct {
        const char* nome;
        std::function<void(TCasoVinculo&)> ajuste;
        double total;
        std::function<void(const TCalculo&)> conferir;
    } casos[] = {
        {"sem remuneração anterior: 406 zerada, sem vencimento, ainda válida",
         [](TCasoVinculo& c) { c.RemuneracaoAnterior = 0; }, 120 + 160 + 5140,
         [](const TCalculo& k) {
             EXPECT_EQ(k.Parcela(406).DataDevida, DataNula);
             EXPECT_EQ(k.Parcela(406).Deposito, 0);
             EXPECT_EQ(k.Parcela(400).BaseMulta, 10280);
         }},
        {"movimento sem multa (I3): 400 zerada e sem vencimento",
         [](TCasoVinculo& c) { c.Movimento = QStringLiteral("I3"); }, 440,
         [](const TCalculo& k) {
             EXPECT_EQ(k.Parcela(400).DataDevida, DataNula);
             EXPECT_EQ(k.Parcela(400).BaseMulta, 0);
             EXPECT_EQ(k.Parcela(400).Deposito, 0);
         }},
        {"I2: multa de 20% sem contribuição", [](TCasoVinculo& c) { c.Movimento = QStringLiteral("I2"); },
         440 + 2088, [](const TCalculo& k) { EXPECT_EQ(k.Parcela(400).Contribuicao, 0); }},
        {"complementos entram na base da multa", [](TCasoVinculo& c) { c.Complemento = 60; }, 5660 + 30,
         [](const TCalculo& k) { EXPECT_EQ(k.Parcela(400).BaseMulta, 10500); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        BancoTeste outro;  // each variant on its own database
        DadosCalculo d(outro.Conexao());
        TCasoVinculo caso;
        c.ajuste(caso);
        d.InserirVinculo(caso);
        d.AbrirRecolhimento(Dt(2015, 3, 6));
        TCalculo k;
        EXPECT_TRUE(k.Preparar(caso.Chave));
        EXPECT_EQ(k.ValorTotal(), c.total);
        c.conferir(k);
    }
}

TEST_F(Preparar, PagamentoNoVencimentoEmDiaUmDiaDepoisAtrasado)
{
    // 406 falls due on 06/03/2015; paid on the 7th it is late and, with no
    // index loaded, cannot be priced: the calculation stops there.
    ASSERT_FALSE(Calcular(TCasoVinculo{}, Dt(2015, 3, 7)));
    EXPECT_EQ(P(406).EmDia, QLatin1Char('N'));
    EXPECT_FALSE(P(406).Valida);
    EXPECT_EQ(calculo->CodigoErro(), ErroIndiceCorrecao);
    // The components after the failure keep what they held.
    EXPECT_EQ(P(407).Deposito, 0);
    EXPECT_TRUE(P(407).Valida);
}

TEST_F(Atrasado, VinculoAtrasadoComTodosOsIndices)
{
    dados.InserirConta(caso.Chave, 777, QStringLiteral("0"), Dt(2024, 2, 10));
    ASSERT_TRUE(Calcular(caso, pagamento));
    Conferir(P(406), {Dt(2024, 3, 7), 240, 0.72, 19.38, 0, 0});
    Conferir(P(407), {Dt(2024, 3, 25), 120, 0, 1.80, 0, 0});
    Conferir(P(408), {DataNula, 0, 0, 0, 0, 0});
    Conferir(P(400), {Dt(2024, 3, 25), 4200.28, 0, 105.01, 0, 0});
    EXPECT_EQ(calculo->JamSaldo(), 40.00);
    EXPECT_EQ(P(400).JamSaldo, 40.00);
    EXPECT_EQ(P(400).BaseMulta, 10500.72);
    EXPECT_EQ(Flags(), QStringLiteral("NNNS"));
    EXPECT_EQ(P(406).VencimentoNormal, Dt(2024, 3, 7));
    EXPECT_EQ(P(407).VencimentoNormal, Dt(2024, 4, 5));
    EXPECT_EQ(calculo->ValorTotal(), 4687.19);
}

TEST_F(Atrasado, JurosDoSaldoConformeASituacaoDaConta)
{
    // Only an account outside situation 3 gives the interest-credit date; an
    // account in the normal situation 0, stored as 0 or left empty, counts.
    struct {
        const char* nome;
        QString situacao;
        double jam;
    } casos[] = {{"situação 0", QStringLiteral("0"), 40}, {"situação vazia", QString(), 40},
                 {"situação 1", QStringLiteral("1"), 40}, {"situação 3", QStringLiteral("3"), 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        BancoTeste outro;
        DadosCalculo d(outro.Conexao());
        d.InserirProRata(edital, pagamento, 0.085, 0.5, 0.5);
        d.InserirSimplificado(edital, Dt(2024, 2, 1), 0.003, 1.02, 9);
        d.InserirSimplificado(edital, Dt(2024, 1, 1), 0.004);
        d.InserirGuia(edital, Dt(2024, 3, 25), pagamento, 0.0812, 0.41);
        d.InserirVinculo(caso);
        d.InserirConta(caso.Chave, 777, c.situacao, Dt(2024, 2, 10));
        d.AbrirRecolhimento(pagamento);
        TCalculo k;
        ASSERT_TRUE(k.Preparar(caso.Chave));
        EXPECT_EQ(k.JamSaldo(), c.jam);
    }
}

TEST_F(Atrasado, JurosDoSaldoSoComCreditoAnteriorAoMesDoEdital)
{
    dados.InserirConta(caso.Chave, 777, QStringLiteral("0"), Dt(2024, 4, 2));
    ASSERT_TRUE(Calcular(caso, pagamento));
    EXPECT_EQ(calculo->JamSaldo(), 0);
    EXPECT_EQ(P(400).BaseMulta, 10460.72);
}

TEST_F(Atrasado, SaldoDigitadoNaoRendeJuros)
{
    caso.Origem = QStringLiteral("N");
    dados.InserirConta(caso.Chave, 777, QStringLiteral("0"), Dt(2024, 2, 10));
    ASSERT_TRUE(Calcular(caso, pagamento));
    EXPECT_EQ(calculo->JamSaldo(), 0);
    EXPECT_EQ(P(400).BaseMulta, 10460.72);
}

TEST_F(Atrasado, JurosDoSaldoSemIndiceFalhaCom372)
{
    // Credited in December: the interest of November has no row. The marker
    // is never used as a factor; the fine fails instead.
    dados.InserirConta(caso.Chave, 777, QStringLiteral("0"), Dt(2023, 12, 5));
    EXPECT_FALSE(Calcular(caso, pagamento));
    EXPECT_EQ(calculo->CodigoErro(), ErroIndiceCorrecao);
    EXPECT_TRUE(P(406).Valida);
    EXPECT_TRUE(P(407).Valida);
    EXPECT_FALSE(P(400).Valida);
    EXPECT_EQ(P(400).Deposito, 0);
    EXPECT_EQ(calculo->JamSaldo(), 0);
    // The missing index is recorded for the closing report, naming the link.
    auto inc = banco.Conexao().OpenQuery(QStringLiteral(
        "SELECT NU_ARQUIVO, CO_PIS_INCONSISTENCIA, NO_RAZAO_SOCIAL FROM SFGTBG18_INCONSISTENCIA_ARQUIVO "
        "WHERE NU_MENSAGEM = 372"));
    ASSERT_EQ(inc->RecordCount(), 1);
    EXPECT_EQ(inc->Field(0).AsInteger(), 3);
    EXPECT_EQ(inc->Field(1).AsString().trimmed(), QString::number(caso.Chave.PIS));
    EXPECT_EQ(inc->Field(2).AsString().trimmed(), QStringLiteral("EMPRESA D'OESTE"));
    // Nothing is stored for it.
    EXPECT_EQ(calculo->CalcularEGravar(caso.Chave), -1);
    EXPECT_FALSE(dados.Valor(QStringLiteral("SELECT VR_DEPOSITO_ANTERIOR_RESCISAO FROM SFGTBG06_INFORMACAO_RESCISAO")));
}

TEST_F(Atrasado, CalcularEGravarGravaAs24ColunasEOsJurosDoSaldo)
{
    dados.InserirConta(caso.Chave, 777, QStringLiteral("0"), Dt(2024, 2, 10));
    dados.InserirVinculo(caso);
    dados.AbrirRecolhimento(pagamento);
    TCalculo k;
    EXPECT_EQ(k.CalcularEGravar(caso.Chave), 4687.19);

    auto linha = banco.Conexao().OpenQuery(QStringLiteral("SELECT * FROM SFGTBG06_INFORMACAO_RESCISAO WHERE ")
                                           + caso.Chave.Condicao());
    ASSERT_EQ(linha->RecordCount(), 1);
    const auto data = [&linha](const char* coluna) {
        const TCampo campo = linha->FieldByName(QLatin1String(coluna));
        return campo.IsNull() ? DataNula : campo.AsDateTime();
    };
    const auto valor = [&linha](const char* coluna) { return linha->FieldByName(QLatin1String(coluna)).AsFloat(); };
    struct {
        const char* coluna;
        double esperado;
    } valores[] = {
        {"VR_JAM_SALDO_RESCISORIO", 40},
        {"VR_DEPOSITO_ANTERIOR_RESCISAO", 240}, {"VR_JAM_ANTERIOR_RESCISAO", 0.72},
        {"VR_MULTA_ANTERIOR_RESCISAO", 19.38},  {"VR_CNTRO_ANTERIOR_RESCISAO", 0},
        {"VR_MULTA_CNTRO_ANTERIOR_RSCSO", 0},   {"VR_DEPOSITO_RESCISAO", 120},
        {"VR_JAM_RESCISAO", 0},                 {"VR_MULTA_RESCISAO", 1.80},
        {"VR_CNTRO_RESCISAO", 0},               {"VR_MULTA_CNTRO_RESCISAO", 0},
        {"VR_DEPOSITO_AVISO_PREVIO", 0},        {"VR_JAM_AVISO_PREVIO", 0},
        {"VR_MULTA_AVISO_PREVIO", 0},           {"VR_CNTRO_AVISO_PREVIO", 0},
        {"VR_MULTA_CNTRO_AVISO_PREVIO", 0},     {"VR_DEPOSITO_MULTA_RESCISORIA", 4200.28},
        {"VR_JAM_MULTA_RESCISORIA", 0},         {"VR_MULTA_MULTA_RESCISORIA", 105.01},
        {"VR_CNTRO_MULTA_RESCISORIA", 0},       {"VR_MULTA_CNTRO_MULTA_RESCISORIA", 0},
    };
    for (const auto& v : valores) {
        SCOPED_TRACE(v.coluna);
        // Zero is written as 0.00, not left empty.
        EXPECT_FALSE(linha->FieldByName(QLatin1String(v.coluna)).IsNull());
        EXPECT_EQ(valor(v.coluna), v.esperado);
    }
    EXPECT_EQ(data("DT_DEVIDA_ANTERIOR_RESCISAO"), Dt(2024, 3, 7));
    EXPECT_EQ(data("DT_DEVIDA_RESCISAO"), Dt(2024, 3, 25));
    EXPECT_EQ(data("DT_DEVIDA_AVISO_PREVIO"), DataNula);
    EXPECT_EQ(data("DT_DEVIDA_MULTA_RESCISORIA"), Dt(2024, 3, 25));

    // The termination information is reloaded with what was stored.
    EXPECT_EQ(k.Rescisao().AnteriorRescisao.Multa, 19.38);
    EXPECT_EQ(k.Rescisao().MultaRescisoria.Deposito, 4200.28);
    EXPECT_EQ(k.Rescisao().JamSaldoRescisorio, 40);
}

TEST_F(Preparar, DissidioDefineCompetenciasEBaseDaMulta)
{
    // Agreement signed on 20/04/2015, after the termination: everything falls
    // due on 07/05/2015, competences follow the agreement, the fine base is
    // the agreement value and the stored balance interest goes back to 0.
    TCasoVinculo caso;
    caso.DataDissidio = Dt(2015, 4, 20);
    caso.ValorDissidio = 5000;
    caso.Origem = QStringLiteral("C");
    caso.JamSaldoGravado = 12.34;
    dados.InserirConta(caso.Chave, 777, QStringLiteral("0"), Dt(2014, 6, 10));  // would need an index
    dados.InserirVinculo(caso);
    dados.AbrirRecolhimento(Dt(2015, 3, 6));
    TCalculo k;
    EXPECT_EQ(k.CalcularEGravar(caso.Chave), 160 + 120 + 160 + 2720);
    for (int codigo : CodigosParcela)
        EXPECT_EQ(k.Parcela(codigo).DataDevida, Dt(2015, 5, 7));
    EXPECT_EQ(k.Parcela(406).Competencia, Dt(2015, 3, 1));
    EXPECT_EQ(k.Parcela(407).Competencia, Dt(2015, 4, 1));
    EXPECT_EQ(k.Parcela(400).BaseMulta, 5440);
    EXPECT_EQ(k.JamSaldo(), 0);
    EXPECT_EQ(dados.Valor(QStringLiteral("SELECT VR_JAM_SALDO_RESCISORIO FROM SFGTBG06_INFORMACAO_RESCISAO")), 0.0);
}

TEST_F(Preparar, IndicadoresDeContribuicao)
{
    // Terminations in June 2005 (competences May and June, inside the 0.5%
    // window), paid on the first of the month so every component is on time.
    struct {
        const char* nome;
        std::function<void(TCasoVinculo&)> ajuste;
        const char* flags;  // 406, 407, 408, 400
    } casos[] = {
        {"empregador comum", [](TCasoVinculo&) {}, "SSSS"},
        {"FPAS 868", [](TCasoVinculo& c) { c.FPAS = 868; }, "NNNN"},
        {"categoria 6", [](TCasoVinculo& c) { c.Chave.Categoria = 6; }, "NNNN"},
        {"SIMPLES 5", [](TCasoVinculo& c) { c.Simples = 5; }, "NNNN"},
        {"SIMPLES 6", [](TCasoVinculo& c) { c.Simples = 6; }, "NNNN"},
        {"SIMPLES 2", [](TCasoVinculo& c) { c.Simples = 2; }, "NNNS"},
        {"FPAS 604, CEI, SIMPLES 1", [](TCasoVinculo& c) { c.FPAS = 604; c.Chave.TipoInscricao = 2; c.Chave.Inscricao = 111111111111; }, "NNNS"},
        {"FPAS 604, CEI, SIMPLES 3", [](TCasoVinculo& c) { c.FPAS = 604; c.Simples = 3; c.Chave.TipoInscricao = 2; c.Chave.Inscricao = 111111111111; }, "SSSS"},
        {"FPAS 604, CNPJ, SIMPLES 3", [](TCasoVinculo& c) { c.FPAS = 604; c.Simples = 3; }, "SSSS"},
        {"FPAS 604, CNPJ, SIMPLES 4", [](TCasoVinculo& c) { c.FPAS = 604; c.Simples = 4; }, "NNNS"},
        {"FPAS 604, CNPJ, SIMPLES 2", [](TCasoVinculo& c) { c.FPAS = 604; c.Simples = 2; }, "NNNS"},
        {"movimento I2: multa sem contribuição", [](TCasoVinculo& c) { c.Movimento = QStringLiteral("I2"); }, "SSSN"},
        {"movimento I5", [](TCasoVinculo& c) { c.Movimento = QStringLiteral("I5"); }, "NNNN"},
        {"movimento I6", [](TCasoVinculo& c) { c.Movimento = QStringLiteral("I6"); }, "NNNN"},
        {"código em minúsculas", [](TCasoVinculo& c) { c.Movimento = QStringLiteral("i1"); }, "SSSS"},
        {"rescisão em dezembro de 2001", [](TCasoVinculo& c) { c.Rescisao = Dt(2001, 12, 17); }, "NNNN"},
        {"rescisão em janeiro de 2002: competência anterior fora da janela",
         [](TCasoVinculo& c) { c.Rescisao = Dt(2002, 1, 15); }, "NSSS"},
        {"rescisão em janeiro de 2007: dezembro de 2006 ainda contribui",
         [](TCasoVinculo& c) { c.Rescisao = Dt(2007, 1, 15); }, "SNNS"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        BancoTeste outro;
        DadosCalculo d(outro.Conexao());
        TCasoVinculo caso;
        caso.Rescisao = Dt(2005, 6, 15);
        c.ajuste(caso);
        d.InserirVinculo(caso);
        d.AbrirRecolhimento(Datas::Codificar(Datas::Ano(caso.Rescisao), Datas::Mes(caso.Rescisao), 1));
        TCalculo k;
        ASSERT_TRUE(k.Preparar(caso.Chave));
        QString flags;
        for (int codigo : CodigosParcela)
            flags += k.Parcela(codigo).Contribui;
        EXPECT_EQ(flags, QString::fromLatin1(c.flags));
    }
}

TEST_F(Preparar, SemVinculoOuSemRecolhimentoNadaMuda)
{
    ASSERT_TRUE(Calcular(TCasoVinculo{}, Dt(2015, 3, 6)));
    TCasoVinculo outro;
    outro.Chave.PIS = 10000000001;
    EXPECT_FALSE(calculo->Preparar(outro.Chave));
    EXPECT_FALSE(calculo->Preparar(static_cast<const TVinculo*>(nullptr)));
    EXPECT_EQ(calculo->CalcularEGravar(outro.Chave), -1);
    EXPECT_EQ(calculo->ValorTotal(), 5660.00);  // the earlier results stand

    dados.Exec(QStringLiteral("DELETE FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
    EXPECT_EQ(calculo->DataPagamento(), DataNula);
    EXPECT_FALSE(calculo->Preparar(TCasoVinculo{}.Chave));
    EXPECT_EQ(calculo->ValorTotal(), 5660.00);
}

TEST_F(Preparar, FalhaAntesDasParcelasNaoHerdaCodigoDoVinculoAnterior)
{
    // A link due in January fails on its index; the next one, with a notice
    // type that has no due dates, fails too but with no error code of its own.
    TCasoVinculo tardio;
    tardio.Rescisao = Dt(2015, 1, 20);
    ASSERT_FALSE(Calcular(tardio, Dt(2015, 3, 6)));
    EXPECT_EQ(calculo->CodigoErro(), ErroIndiceCorrecao);
    TCasoVinculo avisoInvalido;
    avisoInvalido.Chave.PIS = 10000000003;
    avisoInvalido.Aviso = 5;
    dados.InserirVinculo(avisoInvalido);
    EXPECT_FALSE(calculo->Preparar(avisoInvalido.Chave));
    EXPECT_EQ(calculo->CodigoErro(), 0);
}

TEST_F(Preparar, PrepararPeloVinculoCarregado)
{
    dados.InserirVinculo(TCasoVinculo{});
    dados.AbrirRecolhimento(Dt(2015, 3, 6));
    TVinculo vinculo;
    ASSERT_TRUE(vinculo.CarregarPorChave(TCasoVinculo{}.Chave));
    TCalculo k;
    EXPECT_EQ(k.CalcularEGravar(&vinculo), 5660.00);
    EXPECT_EQ(dados.Valor(QStringLiteral("SELECT VR_CNTRO_MULTA_RESCISORIA FROM SFGTBG06_INFORMACAO_RESCISAO")),
              1044.0);
    EXPECT_EQ(dados.Valor(QStringLiteral("SELECT VR_JAM_SALDO_RESCISORIO FROM SFGTBG06_INFORMACAO_RESCISAO")), 0.0);
}
