// The tree and the right panel stay in step through every save: after an
// inclusion the new node is selected and shown, an alteration renames the
// node the panel shows, a deletion removes only it; each time the tree's
// texts are those a fresh build from the database gives.

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "JanelaTeste.h"
#include "TelasTeste.h"
#include "base/unSistema.h"
#include "uControlesEdicao.h"
#include "uEmpresas.h"
#include "uEntrada.h"
#include "uFuncionarios.h"
#include "uResponsavel.h"

namespace {

using namespace Inscricoes;

constexpr qint64 PisNovo = 12034567899;

class ArvoreEPainel : public JanelaTeste {
protected:
    void TearDown() override
    {
        if (m_janela)
            m_janela->hide();
    }

    void AbrirNaTela()
    {
        Abrir();
        m_janela->show();
    }

    // The tree as a new build from the database shows it.
    QStringList VistaDoBanco() const
    {
        TArvore nova;
        if (!nova.Montar())
            return {};
        QStringList linhas;
        std::function<void(int, int)> descer = [&](int no, int nivel) {
            linhas << QString(nivel * 2, QLatin1Char(' ')) + nova.EntradaDoNo(no)->Texto;
            for (int filho : nova.Filhos(no))
                descer(filho, nivel + 1);
        };
        descer(nova.NoRaiz(), 0);
        return linhas;
    }

    // The name in the frame the panel shows.
    QString NomeNoPainel() const
    {
        TFramePainel* visivel = m_janela->Painel().Visivel();
        QWidget* frame = visivel ? visivel->Janela() : nullptr;
        if (auto* empresa = qobject_cast<TfrmEmpresas*>(frame))
            return empresa->edRazaoSocial->text();
        if (auto* responsavel = qobject_cast<TfrmResponsavel*>(frame))
            return responsavel->edRazaoSocial->text();
        if (auto* trabalhador = qobject_cast<TfrmFuncionarios*>(frame))
            return trabalhador->edNome->text();
        return QString();
    }

    // Selected node, panel and database agree, the window usable again.
    void ConferirEmPasso(const QString& nome)
    {
        EXPECT_EQ(Selecionado(), nome);
        EXPECT_EQ(NomeNoPainel(), nome);
        EXPECT_EQ(Vista(), VistaDoBanco());
        EXPECT_EQ(Sistema::ModoEdicao, 2);
        EXPECT_TRUE(m_janela->ArvoreVisual().isEnabled());
    }

    template <class T>
    T* Visivel() const
    {
        TFramePainel* visivel = m_janela->Painel().Visivel();
        return qobject_cast<T*>(visivel ? visivel->Janela() : nullptr);
    }

    void Clicar(QPushButton* botao, TBotao resposta = TBotao::Sim)
    {
        ASSERT_TRUE(botao->isVisible() && botao->isEnabled()) << botao->objectName().toStdString();
        m_roteiro->Respostas.enqueue(resposta);
        QTest::mouseClick(botao, Qt::LeftButton);
        m_roteiro->Respostas.clear();
    }
};

void PreencherTrabalhador(TfrmFuncionarios& f, qint64 pis, const QString& nome)
{
    f.edPIS->DefinirTexto(QString::number(pis));
    f.edNome->setFocus();
    Escolher(f.cbCategoria, "01");
    Digitar(f.edNome, nome);
    Escolher(f.cbSexo, "2");
    Escolher(f.cbGrauInstrucao, "07");
    f.edCPF->DefinirTexto("12345678909");
    f.cbCBO->SelecionarTexto("004110");
    f.edCTPS->setText("1234567");
    f.edSerie->setText("12345");
    f.edNascimento->DefinirData(Datas::Codificar(1985, 6, 15));
    f.edAdmissao->DefinirData(Datas::Codificar(2010, 3, 1));
    f.edDataMovimentacao->DefinirData(Datas::Codificar(2023, 5, 10));
    f.cbMovimentacao->SelecionarTexto("I1");
    Escolher(f.cbTipoAviso, "2");
    f.edHoras->setText("44");
    Escolher(f.cbSaque, "01");
    f.edDDDCelular->setText("61");
    f.edCelular->setText("912345678");
    f.edRemuneracaoAnterior->DefinirValor(2500);
    f.edRemuneracaoRescisao->DefinirValor(800);
    f.edValorAviso->DefinirValor(2500);
    f.cbPensao->setCurrentIndex(0);
    f.edSaldoEmpresa->DefinirValor(10000);
    f.edBanco->setText("001");
    f.edAgencia->setText("1234");
    f.edConta->setText("567890");
}

}  // namespace

// The new employer is selected and shown; "Alterar" and "Excluir" of the
// frame then act on it, never on the root.
TEST_F(ArvoreEPainel, EmpresaIncluidaAlteradaEExcluida)
{
    CadastroUsual();
    AbrirNaTela();
    auto* responsavel = Visivel<TfrmResponsavel>();
    ASSERT_NE(responsavel, nullptr);
    QTest::mouseClick(responsavel->BotaoNovaEmpresa(), Qt::LeftButton);
    auto* empresa = Visivel<TfrmEmpresas>();
    ASSERT_NE(empresa, nullptr);
    DigitarEmpresa(*empresa, 1, 11444777000161, "DELTA SERVICOS");
    Clicar(empresa->BotaoSalvar());
    ASSERT_TRUE(m_roteiro->Codigos().contains("100078")) << m_roteiro->Codigos().join(' ').toStdString();
    ConferirEmPasso("DELTA SERVICOS");
    EXPECT_EQ(Visivel<TfrmEmpresas>(), empresa);

    Clicar(empresa->BotaoAlterar());
    Digitar(empresa->edRazaoSocial, "DELTA SERVICOS GERAIS");
    Clicar(empresa->BotaoSalvar());
    ConferirEmPasso("DELTA SERVICOS GERAIS");
    EXPECT_EQ(Vista().first(), "ESCRITORIO");

    m_roteiro->Mostradas.clear();
    Clicar(empresa->BotaoExcluir());
    EXPECT_EQ(m_roteiro->Codigos(), (QStringList{"100036", "100068"}));
    EXPECT_EQ(Vista(), VistaDoBanco());
    EXPECT_EQ(Vista(), (QStringList{"ESCRITORIO", "  ALFA", "    ANA", "    BIA", "  BETA", "    CAIO", "  GAMA"}));
    EXPECT_EQ(NomeNoPainel(), Selecionado());
}

TEST_F(ArvoreEPainel, TrabalhadorIncluidoAlteradoEExcluido)
{
    CadastroUsual();
    AbrirNaTela();
    Selecionar("GAMA");
    auto* empresa = Visivel<TfrmEmpresas>();
    ASSERT_NE(empresa, nullptr);
    QTest::mouseClick(empresa->BotaoNovoTrabalhador(), Qt::LeftButton);
    auto* trabalhador = Visivel<TfrmFuncionarios>();
    ASSERT_NE(trabalhador, nullptr);
    PreencherTrabalhador(*trabalhador, PisNovo, "MARIA DA SILVA");
    Clicar(trabalhador->BotaoSalvar());
    ASSERT_TRUE(m_roteiro->Codigos().contains("400078")) << m_roteiro->Codigos().join(' ').toStdString();
    ConferirEmPasso("MARIA DA SILVA");

    Clicar(trabalhador->BotaoAlterar());
    Digitar(trabalhador->edNome, "MARIA SOUZA");
    Clicar(trabalhador->BotaoSalvar());
    ConferirEmPasso("MARIA SOUZA");

    Clicar(trabalhador->BotaoExcluir());
    EXPECT_EQ(Vista(), VistaDoBanco());
    EXPECT_FALSE(Vista().contains("    MARIA SOUZA"));
    EXPECT_EQ(NomeNoPainel(), Selecionado());
}

// The responsible party registered on the first run is the root the window
// shows; renaming it renames the root and nothing else.
TEST_F(ArvoreEPainel, ResponsavelIncluidoEAlterado)
{
    {
        TfrmEntrada entrada;
        ASSERT_TRUE(Ativar(entrada));
        entrada.rbCadastrarResponsavel->setChecked(true);
        QTest::mouseClick(entrada.findChild<QPushButton*>("btnAvancar"), Qt::LeftButton);
        ASSERT_NE(entrada.FrameResponsavel(), nullptr);
        DigitarResponsavel(*entrada.FrameResponsavel(), Escritorio, "ESCRITORIO CENTRAL");
        m_roteiro->Respostas.enqueue(TBotao::Sim);
        QTest::mouseClick(entrada.findChild<QPushButton*>("btnAvancar"), Qt::LeftButton);
        ASSERT_EQ(entrada.result(), QDialog::Accepted) << m_roteiro->Codigos().join(' ').toStdString();
    }
    m_cadastro.Empresa(1, Alfa, "ALFA", "E");
    AbrirNaTela();
    ConferirEmPasso("ESCRITORIO CENTRAL");

    Selecionar("ALFA");
    Selecionar("ESCRITORIO CENTRAL");
    auto* responsavel = Visivel<TfrmResponsavel>();
    ASSERT_NE(responsavel, nullptr);
    Clicar(responsavel->BotaoAlterar());
    Digitar(responsavel->edRazaoSocial, "ESCRITORIO NORTE");
    Clicar(responsavel->BotaoSalvar());
    ConferirEmPasso("ESCRITORIO NORTE");
    EXPECT_EQ(Vista(), (QStringList{"ESCRITORIO NORTE", "  ALFA"}));
}
