// ruvo-dbinit as the unlucky user meets it: stopped by SIGKILL at a random
// moment, started twice at once, started again over what a stopped run left.
// Whatever is left at the target's name is either nothing or a complete
// database, and the opening check never accepts an incomplete file.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <random>

#include "base/unSistema.h"
#include "persistence/unFBUtils.h"
#include "persistence/unVerificacaoBanco.h"

namespace {

const QString Programa = QStringLiteral(RUVO_TOOLS_DIR "/ruvo-dbinit");

const char* const TabelasReferencia[] = {
    "SFGTBT01_FPAS",           "SFGTBT02_TIPO_OPCAO_SIMPLES",     "SFGTBT03_ATIVIDADE_CNAE_NIVEL_5",
    "SFGTBT04_CATEGORIA_EMPREGADO", "SFGTBT05_OCUPACAO_NIVEL_4",  "SFGTBT06_MOTIVO_SAQUE",
    "SFGTBT07_TIPO_MOVIMENTACAO",   "SFGTBT08_UNIDADE_FEDERACAO", "SFGTBT09_TIPO_GRAU_INSTRUCAO",
    "SFGTBT12_TIPO_ARQUIVO",   "SFGTBT13_MENSAGEM_SISTEMA",       "SFGTBT14_ALIQUOTA_CALCULO_DPSTO",
    "SFGTBT15_DIA_UTIL",       "SFGTBT19_TPO_STCO_CONTA_EMPRESA", "SFGTBT22_PARAMETRO_SISTEMA",
    "SFGTBT23_SAQUE_MVMNO_CATEGORIA", "SFGTBT24_INSTITUICAO_CNSGTRA",
};

std::unique_ptr<TIbxUtils> Abrir(const QString& caminho, const QString& pastaLog)
{
    auto conexao = std::make_unique<TIbxUtils>();
    conexao->DatabasePath = caminho;
    conexao->Account = QString::fromLatin1(ContaBanco);
    conexao->Password = QString::fromLatin1(SenhaBanco);
    conexao->PastaLog = pastaLog;
    conexao->Connect();
    return conexao;
}

// Rows of every table the creation fills, as one text.
QString Contagens(TIbxUtils& conexao)
{
    QStringList partes;
    for (const char* tabela : TabelasReferencia)
        partes << QString::fromLatin1(tabela) + QLatin1Char('=')
                      + conexao.OpenQuery(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela))
                            ->Field(0)
                            .AsString();
    return partes.join(QLatin1Char(' '));
}

// What the opening check makes of a file: "recusado" (no connection, or
// refused), or the row counts of a file it accepts.
QString Julgar(const QString& caminho, const QString& pastaLog)
{
    std::unique_ptr<TIbxUtils> conexao;
    try {
        conexao = Abrir(caminho, pastaLog);
    } catch (const std::exception&) {
        return QStringLiteral("recusado");
    }
    if (VerificarBanco(*conexao, caminho).Recusado())
        return QStringLiteral("recusado");
    return Contagens(*conexao);
}

int Criar(const QString& caminho, QString* erro = nullptr)
{
    QProcess processo;
    processo.start(Programa, {caminho});
    if (!processo.waitForFinished(120000))
        return -1;
    if (erro)
        *erro = QString::fromUtf8(processo.readAllStandardError());
    return processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
}

quint32 Semente()
{
    bool ok = false;
    const quint32 dada = qEnvironmentVariable("RUVO_SEMENTE").toUInt(&ok);
    return ok ? dada : std::random_device{}();
}

}  // namespace

TEST(CriacaoBanco, MortaAQualquerMomentoNuncaDeixaUmBancoIncompletoComONomeFinal)
{
    ASSERT_TRUE(QFileInfo(Programa).isExecutable()) << Programa.toStdString();
    QTemporaryDir pasta;
    const QString log = pasta.path() + QLatin1Char('/');

    // A whole run, to know what complete is and how long it takes.
    const QString completo = pasta.filePath(QStringLiteral("completo/RUVO.FDB"));
    QElapsedTimer relogio;
    relogio.start();
    ASSERT_EQ(Criar(completo), 0);
    const qint64 duracao = std::max<qint64>(relogio.elapsed(), 200);
    const QString esperado = Julgar(completo, log);
    ASSERT_NE(esperado, QStringLiteral("recusado"));

    const quint32 semente = Semente();
    const int tentativas = std::max(20, qEnvironmentVariableIntValue("RUVO_TENTATIVAS_MORTE"));
    std::cout << "ruvo-dbinit killed " << tentativas << " times, seed " << semente
              << " (RUVO_SEMENTE=" << semente << " repeats it)\n";
    RecordProperty("semente", std::to_string(semente));
    std::mt19937 gerador(semente);
    // Up to a little past the end of a whole run: some kills land after it.
    std::uniform_int_distribution<int> espera(0, static_cast<int>(duracao * 11 / 10));

    int mortos = 0;
    for (int i = 0; i < tentativas; ++i) {
        const int ms = espera(gerador);
        SCOPED_TRACE(testing::Message() << "trial " << i << ", killed after " << ms << " ms, seed " << semente);
        const QString destino = pasta.filePath(QStringLiteral("t%1/RUVO.FDB").arg(i));
        QProcess processo;
        processo.start(Programa, {destino});
        ASSERT_TRUE(processo.waitForStarted());
        QThread::msleep(ms);
        processo.kill();
        processo.waitForFinished(30000);
        if (processo.exitStatus() == QProcess::CrashExit)
            ++mortos;

        // The target: absent, or complete and accepted.
        if (QFileInfo::exists(destino)) {
            EXPECT_EQ(Julgar(destino, log), esperado);
        }
        // What the stopped run was building is never accepted unless whole.
        const QString temporario = destino + QStringLiteral(".criando");
        if (QFileInfo::exists(temporario)) {
            const QString julgamento = Julgar(temporario, log);
            if (julgamento != QStringLiteral("recusado")) {
                EXPECT_EQ(julgamento, esperado) << "an incomplete file was accepted";
            }
        }

        // The next run is not blocked by the leftovers and never overwrites.
        const bool existia = QFileInfo::exists(destino);
        QString erro;
        EXPECT_EQ(Criar(destino, &erro), existia ? 2 : 0) << erro.toStdString();
        EXPECT_EQ(Julgar(destino, log), esperado);
        EXPECT_FALSE(QFileInfo::exists(temporario));
    }
    EXPECT_GT(mortos, 0) << "no run was killed before its end: the moments are too late";
}

TEST(CriacaoBanco, DuasCriacoesDoMesmoDestinoAoMesmoTempo)
{
    QTemporaryDir pasta;
    const QString destino = pasta.filePath(QStringLiteral("BD/RUVO.FDB"));
    QProcess primeira;
    QProcess segunda;
    primeira.start(Programa, {destino});
    segunda.start(Programa, {destino});
    ASSERT_TRUE(primeira.waitForFinished(120000));
    ASSERT_TRUE(segunda.waitForFinished(120000));
    QList<int> codigos{primeira.exitCode(), segunda.exitCode()};
    std::sort(codigos.begin(), codigos.end());
    EXPECT_EQ(codigos, (QList<int>{0, 2}));
    EXPECT_NE(Julgar(destino, pasta.path() + QLatin1Char('/')), QStringLiteral("recusado"));
    EXPECT_EQ(QDir(pasta.filePath(QStringLiteral("BD"))).entryList(QDir::Files), QStringList{"RUVO.FDB"});
}

TEST(CriacaoBanco, ArquivoExistenteNuncaEhSobrescrito)
{
    QTemporaryDir pasta;
    const QString destino = pasta.filePath(QStringLiteral("RUVO.FDB"));
    QFile arquivo(destino);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("dados do usuário");
    arquivo.close();
    QString erro;
    EXPECT_EQ(Criar(destino, &erro), 2);
    EXPECT_TRUE(erro.contains(QStringLiteral("já existe"))) << erro.toStdString();
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), QByteArray("dados do usuário"));
}

// The path is a quoted literal of the creation statement: an apostrophe in a
// folder's name (an accountant's "D'Avila") must neither end it nor fail it.
TEST(CriacaoBanco, PastaComApostrofo)
{
    QTemporaryDir pasta;
    const QString destino = pasta.filePath(QStringLiteral("Escritorio D'Avila/RUVO.FDB"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(destino).absolutePath()));
    QString erro;
    ASSERT_EQ(Criar(destino, &erro), 0) << erro.toStdString();
    EXPECT_NE(Julgar(destino, pasta.path() + QLatin1Char('/')), QStringLiteral("recusado"));
    EXPECT_EQ(QDir(QFileInfo(destino).absolutePath()).entryList(QDir::Files), QStringList{"RUVO.FDB"});
}

// The register holds names, PIS and salaries: a new database is its owner's
// only, wherever the clerk asks for it (the engine itself creates 0660).
TEST(CriacaoBanco, BancoNovoLegivelSoPeloDono)
{
    QTemporaryDir pasta;
    const QString destino = pasta.filePath(QStringLiteral("RUVO.FDB"));
    QString erro;
    ASSERT_EQ(Criar(destino, &erro), 0) << erro.toStdString();
    const QFileDevice::Permissions outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(destino).permissions() & outros, QFileDevice::Permissions());
}
