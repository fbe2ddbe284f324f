// The first start by keyboard alone, as a new clerk goes through it: the
// first-run window's options work as a group of choices (the arrows choose,
// Enter takes the choice), and once the responsible party is registered the
// main window has the keyboard on the tree, where Enter presses the button
// drawn as the default, "&Nova Empresa": the next keys go into the new
// employer. Enter on the other nodes presses their frame's default button or
// nothing; it never starts an alteration.

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <tuple>

#include "Datilografo.h"
#include "JanelaTeste.h"
#include "TelasTeste.h"
#include "base/unSistema.h"
#include "uEmpresas.h"
#include "uEntrada.h"
#include "uFuncionarios.h"
#include "uResponsavel.h"

namespace {

QString NomeDoFoco()
{
    QWidget* foco = QApplication::focusWidget();
    return foco ? foco->objectName() : QStringLiteral("(nada)");
}

// The button the window draws as its default (nullptr when none is shown).
QPushButton* BotaoPadrao(const QWidget& janela)
{
    for (QPushButton* botao : janela.findChildren<QPushButton*>())
        if (botao->window() == &janela && botao->isDefault() && botao->isVisible())
            return botao;
    return nullptr;
}

// ---- The first-run window --------------------------------------------------------------

class TecladoEntrada : public TelaTeste, public ::testing::WithParamInterface<TRitmo> {
protected:
    QPushButton* Botao(TfrmEntrada& janela, const char* nome)
    {
        return janela.findChild<QPushButton*>(QString::fromLatin1(nome));
    }
    QString Escolhida(TfrmEntrada& janela)
    {
        for (QRadioButton* opcao : janela.findChildren<QRadioButton*>())
            if (opcao->isChecked())
                return opcao->objectName();
        return QStringLiteral("(nenhuma)");
    }
};

// Keys typed from the window as it opens ("&Avançar" has the keyboard, no
// index edition loaded, so the index package is chosen): the option chosen
// and where the keyboard is afterwards.
TEST_P(TecladoEntrada, SetasEscolhemAOpcao)
{
    const struct {
        const char* Roteiro;
        const char* Escolhida;
        const char* Foco;
    } casos[] = {
        // Back from "&Avançar" enters the group at the chosen option, not at the last one.
        {"{S-Tab}", "rbCarregarIndices", "rbCarregarIndices"},
        {"{S-Tab}{Down}", "rbImportarFolha", "rbImportarFolha"},
        {"{S-Tab}{Down}{Down}", "rbCadastrarResponsavel", "rbCadastrarResponsavel"},
        {"{S-Tab}{Right}{Right}{Right}", "rbRestaurarBackup", "rbRestaurarBackup"},
        {"{S-Tab}{Down}{Down}{Down}{Down}", "rbRestaurarBackupAntigo", "rbRestaurarBackupAntigo"},
        // Round the group, both ways.
        {"{S-Tab}{Up}", "rbRestaurarBackupAntigo", "rbRestaurarBackupAntigo"},
        {"{S-Tab}{Up}{Down}{Down}", "rbImportarFolha", "rbImportarFolha"},
        {"{S-Tab}{Down}{Down}{Left}", "rbImportarFolha", "rbImportarFolha"},
        // Tab leaves the group for the buttons and comes back to the chosen option.
        {"{S-Tab}{Down}{Down}{Tab}", "rbCadastrarResponsavel", "btnAvancar"},
        {"{S-Tab}{Down}{Down}{Tab}{Tab}{Tab}", "rbCadastrarResponsavel", "rbCadastrarResponsavel"},
        {"{Tab}{Tab}", "rbCarregarIndices", "rbCarregarIndices"},
        // Space on the chosen option keeps it.
        {"{S-Tab}{Down}{Space}", "rbImportarFolha", "rbImportarFolha"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Roteiro);
        TfrmEntrada janela;
        ASSERT_TRUE(Ativar(janela));
        ASSERT_EQ(NomeDoFoco(), "btnAvancar");
        Datilografar(QString::fromLatin1(c.Roteiro), GetParam());
        EXPECT_EQ(Escolhida(janela), c.Escolhida);
        EXPECT_EQ(NomeDoFoco(), c.Foco);
    }
    EXPECT_TRUE(Codigos().isEmpty());
}

// Enter takes the chosen option from an option or from "&Avançar", also after
// the form was shown and left with "&Voltar" (the form's own default button,
// hidden in this window, must not take Enter from it); on a button that has
// the keyboard, Enter presses that button.
TEST_P(TecladoEntrada, EnterLevaAEscolhaOuAoBotaoComOTeclado)
{
    TfrmEntrada janela;
    ASSERT_TRUE(Ativar(janela));
    Datilografar("{S-Tab}{Down}{Down}{Enter}", GetParam());
    TfrmResponsavel* frame = janela.FrameResponsavel();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(NomeDoFoco(), "cbTipo");

    Botao(janela, "btnVoltar")->click();
    ASSERT_FALSE(frame->isVisible());
    ASSERT_EQ(NomeDoFoco(), "btnAvancar");
    EXPECT_TRUE(Botao(janela, "btnAvancar")->isDefault());
    // Back in the group, "&Avançar" is still the button drawn as the default and the one Enter presses.
    Datilografar("{S-Tab}", GetParam());
    EXPECT_EQ(NomeDoFoco(), "rbCadastrarResponsavel");
    EXPECT_TRUE(Botao(janela, "btnAvancar")->isDefault());
    Datilografar("{Enter}", GetParam());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(NomeDoFoco(), "cbTipo") << "the form shown again has the keyboard";

    // Enter in a field of the form: "&Avançar", which validates first.
    Datilografar("{Enter}", GetParam());
    EXPECT_EQ(Codigos(), QStringList{"000129"}) << "the type is the first rule";
    EXPECT_EQ(Contar("SFGTBG02_EMPRESA"), 0);

    // "&Cancelar" with the keyboard: Enter presses it, and it asks before leaving.
    m_roteiro->Mostradas.clear();
    Botao(janela, "btnVoltar")->click();
    m_roteiro->Respostas.enqueue(TBotao::Nao);
    Datilografar("{Tab}", GetParam());
    ASSERT_EQ(NomeDoFoco(), "btnCancelar");
    EXPECT_TRUE(Botao(janela, "btnCancelar")->isDefault()) << "the button with the keyboard is drawn as the default";
    EXPECT_FALSE(Botao(janela, "btnAvancar")->isDefault());
    Datilografar("{Enter}", GetParam());
    EXPECT_EQ(Codigos(), QStringList{"000702"});
    EXPECT_TRUE(janela.isVisible());
    EXPECT_FALSE(frame->isVisible()) << "Enter on Cancelar did not run the chosen option";
}

INSTANTIATE_TEST_SUITE_P(Ritmos, TecladoEntrada, ::testing::Values(TRitmo::DeUmaVez, TRitmo::ComPausas),
                         [](const ::testing::TestParamInfo<TRitmo>& info) {
                             return info.param == TRitmo::DeUmaVez ? "de_uma_vez" : "com_pausas";
                         });

// Every option in sight, whole, and none overlapping the next; also with the
// larger letters of a desktop set for reading at a distance.
TEST_F(TecladoEntrada, OpcoesInteirasNaJanela)
{
    const QFont original = QApplication::font();
    for (const qreal aumento : {1.0, 1.4}) {
        SCOPED_TRACE(aumento);
        QFont fonte = original;
        fonte.setPointSizeF(original.pointSizeF() * aumento);
        QApplication::setFont(fonte);
        TfrmEntrada janela;
        ASSERT_TRUE(Ativar(janela));
        const QList<QRadioButton*> opcoes = janela.findChild<QGroupBox*>("grpOpcoes")->findChildren<QRadioButton*>();
        ASSERT_EQ(opcoes.size(), 5);
        for (qsizetype i = 0; i < opcoes.size(); ++i) {
            SCOPED_TRACE(opcoes.at(i)->text().toStdString());
            EXPECT_TRUE(Inteiro(opcoes.at(i), &janela));
            EXPECT_GE(opcoes.at(i)->height(), opcoes.at(i)->minimumSizeHint().height());
            if (i > 0)
                EXPECT_FALSE(opcoes.at(i)->geometry().intersects(opcoes.at(i - 1)->geometry()));
        }
        EXPECT_TRUE(Inteiro(Botao(janela, "btnAvancar"), &janela));
        EXPECT_TRUE(janela.screen()->availableGeometry().contains(janela.frameGeometry()));
    }
    QApplication::setFont(original);
}

// ---- The main window after the first start -------------------------------------------------

class TecladoPrincipal : public JanelaTeste {
protected:
    TecladoPrincipal() : m_modo(Sistema::ModoEdicao), m_edital(Sistema::DataEdital) {}
    ~TecladoPrincipal() override
    {
        if (m_janela)
            m_janela->hide();
        Sistema::ModoEdicao = m_modo;
        Sistema::DataEdital = m_edital;
    }

    QStringList Codigos() { return m_roteiro->Codigos(); }
    int Contar(const QString& condicao)
    {
        return m_banco.Texto("SELECT COUNT(*) FROM SFGTBG02_EMPRESA WHERE " + condicao).toInt();
    }

    TFramePadrao* FrameVisivel() const
    {
        TFramePainel* visivel = m_janela->Painel().Visivel();
        return qobject_cast<TFramePadrao*>(visivel ? visivel->Janela() : nullptr);
    }

    int m_modo;
    TDateTime m_edital;
};

// A new register typed from the first-run window to the first employer:
// after the responsible party is saved, the main window has the keyboard on
// the tree, on the responsible party; Enter there is "&Nova Empresa", and
// what follows is the employer.
TEST_F(TecladoPrincipal, DoPrimeiroInicioAPrimeiraEmpresa)
{
    for (const TRitmo ritmo : {TRitmo::DeUmaVez, TRitmo::ComPausas}) {
        SCOPED_TRACE(NomeRitmo(ritmo));
        m_banco.Exec("DELETE FROM SFGTBG02_EMPRESA");
        m_roteiro->Mostradas.clear();
        {
            TfrmEntrada entrada;
            ASSERT_TRUE(Ativar(entrada));
            Datilografar("{S-Tab}{Down}{Down}", ritmo);
            ASSERT_TRUE(entrada.rbCadastrarResponsavel->isChecked());
            m_roteiro->Respostas.enqueue(TBotao::Sim);  // "0035": save it
            Datilografar("{Enter}1" + QStringLiteral("07654321000159")
                             + "ESCRITORIO D OESTE{Tab}AV PAULISTA 1000{Tab}BELA VISTA{Tab}SAO PAULO{Tab}SP01310100"
                             + "JOSE PEREIRA{Tab}11{Tab}32255000jose@oeste.com.br{Tab}{Enter}",
                         ritmo);
            ASSERT_EQ(entrada.result(), QDialog::Accepted) << Codigos().join(',').toStdString();
        }
        EXPECT_EQ(Codigos(), (QStringList{"000035", "000078"}));

        Abrir();
        ASSERT_TRUE(Ativar(*m_janela));
        EXPECT_EQ(NomeDoFoco(), "tvwArvore");
        EXPECT_EQ(Selecionado(), "ESCRITORIO D OESTE");
        QPushButton* novaEmpresa = Exigir<QPushButton>("btnNovaEmpresa");
        EXPECT_EQ(BotaoPadrao(*m_janela), novaEmpresa);

        m_roteiro->Mostradas.clear();
        m_roteiro->Respostas.enqueue(TBotao::Sim);  // "0035": save it
        Datilografar("{Enter}2" + QStringLiteral("009876543217")
                         + "PADARIA SAO JOSE{Tab}QUADRA 5 LOTE 12{Tab}TAGUATINGA{Tab}BRASILIA{Tab}70040010DF"
                         + "61{Tab}3225500{Tab}47113025152{Enter}",
                     ritmo);
        EXPECT_EQ(Codigos(), (QStringList{"100035", "100078"}))
            << "the keyboard ended at " << NomeDoFoco().toStdString();
        EXPECT_EQ(LinhaGravada("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, NU_CEP, SG_UF, NU_IBGE, "
                               "NU_INSS, NU_SIMPLES, IC_ESTADO_EMPRESA FROM SFGTBG02_EMPRESA WHERE NU_INSCRICAO = "
                               "9876543217"),
                  (QStringList{"NU_TIPO_INSO_EMPRA=2", "NU_INSCRICAO=9876543217", "NO_RAZAO_SOCIAL=PADARIA SAO JOSE",
                               "NU_CEP=70040010", "SG_UF=DF", "NU_IBGE=4711302", "NU_INSS=515", "NU_SIMPLES=2",
                               "IC_ESTADO_EMPRESA=E"}));
        // The responsible party was not altered on the way.
        EXPECT_EQ(Contar("IC_ESTADO_EMPRESA = 'R' AND NO_RAZAO_SOCIAL = 'ESCRITORIO D OESTE'"), 1);
        EXPECT_EQ(Vista(), (QStringList{"ESCRITORIO D OESTE", "  PADARIA SAO JOSE"}));
        EXPECT_EQ(Sistema::ModoEdicao, 2);
        m_janela.reset();
    }
}

// Enter on each kind of node, on each tab: the frame's default button when it
// is shown and enabled (the inclusion it starts has the keyboard on its first
// field), else nothing at all.
TEST_F(TecladoPrincipal, EnterNoNoApertaOBotaoPadrao)
{
    CadastroUsual();
    const struct {
        const char* No;
        TAbaPrincipal Aba;
        const char* Botao;  // the default button pressed; nullptr: none
        const char* Frame;  // the frame in inclusion afterwards
    } casos[] = {
        {"ESCRITORIO", TAbaPrincipal::Cadastro, "btnNovaEmpresa", "TfrmEmpresas"},
        {"ALFA", TAbaPrincipal::Cadastro, "btnNovoTrabalhador", "TfrmFuncionarios"},
        {"BETA", TAbaPrincipal::Cadastro, "btnNovoTrabalhador", "TfrmFuncionarios"},
        {"ANA", TAbaPrincipal::Cadastro, nullptr, nullptr},
        {"ESCRITORIO", TAbaPrincipal::Movimento, nullptr, nullptr},
        {"ALFA", TAbaPrincipal::Movimento, nullptr, nullptr},
        {"CAIO", TAbaPrincipal::Movimento, nullptr, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.No) + (c.Aba == TAbaPrincipal::Cadastro ? " cadastro" : " movimento"));
        Abrir();
        ASSERT_TRUE(Ativar(*m_janela));
        m_janela->MudarAba(c.Aba);
        Selecionar(QString::fromLatin1(c.No));
        m_janela->ArvoreVisual().setFocus();
        TFramePadrao* antes = FrameVisivel();
        m_roteiro->Mostradas.clear();

        Datilografar("{Enter}", TRitmo::ComPausas);

        EXPECT_TRUE(Codigos().isEmpty()) << Codigos().join(',').toStdString();
        if (!c.Botao) {
            EXPECT_EQ(Sistema::ModoEdicao, 2) << "Enter started an edit";
            EXPECT_EQ(NomeDoFoco(), "tvwArvore");
            EXPECT_EQ(Selecionado(), c.No);
            EXPECT_EQ(FrameVisivel(), antes);
            EXPECT_TRUE(m_janela->ArvoreVisual().isEnabled());
            const QPushButton* padrao = BotaoPadrao(*m_janela);
            EXPECT_TRUE(!padrao || !padrao->isEnabled()) << padrao->objectName().toStdString();
        } else {
            EXPECT_EQ(Sistema::ModoEdicao, 0);
            TFramePadrao* frame = FrameVisivel();
            ASSERT_NE(frame, nullptr);
            EXPECT_STREQ(frame->metaObject()->className(), c.Frame);
            ASSERT_FALSE(frame->Paradas().isEmpty());
            EXPECT_EQ(QApplication::focusWidget(), frame->Paradas().first()) << NomeDoFoco().toStdString();
            EXPECT_FALSE(m_janela->ArvoreVisual().isEnabled());
        }
        m_janela.reset();
        Sistema::ModoEdicao = 2;
    }
}

// Tab from the tree goes to something the clerk sees take the keyboard, not
// to the area that holds the frames.
TEST_F(TecladoPrincipal, TabDaArvoreNaoParaNoPainel)
{
    CadastroUsual();
    Abrir();
    ASSERT_TRUE(Ativar(*m_janela));
    Selecionar("ESCRITORIO");
    m_janela->ArvoreVisual().setFocus();
    Datilografar("{Tab}", TRitmo::ComPausas);
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    EXPECT_EQ(qobject_cast<QAbstractScrollArea*>(foco), nullptr) << NomeDoFoco().toStdString();
    EXPECT_TRUE(foco->isVisible());
}

}  // namespace
