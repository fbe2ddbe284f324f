// The main window over a small register: what it shows for each node and
// tab, what it enables, its locking and its editing commands.

#include <gtest/gtest-spi.h>

#include <QApplication>
#include <QRegularExpression>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTabBar>
#include <QToolBar>

#include "JanelaTeste.h"
#include "TelasTeste.h"
#include "VigiaModal.h"
#include "base/unSistema.h"
#include "navigation/unConfiguracao.h"
#include "uAjuda.h"
#include "uConsultaGuias.h"

namespace {

using namespace Inscricoes;

// Stands for the default browser: keeps the addresses it was asked to open.
class Navegador : public QObject {
    Q_OBJECT
public:
    Navegador()
    {
        for (const char* esquema : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(esquema), this, "Abrir");
    }
    ~Navegador() override
    {
        for (const char* esquema : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(esquema));
    }
    QList<QUrl> Abertos;

public slots:
    void Abrir(const QUrl& url) { Abertos << url; }
};

// The usual register, and a processed guide of ANA at BETA.
class Principal : public JanelaTeste {
protected:
    void SetUp() override
    {
        CadastroUsual();
        m_cadastro.Vinculo({1, Beta, PisAna, 1, "2018-03-04"}, 3);
        Abrir();
    }
};

TEST_F(Principal, LayoutMenusEBarra)
{
    EXPECT_EQ(m_janela->windowTitle(), QStringLiteral("RUVO Eletrônica"));

    QStringList topo;
    for (QAction* acao : m_janela->menuBar()->actions())
        topo << acao->text();
    EXPECT_EQ(topo, (QStringList{"&Arquivo", "&Editar", "E&xibir", "&Relatórios", "&Ferramentas",
                                 "Rece&ber Arquivos", "A&juda"}));

    auto* barra = m_janela->findChild<QToolBar*>("tbrPrincipal");
    ASSERT_NE(barra, nullptr);
    QStringList botoes;
    for (QAction* acao : barra->actions()) {
        if (acao->isSeparator()) {
            botoes << "|";
        } else if (auto* b = qobject_cast<QToolButton*>(barra->widgetForAction(acao))) {
            // The hint is the caption, or why the button is off.
            if (b->isEnabled())
                EXPECT_EQ(b->toolTip(), b->text());
            else
                EXPECT_NE(b->toolTip(), b->text());
            botoes << b->text();
        }
    }
    EXPECT_EQ(botoes, (QStringList{"Novo", "Alterar", "Excluir", "|", "Importar Folha", "Receber",
                                   "Relatórios", "|", "Localizar", "|", "Ajuda", "|", "Sair"}));

    EXPECT_EQ(Acao("actAlterar")->shortcut(), QKeySequence(Qt::Key_F8));
    EXPECT_EQ(Acao("actExcluir")->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_EQ(Acao("actAjuda")->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_FALSE(Acao("actReenvioRejeitado")->isVisible());

    auto* abas = m_janela->findChild<QTabBar*>("tabPrincipal");
    ASSERT_NE(abas, nullptr);
    EXPECT_EQ(abas->count(), 2);
    EXPECT_EQ(abas->tabText(0), "&Cadastro");
    EXPECT_EQ(abas->tabText(1), "&Movimento");
    EXPECT_GE(m_janela->findChild<QWidget*>("pnlArvore")->minimumWidth(), 50);

    m_janela->show();
    EXPECT_EQ(m_janela->size(), QSize(830, 620));
    m_janela->hide();
}

// Every command of the menus works; the help command opens the guide.
TEST_F(Principal, ComandosDosMenusHabilitados)
{
    // The reports, the consultations and the search work.
    for (const char* nome : {"actSaldoRescisorio", "actRelEmpresa", "actRelTrabalhador", "actRelAlteracao", "actIncFolha",
                             "actIncFechamento", "actIncSaldo", "actIncGuias", "actRelOcorrenciaSaldo",
                             "actRelOcorrenciaChave", "actRelGuias", "actLocalizar", "actBackup", "actRestaurar",
                             "actRestaurarAntigo", "actCargaOcorrencia", "actSolicitarReenvio", "actCargaInstituicao",
                             // the bank's road: download, files available and files sent
                             "actReceber", "actCargaGuias", "actCargaSaldo", "actArquivosEnviados",
                             // the bank's web site
                             "actSite"}) {
        SCOPED_TRACE(nome);
        EXPECT_TRUE(Acao(nome)->isEnabled());
    }

    EXPECT_TRUE(Acao("actAjuda")->isEnabled());
    EXPECT_TRUE(Botao("btnAjuda")->isEnabled());
    const QString antes = Selecionado();
    Acao("actAjuda")->trigger();
    EXPECT_TRUE(m_roteiro->Mostradas.isEmpty());
    EXPECT_EQ(Selecionado(), antes);
    // The help command opens the guide.
    auto* ajuda = m_janela->findChild<TfrmAjuda*>();
    ASSERT_NE(ajuda, nullptr);
    EXPECT_TRUE(ajuda->isVisible());
    ajuda->close();

    // A frame that does not edit (a placeholder) offers no editing command.
    Espionar(false);
    Selecionar("ALFA");
    for (const char* nome : {"actEmpresa", "actTrabalhador", "actAlterar", "actExcluir"}) {
        SCOPED_TRACE(nome);
        EXPECT_FALSE(Acao(nome)->isEnabled());
    }
    EXPECT_FALSE(Botao("btnAlterar")->isEnabled());
}

// "Ajuda" > "Site da TIRVA" hands the configured address to the browser,
// the bank's default one when DALK.ini names none.
TEST_F(Principal, SiteDaTirvaAbreONavegador)
{
    Navegador navegador;
    const QString anterior = Sistema::SiteTirva;
    TConfiguracao padrao;
    padrao.Interpretar({QStringLiteral("GRAVA_ARQUIVO=N")});
    Sistema::SiteTirva = padrao.SiteTirva;
    Acao("actSite")->trigger();
    TConfiguracao configurada;
    configurada.Interpretar({QStringLiteral("SITE_TIRVA=http://fgts.banco.example/empresas?origem=ruvo")});
    Sistema::SiteTirva = configurada.SiteTirva;
    Acao("actSite")->trigger();
    Sistema::SiteTirva = anterior;
    EXPECT_EQ(navegador.Abertos, (QList<QUrl>{QUrl(Sistema::SiteTirvaPadrao),
                                              QUrl(QStringLiteral("http://fgts.banco.example/empresas?origem=ruvo"))}));
    EXPECT_TRUE(m_roteiro->Mostradas.isEmpty());
    EXPECT_TRUE(m_janela->isEnabled());
}

TEST_F(Principal, ArvoreOrdenadaComARaizSelecionada)
{
    EXPECT_EQ(Vista(), (QStringList{"ESCRITORIO", "  ALFA", "    ANA", "    BIA", "  BETA", "    ANA", "    CAIO",
                                    "  GAMA"}));
    EXPECT_EQ(Selecionado(), "ESCRITORIO");
    EXPECT_TRUE(m_janela->ArvoreVisual().topLevelItem(0)->isExpanded());
    EXPECT_TRUE(m_janela->Painel().EstaVisivel(TFrameDireito::Responsavel));
    EXPECT_EQ(m_janela->TipoResponsavel, "1");
    EXPECT_EQ(m_janela->InscricaoResponsavel, "11222333000181");
    EXPECT_EQ(m_janela->NomeResponsavel.trimmed(), "ESCRITORIO");
    EXPECT_FALSE(m_janela->TextoVersao.trimmed().isEmpty());
    EXPECT_EQ(Sistema::ModoEdicao, 2);
}

struct CasoFrame {
    TAbaPrincipal Aba;
    const char* No;
    int Ordem;
    TFrameDireito Frame;
    TComandosFrame Comandos;
};

// Selecting a node shows its frame, alone, loaded with that node, and its
// commands set as the rules say.
TEST_F(Principal, SelecaoMostraOFrameDoNoEDaAba)
{
    Espionar();
    const CasoFrame casos[] = {
        {TAbaPrincipal::Cadastro, "ESCRITORIO", 0, TFrameDireito::Responsavel, {true, false, true, false}},
        {TAbaPrincipal::Cadastro, "ALFA", 0, TFrameDireito::Empresa, {true, true, true, false}},
        {TAbaPrincipal::Cadastro, "BETA", 0, TFrameDireito::Empresa, {false, true, true, false}},
        {TAbaPrincipal::Cadastro, "ANA", 0, TFrameDireito::Trabalhador, {true, true, false, true}},
        {TAbaPrincipal::Cadastro, "CAIO", 0, TFrameDireito::Trabalhador, {false, true, false, false}},
        {TAbaPrincipal::Movimento, "ESCRITORIO", 0, TFrameDireito::AberturaMovimento, {}},
        {TAbaPrincipal::Movimento, "ALFA", 0, TFrameDireito::Empresa, {}},
        {TAbaPrincipal::Movimento, "BIA", 0, TFrameDireito::DadosComplementares, {false, false, true, false}},
        {TAbaPrincipal::Movimento, "CAIO", 0, TFrameDireito::DadosComplementares, {}},
        {TAbaPrincipal::Movimento, "ANA", 1, TFrameDireito::DadosComplementares, {}},
    };
    for (const CasoFrame& c : casos) {
        SCOPED_TRACE(std::string(c.No) + (c.Aba == TAbaPrincipal::Cadastro ? " cadastro" : " movimento"));
        m_janela->MudarAba(c.Aba);
        Selecionar(c.No, c.Ordem);
        FrameEspiao& frame = Espiao(c.Frame);
        frame.Exibidos.clear();
        m_janela->MostrarSelecao();
        ASSERT_EQ(frame.Exibidos, QStringList{c.No});
        EXPECT_TRUE(m_janela->Painel().EstaVisivel(c.Frame));
        EXPECT_TRUE(frame.isVisible() || !m_janela->isVisible());
        TComandosFrame comandos = frame.Comandos;
        comandos.Motivo.clear();  // the reasons are the rules' own tests
        EXPECT_EQ(comandos, c.Comandos);
        EXPECT_EQ(Arvore().Atual().No, No(c.No, c.Ordem));
        EXPECT_EQ(Sistema::ModoEdicao, 2);
    }
    // The lists of each frame were filled once, on its first show.
    EXPECT_EQ(Espiao(TFrameDireito::Empresa).Listas, 1);
    EXPECT_EQ(Espiao(TFrameDireito::Trabalhador).Listas, 1);
}

// Changing the tab: "&Novo", "Al&terar" and "Excl&uir" only on the register
// tab; on the movement tab only five tool buttons stay.
TEST_F(Principal, TrocaDeAbaHabilitaABarra)
{
    Espionar();
    Selecionar("ALFA");
    auto estado = [this] {
        QStringList ligados;
        for (const char* nome : {"btnNovo", "btnAlterar", "btnExcluir", "btnImportarFolha", "btnRelatorios",
                                 "btnLocalizar", "btnAjuda", "btnSair"})
            if (Botao(nome)->isEnabled())
                ligados << nome;
        return ligados;
    };
    EXPECT_EQ(estado(), (QStringList{"btnNovo", "btnAlterar", "btnExcluir", "btnImportarFolha", "btnRelatorios", "btnLocalizar",
                                     "btnAjuda", "btnSair"}));
    EXPECT_TRUE(Acao("actAlterar")->isEnabled());
    EXPECT_TRUE(Acao("actTrabalhador")->isEnabled());

    m_janela->MudarAba(TAbaPrincipal::Movimento);
    EXPECT_EQ(estado(), (QStringList{"btnImportarFolha", "btnRelatorios", "btnLocalizar", "btnAjuda", "btnSair"}));
    EXPECT_FALSE(Acao("actAlterar")->isEnabled());
    EXPECT_FALSE(Acao("actExcluir")->isEnabled());
    EXPECT_FALSE(Acao("actTrabalhador")->isEnabled());
    EXPECT_FALSE(m_janela->findChild<QMenu*>("mnuNovo")->menuAction()->isEnabled());
    EXPECT_TRUE(Espiao(TFrameDireito::Empresa).isVisibleTo(&m_janela->Painel()));

    m_janela->MudarAba(TAbaPrincipal::Cadastro);
    EXPECT_EQ(estado(), (QStringList{"btnNovo", "btnAlterar", "btnExcluir", "btnImportarFolha", "btnRelatorios", "btnLocalizar",
                                     "btnAjuda", "btnSair"}));

    // An employer whose links are all closed cannot be altered.
    Selecionar("BETA");
    EXPECT_FALSE(Acao("actAlterar")->isEnabled());
    EXPECT_FALSE(Botao("btnAlterar")->isEnabled());
    EXPECT_TRUE(Acao("actExcluir")->isEnabled());
}

// The window applies the rules to the pop-up and to "&Editar"; the movement
// commands show and work by their rules.
TEST_F(Principal, PopupEEditarSeguemASelecao)
{
    auto visiveis = [this](std::initializer_list<const char*> nomes) {
        QStringList partes;
        for (const char* nome : nomes)
            if (Acao(nome)->isVisible())
                partes << QString::fromLatin1(nome) + (Acao(nome)->isEnabled() ? "" : "-");
        return partes.join(' ');
    };
    const auto popup = {"popNovo", "popAlterar", "popExcluir", "popImprimirGuia", "popMarcar", "popDesmarcar",
                        "popRetirar", "popSimulacao", "popLocalizar"};
    const auto editar = {"actMarcar", "actDesmarcar", "actRetirar", "actSimulacao"};

    // On the register tab the movement commands are shown off, saying where they work.
    Selecionar("ANA", 1);  // guide processed
    EXPECT_EQ(visiveis(popup), "popNovo- popAlterar- popExcluir popImprimirGuia popLocalizar");
    EXPECT_EQ(visiveis(editar), "actMarcar- actDesmarcar- actRetirar- actSimulacao-");
    EXPECT_EQ(Acao("actMarcar")->statusTip(), "Disponível na aba Movimento.");

    m_janela->MudarAba(TAbaPrincipal::Movimento);
    EXPECT_EQ(visiveis(popup), "popMarcar- popRetirar popLocalizar");
    EXPECT_EQ(visiveis(editar), "actMarcar- actRetirar actSimulacao-");

    Selecionar("BIA");
    EXPECT_EQ(visiveis(popup), "popDesmarcar popRetirar- popSimulacao popLocalizar");
    EXPECT_EQ(visiveis(editar), "actDesmarcar actRetirar- actSimulacao");

    Selecionar("ESCRITORIO");
    EXPECT_EQ(visiveis(popup), "popMarcar popDesmarcar popRetirar popSimulacao popLocalizar");

    m_janela->MudarAba(TAbaPrincipal::Cadastro);
    EXPECT_EQ(visiveis(popup), "popNovo popAlterar popExcluir- popLocalizar");
    EXPECT_EQ(visiveis(editar), "actMarcar- actDesmarcar- actRetirar- actSimulacao-");
}

// A command asked for by a name that does not exist fails the test that
// asks, and only that one (the program goes on with the next test).
TEST_F(Principal, AcaoQueFaltaFalhaSoOTeste)
{
    testing::TestPartResultArray falhas;
    {
        testing::ScopedFakeTestPartResultReporter espiao(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &falhas);
        EXPECT_THROW(Acao("actNaoExiste"), std::runtime_error);
        EXPECT_THROW(Botao("btnNaoExiste"), std::runtime_error);
    }
    ASSERT_EQ(falhas.size(), 2);
    EXPECT_TRUE(falhas.GetTestPartResult(0).failed());
    EXPECT_NE(std::string(falhas.GetTestPartResult(0).message()).find("actNaoExiste"), std::string::npos);
}

// Every command of the table is in a menu under its own name; no two share a
// shortcut (Qt runs neither of two commands with one shortcut).
TEST_F(Principal, CadaComandoNumMenuSemAtalhoRepetido)
{
    QHash<QString, QString> atalhos;
    QSet<QString> nomes;
    for (int i = 0; i < QuantidadeAcoes; ++i) {
        QAction* acao = Acao(static_cast<TAcao>(i));
        SCOPED_TRACE(acao->objectName().toStdString());
        EXPECT_FALSE(nomes.contains(acao->objectName()));
        nomes.insert(acao->objectName());
        EXPECT_EQ(m_janela->findChild<QAction*>(acao->objectName()), acao);
        bool emMenu = false;
        for (QObject* dono : acao->associatedObjects())
            emMenu = emMenu || qobject_cast<QMenu*>(dono);
        EXPECT_TRUE(emMenu);
        const QString atalho = acao->shortcut().toString();
        if (atalho.isEmpty())
            continue;
        EXPECT_FALSE(atalhos.contains(atalho)) << atalho.toStdString() << " also " << atalhos.value(atalho).toStdString();
        atalhos.insert(atalho, acao->objectName());
    }
    // The movement commands have their shortcuts too.
    EXPECT_EQ(Acao(TAcao::Marcar)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    EXPECT_EQ(Acao(TAcao::Desmarcar)->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    EXPECT_EQ(Acao(TAcao::Simulacao)->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_EQ(Acao(TAcao::Localizar)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
}

// Browsing the menus never calls the bank: "Rece&ber Arquivos" on the menu
// bar opens a menu, and only its item (or the tool button) receives.
TEST_F(Principal, ReceberSoPorEscolhaDeliberada)
{
    ASSERT_TRUE(Ativar(*m_janela));
    QMenu& receber = m_janela->Menu(TMenu::Receber);
    QMenuBar* barra = m_janela->menuBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(receber.menuAction()).center());
    EXPECT_TRUE(receber.isVisible());
    // Walking along the menu bar with the arrows opens the next menus.
    QTest::keyClick(&receber, Qt::Key_Left);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    if (QWidget* aberto = QApplication::activePopupWidget())
        QTest::keyClick(aberto, Qt::Key_Escape);
    EXPECT_TRUE(m_roteiro->Mostradas.isEmpty()) << m_roteiro->Codigos().join(' ').toStdString();

    // The item asks the bank's component (here it finds no certificate signed in).
    Botao("btnReceber")->click();
    EXPECT_EQ(m_roteiro->Codigos(), QStringList{"FE0261"});
    EXPECT_EQ(receber.actions(), QList<QAction*>{Acao(TAcao::Receber)});
    m_janela->hide();
}

// The Menu key (or Shift+F10) opens the pop-up with its first working
// command highlighted: Return runs it at once.
TEST_F(Principal, TeclaMenuEReturnExecutamOComando)
{
    Espionar();
    ASSERT_TRUE(Ativar(*m_janela));
    Selecionar("ANA");
    TArvoreVisual& arvore = m_janela->ArvoreVisual();
    arvore.setFocus();
    QTest::keyClick(&arvore, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(m_janela->Menu(TMenu::Popup).isVisible());
    EXPECT_EQ(m_janela->Menu(TMenu::Popup).activeAction(), Acao("popAlterar"));
    QTest::keyClick(&m_janela->Menu(TMenu::Popup), Qt::Key_Escape);
    EXPECT_FALSE(m_janela->Menu(TMenu::Popup).isVisible());
    QContextMenuEvent evento(QContextMenuEvent::Keyboard, QPoint(), arvore.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(arvore.viewport(), &evento);
    QMenu& popup = m_janela->Menu(TMenu::Popup);
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.activeAction(), Acao("popAlterar"));  // "Novo" is off on a link
    QTest::keyClick(&popup, Qt::Key_Return);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(Espiao(TFrameDireito::Trabalhador).Alteracoes, 1);
    m_janela->Bloquear(true);
    m_janela->hide();
}

// A shortcut of a command that is off says in the status bar why; hints
// of the menu item and of the tool button say the same.
TEST_F(Principal, ComandoDesligadoDizPorQue)
{
    ASSERT_TRUE(Ativar(*m_janela));
    Selecionar("BETA");  // every link closed
    ASSERT_FALSE(Acao(TAcao::Alterar)->isEnabled());
    EXPECT_TRUE(Acao(TAcao::Excluir)->isEnabled());
    QTest::keyClick(&m_janela->ArvoreVisual(), Qt::Key_F8);
    const QString barra = m_janela->statusBar()->currentMessage();
    EXPECT_TRUE(barra.contains("fechados")) << barra.toStdString();
    EXPECT_TRUE(barra.contains("Retirar Fechamento")) << barra.toStdString();
    EXPECT_TRUE(barra.endsWith(Acao(TAcao::Alterar)->statusTip()));
    EXPECT_EQ(Botao("btnAlterar")->toolTip(), Acao(TAcao::Alterar)->statusTip());
    EXPECT_EQ(Acao(TAcao::Alterar)->toolTip(), Acao(TAcao::Alterar)->statusTip());
    // The employer frame's own "Alterar" too; its "Excluir" works and has no such hint.
    QWidget* frame = m_janela->Painel().Frame(TFrameDireito::Empresa).Janela();
    auto* alterar = frame->findChild<QPushButton*>("btnAlterar");
    ASSERT_NE(alterar, nullptr);
    EXPECT_FALSE(alterar->isEnabled());
    EXPECT_EQ(alterar->toolTip(), Acao(TAcao::Alterar)->statusTip());
    EXPECT_TRUE(frame->findChild<QPushButton*>("btnExcluir")->toolTip().isEmpty());

    // Once on, the hint is the caption again.
    Selecionar("ALFA");
    EXPECT_EQ(Botao("btnAlterar")->toolTip(), "Alterar");
    EXPECT_TRUE(Acao(TAcao::Alterar)->statusTip().isEmpty());
    EXPECT_TRUE(alterar->toolTip().isEmpty());
    m_janela->hide();
}

// F1 opens the guide at the page of the screen in front of the clerk: the
// register tab, the movement tab, and a window opened over the main one.
TEST_F(Principal, F1AbreAPaginaDaTela)
{
    ASSERT_TRUE(Ativar(*m_janela));
    auto paginaAberta = [](QWidget* janela) {
        auto* ajuda = janela->findChild<TfrmAjuda*>(QString(), Qt::FindDirectChildrenOnly);
        if (!ajuda || !ajuda->isVisible())
            return QString();
        const QString pagina = ajuda->PaginaAtual();
        // The list of pages shows which one is open.
        auto* lista = ajuda->findChild<QListWidget*>();
        EXPECT_EQ(lista->currentItem() ? lista->currentItem()->data(Qt::UserRole).toString() : QString(), pagina);
        // The page is the guide's text, not an error.
        EXPECT_FALSE(ajuda->Texto()->toPlainText().contains("não foi encontrado")) << pagina.toStdString();
        EXPECT_GT(ajuda->Texto()->toPlainText().size(), 200) << pagina.toStdString();
        ajuda->close();
        return pagina;
    };

    Selecionar("ALFA");
    m_janela->ArvoreVisual().setFocus();
    QTest::keyClick(&m_janela->ArvoreVisual(), Qt::Key_F1);
    EXPECT_EQ(paginaAberta(m_janela.get()), "cadastro");

    m_janela->MudarAba(TAbaPrincipal::Movimento);
    m_janela->ArvoreVisual().setFocus();
    QTest::keyClick(&m_janela->ArvoreVisual(), Qt::Key_F1);
    EXPECT_EQ(paginaAberta(m_janela.get()), "movimento");

    // In the guide filter, over the main window, F1 is that window's page.
    QString noFiltro;
    VigiaModal vigia([&](QWidget* janela) {
        if (auto* filtro = qobject_cast<TfrmSelecaoGuias*>(janela)) {
            QTest::keyClick(filtro->focusWidget() ? filtro->focusWidget() : filtro, Qt::Key_F1);
            noFiltro = paginaAberta(filtro);
            filtro->reject();
        } else {
            VigiaModal::AcaoPadrao(janela);
        }
    });
    Acao(TAcao::RelGuias)->trigger();
    EXPECT_EQ(noFiltro, "relatorios");
    m_janela->hide();
}

TEST_F(Principal, CliqueDireitoSelecionaONoEAbreOPopup)
{
    m_janela->show();
    TArvoreVisual& arvore = m_janela->ArvoreVisual();
    QTreeWidgetItem* item = arvore.ItemDoNo(No("GAMA"));
    ASSERT_NE(item, nullptr);
    const QPoint ponto = arvore.visualItemRect(item).center();
    QContextMenuEvent evento(QContextMenuEvent::Mouse, ponto, arvore.viewport()->mapToGlobal(ponto));
    QApplication::sendEvent(arvore.viewport(), &evento);

    EXPECT_EQ(Selecionado(), "GAMA");
    EXPECT_TRUE(m_janela->Painel().EstaVisivel(TFrameDireito::Empresa));
    auto* popup = m_janela->findChild<QMenu*>("popArvore");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(Acao("popExcluir")->isVisible());
    popup->hide();
    m_janela->hide();
}

// Bloquear: the tab control, the tree, the seven top menus and the tool-bar
// area together; the right panel as asked when locking, always when unlocking.
TEST_F(Principal, BloquearTravaEDestravaAJanela)
{
    auto* abas = m_janela->findChild<QTabBar*>("tabPrincipal");
    auto* barra = m_janela->findChild<QToolBar*>("tbrPrincipal");
    const QList<QAction*> topo = m_janela->menuBar()->actions();
    ASSERT_EQ(topo.size(), 7);

    m_janela->Bloquear(false, true);
    EXPECT_FALSE(abas->isEnabled());
    EXPECT_FALSE(m_janela->ArvoreVisual().isEnabled());
    EXPECT_FALSE(barra->isEnabled());
    for (QAction* menu : topo)
        EXPECT_FALSE(menu->isEnabled()) << menu->text().toStdString();
    EXPECT_TRUE(m_janela->Painel().isEnabled());

    m_janela->Bloquear(false, false);
    EXPECT_FALSE(m_janela->Painel().isEnabled());

    m_janela->Bloquear(true);
    EXPECT_TRUE(abas->isEnabled());
    EXPECT_TRUE(m_janela->ArvoreVisual().isEnabled());
    EXPECT_TRUE(barra->isEnabled());
    EXPECT_TRUE(m_janela->Painel().isEnabled());
    for (QAction* menu : topo)
        EXPECT_TRUE(menu->isEnabled()) << menu->text().toStdString();
}

TEST_F(Principal, HabilitarBotoesComExcecoes)
{
    m_janela->HabilitarBotoes(false);
    for (QToolButton* b : m_janela->findChildren<QToolButton*>(QRegularExpression("^btn")))
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    m_janela->HabilitarBotoes(true, {"btnSair", "btnAjuda"});
    EXPECT_TRUE(Botao("btnSair")->isEnabled());
    EXPECT_TRUE(Botao("btnAjuda")->isEnabled());
    EXPECT_FALSE(Botao("btnRelatorios")->isEnabled());

    m_janela->HabilitarBotoes(false, {"btnSair"});
    EXPECT_FALSE(Botao("btnSair")->isEnabled());
    EXPECT_TRUE(Botao("btnRelatorios")->isEnabled());
}

// The editing commands go to the frame of the selected level, with the
// entry mode set and the window locked except for the right panel.
TEST_F(Principal, ComandosDeEdicaoChegamAoFrame)
{
    Espionar();

    Selecionar("ALFA");
    Acao("actAlterar")->trigger();
    EXPECT_EQ(Espiao(TFrameDireito::Empresa).Alteracoes, 1);
    EXPECT_EQ(Sistema::ModoEdicao, 1);
    EXPECT_FALSE(m_janela->ArvoreVisual().isEnabled());
    EXPECT_TRUE(m_janela->Painel().isEnabled());
    m_janela->Bloquear(true);

    Selecionar("ESCRITORIO");
    Acao("actEmpresa")->trigger();
    EXPECT_EQ(Espiao(TFrameDireito::Empresa).Inclusoes, QStringList{"ESCRITORIO"});
    EXPECT_TRUE(m_janela->Painel().EstaVisivel(TFrameDireito::Empresa));
    EXPECT_EQ(Sistema::ModoEdicao, 0);
    EXPECT_FALSE(m_janela->ArvoreVisual().isEnabled());
    m_janela->Bloquear(true);

    Selecionar("GAMA");
    Acao("popNovoTrabalhador")->trigger();
    EXPECT_EQ(Espiao(TFrameDireito::Trabalhador).Inclusoes, QStringList{"GAMA"});
    EXPECT_TRUE(m_janela->Painel().EstaVisivel(TFrameDireito::Trabalhador));
    m_janela->Bloquear(true);

    Selecionar("CAIO");
    Acao("actExcluir")->trigger();
    EXPECT_EQ(Espiao(TFrameDireito::Trabalhador).Exclusoes, 1);
    Acao("actAlterar")->trigger();  // closed link: refused
    EXPECT_EQ(Espiao(TFrameDireito::Trabalhador).Alteracoes, 0);

    // While the window is locked (an edit under way) the shortcuts start nothing.
    Selecionar("ALFA");
    m_janela->Bloquear(false, true);
    Acao("actAlterar")->trigger();
    Acao("actExcluir")->trigger();
    EXPECT_EQ(Espiao(TFrameDireito::Empresa).Alteracoes, 1);
    EXPECT_EQ(Espiao(TFrameDireito::Empresa).Exclusoes, 0);
    m_janela->Bloquear(true);

    // The root cannot be deleted; on the movement tab nothing is edited.
    Selecionar("ESCRITORIO");
    Acao("actExcluir")->trigger();
    m_janela->MudarAba(TAbaPrincipal::Movimento);
    Selecionar("ALFA");
    Acao("actAlterar")->trigger();
    Acao("actExcluir")->trigger();
    EXPECT_EQ(Espiao(TFrameDireito::Empresa).Alteracoes, 1);
    EXPECT_EQ(Espiao(TFrameDireito::Empresa).Exclusoes, 0);
    EXPECT_EQ(Espiao(TFrameDireito::Responsavel).Exclusoes, 0);
}

TEST_F(Principal, RecarregarLeODiaDePagamentoERefazAArvore)
{
    m_cadastro.Empresa(1, 11444777000161, "DELTA", "E");
    m_banco.Exec("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) "
                 "VALUES (1, 11222333000181, '2024-05-10')");
    Sistema::DataPagamentoRecolhimento = DataNula;
    Selecionar("GAMA");

    ASSERT_TRUE(m_janela->RecarregarArvore());
    EXPECT_EQ(Vista(), (QStringList{"ESCRITORIO", "  ALFA", "    ANA", "    BIA", "  BETA", "    ANA", "    CAIO",
                                    "  DELTA", "  GAMA"}));
    EXPECT_EQ(Selecionado(), "ESCRITORIO");
    EXPECT_NE(Sistema::DataPagamentoRecolhimento, DataNula);
}

TEST_F(Principal, SobreMostraAVersaoEDestrava)
{
    Acao("actSobre")->trigger();
    ASSERT_EQ(m_roteiro->Mostradas.size(), 1);
    EXPECT_EQ(m_roteiro->Mostradas[0].Titulo, "Sobre o RUVO");
    EXPECT_TRUE(m_roteiro->Mostradas[0].Texto.contains(m_janela->TextoVersao.trimmed()));
    EXPECT_TRUE(m_janela->ArvoreVisual().isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// ---- Registers of other shapes -------------------------------------------------------------

class Cadastros : public JanelaTeste {};

TEST_F(Cadastros, SoOResponsavelMostraUmNo)
{
    m_cadastro.Empresa(1, Escritorio, "ESCRITORIO", "R");
    Abrir();
    EXPECT_EQ(Vista(), QStringList{"ESCRITORIO"});
    EXPECT_EQ(Selecionado(), "ESCRITORIO");
    EXPECT_TRUE(m_janela->Painel().EstaVisivel(TFrameDireito::Responsavel));
    EXPECT_TRUE(m_roteiro->Mostradas.isEmpty());
}

// A responsible party that is also an employer shows twice; renaming either
// node renames both.
TEST_F(Cadastros, ResponsavelQueEEmpresaApareceDuasVezes)
{
    m_cadastro.Empresa(1, Escritorio, "ESCRITORIO", "A");
    m_cadastro.Empresa(1, Alfa, "ALFA", "E");
    Abrir();
    EXPECT_EQ(Vista(), (QStringList{"ESCRITORIO", "  ALFA", "  ESCRITORIO"}));

    Arvore().RenomearNo("CONTABIL", "A", No("ESCRITORIO", 1));
    EXPECT_EQ(Vista(), (QStringList{"CONTABIL", "  ALFA", "  CONTABIL"}));

    Arvore().RenomearNo("ABC ASSESSORIA", "A", No("CONTABIL", 0));
    Arvore().Reordenar();
    EXPECT_EQ(Vista(), (QStringList{"ABC ASSESSORIA", "  ABC ASSESSORIA", "  ALFA"}));

    // Both nodes show their own frame.
    Selecionar("ABC ASSESSORIA", 1);
    EXPECT_TRUE(m_janela->Painel().EstaVisivel(TFrameDireito::Empresa));
    Selecionar("ABC ASSESSORIA", 0);
    EXPECT_TRUE(m_janela->Painel().EstaVisivel(TFrameDireito::Responsavel));
}

TEST_F(Cadastros, SemResponsavelAArvoreFicaVaziaEmSilencio)
{
    m_cadastro.Empresa(1, Alfa, "ALFA", "E");
    Abrir();
    EXPECT_TRUE(Vista().isEmpty());
    EXPECT_EQ(m_janela->NoSelecionado(), 0);
    EXPECT_EQ(m_janela->Painel().Visivel(), nullptr);
    EXPECT_TRUE(m_roteiro->Mostradas.isEmpty());
    // Nothing selected: the menus keep their state, and nothing breaks.
    m_janela->AtualizarMenus();
    m_janela->MudarAba(TAbaPrincipal::Movimento);
}

}  // namespace

#include "test_Principal.moc"

// Two branches of one company name: the tree shows each one's registration
// after the name; every node's hint and the status bar tell it apart.
TEST_F(Cadastros, FiliaisDeMesmoNomeSeDistinguem)
{
    m_cadastro.Empresa(1, Escritorio, "ESCRITORIO", "R");
    m_cadastro.Empresa(1, Alfa, "PADARIA PAO DOURADO", "E");
    m_cadastro.Empresa(1, 1234567000189, "PADARIA PAO DOURADO", "E");  // CNPJ starting with 0
    m_cadastro.Empresa(2, 12345678901, "OBRA CENTRO", "E");
    m_cadastro.Empregado(PisAna, "ANA");
    m_cadastro.Vinculo({1, Alfa, PisAna, 1, "2020-01-02"}, 0);
    Abrir();
    EXPECT_EQ(Vista(), (QStringList{"ESCRITORIO", "  OBRA CENTRO", "  PADARIA PAO DOURADO  (CNPJ 01.234.567/0001-89)",
                                    "  PADARIA PAO DOURADO  (CNPJ 12.345.678/0001-95)", "    ANA"}));

    const int filial = No("PADARIA PAO DOURADO", 0);  // the smaller registration comes first
    Selecionar("PADARIA PAO DOURADO", 0);
    const QString descricao = m_janela->findChild<QLabel*>("lblSelecao")->text();
    EXPECT_EQ(descricao, "PADARIA PAO DOURADO - CNPJ 01.234.567/0001-89");
    EXPECT_EQ(m_janela->ArvoreVisual().ItemDoNo(filial)->toolTip(0), descricao);
    EXPECT_EQ(m_janela->ArvoreVisual().ItemDoNo(No("OBRA CENTRO"))->toolTip(0), "OBRA CENTRO - CEI 012345678901");
    Selecionar("ANA");
    EXPECT_EQ(m_janela->findChild<QLabel*>("lblSelecao")->text(),
              "ANA - PIS 123.45678.91-9 - admissão 02/01/2020 - PADARIA PAO DOURADO, CNPJ 12.345.678/0001-95");

    // Once one of them is renamed, neither needs its registration shown.
    Arvore().RenomearNo("PADARIA PAO DOURADO FILIAL", "E", filial);
    EXPECT_EQ(Vista(), (QStringList{"ESCRITORIO", "  OBRA CENTRO", "  PADARIA PAO DOURADO", "    ANA",
                                    "  PADARIA PAO DOURADO FILIAL"}));
}
