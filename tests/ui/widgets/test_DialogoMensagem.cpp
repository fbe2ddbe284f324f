// The message dialog and the Qt presenter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>

#include "ApresentadorRoteiro.h"
#include "VigiaModal.h"
#include "base/unErros.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "uApresentadorQt.h"
#include "uDialogoConta.h"
#include "uDialogoMensagem.h"

namespace {

// The captions of the buttons from left to right, as the user sees them.
QStringList LegendasNaTela(const TDialogoMensagem& dialogo)
{
    QList<QPushButton*> botoes = dialogo.findChildren<QPushButton*>();
    std::sort(botoes.begin(), botoes.end(),
              [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    QStringList legendas;
    for (QPushButton* botao : botoes)
        legendas << botao->text();
    return legendas;
}

struct CasoBotoes {
    const char* nome;
    TBotoes botoes;
    QStringList legendas;
};

void PrintTo(const CasoBotoes& caso, std::ostream* saida) { *saida << caso.nome; }

class BotoesDoDialogo : public ::testing::TestWithParam<CasoBotoes> {};

TEST_P(BotoesDoDialogo, NaOrdemFixaComLarguraIgualNumaLinha)
{
    const CasoBotoes& caso = GetParam();
    TDialogoMensagem dialogo("Texto", TTipoMensagem::Confirmacao, caso.botoes, TBotao::Sim);
    dialogo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogo));

    EXPECT_EQ(LegendasNaTela(dialogo), caso.legendas);
    const QList<QPushButton*> botoes = dialogo.findChildren<QPushButton*>();
    for (QPushButton* botao : botoes) {
        EXPECT_EQ(botao->width(), botoes.first()->width()) << botao->text().toStdString();
        EXPECT_EQ(botao->y(), botoes.first()->y());
        EXPECT_GE(botao->width(), botao->sizeHint().width()) << botao->text().toStdString();
    }
    // The row is centred under the text.
    int esquerda = dialogo.width(), direita = 0;
    for (QPushButton* botao : botoes) {
        esquerda = std::min(esquerda, botao->geometry().left());
        direita = std::max(direita, botao->geometry().right());
    }
    EXPECT_LE(std::abs(esquerda - (dialogo.width() - 1 - direita)), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Conjuntos, BotoesDoDialogo,
    ::testing::Values(
        CasoBotoes{"SoOK", {TBotao::OK}, {"OK"}},
        // Given out of order, shown in the fixed order.
        CasoBotoes{"SimNaoCancelar", {TBotao::Cancelar, TBotao::Nao, TBotao::Sim}, {"&Sim", "&Não", "Cancelar"}},
        CasoBotoes{"Todos",
                   {TBotao::Ajuda, TBotao::SimParaTodos, TBotao::NaoParaTodos, TBotao::Todos, TBotao::Ignorar,
                    TBotao::Repetir, TBotao::Abortar, TBotao::Cancelar, TBotao::OK, TBotao::Nao, TBotao::Sim},
                   {"&Sim", "&Não", "OK", "Cancelar", "&Abortar", "&Repetir", "&Ignorar", "&Todos",
                    "Nã&o para Todos", "&Sim para Todos", "&Help"}},
        CasoBotoes{"NenhumViraOK", {}, {"OK"}}),
    [](const auto& info) { return std::string(info.param.nome); });

struct CasoTipo {
    const char* nome;
    TTipoMensagem tipo;
    const char* legenda;
    bool icone;
};

void PrintTo(const CasoTipo& caso, std::ostream* saida) { *saida << caso.nome; }

class TipoDoDialogo : public ::testing::TestWithParam<CasoTipo> {};

TEST_P(TipoDoDialogo, LegendaEIcone)
{
    const CasoTipo& caso = GetParam();
    TDialogoMensagem dialogo("Texto", caso.tipo, {TBotao::OK}, TBotao::OK);
    EXPECT_EQ(dialogo.windowTitle(), QString::fromUtf8(caso.legenda));
    EXPECT_EQ(dialogo.Icone() != nullptr, caso.icone);
    if (dialogo.Icone()) {
        EXPECT_FALSE(dialogo.Icone()->pixmap().isNull());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tipos, TipoDoDialogo,
    ::testing::Values(CasoTipo{"Aviso", TTipoMensagem::Aviso, "Atenção", true},
                      CasoTipo{"Erro", TTipoMensagem::Erro, "Erro", true},
                      CasoTipo{"Informacao", TTipoMensagem::Informacao, "Informação", true},
                      CasoTipo{"Confirmacao", TTipoMensagem::Confirmacao, "Confirma", true},
                      CasoTipo{"Personalizado", TTipoMensagem::Personalizado, "RUVO Eletrônica", false}),
    [](const auto& info) { return std::string(info.param.nome); });

// Runs the dialog modally; once it is up, the keys are typed into whatever has
// the focus. A dialog the keys did not end is ended with its last button, and
// reported through the flag.
TBotao ExecutarComTeclas(TDialogoMensagem& dialogo, QList<Qt::Key> teclas, bool* ficouAberto = nullptr)
{
    if (ficouAberto)
        *ficouAberto = false;
    VigiaModal vigia([&](QWidget* janela) {
        EXPECT_EQ(janela, &dialogo);
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        for (Qt::Key tecla : teclas) {
            QWidget* alvo = QApplication::focusWidget() ? QApplication::focusWidget() : janela;
            QTest::keyClick(alvo, tecla);
        }
        if (dialogo.isVisible()) {
            if (ficouAberto)
                *ficouAberto = true;
            dialogo.Botoes().last()->click();
        }
    });
    return dialogo.Executar();
}

TEST(DialogoMensagem, EnterPressionaOPadrao)
{
    struct Caso {
        TBotoes botoes;
        TBotao padrao;
        TBotao esperado;
    };
    const Caso casos[] = {
        {{TBotao::Sim, TBotao::Nao}, TBotao::Nao, TBotao::Nao},
        {{TBotao::Sim, TBotao::Nao}, TBotao::Sim, TBotao::Sim},
        {{TBotao::Sim, TBotao::Nao, TBotao::Cancelar}, TBotao::Nao, TBotao::Nao},
        {{TBotao::OK}, TBotao::OK, TBotao::OK},
    };
    for (const Caso& caso : casos) {
        TDialogoMensagem dialogo("Confirma?", TTipoMensagem::Confirmacao, caso.botoes, caso.padrao);
        ASSERT_NE(dialogo.Botao(caso.padrao), nullptr);
        EXPECT_TRUE(dialogo.Botao(caso.padrao)->isDefault());
        bool ficouAberto = false;
        EXPECT_EQ(ExecutarComTeclas(dialogo, {Qt::Key_Return}, &ficouAberto), caso.esperado);
        EXPECT_FALSE(ficouAberto);
    }
}

TEST(DialogoMensagem, PadraoAusenteNenhumEDefaultEOPrimeiroTemOFoco)
{
    TDialogoMensagem dialogo("Texto", TTipoMensagem::Confirmacao, {TBotao::OK, TBotao::Cancelar}, TBotao::Sim);
    dialogo.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    for (QPushButton* botao : dialogo.Botoes())
        EXPECT_FALSE(botao->isDefault()) << botao->text().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), dialogo.Botao(TBotao::OK));
    dialogo.Botao(TBotao::Cancelar)->click();
    EXPECT_EQ(dialogo.Resultado(), TBotao::Cancelar);
}

TEST(DialogoMensagem, PadraoAusenteEnterPressionaOBotaoComFoco)
{
    TDialogoMensagem dialogo("Texto", TTipoMensagem::Confirmacao, {TBotao::OK, TBotao::Cancelar}, TBotao::Sim);
    EXPECT_EQ(ExecutarComTeclas(dialogo, {Qt::Key_Enter}), TBotao::OK);
}

TEST(DialogoMensagem, EscapeNaoFazNada)
{
    // Even with a Cancel button, Escape neither closes nor answers.
    TDialogoMensagem dialogo("Texto", TTipoMensagem::Confirmacao,
                             {TBotao::Sim, TBotao::Nao, TBotao::Cancelar}, TBotao::Nao);
    bool ficouAberto = false;
    EXPECT_EQ(ExecutarComTeclas(dialogo, {Qt::Key_Escape}, &ficouAberto), TBotao::Cancelar);
    EXPECT_TRUE(ficouAberto);
}

TEST(DialogoMensagem, PedidoDeFecharNaoFazNada)
{
    TDialogoMensagem dialogo("Texto", TTipoMensagem::Aviso, {TBotao::OK}, TBotao::OK);
    dialogo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogo));
    EXPECT_FALSE(dialogo.close());
    EXPECT_TRUE(dialogo.isVisible());
    dialogo.Botao(TBotao::OK)->click();
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(dialogo.Resultado(), TBotao::OK);
}

TEST(DialogoMensagem, CentradoNaTelaETextoQuebrado)
{
    const QString longo = QString("Uma mensagem bem comprida que não cabe numa linha só. ").repeated(8);
    TDialogoMensagem dialogo(longo, TTipoMensagem::Informacao, {TBotao::OK}, TBotao::OK);
    QPoint centro;
    VigiaModal vigia([&](QWidget* janela) {
        centro = janela->frameGeometry().center();
        dialogo.Botao(TBotao::OK)->click();
    });
    dialogo.Executar();
    const QPoint tela = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((centro - tela).manhattanLength(), 4);
    EXPECT_EQ(dialogo.Texto()->text(), longo);
    EXPECT_LT(dialogo.width(), QGuiApplication::primaryScreen()->availableGeometry().width());
    EXPECT_GT(dialogo.Texto()->height(), 2 * dialogo.Texto()->fontMetrics().height());
}

// ---- The Qt presenter ------------------------------------------------------

TEST(ApresentadorQt, MostrarDevolveOBotaoPressionado)
{
    TApresentadorQt apresentador;
    VigiaModal vigia([](QWidget* janela) {
        auto* dialogo = qobject_cast<TDialogoMensagem*>(janela);
        ASSERT_NE(dialogo, nullptr);
        EXPECT_EQ(dialogo->windowTitle(), "Confirma");
        EXPECT_EQ(dialogo->Texto()->text(), "99 - Confirma?");
        dialogo->Botao(TBotao::Cancelar)->click();
    });
    EXPECT_EQ(apresentador.Mostrar("99 - Confirma?", TTipoMensagem::Confirmacao,
                                   {TBotao::Sim, TBotao::Nao, TBotao::Cancelar}, TBotao::Nao),
              TBotao::Cancelar);
    EXPECT_EQ(vigia.Vistas, QStringList{"TDialogoMensagem"});
}

TEST(ApresentadorQt, DeOutraThreadODialogoRodaNaDaInterface)
{
    TApresentadorQt apresentador;
    QThread* threadDoDialogo = nullptr;
    VigiaModal vigia([&](QWidget* janela) {
        threadDoDialogo = janela->thread();
        qobject_cast<TDialogoMensagem*>(janela)->Botao(TBotao::Nao)->click();
    });
    TBotao resposta = TBotao::Nenhum;
    std::unique_ptr<QThread> trabalhador(QThread::create([&] {
        resposta = apresentador.Mostrar("Enviado.", TTipoMensagem::Confirmacao, {TBotao::Sim, TBotao::Nao},
                                        TBotao::Sim);
    }));
    trabalhador->start();
    QTRY_VERIFY_WITH_TIMEOUT(trabalhador->isFinished(), 10000);
    EXPECT_EQ(resposta, TBotao::Nao);
    EXPECT_EQ(threadDoDialogo, QApplication::instance()->thread());
}

// The office's account typed as a clerk does: the user the desk knows is
// there, the cursor waits in the password, OK only with both filled in;
// Escape gives up.
TEST(ApresentadorQt, ContaDoEscritorioDigitadaOuDesistida)
{
    TApresentadorQt apresentador;
    bool okVazio = true;
    bool senhaOculta = false;
    QString avisoVisto;
    VigiaModal vigia([&](QWidget* janela) {
        auto* dialogo = qobject_cast<TDialogoConta*>(janela);
        ASSERT_NE(dialogo, nullptr);
        auto* senha = dialogo->findChild<QLineEdit*>(QStringLiteral("edtSenha"));
        auto* usuario = dialogo->findChild<QLineEdit*>(QStringLiteral("edtUsuario"));
        auto* ok = dialogo->findChild<QPushButton*>(QStringLiteral("btnOK"));
        avisoVisto = dialogo->findChild<QLabel*>(QStringLiteral("lblAviso"))->text();
        okVazio = ok->isEnabled();
        senhaOculta = senha->echoMode() == QLineEdit::Password;
        if (usuario->text().isEmpty()) {
            QTest::keyClick(dialogo, Qt::Key_Escape);
            return;
        }
        // Under load the focus arrives a moment after the activation.
        for (int i = 0; i < 100 && QApplication::focusWidget() != senha; ++i)
            QTest::qWait(20);
        EXPECT_EQ(QApplication::focusWidget(), senha);
        QTest::keyClicks(senha, QStringLiteral("s3nh@ d'agua"));
        QTest::keyClick(senha, Qt::Key_Return);
    });
    TPedidoConta pedido{QStringLiteral("servidor:/dados/RUVO.FDB"), QStringLiteral("O servidor recusou a senha."),
                        QStringLiteral("ruvo_escritorio"), QString()};
    ASSERT_TRUE(apresentador.PedirConta(pedido));
    EXPECT_EQ(pedido.Usuario, QStringLiteral("ruvo_escritorio"));
    EXPECT_EQ(pedido.Senha, QStringLiteral("s3nh@ d'agua"));
    EXPECT_FALSE(okVazio);
    EXPECT_TRUE(senhaOculta);
    EXPECT_EQ(avisoVisto, QStringLiteral("O servidor recusou a senha."));

    TPedidoConta semUsuario{QStringLiteral("servidor:/dados/RUVO.FDB"), QString(), QString(), QString()};
    EXPECT_FALSE(apresentador.PedirConta(semUsuario));
    EXPECT_EQ(vigia.Vistas, (QStringList{"TDialogoConta", "TDialogoConta"}));
}

TEST(ApresentadorQt, CaixaComTituloProprio)
{
    TApresentadorQt apresentador;
    VigiaModal vigia([](QWidget* janela) {
        auto* caixa = qobject_cast<QMessageBox*>(janela);
        ASSERT_NE(caixa, nullptr);
        EXPECT_EQ(caixa->windowTitle(), "RUVO Eletrônica - Arquivo não encontrado");
        EXPECT_EQ(caixa->text(), "Arquivo DALK.ini não existente.");
        EXPECT_EQ(caixa->icon(), QMessageBox::Critical);
        caixa->buttons().first()->click();
    });
    apresentador.MostrarCaixa("RUVO Eletrônica - Arquivo não encontrado", "Arquivo DALK.ini não existente.",
                              TTipoMensagem::Erro);
    EXPECT_EQ(vigia.Vistas, QStringList{"QMessageBox"});
}

TEST(ApresentadorQt, NomesDaJanelaAtivaEDoControle)
{
    TApresentadorQt apresentador;
    QWidget janela;
    janela.setObjectName("frmEmpresas");
    janela.setWindowTitle("Cadastro de Empresa");
    auto* campo = new QLineEdit(&janela);
    campo->setObjectName("edtRazaoSocial");
    auto* semNome = new QLineEdit(&janela);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    campo->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), campo);

    EXPECT_EQ(apresentador.NomeJanelaAtiva(), "frmEmpresas");
    EXPECT_EQ(apresentador.LegendaJanelaAtiva(), "Cadastro de Empresa");
    EXPECT_EQ(apresentador.NomeControleFoco(), "edtRazaoSocial");
    semNome->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), semNome);
    EXPECT_EQ(apresentador.NomeControleFoco(), "QLineEdit");  // no name: its class

    janela.close();
}

TEST(ApresentadorQt, ErroGlobalNomeiaAJanelaNoLog)
{
    QTemporaryDir host;
    const QString pastaAnterior = Sistema::PastaHost;
    Sistema::PastaHost = host.path() + "/";
    auto anterior = InstalarApresentador(std::make_unique<TApresentadorQt>());

    QWidget janela;
    janela.setObjectName("frmPrincipal");
    auto* campo = new QLineEdit(&janela);
    campo->setObjectName("edtBusca");
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    campo->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), campo);

    VigiaModal vigia;
    Utilitarios().TratarErro(EBancoDados("lock conflict on no wait transaction"));

    InstalarApresentador(std::move(anterior));
    Sistema::PastaHost = pastaAnterior;

    EXPECT_EQ(vigia.Vistas, QStringList{"QMessageBox"});
    QFile log(host.filePath("LogErro.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(texto.contains("\nForm: frmPrincipal\nControle: edtBusca\n")) << texto.toStdString();
}

}  // namespace
