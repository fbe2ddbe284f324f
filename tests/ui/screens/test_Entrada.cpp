// The first-run window: its options, the embedded responsible-party frame,
// validation before anything is stored, a refused save, and what exec()
// answers to the start-up.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QGroupBox>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "TelasTeste.h"
#include "base/unSistema.h"
#include "uControlesEdicao.h"
#include "uEntrada.h"
#include "uResponsavel.h"

namespace {

class EntradaTeste : public TelaTeste {
protected:
    QPushButton* Botao(TfrmEntrada& janela, const char* nome)
    {
        return janela.findChild<QPushButton*>(QString::fromLatin1(nome));
    }
    // "&Avançar" with the option of registering by hand.
    void Avancar(TfrmEntrada& janela)
    {
        janela.rbCadastrarResponsavel->setChecked(true);
        Botao(janela, "btnAvancar")->click();
    }
};

}  // namespace

TEST_F(EntradaTeste, OpcoesEFrameEscondidoAoAbrir)
{
    TfrmEntrada janela;
    ASSERT_TRUE(Ativar(janela));
    EXPECT_EQ(janela.windowTitle(), "RUVO Eletrônica");
    EXPECT_TRUE(Botao(janela, "btnAvancar")->hasFocus());
    EXPECT_FALSE(Botao(janela, "btnVoltar")->isVisible());
    EXPECT_EQ(janela.FrameResponsavel(), nullptr);
    // The two restores can be chosen.
    for (QRadioButton* restaurar : {janela.rbRestaurarBackup, janela.rbRestaurarBackupAntigo}) {
        EXPECT_TRUE(restaurar->isVisible()) << restaurar->text().toStdString();
        EXPECT_TRUE(restaurar->isEnabled()) << restaurar->text().toStdString();
    }
    EXPECT_TRUE(janela.rbImportarFolha->isEnabled());
    // No index edition yet: loading the index package comes first.
    EXPECT_TRUE(janela.rbCarregarIndices->isChecked());
    EXPECT_TRUE(Codigos().isEmpty());

    Sistema::DataEdital = Datas::Codificar(2024, 3, 1);
    TfrmEntrada comIndices;
    EXPECT_TRUE(comIndices.rbImportarFolha->isChecked());
    Sistema::DataEdital = DataNula;
}

// "&Cancelar" ends the program: it asks first, and "Não" keeps the window.
TEST_F(EntradaTeste, CancelarPerguntaAntesDeSair)
{
    TfrmEntrada janela;
    ASSERT_TRUE(Ativar(janela));
    m_roteiro->Respostas.enqueue(TBotao::Nao);
    Botao(janela, "btnCancelar")->click();
    EXPECT_EQ(Codigos(), QStringList{"000702"});
    EXPECT_TRUE(janela.isVisible());

    m_roteiro->Respostas.enqueue(TBotao::Sim);
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_EQ(Codigos(), (QStringList{"000702", "000702"}));
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.result(), QDialog::Rejected);
}

TEST_F(EntradaTeste, AvancarMostraOFrameEmInclusao)
{
    TfrmEntrada janela;
    ASSERT_TRUE(Ativar(janela));
    Avancar(janela);
    TfrmResponsavel* frame = janela.FrameResponsavel();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(Botao(janela, "btnVoltar")->isVisible());
    EXPECT_EQ(Sistema::ModoEdicao, 0);
    EXPECT_TRUE(frame->edRazaoSocial->isEnabled());
    EXPECT_TRUE(frame->cbTipo->hasFocus());
    EXPECT_GT(frame->cbUF->count(), 20);
    EXPECT_TRUE(Codigos().isEmpty());
}

// Nothing is stored before every rule holds; the user's input stays.
TEST_F(EntradaTeste, ValidacaoAntesDeGravar)
{
    TfrmEntrada janela;
    ASSERT_TRUE(Ativar(janela));
    Avancar(janela);
    TfrmResponsavel& frame = *janela.FrameResponsavel();
    DigitarResponsavel(frame, Inscricoes::Escritorio, "ESCRITORIO CENTRAL");
    Digitar(frame.edContato, "MARIA  SOUZA");
    Avancar(janela);

    EXPECT_EQ(Codigos(), QStringList{"000097"});
    EXPECT_EQ(Contar("SFGTBG02_EMPRESA"), 0);
    EXPECT_TRUE(janela.isVisible());
    EXPECT_NE(janela.result(), QDialog::Accepted);
    EXPECT_EQ(frame.edContato->text(), "MARIA  SOUZA");
    EXPECT_TRUE(frame.edContato->hasFocus());

    // Mended, the same window saves.
    m_roteiro->Mostradas.clear();
    Digitar(frame.edContato, "MARIA SOUZA");
    Avancar(janela);
    EXPECT_EQ(Codigos(), (QStringList{"000035", "000078"}));
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(Retrato(), QStringList{"1|11222333000181|R|ESCRITORIO CENTRAL|<null>|<null>|<null>|DF|RUA DAS FLORES "
                                     "10|CENTRO|70040010|BRASILIA|61|32255000|MARIA SOUZA|maria@escritorio.com.br"});
}

TEST_F(EntradaTeste, RespostaNaoNaoGrava)
{
    TfrmEntrada janela;
    Avancar(janela);
    DigitarResponsavel(*janela.FrameResponsavel(), Inscricoes::Escritorio, "ESCRITORIO CENTRAL");
    m_roteiro->Respostas.enqueue(TBotao::Nao);
    Avancar(janela);
    EXPECT_EQ(Codigos(), QStringList{"000035"});
    EXPECT_EQ(Contar("SFGTBG02_EMPRESA"), 0);
    EXPECT_NE(janela.result(), QDialog::Accepted);
}

TEST_F(EntradaTeste, GravacaoRecusadaMostraO0144EContinua)
{
    ConexaoComFalha falha(m_banco.Conexao());
    ConexaoInstalada instalada(falha);
    TfrmEntrada janela;
    Avancar(janela);
    DigitarResponsavel(*janela.FrameResponsavel(), Inscricoes::Escritorio, "ESCRITORIO CENTRAL");
    falha.FalharCommit = true;
    Avancar(janela);

    EXPECT_EQ(Codigos(), (QStringList{"000035", "000144"}));
    EXPECT_FALSE(falha.Executados.filter("INSERT INTO SFGTBG02_EMPRESA").isEmpty());
    EXPECT_EQ(Contar("SFGTBG02_EMPRESA"), 0);
    EXPECT_FALSE(m_banco.Conexao().InTransaction());
    EXPECT_NE(janela.result(), QDialog::Accepted);
    EXPECT_EQ(janela.FrameResponsavel()->edRazaoSocial->text(), "ESCRITORIO CENTRAL");

    // The database answers again: the same input is saved.
    m_roteiro->Mostradas.clear();
    falha.FalharCommit = false;
    Avancar(janela);
    EXPECT_EQ(Codigos(), (QStringList{"000035", "000078"}));
    EXPECT_EQ(Contar("SFGTBG02_EMPRESA", "IC_ESTADO_EMPRESA = 'R'"), 1);
}

TEST_F(EntradaTeste, VoltarGuardaODigitado)
{
    TfrmEntrada janela;
    ASSERT_TRUE(Ativar(janela));
    Avancar(janela);
    TfrmResponsavel* frame = janela.FrameResponsavel();
    Digitar(frame->edRazaoSocial, "ESCRITORIO CENTRAL");
    Botao(janela, "btnVoltar")->click();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(Botao(janela, "btnVoltar")->isVisible());

    Avancar(janela);  // shows the frame again, it does not save
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->edRazaoSocial->text(), "ESCRITORIO CENTRAL");
    EXPECT_TRUE(Codigos().isEmpty());
}

// What the start-up relies on: exec() answers Accepted once a responsible
// party was saved and Rejected when the window was cancelled.
TEST_F(EntradaTeste, ExecRespondeAInicializacao)
{
    {
        TfrmEntrada janela;
        m_roteiro->Respostas.enqueue(TBotao::Sim);  // 000702: leave
        QTimer::singleShot(0, &janela, [&] { Botao(janela, "btnCancelar")->click(); });
        EXPECT_EQ(janela.exec(), QDialog::Rejected);
    }
    {
        TfrmEntrada janela;
        QTimer::singleShot(0, &janela, [&] {
            Avancar(janela);
            DigitarResponsavel(*janela.FrameResponsavel(), Inscricoes::Escritorio, "ESCRITORIO CENTRAL");
            Avancar(janela);
        });
        EXPECT_EQ(janela.exec(), QDialog::Accepted);
    }
    EXPECT_EQ(Contar("SFGTBG02_EMPRESA", "IC_ESTADO_EMPRESA = 'R'"), 1);
}

// The heights the window has (324 with the options, 430 with the form),
// whole on the screen and centred on it.
TEST_F(EntradaTeste, TamanhoDaJanelaDentroDaTela)
{
    TfrmEntrada janela;
    ASSERT_TRUE(Ativar(janela));
    auto conferir = [&janela](int altura) {
        SCOPED_TRACE(altura);
        EXPECT_EQ(janela.height(), altura);
        const QRect tela = janela.screen()->availableGeometry();
        EXPECT_TRUE(tela.contains(janela.frameGeometry())) << janela.frameGeometry().y();
        EXPECT_LE(std::abs(janela.geometry().center().y() - tela.center().y()), 30);
        EXPECT_LE(std::abs(janela.geometry().center().x() - tela.center().x()), 4);
    };
    conferir(TfrmEntrada::AlturaOpcoes);
    Avancar(janela);
    QCoreApplication::processEvents();
    conferir(TfrmEntrada::AlturaFormulario);
    // The form takes the place of the options, and every field can be reached.
    EXPECT_FALSE(janela.findChild<QGroupBox*>("grpOpcoes")->isVisible());
    TfrmResponsavel& frame = *janela.FrameResponsavel();
    frame.FocarCampo(frame.edEmail);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Inteiro(frame.edEmail, &janela));
    Botao(janela, "btnVoltar")->click();
    QCoreApplication::processEvents();
    conferir(TfrmEntrada::AlturaOpcoes);
    EXPECT_TRUE(janela.findChild<QGroupBox*>("grpOpcoes")->isVisible());
}

// Tab from the last field goes on to "&Avançar", never back to the options.
TEST_F(EntradaTeste, TabDoEmailVaiAoAvancar)
{
    TfrmEntrada janela;
    ASSERT_TRUE(Ativar(janela));
    Avancar(janela);
    TfrmResponsavel& frame = *janela.FrameResponsavel();
    frame.edEmail->setFocus();
    QTest::keyClick(frame.edEmail, Qt::Key_Tab);
    EXPECT_TRUE(Botao(janela, "btnAvancar")->hasFocus()) << QApplication::focusWidget()->objectName().toStdString();
}

// Escape closes the window, but asks first over a typed responsible party.
TEST_F(EntradaTeste, EscapeSobreODigitadoPerguntaAntes)
{
    TfrmEntrada janela;
    ASSERT_TRUE(Ativar(janela));
    Avancar(janela);
    TfrmResponsavel& frame = *janela.FrameResponsavel();
    Digitar(frame.edRazaoSocial, "ESCRITORIO");
    m_roteiro->Respostas.enqueue(TBotao::Nao);
    QTest::keyClick(frame.edRazaoSocial, Qt::Key_Escape);
    EXPECT_EQ(Codigos(), QStringList{"000610"});
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(frame.edRazaoSocial->text(), "ESCRITORIO");

    // Discarding the typed data is the one question: the window then closes.
    m_roteiro->Respostas.enqueue(TBotao::Sim);
    QTest::keyClick(frame.edRazaoSocial, Qt::Key_Escape);
    EXPECT_EQ(Codigos(), (QStringList{"000610", "000610"}));
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.result(), QDialog::Rejected);
}
