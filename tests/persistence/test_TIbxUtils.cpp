#include <gtest/gtest.h>

#include "BancoTeste.h"

TEST(TIbxUtils, AbreOTemplate)
{
    BancoTeste banco;
    EXPECT_EQ(banco.Texto("SELECT CO_VERSAO_SISTEMA FROM SFGTBT22_PARAMETRO_SISTEMA"), "2.0.7");
}
