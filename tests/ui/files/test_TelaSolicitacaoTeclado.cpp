// The balance request screen at the keyboard: Tab walks each pair of lists
// as it stands on screen (left list, the four buttons, right list), so an
// employer can be chosen and moved without the mouse.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "FixtureSaldo.h"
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

}  // namespace
