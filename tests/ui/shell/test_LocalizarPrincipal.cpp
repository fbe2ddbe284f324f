// The main window's ways to the search and complementary-data screens:
// "&Localizar" selects the node found, the movement tab shows a link's
// complements, and the worker screen's "..." opens the account selection.
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "JanelaTeste.h"
#include "TelasTeste.h"
#include "VigiaModal.h"
#include "base/unSistema.h"
#include "business/unNegocioVinculo.h"
#include "uControlesEdicao.h"
#include "uDadosComplementares.h"
#include "uFrameComplementosPainel.h"
#include "uFramesPrincipal.h"
#include "uFuncionarios.h"
#include "uLocalizar.h"
#include "uSaldoRecisorio.h"
#include "uSortStringGrid.h"

namespace {

using namespace Inscricoes;

constexpr qint64 PisMaria = 12034567899;

class LocalizarPrincipal : public JanelaTeste {
protected:
    void SetUp() override
    {
        CadastroUsual();
        m_cadastro.Empregado(PisMaria, "D'AVILA MARIA");
        m_cadastro.Vinculo({1, Beta, PisMaria, 1, "2011-02-03"}, 0);
        Abrir();
    }

    // Answers the register search: the key's option, "Procurar Por:", the content, then "&Fechar".
    static VigiaModal::Acao Pesquisar(const char* chave, bool trabalhador, const QString& conteudo)
    {
        return [=](QWidget* janela) {
            auto* tela = qobject_cast<TfrmLocalizar*>(janela);
            if (!tela) {
                VigiaModal::AcaoPadrao(janela);
                return;
            }
            tela->findChild<QRadioButton*>(QString::fromLatin1(chave))->click();
            if (trabalhador && tela->rbTrabalhador->isEnabled())
                tela->rbTrabalhador->click();
            Digitar(tela->edConteudo, conteudo);
            tela->btnLocalizar->click();
            tela->btnFechar->click();
        };
    }

    TfrmDadosComplementares& Complementos()
    {
        return static_cast<TFrameComplementosPainel&>(m_janela->Painel().Frame(TFrameDireito::DadosComplementares))
            .Frame();
    }
};

}  // namespace

TEST_F(LocalizarPrincipal, LocalizarSelecionaOTrabalhadorPeloNomeOuPeloPis)
{
    {
        VigiaModal vigia(Pesquisar("rbNome", true, QStringLiteral("D'AV")));
        Acao("actLocalizar")->trigger();
        EXPECT_EQ(vigia.Vistas, QStringList{QStringLiteral("TfrmLocalizar")});
    }
    EXPECT_EQ(Selecionado(), QStringLiteral("D'AVILA MARIA"));
    EXPECT_EQ(Arvore().EntradaDoNo(m_janela->NoSelecionado())->Inscricao, Beta);
    EXPECT_TRUE(m_janela->Painel().EstaVisivel(TFrameDireito::Trabalhador));
    EXPECT_TRUE(Botao("btnLocalizar")->isEnabled());  // unlocked again

    // On the movement tab the link found shows its complements.
    m_janela->MudarAba(TAbaPrincipal::Movimento);
    Selecionar("ESCRITORIO");
    {
        VigiaModal vigia(Pesquisar("rbPIS", false, QString::number(PisBia)));
        Botao("btnLocalizar")->click();
    }
    EXPECT_EQ(Selecionado(), QStringLiteral("BIA"));
    EXPECT_TRUE(m_janela->Painel().EstaVisivel(TFrameDireito::DadosComplementares));
    EXPECT_TRUE(Complementos().lblTrabalhador->text().endsWith(QStringLiteral(" - BIA")));
}

TEST_F(LocalizarPrincipal, LocalizarEmpresaOuResponsavelPeloCnpj)
{
    {
        VigiaModal vigia(Pesquisar("rbCNPJ", false, QString::number(Gama)));
        Acao("actLocalizar")->trigger();
    }
    EXPECT_EQ(Selecionado(), QStringLiteral("GAMA"));
    // The responsible party that employs nobody is the root.
    {
        VigiaModal vigia(Pesquisar("rbCNPJ", false, QString::number(Escritorio)));
        Acao("actLocalizar")->trigger();
    }
    EXPECT_EQ(Selecionado(), QStringLiteral("ESCRITORIO"));
    // Nothing found leaves the selection alone.
    Selecionar("ALFA");
    {
        VigiaModal vigia(Pesquisar("rbCNPJ", false, QStringLiteral("11111111000191")));
        Acao("actLocalizar")->trigger();
    }
    EXPECT_EQ(Selecionado(), QStringLiteral("ALFA"));
    EXPECT_TRUE(m_roteiro->Codigos().contains(QStringLiteral("990092")));
}

TEST_F(LocalizarPrincipal, AbrirDadosComplementaresDeUmVinculo)
{
    const TChaveVinculo maria{1, Beta, PisMaria, 1, Datas::Codificar(2011, 2, 3)};
    ASSERT_TRUE(m_janela->AbrirDadosComplementares(maria));
    EXPECT_EQ(m_janela->Aba(), TAbaPrincipal::Movimento);
    EXPECT_EQ(Selecionado(), QStringLiteral("D'AVILA MARIA"));
    EXPECT_TRUE(m_janela->Painel().EstaVisivel(TFrameDireito::DadosComplementares));
    EXPECT_EQ(Complementos().lblTrabalhador->text(), QStringLiteral("120.34567.89-9 - D'AVILA MARIA"));
    EXPECT_TRUE(Complementos().btnNovoComplemento->isEnabled());

    // Asked again for the link already shown, it is still shown.
    ASSERT_TRUE(m_janela->AbrirDadosComplementares(maria));
    EXPECT_TRUE(m_janela->Painel().EstaVisivel(TFrameDireito::DadosComplementares));

    // A closed link shows its complements without the commands that change them.
    ASSERT_TRUE(m_janela->AbrirDadosComplementares({1, Beta, PisCaio, 1, Datas::Codificar(2019, 5, 6)}));
    EXPECT_FALSE(Complementos().btnNovoComplemento->isEnabled());
    EXPECT_FALSE(Complementos().BotaoExcluir()->isEnabled());

    EXPECT_FALSE(m_janela->AbrirDadosComplementares({1, Gama, PisMaria, 1, Datas::Codificar(2011, 2, 3)}));
}

TEST_F(LocalizarPrincipal, ReticenciasDoTrabalhadorEscolhemAsContas)
{
    const ChaveVinculo maria{1, Beta, PisMaria, 1, "2011-02-03"};
    m_cadastro.Conta(maria, 501, "MARIA D AVILA", 0, 0, 150);
    m_banco.Exec("UPDATE SFGTBG10_CONTA_EMPREGADO_FGTS SET NU_SITUACAO_PIS = 1 WHERE NU_EMPREGADO_TIRVA = 501");
    m_cadastro.Conta(maria, 502, "MARIA D AVILA");  // PIS situation 2, balance 100
    Selecionar("D'AVILA MARIA");
    auto& trabalhador =
        static_cast<TFrameTrabalhadorPainel&>(m_janela->Painel().Frame(TFrameDireito::Trabalhador)).Frame();
    ASSERT_TRUE(static_cast<bool>(trabalhador.EscolherContasSaldo));

    VigiaModal vigia([](QWidget* janela) {
        auto* tela = qobject_cast<TfrmSaldoRecisorio*>(janela);
        ASSERT_NE(tela, nullptr);
        ASSERT_EQ(tela->grdContas->rowCount(), 2);
        tela->grdContas->selectRow(1);
        tela->btnSelecionar->click();
    });
    EXPECT_TRUE(trabalhador.SelecionarContas());
    EXPECT_EQ(vigia.Vistas, QStringList{QStringLiteral("TfrmSaldoRecisorio")});
    EXPECT_DOUBLE_EQ(trabalhador.edSaldoTirva->Valor(), 250);
}
