// The program ends on SIGTERM, Ctrl-C or a closed terminal, also once the
// engine inside it is running (the engine takes those signals for itself and
// would keep the program alive, holding its files, until a kill).
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

namespace {

// A portable copy of the program: the host and its library beside DALK/ with
// a new database and the default switches.
bool CopiaPortatil(const QString& pasta)
{
    const QDir build(QStringLiteral(RUVO_TOOLS_DIR "/.."));
    QDir destino(pasta);
    return QFile::copy(build.filePath(QStringLiteral("ruvo")), destino.filePath(QStringLiteral("ruvo")))
           && QFile::copy(build.filePath(QStringLiteral("libruvo.so")), destino.filePath(QStringLiteral("libruvo.so")))
           && destino.mkpath(QStringLiteral("DALK/BD"))
           && QFile::copy(QStringLiteral(RUVO_TEMPLATE_DB), destino.filePath(QStringLiteral("DALK/BD/RUVO.FDB")))
           && QFile::setPermissions(destino.filePath(QStringLiteral("DALK/BD/RUVO.FDB")),
                                    QFile::ReadOwner | QFile::WriteOwner)
           && [&] {
                  QFile ini(destino.filePath(QStringLiteral("DALK/DALK.ini")));
                  return ini.open(QIODevice::WriteOnly) && ini.write("GRAVA_ARQUIVO=N\r\n") > 0;
              }();
}

// Whether the process has the engine loaded (it has opened the database).
bool MotorCarregado(qint64 pid)
{
    QFile mapas(QStringLiteral("/proc/%1/maps").arg(pid));
    return mapas.open(QIODevice::ReadOnly) && mapas.readAll().contains("libEngine12.so");
}

}  // namespace

TEST(Interrupcao, ProgramaTerminaPorSinalComOBancoAberto)
{
    for (const int sinal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sinal);
        QTemporaryDir pasta;
        ASSERT_TRUE(CopiaPortatil(pasta.path()));
        QProcess programa;
        programa.setProgram(QDir(pasta.path()).filePath(QStringLiteral("ruvo")));
        programa.setProcessChannelMode(QProcess::MergedChannels);
        programa.start();
        ASSERT_TRUE(programa.waitForStarted(10000));

        QElapsedTimer relogio;
        relogio.start();
        while (!MotorCarregado(programa.processId()) && relogio.elapsed() < 60000
               && programa.state() == QProcess::Running)
            QThread::msleep(50);
        ASSERT_TRUE(MotorCarregado(programa.processId())) << programa.readAll().toStdString();
        // The first-run window is up and waiting for the clerk.
        QThread::msleep(300);
        ASSERT_EQ(programa.state(), QProcess::Running) << programa.readAll().toStdString();

        ::kill(static_cast<pid_t>(programa.processId()), sinal);
        const bool terminou = programa.waitForFinished(15000);
        if (!terminou) {
            programa.kill();
            programa.waitForFinished();
        }
        EXPECT_TRUE(terminou) << "the program went on after the signal";
        EXPECT_EQ(programa.exitCode(), 128 + sinal);
        EXPECT_TRUE(programa.readAll().contains("encerrado por sinal"));
    }
}
