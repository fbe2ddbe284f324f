// The movement as a clerk runs it in the main window: the opening frame, the
// movement commands on the tree, the simulation window with its details, and
// the closing with the declaration box and the progress screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "ApoioProgresso.h"
#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "Datilografo.h"
#include "ImpressaoQt.h"
#include "TelasTeste.h"
#include "VigiaModal.h"
#include "base/unSistema.h"
#include "movement/unSimulacao.h"
#include "navigation/UnArvore.h"
#include "uAbreMovimento.h"
#include "uArvoreVisual.h"
#include "uControlesEdicao.h"
#include "uDeclaracaoFechamento.h"
#include "uDetalhesRecolEmp.h"
#include "uPrincipal.h"
#include "uProgImporta.h"
#include "uSimulaMovimento.h"
#include "uSortStringGrid.h"

using namespace Movimento;

namespace {

class TelasMovimento : public ::testing::Test {
protected:
    TelasMovimento() : dados(banco)
    {
        dados.Responsavel();
        dados.Empresa(Alfa, QStringLiteral("ALFA"));
        a.Estado = 0;
        a.Nome = QStringLiteral("ANA DA SILVA");
        b = a;
        b.Chave.PIS = 17098765439;
        b.Nome = QStringLiteral("BIA SOUZA");
        dados.Vinculo(a);
        dados.Vinculo(b);
        dados.IndiceProRata(Dia(2015, 3, 1), Pagamento());
        Sistema::DataPagamentoRecolhimento = DataNula;
    }
    ~TelasMovimento() override
    {
        janela.reset();
        Sistema::DataPagamentoRecolhimento = DataNula;
    }

    void Abrir()
    {
        janela = std::make_unique<TfrmPrincipal>();
        janela->MudarAba(TAbaPrincipal::Movimento);
        janela->SelecionarNo(Arvore().NoRaiz());
    }
    TfrmAbreMovimento& Frame()
    {
        return *static_cast<TfrmAbreMovimento*>(janela->Painel().Frame(TFrameDireito::AberturaMovimento).Janela());
    }
    int Icone(const TVinculoTeste& v)
    {
        const TChaveVinculo& k = v.Chave;
        Arvore().LocalizarVinculo(k.TipoInscricao, k.Inscricao, k.PIS, k.Categoria, k.Admissao, QStringLiteral("F"));
        return Arvore().Atual().Icone;
    }
    int IconeEmpresa()
    {
        Arvore().LocalizarEmpresa(Alfa);
        return Arvore().Atual().Icone;
    }
    QStringList Codigos() { return CodigosMostrados(*roteiro); }
    void AbrirRecolhimento()
    {
        Frame().BotaoNovaAbertura()->click();
        Digitar(Frame().CampoData(), QStringLiteral("06032015"));
        roteiro->Respostas.enqueue(TBotao::Nao);  // no balance complement now
        Frame().BotaoSalvar()->click();
    }

    BancoTeste banco;
    Dados dados;
    Caixa caixa;
    InterfaceInstalada roteiro;
    TVinculoTeste a;
    TVinculoTeste b;
    std::unique_ptr<TfrmPrincipal> janela;
};

TEST_F(TelasMovimento, AbrirMarcarSimularEFechar)
{
    Abrir();
    ASSERT_TRUE(Frame().isVisibleTo(&janela->Painel()));
    EXPECT_FALSE(Frame().BotaoSimulacao()->isEnabled());

    // "&Nova Abertura" locks the tree while the date is typed.
    Frame().BotaoNovaAbertura()->click();
    EXPECT_FALSE(janela->ArvoreVisual().isEnabled());
    EXPECT_TRUE(Frame().CampoData()->isEnabled());
    Digitar(Frame().CampoData(), QStringLiteral("06032015"));
    roteiro->Respostas.enqueue(TBotao::Nao);
    Frame().BotaoSalvar()->click();
    // The question names the first link it would open, and why it asks.
    ASSERT_EQ(Codigos(), QStringList{QStringLiteral("FE0720")});
    EXPECT_TRUE(roteiro->Mostradas.first().Texto.contains(QStringLiteral("ANA DA SILVA (PIS 123.45678.91-9)")))
        << roteiro->Mostradas.first().Texto.toStdString();
    EXPECT_TRUE(roteiro->Mostradas.first().Texto.contains("multa rescisória"));
    EXPECT_TRUE(janela->ArvoreVisual().isEnabled());
    EXPECT_FALSE(Frame().EmEdicao());
    EXPECT_TRUE(Frame().BotaoSimulacao()->isEnabled());
    EXPECT_EQ(Sistema::DataPagamentoRecolhimento, Pagamento());

    // "Marcar Participação" on the root: every link goes in, with its icon.
    roteiro->Mostradas.clear();
    janela->findChild<QAction*>(QStringLiteral("actMarcar"))->trigger();
    EXPECT_TRUE(Codigos().isEmpty()) << Codigos().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(Icone(a), IconeArvore::VinculoParticipando);
    EXPECT_EQ(Icone(b), IconeArvore::VinculoParticipando);
    EXPECT_EQ(IconeEmpresa(), IconeArvore::EmpresaParticipando);

    // The simulation window: one employer, its two workers.
    int empresas = -1;
    int trabalhadores = -1;
    QString valor;
    {
        VigiaModal vigia([&](QWidget* janelaModal) {
            if (auto* simulacao = qobject_cast<TfrmSimulaMovimento*>(janelaModal)) {
                empresas = simulacao->GradeEmpresas()->rowCount();
                valor = simulacao->GradeEmpresas()->Celula(3, 0);
                simulacao->Abas()->setCurrentIndex(1);
                trabalhadores = simulacao->GradeTrabalhadores()->rowCount();
                simulacao->accept();
            } else {
                VigiaModal::AcaoPadrao(janelaModal);
            }
        });
        Frame().BotaoSimulacao()->click();
    }
    EXPECT_EQ(empresas, 1);
    EXPECT_EQ(trabalhadores, 2);
    EXPECT_EQ(valor, QStringLiteral("11.320,00"));

    // The closing: the declaration ticked, the file built and sent on the worker.
    roteiro->Mostradas.clear();
    QStringList vistas;
    {
        VigiaModal vigia([&](QWidget* janelaModal) {
            if (auto* declaracao = qobject_cast<TfrmDeclaracaoFechamento*>(janelaModal)) {
                declaracao->Declaracao()->setChecked(true);
                declaracao->BotaoOK()->click();
            }
            else if (!qobject_cast<TfrmProgImporta*>(janelaModal))
                VigiaModal::AcaoPadrao(janelaModal);
        });
        Frame().BotaoFechamento()->click();
        vistas = vigia.Vistas;
    }
    EXPECT_EQ(vistas, (QStringList{QStringLiteral("TfrmDeclaracaoFechamento"), QStringLiteral("TfrmProgImporta")}));
    EXPECT_EQ(Codigos(), (QStringList{QStringLiteral("990404"), QStringLiteral("990245")}));
    EXPECT_EQ(Icone(a), IconeArvore::VinculoFechado);
    EXPECT_EQ(Icone(b), IconeArvore::VinculoFechado);
    EXPECT_EQ(IconeEmpresa(), IconeArvore::EmpresaEncerrada);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2")), 2);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG01_ABERTURA_RECOLHIMENTO")), 0);
    ASSERT_EQ(caixa->Enviados().size(), 1);
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT CO_PROTOCOLO FROM SFGTBG13_PROTOCOLO")), caixa->Enviados().first().Protocolo);
    // The file, its control file and its signature.
    EXPECT_EQ(QDir(caixa->PastaEnviado(caixa->Enviados().first().Protocolo)).entryList(QDir::Files).size(), 3);
    // The date is gone: the field is empty, simulation and closing unavailable.
    EXPECT_TRUE(Frame().CampoData()->Texto().trimmed().isEmpty() || Frame().CampoData()->Data() == DataNula);
    EXPECT_FALSE(Frame().BotaoFechamento()->isEnabled());
    EXPECT_TRUE(janela->ArvoreVisual().isEnabled());
}

TEST_F(TelasMovimento, DeclaracaoNaoMarcadaNaoFechaNada)
{
    dados.Abertura();
    banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1"));
    Abrir();
    const QStringList antes = Retrato(banco);
    // Escape, Cancelar and the box ticked but not confirmed: each says nothing was done.
    const std::function<void(TfrmDeclaracaoFechamento&)> desistencias[] = {
        [](TfrmDeclaracaoFechamento& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](TfrmDeclaracaoFechamento& d) { d.BotaoCancelar()->click(); },
        [](TfrmDeclaracaoFechamento& d) {
            d.Declaracao()->setChecked(true);
            EXPECT_TRUE(d.BotaoOK()->isEnabled());
            EXPECT_TRUE(d.isVisible());  // ticking alone closes nothing
            d.Declaracao()->setChecked(false);
            EXPECT_FALSE(d.BotaoOK()->isEnabled());
            d.BotaoCancelar()->click();
        },
    };
    for (const auto& desistir : desistencias) {
        roteiro->Mostradas.clear();
        {
            VigiaModal vigia([&desistir](QWidget* janelaModal) {
                if (auto* declaracao = qobject_cast<TfrmDeclaracaoFechamento*>(janelaModal)) {
                    EXPECT_FALSE(declaracao->BotaoOK()->isEnabled());
                    desistir(*declaracao);
                } else {
                    VigiaModal::AcaoPadrao(janelaModal);
                }
            });
            Frame().BotaoFechamento()->click();
        }
        EXPECT_EQ(Codigos(), (QStringList{QStringLiteral("990404"), QStringLiteral("FE0722")}));
    }
    EXPECT_EQ(Retrato(banco), antes);
    EXPECT_TRUE(caixa->Enviados().isEmpty());
    EXPECT_EQ(Icone(a), IconeArvore::VinculoParticipando);
}

// The closing's slot goes once the file's transaction has committed: while
// this clerk reads 990245, another desk may already close, import or open,
// and it finds the links closed.
TEST_F(TelasMovimento, OutraEstacaoNaoEsperaAMensagemDoFechamento)
{
    dados.Abertura();
    banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1"));
    Abrir();
    OutraEstacao outra(banco);
    QStringList vez;
    qint64 fechados = -1;
    roteiro->AoMostrar = [&](const QString& texto) {
        if (!texto.startsWith(QLatin1String("990245")))
            return;
        vez << (outra.PodeOperar() ? QStringLiteral("livre") : QStringLiteral("ocupado"));
        fechados = outra.Conexao()
                       .OpenQuery(QStringLiteral("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO "
                                                 "WHERE IC_ESTADO_MOVIMENTO = 2"))
                       ->Field(0)
                       .AsInt64();
    };
    {
        VigiaModal vigia([&](QWidget* janelaModal) {
            if (auto* declaracao = qobject_cast<TfrmDeclaracaoFechamento*>(janelaModal)) {
                declaracao->Declaracao()->setChecked(true);
                declaracao->BotaoOK()->click();
            } else if (!qobject_cast<TfrmProgImporta*>(janelaModal))
                VigiaModal::AcaoPadrao(janelaModal);
        });
        Frame().BotaoFechamento()->click();
    }
    roteiro->AoMostrar = nullptr;
    EXPECT_EQ(Codigos(), (QStringList{QStringLiteral("990404"), QStringLiteral("990245")}));
    EXPECT_EQ(vez, QStringList{QStringLiteral("livre")});
    EXPECT_EQ(fechados, 2);
}

TEST_F(TelasMovimento, AberturaRecusadaContinuaEmEdicao)
{
    Abrir();
    Frame().BotaoNovaAbertura()->click();
    Digitar(Frame().CampoData(), QStringLiteral("04052015"));
    Frame().BotaoSalvar()->click();
    EXPECT_EQ(Codigos(), QStringList{QStringLiteral("FE0201")});
    EXPECT_TRUE(Frame().EmEdicao());
    EXPECT_FALSE(janela->ArvoreVisual().isEnabled());

    // Cancel brings back what was shown and unlocks the window.
    Frame().BotaoCancelar()->click();
    EXPECT_FALSE(Frame().EmEdicao());
    EXPECT_EQ(Frame().CampoData()->Data(), DataNula);
    EXPECT_TRUE(janela->ArvoreVisual().isEnabled());
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG01_ABERTURA_RECOLHIMENTO")), 0);
}

TEST_F(TelasMovimento, FalhaAoGravarAberturaMantemEdicaoEData)
{
    dados.Abertura(Dia(2015, 3, 6));
    dados.IndiceProRata(Dia(2015, 3, 1), Dia(2015, 3, 10));
    banco.ProvocarFalha(QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO"), QStringLiteral("UPDATE"));
    Abrir();
    Frame().BotaoNovaAbertura()->click();
    Digitar(Frame().CampoData(), QStringLiteral("10032015"));
    Frame().BotaoSalvar()->click();
    EXPECT_EQ(Codigos(), QStringList{QStringLiteral("FE0144")});
    EXPECT_TRUE(Frame().EmEdicao());
    EXPECT_EQ(Sistema::DataPagamentoRecolhimento, Pagamento());
    Frame().BotaoCancelar()->click();
    EXPECT_EQ(Frame().CampoData()->Data(), Pagamento());
}

TEST_F(TelasMovimento, DetalhesRecalculamOTrabalhador)
{
    dados.Abertura();
    banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1"));
    const TResultadoSimulacao simulacao = Simular(TEscopoMovimento::Todos());
    ASSERT_EQ(simulacao.Desfecho, TDesfechoSimulacao::Exibir);
    TfrmSimulaMovimento tela(simulacao);
    EXPECT_EQ(tela.GradeEmpresas()->Celula(0, 0), QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(tela.GradeEmpresas()->Celula(2, 0), QStringLiteral("06/03/2015"));
    ASSERT_EQ(tela.GradeTrabalhadores()->rowCount(), 2);
    EXPECT_EQ(tela.GradeTrabalhadores()->Celula(1, 1), QStringLiteral("BIA SOUZA"));

    QStringList textos;
    {
        VigiaModal vigia([&](QWidget* janelaModal) {
            auto* detalhes = qobject_cast<TfrmDetalhesRecolEmp*>(janelaModal);
            if (!detalhes) {
                VigiaModal::AcaoPadrao(janelaModal);
                return;
            }
            for (const char* nome : {"lblNome", "lblMovimentacao", "lblAviso", "lblCategoria", "lblBase400",
                                     "lblDeposito400", "lblContribuicao400", "lblDataDevida406",
                                     "lblTotalTrabalhador", "lblTotalRecolher"})
                textos << detalhes->Texto(QString::fromLatin1(nome));
            detalhes->findChild<QPushButton*>(QStringLiteral("btnProximo"))->click();
            textos << detalhes->Texto(QStringLiteral("lblNome"));
            detalhes->accept();
        });
        tela.Detalhar(0);
    }
    EXPECT_EQ(textos, (QStringList{QStringLiteral("ANA DA SILVA"), QStringLiteral("02/03/2015 - I1"),
                                   QStringLiteral("2 - Indenizado"), QStringLiteral("01"), QStringLiteral("10.440,00"),
                                   QStringLiteral("4.176,00"), QStringLiteral("1.044,00"), QStringLiteral("06/03/2015"),
                                   QStringLiteral("4.616,00"), QStringLiteral("5.660,00"), QStringLiteral("BIA SOUZA")}));

    // A worker the edition cannot price: the message, and no window.
    banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET DT_MOVIMENTACAO_VINCULO = '2015-01-20'"));
    roteiro->Mostradas.clear();
    EXPECT_FALSE(TfrmDetalhesRecolEmp::Abrir(tela.VinculosDaEmpresa(), 0, Pagamento()));
    ASSERT_EQ(Codigos(), QStringList{QStringLiteral("FE0372")});
    EXPECT_FALSE(roteiro->Mostradas[0].Texto.contains(QLatin1Char('&'))) << roteiro->Mostradas[0].Texto.toStdString();
}

}  // namespace

namespace {

// The opening by keyboard alone: Enter on "&Nova Abertura", the date typed
// whole moves on to "&Salvar", Enter saves; Escape drops a second one.
TEST_F(TelasMovimento, AberturaPeloTeclado)
{
    Abrir();
    ASSERT_TRUE(Ativar(*janela));
    Frame().BotaoNovaAbertura()->setFocus(Qt::TabFocusReason);
    Datilografar(QStringLiteral("{Enter}"), TRitmo::DeUmaVez);
    ASSERT_TRUE(Frame().EmEdicao());
    EXPECT_TRUE(Frame().CampoData()->hasFocus());
    Datilografar(QStringLiteral("06032015"), TRitmo::DeUmaVez);
    EXPECT_TRUE(Frame().BotaoSalvar()->hasFocus()) << QApplication::focusWidget()->objectName().toStdString();
    roteiro->Respostas.enqueue(TBotao::Nao);  // no balance complement now
    Datilografar(QStringLiteral("{Enter}"), TRitmo::DeUmaVez);
    EXPECT_EQ(Codigos(), QStringList{QStringLiteral("FE0720")});
    EXPECT_FALSE(Frame().EmEdicao());
    EXPECT_EQ(Sistema::DataPagamentoRecolhimento, Pagamento());

    Frame().BotaoNovaAbertura()->setFocus(Qt::TabFocusReason);
    Datilografar(QStringLiteral("{Enter}10032015{Esc}"), TRitmo::DeUmaVez);
    EXPECT_FALSE(Frame().EmEdicao());
    EXPECT_EQ(Frame().CampoData()->Data(), Pagamento());
    EXPECT_EQ(Codigos(), QStringList{QStringLiteral("FE0720")});
}

// Paging through the workers with Space never closes the window: at either
// end the keyboard stays with the paging button still in use.
TEST_F(TelasMovimento, DetalhesPaginamComEspacoSemFechar)
{
    dados.Abertura();
    banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1"));
    const TResultadoSimulacao simulacao = Simular(TEscopoMovimento::Todos());
    ASSERT_EQ(simulacao.Vinculos.size(), 2);
    TfrmDetalhesRecolEmp detalhes(simulacao.Vinculos, Pagamento());
    ASSERT_TRUE(detalhes.Mostrar(0));
    ASSERT_TRUE(Ativar(detalhes));
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("btnProximo"));
    QStringList nomes{detalhes.Texto(QStringLiteral("lblNome"))};
    for (int i = 0; i < 4; ++i) {
        Datilografar(QStringLiteral("{Space}"), TRitmo::ComPausas);
        nomes << detalhes.Texto(QStringLiteral("lblNome"));
    }
    EXPECT_TRUE(detalhes.isVisible());
    EXPECT_EQ(nomes, (QStringList{"ANA DA SILVA", "BIA SOUZA", "ANA DA SILVA", "BIA SOUZA", "ANA DA SILVA"}));
}

}  // namespace
