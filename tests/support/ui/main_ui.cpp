// Entry of the window tests: a QApplication on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

#include "MotorResidente.h"

int main(int argc, char** argv)
{
    ManterMotorCarregado();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
