// The rate table read once answers the category minimums exactly as the
// query of each value does.
#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "ImpressaoQt.h"
#include "indices/unIndices.h"

TEST(TabelaMinimos, IgualAConsultaDeCadaValor)
{
    BancoTeste banco;
    banco.Exec(QStringLiteral("INSERT INTO SFGTBT14_ALIQUOTA_CALCULO_DPSTO (NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, "
                              "MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA, VR_REMUNERACAO_MINIMA, VR_SALDO_RESCISORIO_MINIMO) "
                              "VALUES (1, 2015, 3, 8, 788, 1.5)"));
    const TTabelaAliquotas tabela(&banco.Conexao());
    const struct {
        int categoria;
        TDateTime data;
    } casos[] = {
        {1, Datas::Codificar(2015, 2, 28)}, {1, Datas::Codificar(2015, 3, 1)}, {1, Datas::Codificar(1966, 12, 31)},
        {4, Datas::Codificar(2003, 1, 31)}, {4, Datas::Codificar(2003, 2, 1)}, {7, Datas::Codificar(2000, 12, 1)},
        {99, Datas::Codificar(2015, 3, 1)}, {1, DataNula},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.categoria);
        SCOPED_TRACE(c.data);
        const auto lida = tabela.Minimos(c.categoria, c.data);
        const auto consultada = ValoresMinimos(c.categoria, c.data, &banco.Conexao());
        ASSERT_EQ(lida.has_value(), consultada.has_value());
        if (!lida)
            continue;
        EXPECT_EQ(lida->Aliquota, consultada->Aliquota);
        EXPECT_EQ(lida->RemuneracaoMinima, consultada->RemuneracaoMinima);
        EXPECT_EQ(lida->SaldoRescisorioMinimo, consultada->SaldoRescisorioMinimo);
    }
    EXPECT_EQ(tabela.Minimos(1, Datas::Codificar(2015, 3, 1))->RemuneracaoMinima, 788);
    EXPECT_FALSE(tabela.Minimos(1, Datas::Codificar(1966, 12, 31)).has_value());
}
