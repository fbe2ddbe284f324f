// Taking links out of the movement from the command line, as the main
// window's "Desmarcar Participação" and "Retirar Fechamento" do: a removal
// shows what it erases and changes nothing until it is confirmed.
#include <gtest/gtest.h>

#include "RetornoTeste.h"
#include "RuvoCliTeste.h"

namespace {

using RetornoTeste::TSaida;

class RuvoCliRetirar : public RuvoCliTeste {};

TEST_F(RuvoCliRetirar, DesmarcarTiraOsParticipantes)
{
    TSaida s = Cli({QStringLiteral("abrir"), QStringLiteral("--pagamento"), QStringLiteral("06/03/2015")});
    ASSERT_EQ(s.Codigo, 0) << Texto(s);
    s = Cli({QStringLiteral("marcar")});
    ASSERT_EQ(s.Codigo, 0) << Texto(s);
    ASSERT_EQ(RetornoTeste::VinculosEmEstado(banco, 1), 2);

    s = Cli({QStringLiteral("desmarcar"), QStringLiteral("--vinculo"),
             QStringLiteral("1:12345678000195:12345678919:1:01/03/2010")});
    EXPECT_EQ(s.Codigo, 0) << Texto(s);
    EXPECT_EQ(s.Linhas, QStringList{QStringLiteral("desmarcado;1;12345678000195;12345678919;1;01/03/2010")}) << Texto(s);
    EXPECT_EQ(RetornoTeste::VinculosEmEstado(banco, 1), 1);

    s = Cli({QStringLiteral("desmarcar")});
    EXPECT_EQ(s.Codigo, 0) << Texto(s);
    EXPECT_EQ(RetornoTeste::VinculosEmEstado(banco, 0), 2);
}

TEST_F(RuvoCliRetirar, RetirarMostraOQueApagaESoApagaConfirmado)
{
    Fechar();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(RetornoTeste::VinculosEmEstado(banco, 2), 2);
    // A complement typed by hand goes with the closing.
    banco.Exec(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                              "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, "
                              "VR_REMUNERACAO) SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                              "DT_ADMISSAO_VINCULO, 1, 2014, 5, 1850.00 FROM SFGTBG04_VINCULO_EMPREGATICIO "
                              "WHERE NU_PIS = 12345678919"));

    // Without --confirmo: the question is shown, nothing changes.
    TSaida s = Cli({QStringLiteral("retirar")});
    EXPECT_EQ(s.Codigo, 1) << Texto(s);
    EXPECT_TRUE(s.Linhas.isEmpty()) << Texto(s);
    EXPECT_TRUE(s.Erros.contains(QStringLiteral("Confirma a retirada do fechamento de 2 vínculo(s)"))) << Texto(s);
    EXPECT_TRUE(s.Erros.contains(QStringLiteral("já está na TIRVA"))) << Texto(s);
    EXPECT_EQ(RetornoTeste::VinculosEmEstado(banco, 2), 2);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG07_COMPLEMENTO_SALDO")), 1);

    s = Cli({QStringLiteral("retirar"), QStringLiteral("--confirmo")});
    EXPECT_EQ(s.Codigo, 0) << Texto(s);
    EXPECT_EQ(s.Linhas.filter(QStringLiteral("retirado;1;12345678000195;")).size(), 2) << Texto(s);
    EXPECT_EQ(RetornoTeste::VinculosEmEstado(banco, 0), 2);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG07_COMPLEMENTO_SALDO")), 0);

    // Nothing left to remove.
    s = Cli({QStringLiteral("retirar"), QStringLiteral("--confirmo")});
    EXPECT_EQ(s.Codigo, 1) << Texto(s);
}

}  // namespace
