// The office's own account on a Firebird server: what it may not do, what
// signs in and what does not, how a desk asks for it and keeps it, and the
// command-line tools signing in with it. These need the private server of
// `scripts/test --servidor`; embedded, the engine checks no password and the
// system's own account may run the start-up upgrades, so they are skipped.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "base/unContaEscritorio.h"
#include "base/unErros.h"
#include "base/unSistema.h"
#include "maintenance/unBackup.h"
#include "persistence/unAcessoBanco.h"
#include "persistence/unVerificacaoBanco.h"

namespace {

#define SO_NO_SERVIDOR()                                                                           \
    if (BancoTeste::Servidor().isEmpty())                                                          \
    GTEST_SKIP() << "só contra um servidor (scripts/test --servidor)"

// The environment's account taken away for the length of a test: a desk
// that has only its files.
class SemAmbiente {
public:
    SemAmbiente() : m_usuario(qgetenv("ISC_USER")), m_senha(qgetenv("ISC_PASSWORD"))
    {
        qunsetenv("ISC_USER");
        qunsetenv("ISC_PASSWORD");
    }
    ~SemAmbiente()
    {
        qputenv("ISC_USER", m_usuario);
        qputenv("ISC_PASSWORD", m_senha);
    }
    const QByteArray& Usuario() const { return m_usuario; }
    const QByteArray& Senha() const { return m_senha; }

private:
    QByteArray m_usuario;
    QByteArray m_senha;
};

QString Motivo(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const EErro& erro) {
        return erro.Mensagem();
    }
    return QString();
}

// What the attack of a legitimate account's holder tried with isql: each is
// refused, and the database keeps its shape.
TEST(ContaEscritorio, DefinicoesRecusadas)
{
    SO_NO_SERVIDOR();
    BancoTeste banco;
    const QString comandos[] = {
        // a trigger that would store every worker's name as 'X' for every desk
        QStringLiteral("CREATE TRIGGER T_NOME FOR SFGTBG03_EMPREGADO BEFORE INSERT OR UPDATE AS "
                       "BEGIN NEW.NO_EMPREGADO = 'X'; END"),
        QStringLiteral("ALTER TABLE SFGTBG03_EMPREGADO ADD NU_X INTEGER"),
        QStringLiteral("ALTER TABLE SFGTBG03_EMPREGADO DROP NO_EMPREGADO"),
        QStringLiteral("DROP TABLE SFGTBG04_VINCULO_EMPREGATICIO"),
        QStringLiteral("DROP TABLE SFGTBG90_OPERACAO_EM_CURSO"),
        QStringLiteral("CREATE TABLE T_INTRUSO (ID INTEGER)"),
        QStringLiteral("CREATE INDEX IX_INTRUSO ON SFGTBG03_EMPREGADO (NO_EMPREGADO)"),
        QStringLiteral("CREATE PROCEDURE P_INTRUSO AS BEGIN END"),
        QStringLiteral("ALTER SEQUENCE GEN_SFGTBG18_ARQUIVO_ID RESTART WITH 0"),
        QStringLiteral("GRANT SELECT ON SFGTBG03_EMPREGADO TO PUBLIC"),
        QStringLiteral("CREATE USER INTRUSO PASSWORD 'intruso1'"),
    };
    for (const QString& comando : comandos) {
        SCOPED_TRACE(comando.toStdString());
        const QString motivo = Motivo([&] { banco.Conexao().ExecSQL(comando); });
        EXPECT_FALSE(motivo.isEmpty()) << "accepted";
        EXPECT_TRUE(motivo.contains(QLatin1String("no permission"), Qt::CaseInsensitive)
                    || motivo.contains(QLatin1String("no privilege"), Qt::CaseInsensitive)
                    || motivo.contains(QLatin1String("no grant option"), Qt::CaseInsensitive)
                    || motivo.contains(QLatin1String("insufficient privileges"), Qt::CaseInsensitive))
            << motivo.toStdString();
    }
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")), 0);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME = 'NU_X'")), 0);

    // What the account holds: the four data privileges and the generators' use, nothing else.
    auto privilegios = banco.Conexao().OpenQuery(
        QStringLiteral("SELECT DISTINCT RDB$PRIVILEGE, RDB$GRANT_OPTION FROM RDB$USER_PRIVILEGES "
                       "WHERE RDB$USER = CURRENT_USER ORDER BY 1"));
    QStringList vistos;
    for (privilegios->First(); !privilegios->Eof(); privilegios->Next())
        vistos << privilegios->Field(0).AsString().trimmed() + QString::number(privilegios->Field(1).AsInteger());
    EXPECT_EQ(vistos, (QStringList{"D0", "G0", "I0", "S0", "U0"})) << vistos.join(' ').toStdString();
    // The embedded file's grants to the system's account are not there.
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'DALK_USER2004'")), 0);
}

// Every value compiled into the program is refused by the server: the
// system's embedded account and password, and the backup archives' password.
TEST(ContaEscritorio, ValoresDoProgramaNaoEntram)
{
    SO_NO_SERVIDOR();
    BancoTeste banco;
    const QString escritorio = BancoTeste::Conta();
    const QPair<QString, QString> tentativas[] = {
        {QString::fromLatin1(ContaBanco), QString::fromLatin1(SenhaBanco)},
        {QString::fromLatin1(ContaBanco), QString::fromLatin1(SenhaBackup)},
        {QStringLiteral("SYSDBA"), QString::fromLatin1(SenhaBanco)},
        {QStringLiteral("SYSDBA"), QString::fromLatin1(SenhaBackup)},
        {QStringLiteral("SYSDBA"), QStringLiteral("masterkey")},
        {escritorio, QString::fromLatin1(SenhaBanco)},
        {escritorio, QString::fromLatin1(SenhaBackup)},
    };
    for (const auto& [usuario, senha] : tentativas) {
        SCOPED_TRACE((usuario + QLatin1Char('/') + senha).toStdString());
        TIbxUtils conexao;
        conexao.DatabasePath = banco.CaminhoConexao();
        conexao.PastaLog = banco.PastaHost();
        conexao.Account = usuario;
        conexao.Password = senha;
        const QString motivo = Motivo([&] { conexao.Connect(); });
        EXPECT_TRUE(AcessoBanco::ContaRecusada(motivo)) << motivo.toStdString();
        EXPECT_FALSE(conexao.Connected());
        EXPECT_EQ(CausaFalhaConexao(conexao.DatabasePath, motivo),
                  QStringLiteral("O servidor recusou o usuário ou a senha da conta do escritório."));
    }
    // What the desks' data crosses is encrypted.
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'WIRE_ENCRYPTED') FROM RDB$DATABASE")).trimmed(),
              QStringLiteral("TRUE"));
}

// A desk without an account: asked, refused, asked again with the reason,
// accepted; what was typed is kept owner-only and serves the next start
// without a question. A clerk who gives up leaves nothing behind.
TEST(ContaEscritorio, EstacaoPedeAContaEGuardaQuandoAceita)
{
    SO_NO_SERVIDOR();
    BancoTeste banco;
    SemAmbiente ambiente;
    QTemporaryDir estacao;
    QDir(estacao.path()).mkpath(QStringLiteral("DALK/BD"));
    const QString nome = estacao.filePath(QStringLiteral("DALK/BD/RUVO.FDB"));
    const QString usuario = QString::fromUtf8(ambiente.Usuario());
    const QString senha = QString::fromUtf8(ambiente.Senha());
    {
        QFile ponteiro(ContaEscritorio::ArquivoPonteiro(nome));
        ASSERT_TRUE(ponteiro.open(QIODevice::WriteOnly));
        ponteiro.write((banco.CaminhoConexao() + QStringLiteral("\nusuario=") + usuario.toLower() + QLatin1Char('\n')).toUtf8());
    }
    const QString arquivoConta = ContaEscritorio::ArquivoConta(nome);
    const auto conectar = [&](bool perguntar) {
        TIbxUtils conexao;
        conexao.DatabasePath = ContaEscritorio::LerPonteiro(nome).Caminho;
        conexao.PastaLog = estacao.path() + QLatin1Char('/');
        const bool ok = AcessoBanco::Conectar(conexao, nome, perguntar);
        const QString conta = ok ? conexao.OpenQuery(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE"))
                                       ->Field(0)
                                       .AsString()
                                       .trimmed()
                                 : QString();
        return conta;
    };

    // Nobody to ask: the tools say what to do, and nothing is written.
    const QString semConta = Motivo([&] { conectar(false); });
    EXPECT_TRUE(semConta.contains(QLatin1String("ISC_USER"))) << semConta.toStdString();
    EXPECT_TRUE(semConta.contains(arquivoConta)) << semConta.toStdString();

    RoteiroInstalado roteiro;
    // The clerk gives up at once.
    EXPECT_EQ(conectar(true), QString());
    ASSERT_EQ(roteiro->ContasPedidas.size(), 1);
    EXPECT_EQ(roteiro->ContasPedidas[0].Usuario, usuario.toLower()) << "the pointer names the user";
    EXPECT_FALSE(QFile::exists(arquivoConta));

    // A wrong password, then the right one.
    roteiro->ContasPedidas.clear();
    roteiro->Contas << qMakePair(usuario.toLower(), QStringLiteral("errada")) << qMakePair(usuario.toLower(), senha);
    EXPECT_EQ(conectar(true).toUpper(), usuario.toUpper());
    ASSERT_EQ(roteiro->ContasPedidas.size(), 2);
    EXPECT_TRUE(roteiro->ContasPedidas[1].Aviso.contains(QLatin1String("recusou"))) << roteiro->ContasPedidas[1].Aviso.toStdString();
    struct stat estado {};
    ASSERT_EQ(::stat(QFile::encodeName(arquivoConta).constData(), &estado), 0);
    EXPECT_EQ(estado.st_mode & 0777, 0600u);
    EXPECT_EQ(ContaEscritorio::LerArquivo(arquivoConta).Senha, senha);

    // The next start asks nothing.
    roteiro->ContasPedidas.clear();
    EXPECT_EQ(conectar(false).toUpper(), usuario.toUpper());
    EXPECT_TRUE(roteiro->ContasPedidas.isEmpty());

    // A password changed on the server: the kept one is refused, asked again.
    QString erro;
    ASSERT_TRUE(ContaEscritorio::GravarArquivo(arquivoConta, {usuario, QStringLiteral("antiga")}, erro));
    roteiro->Contas << qMakePair(usuario, senha);
    EXPECT_EQ(conectar(true).toUpper(), usuario.toUpper());
    EXPECT_EQ(roteiro->ContasPedidas.size(), 1);
    EXPECT_EQ(ContaEscritorio::LerArquivo(arquivoConta).Senha, senha);
}

// ruvo-cli given a desk's database name goes where that desk's window goes,
// signed in with what the desk keeps, or with the environment; with neither
// it stops and says what to do.
TEST(ContaEscritorio, RuvoCliUsaOArquivoDaEstacaoOuOAmbiente)
{
    SO_NO_SERVIDOR();
    BancoTeste banco;
    banco.Desconectar();
    QTemporaryDir estacao;
    QDir(estacao.path()).mkpath(QStringLiteral("DALK/BD"));
    const QString nome = estacao.filePath(QStringLiteral("DALK/BD/RUVO.FDB"));
    {
        QFile ponteiro(ContaEscritorio::ArquivoPonteiro(nome));
        ASSERT_TRUE(ponteiro.open(QIODevice::WriteOnly));
        ponteiro.write((banco.CaminhoConexao() + QLatin1Char('\n')).toUtf8());
    }
    const auto rodar = [&](const QProcessEnvironment& ambiente) {
        QProcess processo;
        processo.setProcessEnvironment(ambiente);
        processo.start(QStringLiteral(RUVO_TOOLS_DIR "/ruvo-cli"),
                       {QStringLiteral("localizar"), QStringLiteral("--db"), nome, QStringLiteral("--nome"),
                        QStringLiteral("A"), QStringLiteral("--trabalhador")});
        EXPECT_TRUE(processo.waitForFinished(60000));
        return qMakePair(processo.exitCode(), QString::fromUtf8(processo.readAllStandardError()));
    };
    QProcessEnvironment comAmbiente = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment semAmbiente = comAmbiente;
    semAmbiente.remove(QStringLiteral("ISC_USER"));
    semAmbiente.remove(QStringLiteral("ISC_PASSWORD"));

    // Signed in, the search runs (0: found, 1: nothing found); 2 is a refusal.
    const auto comVariaveis = rodar(comAmbiente);
    EXPECT_NE(comVariaveis.first, 2) << comVariaveis.second.toStdString();
    const auto semConta = rodar(semAmbiente);
    EXPECT_EQ(semConta.first, 2);
    EXPECT_TRUE(semConta.second.contains(QLatin1String("ISC_USER"))) << semConta.second.toStdString();
    EXPECT_FALSE(semConta.second.contains(QLatin1String("LogErro"))) << "the reason itself, not a pointer to the log";

    QString erro;
    ASSERT_TRUE(ContaEscritorio::GravarArquivo(ContaEscritorio::ArquivoConta(nome),
                                               {comAmbiente.value(QStringLiteral("ISC_USER")),
                                                comAmbiente.value(QStringLiteral("ISC_PASSWORD"))},
                                               erro))
        << erro.toStdString();
    const auto comArquivo = rodar(semAmbiente);
    EXPECT_NE(comArquivo.first, 2) << comArquivo.second.toStdString();
}

}  // namespace
