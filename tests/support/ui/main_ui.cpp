// Entry of the window tests: a QApplication on the offscreen platform, with
// one screen of 1366 by 768 (the smallest desktop the screens are made for)
// instead of the plugin's default square.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "DadosUsuarioTeste.h"
#include "MotorResidente.h"

int main(int argc, char** argv)
{
    ManterMotorCarregado();
    TDadosUsuarioTeste dadosUsuario;
    const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
    QString configuracao;
    if (plataforma.isEmpty() || plataforma == "offscreen") {
        configuracao = QDir::temp().filePath(QStringLiteral("ruvo-tela-%1.json").arg(QCoreApplication::applicationPid()));
        QFile arquivo(configuracao);
        if (arquivo.open(QIODevice::WriteOnly)) {
            arquivo.write(R"({"screens": [{"name": "tela", "x": 0, "y": 0, "width": 1366, "height": 768}]})");
            arquivo.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + configuracao.toLocal8Bit());
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    int resultado = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        resultado = RUN_ALL_TESTS();
    }
    if (!configuracao.isEmpty())
        QFile::remove(configuracao);
    return resultado;
}
