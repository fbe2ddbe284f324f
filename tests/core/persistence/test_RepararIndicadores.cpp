// Repair of the vacancy-refill and payroll-loan flags of the links after an
// import or a restore.
#include <gtest/gtest.h>

#include <functional>

#include "BancoTeste.h"
#include "ImpressaoQt.h"
#include "persistence/unAtualizacaoBanco.h"

namespace {

class RepararIndicadores : public ::testing::Test {
public:
    // A link of the employer 1/11222333000181; flags given as SQL literals.
    void Vinculo(qint64 pis, const char* reposicao, const char* consignado, const char* admissao = "2015-03-02")
    {
        banco.Exec(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                  "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, IC_REPOSICAO_VAGAS, IC_CONSIGNADO) "
                                  "VALUES (1, 11222333000181, %1, 1, '%2', %3, %4)")
                       .arg(pis)
                       .arg(QLatin1String(admissao), QLatin1String(reposicao), QLatin1String(consignado)));
    }
    // The loan of a link; the contract date is an SQL literal ("Null" for none).
    void Emprestimo(qint64 pis, const char* dataContrato, const char* admissao = "2015-03-02")
    {
        banco.Exec(QStringLiteral("INSERT INTO SFGTBG22_EMPREGADO_CNSGTRA VALUES (1, 11222333000181, %1, 1, '%2', "
                                  "'00123', 'CT-77', %3)")
                       .arg(pis)
                       .arg(QLatin1String(admissao), QLatin1String(dataContrato)));
    }
    // PIS numbers with the flag set, in order.
    QString ComIndicador(const char* coluna)
    {
        auto d = banco.Conexao().OpenQuery(QStringLiteral("SELECT NU_PIS FROM SFGTBG04_VINCULO_EMPREGATICIO "
                                                          "WHERE %1 = 'S' ORDER BY NU_PIS")
                                               .arg(QLatin1String(coluna)));
        QStringList lista;
        for (; !d->Eof(); d->Next())
            lista << d->FieldByName("NU_PIS").AsString();
        return lista.join(',');
    }
    void Reparar() { TAtualizacaoBanco(banco.Conexao()).RepararIndicadores(); }

    BancoTeste banco;
};

}  // namespace

TEST_F(RepararIndicadores, ReposicaoDeVagasSempreLimpa)
{
    Vinculo(11, "'S'", "Null");
    Vinculo(12, "'N'", "Null");
    Vinculo(13, "Null", "Null");
    Vinculo(14, "'S'", "Null");
    Reparar();
    EXPECT_EQ(ComIndicador("IC_REPOSICAO_VAGAS"), "");
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_REPOSICAO_VAGAS = 'N'"), 3);
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_REPOSICAO_VAGAS IS NULL"), 1);
    EXPECT_FALSE(banco.Conexao().InTransaction());
}

// Loan flags stay only when the flagged link looked at has complete loan data;
// otherwise every flag goes.
TEST_F(RepararIndicadores, ConsignadoFicaSoComEmprestimoCompleto)
{
    struct Caso {
        const char* nome;
        std::function<void(RepararIndicadores&)> montar;
        const char* esperado;  // PIS numbers still flagged
    };
    const Caso casos[] = {
        {"nenhum marcado",
         [](RepararIndicadores& t) { t.Vinculo(21, "Null", "'N'"); t.Emprestimo(21, "'2020-01-01'"); }, ""},
        {"marcado com emprestimo completo",
         [](RepararIndicadores& t) { t.Vinculo(21, "Null", "'S'"); t.Vinculo(22, "Null", "'N'"); t.Emprestimo(21, "'2020-01-01'"); },
         "21"},
        {"dois marcados, ambos completos",
         [](RepararIndicadores& t) {
             t.Vinculo(21, "Null", "'S'"); t.Vinculo(22, "Null", "'S'");
             t.Emprestimo(21, "'2020-01-01'"); t.Emprestimo(22, "'2021-06-30'");
         },
         "21,22"},
        {"marcado sem emprestimo",
         [](RepararIndicadores& t) { t.Vinculo(21, "Null", "'S'"); }, ""},
        {"marcado com emprestimo sem data do contrato",
         [](RepararIndicadores& t) { t.Vinculo(21, "Null", "'S'"); t.Emprestimo(21, "Null"); }, ""},
        {"emprestimo de outro vinculo do mesmo trabalhador",
         [](RepararIndicadores& t) {
             t.Vinculo(21, "Null", "'S'");
             t.Vinculo(21, "Null", "'N'", "2010-01-04");
             t.Emprestimo(21, "'2020-01-01'", "2010-01-04");
         },
         ""},
        {"dois marcados, ambos incompletos",
         [](RepararIndicadores& t) { t.Vinculo(21, "Null", "'S'"); t.Vinculo(22, "Null", "'S'"); t.Emprestimo(22, "Null"); },
         ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        banco.Exec("DELETE FROM SFGTBG22_EMPREGADO_CNSGTRA");
        banco.Exec("DELETE FROM SFGTBG04_VINCULO_EMPREGATICIO");
        caso.montar(*this);
        Reparar();
        EXPECT_EQ(ComIndicador("IC_CONSIGNADO"), caso.esperado);
    }
}

// Which flagged link is looked at depends on the engine's order, but the
// outcome is all or nothing, never some flags kept and others cleared.
TEST_F(RepararIndicadores, ConsignadoMistoTudoOuNada)
{
    Vinculo(31, "Null", "'S'");
    Vinculo(32, "Null", "'S'");
    Vinculo(33, "Null", "'S'");
    Emprestimo(32, "'2020-01-01'");
    Reparar();
    const QString restantes = ComIndicador("IC_CONSIGNADO");
    EXPECT_TRUE(restantes == "" || restantes == "31,32,33") << qPrintable(restantes);
}

TEST_F(RepararIndicadores, SemVinculosNadaFalha)
{
    EXPECT_NO_THROW(Reparar());
    EXPECT_FALSE(banco.Conexao().InTransaction());
}
