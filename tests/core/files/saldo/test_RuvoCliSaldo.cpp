// The whole balance road on the command line, as three processes on one
// database file and one mailbox: ruvo-cli solicitar-saldo, ruvo-banco
// processar, ruvo-cli carregar-saldo.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QFile>

#include "FixtureSaldo.h"
#include "base/unPastaDados.h"

using namespace Saldo;

namespace {

struct Saida {
    int Codigo = -1;
    QStringList Linhas;
    QString Erros;
};

Saida Rodar(const QString& programa, const QStringList& argumentos, const QString& caixa)
{
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("RUVO_NUX"), caixa);
    processo.setProcessEnvironment(ambiente);
    processo.start(QStringLiteral(RUVO_TOOLS_DIR "/") + programa, argumentos);
    EXPECT_TRUE(processo.waitForFinished(120000));
    Saida s;
    s.Codigo = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
    s.Linhas = QString::fromUtf8(processo.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    s.Erros = QString::fromUtf8(processo.readAllStandardError());
    return s;
}

// ruvo-cli carregar-saldo from the mailbox, confirming every pending account.
Saida CarregarTodos(const QString& db, const QString& caixa)
{
    return Rodar(QStringLiteral("ruvo-cli"),
                 {QStringLiteral("carregar-saldo"), QStringLiteral("--db"), db, QStringLiteral("--pasta-banco"), caixa,
                  QStringLiteral("--atualizar-todos")},
                 caixa);
}

TEST(RuvoCliSaldo, SolicitarProcessarCarregar)
{
    FixtureSaldo f;
    const QString db = f.Banco.CaminhoBanco();
    const QString caixa = f.PastaCaixa();
    f.Banco.Liberar();

    const Saida pedido = Rodar(QStringLiteral("ruvo-cli"), {QStringLiteral("solicitar-saldo"), QStringLiteral("--db"), db},
                               caixa);
    ASSERT_EQ(pedido.Codigo, 0) << pedido.Erros.toStdString();
    ASSERT_EQ(pedido.Linhas.size(), 2);
    EXPECT_TRUE(pedido.Linhas[1].endsWith(QStringLiteral(";2;3"))) << pedido.Linhas[1].toStdString();

    const Saida banco = Rodar(QStringLiteral("ruvo-banco"),
                              {QStringLiteral("--pasta"), caixa, QStringLiteral("processar"), QStringLiteral("--db"), db},
                              caixa);
    ASSERT_EQ(banco.Codigo, 0) << banco.Erros.toStdString();
    ASSERT_EQ(banco.Linhas.size(), 1);
    EXPECT_TRUE(banco.Linhas[0].contains(QStringLiteral(";GES;GRS;"))) << banco.Linhas[0].toStdString();

    // The participating link is left for the screen and listed.
    const Saida carga = Rodar(QStringLiteral("ruvo-cli"),
                              {QStringLiteral("carregar-saldo"), QStringLiteral("--db"), db, QStringLiteral("--pasta-banco"),
                               caixa},
                              caixa);
    EXPECT_EQ(carga.Codigo, 1) << carga.Erros.toStdString();
    EXPECT_TRUE(carga.Linhas.filter(QStringLiteral("pendente;1;98765432000198;12034567899;1;05/01/2015")).size() == 1)
        << carga.Linhas.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(carga.Linhas.contains(QStringLiteral("2;1;N"))) << carga.Linhas.join(QLatin1Char('|')).toStdString();
    // A link left for the confirmation: the file still waits to be imported.
    const QStringList resposta = banco.Linhas[0].split(QLatin1Char(';'));
    ASSERT_GE(resposta.size(), 5);
    const QDir recebidos(PastaDados::Escolher(PastaDados::PastaPrograma()) + QStringLiteral("DALK/RECEBIDOS"));
    const auto marcas = [&] {
        return recebidos.entryList({QStringLiteral("*_GRS_%1_%2.importado").arg(resposta[3], resposta[4])}, QDir::Files);
    };
    EXPECT_TRUE(marcas().isEmpty());

    const Saida todos = CarregarTodos(db, caixa);
    EXPECT_EQ(todos.Codigo, 0) << todos.Erros.toStdString() << todos.Linhas.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(todos.Linhas.contains(QStringLiteral("3;0;S"))) << todos.Linhas.join(QLatin1Char('|')).toStdString();

    // Loaded with nothing left for the confirmation screen: the file is marked
    // imported beside its kept copies, and the window no longer offers it (it
    // stays in the mailbox, as the window leaves it).
    ASSERT_EQ(marcas().size(), 2) << "the two fetches' copies, both marked";
    EXPECT_EQ(QFileInfo(recebidos.filePath(marcas()[0])).permissions() & 0x0077, QFileDevice::Permissions());

    f.Banco.Retomar();
    EXPECT_DOUBLE_EQ(f.Saldo(AlfaPis1), RespostaSaldo::SaldoPrevistoCentavos(Pis1) / 100.0);
    EXPECT_DOUBLE_EQ(f.Saldo(BetaPis1), RespostaSaldo::SaldoPrevistoCentavos(Pis1) / 100.0);
    EXPECT_EQ(f.Contas(AlfaPis2), 1);
}

// The mailbox named on the command line takes the request, as it does for the
// closing and the loads that follow: a second register with a mailbox of its
// own never posts into the program's.
TEST(RuvoCliSaldo, SolicitarNaCaixaDaLinhaDeComando)
{
    FixtureSaldo f;
    const QString db = f.Banco.CaminhoBanco();
    const QString caixaPrograma = f.PastaCaixa();
    f.Banco.Liberar();
    QTemporaryDir outra;
    ASSERT_TRUE(outra.isValid());
    ASSERT_EQ(Rodar(QStringLiteral("ruvo-banco"),
                    {QStringLiteral("--pasta"), outra.path(), QStringLiteral("certificado"),
                     QStringLiteral("01") + QString::number(Inscricoes::Escritorio)},
                    caixaPrograma)
                  .Codigo,
              0);

    const Saida pedido = Rodar(QStringLiteral("ruvo-cli"),
                               {QStringLiteral("solicitar-saldo"), QStringLiteral("--db"), db,
                                QStringLiteral("--pasta-banco"), outra.path()},
                               caixaPrograma);
    ASSERT_EQ(pedido.Codigo, 0) << pedido.Erros.toStdString();
    const Saida naOutra = Rodar(QStringLiteral("ruvo-banco"),
                                {QStringLiteral("--pasta"), outra.path(), QStringLiteral("enviados")}, caixaPrograma);
    EXPECT_EQ(naOutra.Linhas.filter(QStringLiteral(";GES;")).size(), 1) << naOutra.Linhas.join('|').toStdString();
    const Saida naDoPrograma = Rodar(QStringLiteral("ruvo-banco"),
                                     {QStringLiteral("--pasta"), caixaPrograma, QStringLiteral("enviados")}, caixaPrograma);
    EXPECT_TRUE(naDoPrograma.Linhas.filter(QStringLiteral(";GES;")).isEmpty()) << naDoPrograma.Linhas.join('|').toStdString();

    const Saida semPasta = Rodar(QStringLiteral("ruvo-cli"),
                                 {QStringLiteral("solicitar-saldo"), QStringLiteral("--db"), db,
                                  QStringLiteral("--pasta-banco"), outra.filePath(QStringLiteral("nao-existe"))},
                                 caixaPrograma);
    EXPECT_EQ(semPasta.Codigo, 2);
    EXPECT_TRUE(semPasta.Erros.contains(QStringLiteral("Pasta do banco não encontrada"))) << semPasta.Erros.toStdString();
}

// Run as the README shows it, without --db, the stand-in reads the workers'
// names from the program's own database (DALK/BD beside its DALK/NUX): the
// accounts come back complete, with names, and the load is complete.
TEST(RuvoCliSaldo, StandInLeOsNomesDoBancoDoPrograma)
{
    FixtureSaldo f;
    const QString db = f.Banco.CaminhoBanco();
    const QString caixa = f.Banco.PastaHost() + QStringLiteral("DALK/NUX");
    f.Banco.Liberar();
    ASSERT_EQ(Rodar(QStringLiteral("ruvo-banco"), {QStringLiteral("--pasta"), caixa, QStringLiteral("certificado"),
                                                    QStringLiteral("0111222333000181")},
                    caixa)
                  .Codigo,
              0);
    const Saida pedido = Rodar(QStringLiteral("ruvo-cli"), {QStringLiteral("solicitar-saldo"), QStringLiteral("--db"), db},
                               caixa);
    ASSERT_EQ(pedido.Codigo, 0) << pedido.Erros.toStdString();
    const Saida banco = Rodar(QStringLiteral("ruvo-banco"), {QStringLiteral("--pasta"), caixa, QStringLiteral("processar")},
                              caixa);
    ASSERT_EQ(banco.Codigo, 0) << banco.Erros.toStdString();
    EXPECT_TRUE(banco.Erros.isEmpty()) << banco.Erros.toStdString();
    const Saida todos = CarregarTodos(db, caixa);
    EXPECT_EQ(todos.Codigo, 0) << todos.Erros.toStdString() << todos.Linhas.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(todos.Linhas.contains(QStringLiteral("3;0;S"))) << todos.Linhas.join(QLatin1Char('|')).toStdString();
    f.Banco.Retomar();
}

TEST(RuvoCliSaldo, ArquivoComAchadosListaOsAchados)
{
    FixtureSaldo f;
    const QString db = f.Banco.CaminhoBanco();
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("saldo.txt"));
    {
        QFile saida(arquivo);
        ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
        saida.write("0302FGTS\r\n");
    }
    f.Banco.Liberar();
    const Saida carga = Rodar(QStringLiteral("ruvo-cli"), {QStringLiteral("carregar-saldo"), QStringLiteral("--db"), db, arquivo},
                              f.PastaCaixa());
    EXPECT_EQ(carga.Codigo, 1);
    EXPECT_TRUE(carga.Linhas.contains(QStringLiteral("0;0;N")));
    EXPECT_TRUE(carga.Linhas.contains(QStringLiteral("0;0401;"))) << carga.Linhas.join(QLatin1Char('|')).toStdString();
    f.Banco.Retomar();
}

}  // namespace
