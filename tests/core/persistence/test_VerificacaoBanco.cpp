// Versions compared as versions, the check that refuses a database the
// program does not know, and the cause named when a file cannot be opened.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <unistd.h>

#include "BancoTeste.h"
#include "ImpressaoQt.h"
#include "base/unErros.h"
#include "base/unSistema.h"
#include "persistence/unAtualizacaoBanco.h"
#include "persistence/unVerificacaoBanco.h"
#include "unPrograma.h"

namespace {

void Gravar(const QString& caminho, const QByteArray& conteudo)
{
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(conteudo);
}

// The cause named after a real attempt to open the file.
QString CausaAoAbrir(const QString& caminho)
{
    TIbxUtils conexao;
    conexao.DatabasePath = caminho;
    conexao.Account = QString::fromLatin1(ContaBanco);
    conexao.Password = QString::fromLatin1(SenhaBanco);
    conexao.PastaLog = QFileInfo(caminho).absolutePath() + QLatin1Char('/');
    try {
        conexao.Connect();
    } catch (const EErro& erro) {
        return CausaFalhaConexao(caminho, erro.Mensagem());
    }
    conexao.Disconnect();
    return QStringLiteral("abriu");
}

// Runs a shell command; true when it succeeded.
bool Shell(const QString& comando)
{
    return QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), comando + QStringLiteral(" 2>/dev/null")}) == 0;
}

}  // namespace

TEST(Versoes, ComparadasComponenteAComponenteComoNumeros)
{
    const struct {
        const char* a;
        const char* b;
        std::optional<int> resultado;
    } casos[] = {
        {"2.0.10", "2.0.7", 1},  {"2.0.7", "2.0.10", -1}, {"2.0.7", "2.0.7", 0},   {" 2.0.7 ", "2.0.7", 0},
        {"10.0.0", "9.9.9", 1},  {"2.0", "2.0.0", -1},    {"2.0.0.1", "2.0.0", 1}, {"2.00.7", "2.0.7", 0},
        {"9.9.9", "2.0.7", 1},   {"1.9.9", "2.0.0", -1},  {"2.0.x", "2.0.7", {}},  {"", "2.0.7", {}},
        {"2..7", "2.0.7", {}},   {"2.0.-1", "2.0.7", {}}, {"2.0.7.", "2.0.7", {}}, {"2.0. 7", "2.0.7", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(CompararVersoes(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.resultado);
    }
}

class VerificacaoBanco : public ::testing::Test {
protected:
    void Versao(const QString& versao)
    {
        banco.Exec(QStringLiteral("UPDATE SFGTBT22_PARAMETRO_SISTEMA SET CO_VERSAO_SISTEMA = '%1'").arg(versao));
    }
    QString Linhas()
    {
        return banco.Texto(QStringLiteral("SELECT LIST(CO_VERSAO_SISTEMA || ' ' || DT_VERSAO_SISTEMA, '|') "
                                          "FROM SFGTBT22_PARAMETRO_SISTEMA"));
    }

    BancoTeste banco;
};

TEST_F(VerificacaoBanco, BancoEntregueEVersoesAnterioresSaoAceitos)
{
    EXPECT_EQ(VerificarBanco(banco.Conexao(), banco.CaminhoBanco()).Causa, QString());
    for (const char* versao : {"2.0.5", "2.0.0", "1.9.9", "2.0.07"}) {
        SCOPED_TRACE(versao);
        Versao(QString::fromLatin1(versao));
        EXPECT_FALSE(VerificarBanco(banco.Conexao(), banco.CaminhoBanco()).Recusado());
    }
}

TEST_F(VerificacaoBanco, VersaoPosteriorOuIlegivelEhRecusadaSemMudarNada)
{
    const struct {
        const char* versao;
        const char* causa;
    } casos[] = {
        {"2.0.10", "é da versão 2.0.10, posterior à deste programa (%1)"},
        {"9.9.9", "é da versão 9.9.9, posterior à deste programa (%1)"},
        {"2.1", "é da versão 2.1, posterior"},
        {"2.0.x", "registra uma versão ilegível (2.0.x)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.versao);
        Versao(QString::fromLatin1(c.versao));
        const QString antes = Linhas();
        const TRecusaBanco recusa = VerificarBanco(banco.Conexao(), banco.CaminhoBanco());
        QString causa = QString::fromUtf8(c.causa);
        if (causa.contains(QLatin1String("%1")))
            causa = causa.arg(QLatin1String(VersaoPrograma));
        EXPECT_TRUE(recusa.Causa.contains(causa)) << recusa.Causa.toStdString();
        EXPECT_FALSE(recusa.Detalhe.isEmpty());
        // What a start does next: the upgrades leave a later version alone.
        TAtualizacaoBanco(banco.Conexao()).AplicarAtualizacoes();
        EXPECT_EQ(Linhas(), antes);
    }
}

TEST_F(VerificacaoBanco, DadosDeReferenciaFaltandoRecusamOBanco)
{
    for (const char* tabela : {"SFGTBT13_MENSAGEM_SISTEMA", "SFGTBT04_CATEGORIA_EMPREGADO", "SFGTBT22_PARAMETRO_SISTEMA"}) {
        SCOPED_TRACE(tabela);
        BancoTeste outro;
        outro.Exec(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
        const TRecusaBanco recusa = VerificarBanco(outro.Conexao(), outro.CaminhoBanco());
        EXPECT_TRUE(recusa.Causa.contains(QStringLiteral("está incompleto"))) << recusa.Causa.toStdString();
        if (QLatin1String(tabela) != QLatin1String("SFGTBT22_PARAMETRO_SISTEMA")) {
            EXPECT_TRUE(recusa.Detalhe.contains(QLatin1String(tabela))) << recusa.Detalhe.toStdString();
        }
    }
    // The index tables and the institutions are replaced by imports: empty is fine.
    banco.Exec(QStringLiteral("DELETE FROM SFGTBT15_DIA_UTIL"));
    banco.Exec(QStringLiteral("DELETE FROM SFGTBT24_INSTITUICAO_CNSGTRA"));
    EXPECT_FALSE(VerificarBanco(banco.Conexao(), banco.CaminhoBanco()).Recusado());
}

TEST(CausaFalhaConexao, NomeiaOQueHaDeErradoComOArquivo)
{
    QTemporaryDir pasta;
    const QString vazio = pasta.filePath(QStringLiteral("vazio.FDB"));
    Gravar(vazio, QByteArray());
    const QString lixo = pasta.filePath(QStringLiteral("lixo.FDB"));
    Gravar(lixo, QByteArray(64 * 1024, 'x'));
    const QString texto = pasta.filePath(QStringLiteral("texto.FDB"));
    Gravar(texto, "isto é um texto\n");
    const QString pastaFdb = pasta.filePath(QStringLiteral("pasta.FDB"));
    QDir().mkpath(pastaFdb);
    const QString falta = pasta.filePath(QStringLiteral("falta.FDB"));

    const struct {
        QString caminho;
        QString inicio;
    } casos[] = {
        {falta, QStringLiteral("Arquivo do banco de dados não encontrado: ")},
        {vazio, QStringLiteral("O arquivo %1 não é um banco de dados válido.").arg(vazio)},
        {lixo, QStringLiteral("O arquivo %1 não é um banco de dados válido.").arg(lixo)},
        {texto, QStringLiteral("O arquivo %1 não é um banco de dados válido.").arg(texto)},
        {pastaFdb, QStringLiteral("%1 é uma pasta, não o arquivo do banco de dados.").arg(pastaFdb)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho.toStdString());
        EXPECT_TRUE(CausaAoAbrir(c.caminho).startsWith(c.inicio)) << CausaAoAbrir(c.caminho).toStdString();
    }
    // The engine's words alone, for a path with no file to look at.
    EXPECT_EQ(CausaFalhaConexao(QStringLiteral("servidor:/dados/RUVO.FDB"), QStringLiteral("file x is not a valid database")),
              QStringLiteral("O arquivo servidor:/dados/RUVO.FDB não é um banco de dados válido."));
    EXPECT_EQ(CausaFalhaConexao(QStringLiteral("servidor:/dados/RUVO.FDB"), QStringLiteral("network error")),
              QStringLiteral("Os detalhes estão em LogErro.log."));
}

TEST(CausaFalhaConexao, SemPermissaoDeGravacaoOuLeitura)
{
    BancoTeste banco;
    const QString copia = banco.PastaHost() + QStringLiteral("COPIA.FDB");
    ASSERT_TRUE(QFile::copy(banco.CaminhoBanco(), copia));
    const QString esperado = QStringLiteral("Sem permissão de leitura e gravação no arquivo %1.").arg(copia);

    if (geteuid() != 0) {
        ASSERT_TRUE(QFile::setPermissions(copia, QFileDevice::ReadOwner));
        EXPECT_EQ(CausaAoAbrir(copia), esperado) << "read-only";
        ASSERT_TRUE(QFile::setPermissions(copia, {}));
        EXPECT_EQ(CausaAoAbrir(copia), esperado) << "unreadable";
        QFile::setPermissions(copia, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return;
    }
    // Permissions do not stop the superuser; an immutable file does.
    if (!Shell(QStringLiteral("chattr +i '%1'").arg(copia)))
        GTEST_SKIP() << "running as root where chattr +i is not allowed";
    const QString causa = CausaAoAbrir(copia);
    Shell(QStringLiteral("chattr -i '%1'").arg(copia));
    EXPECT_EQ(causa, esperado);
}

TEST(CausaFalhaLeitura, ArquivoDeConfiguracao)
{
    QTemporaryDir pasta;
    const QString ini = pasta.filePath(QStringLiteral("DALK.ini"));
    EXPECT_EQ(CausaFalhaLeitura(ini), QStringLiteral("Arquivo não encontrado: %1.").arg(ini));
    QDir().mkpath(ini);
    EXPECT_EQ(CausaFalhaLeitura(ini), QStringLiteral("%1 é uma pasta, não um arquivo.").arg(ini));
    if (geteuid() != 0) {
        QDir().rmdir(ini);
        Gravar(ini, "LOGSQL=S\n");
        ASSERT_TRUE(QFile::setPermissions(ini, {}));
        EXPECT_EQ(CausaFalhaLeitura(ini), QStringLiteral("Sem permissão de leitura no arquivo %1.").arg(ini));
    }
}

// The batch tool opens databases through the same check as the application.
TEST(VerificacaoBancoCli, RuvoCliRecusaBancoPosteriorSemMudarNada)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("RUVO.FDB"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(RUVO_TEMPLATE_DB), caminho));
    QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    auto versao = [&](const QString& sql) {
        TIbxUtils conexao;
        conexao.DatabasePath = caminho;
        conexao.Account = QString::fromLatin1(ContaBanco);
        conexao.Password = QString::fromLatin1(SenhaBanco);
        conexao.PastaLog = pasta.path() + QLatin1Char('/');
        conexao.Connect();
        if (!sql.isEmpty())
            conexao.ExecSQL(sql);
        const QString texto = conexao.OpenQuery(QStringLiteral("SELECT CO_VERSAO_SISTEMA FROM SFGTBT22_PARAMETRO_SISTEMA"))
                                  ->Field(0)
                                  .AsString()
                                  .trimmed();
        conexao.Disconnect();
        return texto;
    };
    ASSERT_EQ(versao(QStringLiteral("UPDATE SFGTBT22_PARAMETRO_SISTEMA SET CO_VERSAO_SISTEMA = '2.0.10'")), "2.0.10");

    QProcess processo;
    processo.start(QStringLiteral(RUVO_TOOLS_DIR "/ruvo-cli"), {QStringLiteral("calcular"), QStringLiteral("--db"), caminho});
    ASSERT_TRUE(processo.waitForFinished(60000));
    EXPECT_EQ(processo.exitCode(), 2);
    const QString erro = QString::fromUtf8(processo.readAllStandardError());
    EXPECT_TRUE(erro.contains(
        QStringLiteral("é da versão 2.0.10, posterior à deste programa (%1)").arg(QLatin1String(VersaoPrograma))))
        << erro.toStdString();
    EXPECT_TRUE(processo.readAllStandardOutput().isEmpty());
    EXPECT_EQ(versao(QString()), "2.0.10");
}
