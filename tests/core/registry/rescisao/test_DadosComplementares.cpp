// What the complementary-data screens store and read: a complement entered,
// altered or deleted together with the link's complement sum (all or
// nothing), the refusals with their message numbers, the totals of the
// summary, and the choice of the accounts of the rescission balance.
#include "FixtureRescisao.h"
#include "business/unNegocioVinculo.h"
#include "registry/unDadosComplementares.h"

using namespace DadosComplementares;

namespace {

const TDateTime Edital = Dt(2024, 5, 1);

class DadosComplementaresTeste : public FixtureRescisao {
protected:
    DadosComplementaresTeste() : m_pagamentoAnterior(Sistema::DataPagamentoRecolhimento)
    {
        banco.Exec(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                                  "IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 'COMERCIO D''OESTE LTDA', 'E')"));
        InserirTrabalhador(base.PIS, QStringLiteral("MARIA D'AVILA"));
        InserirVinculo(base);
        InserirRescisao(base, QStringLiteral("VR_SALDO_RESCISORIO, VR_JAM_SALDO_RESCISORIO, VR_DEPOSITO_ANTERIOR_RESCISAO, "
                                             "VR_JAM_ANTERIOR_RESCISAO, VR_DEPOSITO_CMPLO_SALDO"),
                        QStringLiteral("1000.00, 10.00, 80.00, 1.50, 5.55"));
        // Category 1 pays 8% (reference data); 2023-05 and 2023-07 carry
        // interest of 50%; 2023-06 has no row in the edition.
        InserirJuros(Edital, Dt(2023, 5, 1), 0, 0, 0, 0, 0, 0.5);
        InserirJuros(Edital, Dt(2023, 7, 1), 0, 0, 0, 0, 0, 0.5);
        Sistema::DataEdital = Edital;
        Sistema::DataPagamentoRecolhimento = Dt(2024, 5, 20);
    }
    ~DadosComplementaresTeste() override { Sistema::DataPagamentoRecolhimento = m_pagamentoAnterior; }

    static TChaveVinculo Chave(const TChaveTeste& chave)
    {
        return TChaveVinculo{chave.Tipo, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao};
    }

    qint64 Complementos(const TChaveTeste& chave)
    {
        return Contar(QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO"), chave.Condicao());
    }
    std::optional<double> Soma(const TChaveTeste& chave)
    {
        return Valor(QStringLiteral("SELECT VR_DEPOSITO_CMPLO_SALDO FROM SFGTBG06_INFORMACAO_RESCISAO WHERE ")
                     + chave.Condicao());
    }

    TChaveTeste base;

private:
    TDateTime m_pagamentoAnterior;
};

}  // namespace

TEST_F(DadosComplementaresTeste, IncluirGravaODepositoEASomaEOResumoMostraOsTotais)
{
    const TResultado primeiro = Incluir(Chave(base), 1, QStringLiteral("05"), QStringLiteral("2023"), 1000);
    ASSERT_TRUE(primeiro.Ok()) << primeiro.Codigo.toStdString();
    EXPECT_DOUBLE_EQ(primeiro.Deposito, 120.00);  // 8% of 1000, plus 50% interest on it
    ASSERT_TRUE(Incluir(Chave(base), 1, QStringLiteral("7"), QStringLiteral("2023"), 333.33).Ok());
    ASSERT_TRUE(Incluir(Chave(base), 3, QStringLiteral("05"), QStringLiteral("2023"), 100).Ok());

    EXPECT_EQ(Complementos(base), 3);
    EXPECT_DOUBLE_EQ(Soma(base).value_or(-1), 120.00 + 39.99 + 12.00);

    const TResumo resumo = Carregar(Chave(base));
    ASSERT_TRUE(resumo.Codigo.isEmpty());
    EXPECT_EQ(resumo.Empresa, QStringLiteral("11.222.333/0001-81 - COMERCIO D'OESTE LTDA"));
    EXPECT_EQ(resumo.Trabalhador, QStringLiteral("123.45678.91-9 - MARIA D'AVILA"));
    ASSERT_EQ(resumo.Linhas.size(), 3);
    EXPECT_EQ(resumo.LinhasDoTipo(1).size(), 2);
    EXPECT_EQ(resumo.LinhasDoTipo(1)[1].Competencia(), QStringLiteral("07/2023"));
    EXPECT_DOUBLE_EQ(resumo.Total(1), 159.99);
    EXPECT_DOUBLE_EQ(resumo.Total(2), 0);
    EXPECT_DOUBLE_EQ(resumo.Total(3), 12.00);
    EXPECT_DOUBLE_EQ(resumo.SaldoBaseJam, 1010.00);
    // An open link: the calculated deposits are not part of the total yet.
    EXPECT_FALSE(resumo.Fechado());
    EXPECT_DOUBLE_EQ(resumo.TotalSaldoBase(), 1010.00 + 159.99 + 12.00);
}

TEST_F(DadosComplementaresTeste, RecusasDeixamTudoComoEstava)
{
    TChaveTeste comDissidio = base;
    comDissidio.PIS = 17098765439;
    InserirVinculo(comDissidio);
    InserirRescisao(comDissidio, QStringLiteral("DT_DISSIDIO"), SqlData(Dt(2024, 6, 1)));
    TChaveTeste fechado = base;
    fechado.PIS = 12034567899;
    FixtureRescisao::TDadosVinculo dadosFechado;
    dadosFechado.Estado = QStringLiteral("2");
    InserirVinculo(fechado, dadosFechado);
    InserirRescisao(fechado);
    ASSERT_TRUE(Incluir(Chave(base), 2, QStringLiteral("05"), QStringLiteral("2023"), 1000).Ok());
    const qint64 antes = Complementos(base);

    struct Caso {
        const char* nome;
        TChaveTeste chave;
        int numero;
        const char* mes;
        const char* ano;
        double remuneracao;
        bool semPagamento;
        const char* codigo;
    } casos[] = {
        {"sem recolhimento aberto", base, 1, "05", "2023", 1000, true, "0062"},
        {"vínculo com dissídio", comDissidio, 1, "05", "2023", 1000, false, "0489"},
        {"vínculo fechado", fechado, 1, "05", "2023", 1000, false, "0521"},
        {"mês vazio", base, 1, "", "2023", 1000, false, "0278"},
        {"ano vazio", base, 1, "05", " ", 1000, false, "0279"},
        {"remuneração zero", base, 1, "05", "2023", 0, false, "0274"},
        {"mês 13", base, 1, "13", "2023", 1000, false, "0034"},
        {"ano de dois dígitos", base, 1, "05", "23", 1000, false, "0034"},
        {"1966", base, 1, "05", "1966", 1000, false, "0102"},
        {"antes da opção", base, 1, "02", "2010", 1000, false, "0395"},
        {"depois da rescisão", base, 1, "05", "2024", 1000, false, "0411"},
        {"mesma competência do mesmo tipo", base, 2, "5", "2023", 500, false, "0292"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Sistema::DataPagamentoRecolhimento = caso.semPagamento ? DataNula : Dt(2024, 5, 20);
        const TResultado resultado = Incluir(Chave(caso.chave), caso.numero, QString::fromLatin1(caso.mes),
                                             QString::fromLatin1(caso.ano), caso.remuneracao);
        EXPECT_EQ(resultado.Codigo, QString::fromLatin1(caso.codigo));
        EXPECT_EQ(Complementos(caso.chave), caso.chave.PIS == base.PIS ? antes : 0);
    }
    EXPECT_DOUBLE_EQ(Soma(base).value_or(-1), 120.00);
    // The same competence under another kind is a complement of its own.
    EXPECT_TRUE(Incluir(Chave(base), 1, QStringLiteral("05"), QStringLiteral("2023"), 1000).Ok());
}

TEST_F(DadosComplementaresTeste, DepositoSemIndiceERecusadoComACompetenciaEOEdital)
{
    const TResultado resultado = Incluir(Chave(base), 1, QStringLiteral("6"), QStringLiteral("2023"), 1000);
    EXPECT_EQ(resultado.Codigo, QStringLiteral("0372"));
    EXPECT_EQ(resultado.Argumentos, (QStringList{QStringLiteral("06/2023"), QStringLiteral("01/05/2024")}));
    EXPECT_EQ(Complementos(base), 0);
    EXPECT_DOUBLE_EQ(Soma(base).value_or(-1), 5.55);  // the stored sum is left alone
}

TEST_F(DadosComplementaresTeste, FalhaNaSomaDesfazAInclusao)
{
    banco.ProvocarFalha(QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO"), QStringLiteral("UPDATE"));
    const TResultado resultado = Incluir(Chave(base), 1, QStringLiteral("05"), QStringLiteral("2023"), 1000);
    EXPECT_EQ(resultado.Codigo, QStringLiteral("0144"));
    EXPECT_EQ(Complementos(base), 0);
    EXPECT_FALSE(Sistema::Conexao->InTransaction());
}

TEST_F(DadosComplementaresTeste, AlterarRecalculaEExcluirOUltimoDeixaASomaNula)
{
    ASSERT_TRUE(Incluir(Chave(base), 1, QStringLiteral("05"), QStringLiteral("2023"), 1000).Ok());
    TLinhaComplemento linha = Carregar(Chave(base)).Linhas.value(0);

    const TResultado alterado = Alterar(Chave(base), linha, 2000);
    ASSERT_TRUE(alterado.Ok()) << alterado.Codigo.toStdString();
    EXPECT_DOUBLE_EQ(alterado.Deposito, 240.00);
    EXPECT_DOUBLE_EQ(Soma(base).value_or(-1), 240.00);
    linha = Carregar(Chave(base)).Linhas.value(0);
    EXPECT_DOUBLE_EQ(linha.Remuneracao, 2000);

    TLinhaComplemento inexistente = linha;
    inexistente.Mes = 7;
    EXPECT_EQ(Alterar(Chave(base), inexistente, 10).Codigo, QStringLiteral("0092"));
    EXPECT_EQ(Alterar(Chave(base), linha, 0).Codigo, QStringLiteral("0274"));

    ASSERT_TRUE(Excluir(Chave(base), linha).Ok());
    EXPECT_EQ(Complementos(base), 0);
    EXPECT_FALSE(Soma(base).has_value());
    EXPECT_TRUE(Carregar(Chave(base)).Linhas.isEmpty());
}

TEST_F(DadosComplementaresTeste, VinculoFechadoSomaOsDepositosCalculadosENaoMuda)
{
    ASSERT_TRUE(Incluir(Chave(base), 1, QStringLiteral("05"), QStringLiteral("2023"), 1000).Ok());
    const TLinhaComplemento linha = Carregar(Chave(base)).Linhas.value(0);
    banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 3 WHERE ")
               + base.Condicao());

    const TResumo resumo = Carregar(Chave(base));
    EXPECT_TRUE(resumo.Fechado());
    EXPECT_DOUBLE_EQ(resumo.DepositoJamRuvo, 81.50);
    EXPECT_DOUBLE_EQ(resumo.TotalSaldoBase(), 1010.00 + 120.00 + 81.50);

    EXPECT_EQ(Excluir(Chave(base), linha).Codigo, CodigoVinculoFechado);
    EXPECT_EQ(Alterar(Chave(base), linha, 50).Codigo, CodigoVinculoFechado);
    EXPECT_EQ(Complementos(base), 1);
}

TEST_F(DadosComplementaresTeste, VinculoInexistente)
{
    TChaveTeste outro = base;
    outro.PIS = 19999999999;
    EXPECT_EQ(Carregar(Chave(outro)).Codigo, QStringLiteral("0092"));
    EXPECT_EQ(Incluir(Chave(outro), 1, QStringLiteral("05"), QStringLiteral("2023"), 1).Codigo,
              QStringLiteral("0092"));
}

TEST_F(DadosComplementaresTeste, ContasDoSaldoSomamAsBatidasEAsEscolhidas)
{
    auto conta = [this](qint64 numero, int situacao, int situacaoPis, double saldo) {
        banco.Exec(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                  "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_TIRVA, NU_SITUACAO_CONTA_EMPREGADO, "
                                  "NU_SITUACAO_PIS, VR_SALDO_RESCISORIO) VALUES (")
                   + base.Valores() + QStringLiteral(", %1, %2, %3, %4)").arg(numero).arg(situacao).arg(situacaoPis).arg(
                                          saldo, 0, 'f', 4));
    };
    conta(30, 0, 2, 300.0001);
    conta(10, 0, 1, 100.25);
    conta(20, 0, 2, 200.50);
    conta(40, 3, 0, 999);  // situation 3: never listed

    QString codigo;
    const QList<TContaSaldo> contas = Contas(Chave(base), &codigo);
    EXPECT_TRUE(codigo.isEmpty());
    ASSERT_EQ(contas.size(), 3);
    EXPECT_EQ(contas[0].NumeroConta, 10);
    EXPECT_TRUE(contas[0].Batida);
    EXPECT_FALSE(contas[1].Batida);

    struct Caso {
        const char* nome;
        QList<int> escolhidas;
        const char* codigo;
        double valor;
    } casos[] = {
        {"nada escolhido", {}, "0290", 0},
        {"uma batida escolhida", {0, 1}, "0287", 0},
        {"uma não batida", {1}, "", 300.75},
        {"as duas não batidas", {2, 1}, "", 600.75},
    };
    for (const Caso& caso : casos) {
        const TSomaContas soma = SomarContas(contas, caso.escolhidas);
        EXPECT_EQ(soma.Codigo, QString::fromLatin1(caso.codigo)) << caso.nome;
        EXPECT_DOUBLE_EQ(soma.Valor, caso.valor) << caso.nome;
    }
}
