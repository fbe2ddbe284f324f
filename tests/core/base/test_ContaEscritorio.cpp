// The files a desk in office mode keeps beside its database name, and where
// the account it signs in with comes from.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "base/unContaEscritorio.h"

namespace {

using namespace ContaEscritorio;

unsigned Modo(const QString& arquivo)
{
    struct stat estado {};
    if (::stat(QFile::encodeName(arquivo).constData(), &estado) != 0)
        return 0;
    return estado.st_mode & 0777;
}

void Escrever(const QString& arquivo, const QByteArray& conteudo)
{
    QFile saida(arquivo);
    ASSERT_TRUE(saida.open(QIODevice::WriteOnly | QIODevice::Truncate));
    saida.write(conteudo);
}

// An environment variable set (or removed) for the length of a scope.
class Variavel {
public:
    Variavel(const char* nome, const QByteArray& valor) : m_nome(nome), m_tinha(qEnvironmentVariableIsSet(nome)), m_antes(qgetenv(nome))
    {
        if (valor.isNull())
            qunsetenv(nome);
        else
            qputenv(nome, valor);
    }
    ~Variavel()
    {
        if (m_tinha)
            qputenv(m_nome, m_antes);
        else
            qunsetenv(m_nome);
    }

private:
    const char* m_nome;
    bool m_tinha;
    QByteArray m_antes;
};

class ContaEscritorioArquivos : public ::testing::Test {
protected:
    QString Banco() const { return m_pasta.filePath(QStringLiteral("RUVO.FDB")); }
    QTemporaryDir m_pasta;
};

TEST(ContaEscritorioCaminho, ServidorOuArquivo)
{
    EXPECT_TRUE(CaminhoServidor(QStringLiteral("servidor:/var/lib/firebird/3.0/data/ruvo/RUVO.FDB")));
    EXPECT_TRUE(CaminhoServidor(QStringLiteral("127.0.0.1/3051:/tmp/RUVO.FDB")));
    EXPECT_FALSE(CaminhoServidor(QStringLiteral("/home/ana/DALK/BD/RUVO.FDB")));
    EXPECT_FALSE(CaminhoServidor(QStringLiteral("/home/ana/pasta:estranha/RUVO.FDB")));
    EXPECT_FALSE(CaminhoServidor(QStringLiteral("DALK/BD/RUVO.FDB")));
}

// Passwords hold whatever the office chose: "=", blanks at either end,
// quotes, accents. What is written is read back exactly, owner-only, and a
// rewrite replaces the file whole.
TEST_F(ContaEscritorioArquivos, GravaELeExatamenteSoParaODono)
{
    const QString arquivo = ArquivoConta(Banco());
    const TContaEscritorio contas[] = {
        {QStringLiteral("ruvo_escritorio"), QStringLiteral("s3nh@=com=igual")},
        {QStringLiteral("RUVO_ESCRITORIO"), QStringLiteral("  espaços nas pontas  ")},
        {QStringLiteral("ESCR"), QStringLiteral("d'água \"ção\" \\ ;")},
        {QStringLiteral("ESCR"), QStringLiteral("x")},
    };
    for (const TContaEscritorio& conta : contas) {
        SCOPED_TRACE(conta.Senha.toStdString());
        QString erro;
        ASSERT_TRUE(GravarArquivo(arquivo, conta, erro)) << erro.toStdString();
        EXPECT_EQ(Modo(arquivo), 0600u);
        const TContaEscritorio lida = LerArquivo(arquivo);
        EXPECT_EQ(lida.Usuario, conta.Usuario);
        EXPECT_EQ(lida.Senha, conta.Senha);
    }
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(QDir(m_pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("RUVO.FDB.conta")});

    // A line break would end the password early: refused, the file as it was.
    QString erro;
    EXPECT_FALSE(GravarArquivo(arquivo, {QStringLiteral("ESCR"), QStringLiteral("a\nsenha=b")}, erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(LerArquivo(arquivo).Senha, QStringLiteral("x"));
}

TEST_F(ContaEscritorioArquivos, ArquivoCopiadoAbertoVoltaASerSoDoDono)
{
    const QString arquivo = ArquivoConta(Banco());
    Escrever(arquivo, "usuario = escr \r\nSENHA=segredo\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(arquivo).constData(), 0644), 0);
    const TContaEscritorio lida = LerArquivo(arquivo);
    EXPECT_EQ(lida.Usuario, QStringLiteral("escr"));
    EXPECT_EQ(lida.Senha, QStringLiteral("segredo"));
    EXPECT_EQ(Modo(arquivo), 0600u);
    // Missing: nothing.
    EXPECT_FALSE(LerArquivo(m_pasta.filePath(QStringLiteral("nao.conta"))).Completa());
}

TEST_F(ContaEscritorioArquivos, PonteiroComESemUsuario)
{
    EXPECT_TRUE(LerPonteiro(Banco()).Caminho.isEmpty());
    Escrever(ArquivoPonteiro(Banco()), "servidor:/dados/RUVO.FDB\r\n");
    EXPECT_EQ(LerPonteiro(Banco()).Caminho, QStringLiteral("servidor:/dados/RUVO.FDB"));
    EXPECT_TRUE(LerPonteiro(Banco()).Usuario.isEmpty());
    Escrever(ArquivoPonteiro(Banco()), "  servidor/3051:/dados/RUVO.FDB \nusuario=ruvo_escritorio\n");
    EXPECT_EQ(LerPonteiro(Banco()).Caminho, QStringLiteral("servidor/3051:/dados/RUVO.FDB"));
    EXPECT_EQ(LerPonteiro(Banco()).Usuario, QStringLiteral("ruvo_escritorio"));
}

// The environment comes first, as for Firebird's own tools; then the
// pointer's user; the kept password only for the user it was kept for.
TEST_F(ContaEscritorioArquivos, DeOndeVemAConta)
{
    struct Caso {
        const char* nome;
        QByteArray usuarioAmbiente;  // null: not set
        QByteArray senhaAmbiente;
        QByteArray ponteiro;
        QByteArray arquivo;  // empty: no account file
        QString usuario;
        QString senha;
    };
    const Caso casos[] = {
        {"nothing anywhere", {}, {}, "srv:/d/RUVO.FDB\n", "", "", ""},
        {"kept file only", {}, {}, "srv:/d/RUVO.FDB\n", "usuario=escr\nsenha=s1\n", "escr", "s1"},
        {"pointer names the same user, other case", {}, {}, "srv:/d/RUVO.FDB\nusuario=ESCR\n",
         "usuario=escr\nsenha=s1\n", "ESCR", "s1"},
        {"pointer names another user: the kept password is not its", {}, {}, "srv:/d/RUVO.FDB\nusuario=outra\n",
         "usuario=escr\nsenha=s1\n", "outra", ""},
        {"environment over both", "ENV_U", "env_s", "srv:/d/RUVO.FDB\nusuario=escr\n", "usuario=escr\nsenha=s1\n",
         "ENV_U", "env_s"},
        {"environment user with the kept password of that user", "escr", {}, "srv:/d/RUVO.FDB\n",
         "usuario=ESCR\nsenha=s1\n", "escr", "s1"},
        {"environment password with the pointer's user", {}, "env_s", "srv:/d/RUVO.FDB\nusuario=escr\n", "",
         "escr", "env_s"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const Variavel usuario("ISC_USER", caso.usuarioAmbiente);
        const Variavel senha("ISC_PASSWORD", caso.senhaAmbiente);
        Escrever(ArquivoPonteiro(Banco()), caso.ponteiro);
        QFile::remove(ArquivoConta(Banco()));
        if (!caso.arquivo.isEmpty())
            Escrever(ArquivoConta(Banco()), caso.arquivo);
        const TContaEscritorio conta = Encontrar(Banco());
        EXPECT_EQ(conta.Usuario, caso.usuario);
        EXPECT_EQ(conta.Senha, caso.senha);
    }
}

}  // namespace
