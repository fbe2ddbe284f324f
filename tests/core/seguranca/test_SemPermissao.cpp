// A database file this user may not open (in another user's data folder, or
// a file of another account) is said to be out of reach, never "not found":
// by the command line, the bank's tool and the text the window's start-up
// shows. Root opens everything, so under root the refusals are taken as an
// ordinary user: the programs through setpriv, the start-up text in a child
// process that gave root up.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include "persistence/unVerificacaoBanco.h"

namespace {

constexpr uid_t Ninguem = 65534;
constexpr QFile::Permissions SoDoDono = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

bool Root()
{
    return ::geteuid() == 0;
}

// The text `calcular` gives, worked out as an ordinary user: in a child that
// gave root up when this is root, else here.
QString ComoUsuarioComum(const std::function<QString()>& calcular)
{
    if (!Root())
        return calcular();
    int tubo[2];
    if (::pipe(tubo) != 0)
        return QStringLiteral("pipe");
    const pid_t filho = ::fork();
    if (filho == 0) {
        ::close(tubo[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(Ninguem) != 0 || ::setuid(Ninguem) != 0)
            ::_exit(1);
        const QByteArray texto = calcular().toUtf8();
        const bool escrito = ::write(tubo[1], texto.constData(), static_cast<size_t>(texto.size())) == texto.size();
        ::_exit(escrito ? 0 : 1);
    }
    ::close(tubo[1]);
    QByteArray lido;
    char bloco[512];
    for (ssize_t n; (n = ::read(tubo[0], bloco, sizeof bloco)) > 0;)
        lido.append(bloco, n);
    ::close(tubo[0]);
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 0 ? QString::fromUtf8(lido) : QStringLiteral("o filho falhou");
}

class SemPermissao : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        QFile::setPermissions(raiz.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                               | QFile::ExeOther);
        // A folder this user may not enter, holding a database; a file this
        // user may not read, in a folder open to all; a name with nothing.
        ASSERT_TRUE(QDir(raiz.path()).mkpath(QStringLiteral("fechada")));
        ASSERT_TRUE(QDir(raiz.path()).mkpath(QStringLiteral("aberta")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(RUVO_TEMPLATE_DB), NaFechada()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(RUVO_TEMPLATE_DB), NaAberta()));
        const QFile::Permissions todos = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                         | QFile::ExeOther;
        QFile::setPermissions(raiz.filePath(QStringLiteral("aberta")), todos);
        if (Root()) {
            QFile::setPermissions(raiz.filePath(QStringLiteral("fechada")), SoDoDono);
            QFile::setPermissions(NaAberta(), QFile::ReadOwner | QFile::WriteOwner);
            // The ordinary user's own home, for the programs' data folder.
            ASSERT_TRUE(QDir(raiz.path()).mkpath(QStringLiteral("casa")));
            ASSERT_EQ(::chown(QFile::encodeName(raiz.filePath(QStringLiteral("casa"))).constData(), Ninguem, Ninguem), 0);
        } else {
            QFile::setPermissions(raiz.filePath(QStringLiteral("fechada")), QFile::Permissions());
            QFile::setPermissions(NaAberta(), QFile::Permissions());
        }
    }
    void TearDown() override
    {
        // Open again, so that the temporary folder can go.
        QFile::setPermissions(raiz.filePath(QStringLiteral("fechada")), SoDoDono);
        QFile::setPermissions(NaAberta(), QFile::ReadOwner | QFile::WriteOwner);
    }

    QString NaFechada() const { return raiz.filePath(QStringLiteral("fechada/RUVO.FDB")); }
    QString NaAberta() const { return raiz.filePath(QStringLiteral("aberta/RUVO.FDB")); }
    QString Ausente() const { return raiz.filePath(QStringLiteral("aberta/NENHUM.FDB")); }

    struct TSaida {
        int Codigo = -1;
        QString Erros;
    };
    // A tool of the build, as the ordinary user.
    TSaida Rodar(const QString& ferramenta, const QStringList& argumentos)
    {
        QProcess processo;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.remove(QStringLiteral("FIREBIRD_LOCK"));  // this user's engine folder, not ours
        QString programa = QStringLiteral(RUVO_TOOLS_DIR "/") + ferramenta;
        QStringList linha = argumentos;
        if (Root()) {
            const QString casa = raiz.filePath(QStringLiteral("casa"));
            ambiente.insert(QStringLiteral("HOME"), casa);
            ambiente.insert(QStringLiteral("XDG_DATA_HOME"), casa + QStringLiteral("/dados"));
            linha = QStringList{QStringLiteral("--reuid=%1").arg(Ninguem), QStringLiteral("--regid=%1").arg(Ninguem),
                                QStringLiteral("--clear-groups"), programa}
                    + argumentos;
            programa = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        }
        processo.setProcessEnvironment(ambiente);
        processo.start(programa, linha);
        TSaida saida;
        if (processo.waitForFinished(60000) && processo.exitStatus() == QProcess::NormalExit)
            saida.Codigo = processo.exitCode();
        saida.Erros = QString::fromUtf8(processo.readAllStandardError());
        return saida;
    }
    // Whether the programs can be run as an ordinary user here at all.
    QString MotivoParaPular()
    {
        if (!Root())
            return QString();
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            return QStringLiteral("rodando como root, sem setpriv para rodar os programas como outro usuário");
        if (Rodar(QStringLiteral("ruvo-cli"), {QStringLiteral("--version")}).Codigo != 0)
            return QStringLiteral("rodando como root, e os programas do build não são acessíveis a outro usuário");
        return QString();
    }

    QTemporaryDir raiz;
};

TEST_F(SemPermissao, TextoDaJanelaDizQueOAcessoFoiNegado)
{
    const QString fechada = ComoUsuarioComum([this] { return CausaFalhaConexao(NaFechada(), QString()); });
    EXPECT_TRUE(fechada.startsWith(QStringLiteral("Sem permissão para chegar ao arquivo ") + NaFechada()))
        << fechada.toStdString();
    const QString aberta = ComoUsuarioComum([this] { return CausaFalhaConexao(NaAberta(), QString()); });
    EXPECT_EQ(aberta, QStringLiteral("Sem permissão de leitura e gravação no arquivo %1.").arg(NaAberta()));
    const QString ausente = ComoUsuarioComum([this] { return CausaFalhaConexao(Ausente(), QString()); });
    EXPECT_EQ(ausente, QStringLiteral("Arquivo do banco de dados não encontrado: %1.").arg(Ausente()));
}

TEST_F(SemPermissao, LinhaDeComandoEBancoDizemQueOAcessoFoiNegado)
{
    const QString motivo = MotivoParaPular();
    if (!motivo.isEmpty())
        GTEST_SKIP() << motivo.toStdString();
    struct TCaso {
        const char* Nome;
        QString Banco;
        QString Esperado;       // ruvo-cli
        QString EsperadoBanco;  // ruvo-banco
    };
    const QString chegar = QStringLiteral("Sem permissão para chegar ao arquivo ") + NaFechada();
    const QString ler = QStringLiteral("Sem permissão de leitura e gravação no arquivo ") + NaAberta();
    const QList<TCaso> casos = {
        {"pasta fechada", NaFechada(), chegar, chegar},
        {"arquivo de outro usuário", NaAberta(), ler, ler},
        {"arquivo ausente", Ausente(), QStringLiteral("Banco de dados não encontrado: ") + Ausente(),
         QStringLiteral("Arquivo do banco de dados não encontrado: ") + Ausente()},
    };
    const QString caixa = Root() ? raiz.filePath(QStringLiteral("casa/NUX")) : raiz.filePath(QStringLiteral("NUX"));
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        const TSaida cli = Rodar(QStringLiteral("ruvo-cli"), {QStringLiteral("simular"), QStringLiteral("--db"), caso.Banco});
        EXPECT_EQ(cli.Codigo, 2);
        EXPECT_TRUE(cli.Erros.contains(caso.Esperado)) << cli.Erros.toStdString();
        const TSaida banco = Rodar(QStringLiteral("ruvo-banco"), {QStringLiteral("--pasta"), caixa, QStringLiteral("processar"),
                                                                  QStringLiteral("--db"), caso.Banco});
        EXPECT_EQ(banco.Codigo, 2);
        EXPECT_TRUE(banco.Erros.contains(caso.EsperadoBanco)) << banco.Erros.toStdString();
    }
}

}  // namespace
