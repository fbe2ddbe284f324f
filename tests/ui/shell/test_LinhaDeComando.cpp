// The window program answers --version and --help on the terminal, as the
// tools do, and starts no window for them nor for an argument it does not
// know. Its display is one that cannot open: a window started by mistake
// fails at once instead of waiting for a clerk.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "unPrograma.h"

namespace {

struct TSaida {
    int Codigo = -1;
    QString Saida;
    QString Erros;
};

TSaida Ruvo(const QStringList& argumentos)
{
    QProcess programa;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nenhuma"));
    programa.setProcessEnvironment(ambiente);
    programa.start(QStringLiteral(RUVO_TOOLS_DIR "/../ruvo"), argumentos);
    TSaida saida;
    if (!programa.waitForFinished(20000)) {
        programa.kill();
        programa.waitForFinished();
        return saida;
    }
    if (programa.exitStatus() == QProcess::NormalExit)
        saida.Codigo = programa.exitCode();
    saida.Saida = QString::fromUtf8(programa.readAllStandardOutput());
    saida.Erros = QString::fromUtf8(programa.readAllStandardError());
    return saida;
}

TEST(LinhaDeComando, VersaoEAjudaSemJanela)
{
    const TSaida versao = Ruvo({QStringLiteral("--version")});
    EXPECT_EQ(versao.Codigo, 0) << versao.Erros.toStdString();
    EXPECT_EQ(versao.Saida, QStringLiteral("ruvo ") + QLatin1String(VersaoPrograma) + QLatin1Char('\n'));

    for (const QString& ajuda : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const TSaida uso = Ruvo({ajuda});
        EXPECT_EQ(uso.Codigo, 0) << ajuda.toStdString() << uso.Erros.toStdString();
        EXPECT_TRUE(uso.Saida.startsWith(QStringLiteral("uso: ruvo"))) << uso.Saida.toStdString();
        EXPECT_TRUE(uso.Saida.contains(QStringLiteral("--version"))) << uso.Saida.toStdString();
        EXPECT_TRUE(uso.Erros.isEmpty()) << uso.Erros.toStdString();
    }

    for (const QStringList& errado : {QStringList{QStringLiteral("--versao")}, QStringList{QStringLiteral("RUVO.FDB")},
                                      QStringList{QStringLiteral("--version"), QStringLiteral("--help")}}) {
        const TSaida uso = Ruvo(errado);
        EXPECT_EQ(uso.Codigo, 2) << errado.join(' ').toStdString() << uso.Erros.toStdString();
        EXPECT_TRUE(uso.Erros.startsWith(QStringLiteral("uso: ruvo"))) << uso.Erros.toStdString();
        EXPECT_TRUE(uso.Saida.isEmpty());
    }
}

}  // namespace
