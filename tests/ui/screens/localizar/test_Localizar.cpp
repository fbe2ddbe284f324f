// The search screens as a clerk uses them: the register search by name or
// number with its key rules and its result, and the small key dialogs that
// hand a tagged text to the consultations.
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "TelasTeste.h"
#include "VigiaModal.h"
#include "uControlesEdicao.h"
#include "uLocalizaPadrao.h"
#include "uLocalizar.h"
#include "uSortStringGrid.h"

namespace {

class TelaLocalizar : public TelaTeste {
protected:
    TelaLocalizar()
    {
        Empresa(1, Inscricoes::Escritorio, QStringLiteral("ESCRITORIO CENTRAL"), QStringLiteral("R"));
        Empresa(1, Inscricoes::Alfa, QStringLiteral("COMERCIO D'OESTE LTDA"), QStringLiteral("E"));
        Empresa(2, Inscricoes::Delta, QStringLiteral("RESIDENCIA SOUZA"), QStringLiteral("E"));
        Vinculo(1, Inscricoes::Alfa, 12034567899, QStringLiteral("D'AVILA MARIA"), 0);
        Vinculo(2, Inscricoes::Delta, 12034567899, QStringLiteral("D'AVILA MARIA"), 0);
        Vinculo(1, Inscricoes::Alfa, 17098765439, QStringLiteral("DAVI SANTOS"), 0);
        Vinculo(1, Inscricoes::Alfa, 12345678919, QStringLiteral("D'AVILA MARIANA"), 0);
    }

    void Clicar(QAbstractButton* botao)
    {
        ASSERT_TRUE(botao->isVisible() && botao->isEnabled()) << botao->text().toStdString();
        // An option is clicked on its round mark, at its left.
        const QPoint ponto = qobject_cast<QRadioButton*>(botao) ? QPoint(8, botao->height() / 2) : botao->rect().center();
        QTest::mouseClick(botao, Qt::LeftButton, {}, ponto);
    }
    QStringList Cabecalhos(const TSortStringGrid* grade)
    {
        QStringList textos;
        for (int c = 0; c < grade->columnCount(); ++c) {
            if (!grade->isColumnHidden(c))
                textos << grade->horizontalHeaderItem(c)->text();
        }
        return textos;
    }
    QStringList Novos()
    {
        const QStringList todos = Codigos();
        const QStringList novos = todos.mid(m_vistos);
        m_vistos = static_cast<int>(todos.size());
        return novos;
    }

private:
    int m_vistos = 0;
};

}  // namespace

TEST_F(TelaLocalizar, ChaveDePesquisaDecideOConteudoEAGrade)
{
    TfrmLocalizar tela;
    ASSERT_TRUE(Ativar(tela));
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Localizar Empresa/Trabalhador"));
    EXPECT_TRUE(tela.rbNome->isChecked());
    EXPECT_TRUE(tela.rbEmpresa->isChecked());
    EXPECT_EQ(tela.edConteudo->maxLength(), 115);
    EXPECT_FALSE(tela.btnLocalizar->isEnabled());
    EXPECT_TRUE(tela.btnLocalizar->isDefault());
    EXPECT_EQ(Cabecalhos(tela.grdResultado), (QStringList{QStringLiteral("Razão Social"), QStringLiteral("Inscrição")}));
    EXPECT_EQ(tela.grdResultado->rowCount(), 1);

    Clicar(tela.rbTrabalhador);
    EXPECT_EQ(tela.edConteudo->maxLength(), 70);
    EXPECT_EQ(Cabecalhos(tela.grdResultado),
              (QStringList{QStringLiteral("Nome"), QStringLiteral("PIS/PASEP"), QStringLiteral("Data Admissão")}));
    EXPECT_TRUE(tela.edConteudo->hasFocus());
    Digitar(tela.edConteudo, QStringLiteral("Maria 1"));
    EXPECT_EQ(tela.edConteudo->text(), QStringLiteral("Maria 1"));

    // PIS/PASEP: workers only, digits only, and the content starts again.
    Clicar(tela.rbPIS);
    EXPECT_TRUE(tela.rbTrabalhador->isChecked());
    EXPECT_FALSE(tela.rbEmpresa->isEnabled());
    EXPECT_TRUE(tela.edConteudo->text().isEmpty());
    EXPECT_EQ(tela.edConteudo->maxLength(), 11);
    Digitar(tela.edConteudo, QStringLiteral("12a0.3-4"));
    EXPECT_EQ(tela.edConteudo->text(), QStringLiteral("12034"));

    Clicar(tela.rbCNPJ);
    EXPECT_TRUE(tela.rbEmpresa->isChecked());
    EXPECT_EQ(tela.edConteudo->maxLength(), 14);
    EXPECT_EQ(Cabecalhos(tela.grdResultado).size(), 2);
    Clicar(tela.rbCEI);
    EXPECT_EQ(tela.edConteudo->maxLength(), 12);
    Clicar(tela.rbNome);
    EXPECT_TRUE(tela.rbEmpresa->isEnabled());
    EXPECT_TRUE(tela.rbTrabalhador->isEnabled());
}

TEST_F(TelaLocalizar, NadaEncontradoAvisaEEsvaziaALista)
{
    TfrmLocalizar tela;
    ASSERT_TRUE(Ativar(tela));
    Digitar(tela.edConteudo, QStringLiteral("   "));
    Clicar(tela.btnLocalizar);
    Clicar(tela.rbCNPJ);
    Digitar(tela.edConteudo, QString::number(Inscricoes::Gama));
    Clicar(tela.btnLocalizar);
    EXPECT_EQ(Novos(), (QStringList{QStringLiteral("990405"), QStringLiteral("990092")}));
    EXPECT_EQ(tela.grdResultado->rowCount(), 1);
    tela.accept();
    EXPECT_FALSE(tela.Resultado().has_value());
}

TEST_F(TelaLocalizar, TrabalhadorPeloInicioDoNomeComApostrofo)
{
    TfrmLocalizar tela;
    ASSERT_TRUE(Ativar(tela));
    Clicar(tela.rbTrabalhador);
    Digitar(tela.edConteudo, QStringLiteral("d'av"));
    QTest::keyClick(tela.edConteudo, Qt::Key_Return);  // "&Localizar" is the default button
    EXPECT_TRUE(Novos().isEmpty());
    ASSERT_EQ(tela.grdResultado->rowCount(), 3);
    EXPECT_EQ(tela.grdResultado->Celula(0, 0), QStringLiteral("D'AVILA MARIA"));
    EXPECT_EQ(tela.grdResultado->Celula(1, 0), QStringLiteral("120.34567.89-9"));
    EXPECT_EQ(tela.grdResultado->Celula(2, 0), QStringLiteral("02/03/2020"));
    EXPECT_EQ(tela.grdResultado->Celula(0, 2), QStringLiteral("D'AVILA MARIANA"));
    EXPECT_TRUE(tela.grdResultado->hasFocus());
    EXPECT_TRUE(tela.btnFechar->isDefault());

    // Sorted by name the other way round, the row chosen is still its own link.
    tela.grdResultado->OrdenarPorClique(0);
    tela.grdResultado->OrdenarPorClique(0);
    ASSERT_EQ(tela.grdResultado->Celula(0, 0), QStringLiteral("D'AVILA MARIANA"));
    const QPoint ponto = tela.grdResultado->visualItemRect(tela.grdResultado->item(0, 0)).center();
    // The press that starts a double click, then the double click itself.
    QTest::mouseClick(tela.grdResultado->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(tela.grdResultado->viewport(), Qt::LeftButton, {}, ponto);
    EXPECT_FALSE(tela.isVisible());
    ASSERT_TRUE(tela.Resultado().has_value());
    EXPECT_EQ(*tela.Resultado(),
              (ResultadoLocalizar{1, 1, Inscricoes::Alfa, 12345678919, 1, Datas::Codificar(2020, 3, 2)}));
}

// "Nome contém": a worker found by a part of the name that is not its start
// ("SANTOS" finds DAVI SANTOS), with the LIKE wildcards taken as plain
// characters; switching between Empresa and Trabalhador keeps the text and
// the cursor where the clerk typed.
TEST_F(TelaLocalizar, NomeContemEncontraNoMeioETrocaDeTipoMantemOTexto)
{
    TfrmLocalizar tela;
    ASSERT_TRUE(Ativar(tela));
    // Employers are always found by any part of the name: the box says so and is fixed.
    EXPECT_TRUE(tela.chkContem->isChecked());
    EXPECT_FALSE(tela.chkContem->isEnabled());
    Digitar(tela.edConteudo, QStringLiteral("santos"));
    Clicar(tela.rbTrabalhador);
    EXPECT_EQ(tela.edConteudo->text(), QStringLiteral("santos"));
    EXPECT_TRUE(tela.edConteudo->hasFocus());
    EXPECT_EQ(tela.edConteudo->cursorPosition(), 6);
    EXPECT_FALSE(tela.chkContem->isChecked());
    EXPECT_TRUE(tela.chkContem->isEnabled());

    // From the start only: nothing.
    QTest::keyClick(tela.edConteudo, Qt::Key_Return);
    EXPECT_EQ(Novos(), QStringList{QStringLiteral("990092")});

    Clicar(tela.chkContem);
    EXPECT_TRUE(tela.edConteudo->hasFocus());
    QTest::keyClick(tela.edConteudo, Qt::Key_Return);
    EXPECT_TRUE(Novos().isEmpty());
    ASSERT_EQ(tela.grdResultado->rowCount(), 1);
    EXPECT_EQ(tela.grdResultado->Celula(0, 0), QStringLiteral("DAVI SANTOS"));

    // Wildcards are characters: "%" finds no name that holds none. (Typing
    // again makes Enter search again, not choose the row found.)
    Digitar(tela.edConteudo, QStringLiteral("A%S"));
    QTest::keyClick(tela.edConteudo, Qt::Key_Return);
    EXPECT_EQ(Novos(), QStringList{QStringLiteral("990092")});
    Digitar(tela.edConteudo, QStringLiteral("'avila"));
    QTest::keyClick(tela.edConteudo, Qt::Key_Return);
    EXPECT_EQ(tela.grdResultado->rowCount(), 3);

    // The worker's choice is kept across the employer side.
    Clicar(tela.rbEmpresa);
    Clicar(tela.rbTrabalhador);
    EXPECT_TRUE(tela.chkContem->isChecked());
    // A name longer than a worker's field is cut to it, not lost.
    Clicar(tela.rbEmpresa);
    Digitar(tela.edConteudo, QString(90, QLatin1Char('X')));
    Clicar(tela.rbTrabalhador);
    EXPECT_EQ(tela.edConteudo->text(), QString(70, QLatin1Char('X')));
}

TEST_F(TelaLocalizar, EmpresaPeloCnpjDevolveAChave)
{
    TfrmLocalizar tela;
    ASSERT_TRUE(Ativar(tela));
    Clicar(tela.rbCNPJ);
    Digitar(tela.edConteudo, QString::number(Inscricoes::Alfa));
    Clicar(tela.btnLocalizar);
    ASSERT_EQ(tela.grdResultado->rowCount(), 1);
    EXPECT_EQ(tela.grdResultado->Celula(1, 0), QStringLiteral("12.345.678/0001-95"));
    Clicar(tela.btnFechar);
    ASSERT_TRUE(tela.Resultado().has_value());
    EXPECT_EQ(*tela.Resultado(), (ResultadoLocalizar{0, 1, Inscricoes::Alfa, 0, 0, DataNula}));
}

// ---- The key dialogs ---------------------------------------------------------------------

TEST_F(TelaLocalizar, LocalizarEmpresaTemOsCamposDaVariante)
{
    for (int variante : {1, 2, 3}) {
        TfrmLocalizaEmpresa dialogo(variante);
        EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Localizar Empresa"));
        EXPECT_EQ(dialogo.edRazao != nullptr, variante >= 2);
        EXPECT_EQ(dialogo.edPis != nullptr, variante == 3);
        EXPECT_GE(dialogo.height(), variante == 1 ? 107 : variante == 2 ? 146 : 187);
    }
    TfrmLocalizaProtocolo protocolo(2);
    EXPECT_NE(protocolo.edPis, nullptr);
    EXPECT_GE(protocolo.height(), 186);
    EXPECT_EQ(TfrmLocalizaProtocolo(1).edPis, nullptr);
}

TEST_F(TelaLocalizar, DigitarUmTipoDeChaveLimpaOOutro)
{
    TfrmLocalizaEmpresa dialogo(3);
    ASSERT_TRUE(Ativar(dialogo));
    EXPECT_FALSE(dialogo.btnLocalizar->isEnabled());
    Digitar(dialogo.edRazao, QStringLiteral("alfa"));
    EXPECT_TRUE(dialogo.btnLocalizar->isEnabled());
    Digitar(dialogo.edInscricao, QStringLiteral("11a222"));
    EXPECT_EQ(dialogo.edInscricao->text(), QStringLiteral("11222"));
    EXPECT_TRUE(dialogo.edRazao->text().isEmpty());
    Digitar(dialogo.edRazao, QStringLiteral("d'oeste"));
    EXPECT_TRUE(dialogo.edInscricao->text().isEmpty());
    Clicar(dialogo.btnLocalizar);
    EXPECT_EQ(dialogo.Chave(), QStringLiteral("RAZAO-D'OESTE"));

    // Both filled (the number put there by other means): the number wins.
    TfrmLocalizaEmpresa ambos(3);
    ambos.edInscricao->setText(QStringLiteral("12345678000195"));
    ambos.edRazao->setText(QStringLiteral("ALFA"));
    ambos.AtualizarBotao();
    ambos.Localizar();
    EXPECT_EQ(ambos.Chave(), QStringLiteral("INSCRICAO-12345678000195"));
}

TEST_F(TelaLocalizar, LocalizarProtocoloETrabalhador)
{
    TfrmLocalizaProtocolo protocolo(2);
    ASSERT_TRUE(Ativar(protocolo));
    Digitar(protocolo.edPis, QStringLiteral("12034567899"));
    EXPECT_TRUE(protocolo.btnLocalizar->isEnabled());
    Clicar(protocolo.btnLocalizar);
    EXPECT_EQ(protocolo.Chave(), QStringLiteral("PIS/PASEP-12034567899"));

    TfrmLocalizaProtocolo digitado(1);
    ASSERT_TRUE(Ativar(digitado));
    Digitar(digitado.edInscricao, QStringLiteral("123"));
    Digitar(digitado.edProtocolo, QStringLiteral("ab12"));
    EXPECT_TRUE(digitado.edInscricao->text().isEmpty());
    Clicar(digitado.btnLocalizar);
    EXPECT_TRUE(digitado.Chave().startsWith(QStringLiteral("PROTOCOLO-AB12"))) << digitado.Chave().toStdString();

    TfrmLocalizaTrabalhador trabalhador;
    ASSERT_TRUE(Ativar(trabalhador));
    Digitar(trabalhador.edNome, QStringLiteral("maria"));
    Clicar(trabalhador.btnLocalizar);
    EXPECT_EQ(trabalhador.Chave(), QStringLiteral("NOME-MARIA"));
}

TEST_F(TelaLocalizar, AsConsultasPerguntamPeloDialogoDosSeusCampos)
{
    QStringList vistos;
    VigiaModal vigia([&vistos](QWidget* janela) {
        vistos << janela->objectName();
        if (auto* trabalhador = qobject_cast<TfrmLocalizaTrabalhador*>(janela)) {
            Digitar(trabalhador->edPis, QStringLiteral("12034567899"));
            trabalhador->btnLocalizar->click();
        } else if (auto* empresa = qobject_cast<TfrmLocalizaEmpresa*>(janela)) {
            empresa->btnFechar->click();
        }
    });
    EXPECT_EQ(PerguntarChaveLocalizacao(nullptr, {QStringLiteral("PIS/PASEP"), QStringLiteral("NOME")}),
              QStringLiteral("PIS/PASEP-12034567899"));
    EXPECT_TRUE(PerguntarChaveLocalizacao(nullptr, {QStringLiteral("INSCRICAO"), QStringLiteral("RAZAO")}).isEmpty());
    const ChaveMarcada::TChaveSaldo saldo = LocalizarSaldoChave(nullptr);
    EXPECT_FALSE(saldo.Encontrado);
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("frmLocalizaTrabalhador"), QStringLiteral("frmLocalizaEmpresa"),
                                   QStringLiteral("frmLocalizaEmpresa")}));
}
