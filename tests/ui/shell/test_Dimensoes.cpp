// The main window at the sizes a clerk has: it opens at 830 by 620 and may
// grow; every button of the register frames is in sight (the row under the
// fields) or reached by scrolling (buttons among the fields); a field that
// takes the focus is brought into sight; every tab of the worker screen can
// be reached; the tree's names are never cut.

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QHeaderView>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "JanelaTeste.h"
#include "TelasTeste.h"
#include "base/unSistema.h"
#include "uControlesEdicao.h"
#include "uEmpresas.h"
#include "uFramePadrao.h"
#include "uFuncionarios.h"
#include "uSortStringGrid.h"

namespace {

void Assentar()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

class Dimensoes : public JanelaTeste {
protected:
    void SetUp() override
    {
        CadastroUsual();
        Abrir();
        m_janela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_janela.get()));
    }
    void TearDown() override { m_janela->hide(); }

    void Tamanho(const QSize& tamanho)
    {
        m_janela->resize(tamanho);
        Assentar();
    }

    TFramePadrao* Frame() const
    {
        TFramePainel* visivel = m_janela->Painel().Visivel();
        return visivel ? qobject_cast<TFramePadrao*>(visivel->Janela()) : nullptr;
    }

    // The buttons of the frame's bottom row that the frame shows now.
    QList<QPushButton*> BotoesDaLinha(const TFramePadrao& frame) const
    {
        QList<QPushButton*> botoes;
        const auto* linha = frame.findChild<QWidget*>("pnlBotoes");
        for (QPushButton* botao : linha->findChildren<QPushButton*>()) {
            if (botao->isVisibleTo(linha))
                botoes << botao;
        }
        return botoes;
    }

    void ConferirBotoes(const char* quando)
    {
        SCOPED_TRACE(quando);
        TFramePadrao* frame = Frame();
        ASSERT_NE(frame, nullptr);
        const QList<QPushButton*> botoes = BotoesDaLinha(*frame);
        EXPECT_GE(botoes.size(), 2);
        for (QPushButton* botao : botoes)
            EXPECT_TRUE(Inteiro(botao, m_janela.get())) << botao->text().toStdString();
    }
};

}  // namespace

TEST_F(Dimensoes, AbreEm830x620ECresce)
{
    EXPECT_EQ(m_janela->size(), QSize(830, 620));
    EXPECT_EQ(m_janela->minimumSize(), QSize(830, 620));
    // Centred on the screen (give or take the window's frame).
    const QRect tela = m_janela->screen()->availableGeometry();
    EXPECT_TRUE(tela.contains(m_janela->frameGeometry()));
    EXPECT_LE(std::abs(m_janela->geometry().center().x() - tela.center().x()), 4);
    EXPECT_LE(std::abs(m_janela->geometry().center().y() - tela.center().y()), 30);

    Tamanho(QSize(1366, 768));
    EXPECT_EQ(m_janela->size(), QSize(1366, 768));
    m_janela->showMaximized();
    Assentar();
    EXPECT_GT(m_janela->width(), 830);
    m_janela->showNormal();
    Tamanho(QSize(600, 400));
    EXPECT_GE(m_janela->width(), 830);
    EXPECT_GE(m_janela->height(), 620);
}

// The row under the fields never scrolls away: browsing and editing, each
// frame, at the smallest window and at a common screen.
TEST_F(Dimensoes, BotoesDosFramesSempreAVista)
{
    for (const QSize tamanho : {QSize(830, 620), QSize(1366, 768)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(tamanho.width()).arg(tamanho.height()).toStdString());
        Tamanho(tamanho);
        for (const char* no : {"ESCRITORIO", "ALFA", "ANA"}) {
            SCOPED_TRACE(no);
            Selecionar(no);
            Assentar();
            ConferirBotoes("navegando");
            Acao("actAlterar")->trigger();
            Assentar();
            ASSERT_TRUE(Frame()->EmEdicao());
            ConferirBotoes("editando");
            Frame()->BotaoCancelar()->click();
            Assentar();
        }
    }
}

// Buttons among the worker's fields are reached by scrolling their page.
TEST_F(Dimensoes, BotoesEntreOsCamposAlcancadosPelaRolagem)
{
    Tamanho(QSize(830, 620));
    Selecionar("ANA");
    Acao("actAlterar")->trigger();
    Assentar();
    auto* frame = qobject_cast<TfrmFuncionarios*>(Frame());
    ASSERT_NE(frame, nullptr);
    for (QWidget* botao : std::initializer_list<QWidget*>{frame->btnContas, frame->btnIncluirConsignado,
                                                          frame->btnExcluirConsignado}) {
        SCOPED_TRACE(botao->objectName().toStdString());
        QScrollArea* rolagem = nullptr;
        for (int i = 0; i < frame->Abas()->count(); ++i) {
            if (frame->Abas()->widget(i)->isAncestorOf(botao)) {
                frame->Abas()->setCurrentIndex(i);
                rolagem = qobject_cast<QScrollArea*>(frame->Abas()->widget(i));
            }
        }
        ASSERT_NE(rolagem, nullptr);
        Assentar();
        rolagem->ensureWidgetVisible(botao);
        EXPECT_TRUE(Inteiro(botao, m_janela.get()));
    }
    frame->BotaoCancelar()->click();
}

// Tab through the employer's fields, and a rule's focus on the last one:
// the field with the focus is always in sight.
TEST_F(Dimensoes, CampoComFocoEntraNaVista)
{
    Tamanho(QSize(830, 620));
    Selecionar("ALFA");
    Acao("actAlterar")->trigger();
    Assentar();
    auto* frame = qobject_cast<TfrmEmpresas*>(Frame());
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(Ativar(*m_janela));
    frame->FocarCampo(frame->edRazaoSocial);
    for (int passo = 0; passo < 12 && QApplication::focusWidget() != frame->cbSimples; ++passo) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Assentar();
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        EXPECT_TRUE(Inteiro(foco, m_janela.get())) << foco->objectName().toStdString();
    }
    EXPECT_EQ(QApplication::focusWidget(), frame->cbSimples);
    // Choosing the last list goes on to "&Salvar", in sight below the fields.
    QTest::keyClick(frame->cbSimples, '1');
    Assentar();
    EXPECT_TRUE(frame->BotaoSalvar()->hasFocus());
    EXPECT_TRUE(Inteiro(frame->BotaoSalvar(), m_janela.get()));

    frame->FocarCampo(frame->cbTipo);
    Assentar();
    frame->FocarCampo(frame->cbSimples);
    Assentar();
    EXPECT_TRUE(Inteiro(frame->cbSimples, m_janela.get()));
    frame->BotaoCancelar()->click();
}

// At the smallest window every tab of the worker screen is whole in its bar,
// whichever is current, and is reached by a click or by Ctrl+Tab.
TEST_F(Dimensoes, AbasDoTrabalhadorAlcancaveis)
{
    Tamanho(QSize(830, 620));
    Selecionar("ANA");
    Assentar();
    TFramePadrao* frame = Frame();
    ASSERT_NE(frame, nullptr);
    QTabBar* barra = frame->Abas()->tabBar();
    QList<int> visiveis;
    for (int i = 0; i < barra->count(); ++i) {
        if (barra->isTabVisible(i))
            visiveis << i;
    }
    ASSERT_EQ(visiveis.size(), 7);
    EXPECT_EQ(barra->tabToolTip(visiveis.last()), "Dados Consignado");

    for (int aba : visiveis) {
        SCOPED_TRACE(barra->tabToolTip(aba).toStdString());
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(aba).center());
        Assentar();
        EXPECT_EQ(barra->currentIndex(), aba);
        for (int outra : visiveis)
            EXPECT_TRUE(barra->rect().contains(barra->tabRect(outra))) << outra;
    }

    barra->setCurrentIndex(visiveis.first());
    barra->setFocus();
    QList<int> percorridas;
    for (int passo = 0; passo < visiveis.size(); ++passo) {
        QTest::keyClick(barra, Qt::Key_Tab, Qt::ControlModifier);
        percorridas << barra->currentIndex();
    }
    EXPECT_EQ(percorridas, visiveis.mid(1) + visiveis.mid(0, 1));
}

// Long names show whole: the tree takes the width they need (within reason),
// scrolls sideways beyond it, and tells the full name (and what sets the node
// apart) as the node's hint.
TEST_F(Dimensoes, NomesDaArvoreInteiros)
{
    const QString empresa = "COMERCIAL DE ALIMENTOS PLANALTO CENTRAL";
    const QString trabalhador = "MARIA APARECIDA DOS SANTOS FERREIRA DE OLIVEIRA";
    m_cadastro.Empresa(1, 11444777000161, empresa, "E");
    m_cadastro.Empregado(12034567899, trabalhador);
    m_cadastro.Vinculo({1, 11444777000161, 12034567899, 1, "2020-01-02"}, 0);
    m_janela.reset();
    Abrir();
    m_janela->show();
    Assentar();
    TArvoreVisual& arvore = m_janela->ArvoreVisual();
    arvore.expandAll();
    Assentar();

    for (const QString& nome : {empresa, trabalhador}) {
        SCOPED_TRACE(nome.toStdString());
        QTreeWidgetItem* item = arvore.ItemDoNo(No(nome));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->toolTip(0).startsWith(nome + " - ")) << item->toolTip(0).toStdString();
        const int texto = arvore.fontMetrics().horizontalAdvance(nome);
        EXPECT_GE(arvore.visualItemRect(item).width(), texto);
    }
    EXPECT_GE(arvore.columnWidth(0) + 2 * arvore.frameWidth() + arvore.verticalScrollBar()->sizeHint().width() + 4,
              arvore.LarguraNecessaria());
    const bool cabe = arvore.viewport()->width() >= arvore.columnWidth(0);
    EXPECT_TRUE(cabe || arvore.horizontalScrollBar()->maximum() > 0);
    // Up to three tenths of the window; larger, the window gives more.
    QSplitter* divisor = m_janela->findChild<QSplitter*>("splPrincipal");
    EXPECT_GE(divisor->sizes().first(), 250);
    EXPECT_LE(divisor->sizes().first(), m_janela->width() * 3 / 10 + 1);
}

// The worker's long list items are shown whole at the smallest window: the
// category (up to "03 - ..." in the field, every item in the open list and
// as the field's hint), and every heading of the consigned-loan grid.
TEST_F(Dimensoes, ItensDasListasInteiros)
{
    m_cadastro.Empregado(12034567899, "DANI");
    m_cadastro.Vinculo({1, Inscricoes::Gama, 12034567899, 3, "2020-01-02"}, 0);
    m_janela.reset();
    Abrir();
    m_janela->show();
    Tamanho(QSize(830, 620));
    Selecionar("DANI");
    Assentar();
    auto* frame = qobject_cast<TfrmFuncionarios*>(Frame());
    ASSERT_NE(frame, nullptr);
    QComboBox* categoria = frame->cbCategoria;
    ASSERT_TRUE(categoria->currentText().startsWith("03 - "));
    QStyleOptionComboBox opcao;
    opcao.initFrom(categoria);
    const QRect campo = categoria->style()->subControlRect(QStyle::CC_ComboBox, &opcao,
                                                          QStyle::SC_ComboBoxEditField, categoria);
    EXPECT_GE(campo.width(), categoria->fontMetrics().horizontalAdvance(categoria->currentText()));
    EXPECT_EQ(categoria->toolTip(), categoria->currentText());
    int maior = 0;
    for (int i = 0; i < categoria->count(); ++i)
        maior = std::max(maior, categoria->view()->fontMetrics().horizontalAdvance(categoria->itemText(i)));
    EXPECT_GE(categoria->view()->minimumWidth(), maior);

    frame->Abas()->setCurrentIndex(frame->IndicePagina(frame->grdConsignados->parentWidget()));
    Assentar();
    QHeaderView* cabecalho = frame->grdConsignados->horizontalHeader();
    for (int coluna = 0; coluna < frame->grdConsignados->columnCount(); ++coluna) {
        const QString titulo = frame->grdConsignados->horizontalHeaderItem(coluna)->text();
        SCOPED_TRACE(titulo.toStdString());
        EXPECT_GE(cabecalho->sectionSize(coluna), cabecalho->fontMetrics().horizontalAdvance(titulo));
    }
}

// A date field is as wide as a date, on the worker's "Datas" tab and
// everywhere, however wide the window; it still shows the whole date.
TEST_F(Dimensoes, CamposDeDataNaoSeEsticam)
{
    Tamanho(QSize(1366, 768));
    Selecionar("ANA");
    Assentar();
    auto* frame = qobject_cast<TfrmFuncionarios*>(Frame());
    ASSERT_NE(frame, nullptr);
    frame->Abas()->setCurrentIndex(frame->IndicePagina(frame->edNascimento->parentWidget()));
    Assentar();
    for (TDataEdicao* campo : {frame->edNascimento, frame->edAdmissao, frame->edOpcao}) {
        SCOPED_TRACE(campo->objectName().toStdString());
        const int data = campo->fontMetrics().horizontalAdvance("00/00/0000");
        EXPECT_GE(campo->width(), data);
        EXPECT_LE(campo->width(), data * 3);
        EXPECT_LT(campo->width(), frame->width() / 3);
    }
}
