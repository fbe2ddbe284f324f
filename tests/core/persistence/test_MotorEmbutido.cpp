// The engine inside the process shares the database file with the system's
// other programs: the window's connection stays open while ruvo-cli reads and
// writes the same file, and each sees what the other committed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "BancoTeste.h"
#include "CadastroTeste.h"
#include "persistence/unMotorEmbutido.h"

namespace {

struct TSaidaCli {
    int Codigo = -1;
    QString Texto;
};

TSaidaCli Cli(const QStringList& argumentos)
{
    QProcess processo;
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(QStringLiteral(RUVO_TOOLS_DIR "/ruvo-cli"), argumentos);
    TSaidaCli saida;
    if (!processo.waitForFinished(60000))
        return saida;
    saida.Texto = QString::fromUtf8(processo.readAll());
    if (processo.exitStatus() == QProcess::NormalExit)
        saida.Codigo = processo.exitCode();
    return saida;
}

}  // namespace

TEST(MotorEmbutido, OutroProgramaUsaOArquivoAberto)
{
    BancoTeste banco;
    if (!BancoTeste::Servidor().isEmpty())
        GTEST_SKIP() << "the engine inside the process only";
    ASSERT_FALSE(MotorEmbutido::Raiz().isEmpty()) << "the shared configuration was not set up";
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD"), MotorEmbutido::Raiz());

    // The window holds the file open, inside a transaction of its own.
    banco.Conexao().StartTransaction();
    const TSaidaCli busca = Cli({QStringLiteral("localizar"), QStringLiteral("--db"), banco.CaminhoBanco(),
                                 QStringLiteral("--nome"), QStringLiteral("NINGUEM")});
    EXPECT_EQ(busca.Codigo, 1) << busca.Texto.toStdString();  // "not found", not a database error
    EXPECT_TRUE(busca.Texto.contains(QStringLiteral("990092"))) << busca.Texto.toStdString();
    banco.Conexao().Rollback();

    // What this side committed is what the other program finds.
    Cadastro(banco).Empresa(1, Inscricoes::Alfa, QStringLiteral("PADARIA D'OESTE"), QStringLiteral("E"));
    const TSaidaCli achada = Cli({QStringLiteral("localizar"), QStringLiteral("--db"), banco.CaminhoBanco(),
                                  QStringLiteral("--nome"), QStringLiteral("PADARIA")});
    EXPECT_EQ(achada.Codigo, 0) << achada.Texto.toStdString();
    EXPECT_TRUE(achada.Texto.contains(QStringLiteral("12345678000195"))) << achada.Texto.toStdString();
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG02_EMPRESA")), 1);
}

// The folder the engine reads: built from the engine's own, complete or
// refused, private to its owner, and left as it is when it is already right.
TEST(MotorEmbutido, MontaAPastaDeConfiguracao)
{
    QTemporaryDir pasta;
    const QString destino = pasta.filePath(QStringLiteral("raiz"));
    const QString sistema = QFileInfo(QStringLiteral(RUVO_FIREBIRD_ENGINE)).absolutePath() + QStringLiteral("/..");

    EXPECT_FALSE(MotorEmbutido::MontarRaiz(destino, pasta.filePath(QStringLiteral("sem-motor"))));
    EXPECT_FALSE(MotorEmbutido::MontarRaiz(destino, QString()));

    ASSERT_TRUE(MotorEmbutido::MontarRaiz(destino, sistema));
    const QDir raiz(destino);
    QFile conf(raiz.filePath(QStringLiteral("firebird.conf")));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(conf.readAll().contains("ServerMode = SuperClassic"));
    conf.close();
    EXPECT_TRUE(QFileInfo(raiz.filePath(QStringLiteral("plugins/libEngine12.so"))).exists());
    // The engine loads its character sets only from a real file.
    const QFileInfo intl(raiz.filePath(QStringLiteral("intl/libfbintl.so")));
    EXPECT_TRUE(intl.isFile());
    EXPECT_FALSE(intl.isSymLink());
    EXPECT_EQ(QFileInfo(destino).permissions() & (QFile::ReadOther | QFile::ReadGroup | QFile::WriteOther),
              QFile::Permissions());

    const QDateTime antes = intl.lastModified();
    ASSERT_TRUE(MotorEmbutido::MontarRaiz(destino, sistema));
    EXPECT_EQ(QFileInfo(raiz.filePath(QStringLiteral("intl/libfbintl.so"))).lastModified(), antes);

    // A damaged folder is put right.
    QFile::remove(raiz.filePath(QStringLiteral("plugins")));
    QFile quebrado(raiz.filePath(QStringLiteral("firebird.conf")));
    ASSERT_TRUE(quebrado.open(QIODevice::WriteOnly));
    quebrado.write("ServerMode = Super\n");
    quebrado.close();
    ASSERT_TRUE(MotorEmbutido::MontarRaiz(destino, sistema));
    EXPECT_TRUE(QFileInfo(raiz.filePath(QStringLiteral("plugins/libEngine12.so"))).exists());
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(conf.readAll().contains("SuperClassic"));
}
