// The resend request screen as a clerk uses it: guides picked from the stored
// ones or typed field by field, a wrong check digit or a repeated guide
// refused with the focus where the correction goes, a row removed from the
// list, Escape asking before the list is dropped, and "Solicitar" sending the
// list and emptying it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "RetornoTeste.h"
#include "TelasTeste.h"
#include "base/unSistema.h"
#include "files/unCodigoBarras.h"
#include "uControlesEdicao.h"
#include "uReenvioArqProcessado.h"
#include "uSortStringGrid.h"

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

// The guides of a closing sent to the bank, and one of another employer,
// offered for picking.
class TelaReenvioArmazenadas : public ::testing::Test {
protected:
    TelaReenvioArmazenadas() : dados(banco)
    {
        RetornoTeste::DoisVinculosEmMovimento(banco, dados, QStringLiteral("JOSE DOS SANTOS"));
        EXPECT_FALSE(RetornoTeste::FecharPeloBanco(caixa.Componente()).isEmpty());
        dados.Empresa(Beta, QStringLiteral("BETA D'OESTE"));
        banco.Exec(QStringLiteral("INSERT INTO SFGTBG15_ENVIO_EMPRESA (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, "
                                  "NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NU_ENVIO_EMPRESA, NO_RAZAO_SOCIAL, "
                                  "CO_BARRAS_ENVIO_EMPRESA, DT_RECOLHIMENTO_ENVIO_EMPRESA) "
                                  "SELECT CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, 1, %1, 1, 'BETA D''OESTE', '%2', "
                                  "'2015-03-06' FROM SFGTBG13_PROTOCOLO WHERE NU_ARQUIVO = 3")
                       .arg(Beta)
                       .arg(LinhaDigitavel(Codigo)));
        roteiro->Mostradas.clear();
    }
    ~TelaReenvioArmazenadas() override { Sistema::DataPagamentoRecolhimento = DataNula; }

    // Ticks the rows of the stored grid whose registration starts with `inscricao`.
    static void Marcar(TfrmReenvioArqProcessado& tela, const QString& inscricao)
    {
        for (int l = 0; l < tela.grdArmazenadas->rowCount(); ++l)
            if (tela.grdArmazenadas->Celula(1, l).startsWith(inscricao)) {
                tela.grdArmazenadas->setCurrentCell(l, 0);
                QTest::keyClick(tela.grdArmazenadas, Qt::Key_Space);
            }
    }

    BancoTeste banco;
    Dados dados;
    Caixa caixa;
    RoteiroInstalado roteiro;
};

TEST_F(TelaReenvioArmazenadas, EscolheFiltraERetira)
{
    TfrmReenvioArqProcessado tela;
    ASSERT_TRUE(Ativar(tela));
    EXPECT_EQ(tela.tabEntrada->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), tela.cbEmpresa);
    ASSERT_EQ(tela.cbEmpresa->count(), 3);  // every employer, ALFA, BETA
    ASSERT_EQ(tela.grdArmazenadas->rowCount(), 2);

    // Only BETA's guides once BETA is chosen; ticked with the keyboard and taken in.
    tela.cbEmpresa->setCurrentIndex(tela.cbEmpresa->findText(QStringLiteral("98.765.432/0001-98"), Qt::MatchStartsWith));
    ASSERT_EQ(tela.grdArmazenadas->rowCount(), 1);
    EXPECT_EQ(tela.grdArmazenadas->Celula(2, 0), QStringLiteral("BETA D'OESTE"));
    Marcar(tela, QStringLiteral("98.765.432"));
    EXPECT_EQ(tela.grdArmazenadas->item(0, 0)->checkState(), Qt::Checked);
    tela.btnIncluirMarcadas->click();
    ASSERT_EQ(tela.grdGuias->rowCount(), 1);
    EXPECT_EQ(tela.grdGuias->Celula(0, 0), QStringLiteral("98.765.432/0001-98"));
    EXPECT_EQ(tela.grdGuias->Celula(1, 0), QStringLiteral("06/03/2015"));
    EXPECT_EQ(tela.grdGuias->Celula(4, 0), Codigo);
    EXPECT_EQ(tela.grdArmazenadas->item(0, 0)->checkState(), Qt::Unchecked);

    // Every employer again, both ticked: BETA's is in the list already and is left out quietly.
    tela.cbEmpresa->setCurrentIndex(0);
    Marcar(tela, QStringLiteral("12.345.678"));
    Marcar(tela, QStringLiteral("98.765.432"));
    tela.btnIncluirMarcadas->click();
    ASSERT_EQ(tela.grdGuias->rowCount(), 2);
    EXPECT_EQ(tela.grdGuias->Celula(0, 1), QStringLiteral("12.345.678/0001-95"));
    EXPECT_TRUE(roteiro->Mostradas.isEmpty());
    // Only a repeated guide ticked: the clerk is told.
    Marcar(tela, QStringLiteral("98.765.432"));
    tela.btnIncluirMarcadas->click();
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("SP0471")});

    // Delete takes the selected row out; so does the context menu.
    tela.grdGuias->setFocus();
    tela.grdGuias->selectRow(0);
    QTest::keyClick(tela.grdGuias, Qt::Key_Delete);
    ASSERT_EQ(tela.grdGuias->rowCount(), 1);
    ASSERT_EQ(tela.Guias().size(), 1);
    EXPECT_EQ(tela.Guias()[0].Inscricao, Alfa);
    ASSERT_TRUE(tela.grdGuias->actions().contains(tela.actRemover));
    EXPECT_EQ(tela.grdGuias->contextMenuPolicy(), Qt::ActionsContextMenu);
    tela.grdGuias->selectRow(0);
    tela.actRemover->trigger();
    EXPECT_EQ(tela.grdGuias->rowCount(), 0);
    EXPECT_TRUE(tela.Guias().isEmpty());

    // The picked guide goes to the bank as a typed one would.
    Marcar(tela, QStringLiteral("12.345.678"));
    tela.btnIncluirMarcadas->click();
    roteiro->Mostradas.clear();
    tela.btnSolicitar->click();
    EXPECT_EQ(roteiro->Codigos(), (QStringList{"SP0243", "SP0005"}));
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG15_ENVIO_EMPRESA E JOIN SFGTBG13_PROTOCOLO P "
                                          "ON P.CO_PROTOCOLO = E.CO_PROTOCOLO WHERE P.NU_ARQUIVO <> 3 AND "
                                          "E.NU_INSCRICAO_ENVIO = ")
                           + QString::number(Alfa)),
              1);
}

// The clerk picks a row with the mouse wherever it is clicked, then ticks it
// with Space, and goes on with the arrow keys.
TEST_F(TelaReenvioArmazenadas, EspacoMarcaALinhaClicadaEmQualquerColuna)
{
    TfrmReenvioArqProcessado tela;
    ASSERT_TRUE(Ativar(tela));
    ASSERT_EQ(tela.grdArmazenadas->rowCount(), 2);
    const QRect nome = tela.grdArmazenadas->visualRect(tela.grdArmazenadas->model()->index(0, 2));
    QTest::mouseClick(tela.grdArmazenadas->viewport(), Qt::LeftButton, {}, nome.center());
    QTest::keyClick(tela.grdArmazenadas, Qt::Key_Space);
    EXPECT_EQ(tela.grdArmazenadas->item(0, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(tela.grdArmazenadas->item(1, 0)->checkState(), Qt::Unchecked);

    QTest::keyClick(tela.grdArmazenadas, Qt::Key_Down);
    QTest::keyClick(tela.grdArmazenadas, Qt::Key_Space);
    EXPECT_EQ(tela.grdArmazenadas->item(1, 0)->checkState(), Qt::Checked);
    QTest::keyClick(tela.grdArmazenadas, Qt::Key_Space);
    EXPECT_EQ(tela.grdArmazenadas->item(1, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(tela.grdArmazenadas->item(0, 0)->checkState(), Qt::Checked);
}

TEST_F(TelaReenvioArmazenadas, EscapeComGuiasNaListaPergunta)
{
    TfrmReenvioArqProcessado tela;
    ASSERT_TRUE(Ativar(tela));
    // An empty list closes at once.
    QTest::keyClick(&tela, Qt::Key_Escape);
    EXPECT_FALSE(tela.isVisible());
    EXPECT_TRUE(roteiro->Mostradas.isEmpty());

    ASSERT_TRUE(Ativar(tela));
    Marcar(tela, QStringLiteral("12.345.678"));
    tela.btnIncluirMarcadas->click();
    ASSERT_EQ(tela.grdGuias->rowCount(), 1);
    // Escape, then the default answer: the window and its list stay.
    QTest::keyClick(&tela, Qt::Key_Escape);
    ASSERT_EQ(roteiro->Mostradas.size(), 1);
    EXPECT_EQ(roteiro->Mostradas[0].Padrao, TBotao::Nao);
    EXPECT_TRUE(roteiro->Mostradas[0].Texto.startsWith(QStringLiteral("Há 1 guia(s) na lista")));
    EXPECT_TRUE(tela.isVisible());
    EXPECT_EQ(tela.grdGuias->rowCount(), 1);
    // "&Fechar" asks the same; Yes drops the list.
    roteiro->Respostas.enqueue(TBotao::Sim);
    tela.btnFechar->click();
    EXPECT_EQ(roteiro->Mostradas.size(), 2);
    EXPECT_FALSE(tela.isVisible());
}

}  // namespace
