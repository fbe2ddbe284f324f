// Entry of the business-layer tests: no window system, a QCoreApplication.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "DadosUsuarioTeste.h"
#include "MotorResidente.h"

int main(int argc, char** argv)
{
    ManterMotorCarregado();
    TDadosUsuarioTeste dadosUsuario;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
