// Entry of the business-layer tests: no window system, a QCoreApplication,
// and the stand-in as the bank's component, as the programs install it.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "DadosUsuarioTeste.h"
#include "MotorResidente.h"
#include "standin/unComponenteLocal.h"

int main(int argc, char** argv)
{
    ManterMotorCarregado();
    TDadosUsuarioTeste dadosUsuario;
    QCoreApplication app(argc, argv);
    InstalarComponenteLocal();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
