// The progress screen running real jobs on the worker: a job that writes
// through the shared connection and asks the user something, cancelling,
// a job that raises, Alt+F4 and Escape, Cancel after the bank accepted a
// file, and the gauge and steps the user sees.
#include <gtest/gtest.h>

#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ApoioProgresso.h"
#include "BancoTeste.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "persistence/unSqlLiteral.h"
#include "uProgImporta.h"

namespace {

const QString SqlContagem =
    QStringLiteral("SELECT COUNT(*) FROM SFGTBT22_PARAMETRO_SISTEMA WHERE CO_VERSAO_SISTEMA LIKE 'T%'");

// One row per "line" of a job, through the shared connection.
void InserirVersao(int linha)
{
    Sistema::Conexao->ExecSQL(
        QStringLiteral("INSERT INTO SFGTBT22_PARAMETRO_SISTEMA (CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA) "
                       "VALUES (%1, '2020-01-01')")
            .arg(Sql::TextoOuNulo(QStringLiteral("T%1").arg(linha))));
}

// Records Qt's warnings while alive (a connection used from the wrong thread
// is reported that way).
class AvisosQt {
public:
    AvisosQt() { m_anterior = qInstallMessageHandler(&AvisosQt::Gravar); }
    ~AvisosQt() { qInstallMessageHandler(m_anterior); }
    static QStringList& Lista()
    {
        static QStringList lista;
        return lista;
    }

private:
    static void Gravar(QtMsgType tipo, const QMessageLogContext&, const QString& texto)
    {
        if (tipo != QtDebugMsg && tipo != QtInfoMsg)
            Lista() << texto;
    }
    QtMessageHandler m_anterior;
};

template <typename T>
T* Filho(TfrmProgImporta& tela, const char* nome)
{
    T* filho = tela.findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(filho, nullptr) << nome;
    return filho;
}

// Runs the screen modally, doing `durante` on the user-interface thread
// once the screen is up.
int Executar(TfrmProgImporta& tela, std::function<void()> durante = {})
{
    if (durante)
        QTimer::singleShot(0, &tela, std::move(durante));
    return tela.exec();
}

}  // namespace

TEST(TfrmProgImporta, TrabalhoGravaPerguntaEConclui)
{
    BancoTeste banco;
    InterfaceInstalada apresentador;
    apresentador->Respostas.enqueue(TBotao::Sim);  // the question the job asks
    AvisosQt::Lista().clear();
    AvisosQt avisos;

    auto liberado = std::make_shared<std::atomic<bool>>(false);
    TBotao respostaNoTrabalho = TBotao::Nenhum;
    bool visivelNaConclusao = false;
    int exclusoes = 0;

    TfrmProgImporta tela;
    tela.IniciarProgresso(TModoExecucao::Rescisorio, QStringLiteral("Geração de arquivo RUVO"),
                          {QStringLiteral("Calculando RUVO"), QStringLiteral("Acessando Quorvel"),
                           QStringLiteral("Enviando Informações")});
    tela.DefinirTrabalho(std::make_unique<TTrabalhoTeste>(
        [&](TProgresso& progresso, TTrabalhoTeste& trabalho) {
            trabalho.ThreadExecucao = QThread::currentThread();
            progresso.DefinirMaximo(3);
            Sistema::Conexao->StartTransaction();
            for (int linha = 1; linha <= 3; ++linha) {
                if (progresso.Cancelado())
                    return false;
                InserirVersao(linha);
                progresso.AvancarProgresso();
            }
            // Like the send result, asked from the worker; a database read
            // on the way (the message text) runs inside the job's transaction.
            respostaNoTrabalho = Utilitarios().ShowMessage(
                QStringLiteral("FE0404"), TTipoMensagem::Confirmacao, {TBotao::Sim, TBotao::Nao},
                TBotao::Nao);
            if (respostaNoTrabalho != TBotao::Sim)
                return false;
            Sistema::Conexao->Commit();
            return true;
        },
        liberado));
    tela.Acoes.ExcluirAbertura = [&] {
        ++exclusoes;
        visivelNaConclusao = tela.isVisible();
    };

    EXPECT_EQ(Executar(tela), QDialog::Accepted);

    EXPECT_EQ(respostaNoTrabalho, TBotao::Sim);
    EXPECT_EQ(CodigosMostrados(*apresentador), (QStringList{"FE0404", "990245"}));
    ASSERT_EQ(apresentador->ThreadsPedido.size(), 2);
    EXPECT_NE(apresentador->ThreadsPedido[0], QThread::currentThread()) << "asked by the worker";
    EXPECT_EQ(apresentador->ThreadsExibicao[0], QThread::currentThread()) << "shown by the interface";
    EXPECT_EQ(apresentador->ThreadsPedido[1], QThread::currentThread()) << "end handling on the interface";
    EXPECT_EQ(exclusoes, 1);
    EXPECT_TRUE(visivelNaConclusao) << "the screen stays up during the end handling";
    EXPECT_TRUE(tela.Sucesso);
    EXPECT_TRUE(tela.Finalizado);
    EXPECT_FALSE(tela.EmExecucao);
    EXPECT_FALSE(tela.Cancelado);
    EXPECT_FALSE(tela.isVisible());
    EXPECT_TRUE(liberado->load()) << "the job is freed by the worker";

    // Committed on the worker: another connection sees the rows.
    auto outra = banco.NovaConexao();
    EXPECT_EQ(outra->OpenQuery(SqlContagem)->Field(0).AsInt64(), 3);
    EXPECT_FALSE(banco.Conexao().InTransaction());
    for (const QString& aviso : AvisosQt::Lista())
        EXPECT_FALSE(aviso.contains(QStringLiteral("thread"), Qt::CaseInsensitive)) << aviso.toStdString();
}

TEST(TfrmProgImporta, CancelarNaoGravaNemMostra)
{
    BancoTeste banco;
    InterfaceInstalada apresentador;
    TPortao portao;
    auto liberado = std::make_shared<std::atomic<bool>>(false);
    int linhasGravadas = 0;
    int acoesChamadas = 0;

    TfrmProgImporta tela;
    tela.IniciarProgresso(TModoExecucao::Folha, QStringLiteral("Importação de Folha de Pagamento"), {});
    tela.NomeArquivo = QStringLiteral("/tmp/RUVO.re");
    tela.DefinirTrabalho(std::make_unique<TTrabalhoTeste>(
        [&](TProgresso& progresso, TTrabalhoTeste& trabalho) {
            trabalho.Codigo = QStringLiteral("0151");
            Sistema::Conexao->StartTransaction();
            for (int linha = 1; linha <= 10; ++linha) {
                if (progresso.Cancelado())
                    return false;  // the transaction is left to the frame
                InserirVersao(linha);
                ++linhasGravadas;
                if (linha == 2)
                    portao.Aguardar(progresso);
            }
            Sistema::Conexao->Commit();
            return true;
        },
        liberado));
    tela.Acoes.ImprimirInconsistencia = [&](int) { ++acoesChamadas; };
    tela.Acoes.Solicitar = [&](TTrabalhoArquivo&) { ++acoesChamadas; };

    const int retorno = Executar(tela, [&] {
        ASSERT_TRUE(EsperarAte([&] { return portao.Chegou.load(); }));
        auto* cancelar = Filho<QPushButton>(tela, "btnCancelar");
        ASSERT_TRUE(cancelar);
        EXPECT_TRUE(cancelar->isEnabled());
        QTest::mouseClick(cancelar, Qt::LeftButton);
        EXPECT_TRUE(tela.Cancelado);
        EXPECT_FALSE(cancelar->isEnabled()) << "one cancel is enough";
        // Nothing waits here for the worker: the screen is still up and
        // closes by itself once the job has stopped.
    });

    EXPECT_EQ(retorno, QDialog::Rejected);
    EXPECT_EQ(linhasGravadas, 2);
    EXPECT_TRUE(tela.Cancelado);
    EXPECT_FALSE(tela.Sucesso);
    EXPECT_TRUE(tela.Finalizado);
    EXPECT_FALSE(tela.isVisible());
    EXPECT_TRUE(liberado->load());
    EXPECT_TRUE(apresentador->Mostradas.isEmpty()) << CodigosMostrados(*apresentador).join(',').toStdString();
    EXPECT_EQ(acoesChamadas, 0);
    EXPECT_FALSE(banco.Conexao().InTransaction());
    EXPECT_EQ(banco.Numero(SqlContagem), 0) << "nothing of the cancelled run is stored";
}

TEST(TfrmProgImporta, TrabalhoQueLevantaErroFechaALaTela)
{
    BancoTeste banco;
    struct Caso {
        const char* nome;
        TModoExecucao modo;
        TFimAnormal fim;
        const char* codigo;
        QStringList mostradas;
    };
    const Caso casos[] = {
        // Aborted for a message missing from the table: shown as 990396 only.
        {"guides", TModoExecucao::RetornoGuia, TFimAnormal::MensagemInexistente, "", {"990396"}},
        {"payroll", TModoExecucao::Folha, TFimAnormal::MensagemInexistente, "", {"990396"}},
        // Anything else is a fault: logged and shown by the error handler, then
        // the end handling runs with the code the job left.
        {"key occurrences", TModoExecucao::ChaveIdentificacao, TFimAnormal::ErroBanco, "0385",
         {"Ocorreu um erro ao tentar acessar o banco de dados.", "990385"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QFile::remove(banco.PastaHost() + QStringLiteral("LogErro.log"));
        InterfaceInstalada apresentador;
        auto liberado = std::make_shared<std::atomic<bool>>(false);
        const TFimAnormal fim = caso.fim;
        const QString codigo = QString::fromLatin1(caso.codigo);
        TfrmProgImporta tela;
        tela.IniciarProgresso(caso.modo, QStringLiteral("Importação"), {});
        tela.NomeArquivo = QStringLiteral("/tmp/RUVO.re");
        tela.DefinirTrabalho(std::make_unique<TTrabalhoTeste>(
            [fim, codigo](TProgresso&, TTrabalhoTeste& trabalho) -> bool {
                TerminarAnormalmente(fim, trabalho, codigo);
            },
            liberado));

        EXPECT_EQ(Executar(tela), QDialog::Rejected);
        EXPECT_TRUE(tela.Finalizado);
        EXPECT_FALSE(tela.isVisible());
        EXPECT_TRUE(liberado->load()) << "the job is freed";
        EXPECT_FALSE(tela.Sucesso);
        EXPECT_FALSE(tela.Cancelado);
        EXPECT_EQ(CodigosMostrados(*apresentador), caso.mostradas);
        EXPECT_FALSE(banco.Conexao().InTransaction());
        EXPECT_EQ(banco.Numero(SqlContagem), 0);
        QFile log(banco.PastaHost() + QStringLiteral("LogErro.log"));
        const QString registrado = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
        EXPECT_EQ(registrado.contains(QStringLiteral("deadlock")), fim == TFimAnormal::ErroBanco)
            << "only a fault is logged";
    }
}

TEST(TfrmProgImporta, FecharEEscapeIgnoradosDuranteOTrabalho)
{
    BancoTeste banco;
    InterfaceInstalada apresentador;
    TPortao portao;
    TfrmProgImporta tela;
    tela.IniciarProgresso(TModoExecucao::ChaveIdentificacao, QStringLiteral("Importação"), {});
    tela.DefinirTrabalho(std::make_unique<TTrabalhoTeste>(
        [&](TProgresso& progresso, TTrabalhoTeste&) { return portao.Aguardar(progresso); }));

    const int retorno = Executar(tela, [&] {
        ASSERT_TRUE(EsperarAte([&] { return portao.Chegou.load(); }));
        EXPECT_FALSE(tela.close()) << "Alt+F4 closes nothing";
        QTest::keyClick(&tela, Qt::Key_Escape);
        QTest::keyClick(&tela, Qt::Key_F4, Qt::AltModifier);
        EXPECT_TRUE(tela.isVisible());
        EXPECT_TRUE(tela.EmExecucao);
        EXPECT_FALSE(tela.Cancelado);
        EXPECT_TRUE(tela.windowFlags() & Qt::CustomizeWindowHint);
        EXPECT_FALSE(tela.windowFlags() & Qt::WindowCloseButtonHint);
        portao.Aberto.store(true);
    });

    EXPECT_EQ(retorno, QDialog::Accepted) << "the job ended normally after all";
    EXPECT_TRUE(tela.Sucesso);
    EXPECT_FALSE(tela.isVisible());
    // Once ended the screen closes normally, and a second showing runs nothing.
    EXPECT_TRUE(tela.close());
    EXPECT_EQ(tela.exec(), QDialog::Accepted);
    EXPECT_FALSE(tela.isVisible());
}

TEST(TfrmProgImporta, CancelarDesabilitadoDepoisDeAceitoPeloBanco)
{
    BancoTeste banco;
    InterfaceInstalada apresentador;
    TPortao portao;
    bool desabilitou = false;
    int exclusoes = 0;
    TfrmProgImporta tela;
    tela.IniciarProgresso(TModoExecucao::Rescisorio, QStringLiteral("Geração de arquivo RUVO"), {});
    tela.DefinirTrabalho(std::make_unique<TTrabalhoTeste>([&](TProgresso& progresso, TTrabalhoTeste&) {
        Sistema::Conexao->StartTransaction();
        InserirVersao(1);
        desabilitou = progresso.DesabilitarCancelamento();  // the bank took the file
        portao.Aguardar(progresso);
        if (progresso.Cancelado())
            return false;
        Sistema::Conexao->Commit();
        return true;
    }));
    tela.Acoes.ExcluirAbertura = [&] { ++exclusoes; };

    const int retorno = Executar(tela, [&] {
        ASSERT_TRUE(EsperarAte([&] { return portao.Chegou.load(); }));
        auto* cancelar = Filho<QPushButton>(tela, "btnCancelar");
        ASSERT_TRUE(cancelar);
        EXPECT_TRUE(EsperarAte([&] { return !cancelar->isEnabled(); }));
        // Even a click that reaches the screen changes nothing now.
        QMetaObject::invokeMethod(&tela, "Cancelar");
        EXPECT_FALSE(tela.Cancelado);
        portao.Aberto.store(true);
    });

    EXPECT_TRUE(desabilitou);
    EXPECT_EQ(retorno, QDialog::Accepted);
    EXPECT_TRUE(tela.Sucesso);
    EXPECT_FALSE(tela.Cancelado);
    EXPECT_EQ(exclusoes, 1);
    EXPECT_EQ(CodigosMostrados(*apresentador), QStringList{"990245"});
    EXPECT_EQ(banco.Numero(SqlContagem), 1);
}

TEST(TfrmProgImporta, ProgressoEEtapasChegamATela)
{
    BancoTeste banco;
    InterfaceInstalada apresentador;
    TPortao portao;
    TfrmProgImporta tela;
    tela.IniciarProgresso(TModoExecucao::CargaSaldo, QStringLiteral("Carga de Saldo"),
                          {QStringLiteral("Validando arquivo"), QString(),
                           QStringLiteral("Incluindo informações na base")});
    tela.DefinirTrabalho(std::make_unique<TTrabalhoTeste>([&](TProgresso& progresso, TTrabalhoTeste&) {
        progresso.MarcarEtapa(1);
        progresso.DefinirMaximo(10);
        for (int i = 0; i < 7; ++i)
            progresso.AvancarProgresso();
        progresso.AvancarProgresso(true);
        progresso.AvancarProgresso(true);
        progresso.MarcarEtapa(5);
        progresso.MarcarEtapa(3);
        portao.Aguardar(progresso);
        progresso.MarcarEtapa(7);
        progresso.MarcarEtapa(4);
        return true;
    }));

    auto visivel = [&](const char* nome) {
        QWidget* w = Filho<QWidget>(tela, nome);
        return w && w->isVisible();
    };
    const int retorno = Executar(tela, [&] {
        ASSERT_TRUE(EsperarAte([&] { return portao.Chegou.load(); }));
        auto* barra = Filho<QProgressBar>(tela, "pbProgresso");
        ASSERT_TRUE(barra);
        EXPECT_TRUE(EsperarAte([&] { return barra->maximum() == 12 && barra->value() == 9; }))
            << barra->value() << "/" << barra->maximum();
        EXPECT_EQ(tela.windowTitle(), QStringLiteral("Carga de Saldo"));
        EXPECT_TRUE(visivel("lblProgresso"));
        EXPECT_TRUE(visivel("lblEtapa1"));
        EXPECT_FALSE(visivel("lblEtapa2")) << "a step without text stays hidden";
        EXPECT_TRUE(visivel("lblEtapa3"));
        EXPECT_FALSE(visivel("lblEtapa4"));
        EXPECT_FALSE(visivel("imgExecutando1"));
        EXPECT_TRUE(visivel("imgConcluido1"));
        EXPECT_TRUE(visivel("imgExecutando3"));
        EXPECT_FALSE(visivel("imgConcluido3"));
        EXPECT_FALSE(visivel("imgExecutando2"));
        EXPECT_FALSE(visivel("imgExecutando4"));
        portao.Aberto.store(true);
    });
    EXPECT_EQ(retorno, QDialog::Accepted);
    // The last marks are shown by the time the screen closes.
    EXPECT_TRUE(Filho<QWidget>(tela, "imgConcluido3")->isVisibleTo(&tela));
    EXPECT_TRUE(Filho<QWidget>(tela, "imgExecutando4")->isVisibleTo(&tela));
    EXPECT_TRUE(Filho<QWidget>(tela, "lblEtapa4")->isVisibleTo(&tela)) << "step 4 shows its label";
}

TEST(TfrmProgImporta, FolhaEscondeATelaAntesDaConclusao)
{
    BancoTeste banco;
    InterfaceInstalada apresentador;
    apresentador->Respostas << TBotao::OK << TBotao::Sim;
    bool visivelNaSolicitacao = true;
    bool trabalhoVivo = false;
    auto liberado = std::make_shared<std::atomic<bool>>(false);
    TfrmProgImporta tela;
    tela.IniciarProgresso(TModoExecucao::Folha, QStringLiteral("Importação de Folha de Pagamento"),
                          {QStringLiteral("Validando arquivo")});
    tela.NomeArquivo = QStringLiteral("/tmp/RUVO.re");
    tela.DefinirTrabalho(std::make_unique<TTrabalhoTeste>(
        [](TProgresso&, TTrabalhoTeste&) { return true; }, liberado));
    tela.Acoes.Solicitar = [&](TTrabalhoArquivo&) {
        visivelNaSolicitacao = tela.isVisible();
        trabalhoVivo = !liberado->load();
    };

    EXPECT_EQ(Executar(tela), QDialog::Accepted);
    EXPECT_EQ(CodigosMostrados(*apresentador), (QStringList{"990074", "990075"}));
    EXPECT_FALSE(visivelNaSolicitacao);
    EXPECT_TRUE(trabalhoVivo) << "the balance request reads the import's lines";
    EXPECT_TRUE(tela.Finalizado) << "hiding did not end the run before the end handling finished";
    EXPECT_TRUE(liberado->load());
}

TEST(TfrmProgImporta, SemTrabalhoNaoAbre)
{
    TfrmProgImporta tela;
    tela.IniciarProgresso(TModoExecucao::Folha, QStringLiteral("Importação"), {});
    EXPECT_EQ(tela.exec(), QDialog::Rejected);
    EXPECT_FALSE(tela.isVisible());
    EXPECT_EQ(tela.size(), QSize(340, 195));
    EXPECT_EQ(Filho<QPushButton>(tela, "btnCancelar")->text(), QStringLiteral("&Cancelar"));
}
