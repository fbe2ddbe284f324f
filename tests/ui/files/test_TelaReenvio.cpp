// The resend request screen as a clerk uses it: guides typed field by field,
// a wrong check digit or a repeated guide refused with the focus where the
// correction goes, and "Solicitar" sending the list and emptying it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "TelasTeste.h"
#include "uControlesEdicao.h"
#include "uReenvioArqProcessado.h"
#include "uSortStringGrid.h"
#include "unCodigoBarras.h"

using namespace Movimento;

namespace {

const QString Codigo = QStringLiteral("85810000005660002390201503060000000000000001");

class TelaReenvio : public ::testing::Test {
protected:
    TelaReenvio() : dados(banco) { dados.Responsavel(); }

    void DigitarGuia(TfrmReenvioArqProcessado& tela, const QString& linha)
    {
        Escolher(tela.cbTipo, QStringLiteral("1"));
        Digitar(tela.edInscricao, QStringLiteral("12345678000195"));
        Digitar(tela.edPagamento, QStringLiteral("06032015"));
        for (int p = 0; p < 8; ++p)
            Digitar(tela.edPartes[p], p % 2 == 0 ? linha.mid(p / 2 * 12, 11) : linha.mid(p / 2 * 12 + 11, 1));
    }

    BancoTeste banco;
    Dados dados;
    Caixa caixa;
    RoteiroInstalado roteiro;
};

TEST_F(TelaReenvio, IncluiConfereESolicita)
{
    TfrmReenvioArqProcessado tela;
    ASSERT_TRUE(Ativar(tela));
    const QString linha = LinhaDigitavel(Codigo);

    // A wrong third check digit: refused, the fields kept, the focus on that digit.
    QString errada = linha;
    errada[35] = QChar('0' + (errada[35].digitValue() + 1) % 10);
    DigitarGuia(tela, errada);
    tela.btnIncluir->click();
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("SP0242")});
    EXPECT_EQ(tela.grdGuias->rowCount(), 0);
    EXPECT_EQ(QApplication::focusWidget(), tela.edPartes[5]);
    EXPECT_EQ(tela.edInscricao->Texto(), QStringLiteral("12345678000195"));

    Digitar(tela.edPartes[5], linha.mid(35, 1));
    tela.btnIncluir->click();
    ASSERT_EQ(tela.grdGuias->rowCount(), 1);
    EXPECT_EQ(tela.grdGuias->Celula(0, 0), QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(tela.grdGuias->Celula(1, 0), QStringLiteral("06/03/2015"));
    EXPECT_EQ(tela.grdGuias->Celula(2, 0).split(QLatin1Char(' ')).size(), 8);
    EXPECT_EQ(tela.grdGuias->Celula(2, 0).remove(QLatin1Char(' ')), linha);
    EXPECT_EQ(tela.grdGuias->Celula(4, 0), Codigo);
    EXPECT_TRUE(tela.edPartes[0]->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), tela.cbTipo);

    // The same guide again.
    DigitarGuia(tela, linha);
    tela.btnIncluir->click();
    EXPECT_EQ(roteiro->Codigos().last(), QStringLiteral("SP0471"));
    EXPECT_EQ(tela.grdGuias->rowCount(), 1);

    roteiro->Mostradas.clear();
    tela.btnSolicitar->click();
    EXPECT_EQ(roteiro->Codigos(), (QStringList{"SP0243", "SP0005"}));
    EXPECT_EQ(tela.grdGuias->rowCount(), 0);
    EXPECT_TRUE(tela.Guias().isEmpty());
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG15_ENVIO_EMPRESA")), 1);
    ASSERT_EQ(caixa->Enviados().size(), 1);
    EXPECT_EQ(caixa->Enviados()[0].Tipo, QStringLiteral("GEP"));
}

// A full field moves on: the clerk types the guide without touching the mouse.
TEST_F(TelaReenvio, CampoCompletoPassaAoProximo)
{
    TfrmReenvioArqProcessado tela;
    ASSERT_TRUE(Ativar(tela));
    tela.edPartes[0]->setFocus();
    QTest::keyClicks(tela.edPartes[0], QStringLiteral("12345678901"));
    EXPECT_EQ(QApplication::focusWidget(), tela.edPartes[1]);
    QTest::keyClicks(tela.edPartes[1], QStringLiteral("x7"));
    EXPECT_EQ(tela.edPartes[1]->text(), QStringLiteral("7"));
    EXPECT_EQ(QApplication::focusWidget(), tela.edPartes[2]);

    // The type switches the number's mask and clears what was typed under the other.
    Escolher(tela.cbTipo, QStringLiteral("1"));
    Digitar(tela.edInscricao, QStringLiteral("1234"));
    Escolher(tela.cbTipo, QStringLiteral("2"));
    EXPECT_TRUE(tela.edInscricao->Texto().isEmpty());
    EXPECT_EQ(tela.edInscricao->Mascara(), QStringLiteral("999999999999;0; "));
}

TEST_F(TelaReenvio, ListaVaziaAvisa)
{
    TfrmReenvioArqProcessado tela;
    tela.btnSolicitar->click();
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("SP0088")});
    EXPECT_TRUE(caixa->Enviados().isEmpty());
    EXPECT_TRUE(tela.btnSolicitar->isEnabled());
}

}  // namespace
