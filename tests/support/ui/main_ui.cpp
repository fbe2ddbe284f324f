// Entry of the window tests: a QApplication on the offscreen platform, with
// one screen of 1366 by 768 (the smallest desktop the screens are made for)
// instead of the plugin's default square; the stand-in is the bank's
// component and printed reports open in the preview, as the window program
// installs them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "DadosUsuarioTeste.h"
#include "MotorResidente.h"
#include "standin/unComponenteLocal.h"
#include "uAplicacao.h"
#include "uQReportPreview.h"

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
        TAplicacao::PrepararLocaleSistema();  // as the window program, before the application
        QApplication app(argc, argv);
        InstalarComponenteLocal();
        InstalarPreview();
        ::testing::InitGoogleTest(&argc, argv);
        resultado = RUN_ALL_TESTS();
    }
    if (!configuracao.isEmpty())
        QFile::remove(configuracao);
    return resultado;
}
