// Runs started from one program folder at the same time, on different
// databases: two backups, two restores, two closings. Each must work on its
// own files only (the tools share one data folder and its DALK/TEMP). And what a killed
// run leaves in the scratch folder is gone at the next start, while a run
// stopped by SIGTERM or Ctrl-C ends at once without committing anything.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QLockFile>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "Hospedeiro.h"
#include "RetornoTeste.h"
#include "RetratoBackup.h"
#include "base/unPastaExecucao.h"
#include "base/unSistema.h"
#include "maintenance/unBackup.h"
#include "navigation/unConfiguracao.h"
#include "standin/unComponenteLocal.h"

using namespace Hospedeiro;

namespace {

constexpr int Tentativas = 3;

// A register whose workers all carry `marca` in their names, so that an
// archive or a sent file shows whose it is.
std::function<void(BancoTeste&)> Grande(const QString& marca)
{
    return [marca](BancoTeste& banco) {
        RetratoBackup::PopularGrande(banco, 600);
        banco.Exec(QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET NO_EMPREGADO = '%1 ' || NU_PIS").arg(marca));
    };
}

// Two links in an open movement, ready to close through the stand-in.
std::function<void(BancoTeste&)> ParaFechar(const QString& marca)
{
    return [marca](BancoTeste& banco) {
        Movimento::Dados dados(banco);
        RetornoTeste::DoisVinculosEmMovimento(banco, dados, marca + QStringLiteral(" SEGUNDA SILVA"));
        dados.IndiceProRata(Movimento::Dia(2015, 3, 1), Movimento::Pagamento());
        banco.Exec(QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET NO_EMPREGADO = '%1 PRIMEIRA SILVA' "
                                  "WHERE NO_EMPREGADO NOT LIKE '%1%'")
                       .arg(marca));
    };
}

// The scratch folders of the run with this process id under the tools' DALK/TEMP.
QStringList PastasDaExecucao(qint64 pid)
{
    return QDir(PastaTemporariaDasFerramentas())
        .entryList({QStringLiteral("*-%1-*").arg(pid)}, QDir::Dirs | QDir::NoDotAndDotDot);
}

// Waits (at most 60 s) until `condicao` holds.
bool Aguardar(const std::function<bool()>& condicao)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!condicao()) {
        if (relogio.elapsed() > 60000)
            return false;
        QThread::msleep(5);
    }
    return true;
}

// What an archive restores to, on a fresh database.
QStringList RetratoDoArquivo(const QString& arquivo)
{
    BancoTeste novo;
    RoteiroInstalado roteiro;
    TBackup backup(novo.Conexao());
    backup.FazerCopiaAnterior = false;
    roteiro->Respostas.enqueue(TBotao::Sim);  // 990663
    if (backup.Restaurar(arquivo, 0) != QLatin1String("0255"))
        return {QStringLiteral("não restaurou: ") + backup.Erro()};
    return RetratoBackup::Tabelas(novo.Conexao());
}

class ExecucoesParalelas : public ::testing::Test {
protected:
    QString Pasta(const QString& nome) const { return raiz.path() + QLatin1Char('/') + nome; }
    // Two registers that differ in every worker's name, and what each holds.
    void DoisRegistros()
    {
        a = Pasta(QStringLiteral("a"));
        b = Pasta(QStringLiteral("b"));
        Criar(a, Grande(QStringLiteral("ANA")));
        Criar(b, Grande(QStringLiteral("BIA")));
        retratoA = Retrato(Banco(a));
        retratoB = Retrato(Banco(b));
        ASSERT_FALSE(retratoA == retratoB);
    }
    QTemporaryDir raiz;
    QString a, b;
    QStringList retratoA, retratoB;
};

TEST_F(ExecucoesParalelas, DoisBackupsDeBancosDiferentesGuardamCadaUmOSeu)
{
    ASSERT_NO_FATAL_FAILURE(DoisRegistros());
    for (int t = 0; t < Tentativas; ++t) {
        SCOPED_TRACE(t);
        const QString zipA = a + QStringLiteral("/a%1.zip").arg(t);
        const QString zipB = b + QStringLiteral("/b%1.zip").arg(t);
        TExecucao execucaoA(QStringLiteral("ruvo-cli"), {"backup", "--db", Banco(a), zipA});
        TExecucao execucaoB(QStringLiteral("ruvo-cli"), {"backup", "--db", Banco(b), zipB});
        const TSaida sa = execucaoA.Terminar();
        const TSaida sb = execucaoB.Terminar();
        ASSERT_EQ(sa.Codigo, 0) << sa.Erros.toStdString();
        ASSERT_EQ(sb.Codigo, 0) << sb.Erros.toStdString();
        EXPECT_TRUE(RetratoDoArquivo(zipA) == retratoA) << "A's archive holds A's register";
        EXPECT_TRUE(RetratoDoArquivo(zipB) == retratoB) << "B's archive holds B's register";
    }
}

TEST_F(ExecucoesParalelas, DuasRestauracoesDeBancosDiferentesRestauramCadaUmOSeu)
{
    ASSERT_NO_FATAL_FAILURE(DoisRegistros());
    ASSERT_EQ(Rodar(QStringLiteral("ruvo-cli"), {"backup", "--db", Banco(a), a + "/a.zip"}).Codigo, 0);
    ASSERT_EQ(Rodar(QStringLiteral("ruvo-cli"), {"backup", "--db", Banco(b), b + "/b.zip"}).Codigo, 0);
    for (int t = 0; t < Tentativas; ++t) {
        SCOPED_TRACE(t);
        // Each database holds something else when its archive comes back.
        for (const QString& pasta : {a, b}) {
            Executar(Banco(pasta), QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET NO_EMPREGADO = 'OUTRO'"));
        }
        TExecucao execucaoA(QStringLiteral("ruvo-cli"),
                            {"restaurar", "--db", Banco(a), "--pasta-backup", a + "/copias", a + "/a.zip"});
        TExecucao execucaoB(QStringLiteral("ruvo-cli"),
                            {"restaurar", "--db", Banco(b), "--pasta-backup", b + "/copias", b + "/b.zip"});
        const TSaida sa = execucaoA.Terminar();
        const TSaida sb = execucaoB.Terminar();
        ASSERT_EQ(sa.Codigo, 0) << sa.Erros.toStdString();
        ASSERT_EQ(sb.Codigo, 0) << sb.Erros.toStdString();
        EXPECT_TRUE(Retrato(Banco(a)) == retratoA) << "A holds its own archive's register";
        EXPECT_TRUE(Retrato(Banco(b)) == retratoB) << "B holds its own archive's register";
    }
    // One copy of the replaced data per restore, none taken from the other database.
    EXPECT_EQ(QDir(a + "/copias").entryList(QDir::Files).size(), Tentativas);
    EXPECT_EQ(QDir(b + "/copias").entryList(QDir::Files).size(), Tentativas);
}

TEST_F(ExecucoesParalelas, DoisFechamentosNoMesmoSegundoEnviamCadaUmOSeuArquivo)
{
    for (int t = 0; t < Tentativas; ++t) {
        SCOPED_TRACE(t);
        const QString a = Pasta(QStringLiteral("fa%1").arg(t));
        const QString b = Pasta(QStringLiteral("fb%1").arg(t));
        Criar(a, ParaFechar(QStringLiteral("ANA")));
        Criar(b, ParaFechar(QStringLiteral("BIA")));
        TExecucao execucaoA(QStringLiteral("ruvo-cli"), {"fechar", "--db", Banco(a), "--pasta-banco", Caixa(a), "--declaro"});
        TExecucao execucaoB(QStringLiteral("ruvo-cli"), {"fechar", "--db", Banco(b), "--pasta-banco", Caixa(b), "--declaro"});
        const TSaida sa = execucaoA.Terminar();
        const TSaida sb = execucaoB.Terminar();
        ASSERT_EQ(sa.Codigo, 0) << sa.Erros.toStdString();
        ASSERT_EQ(sb.Codigo, 0) << sb.Erros.toStdString();
        for (const auto& [pasta, minha, outra] : {std::tuple{a, "ANA", "BIA"}, std::tuple{b, "BIA", "ANA"}}) {
            TComponenteLocal caixa(Caixa(pasta));
            ASSERT_EQ(caixa.Enviados().size(), 1);
            QStringList linhas;
            ASSERT_TRUE(caixa.LinhasEnviadas(caixa.Enviados().first(), linhas));
            const QString texto = linhas.join(QLatin1Char('\n'));
            EXPECT_TRUE(texto.contains(QLatin1String(minha))) << minha;
            EXPECT_FALSE(texto.contains(QLatin1String(outra))) << minha;
            // The file received is the one the database recorded under its protocol.
            EXPECT_EQ(Consultar(Banco(pasta), QStringLiteral("SELECT NU_IDENTIFICADOR_ARQUIVO FROM SFGTBG13_PROTOCOLO")),
                      linhas.first().mid(340, 30))
                << minha;
        }
    }
}

TEST_F(ExecucoesParalelas, PastaDeUmaExecucaoMortaSaiNaSeguinte)
{
    const QString grande = Pasta(QStringLiteral("grande"));
    Criar(grande, [](BancoTeste& banco) { RetratoBackup::PopularGrande(banco, 3000); });
    TExecucao morta(QStringLiteral("ruvo-cli"), {"backup", "--db", Banco(grande), grande + "/g.zip"});
    const qint64 pid = morta.Pid();
    ASSERT_TRUE(Aguardar([&] { return !PastasDaExecucao(pid).isEmpty(); }));
    const QString deixada = PastasDaExecucao(pid).first();
    morta.Processo().kill();
    morta.Processo().waitForFinished();
    ASSERT_TRUE(QFileInfo::exists(PastaTemporariaDasFerramentas() + deixada)) << "a killed run cleans nothing";

    // The next run that makes a folder there removes it, and only it.
    TPastaExecucao viva(QStringLiteral("teste"), PastaTemporariaDasFerramentas());
    const QString pequena = Pasta(QStringLiteral("pequena"));
    Criar(pequena, [](BancoTeste&) {});
    ASSERT_EQ(Rodar(QStringLiteral("ruvo-cli"), {"backup", "--db", Banco(pequena), pequena + "/p.zip"}).Codigo, 0);
    EXPECT_FALSE(QFileInfo::exists(PastaTemporariaDasFerramentas() + deixada));
    EXPECT_TRUE(QDir(viva.Caminho()).exists()) << "a living run's folder stays";
}

// The application's start-up does the same, and keeps the files rule of its
// scratch folder: files directly in it go, folders of the user stay.
TEST(PastaExecucao, InicioRemoveOQueExecucoesMortasDeixaram)
{
    BancoTeste banco;
    const QString temp = Sistema::PastaTemp();
    ASSERT_TRUE(QDir().mkpath(temp + QStringLiteral("backup-99999-0123456789abcdef")));
    QFile trava(temp + QStringLiteral("backup-99999-0123456789abcdef/.execucao"));
    ASSERT_TRUE(trava.open(QIODevice::WriteOnly));
    trava.close();
    ASSERT_TRUE(QDir().mkpath(temp + QStringLiteral("minha pasta")));
    const TPastaExecucao viva(QStringLiteral("fechamento"));
    ASSERT_TRUE(viva.Valida());
    EXPECT_EQ(QFileInfo(viva.Caminho()).permissions() & 0x0077, QFileDevice::Permissions());

    Pastas::PrepararTemp();
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("backup-99999-0123456789abcdef")));
    EXPECT_TRUE(QFileInfo::exists(temp + QStringLiteral("minha pasta")));
    EXPECT_TRUE(QFileInfo::exists(viva.Caminho()));
}

// A closing held up by the bank's mailbox (another program has it) ends at
// once on SIGTERM or Ctrl-C: nothing sent, nothing committed, no scratch left.
TEST_F(ExecucoesParalelas, SinalEncerraUmaExecucaoPresaSemGravarNada)
{
    struct Caso {
        int Sinal;
        int Saida;
    };
    for (const Caso caso : {Caso{SIGTERM, 128 + SIGTERM}, Caso{SIGINT, 128 + SIGINT}}) {
        SCOPED_TRACE(caso.Sinal);
        const QString pasta = Pasta(QStringLiteral("sinal%1").arg(caso.Sinal));
        Criar(pasta, ParaFechar(QStringLiteral("ANA")));
        const QStringList antes = Retrato(Banco(pasta));
        QLockFile ocupada(Caixa(pasta) + QStringLiteral("/caixa.lock"));
        ASSERT_TRUE(ocupada.tryLock());
        TExecucao execucao(QStringLiteral("ruvo-cli"), {"fechar", "--db", Banco(pasta), "--pasta-banco", Caixa(pasta), "--declaro"});
        const qint64 pid = execucao.Pid();
        // Written and about to be handed over: the run waits for the mailbox.
        ASSERT_TRUE(Aguardar([&] {
            const QStringList pastas = PastasDaExecucao(pid);
            return !pastas.isEmpty()
                   && !QDir(PastaTemporariaDasFerramentas() + pastas.first()).entryList({"*.GR1"}).isEmpty();
        }));
        QThread::msleep(300);
        ::kill(static_cast<pid_t>(pid), caso.Sinal);
        QElapsedTimer relogio;
        relogio.start();
        const TSaida s = execucao.Terminar(10000);
        EXPECT_LT(relogio.elapsed(), 3000) << "ends at once";
        EXPECT_EQ(s.Codigo, caso.Saida) << s.Erros.toStdString();
        EXPECT_FALSE(s.Erros.isEmpty());
        EXPECT_TRUE(PastasDaExecucao(pid).isEmpty());
        ocupada.unlock();
        EXPECT_TRUE(TComponenteLocal(Caixa(pasta)).Enviados().isEmpty());
        EXPECT_TRUE(Retrato(Banco(pasta)) == antes) << "nothing committed";
    }
}

}  // namespace
