// Where the program's folders are: the data folder of a portable copy and of
// an installed program, the shipped files, the engine's lock folder, and the
// user's data folder made on the first start.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

#include "BancoTeste.h"
#include "ModoArquivo.h"
#include "base/unPastaDados.h"
#include "base/unSistema.h"
#include "unPrograma.h"

namespace {

// Sets an environment variable (removes it, with nothing) until the end of the scope.
class TAmbiente {
public:
    TAmbiente(const char* nome, const std::optional<QString>& valor) : m_nome(nome)
    {
        if (qEnvironmentVariableIsSet(nome))
            m_anterior = qgetenv(nome);
        if (valor)
            qputenv(nome, QFile::encodeName(*valor));
        else
            qunsetenv(nome);
    }
    ~TAmbiente()
    {
        if (m_anterior)
            qputenv(m_nome, *m_anterior);
        else
            qunsetenv(m_nome);
    }
    TAmbiente(const TAmbiente&) = delete;
    TAmbiente& operator=(const TAmbiente&) = delete;

private:
    const char* m_nome;
    std::optional<QByteArray> m_anterior;
};

QByteArray Ler(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

bool Gravar(const QString& caminho, const QByteArray& conteudo)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::WriteOnly) && arquivo.write(conteudo) == conteudo.size();
}

// ---- Which data folder --------------------------------------------------------------

struct CasoEscolha {
    const char* nome;
    const char* dalk;                    // what stands at DALK in the program's folder: "pasta", "arquivo" or nothing
    std::optional<QString> xdg;          // XDG_DATA_HOME, relative to the test folder when it starts with '@'
    const char* esperada;                // "programa", "xdg" or "home"
};

void PrintTo(const CasoEscolha& caso, std::ostream* saida) { *saida << caso.nome; }

class Escolha : public ::testing::TestWithParam<CasoEscolha> {};

TEST_P(Escolha, PastaDeDados)
{
    const CasoEscolha& caso = GetParam();
    QTemporaryDir raiz;
    const QString programa = raiz.filePath(QStringLiteral("programa"));
    const QString home = raiz.filePath(QStringLiteral("casa"));
    QDir().mkpath(programa);
    QDir().mkpath(home);
    if (caso.dalk && QLatin1String(caso.dalk) == QLatin1String("pasta"))
        QDir(programa).mkdir(QStringLiteral("DALK"));
    if (caso.dalk && QLatin1String(caso.dalk) == QLatin1String("arquivo"))
        Gravar(programa + QStringLiteral("/DALK"), "x");
    std::optional<QString> xdg = caso.xdg;
    if (xdg && xdg->startsWith(QLatin1Char('@')))
        xdg = raiz.filePath(xdg->mid(1));
    TAmbiente variavelHome("HOME", home);
    TAmbiente variavelXdg("XDG_DATA_HOME", xdg);

    QString esperada = programa + QLatin1Char('/');
    if (QLatin1String(caso.esperada) == QLatin1String("xdg"))
        esperada = *xdg + QStringLiteral("/RUVO/");
    else if (QLatin1String(caso.esperada) == QLatin1String("home"))
        esperada = home + QStringLiteral("/.local/share/RUVO/");
    EXPECT_EQ(PastaDados::Escolher(programa), esperada);
    EXPECT_EQ(PastaDados::Portatil(programa), QLatin1String(caso.esperada) == QLatin1String("programa"));
}

INSTANTIATE_TEST_SUITE_P(
    PastaDados, Escolha,
    ::testing::Values(
        CasoEscolha{"CopiaPortatil", "pasta", QStringLiteral("@xdg"), "programa"},
        CasoEscolha{"DALKQueNaoEhPasta", "arquivo", QStringLiteral("@xdg"), "xdg"},
        CasoEscolha{"InstaladoComXdg", nullptr, QStringLiteral("@xdg"), "xdg"},
        CasoEscolha{"XdgRelativoIgnorado", nullptr, QStringLiteral("dados"), "home"},
        CasoEscolha{"XdgVazio", nullptr, QString(), "home"},
        CasoEscolha{"SemXdg", nullptr, std::nullopt, "home"}),
    [](const ::testing::TestParamInfo<CasoEscolha>& info) { return std::string(info.param.nome); });

// ---- The shipped read-only files ----------------------------------------------------

// The package's layout: the programs in lib/ruvo, the shipped files in share/ruvo.
TEST(ArquivosPrograma, DoPacoteDaCopiaPortatilEDaArvoreDeCompilacao)
{
    QTemporaryDir raiz;
    const QString programa = raiz.filePath(QStringLiteral("lib/ruvo"));
    QDir().mkpath(programa);
    // A build tree: nothing installed beside it.
    EXPECT_EQ(PastaDados::ArquivosPrograma(programa), programa + QLatin1Char('/'));

    QDir().mkpath(raiz.filePath(QStringLiteral("share/ruvo")));
    EXPECT_EQ(PastaDados::ArquivosPrograma(programa), raiz.filePath(QStringLiteral("share/ruvo/")));
    EXPECT_EQ(PastaDados::ArquivosPrograma(programa + QLatin1Char('/')), raiz.filePath(QStringLiteral("share/ruvo/")));

    // A portable copy has everything in its own folder.
    QDir(programa).mkdir(QStringLiteral("DALK"));
    EXPECT_EQ(PastaDados::ArquivosPrograma(programa), programa + QLatin1Char('/'));
}

// A save dialog starts where the user keeps files: beside a portable copy,
// in the home of an installed program's user (the data folder is hidden).
TEST(PastaSugerida, PastaDaCopiaPortatilOuCasaDoUsuario)
{
    QTemporaryDir raiz;
    const QString programa = raiz.filePath(QStringLiteral("programa"));
    QDir().mkpath(programa);
    TAmbiente casa("HOME", raiz.filePath(QStringLiteral("casa")));
    const QString anterior = Sistema::PastaHost;
    Sistema::PastaHost = PastaDados::Escolher(programa);
    EXPECT_EQ(PastaDados::PastaSugerida(programa), raiz.filePath(QStringLiteral("casa/")));
    QDir(programa).mkdir(QStringLiteral("DALK"));
    Sistema::PastaHost = PastaDados::Escolher(programa);
    EXPECT_EQ(PastaDados::PastaSugerida(programa), programa + QLatin1Char('/'));
    Sistema::PastaHost = anterior;
}

// ---- The engine's lock folder -------------------------------------------------------

struct CasoTravas {
    const char* nome;
    bool definida;           // FIREBIRD_LOCK already set
    const char* temporaria;  // what stands at BASE/ruvo-firebird-UID: "ligacao", "aberta" or nothing
    const char* esperada;    // "definida", "propria" or nothing (left unset)
};

void PrintTo(const CasoTravas& caso, std::ostream* saida) { *saida << caso.nome; }

class Travas : public ::testing::TestWithParam<CasoTravas> {};

// One folder per user whatever the environment says: two programs on one
// database file must meet in the same lock files.
TEST_P(Travas, PastaDasTravasDoMotor)
{
    const CasoTravas& caso = GetParam();
    QTemporaryDir raiz;
    const QString base = raiz.filePath(QStringLiteral("tmp"));
    QDir().mkpath(base);
    const QString propria = base + QStringLiteral("/ruvo-firebird-") + QString::number(::geteuid());
    if (caso.temporaria && QLatin1String(caso.temporaria) == QLatin1String("ligacao")) {
        // Someone else's folder behind a link of the right name.
        QDir().mkpath(raiz.filePath(QStringLiteral("alheia")));
        QFile::link(raiz.filePath(QStringLiteral("alheia")), propria);
    }
    if (caso.temporaria && QLatin1String(caso.temporaria) == QLatin1String("aberta")) {
        QDir().mkpath(propria);
        ::chmod(QFile::encodeName(propria).constData(), 0777);
    }

    TAmbiente trava("FIREBIRD_LOCK", caso.definida ? std::optional<QString>(QStringLiteral("/var/trava")) : std::nullopt);
    TAmbiente variavelExecucao("XDG_RUNTIME_DIR", raiz.filePath(QStringLiteral("execucao")));
    TAmbiente variavelTmp("TMPDIR", raiz.filePath(QStringLiteral("outra")));
    PastaDados::PrepararTravasMotor(base);

    const QString obtida = qEnvironmentVariable("FIREBIRD_LOCK");
    const QString esperada = QLatin1String(caso.esperada ? caso.esperada : "");
    if (esperada == QLatin1String("definida")) {
        EXPECT_EQ(obtida, QStringLiteral("/var/trava"));
    } else if (esperada == QLatin1String("propria")) {
        EXPECT_EQ(obtida, propria);
        EXPECT_EQ(ModoArquivo(obtida), 0700);
    } else {
        EXPECT_FALSE(qEnvironmentVariableIsSet("FIREBIRD_LOCK")) << obtida.toStdString();
        EXPECT_TRUE(QDir(raiz.filePath(QStringLiteral("alheia"))).isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    PastaDados, Travas,
    ::testing::Values(CasoTravas{"JaDefinida", true, nullptr, "definida"},
                      CasoTravas{"PastaDoUsuario", false, nullptr, "propria"},
                      CasoTravas{"LigacaoNoLugarDaPasta", false, "ligacao", nullptr},
                      CasoTravas{"PastaTemporariaAberta", false, "aberta", nullptr}),
    [](const ::testing::TestParamInfo<CasoTravas>& info) { return std::string(info.param.nome); });

// ---- The user's data folder, made on the first start ---------------------------------

class Preparacao : public ::testing::Test {
protected:
    Preparacao() : m_anterior(Sistema::PastaHost)
    {
        Sistema::PastaHost = Dados();
    }
    ~Preparacao() override { Sistema::PastaHost = m_anterior; }

    // Two levels that do not exist yet, as ~/.local/share/RUVO on a new account.
    QString Dados() const { return m_raiz.filePath(QStringLiteral("share/RUVO/")); }
    QString Banco() const { return Dados() + QStringLiteral("DALK/BD/RUVO.FDB"); }
    QString Ini() const { return Dados() + QStringLiteral("DALK/DALK.ini"); }
    QStringList NaPastaBD() const
    {
        return QDir(Dados() + QStringLiteral("DALK/BD")).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    QTemporaryDir m_raiz;
    QString m_anterior;
};

TEST_F(Preparacao, PrimeiroInicioCriaTudoSoParaODono)
{
    ASSERT_EQ(PastaDados::Preparar(true), QString());

    for (const char* pasta : {"share", "share/RUVO", "share/RUVO/DALK", "share/RUVO/DALK/BD", "share/RUVO/DALK/TEMP",
                              "share/RUVO/DALK/_img"})
        EXPECT_EQ(ModoArquivo(m_raiz.filePath(QLatin1String(pasta))), 0700) << pasta;
    EXPECT_EQ(Ler(Ini()), QByteArray("SELECIONA_ARQUIVO_QUORVEL=S\nLOGSQL=N\nGRAVA_ARQUIVO=N\n"));
    EXPECT_EQ(ModoArquivo(Ini()), 0600);
    EXPECT_EQ(ModoArquivo(Banco()), 0600);
    // Nothing of the making is left beside the database.
    EXPECT_EQ(NaPastaBD(), QStringList{QStringLiteral("RUVO.FDB")});

    // A database of this program, which the program itself accepts.
    BancoTeste banco(Banco());
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT CO_VERSAO_SISTEMA FROM SFGTBT22_PARAMETRO_SISTEMA")).trimmed(),
              QLatin1String(VersaoPrograma));
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBT22_PARAMETRO_SISTEMA WHERE DT_VERSAO_SISTEMA = '%1'")
                               .arg(QLatin1String(DataVersaoPrograma))),
              1);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG02_EMPRESA")), 0);
}

// What exists stays as the user left it; only what is missing is made.
TEST_F(Preparacao, NadaQueExisteEhTocado)
{
    QDir().mkpath(Dados() + QStringLiteral("DALK/BD"));
    ::chmod(QFile::encodeName(Dados()).constData(), 0750);
    ASSERT_TRUE(Gravar(Ini(), "LOGSQL=S\r\n"));
    ASSERT_TRUE(Gravar(Banco(), "um banco que já existia"));

    ASSERT_EQ(PastaDados::Preparar(true), QString());

    EXPECT_EQ(ModoArquivo(Dados()), 0750);
    EXPECT_EQ(Ler(Ini()), QByteArray("LOGSQL=S\r\n"));
    EXPECT_EQ(Ler(Banco()), QByteArray("um banco que já existia"));
    EXPECT_TRUE(QFileInfo(Dados() + QStringLiteral("DALK/TEMP")).isDir());
    EXPECT_TRUE(QFileInfo(Dados() + QStringLiteral("DALK/_img")).isDir());
}

// A start killed half way: the configuration file empty, the database's
// temporary file and lock of the stopped creation left behind. The next start
// makes the database and keeps the configuration (empty reads as the defaults).
TEST_F(Preparacao, InicioInterrompidoEhCompletado)
{
    QDir().mkpath(Dados() + QStringLiteral("DALK/BD"));
    ASSERT_TRUE(Gravar(Ini(), ""));
    ASSERT_TRUE(Gravar(Banco() + QStringLiteral(".criando"), "meio banco"));
    ASSERT_TRUE(Gravar(Banco() + QStringLiteral(".lock"), "999999\nruvo-dbinit\n"));

    ASSERT_EQ(PastaDados::Preparar(true), QString());

    EXPECT_EQ(Ler(Ini()), QByteArray());
    EXPECT_EQ(NaPastaBD(), QStringList{QStringLiteral("RUVO.FDB")});
    BancoTeste banco(Banco());
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT CO_VERSAO_SISTEMA FROM SFGTBT22_PARAMETRO_SISTEMA")).trimmed(),
              QLatin1String(VersaoPrograma));
}

// No database is made where the program would not open it: a server named in
// the pointer file holds it, and without `banco` (ruvo-cli --db) none is wanted.
TEST_F(Preparacao, SemBancoLocalQuandoNaoEhOQueOProgramaAbre)
{
    QDir().mkpath(Dados() + QStringLiteral("DALK/BD"));
    ASSERT_TRUE(Gravar(Banco() + QStringLiteral(".servidor"), "servidor:/dados/RUVO.FDB\n"));
    ASSERT_EQ(PastaDados::Preparar(true), QString());
    EXPECT_FALSE(QFileInfo::exists(Banco()));
    EXPECT_TRUE(QFileInfo::exists(Ini()));

    QFile::remove(Banco() + QStringLiteral(".servidor"));
    ASSERT_EQ(PastaDados::Preparar(false), QString());
    EXPECT_FALSE(QFileInfo::exists(Banco()));
}

TEST_F(Preparacao, PastaQueNaoPodeSerCriadaEhNomeada)
{
    // A file where the data folder should be.
    QDir().mkpath(m_raiz.filePath(QStringLiteral("share")));
    ASSERT_TRUE(Gravar(m_raiz.filePath(QStringLiteral("share/RUVO")), "x"));
    const QString falha = PastaDados::Preparar(true);
    EXPECT_TRUE(falha.contains(m_raiz.filePath(QStringLiteral("share/RUVO")))) << falha.toStdString();
    EXPECT_EQ(Ler(m_raiz.filePath(QStringLiteral("share/RUVO"))), QByteArray("x"));
}

}  // namespace
