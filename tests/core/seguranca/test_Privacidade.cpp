// What the program writes about people is its owner's only: the logs (whole
// failing statements with names and PIS numbers), the copies of the bank's
// files and their import markers, the copies kept of exchanged files, the
// folders the program and ruvo-dbinit make (also under umask 000). And the
// error log stays in bounds: past its limit it is rotated, a few old ones kept.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "BancoTeste.h"
#include "base/unArquivoPrivado.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "channel/unComponenteTransferencia.h"
#include "files/guides/unArqGuia.h"
#include "movement/unArquivosDisponiveis.h"
#include "standin/unComponenteLocal.h"

namespace {

bool SoDoDono(const QString& caminho)
{
    return QFileInfo::exists(caminho) && (QFileInfo(caminho).permissions() & 0x0077) == QFileDevice::Permissions();
}

class Privacidade : public ::testing::Test {
protected:
    QString Log() const { return banco.PastaHost() + QStringLiteral("LogErro.log"); }
    BancoTeste banco;
};

TEST_F(Privacidade, LogsSaoSoDoDono)
{
    // A log made before the rule, readable by all, is narrowed at the next entry.
    {
        QFile antigo(Log());
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("entrada antiga\n");
        antigo.close();
        QFile::setPermissions(Log(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                         | QFileDevice::ReadOther);
    }
    Utilitarios().RegistrarErro(QStringLiteral("INSERT ... 'MARIA D''AJUDA', 12345678919"), QStringLiteral("EBancoDados"));
    EXPECT_TRUE(SoDoDono(Log()));

    banco.Conexao().PastaLog = banco.PastaHost();
    banco.Conexao().WriteLog(QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO"));
    EXPECT_TRUE(SoDoDono(banco.PastaHost() + QStringLiteral("DALKBD.log")));
}

TEST_F(Privacidade, LogDeErrosERotacionadoNoLimite)
{
    // Three old logs already, and a current one just past the limit.
    for (int n = 1; n <= Privado::LogsAntigos; ++n) {
        QFile velho(Log() + QLatin1Char('.') + QString::number(n));
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write(QByteArray("log ") + QByteArray::number(n));
    }
    {
        QFile atual(Log());
        ASSERT_TRUE(atual.open(QIODevice::WriteOnly));
        atual.write(QByteArray(Privado::LimiteLog + 1, 'x'));
    }
    Utilitarios().RegistrarErro(QStringLiteral("depois do limite"), QStringLiteral("EErro"));

    QFile atual(Log());
    ASSERT_TRUE(atual.open(QIODevice::ReadOnly));
    const QByteArray novo = atual.readAll();
    EXPECT_LT(novo.size(), 2000) << "a new log begun";
    EXPECT_TRUE(novo.contains("depois do limite"));
    EXPECT_EQ(QFileInfo(Log() + QStringLiteral(".1")).size(), Privado::LimiteLog + 1) << "the full one kept";
    QFile segundo(Log() + QStringLiteral(".2"));
    ASSERT_TRUE(segundo.open(QIODevice::ReadOnly));
    EXPECT_EQ(segundo.readAll(), QByteArray("log 1"));
    QFile terceiro(Log() + QStringLiteral(".3"));
    ASSERT_TRUE(terceiro.open(QIODevice::ReadOnly));
    EXPECT_EQ(terceiro.readAll(), QByteArray("log 2")) << "the oldest dropped";
    EXPECT_FALSE(QFileInfo::exists(Log() + QStringLiteral(".4")));
}

// The copy of every file fetched from the bank, and the copies kept of
// exchanged files (GRAVA_ARQUIVO).
TEST_F(Privacidade, CopiasDosArquivosSaoSoDoDono)
{
    QTemporaryDir nux;
    TComponenteLocal* caixa = new TComponenteLocal(nux.path());
    auto anterior = InstalarNuxDALK(std::unique_ptr<TComponenteTransferencia>(caixa));
    const QString canal = Sistema::CanalArquivo;
    Sistema::CanalArquivo = QStringLiteral("S");
    const qint64 id = caixa->Entregar(QStringLiteral("GRP"), QStringLiteral("DALK20150306.grf"), "00 linha\r\n");
    const ArquivosDisponiveis::TBusca busca =
        ArquivosDisponiveis::Buscar(ArquivosDisponiveis::GuiasProcessadas, {QString::number(id), QStringLiteral("DALK20150306.grf"), QStringLiteral("06/03/2015")});
    Sistema::CanalArquivo = canal;
    InstalarNuxDALK(std::move(anterior));
    ASSERT_FALSE(busca.Copia.isEmpty());
    EXPECT_TRUE(SoDoDono(busca.Copia));
    EXPECT_TRUE(SoDoDono(QFileInfo(busca.Copia).absolutePath()));

    TArqGuia copia(TArqGuia::GuiaProcessada, &banco.Conexao());
    copia.Linhas = QStringList{QStringLiteral("00 MARIA D'AJUDA 12345678919")};
    const QString guardada = Sistema::PastaDalk() + QStringLiteral("SALDO20150306101112.txt");
    ASSERT_TRUE(copia.SalvarLinhas(guardada));
    EXPECT_TRUE(SoDoDono(guardada));
}

// For a test's duration, the most open umask a user may have.
class UmaskAberta {
public:
    UmaskAberta() : m_anterior(::umask(0)) {}
    ~UmaskAberta() { ::umask(m_anterior); }
    UmaskAberta(const UmaskAberta&) = delete;
    UmaskAberta& operator=(const UmaskAberta&) = delete;

private:
    mode_t m_anterior;
};

QFileDevice::Permissions Modo(const QString& caminho)
{
    return QFileInfo(caminho).permissions() & 0x7077;  // the owner's, group's and others' bits
}

constexpr QFileDevice::Permissions Pasta0700 = Privado::PermissaoPasta;
constexpr QFileDevice::Permissions Pasta0755 = Privado::PermissaoPasta | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                               | QFileDevice::ReadOther | QFileDevice::ExeOther;

// Whatever the umask: the folders the program makes, the parents included,
// and the marker beside a kept copy once imported. A folder that was there
// already (one the user chose) keeps its mode.
TEST_F(Privacidade, PastasNovasEMarcasSaoSoDoDonoMesmoComUmaskAberta)
{
    const UmaskAberta umask;
    QTemporaryDir raiz;
    const QString escolhida = raiz.filePath(QStringLiteral("escolhida"));
    ASSERT_TRUE(QDir().mkdir(escolhida));
    ASSERT_TRUE(QFile::setPermissions(escolhida, Pasta0755));

    ASSERT_TRUE(Privado::CriarPastasNovas(escolhida + QStringLiteral("/a/b")));
    EXPECT_EQ(Modo(escolhida + QStringLiteral("/a")), Pasta0700);
    EXPECT_EQ(Modo(escolhida + QStringLiteral("/a/b")), Pasta0700);
    EXPECT_EQ(Modo(escolhida), Pasta0755) << "the user's own folder stays as it was";
    ASSERT_TRUE(Privado::CriarPasta(escolhida + QStringLiteral("/c/d")));
    EXPECT_EQ(Modo(escolhida + QStringLiteral("/c")), Pasta0700);

    // A database made by ruvo-dbinit below folders that were not there.
    const QString banco = escolhida + QStringLiteral("/DALK/BD/RUVO.FDB");
    QProcess dbinit;
    dbinit.start(QStringLiteral(RUVO_TOOLS_DIR "/ruvo-dbinit"), {banco});
    ASSERT_TRUE(dbinit.waitForFinished(120000));
    ASSERT_EQ(dbinit.exitCode(), 0) << dbinit.readAllStandardError().toStdString();
    EXPECT_EQ(Modo(escolhida + QStringLiteral("/DALK")), Pasta0700);
    EXPECT_EQ(Modo(escolhida + QStringLiteral("/DALK/BD")), Pasta0700);
    EXPECT_EQ(Modo(banco), Privado::PermissaoArquivo);
    EXPECT_EQ(Modo(escolhida), Pasta0755);

    // The marker of an imported copy of a file fetched from the bank.
    QTemporaryDir nux;
    TComponenteLocal* caixa = new TComponenteLocal(nux.path());
    auto anterior = InstalarNuxDALK(std::unique_ptr<TComponenteTransferencia>(caixa));
    const QString canal = Sistema::CanalArquivo;
    Sistema::CanalArquivo = QStringLiteral("S");
    const qint64 id = caixa->Entregar(QStringLiteral("GRS"), QStringLiteral("SALDO20150306.txt"), "0 linha\r\n");
    const ArquivosDisponiveis::TArquivo arquivo{QString::number(id), QStringLiteral("SALDO20150306.txt"),
                                                QStringLiteral("06/03/2015"), QString()};
    const ArquivosDisponiveis::TBusca busca = ArquivosDisponiveis::Buscar(ArquivosDisponiveis::Saldo, arquivo);
    Sistema::CanalArquivo = canal;
    InstalarNuxDALK(std::move(anterior));
    ASSERT_FALSE(busca.Copia.isEmpty());
    EXPECT_EQ(Modo(busca.Copia), Privado::PermissaoArquivo);
    EXPECT_FALSE(ArquivosDisponiveis::Importado(ArquivosDisponiveis::Saldo, arquivo));
    ArquivosDisponiveis::MarcarImportada(busca.Copia);
    EXPECT_TRUE(ArquivosDisponiveis::Importado(ArquivosDisponiveis::Saldo, arquivo));
    EXPECT_EQ(Modo(busca.Copia + QStringLiteral(".importado")), Privado::PermissaoArquivo);
}

}  // namespace
