// An import stopped by SIGTERM in the middle of its checks, as ruvo-cli
// children: the message says that nothing unfinished was recorded, not even
// the findings the stopped run had met, and the findings table holds exactly
// those of the previous run of the kind. And a refused file, run to its end,
// leaves what it found.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

#include "GeradorFolha.h"
#include "Hospedeiro.h"

using namespace Hospedeiro;

namespace {

// A file of `tipo` whose frame is valid and whose `quantidade` records are
// cut after 40 characters: every one a bundle of findings, for seconds.
void GravarMoldura(const QString& caminho, const QList<QByteArray>& inicio, const QList<QByteArray>& registros,
                   int quantidade, const QList<QByteArray>& fim)
{
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    for (const QByteArray& l : inicio)
        arquivo.write(l + "\r\n");
    QByteArray ciclo;
    for (const QByteArray& r : registros)
        ciclo += r.left(40) + "\r\n";
    arquivo.write(ciclo.repeated(quantidade / static_cast<int>(registros.size())));
    for (const QByteArray& l : fim)
        arquivo.write(l + "\r\n");
}

void Folha(const QString& caminho, int quantidade)
{
    const QStringList valido = GeradorFolha::ArquivoValido(1, 1, 0);  // 00, 10, 40, 90
    GravarMoldura(caminho, {valido.at(0).toLatin1(), valido.at(1).toLatin1()}, {valido.at(2).toLatin1()}, quantidade,
                  {valido.last().toLatin1()});
}

void Guias(const QString& caminho, int quantidade)
{
    const QByteArray trabalhador = "401112223330001810000000000000000012345678919";
    GravarMoldura(caminho,
                  {QByteArray("00").leftJustified(340) + QByteArray(30, '1').leftJustified(160),
                   QByteArray("10111222333000181").leftJustified(533)},
                  {trabalhador, "42" + trabalhador.mid(2)}, quantidade,
                  {QByteArray("80").leftJustified(500), QByteArray("90").leftJustified(500)});
}

struct TImportacao {
    const char* Nome;
    int Tipo;  // NU_ARQUIVO of its findings
    void (*Gravar)(const QString& caminho, int quantidade);
    QStringList (*Argumentos)(const QString& banco, const QString& arquivo);
};

const TImportacao Importacoes[] = {
    {"folha", 1, Folha, [](const QString& b, const QString& a) { return QStringList{"importar", "--db", b, a}; }},
    {"guias processadas", 5, Guias,
     [](const QString& b, const QString& a) { return QStringList{"receber", "--db", b, "--arquivo", a}; }},
};

// The findings of a kind, in the order they were recorded.
QString Achados(const QString& banco, int tipo)
{
    return Consultar(banco, QStringLiteral("SELECT COUNT(*) || ':' || COALESCE(LIST(NU_LINHA_ERRO || '/' || NU_MENSAGEM, ','), '') "
                                           "FROM (SELECT NU_LINHA_ERRO, NU_MENSAGEM FROM SFGTBG18_INCONSISTENCIA_ARQUIVO "
                                           "WHERE NU_ARQUIVO = %1 ORDER BY NU_INCONSISTENCIA)")
                                .arg(tipo));
}

qint64 Gerados(const QString& banco)
{
    return Consultar(banco, QStringLiteral("SELECT GEN_ID(GEN_SFGTBG18_ARQUIVO_ID, 0) FROM RDB$DATABASE")).toLongLong();
}

}  // namespace

TEST(InterrupcaoImportacao, ParadaPorSinalNaoGravaAchadosEDeixaOsDaAnterior)
{
    QTemporaryDir raiz;
    for (const TImportacao& importacao : Importacoes) {
        SCOPED_TRACE(importacao.Nome);
        const QString pasta = raiz.filePath(QString::fromLatin1(importacao.Nome).replace(QLatin1Char(' '), QLatin1Char('_')));
        Criar(pasta, [](BancoTeste&) {});
        const QString banco = Banco(pasta);

        // A small faulty file run to its end: refused, its findings kept.
        const QString pequeno = pasta + QStringLiteral("/pequeno/RUVO.re");
        QDir().mkpath(pasta + QStringLiteral("/pequeno"));
        importacao.Gravar(pequeno, 4);
        const TSaida refusado = Rodar(QStringLiteral("ruvo-cli"), importacao.Argumentos(banco, pequeno));
        ASSERT_EQ(refusado.Codigo, 1) << refusado.Erros.toStdString();
        const QString anteriores = Achados(banco, importacao.Tipo);
        ASSERT_FALSE(anteriores.startsWith(QLatin1String("0:"))) << "the refused file left its findings";

        // A long one, stopped once it has recorded findings of its own (the
        // generator of their keys moves outside any transaction).
        const QString grande = pasta + QStringLiteral("/RUVO.re");
        importacao.Gravar(grande, 600000);
        const qint64 antes = Gerados(banco);
        TExecucao execucao(QStringLiteral("ruvo-cli"), importacao.Argumentos(banco, grande));
        QElapsedTimer relogio;
        relogio.start();
        while (Gerados(banco) < antes + 2000 && relogio.elapsed() < 60000
               && execucao.Processo().state() != QProcess::NotRunning)
            QThread::msleep(20);
        ASSERT_EQ(execucao.Processo().state(), QProcess::Running) << "the run ended before it could be stopped";
        ASSERT_GE(Gerados(banco), antes + 2000) << "the run recorded nothing in a minute";
        ::kill(static_cast<pid_t>(execucao.Pid()), SIGTERM);
        const TSaida parado = execucao.Terminar(10000);
        EXPECT_EQ(parado.Codigo, 128 + SIGTERM) << parado.Erros.toStdString();
        EXPECT_TRUE(parado.Erros.contains(QStringLiteral("nada do que não foi concluído foi gravado, nem as inconsistências")))
            << parado.Erros.toStdString();
        EXPECT_EQ(Achados(banco, importacao.Tipo), anteriores) << "the table holds the previous run's findings, as said";
    }
}
