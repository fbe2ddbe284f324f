// A full disk, on a small tmpfs: a backup that cannot be written leaves the
// archive that was there as it was, and every run says the disk is full
// rather than "Unknown error". Mounting needs root; elsewhere the tests are
// skipped.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "BancoTeste.h"
#include "Hospedeiro.h"
#include "RetratoBackup.h"

using namespace Hospedeiro;

namespace {

// A tmpfs of `kib` KiB mounted on a folder of its own while the object lives.
class TDiscoPequeno {
public:
    explicit TDiscoPequeno(int kib)
    {
        m_montado = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                                QStringLiteral("size=%1k,mode=0700").arg(kib),
                                                                QStringLiteral("tmpfs"), m_pasta.path()})
                    == 0;
    }
    ~TDiscoPequeno()
    {
        if (m_montado)
            QProcess::execute(QStringLiteral("umount"), {m_pasta.path()});
    }
    bool Montado() const { return m_montado; }
    QString Caminho(const QString& nome) const { return m_pasta.path() + QLatin1Char('/') + nome; }
    QStringList Conteudo() const
    {
        return QDir(m_pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir m_pasta;
    bool m_montado = false;
};

QByteArray Bytes(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

class DiscoCheio : public ::testing::Test {
protected:
    void SetUp() override
    {
        Criar(pasta(), [](BancoTeste& banco) { RetratoBackup::PopularGrande(banco, 1500); });
    }
    QString pasta() const { return raiz.path() + QStringLiteral("/h"); }
    QTemporaryDir raiz;
};

TEST_F(DiscoCheio, BackupQueNaoCabeDeixaOAnteriorEDizQueODiscoEstaCheio)
{
    const QString bom = raiz.path() + QStringLiteral("/bom.zip");
    ASSERT_EQ(Rodar(QStringLiteral("ruvo-cli"), {"backup", "--db", Banco(pasta()), bom}).Codigo, 0);
    const QByteArray anterior = Bytes(bom);
    ASSERT_GT(anterior.size(), 32 * 1024);

    // The earlier archive fits, a second one beside it does not.
    TDiscoPequeno destino(static_cast<int>(anterior.size() * 3 / 2 / 1024));
    if (!destino.Montado())
        GTEST_SKIP() << "sem permissão para montar um tmpfs";
    ASSERT_TRUE(QFile::copy(bom, destino.Caminho(QStringLiteral("RUVO_db.zip"))));
    Executar(Banco(pasta()), QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET NO_EMPREGADO = 'MUDOU'"));
    const TSaida s = Rodar(QStringLiteral("ruvo-cli"), {"backup", "--db", Banco(pasta()), destino.Caminho(QStringLiteral("RUVO_db.zip"))});
    EXPECT_EQ(s.Codigo, 1);
    EXPECT_TRUE(s.Erros.contains(QStringLiteral("disco cheio"))) << s.Erros.toStdString();
    EXPECT_EQ(Bytes(destino.Caminho(QStringLiteral("RUVO_db.zip"))), anterior) << "the earlier archive is untouched";
    EXPECT_EQ(destino.Conteudo(), QStringList{QStringLiteral("RUVO_db.zip")}) << "nothing half-made beside it";
}

// The work folder on a full disk, for the backup's table files and for a
// restore's extraction: both say so, and the database is as it was.
TEST_F(DiscoCheio, PastaDeTrabalhoSemEspacoDizQueODiscoEstaCheio)
{
    const QString bom = raiz.path() + QStringLiteral("/bom.zip");
    ASSERT_EQ(Rodar(QStringLiteral("ruvo-cli"), {"backup", "--db", Banco(pasta()), bom}).Codigo, 0);
    const QStringList antes = Retrato(Banco(pasta()));
    TDiscoPequeno trabalho(64);
    if (!trabalho.Montado())
        GTEST_SKIP() << "sem permissão para montar um tmpfs";
    const QList<QStringList> comandos = {
        {"backup", "--db", Banco(pasta()), "--temp", trabalho.Caminho(QStringLiteral("t")), raiz.path() + "/outro.zip"},
        {"restaurar", "--db", Banco(pasta()), "--temp", trabalho.Caminho(QStringLiteral("t")), "--pasta-backup",
         raiz.path() + "/copias", bom},
    };
    for (const QStringList& comando : comandos) {
        SCOPED_TRACE(comando.first().toStdString());
        const TSaida s = Rodar(QStringLiteral("ruvo-cli"), comando);
        EXPECT_EQ(s.Codigo, 1);
        EXPECT_TRUE(s.Erros.contains(QStringLiteral("disco cheio"))) << s.Erros.toStdString();
        EXPECT_FALSE(s.Erros.contains(QStringLiteral("Unknown error"))) << s.Erros.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(raiz.path() + "/outro.zip"));
    EXPECT_TRUE(Retrato(Banco(pasta())) == antes) << "the database is as it was";
    EXPECT_TRUE(QDir(trabalho.Caminho(QStringLiteral("t"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

}  // namespace
