// The responsible-party frame over a private database: showing the root,
// alteration, cancel, the rules in their order, the move to another
// registration, and a save that fails halfway.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "TelasTeste.h"
#include "base/unSistema.h"
#include "navigation/UnArvore.h"
#include "uControlesEdicao.h"
#include "uResponsavel.h"

namespace {

class ResponsavelTeste : public TelaTeste {
protected:
    void SetUp() override
    {
        Empresa(1, Inscricoes::Escritorio, "ESCRITORIO CENTRAL", "R");
        Empresa(1, Inscricoes::Alfa, "ALFA COMERCIO", "E");
        MontarArvore();
    }

    // The frame as the main window shows the root node.
    std::unique_ptr<TfrmResponsavel> Frame()
    {
        auto frame = std::make_unique<TfrmResponsavel>();
        frame->DefinirHospede(&m_hospede);
        frame->PreencherUF();
        m_hospede.Selecionado = Arvore().NoRaiz();
        Sistema::ModoEdicao = 2;
        frame->Responsavel().CarregarResponsavel();
        frame->Exibir();
        frame->Bloquear(true);
        m_hospede.Chamadas.clear();
        return frame;
    }
};

}  // namespace

TEST_F(ResponsavelTeste, MostraARaiz)
{
    auto frame = Frame();
    EXPECT_EQ(frame->cbTipo->currentText(), "1 - CNPJ");
    EXPECT_EQ(frame->edNumero->displayText(), "11.222.333/0001-81");
    EXPECT_EQ(frame->edRazaoSocial->text(), "ESCRITORIO CENTRAL");
    EXPECT_EQ(frame->edCEP->displayText(), "01001-000");  // eight digits, the leading zero back
    EXPECT_EQ(frame->cbUF->currentText(), "DF");
    EXPECT_EQ(frame->edContato->text(), "JOSE DA SILVA");
    EXPECT_EQ(frame->edEmail->text(), "jose@escritorio.com.br");
    EXPECT_FALSE(frame->BotaoExcluir()->isVisibleTo(frame.get()));
    EXPECT_FALSE(frame->Pagina(0)->isEnabled());
}

TEST_F(ResponsavelTeste, AlteracaoGravaERenomeiaARaiz)
{
    auto frame = Frame();
    ASSERT_TRUE(Ativar(*frame));
    frame->BotaoAlterar()->click();
    EXPECT_EQ(Sistema::ModoEdicao, 1);
    EXPECT_FALSE(frame->BotaoNovaEmpresa()->isVisible());
    EXPECT_TRUE(frame->BotaoSalvar()->isVisible());
    EXPECT_TRUE(frame->cbTipo->hasFocus());
    EXPECT_TRUE(m_hospede.Chamadas.contains("Bloquear(0,1)"));
    EXPECT_TRUE(m_hospede.Chamadas.contains("HabilitarBotoes(0)"));

    Digitar(frame->edRazaoSocial, "ESCRITORIO NOVO");
    Digitar(frame->edEmail, "novo@escritorio.com.br");
    m_hospede.Chamadas.clear();
    frame->BotaoSalvar()->click();

    EXPECT_EQ(Codigos(), (QStringList{"000035", "000001"}));
    EXPECT_EQ(m_banco.Texto("SELECT NO_RAZAO_SOCIAL || '|' || CO_ENDERECO_VIRTUAL_CONTATO FROM SFGTBG02_EMPRESA "
                            "WHERE IC_ESTADO_EMPRESA = 'R'"),
              "ESCRITORIO NOVO|novo@escritorio.com.br");
    EXPECT_EQ(Arvore().EntradaDoNo(Arvore().NoRaiz())->Texto, "ESCRITORIO NOVO");
    EXPECT_EQ(Sistema::ModoEdicao, 2);
    EXPECT_FALSE(frame->BotaoSalvar()->isVisible());
    EXPECT_TRUE(frame->BotaoNovaEmpresa()->isVisible());
    EXPECT_FALSE(frame->Pagina(0)->isEnabled());
    for (const char* chamada : {"Bloquear(1,1)", "HabilitarBotoes(1)", "HabilitarBotaoExcluir(0)"})
        EXPECT_TRUE(m_hospede.Chamadas.contains(chamada)) << chamada;
}

TEST_F(ResponsavelTeste, RespostaNaoNaConfirmacaoNadaGrava)
{
    auto frame = Frame();
    frame->IniciarAlteracao();
    const QStringList antes = Retrato();
    Digitar(frame->edRazaoSocial, "OUTRO NOME");
    m_roteiro->Respostas.enqueue(TBotao::Nao);
    frame->BotaoSalvar()->click();
    EXPECT_EQ(Codigos(), QStringList{"000035"});
    EXPECT_EQ(Retrato(), antes);
    EXPECT_EQ(Sistema::ModoEdicao, 1);
    EXPECT_EQ(frame->edRazaoSocial->text(), "OUTRO NOME");
}

TEST_F(ResponsavelTeste, CancelarVoltaANavegacaoSemGravar)
{
    auto frame = Frame();
    frame->IniciarAlteracao();
    const QStringList antes = Retrato();
    Digitar(frame->edRazaoSocial, "NAO GRAVAR");
    m_hospede.Chamadas.clear();
    frame->BotaoCancelar()->click();

    EXPECT_TRUE(Codigos().isEmpty());
    EXPECT_EQ(Retrato(), antes);
    EXPECT_EQ(Sistema::ModoEdicao, 2);
    EXPECT_TRUE(frame->BotaoNovaEmpresa()->isVisibleTo(frame.get()));
    for (const char* chamada :
         {"Bloquear(1,1)", "MostrarSelecao", "HabilitarBotoes(1)", "HabilitarBotaoExcluir(0)", "AtualizarMenus"})
        EXPECT_TRUE(m_hospede.Chamadas.contains(chamada)) << chamada;
}

// Each rule in its turn: the first failure shows its coded message, focuses
// its field, keeps what the user typed, and nothing is written.
TEST_F(ResponsavelTeste, RegraQueFalhaMostraSeuCodigoEMantemAEntrada)
{
    struct Caso {
        const char* nome;
        std::function<QWidget*(TfrmResponsavel&)> campo;
        QString valor;
        QString codigo;
    };
    const QList<Caso> casos = {
        {"numero", [](TfrmResponsavel& f) -> QWidget* { return f.edNumero; }, "11222333000182", "000021"},
        {"razao social", [](TfrmResponsavel& f) -> QWidget* { return f.edRazaoSocial; }, "AAA COMERCIO", "000177"},
        {"contato", [](TfrmResponsavel& f) -> QWidget* { return f.edContato; }, "JOSE1", "000097"},
        {"ddd", [](TfrmResponsavel& f) -> QWidget* { return f.edDDD; }, "100", "000024"},
        {"telefone", [](TfrmResponsavel& f) -> QWidget* { return f.edTelefone; }, "123456", "000128"},
        {"email", [](TfrmResponsavel& f) -> QWidget* { return f.edEmail; }, "jose@escritorio", "000065"},
        {"logradouro", [](TfrmResponsavel& f) -> QWidget* { return f.edLogradouro; }, "RUA  UM", "000096"},
        {"bairro", [](TfrmResponsavel& f) -> QWidget* { return f.edBairro; }, "", "000095"},
        {"cep", [](TfrmResponsavel& f) -> QWidget* { return f.edCEP; }, "70000000", "000101"},
        {"cidade", [](TfrmResponsavel& f) -> QWidget* { return f.edCidade; }, "GOIANIA-GO", "000094"},
        {"uf", [](TfrmResponsavel& f) -> QWidget* { return f.cbUF->lineEdit(); }, "XX", "000133"},
    };
    const QStringList antes = Retrato();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        m_roteiro->Mostradas.clear();
        auto frame = Frame();
        ASSERT_TRUE(Ativar(*frame));
        frame->IniciarAlteracao();
        auto* campo = static_cast<QLineEdit*>(caso.campo(*frame));
        Digitar(campo, caso.valor);
        const QString digitado = campo->text();

        frame->BotaoSalvar()->click();

        EXPECT_EQ(Codigos(), QStringList{caso.codigo});
        EXPECT_EQ(m_roteiro->Mostradas.first().Tipo, TTipoMensagem::Erro);
        EXPECT_TRUE(campo->hasFocus());
        EXPECT_EQ(campo->text(), digitado);
        EXPECT_EQ(Sistema::ModoEdicao, 1);
        EXPECT_TRUE(frame->BotaoSalvar()->isVisible());
        EXPECT_EQ(Retrato(), antes);
    }
}

TEST_F(ResponsavelTeste, SemTipoEscolhidoOPrimeiroErroEh0129)
{
    auto frame = Frame();
    frame->IniciarAlteracao();
    frame->cbTipo->setCurrentIndex(-1);
    Digitar(frame->edRazaoSocial, "AAA");  // also wrong, but later in the order
    frame->BotaoSalvar()->click();
    EXPECT_EQ(Codigos(), QStringList{"000129"});
}

// The database refuses a statement after others were written, or the commit:
// everything is undone, "0144" is shown instead of a success, and the frame
// stays in its edit with the user's input.
TEST_F(ResponsavelTeste, GravacaoQueFalhaDesfazTudoEContinuaEmEdicao)
{
    struct Caso {
        const char* nome;
        qint64 numero;
        QString falharEm;
        bool falharCommit;
    };
    const QList<Caso> casos = {
        // A new registration: the new row is inserted, the open collection
        // moved, and the old row's removal fails.
        {"no meio da mudanca de inscricao", Inscricoes::Beta, "DELETE FROM SFGTBG02_EMPRESA", false},
        {"commit recusado", Inscricoes::Escritorio, QString(), true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        m_roteiro->Mostradas.clear();
        const QStringList antes = Retrato();
        ConexaoComFalha falha(m_banco.Conexao());
        ConexaoInstalada instalada(falha);
        auto frame = Frame();
        frame->IniciarAlteracao();
        Digitar(frame->edNumero, QString::number(caso.numero));
        frame->SairNumero();
        Digitar(frame->edRazaoSocial, "NOME QUE NAO FICA");
        falha.FalharEm = caso.falharEm;
        falha.FalharCommit = caso.falharCommit;
        falha.Executados.clear();

        frame->BotaoSalvar()->click();

        EXPECT_EQ(Codigos(), (QStringList{"000035", "000144"}));
        EXPECT_EQ(Retrato(), antes);
        EXPECT_FALSE(m_banco.Conexao().InTransaction());
        if (!caso.falharEm.isEmpty()) {
            EXPECT_FALSE(falha.Executados.filter("INSERT INTO SFGTBG02_EMPRESA").isEmpty());
        }
        EXPECT_EQ(Sistema::ModoEdicao, 1);
        EXPECT_TRUE(frame->BotaoSalvar()->isVisibleTo(frame.get()));
        EXPECT_EQ(frame->edRazaoSocial->text(), "NOME QUE NAO FICA");
        EXPECT_EQ(Arvore().Entrada(0)->Inscricao, Inscricoes::Escritorio);
        EXPECT_EQ(Arvore().Entrada(0)->Texto, "ESCRITORIO CENTRAL");
    }
}

// Typing an employer's registration brings its data; saving makes that row
// the responsible party as well, and the tree's root and that employer's
// node follow.
TEST_F(ResponsavelTeste, MudarParaInscricaoDeUmaEmpresa)
{
    auto frame = Frame();
    ASSERT_TRUE(Ativar(*frame));
    frame->IniciarAlteracao();
    frame->edNumero->setFocus();
    Digitar(frame->edNumero, QString::number(Inscricoes::Alfa));
    frame->edRazaoSocial->setFocus();  // leaving the number looks it up
    EXPECT_EQ(frame->edRazaoSocial->text(), "ALFA COMERCIO");

    Digitar(frame->edRazaoSocial, "ALFA NOVA");
    frame->BotaoSalvar()->click();

    EXPECT_EQ(Codigos(), (QStringList{"000035", "000001"}));
    EXPECT_EQ(Retrato().size(), 1);  // the old "R" row is gone
    EXPECT_EQ(m_banco.Texto("SELECT IC_ESTADO_EMPRESA || NO_RAZAO_SOCIAL FROM SFGTBG02_EMPRESA WHERE NU_INSCRICAO = "
                            + QString::number(Inscricoes::Alfa)),
              "AALFA NOVA");
    const EntradaArvore* raiz = Arvore().Entrada(0);
    EXPECT_EQ(raiz->Inscricao, Inscricoes::Alfa);
    EXPECT_EQ(raiz->Tipo, "A");
    EXPECT_EQ(raiz->Texto, "ALFA NOVA");
    EXPECT_EQ(Arvore().EntradaDoNo(NoEmpresa(Inscricoes::Alfa))->Texto, "ALFA NOVA");
}

TEST_F(ResponsavelTeste, CamposAoMudarOuSair)
{
    auto frame = Frame();
    ASSERT_TRUE(Ativar(*frame));
    frame->IniciarAlteracao();

    // Another type clears the number typed under the old mask.
    frame->cbTipo->setCurrentIndex(1);
    EXPECT_EQ(frame->edNumero->Texto(), "");
    EXPECT_EQ(frame->edNumero->maxLength(), 12);
    Digitar(frame->edNumero, "123456789");
    frame->cbTipo->setCurrentIndex(1);
    EXPECT_EQ(frame->edNumero->Texto(), "123456789");  // the same type keeps it

    struct Saida {
        QLineEdit* campo;
        QString digitado;
        QString esperado;  // what the field shows afterwards
    };
    const QList<Saida> saidas = {
        {frame->edNumero, "123456789", "000123456789"},
        {frame->edCEP, "1001000", "01001-000"},
        {frame->edDDD, "61", "0061"},
        {frame->edDDD, "", "0000"},
    };
    for (const Saida& saida : saidas) {
        saida.campo->setFocus();
        Digitar(saida.campo, saida.digitado);
        frame->edRazaoSocial->setFocus();
        EXPECT_EQ(saida.campo->displayText(), saida.esperado) << saida.digitado.toStdString();
    }
    EXPECT_EQ(frame->edNumero->maxLength(), 12);

    // The e-mail field refuses what an address cannot hold.
    Digitar(frame->edEmail, "jo se+1@x.com!");
    EXPECT_EQ(frame->edEmail->text(), "jo se1@x.com");
}

TEST_F(ResponsavelTeste, NovaEmpresaPedeAoHospede)
{
    auto frame = Frame();
    frame->BotaoNovaEmpresa()->click();
    EXPECT_FALSE(frame->BotaoNovaEmpresa()->isEnabled());
    EXPECT_EQ(m_hospede.Chamadas, (QStringList{"HabilitarBotoes(0)", "IniciarNovaEmpresa"}));
}

TEST(ResponsavelSemCadastro, InclusaoCriaARaizDaArvore)
{
    BancoTeste banco;
    RoteiroInstalado roteiro;
    ASSERT_FALSE(Arvore().Montar());
    TfrmResponsavel frame;
    frame.PreencherUF();
    Sistema::ModoEdicao = 0;
    frame.IniciarAlteracao();
    DigitarResponsavel(frame, Inscricoes::Escritorio, "ESCRITORIO CENTRAL");
    frame.BotaoSalvar()->click();

    EXPECT_EQ(roteiro->Codigos(), QStringList{"000035"});
    EXPECT_EQ(banco.Texto("SELECT IC_ESTADO_EMPRESA || NO_RAZAO_SOCIAL || NO_CONTATO FROM SFGTBG02_EMPRESA"),
              "RESCRITORIO CENTRALMARIA SOUZA");
    ASSERT_EQ(Arvore().QuantidadeEntradas(), 1);
    EXPECT_EQ(Arvore().Entrada(0)->Texto, "ESCRITORIO CENTRAL");
    EXPECT_EQ(Arvore().Entrada(0)->Icone, IconeArvore::Responsavel);
    EXPECT_EQ(Sistema::ModoEdicao, 2);
}

// The phone fills its field and the cursor moves on to the e-mail by itself;
// a Tab pressed right after moves once more, as any Tab does (to "&Salvar",
// the e-mail being the last field), and leaves the e-mail as it was.
TEST_F(ResponsavelTeste, TabDepoisDoAvancoAndaMaisUm)
{
    auto frame = Frame();
    frame->IniciarAlteracao();
    ASSERT_TRUE(Ativar(*frame));
    Digitar(frame->edDDD, "0061");
    frame->FocarCampo(frame->edTelefone);
    frame->edTelefone->clear();
    QTest::keyClicks(QApplication::focusWidget(), "32255000");
    EXPECT_TRUE(frame->edEmail->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(frame->BotaoSalvar()->hasFocus()) << QApplication::focusWidget()->objectName().toStdString();
    EXPECT_EQ(frame->edTelefone->text(), "32255000");
    EXPECT_EQ(frame->edEmail->text(), "jose@escritorio.com.br");
}
