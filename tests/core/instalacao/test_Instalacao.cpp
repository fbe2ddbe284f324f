// The program as it is installed: the tools laid out as the package lays them
// out (programs in lib/ruvo, shipped files in share/ruvo) or as a portable
// copy, run under a home of their own. And, when scripts/pacote --testar
// names the unpacked package (RUVO_PACOTE_RAIZ), the installed programs
// themselves, through one closing with the stand-in.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "BancoTeste.h"
#include "ModoArquivo.h"
#include "DadosMovimento.h"
#include "RetornoTeste.h"
#include "unPrograma.h"

namespace {

struct TSaida {
    int Codigo = -1;  // -1 when it did not end normally
    QStringList Linhas;
    QString Erros;
    std::string Texto() const { return (Linhas.join(QLatin1Char('\n')) + QLatin1Char('\n') + Erros).toStdString(); }
};

QStringList Arquivos(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// A user with a home of their own, as a clerk on a new account: the programs
// run by it choose their data folder by themselves (no XDG_DATA_HOME).
class Usuario {
public:
    Usuario()
    {
        m_ambiente.insert(QStringLiteral("HOME"), Casa());
        m_ambiente.remove(QStringLiteral("XDG_DATA_HOME"));
    }

    QString Casa() const { return m_casa.path(); }
    QString Dados() const { return Casa() + QStringLiteral("/.local/share/RUVO/"); }
    QString Banco() const { return Dados() + QStringLiteral("DALK/BD/RUVO.FDB"); }
    QProcessEnvironment& Ambiente() { return m_ambiente; }

    TSaida Rodar(const QString& programa, const QStringList& argumentos) const
    {
        QProcess processo;
        processo.setProcessEnvironment(m_ambiente);
        processo.setWorkingDirectory(Casa());
        processo.start(programa, argumentos);
        return Esperar(processo, programa);
    }

    static TSaida Esperar(QProcess& processo, const QString& programa)
    {
        const bool terminou = processo.waitForFinished(180000);
        if (!terminou)
            ADD_FAILURE() << programa.toStdString() << " não terminou em 3 minutos";
        TSaida s;
        s.Codigo = terminou && processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
        s.Linhas = QString::fromUtf8(processo.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        s.Erros = QString::fromUtf8(processo.readAllStandardError());
        return s;
    }

private:
    QTemporaryDir m_casa;
    QProcessEnvironment m_ambiente = QProcessEnvironment::systemEnvironment();
};

// The tools of the build copied into a folder of their own, with the
// database scripts where the package puts them.
class Instalacao : public ::testing::Test {
protected:
    Instalacao()
    {
        QDir().mkpath(Programas());
        for (const char* nome : {"ruvo-cli", "ruvo-dbinit"})
            EXPECT_TRUE(QFile::copy(QStringLiteral(RUVO_TOOLS_DIR "/") + QLatin1String(nome), Programa(nome))) << nome;
        QDir().mkpath(m_raiz.filePath(QStringLiteral("share/ruvo/db")));
        for (const char* script : {"schema.sql", "reference.sql", "messages.sql"})
            QFile::copy(QStringLiteral(RUVO_SOURCE_DIR "/db/") + QLatin1String(script),
                        m_raiz.filePath(QStringLiteral("share/ruvo/db/")) + QLatin1String(script));
    }

    QString Programas() const { return m_raiz.filePath(QStringLiteral("lib/ruvo")); }
    QString Programa(const char* nome) const { return Programas() + QLatin1Char('/') + QLatin1String(nome); }
    TSaida Cli(const QStringList& argumentos) const { return m_usuario.Rodar(Programa("ruvo-cli"), argumentos); }

    // The copy becomes a portable one: DALK/ beside the programs, with its
    // configuration and (when `banco`) a database of the build.
    QString TornarPortatil(bool banco)
    {
        QDir().mkpath(Programas() + QStringLiteral("/DALK/BD"));
        QFile ini(Programas() + QStringLiteral("/DALK/DALK.ini"));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        const QString caminho = Programas() + QStringLiteral("/DALK/BD/RUVO.FDB");
        if (banco) {
            EXPECT_TRUE(QFile::copy(QStringLiteral(RUVO_TEMPLATE_DB), caminho));
        }
        return caminho;
    }

    static void CadastrarEmpresa(const QString& banco)
    {
        BancoTeste conexao(banco);
        Movimento::Dados dados(conexao);
        dados.Responsavel();
        dados.Empresa(Movimento::Alfa, QStringLiteral("COMERCIO D'OESTE LTDA"));
    }

    QTemporaryDir m_raiz;
    Usuario m_usuario;
};

TEST_F(Instalacao, UmaVersaoParaOsProgramasEONovoBanco)
{
    const TSaida cli = Cli({QStringLiteral("--version")});
    EXPECT_EQ(cli.Codigo, 0);
    EXPECT_EQ(cli.Linhas, QStringList{QStringLiteral("ruvo-cli ") + QLatin1String(VersaoPrograma)});
    const TSaida dbinit = m_usuario.Rodar(Programa("ruvo-dbinit"), {QStringLiteral("--version")});
    EXPECT_EQ(dbinit.Linhas, QStringList{QStringLiteral("ruvo-dbinit ") + QLatin1String(VersaoPrograma)});

    const QString novo = m_usuario.Casa() + QStringLiteral("/NOVO.FDB");
    ASSERT_EQ(m_usuario.Rodar(Programa("ruvo-dbinit"), {novo}).Codigo, 0);
    BancoTeste banco(novo);
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT CO_VERSAO_SISTEMA FROM SFGTBT22_PARAMETRO_SISTEMA")).trimmed(),
              QLatin1String(VersaoPrograma));
}

// Without --db, ruvo-cli opens the program's own database: on a new account
// it makes the user's data folder and the database, and uses them from then on.
TEST_F(Instalacao, SemDbUsaOBancoDoProgramaFeitoNoPrimeiroUso)
{
    const TSaida primeira = Cli({QStringLiteral("simular")});
    EXPECT_EQ(primeira.Codigo, 1) << primeira.Texto();
    EXPECT_TRUE(primeira.Erros.contains(QStringLiteral("FE0108"))) << primeira.Texto();

    EXPECT_EQ(ModoArquivo(m_usuario.Dados()), 0700);
    EXPECT_EQ(ModoArquivo(m_usuario.Banco()), 0600);
    EXPECT_EQ(Arquivos(m_usuario.Dados() + QStringLiteral("DALK/BD")), QStringList{QStringLiteral("RUVO.FDB")});
    // Nothing is written beside the installed programs.
    EXPECT_EQ(QDir(Programas()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("ruvo-cli"), QStringLiteral("ruvo-dbinit")}));

    CadastrarEmpresa(m_usuario.Banco());
    const TSaida busca = Cli({QStringLiteral("localizar"), QStringLiteral("--cnpj"), QStringLiteral("12345678000195")});
    EXPECT_EQ(busca.Codigo, 0) << busca.Texto();
    EXPECT_TRUE(busca.Linhas.join(QLatin1Char('\n')).contains(QStringLiteral("COMERCIO D'OESTE LTDA"))) << busca.Texto();
}

// With --db the named database is used and none is made in the data folder.
TEST_F(Instalacao, ComDbNenhumBancoEhFeito)
{
    const QString outro = m_usuario.Casa() + QStringLiteral("/outro/RUVO.FDB");
    QDir().mkpath(m_usuario.Casa() + QStringLiteral("/outro"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(RUVO_TEMPLATE_DB), outro));
    CadastrarEmpresa(outro);

    const TSaida busca = Cli({QStringLiteral("localizar"), QStringLiteral("--db"), outro, QStringLiteral("--cnpj"),
                              QStringLiteral("12345678000195")});
    EXPECT_EQ(busca.Codigo, 0) << busca.Texto();
    EXPECT_TRUE(busca.Linhas.join(QLatin1Char('\n')).contains(QStringLiteral("COMERCIO D'OESTE LTDA"))) << busca.Texto();
    EXPECT_FALSE(QFileInfo::exists(m_usuario.Banco()));
}

// A portable copy keeps everything in its own folder, as always: its database
// is used, nothing is made in the user's folder, and a missing database is
// refused, never made.
TEST_F(Instalacao, CopiaPortatilFicaNaPastaDoPrograma)
{
    const QString banco = TornarPortatil(true);
    CadastrarEmpresa(banco);
    const TSaida busca = Cli({QStringLiteral("localizar"), QStringLiteral("--cnpj"), QStringLiteral("12345678000195")});
    EXPECT_EQ(busca.Codigo, 0) << busca.Texto();
    EXPECT_TRUE(busca.Linhas.join(QLatin1Char('\n')).contains(QStringLiteral("COMERCIO D'OESTE LTDA"))) << busca.Texto();

    QFile::remove(banco);
    const TSaida semBanco = Cli({QStringLiteral("simular")});
    EXPECT_EQ(semBanco.Codigo, 2) << semBanco.Texto();
    EXPECT_TRUE(semBanco.Erros.contains(QStringLiteral("Banco de dados não encontrado"))) << semBanco.Texto();
    EXPECT_FALSE(QFileInfo::exists(banco));
    EXPECT_FALSE(QFileInfo::exists(m_usuario.Dados()));
}

// Two first uses at once (two command lines, or the window and one): one
// database is made, complete, and neither run reports a failed creation.
TEST_F(Instalacao, DoisPrimeirosUsosAoMesmoTempo)
{
    QProcess a, b;
    for (QProcess* processo : {&a, &b}) {
        processo->setProcessEnvironment(m_usuario.Ambiente());
        processo->start(Programa("ruvo-cli"), {QStringLiteral("simular")});
    }
    const TSaida sa = Usuario::Esperar(a, QStringLiteral("ruvo-cli"));
    const TSaida sb = Usuario::Esperar(b, QStringLiteral("ruvo-cli"));
    for (const TSaida* s : {&sa, &sb}) {
        EXPECT_FALSE(s->Erros.contains(QStringLiteral("não foi possível criar"))) << s->Texto();
        EXPECT_NE(s->Codigo, -1) << s->Texto();
    }
    // At least one worked on the new database (the other may find it in use).
    EXPECT_TRUE(sa.Erros.contains(QStringLiteral("FE0108")) || sb.Erros.contains(QStringLiteral("FE0108")))
        << sa.Texto() << sb.Texto();
    EXPECT_EQ(Arquivos(m_usuario.Dados() + QStringLiteral("DALK/BD")), QStringList{QStringLiteral("RUVO.FDB")});
    BancoTeste banco(m_usuario.Banco());
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT CO_VERSAO_SISTEMA FROM SFGTBT22_PARAMETRO_SISTEMA")).trimmed(),
              QLatin1String(VersaoPrograma));
}

// ---- The installed package ----------------------------------------------------------

// The unpacked package's programs, run by a new user: the data folder made on
// the first use, the register of two terminated links, and the whole road of
// one closing through the stand-in's mailbox in that data folder, up to the
// processed guides and their PDF.
TEST(PacoteInstalado, FechamentoPeloSubstitutoDoBanco)
{
    const QString raiz = qEnvironmentVariable("RUVO_PACOTE_RAIZ");
    if (raiz.isEmpty())
        GTEST_SKIP() << "scripts/pacote --testar names the unpacked package";
    const QString cli = raiz + QStringLiteral("/usr/bin/ruvo-cli");
    const QString bancoTool = raiz + QStringLiteral("/usr/bin/ruvo-banco");
    Usuario usuario;
    // The installed programs choose their engine's lock folder themselves.
    usuario.Ambiente().remove(QStringLiteral("FIREBIRD_LOCK"));
    auto exigir = [](const TSaida& s, const char* passo) {
        EXPECT_EQ(s.Codigo, 0) << passo << ": " << s.Texto();
        return s.Codigo == 0;
    };

    // The menu entry starts the installed host.
    QFile entrada(raiz + QStringLiteral("/usr/share/applications/br.com.ruvo.eletronica.desktop"));
    ASSERT_TRUE(entrada.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(entrada.readAll()).contains(QStringLiteral("\nExec=ruvo\n")));
    EXPECT_TRUE(QFileInfo(raiz + QStringLiteral("/usr/bin/ruvo")).isExecutable());

    const TSaida versao = usuario.Rodar(cli, {QStringLiteral("--version")});
    EXPECT_EQ(versao.Linhas, QStringList{QStringLiteral("ruvo-cli ") + QLatin1String(VersaoPrograma)});

    const TSaida primeira = usuario.Rodar(cli, {QStringLiteral("simular")});
    ASSERT_EQ(primeira.Codigo, 1) << primeira.Texto();
    EXPECT_EQ(ModoArquivo(usuario.Dados()), 0700);
    ASSERT_TRUE(QFileInfo(usuario.Banco()).isFile());
    {
        BancoTeste banco(usuario.Banco());
        EXPECT_EQ(banco.Texto(QStringLiteral("SELECT CO_VERSAO_SISTEMA FROM SFGTBT22_PARAMETRO_SISTEMA")).trimmed(),
                  QLatin1String(VersaoPrograma));
        Movimento::Dados dados(banco);
        RetornoTeste::DoisVinculosForaDoMovimento(banco, dados);
    }

    // The clerk makes a demonstration certificate for the responsible party;
    // its password reaches every command through the environment. The
    // stand-in's mailbox, with the certificate, is the data folder's.
    usuario.Ambiente().insert(QStringLiteral("RUVO_SENHA_CERTIFICADO"), QStringLiteral("senha do escritório"));
    const TSaida certificado = usuario.Rodar(cli, {QStringLiteral("certificado"), QStringLiteral("--demonstracao")});
    ASSERT_TRUE(exigir(certificado, "certificado"));
    EXPECT_TRUE(certificado.Linhas.contains(QStringLiteral("registro;") + Movimento::Certificado)) << certificado.Texto();
    EXPECT_TRUE(QFileInfo(usuario.Dados() + QStringLiteral("DALK/NUX")).isDir());
    ASSERT_TRUE(exigir(usuario.Rodar(cli, {QStringLiteral("abrir"), QStringLiteral("--pagamento"), QStringLiteral("06/03/2015")}),
                       "abrir"));
    ASSERT_TRUE(exigir(usuario.Rodar(cli, {QStringLiteral("marcar")}), "marcar"));
    ASSERT_TRUE(exigir(usuario.Rodar(cli, {QStringLiteral("fechar"), QStringLiteral("--declaro")}), "fechar"));

    // The file went signed, and the bank took it.
    const TSaida enviados = usuario.Rodar(bancoTool, {QStringLiteral("enviados")});
    ASSERT_TRUE(exigir(enviados, "enviados"));
    ASSERT_EQ(enviados.Linhas.size(), 1) << enviados.Texto();
    const QString protocolo = enviados.Linhas.first().section(QLatin1Char(';'), 0, 0);
    EXPECT_EQ(QDir(usuario.Dados() + QStringLiteral("DALK/NUX/saida/") + protocolo)
                  .entryList({QStringLiteral("*.p7s")}, QDir::Files)
                  .size(),
              1);

    // Receiving from the demonstration bank answers the closing by itself.
    const TSaida resposta = usuario.Rodar(cli, {QStringLiteral("receber-arquivos")});
    ASSERT_TRUE(exigir(resposta, "receber-arquivos"));
    EXPECT_TRUE(resposta.Erros.contains(QStringLiteral("RA0706"))) << resposta.Texto();

    const TSaida recebido = usuario.Rodar(cli, {QStringLiteral("receber")});
    ASSERT_TRUE(exigir(recebido, "receber"));
    ASSERT_EQ(recebido.Linhas.size(), 2) << recebido.Texto();
    EXPECT_TRUE(recebido.Linhas[0].startsWith(QStringLiteral("copia: ") + usuario.Dados() + QStringLiteral("DALK/")))
        << recebido.Texto();
    EXPECT_TRUE(recebido.Linhas[1].endsWith(QStringLiteral("guias: 1   vinculos: 2"))) << recebido.Texto();

    const QString pdf = usuario.Casa() + QStringLiteral("/guias.pdf");
    ASSERT_TRUE(exigir(usuario.Rodar(cli, {QStringLiteral("guias"), QStringLiteral("--pdf"), pdf}), "guias"));
    QFile guias(pdf);
    ASSERT_TRUE(guias.open(QIODevice::ReadOnly));
    EXPECT_TRUE(guias.read(5) == "%PDF-");

    BancoTeste banco(usuario.Banco());
    EXPECT_EQ(RetornoTeste::VinculosEmEstado(banco, 3), 2);
    // The installed folders took nothing of the run.
    EXPECT_FALSE(QFileInfo::exists(raiz + QStringLiteral("/usr/lib/ruvo/DALK")));
    EXPECT_FALSE(QFileInfo::exists(raiz + QStringLiteral("/usr/lib/ruvo/LogErro.log")));
}

}  // namespace
