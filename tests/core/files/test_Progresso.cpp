// The shared progress state and the worker thread without a screen: steps,
// gauge counts, the cancel rules, the code each mode leaves, the end handling
// run on the user-interface thread, roll-back of an aborted job.
#include <gtest/gtest.h>

#include <QFile>
#include <QObject>

#include "ApoioProgresso.h"
#include "BancoTeste.h"
#include "files/unProgresso.h"
#include "files/worker/UThread.h"

namespace {

// The running and done steps as text, e.g. "R1 D2".
QString Etapas(const TProgressoCompartilhado& progresso)
{
    QStringList partes;
    for (int i = 1; i <= 4; ++i) {
        if (TProgressoCompartilhado::EtapaExecutando(progresso.Etapas(), i))
            partes << QStringLiteral("R%1").arg(i);
        if (TProgressoCompartilhado::EtapaConcluida(progresso.Etapas(), i))
            partes << QStringLiteral("D%1").arg(i);
    }
    return partes.join(QLatin1Char(' '));
}

}  // namespace

TEST(TProgressoCompartilhado, EtapasMarcadas)
{
    struct Caso {
        QList<int> marcas;
        const char* esperado;
    };
    const Caso casos[] = {
        {{}, ""},
        {{1}, "R1"},
        {{1, 5}, "D1"},
        {{1, 5, 2}, "D1 R2"},
        {{1, 5, 2, 6, 3, 7, 4, 8}, "D1 D2 D3 D4"},
        // Done without having been shown running, as the payroll import does for step 4.
        {{8}, "D4"},
        // A step run again after being done shows both marks.
        {{1, 5, 1}, "R1 D1"},
        // Out of range: ignored.
        {{0, 9, -1, 100}, ""},
    };
    for (const Caso& caso : casos) {
        TProgressoCompartilhado progresso;
        for (int marca : caso.marcas)
            progresso.MarcarEtapa(marca);
        QStringList marcas;
        for (int marca : caso.marcas)
            marcas << QString::number(marca);
        EXPECT_EQ(Etapas(progresso), QString::fromLatin1(caso.esperado)) << "marks " << marcas.join(',').toStdString();
    }
}

TEST(TProgressoCompartilhado, AvancoCresceOMaximoQuandoPedido)
{
    TProgressoCompartilhado progresso;
    progresso.DefinirMaximo(10);
    for (int i = 0; i < 4; ++i)
        progresso.AvancarProgresso();
    progresso.AvancarProgresso(true);
    progresso.AvancarProgresso(true);
    EXPECT_EQ(progresso.Posicao(), 6);
    EXPECT_EQ(progresso.Maximo(), 12);

    // A new maximum keeps the position (the balance load resets the gauge to
    // the tree's size while its position stays where it is).
    progresso.DefinirMaximo(3);
    EXPECT_EQ(progresso.Maximo(), 3);
    EXPECT_EQ(progresso.Posicao(), 6);

    progresso.MarcarEtapa(2);
    progresso.Cancelar();
    progresso.Reiniciar();
    EXPECT_EQ(progresso.Maximo(), 0);
    EXPECT_EQ(progresso.Posicao(), 0);
    EXPECT_EQ(progresso.Etapas(), 0);
    EXPECT_FALSE(progresso.Cancelado());
    EXPECT_TRUE(progresso.CancelamentoPermitido());
}

TEST(TProgressoCompartilhado, RegrasDoCancelamento)
{
    {
        SCOPED_TRACE("cancel while running");
        TProgressoCompartilhado progresso;
        EXPECT_TRUE(progresso.Cancelar());
        EXPECT_TRUE(progresso.Cancelado());
        EXPECT_TRUE(progresso.Cancelar()) << "a second click changes nothing";
        // The job finds the cancel when it would disable it: it must know.
        EXPECT_FALSE(progresso.DesabilitarCancelamento());
        EXPECT_TRUE(progresso.Cancelado());
        progresso.EncerrarCancelamento();
        EXPECT_TRUE(progresso.Cancelado()) << "ending the job does not forget the cancel";
    }
    {
        SCOPED_TRACE("after the bank accepted the file");
        TProgressoCompartilhado progresso;
        EXPECT_TRUE(progresso.DesabilitarCancelamento());
        EXPECT_TRUE(progresso.DesabilitarCancelamento()) << "disabling twice is harmless";
        EXPECT_FALSE(progresso.CancelamentoPermitido());
        EXPECT_FALSE(progresso.Cancelar());
        EXPECT_FALSE(progresso.Cancelado());
    }
    {
        SCOPED_TRACE("after the job returned");
        TProgressoCompartilhado progresso;
        progresso.EncerrarCancelamento();
        EXPECT_FALSE(progresso.Cancelar());
        EXPECT_FALSE(progresso.Cancelado());
    }
    {
        TProgressoNulo nulo;
        EXPECT_FALSE(nulo.Cancelado());
        EXPECT_TRUE(nulo.DesabilitarCancelamento());
    }
}

TEST(CodigoResultadoModo, CodigoQueCadaModoDeixa)
{
    struct Caso {
        TModoExecucao modo;
        const char* codigoTrabalho;
        const char* esperado;
    };
    const Caso casos[] = {
        {TModoExecucao::Folha, "0151", "0151"},
        {TModoExecucao::Folha, "0396", "0396"},
        {TModoExecucao::Folha, "", ""},
        {TModoExecucao::CargaSaldo, "0253", "0253"},
        {TModoExecucao::CargaSaldo, "0402", "0402"},
        {TModoExecucao::ChaveIdentificacao, "0385", "0209"},
        {TModoExecucao::ChaveIdentificacao, "0396", "0396"},
        {TModoExecucao::ChaveIdentificacao, "", ""},
        {TModoExecucao::RetornoGuia, "0385", "0209"},
        {TModoExecucao::RetornoGuia, "0396", "0396"},
        {TModoExecucao::RetornoGuia, "", ""},
        {TModoExecucao::Rescisorio, "0157", ""},
        {TModoExecucao::Rescisorio, "0396", ""},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(CodigoResultadoModo(caso.modo, QString::fromLatin1(caso.codigoTrabalho)),
                  QString::fromLatin1(caso.esperado))
            << "mode " << static_cast<int>(caso.modo) << " code " << caso.codigoTrabalho;
}

namespace {

struct Execucao {
    TResultadoExecucao Resultado;        // as the end handling saw it
    bool ConclusaoRodou = false;
    bool TrabalhoVivoNaConclusao = false;
    bool ConclusaoNaInterface = false;
    QThread* ThreadTrabalho = nullptr;
    bool TrabalhoLiberado = false;
};

// Runs one job on a worker without a screen and waits for its end.
Execucao Rodar(TModoExecucao modo, TTrabalhoTeste::TCorpo corpo, const QString& codigo,
               TProgressoCompartilhado& progresso,
               const std::function<void()>& durante = {})
{
    Execucao execucao;
    auto liberado = std::make_shared<std::atomic<bool>>(false);
    auto trabalho = std::make_unique<TTrabalhoTeste>(
        [&execucao, corpo](TProgresso& p, TTrabalhoTeste& t) {
            execucao.ThreadTrabalho = QThread::currentThread();
            return corpo(p, t);
        },
        liberado);
    trabalho->Codigo = codigo;
    QObject contexto;
    TMyThread worker(modo, std::move(trabalho), progresso);
    worker.DefinirConclusao(&contexto, [&](TTrabalhoArquivo&, TResultadoExecucao& resultado) {
        execucao.ConclusaoRodou = true;
        execucao.Resultado = resultado;
        execucao.TrabalhoVivoNaConclusao = !liberado->load();
        execucao.ConclusaoNaInterface = QThread::currentThread() == contexto.thread();
    });
    worker.start();
    if (durante)
        durante();
    EXPECT_TRUE(EsperarAte([&] { return worker.isFinished(); }));
    worker.wait();
    execucao.TrabalhoLiberado = liberado->load();
    EXPECT_FALSE(worker.PossuiTrabalho());
    return execucao;
}

const QString SqlContagem =
    QStringLiteral("SELECT COUNT(*) FROM SFGTBT22_PARAMETRO_SISTEMA WHERE CO_VERSAO_SISTEMA LIKE 'T%'");


}  // namespace

TEST(TMyThread, ConclusaoNaInterfaceComOTrabalhoVivoDepoisLiberado)
{
    BancoTeste banco;
    RoteiroInstalado roteiro;
    TProgressoCompartilhado progresso;
    const Execucao execucao = Rodar(
        TModoExecucao::Rescisorio,
        [](TProgresso& p, TTrabalhoTeste&) {
            p.DefinirMaximo(2);
            p.AvancarProgresso();
            p.AvancarProgresso();
            return true;
        },
        QStringLiteral("0157"), progresso);
    ASSERT_TRUE(execucao.ConclusaoRodou);
    EXPECT_NE(execucao.ThreadTrabalho, QThread::currentThread()) << "the job runs on the worker";
    EXPECT_TRUE(execucao.ConclusaoNaInterface);
    EXPECT_TRUE(execucao.TrabalhoVivoNaConclusao);
    EXPECT_TRUE(execucao.TrabalhoLiberado);
    EXPECT_TRUE(execucao.Resultado.Sucesso);
    EXPECT_FALSE(execucao.Resultado.Cancelado);
    EXPECT_TRUE(execucao.Resultado.CodigoResultado.isEmpty()) << "a success leaves no code";
    EXPECT_EQ(progresso.Posicao(), 2);
    EXPECT_FALSE(progresso.Cancelar()) << "cancel refused once the job has returned";
    EXPECT_TRUE(roteiro->Mostradas.isEmpty());
}

TEST(TMyThread, CanceladoSoQuandoOTrabalhoNaoConcluiu)
{
    BancoTeste banco;
    RoteiroInstalado roteiro;
    struct Caso {
        const char* nome;
        bool retorno;
        bool cancelado;
    };
    const Caso casos[] = {
        {"stops at the cancel", false, true},
        // Finished its last line before looking at the flag: its work stands.
        {"succeeds despite the cancel", true, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TProgressoCompartilhado progresso;
        TPortao portao;
        const bool retorno = caso.retorno;
        const Execucao execucao = Rodar(
            TModoExecucao::Folha,
            [&portao, retorno](TProgresso& p, TTrabalhoTeste&) {
                portao.Aguardar(p);
                return retorno;
            },
            QStringLiteral("0151"), progresso,
            [&] {
                ASSERT_TRUE(EsperarAte([&] { return portao.Chegou.load(); }));
                EXPECT_TRUE(progresso.Cancelar());
            });
        EXPECT_EQ(execucao.Resultado.Sucesso, caso.retorno);
        EXPECT_EQ(execucao.Resultado.Cancelado, caso.cancelado);
    }
}

TEST(TMyThread, ExcecaoDesfazATransacaoEChegaAoFim)
{
    BancoTeste banco;
    struct Caso {
        const char* nome;
        TModoExecucao modo;
        TFimAnormal fim;
        const char* codigo;  // left by the job
        const char* codigoResultado;
        bool relatado;       // through the global error handler
    };
    const Caso casos[] = {
        {"database error in the payroll import", TModoExecucao::Folha, TFimAnormal::ErroBanco, "", "", true},
        {"database error, key occurrences", TModoExecucao::ChaveIdentificacao, TFimAnormal::ErroBanco,
         "0385", "0209", true},
        // The file object's own abort: its code reaches the end handling, quietly.
        {"message missing from the table, guides", TModoExecucao::RetornoGuia,
         TFimAnormal::MensagemInexistente, "0151", "0396", false},
        {"message missing from the table, payroll", TModoExecucao::Folha,
         TFimAnormal::MensagemInexistente, "", "0396", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        RoteiroInstalado roteiro;
        TProgressoCompartilhado progresso;
        const TFimAnormal fim = caso.fim;
        const QString codigo = QString::fromLatin1(caso.codigo);
        const Execucao execucao = Rodar(
            caso.modo,
            [fim, codigo](TProgresso&, TTrabalhoTeste& trabalho) -> bool {
                TerminarAnormalmente(fim, trabalho, codigo);
            },
            QString(), progresso);
        ASSERT_TRUE(execucao.ConclusaoRodou) << "the end handling runs after an exception";
        EXPECT_TRUE(execucao.Resultado.Excecao);
        EXPECT_FALSE(execucao.Resultado.Sucesso);
        EXPECT_FALSE(execucao.Resultado.Cancelado);
        EXPECT_EQ(execucao.Resultado.CodigoResultado, QString::fromLatin1(caso.codigoResultado));
        EXPECT_TRUE(execucao.TrabalhoLiberado);
        EXPECT_FALSE(banco.Conexao().InTransaction());
        EXPECT_EQ(banco.Numero(SqlContagem), 0) << "the aborted job's rows are undone";
        EXPECT_EQ(roteiro->Mostradas.size(), caso.relatado ? 1 : 0);
    }
}

// A finding the database refuses fails the run as a database error: rolled
// back, reported with the system's database message, never taken as a file
// with fewer problems than it has.
TEST(TMyThread, InconsistenciaNaoGravadaFalhaAExecucao)
{
    BancoTeste banco;
    banco.ProvocarFalha(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO"), QStringLiteral("INSERT"));
    RoteiroInstalado roteiro;
    TProgressoCompartilhado progresso;
    const Execucao execucao = Rodar(
        TModoExecucao::Folha,
        [](TProgresso&, TTrabalhoTeste& trabalho) -> bool {
            TerminarAnormalmente(TFimAnormal::InconsistenciaNaoGravada, trabalho, QString());
        },
        QString(), progresso);
    ASSERT_TRUE(execucao.ConclusaoRodou);
    EXPECT_TRUE(execucao.Resultado.Excecao);
    EXPECT_FALSE(execucao.Resultado.Sucesso);
    EXPECT_FALSE(banco.Conexao().InTransaction());
    EXPECT_EQ(banco.Numero(SqlContagem), 0) << "the run's rows are undone";
    ASSERT_EQ(roteiro->Mostradas.size(), 1);
    EXPECT_EQ(roteiro->Mostradas[0].Texto, QStringLiteral("Ocorreu um erro ao tentar acessar o banco de dados."));
    QFile log(banco.PastaHost() + QStringLiteral("LogErro.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("Inconsistência não gravada")));
}
