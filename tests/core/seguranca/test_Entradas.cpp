// What the user or the bank hands the command line as an input file: only a
// regular file is read (a FIFO would hold the run for ever, a device never
// end), no larger than a file of its kind can be, and no run pretends that a
// mistyped folder is an empty mailbox. Every refusal says why on standard
// error and exits non-zero, with the database untouched.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "BancoTeste.h"
#include "ChavesTeste.h"
#include "DadosMovimento.h"
#include "Hospedeiro.h"
#include "base/unArquivoEntrada.h"
#include "files/UnArquivo.h"

using namespace Hospedeiro;

namespace {

class Entradas : public ::testing::Test {
protected:
    Entradas()
    {
        Criar(pasta(), [](BancoTeste& banco) {
            Movimento::Dados dados(banco);
            dados.Padrao();
        });
        antes = Retrato(Banco(pasta()), true);
    }
    QString pasta() const { return raiz.path() + QStringLiteral("/h"); }
    QString Arquivo(const QString& nome) const { return raiz.path() + QLatin1Char('/') + nome; }

    // The readers of the command line, each with the input file at `arquivo`.
    struct TLeitor {
        const char* Nome;
        int Tipo;
        std::function<QStringList(const QString& banco, const QString& arquivo)> Argumentos;
    };
    static QList<TLeitor> Leitores()
    {
        return {
            {"importar", TiposArquivo::Folha, [](const QString& b, const QString& a) { return QStringList{"importar", "--db", b, a}; }},
            {"carregar-saldo", TiposArquivo::CargaSaldo,
             [](const QString& b, const QString& a) { return QStringList{"carregar-saldo", "--db", b, a}; }},
            {"carregar-chaves", TiposArquivo::ChaveIdentificacao,
             [](const QString& b, const QString& a) { return QStringList{"carregar-chaves", "--db", b, a}; }},
            {"receber", TiposArquivo::Guias,
             [](const QString& b, const QString& a) { return QStringList{"receber", "--db", b, "--arquivo", a}; }},
            {"restaurar", 0,
             [](const QString& b, const QString& a) {
                 return QStringList{"restaurar", "--db", b, "--pasta-backup", QFileInfo(b).absolutePath() + "/copias", a};
             }},
        };
    }

    QTemporaryDir raiz;
    QStringList antes;
};

TEST_F(Entradas, SoArquivoComumELido)
{
    const QString fifo = Arquivo(QStringLiteral("canal"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString pastaComum = Arquivo(QStringLiteral("uma pasta"));
    ASSERT_TRUE(QDir().mkpath(pastaComum));
    for (const TLeitor& leitor : Leitores()) {
        for (const QString& entrada : {fifo, QStringLiteral("/dev/zero"), pastaComum}) {
            SCOPED_TRACE(std::string(leitor.Nome) + " " + entrada.toStdString());
            QElapsedTimer relogio;
            relogio.start();
            const TSaida s = TExecucao(QStringLiteral("ruvo-cli"), leitor.Argumentos(Banco(pasta()), entrada)).Terminar(20000);
            EXPECT_LT(relogio.elapsed(), 15000) << "refused at once";
            EXPECT_GT(s.Codigo, 0);
            EXPECT_TRUE(s.Erros.contains(QStringLiteral("não é um arquivo comum"), Qt::CaseInsensitive)
                        || s.Erros.contains(QStringLiteral("0660")))
                << s.Erros.toStdString();
        }
    }
    EXPECT_TRUE(Retrato(Banco(pasta()), true) == antes) << "the register is as it was";
}

// Larger than a file of its kind can be: refused from its size, before a
// byte is read (a sparse file costs nothing to make); and 40 MB of short
// lines, within the size but far beyond the lines the kind can count.
TEST_F(Entradas, ArquivoMaiorDoQueSeuTipoPodeSerERecusado)
{
    const QString curtas = Arquivo(QStringLiteral("curtas.txt"));
    {
        QFile f(curtas);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray bloco = QByteArray("ab\r\n").repeated(1 << 18);
        for (int i = 0; i < 40; ++i)
            ASSERT_EQ(f.write(bloco), bloco.size());
    }
    for (const TLeitor& leitor : Leitores()) {
        if (leitor.Tipo == 0)
            continue;  // the restore's archive has its own limits
        SCOPED_TRACE(leitor.Nome);
        const qint64 limite = TArquivo::Limite(leitor.Tipo).Bytes;
        const QString grande = Arquivo(QStringLiteral("grande-%1").arg(leitor.Tipo));
        {
            QFile f(grande);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_TRUE(f.resize(limite + 1));
        }
        TSaida s = TExecucao(QStringLiteral("ruvo-cli"), leitor.Argumentos(Banco(pasta()), grande)).Terminar();
        EXPECT_GT(s.Codigo, 0);
        EXPECT_TRUE(s.Erros.contains(QStringLiteral("grande demais")) || s.Erros.contains(QStringLiteral("0661")))
            << s.Erros.toStdString();

        s = TExecucao(QStringLiteral("ruvo-cli"), leitor.Argumentos(Banco(pasta()), curtas)).Terminar();
        EXPECT_GT(s.Codigo, 0);
        EXPECT_TRUE(s.Erros.contains(QStringLiteral("0662")) || s.Saida.contains(QStringLiteral("0662")))
            << s.Erros.toStdString() << s.Saida.toStdString();
        QFile::remove(grande);
    }
    EXPECT_TRUE(Retrato(Banco(pasta()), true) == antes) << "the register is as it was";
}

// A mailbox folder that does not exist is an error that names it, never an
// empty mailbox.
TEST_F(Entradas, PastaDoBancoInexistenteEUmErroQueANomeia)
{
    const QString errada = Arquivo(QStringLiteral("NUX-errada"));
    const QList<QStringList> comandos = {
        {"receber", "--db", Banco(pasta()), "--pasta-banco", errada},
        {"carregar-chaves", "--db", Banco(pasta()), "--pasta-banco", errada},
        {"carregar-saldo", "--db", Banco(pasta()), "--pasta-banco", errada},
        {"fechar", "--db", Banco(pasta()), "--pasta-banco", errada, "--declaro"},
    };
    for (const QStringList& comando : comandos) {
        SCOPED_TRACE(comando.first().toStdString());
        const TSaida s = Rodar(QStringLiteral("ruvo-cli"), comando);
        EXPECT_GT(s.Codigo, 0);
        EXPECT_TRUE(s.Erros.contains(errada)) << s.Erros.toStdString();
        EXPECT_FALSE(QFileInfo::exists(errada)) << "not created";
    }
}

// A file the reader refuses for a database failure says so on standard error.
TEST_F(Entradas, RecusaPorFalhaDoBancoDizOMotivo)
{
    const QString arquivo = Arquivo(QStringLiteral("chaves.txt"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ChavesTeste::Bytes(ChavesTeste::Valido()));
    }
    // The worker level of the keys cannot be stored.
    const QString falha = Arquivo(QStringLiteral("falha"));
    Criar(falha, [](BancoTeste& banco) {
        banco.ProvocarFalha(QStringLiteral("SFGTBG21_EMPREGADO_HMLGO"), QStringLiteral("INSERT"));
    });
    const TSaida s = Rodar(QStringLiteral("ruvo-cli"), {"carregar-chaves", "--db", Banco(falha), arquivo});
    EXPECT_EQ(s.Codigo, 1);
    EXPECT_TRUE(s.Erros.contains(QStringLiteral("0144"))) << s.Erros.toStdString() << s.Saida.toStdString();
    EXPECT_TRUE(s.Erros.contains(arquivo)) << s.Erros.toStdString();
}

}  // namespace
