// The balance request screen at the keyboard: Tab walks each pair of lists
// as it stands on screen (left list, the four buttons, right list), so an
// employer can be chosen and moved without the mouse; the window opens on the
// first list with a row highlighted, Enter on a list moves its row and
// nothing but "&Solicitar" itself sends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "Datilografo.h"
#include "FixtureSaldo.h"
#include "TelasTeste.h"
#include "uSolicitacaoIS.h"
#include "uSortStringGrid.h"

using namespace Saldo;

namespace {

TEST(TelaSolicitacaoTeclado, TabPassaPelosBotoesEntreAsListas)
{
    FixtureSaldo f;
    TfrmSolicitacaoIS tela;
    ASSERT_TRUE(tela.Preparar());
    tela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
    tela.activateWindow();
    tela.GradeDisponiveis()->setFocus();
    tela.GradeDisponiveis()->selectRow(0);
    QStringList caminho;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        caminho << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(caminho, (QStringList{"btnSelecionaEmpresa", "btnSelecionaTodosEmpresa", "btnDesfazEmpresa",
                                    "btnDesfazTodosEmpresa", "grdEmpSelecionadas"}));

    // Back to ">" and Space: the employer moves.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("btnSelecionaEmpresa"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(tela.GradeSelecionadas()->rowCount(), 1);
    EXPECT_EQ(tela.GradeDisponiveis()->rowCount(), 1);
}

QString Foco()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// Right after the window opens, Space on ">" moves the highlighted employer,
// and again the next one: the list keeps a row highlighted for the buttons.
TEST(TelaSolicitacaoTeclado, EspacoNoBotaoLogoAoAbrirMoveAEmpresa)
{
    FixtureSaldo f;
    TfrmSolicitacaoIS tela;
    ASSERT_TRUE(tela.Preparar());
    ASSERT_TRUE(Ativar(tela));
    EXPECT_EQ(Foco(), QStringLiteral("grdEmpDisponiveis"));
    for (QPushButton* botao : tela.findChildren<QPushButton*>())
        EXPECT_FALSE(botao->isDefault()) << botao->objectName().toStdString();

    Datilografar(QStringLiteral("{Tab}"), TRitmo::DeUmaVez);
    ASSERT_EQ(Foco(), QStringLiteral("btnSelecionaEmpresa"));
    Datilografar(QStringLiteral("{Space}"), TRitmo::DeUmaVez);
    EXPECT_EQ(tela.GradeSelecionadas()->rowCount(), 1);
    EXPECT_EQ(tela.GradeSelecionadas()->Celula(0, 0), QStringLiteral("12.345.678/0001-95"));
    Datilografar(QStringLiteral("{Space}"), TRitmo::DeUmaVez);
    EXPECT_EQ(tela.GradeSelecionadas()->rowCount(), 2);
    EXPECT_EQ(tela.GradeDisponiveis()->rowCount(), 0);
    EXPECT_TRUE(f.Roteiro->Codigos().isEmpty());
}

// Enter on a list moves its highlighted row to the other one, as a double
// click does; an Enter anywhere but on "&Solicitar" never sends the request.
TEST(TelaSolicitacaoTeclado, EnterNaListaMoveENuncaSolicita)
{
    FixtureSaldo f;
    TfrmSolicitacaoIS tela;
    ASSERT_TRUE(tela.Preparar());
    ASSERT_TRUE(Ativar(tela));
    Datilografar(QStringLiteral("{Enter}"), TRitmo::DeUmaVez);
    ASSERT_EQ(tela.GradeSelecionadas()->rowCount(), 1);
    EXPECT_EQ(tela.GradeDisponiveis()->rowCount(), 1);

    // Into the right list: its row is highlighted, Enter moves it back.
    Datilografar(QStringLiteral("{Tab}{Tab}{Tab}{Tab}{Tab}"), TRitmo::ComPausas);
    ASSERT_EQ(Foco(), QStringLiteral("grdEmpSelecionadas"));
    EXPECT_EQ(tela.GradeSelecionadas()->selectedItems().size(), 2);  // the row's visible cells
    Datilografar(QStringLiteral("{Enter}"), TRitmo::DeUmaVez);
    EXPECT_EQ(tela.GradeSelecionadas()->rowCount(), 0);
    EXPECT_EQ(tela.GradeDisponiveis()->rowCount(), 2);

    // Enter on the tabs or an empty list: nothing is sent.
    Datilografar(QStringLiteral("{Enter}{S-Tab}{S-Tab}{S-Tab}{S-Tab}{S-Tab}{S-Tab}{Enter}"), TRitmo::ComPausas);
    EXPECT_TRUE(f.Roteiro->Codigos().isEmpty()) << f.Roteiro->Codigos().join(',').toStdString();
    EXPECT_TRUE(tela.isVisible());

    // On "&Solicitar" itself, Enter asks (nothing selected: SS0116).
    tela.findChild<QPushButton*>(QStringLiteral("btnSolicitar"))->setFocus(Qt::TabFocusReason);
    Datilografar(QStringLiteral("{Enter}"), TRitmo::DeUmaVez);
    EXPECT_EQ(f.Roteiro->Codigos(), QStringList{QStringLiteral("SS0116")});
}

// The workers' tab by keyboard: Ctrl+Tab from the employer highlighted on
// the right lands on the list that has workers (all start selected; the
// employer's boxes only show), Enter there releases the highlighted worker,
// and Tab on the left list, now holding it, highlights it for ">".
TEST(TelaSolicitacaoTeclado, AbaTrabalhadorPeloTeclado)
{
    FixtureSaldo f;
    TfrmSolicitacaoIS tela;
    ASSERT_TRUE(tela.Preparar());
    ASSERT_TRUE(Ativar(tela));
    Datilografar(QStringLiteral("{Enter}{Tab}{Tab}{Tab}{Tab}{Tab}{C-Tab}"), TRitmo::ComPausas);
    ASSERT_EQ(tela.Abas()->currentIndex(), 1) << f.Roteiro->Codigos().join(',').toStdString();
    ASSERT_EQ(tela.GradeTrabSelecionados()->rowCount(), 2);
    EXPECT_EQ(tela.GradeTrabDisponiveis()->rowCount(), 0);
    EXPECT_EQ(Foco(), QStringLiteral("grdTrabSelecionados"));
    Datilografar(QStringLiteral("{Enter}"), TRitmo::DeUmaVez);
    EXPECT_EQ(tela.GradeTrabSelecionados()->rowCount(), 1);
    EXPECT_EQ(tela.GradeTrabDisponiveis()->rowCount(), 1);
    EXPECT_EQ(tela.TarrEmpresa.first().Selecionados.size(), 1);
    Datilografar(QStringLiteral("{S-Tab}{S-Tab}{S-Tab}{S-Tab}{S-Tab}"), TRitmo::ComPausas);
    ASSERT_EQ(Foco(), QStringLiteral("grdTrabDisponiveis"));
    Datilografar(QStringLiteral("{Tab}{Space}"), TRitmo::DeUmaVez);
    EXPECT_EQ(tela.GradeTrabSelecionados()->rowCount(), 2);
    EXPECT_EQ(tela.TarrEmpresa.first().Selecionados.size(), 2);
}

}  // namespace
