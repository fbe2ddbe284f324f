// "ruvo-cli importar" run as a process on a database file of its own.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "GeradorFolha.h"
#include "ImpressaoQt.h"
#include "base/unSistema.h"
#include "persistence/unFBUtils.h"

using namespace GeradorFolha;

namespace {

struct TResultado {
    int Saida = -1;
    QStringList Linhas;
    QString Erros;
};

class RuvoCliImportar : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_banco = m_pasta.filePath(QStringLiteral("RUVO.FDB"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(RUVO_TEMPLATE_DB), m_banco));
        QFile::setPermissions(m_banco, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        auto conexao = Conectar();
        CarregarEdicao(*conexao);
        Sistema::DataEdital = DataNula;
        conexao->Disconnect();
    }

    // The tool needs the file free: the test connects only between its runs.
    std::unique_ptr<TIbxUtils> Conectar() const
    {
        auto conexao = std::make_unique<TIbxUtils>();
        conexao->DatabasePath = m_banco;
        conexao->Account = QString::fromLatin1(ContaBanco);
        conexao->Password = QString::fromLatin1(SenhaBanco);
        conexao->PastaLog = m_pasta.path() + QLatin1Char('/');
        conexao->Connect();
        return conexao;
    }

    qint64 Contar(const QString& tabela) const
    {
        auto conexao = Conectar();
        const qint64 total = conexao->OpenQuery(QStringLiteral("SELECT COUNT(*) FROM ") + tabela)->Field(0).AsInt64();
        conexao->Disconnect();
        return total;
    }

    TResultado Executar(const QStringList& argumentos) const
    {
        QProcess processo;
        processo.start(QStringLiteral(RUVO_TOOLS_DIR "/ruvo-cli"), argumentos);
        EXPECT_TRUE(processo.waitForFinished(120000));
        TResultado r;
        r.Saida = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
        r.Linhas = QString::fromUtf8(processo.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        r.Erros = QString::fromUtf8(processo.readAllStandardError());
        return r;
    }

    QString Arquivo(const QStringList& linhas, const QString& nome = QStringLiteral("folha.txt"))
    {
        const QString caminho = m_pasta.filePath(nome);
        EXPECT_TRUE(Gravar(caminho, linhas));
        return caminho;
    }

    QTemporaryDir m_pasta;
    QString m_banco;
};

}  // namespace

TEST_F(RuvoCliImportar, ImportaEContaOQueGravou)
{
    // Any file name will do on the command line.
    const TResultado r = Executar({"importar", "--db", m_banco, Arquivo(ArquivoValido(2, 3, 1))});
    EXPECT_EQ(r.Saida, 0) << r.Erros.toStdString();
    EXPECT_EQ(r.Linhas, (QStringList{"empresas;trabalhadores;vinculos;complementos", "2;6;6;6"}));
    // The window's message for the same import, with the same code.
    EXPECT_TRUE(r.Erros.contains(QStringLiteral("990074 - Importação realizada com sucesso."))) << r.Erros.toStdString();
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO")), 6);
}

TEST_F(RuvoCliImportar, ArquivoRecusadoListaOsAchadosENadaGrava)
{
    QStringList linhas = ArquivoValido(1, 2, 0);
    linhas[3].replace(135, 1, QLatin1Char('3'));  // sex 3 on line 4
    linhas[2].replace(359, 1, QLatin1Char('#'));  // no end mark on line 3
    const TResultado r = Executar({"importar", "--db", m_banco, Arquivo(linhas)});
    EXPECT_EQ(r.Saida, 1);
    EXPECT_EQ(r.Linhas, (QStringList{"linha;codigo;conteudo", "3;0211;#", "4;0122;3"}));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA")), 0);
}

TEST_F(RuvoCliImportar, UsoEBancoAusente)
{
    EXPECT_EQ(Executar({"importar", "--db", m_banco}).Saida, 2);
    const TResultado semBanco =
        Executar({"importar", "--db", m_pasta.filePath(QStringLiteral("nao.fdb")), Arquivo(ArquivoValido(1, 1, 0))});
    EXPECT_EQ(semBanco.Saida, 2);
    EXPECT_TRUE(semBanco.Erros.contains(QStringLiteral("Banco de dados não encontrado"))) << semBanco.Erros.toStdString();
    // A file that is not there is a finding of the import itself.
    const TResultado semArquivo = Executar({"importar", "--db", m_banco, m_pasta.filePath(QStringLiteral("x/RUVO.re"))});
    EXPECT_EQ(semArquivo.Saida, 1);
    ASSERT_EQ(semArquivo.Linhas.size(), 2);
    EXPECT_TRUE(semArquivo.Linhas[1].startsWith(QStringLiteral("0;0151;"))) << semArquivo.Linhas[1].toStdString();
}
