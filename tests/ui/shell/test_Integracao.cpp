// The main window with its real entry frames, used as a user would: the
// frame of each node, the commands that start and end an edit, inclusion,
// alteration, cancel and deletion, and the tree kept in step.

#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "JanelaTeste.h"
#include "base/unSistema.h"
#include "uControlesEdicao.h"
#include "uEmpresas.h"
#include "uFuncionarios.h"
#include "uResponsavel.h"

namespace {

using namespace Inscricoes;

constexpr qint64 PisNovo = 12034567899;

void Digitar(QLineEdit* campo, const QString& texto)
{
    campo->setFocus(Qt::MouseFocusReason);
    campo->clear();
    campo->setCursorPosition(0);
    QTest::keyClicks(campo, texto);
}

void Escolher(QComboBox* lista, const QString& codigo)
{
    for (int i = 0; i < lista->count(); ++i) {
        if (TfrmFuncionarios::CodigoItem(lista->itemText(i)) == codigo) {
            lista->setCurrentIndex(i);
            return;
        }
    }
    ADD_FAILURE() << "no item " << codigo.toStdString() << " in " << lista->objectName().toStdString();
}

// The usual register, in a window on screen.
class Integracao : public JanelaTeste {
protected:
    void SetUp() override
    {
        CadastroUsual();
        Abrir();
        m_janela->show();
    }
    void TearDown() override { m_janela->hide(); }

    template <class T>
    T* Visivel()
    {
        auto* frame = qobject_cast<T*>(m_janela->Painel().Visivel() ? m_janela->Painel().Visivel()->Janela()
                                                                     : nullptr);
        EXPECT_NE(frame, nullptr) << T::staticMetaObject.className();
        return frame;
    }

    // The window usable again after an edit.
    void ConferirDestravada()
    {
        EXPECT_TRUE(m_janela->ArvoreVisual().isEnabled());
        EXPECT_TRUE(m_janela->findChild<QTabBar*>("tabPrincipal")->isEnabled());
        EXPECT_EQ(Sistema::ModoEdicao, 2);
    }
    void ConferirTravada()
    {
        EXPECT_FALSE(m_janela->ArvoreVisual().isEnabled());
        EXPECT_FALSE(m_janela->findChild<QTabBar*>("tabPrincipal")->isEnabled());
        EXPECT_TRUE(m_janela->Painel().isEnabled());
    }
    int IconeDe(const QString& texto) { return Arvore().EntradaDoNo(No(texto))->Icone; }
};

TEST_F(Integracao, CadaNoMostraSeuFrameComOsDados)
{
    auto* responsavel = Visivel<TfrmResponsavel>();
    ASSERT_NE(responsavel, nullptr);
    EXPECT_EQ(responsavel->edRazaoSocial->text(), "ESCRITORIO");
    EXPECT_TRUE(responsavel->BotaoAlterar()->isEnabled());
    EXPECT_TRUE(responsavel->BotaoNovaEmpresa()->isEnabled());

    Selecionar("ALFA");
    auto* empresa = Visivel<TfrmEmpresas>();
    ASSERT_NE(empresa, nullptr);
    EXPECT_EQ(empresa->edRazaoSocial->text(), "ALFA");
    EXPECT_EQ(empresa->cbCNAE->currentText(), "4711302");
    EXPECT_TRUE(empresa->BotaoAlterar()->isEnabled());
    EXPECT_TRUE(empresa->BotaoNovoTrabalhador()->isEnabled());

    // An employer whose links are all closed: no alteration, deletion still.
    Selecionar("BETA");
    EXPECT_EQ(empresa->edRazaoSocial->text(), "BETA");
    EXPECT_FALSE(empresa->BotaoAlterar()->isEnabled());
    EXPECT_TRUE(empresa->BotaoExcluir()->isEnabled());

    Selecionar("ANA");
    auto* trabalhador = Visivel<TfrmFuncionarios>();
    ASSERT_NE(trabalhador, nullptr);
    EXPECT_EQ(trabalhador->edNome->text(), "ANA");
    EXPECT_TRUE(trabalhador->BotaoAlterar()->isEnabled());
    EXPECT_TRUE(trabalhador->BotaoExcluir()->isEnabled());
    // The link's balance-occurrence listing.
    EXPECT_TRUE(trabalhador->btnOcorrencia->isEnabled());

    Selecionar("CAIO");
    EXPECT_EQ(trabalhador->edNome->text(), "CAIO");
    EXPECT_FALSE(trabalhador->BotaoAlterar()->isEnabled());
    EXPECT_FALSE(trabalhador->btnOcorrencia->isEnabled());

    // On the movement tab the employer is only shown.
    m_janela->MudarAba(TAbaPrincipal::Movimento);
    Selecionar("ALFA");
    ASSERT_EQ(Visivel<TfrmEmpresas>(), empresa);
    EXPECT_EQ(empresa->edRazaoSocial->text(), "ALFA");
    EXPECT_FALSE(empresa->BotaoAlterar()->isEnabled());
    EXPECT_FALSE(empresa->BotaoExcluir()->isEnabled());
    EXPECT_FALSE(empresa->BotaoNovoTrabalhador()->isEnabled());
    EXPECT_TRUE(m_roteiro->Mostradas.isEmpty());
}

TEST_F(Integracao, AlterarPeloMenuECancelarDestrava)
{
    Selecionar("ALFA");
    auto* empresa = Visivel<TfrmEmpresas>();
    ASSERT_NE(empresa, nullptr);
    Acao("actAlterar")->trigger();
    EXPECT_EQ(Sistema::ModoEdicao, 1);
    EXPECT_TRUE(empresa->EmEdicao());
    ConferirTravada();
    for (QAction* menu : m_janela->menuBar()->actions())
        EXPECT_FALSE(menu->isEnabled()) << menu->text().toStdString();

    Digitar(empresa->edRazaoSocial, "ALFA DESCARTADA");
    empresa->BotaoCancelar()->click();
    ConferirDestravada();
    EXPECT_FALSE(empresa->EmEdicao());
    EXPECT_EQ(empresa->edRazaoSocial->text(), "ALFA");
    EXPECT_EQ(m_banco.Texto("SELECT NO_RAZAO_SOCIAL FROM SFGTBG02_EMPRESA WHERE NU_INSCRICAO = "
                            + QString::number(Alfa)),
              "ALFA");
    EXPECT_EQ(Selecionado(), "ALFA");
}

TEST_F(Integracao, AlterarEmpresaRenomeiaONo)
{
    Selecionar("ALFA");
    auto* empresa = Visivel<TfrmEmpresas>();
    ASSERT_NE(empresa, nullptr);
    Acao("actAlterar")->trigger();

    // A rule that fails keeps the edit going, with the window locked.
    Digitar(empresa->edRazaoSocial, "AAA");
    empresa->BotaoSalvar()->click();
    EXPECT_EQ(m_roteiro->Codigos(), QStringList{"100177"});
    EXPECT_TRUE(empresa->EmEdicao());
    EXPECT_EQ(empresa->edRazaoSocial->text(), "AAA");
    ConferirTravada();

    Digitar(empresa->edRazaoSocial, "ACME ALFA COMERCIO");
    m_roteiro->Respostas.enqueue(TBotao::Sim);
    empresa->BotaoSalvar()->click();

    EXPECT_TRUE(m_roteiro->Codigos().contains("100001")) << m_roteiro->Codigos().join(' ').toStdString();
    ConferirDestravada();
    EXPECT_EQ(m_banco.Texto("SELECT NO_RAZAO_SOCIAL FROM SFGTBG02_EMPRESA WHERE NU_INSCRICAO = "
                            + QString::number(Alfa)),
              "ACME ALFA COMERCIO");
    EXPECT_EQ(Vista().mid(0, 2), (QStringList{"ESCRITORIO", "  ACME ALFA COMERCIO"}));
}

TEST_F(Integracao, NovaEmpresaPeloMenuEntraNaArvore)
{
    Acao("actEmpresa")->trigger();
    auto* empresa = Visivel<TfrmEmpresas>();
    ASSERT_NE(empresa, nullptr);
    EXPECT_EQ(Sistema::ModoEdicao, 0);
    ConferirTravada();

    empresa->cbTipo->setCurrentIndex(0);
    Digitar(empresa->edNumero, "11444777000161");
    Digitar(empresa->edRazaoSocial, "DELTA SERVICOS");
    Digitar(empresa->edLogradouro, "RUA DAS FLORES 10");
    Digitar(empresa->edBairro, "CENTRO");
    Digitar(empresa->edCidade, "BRASILIA");
    Digitar(empresa->cbUF->lineEdit(), "DF");
    Digitar(empresa->edCEP, "70040010");
    Digitar(empresa->edDDD, "0061");
    Digitar(empresa->edTelefone, "32255000");
    Digitar(empresa->cbCNAE->lineEdit(), "4711302");
    Digitar(empresa->cbFPAS->lineEdit(), "507");
    empresa->cbSimples->setCurrentIndex(0);
    m_roteiro->Respostas.enqueue(TBotao::Sim);
    empresa->BotaoSalvar()->click();

    EXPECT_TRUE(m_roteiro->Codigos().contains("100078")) << m_roteiro->Codigos().join(' ').toStdString();
    ConferirDestravada();
    EXPECT_EQ(Vista(), (QStringList{"ESCRITORIO", "  ALFA", "    ANA", "    BIA", "  BETA", "    CAIO",
                                    "  DELTA SERVICOS", "  GAMA"}));
    EXPECT_EQ(IconeDe("DELTA SERVICOS"), IconeArvore::Empresa);
    Selecionar("DELTA SERVICOS");
    EXPECT_EQ(Visivel<TfrmEmpresas>()->edRazaoSocial->text(), "DELTA SERVICOS");
}

TEST_F(Integracao, NovoTrabalhadorPeloMenuEntraNaArvore)
{
    Selecionar("GAMA");
    Acao("actTrabalhador")->trigger();
    auto* f = Visivel<TfrmFuncionarios>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Sistema::ModoEdicao, 0);
    ConferirTravada();

    f->edPIS->DefinirTexto(QString::number(PisNovo));
    f->edNome->setFocus();
    Escolher(f->cbCategoria, "01");
    f->edNome->setText("MARIA DA SILVA");
    Escolher(f->cbSexo, "2");
    Escolher(f->cbGrauInstrucao, "07");
    f->edCPF->DefinirTexto("12345678909");
    f->cbCBO->SelecionarTexto("004110");
    f->edCTPS->setText("1234567");
    f->edSerie->setText("12345");
    f->edNascimento->DefinirData(Datas::Codificar(1985, 6, 15));
    f->edAdmissao->DefinirData(Datas::Codificar(2010, 3, 1));
    f->edDataMovimentacao->DefinirData(Datas::Codificar(2023, 5, 10));
    f->cbMovimentacao->SelecionarTexto("I1");
    Escolher(f->cbTipoAviso, "2");
    f->edHoras->setText("44");
    Escolher(f->cbSaque, "01");
    f->edDDDCelular->setText("61");
    f->edCelular->setText("912345678");
    f->edRemuneracaoAnterior->DefinirValor(2500);
    f->edRemuneracaoRescisao->DefinirValor(800);
    f->edValorAviso->DefinirValor(2500);
    f->cbPensao->setCurrentIndex(0);
    f->edSaldoEmpresa->DefinirValor(10000);
    f->edBanco->setText("001");
    f->edAgencia->setText("1234");
    f->edConta->setText("567890");
    m_roteiro->Respostas.enqueue(TBotao::Sim);
    f->BotaoSalvar()->click();

    EXPECT_TRUE(m_roteiro->Codigos().contains("400078")) << m_roteiro->Codigos().join(' ').toStdString();
    ConferirDestravada();
    EXPECT_EQ(m_banco.Numero("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = "
                             + QString::number(PisNovo)),
              1);
    const QStringList vista = Vista();
    ASSERT_EQ(vista.last(), "    MARIA DA SILVA");
    EXPECT_EQ(vista[vista.size() - 2], "  GAMA");
    EXPECT_EQ(IconeDe("MARIA DA SILVA"), IconeArvore::Vinculo);
    EXPECT_EQ(IconeDe("GAMA"), IconeArvore::Empresa);
}

TEST_F(Integracao, ExcluirPeloMenu)
{
    // A participating link goes: its employer no longer takes part.
    Selecionar("BIA");
    ASSERT_EQ(IconeDe("ALFA"), IconeArvore::EmpresaParticipando);
    m_roteiro->Respostas.enqueue(TBotao::Sim);
    Acao("actExcluir")->trigger();
    EXPECT_EQ(m_roteiro->Codigos().first(), "400036");
    EXPECT_EQ(m_banco.Numero("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = "
                             + QString::number(PisBia)),
              0);
    EXPECT_EQ(IconeDe("ALFA"), IconeArvore::Empresa);
    EXPECT_EQ(Vista().mid(0, 4), (QStringList{"ESCRITORIO", "  ALFA", "    ANA", "  BETA"}));
    ConferirDestravada();

    // An employer without links.
    m_roteiro->Mostradas.clear();
    Selecionar("GAMA");
    m_roteiro->Respostas.enqueue(TBotao::Sim);
    Acao("actExcluir")->trigger();
    EXPECT_EQ(m_roteiro->Codigos(), (QStringList{"100036", "100068"}));
    EXPECT_EQ(m_banco.Numero("SELECT COUNT(*) FROM SFGTBG02_EMPRESA WHERE NU_INSCRICAO = "
                             + QString::number(Gama)),
              0);
    EXPECT_FALSE(Vista().contains("  GAMA"));
    ConferirDestravada();
}

// "&Nova Empresa" of the responsible party's frame goes through the window.
TEST_F(Integracao, NovaEmpresaDoFrameDoResponsavel)
{
    auto* responsavel = Visivel<TfrmResponsavel>();
    ASSERT_NE(responsavel, nullptr);
    responsavel->BotaoNovaEmpresa()->click();
    auto* empresa = Visivel<TfrmEmpresas>();
    ASSERT_NE(empresa, nullptr);
    EXPECT_TRUE(empresa->EmEdicao());
    EXPECT_EQ(Sistema::ModoEdicao, 0);
    ConferirTravada();
    empresa->BotaoCancelar()->click();
    ConferirDestravada();
    EXPECT_TRUE(responsavel->BotaoNovaEmpresa()->isEnabled());
}

}  // namespace
