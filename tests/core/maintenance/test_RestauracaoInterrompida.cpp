// A restore killed at any moment leaves the database as it was: the process
// restoring a 10,000-link archive is killed (SIGKILL) at random moments, and
// after each kill the 24 tables equal their state before and the engine's
// full validation finds nothing wrong.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "RetratoBackup.h"
#include "unBackup.h"

namespace {

QStringList ArgumentosRestaurar(const QString& banco, const QString& temp, const QString& arquivo)
{
    return {QStringLiteral("restaurar"), QStringLiteral("--db"), banco, QStringLiteral("--temp"), temp, arquivo};
}

QString Cli() { return QStringLiteral(RUVO_TOOLS_DIR "/ruvo-cli"); }

TEST(RestauracaoInterrompida, MortaAQualquerMomentoDeixaOBancoComoEstava)
{
    BancoTeste banco;
    RoteiroInstalado roteiro;
    QTemporaryDir pasta;
    RetratoBackup::PopularGrande(banco, 10000);
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("grande.zip"));
    {
        TBackup backup(banco.Conexao());
        ASSERT_EQ(backup.GerarBackup(arquivo), QStringLiteral("0252")) << backup.Erro().toStdString();
    }
    // The register the restore would replace differs from the archive's.
    banco.Exec(QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET NO_EMPREGADO = 'ANTES DA RESTAURACAO'"));
    banco.Exec(QStringLiteral("DELETE FROM SFGTBG13_PROTOCOLO WHERE CO_PROTOCOLO LIKE 'PROT1%'"));
    const QStringList antes = RetratoBackup::Tabelas(banco.Conexao());
    banco.Liberar();

    // How long a whole restore takes, on a copy.
    const QString copia = QDir(pasta.path()).filePath(QStringLiteral("copia.fdb"));
    ASSERT_TRUE(QFile::copy(banco.CaminhoBanco(), copia));
    const QString temp = QDir(pasta.path()).filePath(QStringLiteral("temp"));
    QElapsedTimer relogio;
    relogio.start();
    {
        QProcess inteira;
        inteira.start(Cli(), ArgumentosRestaurar(copia, temp, arquivo));
        ASSERT_TRUE(inteira.waitForFinished(300000));
        ASSERT_EQ(inteira.exitCode(), 0) << inteira.readAllStandardError().toStdString();
    }
    const qint64 duracao = relogio.elapsed();
    std::printf("restauração inteira: %lld ms\n", static_cast<long long>(duracao));

    // The state before, to start again from when a restore ends before its kill.
    const QString original = QDir(pasta.path()).filePath(QStringLiteral("antes.fdb"));
    ASSERT_TRUE(QFile::copy(banco.CaminhoBanco(), original));

    // RUVO_MORTES lowers the count for the sanitizer runs; RUVO_SEMENTE replays a run.
    const int Mortes = qEnvironmentVariableIntValue("RUVO_MORTES") > 0 ? qEnvironmentVariableIntValue("RUVO_MORTES") : 25;
    const quint32 semente = qEnvironmentVariableIsSet("RUVO_SEMENTE")
                                ? static_cast<quint32>(qEnvironmentVariableIntValue("RUVO_SEMENTE"))
                                : QRandomGenerator::system()->generate();
    std::printf("semente: %u\n", semente);
    QRandomGenerator sorteio(semente);
    int mortes = 0;
    for (int tentativa = 0; mortes < Mortes && tentativa < 2 * Mortes; ++tentativa) {
        const int momento = static_cast<int>(sorteio.bounded(qMax<qint64>(duracao, 50)));
        QProcess processo;
        processo.start(Cli(), ArgumentosRestaurar(banco.CaminhoBanco(), temp, arquivo));
        ASSERT_TRUE(processo.waitForStarted());
        if (processo.waitForFinished(momento)) {
            // Done before the kill (the machine was faster this time): start again.
            ASSERT_TRUE(QFile::remove(banco.CaminhoBanco()));
            ASSERT_TRUE(QFile::copy(original, banco.CaminhoBanco()));
            continue;
        }
        ::kill(static_cast<pid_t>(processo.processId()), SIGKILL);
        processo.waitForFinished();
        ++mortes;

        // The engine's full check: pages left over by the dead process are
        // warnings; anything else is an error.
        QProcess gfix;
        gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                                            QStringLiteral("SYSDBA"), banco.CaminhoBanco()});
        ASSERT_TRUE(gfix.waitForFinished(300000));
        const QString relatorio = QString::fromLocal8Bit(gfix.readAllStandardOutput() + gfix.readAllStandardError());
        QStringList erros;
        for (const QString& linha : relatorio.split(QLatin1Char('\n'))) {
            const QString texto = linha.trimmed();
            if (!texto.isEmpty() && !texto.startsWith(QLatin1String("Summary of validation errors"))
                && !texto.contains(QLatin1String("warnings")))
                erros << texto;
        }
        EXPECT_EQ(gfix.exitCode(), 0) << relatorio.toStdString();
        EXPECT_TRUE(erros.isEmpty()) << "semente " << semente << ", morte " << mortes << ": " << relatorio.toStdString();

        banco.Retomar();
        EXPECT_EQ(RetratoBackup::Tabelas(banco.Conexao()), antes) << "semente " << semente << ", morte " << mortes << " aos " << momento << " ms";
        banco.Liberar();
    }
    EXPECT_EQ(mortes, Mortes);
    banco.Retomar();
}

}  // namespace
