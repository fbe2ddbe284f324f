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

    constexpr int Mortes = 25;
    for (int n = 0; n < Mortes; ++n) {
        const int momento = static_cast<int>(QRandomGenerator::global()->bounded(qMax<qint64>(duracao * 9 / 10, 50)));
        QProcess processo;
        processo.start(Cli(), ArgumentosRestaurar(banco.CaminhoBanco(), temp, arquivo));
        ASSERT_TRUE(processo.waitForStarted());
        if (processo.waitForFinished(momento))
            ADD_FAILURE() << "a restauração terminou antes de ser interrompida (" << momento << " ms)";
        ::kill(static_cast<pid_t>(processo.processId()), SIGKILL);
        processo.waitForFinished();

        QProcess gfix;
        gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                                            QStringLiteral("SYSDBA"), banco.CaminhoBanco()});
        ASSERT_TRUE(gfix.waitForFinished(120000));
        EXPECT_EQ(gfix.exitCode(), 0) << gfix.readAllStandardError().toStdString();
        EXPECT_TRUE(gfix.readAllStandardOutput().trimmed().isEmpty()) << "morte " << n;

        banco.Retomar();
        EXPECT_EQ(RetratoBackup::Tabelas(banco.Conexao()), antes) << "morte " << n << " aos " << momento << " ms";
        banco.Liberar();
    }
    banco.Retomar();
}

}  // namespace
