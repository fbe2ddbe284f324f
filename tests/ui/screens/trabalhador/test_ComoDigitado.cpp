// The worker screen as a clerk types into it: the lists chosen from the
// keyboard, values shown the same when loaded as when typed (so an unchanged
// worker saves again), codes with their descriptions, and a refused name
// that says what is accepted.

#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>

#include "FixtureTela.h"
#include "base/unSistema.h"
#include "uControlesEdicao.h"

using namespace Fixture;

// Typing in a list picks by the typed start and moves on only once the
// choice is complete; the arrows choose and stay.
TEST_F(TelaTrabalhador, ListasPeloTeclado)
{
    frame->IniciarInclusao(1, Cnpj);
    TfrmFuncionarios& f = *frame;

    f.FocarCampo(f.cbSexo);
    QTest::keyClick(f.cbSexo, '1');
    EXPECT_EQ(f.cbSexo->currentText(), "1 - Masculino");
    EXPECT_TRUE(f.cbGrauInstrucao->hasFocus()) << "\"1\" is the whole choice: on to the next field";

    QTest::keyClicks(f.cbGrauInstrucao, "07");
    EXPECT_EQ(TfrmFuncionarios::CodigoItem(f.cbGrauInstrucao->currentText()), "07");
    EXPECT_TRUE(f.edCPF->hasFocus()) << QApplication::focusWidget()->objectName().toStdString();
    EXPECT_TRUE(f.edCPF->Texto().isEmpty()) << "no digit of the list reaches the next field";

    f.FocarCampo(f.cbCategoria);
    QTest::keyClick(f.cbCategoria, Qt::Key_Down);
    QTest::keyClick(f.cbCategoria, Qt::Key_Down);
    EXPECT_EQ(f.cbCategoria->currentIndex(), 1);
    EXPECT_TRUE(f.cbCategoria->hasFocus());

    // A searchable list moves on once the typed code is an item alone.
    f.Abas()->setCurrentIndex(f.IndicePagina(f.cbMovimentacao->parentWidget()));
    f.FocarCampo(f.cbMovimentacao);
    QTest::keyClicks(f.cbMovimentacao->lineEdit(), "I");
    EXPECT_TRUE(f.cbMovimentacao->hasFocus());
    QTest::keyClicks(f.cbMovimentacao->lineEdit(), "2");
    EXPECT_EQ(f.cbMovimentacao->Texto(), "I2");
    // At once, its list of suggestions closed first.
    EXPECT_FALSE(f.cbMovimentacao->hasFocus());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// CTPS, series and the bank data show with their zeros whether typed or
// loaded; a link saved so is saved again untouched.
TEST_F(TelaTrabalhador, ValoresCarregadosComoDigitados)
{
    const TChaveVinculo chave = IncluirArmazenado();
    banco.Exec(QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET NU_CTPS = 123, NU_SERIE_CTPS = 1 WHERE NU_PIS = ") + Pis1);
    banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET NU_BANCO_CONTA = 1, NU_AGENCIA_CONTA = 12, "
                              "NU_CONTA_BANCARIA = 567890 WHERE ")
               + chave.Condicao());
    AlterarArmazenado(chave);
    TfrmFuncionarios& f = *frame;

    struct Caso {
        TEdicao* campo;
        QString digitado;
        QString mostrado;
    };
    const QList<Caso> casos = {{f.edCTPS, "123", "0000123"},
                               {f.edSerie, "1", "00001"},
                               {f.edBanco, "1", "001"},
                               {f.edAgencia, "12", "0012"},
                               {f.edConta, "567890", "0000000567890"}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.campo->objectName().toStdString());
        EXPECT_EQ(caso.campo->text(), caso.mostrado) << "loaded";
    }
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.campo->objectName().toStdString());
        Digitar(caso.campo, caso.digitado);
        f.edNome->setFocus();
        EXPECT_EQ(caso.campo->text(), caso.mostrado) << "typed and left";
    }

    // Loaded again and saved at once, without entering any field.
    Clicar(f.BotaoCancelar());
    AlterarArmazenado(chave);
    Codigos();
    roteiro->Respostas.enqueue(TBotao::Sim);
    Clicar(f.BotaoSalvar());
    EXPECT_EQ(Codigos(), (QStringList{"400147", "400001"}));
    EXPECT_EQ(Numero(QStringLiteral("SELECT NU_SERIE_CTPS FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ") + Pis1), 1);
}

// The occupation and the movement are typed and stored by their codes; the
// open list and the field's hint tell what each stands for.
TEST_F(TelaTrabalhador, CodigosComDescricao)
{
    TfrmFuncionarios& f = *frame;
    struct Caso {
        TComboBoxPesqRef* lista;
        QString codigo;
        QString consulta;
    };
    const QList<Caso> casos = {
        {f.cbCBO, "004110", "SELECT DE_OCUPACAO FROM SFGTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO = '004110'"},
        {f.cbMovimentacao, "I1", "SELECT DE_MOVIMENTACAO FROM SFGTBT07_TIPO_MOVIMENTACAO WHERE CO_MOVIMENTACAO = 'I1'"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.codigo.toStdString());
        const QString esperado = caso.codigo + " - " + banco.Texto(caso.consulta).trimmed();
        caso.lista->SelecionarTexto(caso.codigo);
        ASSERT_GE(caso.lista->currentIndex(), 0);
        EXPECT_EQ(caso.lista->Texto(), caso.codigo);
        EXPECT_EQ(caso.lista->toolTip(), esperado);
        QAbstractItemView* vista = caso.lista->view();
        QStyleOptionViewItem opcao;
        opcao.initFrom(vista);
        const QModelIndex indice = caso.lista->model()->index(caso.lista->currentIndex(), 0);
        EXPECT_GE(vista->itemDelegate()->sizeHint(opcao, indice).width(),
                  vista->fontMetrics().horizontalAdvance(esperado));
    }
}

// A name with an accent is refused as before, and the refusal and the
// field's hint say which characters are accepted.
TEST_F(TelaTrabalhador, NomeRecusadoDizOQueAceita)
{
    IniciarInclusaoValida();
    TfrmFuncionarios& f = *frame;
    Digitar(f.edNome, QStringLiteral("JOÃO D'ÁVILA"));
    Codigos();
    Clicar(f.BotaoSalvar());
    ASSERT_EQ(Codigos(), QStringList{"400093"});
    const QStringList linhas = roteiro->Mostradas.last().Texto.split('\n');
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas[0].startsWith("400093 - "));
    EXPECT_TRUE(linhas[1].contains("sem acento")) << linhas[1].toStdString();
    EXPECT_EQ(f.edNome->toolTip(), linhas[1]);
    EXPECT_TRUE(f.edNome->hasFocus());
}
