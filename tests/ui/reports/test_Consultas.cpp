// The consultation windows driven as a clerk would: selection, pages,
// Localizar, Excluir and Imprimir, with what the database holds after.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "CadastroTeste.h"
#include "Datilografo.h"
#include "GuiasTeste.h"
#include "ImpressaoQt.h"
#include "TelasTeste.h"
#include "VigiaModal.h"
#include "uComandosRelatorios.h"
#include "uConsultaGuias.h"
#include "uConsultaSaldo.h"
#include "uQReportPreview.h"
#include "uSortStringGrid.h"

namespace {

using namespace Inscricoes;

constexpr qint64 PisAna = 12034567899;
constexpr qint64 PisBia = 17098765439;

class Consultas : public ::testing::Test {
protected:
    Consultas() : m_cadastro(m_banco)
    {
        m_cadastro.Empresa(1, Escritorio, QStringLiteral("ESCRITORIO"), QStringLiteral("R"));
        m_cadastro.Empresa(1, Alfa, QStringLiteral("ALFA"), QStringLiteral("E"));
        m_cadastro.Empresa(1, Beta, QStringLiteral("BETA"), QStringLiteral("E"));
        m_cadastro.Empregado(PisAna, QStringLiteral("ANA"));
        m_cadastro.Empregado(PisBia, QStringLiteral("BIA"));
        m_ana = {1, Alfa, PisAna, 1, QStringLiteral("2020-01-02")};
        m_bia = {1, Beta, PisBia, 1, QStringLiteral("2020-01-02")};
        m_cadastro.Vinculo(m_ana, 3);
        m_cadastro.Vinculo(m_bia, 2);
        m_linha[0] = Guia(Alfa, QStringLiteral("ALFA"), QStringLiteral("1"), {PisAna, PisBia}, true);
        m_linha[1] = Guia(Beta, QStringLiteral("BETA"), QStringLiteral("2"), {PisBia}, false);
    }

    QString Guia(qint64 inscricao, const QString& nome, const QString& livre, const QList<qint64>& pis, bool paga)
    {
        const QString linha = GuiasTeste::LinhaDigitavel(GuiasTeste::CodigoBarras(100, QStringLiteral("20240520"), livre));
        GuiasTeste::TCabecalho g(linha, 1, inscricao, nome);
        if (paga) {
            g.Quitacao = QStringLiteral("2024-05-21");
            g.Processamento = QStringLiteral("2024-05-22");
        }
        GuiasTeste::Cabecalho(m_banco.Conexao(), g);
        for (qint64 p : pis) {
            GuiasTeste::TDetalhe d;
            d.Linha = linha;
            d.PIS = p;
            d.Nome = p == PisAna ? QStringLiteral("ANA") : QStringLiteral("BIA");
            d.Deposito = 25;
            GuiasTeste::Detalhe(m_banco.Conexao(), d);
        }
        return linha;
    }

    int Estado(const ChaveVinculo& v)
    {
        return static_cast<int>(
            m_banco.Numero(QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ") + v.Condicao()));
    }

    BancoTeste m_banco;
    Cadastro m_cadastro;
    RoteiroInstalado m_roteiro;
    ChaveVinculo m_ana;
    ChaveVinculo m_bia;
    QString m_linha[2];
};

TEST_F(Consultas, GuiasPorPaginaComSelecaoDeUmaSo)
{
    TfrmConsultaGuiasTotal janela(ConsultaGuias::TModo::Todas);
    ASSERT_EQ(janela.Carregar(), 2);
    TPaginaConsulta* guias = janela.Pagina(0);
    EXPECT_EQ(guias->Celula(2, 0), QStringLiteral("ALFA"));
    EXPECT_EQ(guias->Celula(0, 0), QStringLiteral("S"));
    EXPECT_EQ(guias->Celula(4, 0), QStringLiteral("200,00"));
    // Two selected: the worker page stays closed.
    guias->SelecionarTodas->click();
    EXPECT_EQ(guias->Selecionadas().size(), 2);
    janela.Abas()->setCurrentIndex(1);
    EXPECT_EQ(janela.Abas()->currentIndex(), 0);
    EXPECT_EQ(m_roteiro->Codigos(), QStringList{QStringLiteral("GR0229")});
    guias->SelecionarTodas->click();
    EXPECT_EQ(guias->Selecionadas(), QList<int>{0});
    janela.Abas()->setCurrentIndex(1);
    ASSERT_EQ(janela.Abas()->currentIndex(), 1);
    EXPECT_EQ(janela.Pagina(1)->Linhas(), 2);
}

TEST_F(Consultas, PisEmDuasGuiasAbreASelecao)
{
    TfrmConsultaGuiasTotal janela(ConsultaGuias::TModo::Todas);
    ASSERT_EQ(janela.Carregar(), 2);
    janela.PerguntarChave = [](const QStringList&) { return QStringLiteral("PIS/PASEP-%1").arg(PisBia); };
    QStringList vistas;
    VigiaModal vigia([&](QWidget* w) {
        vistas << w->objectName();
        if (auto* selecao = qobject_cast<TfrmConsultaGuiasTotal*>(w)) {
            selecao->Pagina(0)->SelecionarLinha(1);  // BETA
            selecao->findChild<QPushButton*>(QStringLiteral("btnImprimir"))->click();
        } else {
            VigiaModal::AcaoPadrao(w);
        }
    });
    janela.findChild<QPushButton*>(QStringLiteral("btnLocalizar"))->click();
    EXPECT_EQ(vistas, QStringList{QStringLiteral("frmSelecaoConsultaGuias")});
    EXPECT_EQ(janela.Abas()->currentIndex(), 1);
    EXPECT_EQ(janela.Pagina(1)->Identificacao[1]->text(), QStringLiteral("BETA"));
    EXPECT_EQ(janela.Pagina(1)->Selecionadas().size(), 1);

    // A PIS in one guide goes straight to its details; an unknown one says GR0092.
    janela.Abas()->setCurrentIndex(0);
    janela.PerguntarChave = [](const QStringList&) { return QStringLiteral("PIS/PASEP-%1").arg(PisAna); };
    janela.findChild<QPushButton*>(QStringLiteral("btnLocalizar"))->click();
    EXPECT_EQ(janela.Pagina(1)->Identificacao[1]->text(), QStringLiteral("ALFA"));
    janela.Abas()->setCurrentIndex(0);
    janela.PerguntarChave = [](const QStringList&) { return QStringLiteral("RAZAO-GAMA"); };
    janela.findChild<QPushButton*>(QStringLiteral("btnLocalizar"))->click();
    EXPECT_EQ(m_roteiro->Codigos().last(), QStringLiteral("GR0092"));
}

TEST_F(Consultas, ExcluirAGuiaPagaDevolveOVinculo)
{
    TfrmConsultaGuiasTotal janela(ConsultaGuias::TModo::Todas);
    ASSERT_EQ(janela.Carregar(), 2);
    m_roteiro->Respostas << TBotao::Sim;
    janela.Pagina(0)->SelecionarLinha(0);
    janela.findChild<QPushButton*>(QStringLiteral("btnExcluir"))->click();
    EXPECT_EQ(m_roteiro->Codigos(), QStringList{QStringLiteral("GR0430")});
    EXPECT_EQ(janela.Pagina(0)->Linhas(), 1);
    EXPECT_EQ(janela.Pagina(0)->Celula(2, 0), QStringLiteral("BETA"));
    EXPECT_EQ(Estado(m_ana), 2);
    EXPECT_EQ(m_cadastro.Contar(QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL")), 1);
}

TEST_F(Consultas, ImprimirAsGuiasSelecionadasAbreOPreviewComUmaPaginaCada)
{
    TfrmConsultaGuiasTotal janela(ConsultaGuias::TModo::Todas);
    ASSERT_EQ(janela.Carregar(), 2);
    janela.Pagina(0)->SelecionarTodas->click();
    int paginas = 0;
    QString titulo;
    VigiaModal vigia([&](QWidget* w) {
        if (auto* preview = qobject_cast<TfrmPreview*>(w)) {
            paginas = preview->Documento().Paginas.size();
            titulo = preview->windowTitle();
        }
        VigiaModal::AcaoPadrao(w);
    });
    janela.findChild<QPushButton*>(QStringLiteral("btnImprimir"))->click();
    EXPECT_EQ(paginas, 2);
    EXPECT_EQ(titulo, QStringLiteral("Relatório"));
}

// The filter gives way to the consultation it opens: when that closes, both
// are gone (one window to close, not two).
TEST_F(Consultas, FiltroFechaQuandoAConsultaAparece)
{
    bool filtroVisivel = true;
    VigiaModal vigia([&filtroVisivel](QWidget* janela) {
        if (auto* consulta = qobject_cast<TfrmConsultaGuiasTotal*>(janela)) {
            filtroVisivel = false;
            for (QWidget* outra : QApplication::topLevelWidgets())
                if (qobject_cast<TfrmSelecaoGuias*>(outra) && outra->isVisible())
                    filtroVisivel = true;
            consulta->reject();
        } else if (auto* filtro = qobject_cast<TfrmSelecaoGuias*>(janela)) {
            filtro->rbTodas->setChecked(true);
            // Clicked from the filter's own loop: the watch must go on meanwhile.
            QTimer::singleShot(0, filtro, [filtro] {
                filtro->findChild<QPushButton*>(QStringLiteral("btnConsultar"))->click();
            });
        }
    });
    ComandosRelatorios::ConsultaGuias(nullptr);
    EXPECT_EQ(vigia.Vistas, (QStringList{"TfrmSelecaoGuias", "TfrmConsultaGuiasTotal"}));
    EXPECT_FALSE(filtroVisivel);
    EXPECT_TRUE(m_roteiro->Mostradas.isEmpty());
}

TEST_F(Consultas, FiltroSemGuiasDoModoAvisa)
{
    TfrmSelecaoGuias filtro;
    filtro.rbInformativas->setChecked(true);
    VigiaModal vigia;
    filtro.Consultar();  // the unpaid BETA guide has no processing date: one row, the window opens and closes
    filtro.rbProcessadas->setChecked(true);
    m_banco.Exec(QStringLiteral("DELETE FROM SFGTBG09_GUIA_INDIVIDUAL"));
    m_banco.Exec(QStringLiteral("DELETE FROM SFGTBG08_GUIA_TOTALIZADORA"));
    filtro.Consultar();
    EXPECT_EQ(m_roteiro->Codigos(), QStringList{QStringLiteral("GR0087")});
    EXPECT_TRUE(filtro.isEnabled());
}

TEST_F(Consultas, SaldoDeVinculoFechadoNaoSaiDaConsulta)
{
    m_cadastro.Conta(m_bia, 9, QStringLiteral("BIA"));
    TfrmConsultaSaldoCarregadoIS janela;
    ASSERT_EQ(janela.Carregar(), 1);
    janela.Abas()->setCurrentIndex(1);
    ASSERT_EQ(janela.Pagina(1)->Linhas(), 1);
    m_roteiro->Respostas << TBotao::Sim;
    janela.findChild<QPushButton*>(QStringLiteral("btnExcluir"))->click();
    EXPECT_EQ(m_roteiro->Codigos(), (QStringList{QStringLiteral("SR0036"), QStringLiteral("SR0231")}));
    EXPECT_EQ(m_cadastro.Contar(QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS")), 1);
}

// A PIS with accounts under two employers: the selection window lists both,
// and the one chosen is the one whose accounts open, on that PIS.
TEST_F(Consultas, PisSaldoEmDuasEmpresasAbreASelecao)
{
    const ChaveVinculo biaAlfa{1, Alfa, PisBia, 1, QStringLiteral("2019-05-06")};
    m_cadastro.Vinculo(biaAlfa, 1);
    m_cadastro.Conta(m_ana, 501, QStringLiteral("ANA"));
    m_cadastro.Conta(biaAlfa, 502, QStringLiteral("BIA"));
    m_cadastro.Conta(m_bia, 9, QStringLiteral("BIA"));
    TfrmConsultaSaldoCarregadoIS janela;
    ASSERT_EQ(janela.Carregar(), 2);
    const auto localizar = [&](qint64 pis) {
        janela.Abas()->setCurrentIndex(0);
        janela.PerguntarChave = [pis](const QStringList&) { return QStringLiteral("PIS/PASEP-%1").arg(pis); };
        janela.findChild<QPushButton*>(QStringLiteral("btnLocalizar"))->click();
    };
    const auto pisAtual = [&] { return janela.Pagina(1)->Celula(0, janela.Pagina(1)->Atual()); };

    // The clerk picks the second employer, then the first, then gives up.
    QList<int> escolhas{1, 0, -1};
    QStringList vistas;
    QStringList listadas;
    VigiaModal vigia([&](QWidget* w) {
        auto* selecao = qobject_cast<TfrmSelecaoConsultaSaldo*>(w);
        if (!selecao) {
            VigiaModal::AcaoPadrao(w);
            return;
        }
        vistas << selecao->windowTitle();
        for (int l = 0; l < selecao->Pagina(0)->Linhas(); ++l)
            listadas << selecao->Pagina(0)->Celula(1, l);
        EXPECT_FALSE(selecao->Abas()->isTabVisible(1));
        EXPECT_FALSE(selecao->findChild<QPushButton*>(QStringLiteral("btnExcluir"))->isVisible());
        EXPECT_EQ(selecao->findChild<QPushButton*>(QStringLiteral("btnImprimir"))->text(), QStringLiteral("&Selecionar"));
        // From the keyboard: the list has the focus, arrows move, Enter chooses, Esc gives up.
        TSortStringGrid* grade = selecao->Pagina(0)->Grade;
        EXPECT_EQ(selecao->focusWidget(), grade);
        const int escolha = escolhas.takeFirst();
        if (escolha < 0) {
            QTest::keyClick(grade, Qt::Key_Escape);
            return;
        }
        for (int i = 0; i < escolha; ++i)
            QTest::keyClick(grade, Qt::Key_Down);
        QTest::keyClick(grade, Qt::Key_Return);
    });
    localizar(PisBia);
    EXPECT_EQ(vistas, QStringList{QStringLiteral("Seleção de Conta Saldo")});
    EXPECT_EQ(listadas, (QStringList{QStringLiteral("ALFA"), QStringLiteral("BETA")}));
    ASSERT_EQ(janela.Abas()->currentIndex(), 1);
    EXPECT_EQ(janela.Pagina(1)->Identificacao[1]->text(), QStringLiteral("BETA"));
    EXPECT_EQ(pisAtual(), QStringLiteral("170.98765.43-9"));

    // ALFA holds ANA too: the account shown is BIA's.
    localizar(PisBia);
    ASSERT_EQ(janela.Abas()->currentIndex(), 1);
    EXPECT_EQ(janela.Pagina(1)->Identificacao[1]->text(), QStringLiteral("ALFA"));
    EXPECT_EQ(janela.Pagina(1)->Linhas(), 2);
    EXPECT_EQ(pisAtual(), QStringLiteral("170.98765.43-9"));

    // Closing the selection leaves the window as it was, without a message.
    localizar(PisBia);
    EXPECT_EQ(janela.Abas()->currentIndex(), 0);
    EXPECT_EQ(vistas.size(), 3);
    EXPECT_TRUE(m_roteiro->Codigos().isEmpty());

    // One employer: straight to the account; none: SR0092.
    localizar(PisAna);
    EXPECT_EQ(vistas.size(), 3);
    EXPECT_EQ(janela.Pagina(1)->Identificacao[1]->text(), QStringLiteral("ALFA"));
    EXPECT_EQ(pisAtual(), QStringLiteral("120.34567.89-9"));
    localizar(12345678919);
    EXPECT_EQ(m_roteiro->Codigos(), QStringList{QStringLiteral("SR0092")});
}

TEST_F(Consultas, ComandosSemDadosMostramSuasMensagens)
{
    ComandosRelatorios::ConsultaOcorrenciaChave(nullptr);
    ComandosRelatorios::ConsultaSaldo(nullptr);
    ComandosRelatorios::ImprimirGuiaProcessada({1, Beta, PisBia, 1, Datas::Codificar(2020, 1, 2)}, nullptr);
    EXPECT_EQ(m_roteiro->Codigos(),
              (QStringList{QStringLiteral("RE0087"), QStringLiteral("SR0178"), QStringLiteral("FE0434")}));
    // A paid guide prints the link's statement.
    QString titulo;
    VigiaModal vigia([&](QWidget* w) {
        if (auto* preview = qobject_cast<TfrmPreview*>(w))
            titulo = preview->Documento().Paginas.isEmpty() ? QString() : QStringLiteral("aberto");
        VigiaModal::AcaoPadrao(w);
    });
    ComandosRelatorios::ImprimirGuiaProcessada({1, Alfa, PisAna, 1, Datas::Codificar(2020, 1, 2)}, nullptr);
    EXPECT_EQ(titulo, QStringLiteral("aberto"));
}

}  // namespace

namespace {

// A consultation by keyboard: it opens on the guides' list; Tab goes down
// the window as it is seen (the list, the box, the buttons left to right);
// Enter on a guide opens its workers' page, on its list (the guide's boxes
// only show); Enter on a button presses that button, and nothing else prints.
TEST_F(Consultas, GuiasPeloTeclado)
{
    TfrmConsultaGuiasTotal janela(ConsultaGuias::TModo::Todas);
    ASSERT_EQ(janela.Carregar(), 2);
    ASSERT_TRUE(Ativar(janela));
    TPaginaConsulta* guias = janela.Pagina(0);
    EXPECT_EQ(QApplication::focusWidget(), guias->Grade);
    QStringList caminho;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        caminho << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(caminho, (QStringList{"chkSelecionarTodas", "btnLocalizar", "btnExcluir", "btnImprimir", "btnFechar",
                                    "qt_tabwidget_tabbar"}));

    guias->Grade->setFocus(Qt::TabFocusReason);
    QTest::keyClick(guias->Grade, Qt::Key_Down);
    Pressionar(Qt::Key_Return);
    ASSERT_EQ(janela.Abas()->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), janela.Pagina(1)->Grade);
    EXPECT_EQ(janela.Pagina(1)->Identificacao[1]->text(), QStringLiteral("BETA"));
    Pressionar(Qt::Key_Return);  // the last page: Enter there does nothing
    EXPECT_TRUE(janela.isVisible());
    EXPECT_TRUE(m_roteiro->Codigos().isEmpty()) << m_roteiro->Codigos().join(',').toStdString();

    janela.findChild<QPushButton*>(QStringLiteral("btnFechar"))->setFocus(Qt::TabFocusReason);
    Pressionar(Qt::Key_Return);
    EXPECT_FALSE(janela.isVisible());
}

}  // namespace
