// Every window of the month at the keyboard, as a clerk meets it: each opens
// with the keyboard on its first field (never on the tabs, never where it
// cannot be seen), Tab stops only where the clerk can see and use, each Alt
// letter belongs to one control of the window, and no letter is shown
// underlined without doing anything.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "TelasTeste.h"
#include "base/unSistema.h"
#include "navigation/UnArvore.h"
#include "uAdicionarCompetencia.h"
#include "uArquivosDisponiveis.h"
#include "uBackup.h"
#include "uConfAtualSaldoRescisorio.h"
#include "uConsultaGuias.h"
#include "uConsultaOcorrenciaChave.h"
#include "uConsultaSaldo.h"
#include "uDadosComplementares.h"
#include "uDeclaracaoFechamento.h"
#include "uDetalhesRecolEmp.h"
#include "uEmpresas.h"
#include "uFuncionarios.h"
#include "uLocalizaPadrao.h"
#include "uLocalizar.h"
#include "uPrincipal.h"
#include "uReenvioArqProcessado.h"
#include "uResponsavel.h"
#include "uSaldoRecisorio.h"
#include "uSimulaMovimento.h"
#include "uSolicitacaoIS.h"

using namespace Movimento;
namespace AD = ArquivosDisponiveis;

namespace {

// The letter a caption underlines ("Fec&hamento" -> 'h'); none when it has none.
QChar Mnemonico(const QString& texto)
{
    for (qsizetype i = 0; i + 1 < texto.size(); ++i) {
        if (texto.at(i) != QLatin1Char('&'))
            continue;
        if (texto.at(i + 1) == QLatin1Char('&')) {
            ++i;  // "&&" is a plain "&"
            continue;
        }
        return texto.at(i + 1).toLower();
    }
    return {};
}

QString Nome(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(nenhum)");
    QString texto;
    if (const auto* botao = qobject_cast<const QAbstractButton*>(w))
        texto = botao->text();
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName()
           + (texto.isEmpty() ? QString() : QStringLiteral(" '") + texto + QLatin1Char('\''));
}

// What the keyboard finds in a window as it stands.
struct TTeclado {
    QWidget* PrimeiroFoco = nullptr;
    QList<QWidget*> Paradas;            // Tab from the first focus, once round
    QMap<QChar, QStringList> Atalhos;   // the Alt letters of what can be used now
    QStringList Mortos;                 // underlined letters that do nothing
};

void Acrescentar(TTeclado& t, const QString& texto, const QString& dono)
{
    const QChar letra = Mnemonico(texto);
    if (!letra.isNull())
        t.Atalhos[letra] << dono;
}

TTeclado Examinar(QWidget& janela)
{
    TTeclado t;
    t.PrimeiroFoco = QApplication::focusWidget();
    for (QWidget* w : janela.findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        if (auto* botao = qobject_cast<QAbstractButton*>(w)) {
            if (botao->isEnabled())
                Acrescentar(t, botao->text(), Nome(botao));
        } else if (auto* rotulo = qobject_cast<QLabel*>(w)) {
            if (Mnemonico(rotulo->text()).isNull() || rotulo->textFormat() == Qt::RichText)
                continue;
            if (!rotulo->buddy())
                t.Mortos << rotulo->text();
            else if (rotulo->buddy()->isEnabled())
                Acrescentar(t, rotulo->text(), Nome(rotulo->buddy()));
        } else if (auto* grupo = qobject_cast<QGroupBox*>(w)) {
            if (grupo->isEnabled())
                Acrescentar(t, grupo->title(), QStringLiteral("grupo ") + grupo->title());
        } else if (auto* menus = qobject_cast<QMenuBar*>(w)) {
            for (QAction* menu : menus->actions())
                if (menu->isVisible() && menu->isEnabled())
                    Acrescentar(t, menu->text(), QStringLiteral("menu ") + menu->text());
        } else if (auto* abas = qobject_cast<QTabBar*>(w); abas && abas->isEnabled()) {
            for (int i = 0; i < abas->count(); ++i)
                if (abas->isTabVisible(i) && abas->isTabEnabled(i))
                    Acrescentar(t, abas->tabText(i), QStringLiteral("aba ") + abas->tabText(i));
        }
    }
    QWidget* atual = t.PrimeiroFoco;
    for (int i = 0; atual && i < 60; ++i) {
        QTest::keyClick(atual, Qt::Key_Tab);
        atual = QApplication::focusWidget();
        if (!atual || atual == t.PrimeiroFoco)
            break;
        t.Paradas << atual;
    }
    return t;
}

// A window of the table: made, filled and shown; `primeiro` names the widget
// that should have the keyboard when it opens.
struct TJanela {
    const char* Nome;
    std::function<std::unique_ptr<QWidget>()> Criar;
    const char* Primeiro;
};

class TecladoDasJanelas : public ::testing::Test {
protected:
    TecladoDasJanelas() : dados(banco)
    {
        dados.Responsavel();
        dados.Empresa(Alfa, QStringLiteral("COMERCIO D'OESTE LTDA"));
        dados.Empresa(Beta, QStringLiteral("PADARIA SÃO JOÃO"));
        TVinculoTeste a;
        a.Chave.PIS = PisAna;
        a.Estado = 2;
        a.Nome = QStringLiteral("ANA D'ÁVILA");
        dados.Vinculo(a);
        TVinculoTeste b = a;
        b.Chave.Inscricao = Beta;
        b.Chave.PIS = 17098765439;
        b.Nome = QStringLiteral("BIA SOUZA");
        b.Estado = 0;
        dados.Vinculo(b);
        dados.IndiceProRata(Dia(2015, 3, 1), Pagamento());
        dados.Abertura();
        caixa->Entregar(QStringLiteral("GRS"), QStringLiteral("SALDO1.txt"), "saldo\r\n");
        // One PIS with balances at both employers: the balance search asks which.
        for (qint64 empresa : {Alfa, Beta})
            banco.Exec(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                      "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_TIRVA, "
                                      "NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, VR_SALDO_RESCISORIO) VALUES "
                                      "(1, %1, %2, 1, '2010-03-01', 'ANA D''AVILA', 501, 0, 1, 1234.56)")
                           .arg(empresa)
                           .arg(PisAna));
    }
    ~TecladoDasJanelas() override
    {
        Sistema::DataEdital = m_edital;
        Sistema::DataPagamentoRecolhimento = m_pagamento;
    }

    static TContaCarga Conta(qint64 inscricao, qint64 pis, const QString& nome, int estado)
    {
        TContaCarga c;
        c.Chave = {1, inscricao, pis, 1, Dia(2010, 3, 1)};
        c.NomeRegistrado = nome;
        c.EstadoMovimento = estado;
        c.SaldoRescisorio = 1234.56;
        return c;
    }

    // The two links, each of its employer.
    static TResultadoSimulacao Simulacao()
    {
        TResultadoSimulacao s;
        s.Pagamento = Pagamento();
        s.Empresas = {{1, Alfa, QStringLiteral("COMERCIO D'OESTE LTDA"), 5660},
                      {1, Beta, QStringLiteral("PADARIA SÃO JOÃO"), 5660}};
        TSimulacaoVinculo a;
        a.Chave = {1, Alfa, PisAna, 1, Dia(2010, 3, 1)};
        a.Nome = QStringLiteral("ANA D'ÁVILA");
        a.Total = 5660;
        TSimulacaoVinculo b = a;
        b.Chave = {1, Beta, 17098765439, 1, Dia(2010, 3, 1)};
        b.Nome = QStringLiteral("BIA SOUZA");
        s.Vinculos = {a, b};
        return s;
    }

    QList<TJanela> Janelas()
    {
        return {
            {"solicitação de saldo",
             [] {
                 auto j = std::make_unique<TfrmSolicitacaoIS>();
                 j->Preparar();
                 return j;
             },
             "grdEmpDisponiveis"},
            {"confirmação de saldo",
             [] {
                 return std::make_unique<TfrmConfAtualSaldoRescisorio>(QList<TContaCarga>{
                     Conta(Alfa, 12345678919, QStringLiteral("ANA D'ÁVILA"), 1),
                     Conta(Beta, 17098765439, QStringLiteral("BIA SOUZA"), 2)});
             },
             "grdTrabalhadores"},
            {"simulação", [] { return std::make_unique<TfrmSimulaMovimento>(Simulacao()); }, "grdEmpresas"},
            {"detalhes da simulação",
             [] {
                 auto j = std::make_unique<TfrmDetalhesRecolEmp>(Simulacao().Vinculos, Pagamento());
                 EXPECT_TRUE(j->Mostrar(0));
                 return j;
             },
             "btnProximo"},
            {"declaração do fechamento", [] { return std::make_unique<TfrmDeclaracaoFechamento>(); }, "chkDeclaracao"},
            {"arquivos disponíveis",
             [] {
                 auto j = std::make_unique<TfrmArquivosDisponiveis>(AD::Saldo);
                 j->CarregarLista();
                 return j;
             },
             "grdArquivos"},
            {"backup", [] { return std::make_unique<TfrmBackup>(); }, "btnAvancar"},
            {"restauração", [] { return std::make_unique<TfrmRestaurarBackup>(0, [] {}); }, "btnAvancar"},
            {"localizar", [] { return std::make_unique<TfrmLocalizar>(); }, "edConteudo"},
            {"localizar empresa", [] { return std::make_unique<TfrmLocalizaEmpresa>(3); }, "edInscricao"},
            {"localizar trabalhador", [] { return std::make_unique<TfrmLocalizaTrabalhador>(); }, "edPis"},
            {"localizar protocolo", [] { return std::make_unique<TfrmLocalizaProtocolo>(2); }, "edProtocolo"},
            {"consulta de saldo",
             [] {
                 auto j = std::make_unique<TfrmConsultaSaldoCarregadoIS>();
                 j->Carregar();
                 return j;
             },
             "grdConsulta"},
            {"seleção de conta de saldo",
             [] {
                 auto j = std::make_unique<TfrmSelecaoConsultaSaldo>(PisAna);
                 j->Carregar();
                 return j;
             },
             "grdConsulta"},
            {"consulta de guias",
             [] {
                 auto j = std::make_unique<TfrmConsultaGuiasTotal>(ConsultaGuias::TModo::Todas);
                 j->Carregar();
                 return j;
             },
             "grdConsulta"},
            {"filtro de guias", [] { return std::make_unique<TfrmSelecaoGuias>(); }, "rbTodas"},
            {"consulta de ocorrências",
             [] {
                 auto j = std::make_unique<TfrmConsultaOcorrenciaChaveIdentificacao>();
                 j->Carregar();
                 return j;
             },
             "grdConsulta"},
            {"novo complemento",
             [] { return std::make_unique<TfrmAdicionarCompetencia>(Simulacao().Vinculos.first().Chave, 1, QStringLiteral("43")); },
             "cbMes"},
            {"saldo base para fins rescisórios",
             [] { return std::make_unique<TfrmSaldoRecisorio>(Simulacao().Vinculos.first().Chave); }, "grdContas"},
            {"reenvio de guias", [] { return std::make_unique<TfrmReenvioArqProcessado>(); }, "cbTipo"},
        };
    }

    static constexpr qint64 PisAna = 12345678919;
    BancoTeste banco;
    Dados dados;
    Caixa caixa;
    RoteiroInstalado roteiro;
    TDateTime m_edital = Sistema::DataEdital;
    TDateTime m_pagamento = Sistema::DataPagamentoRecolhimento;
};

TEST_F(TecladoDasJanelas, CadaJanelaAbreNoPrimeiroCampoComAtalhosUnicos)
{
    for (const TJanela& j : Janelas()) {
        SCOPED_TRACE(j.Nome);
        std::unique_ptr<QWidget> janela = j.Criar();
        ASSERT_TRUE(Ativar(*janela));
        const TTeclado t = Examinar(*janela);

        // The keyboard on the first field, where the clerk can see it.
        ASSERT_NE(t.PrimeiroFoco, nullptr);
        EXPECT_EQ(t.PrimeiroFoco->objectName(), QString::fromLatin1(j.Primeiro)) << Nome(t.PrimeiroFoco).toStdString();
        EXPECT_TRUE(janela->isAncestorOf(t.PrimeiroFoco));
        EXPECT_TRUE(Inteiro(t.PrimeiroFoco, janela.get())) << Nome(t.PrimeiroFoco).toStdString();

        // Tab stops only where the clerk sees something to use.
        for (QWidget* parada : t.Paradas) {
            EXPECT_TRUE(parada->isEnabled() && Inteiro(parada, janela.get())) << Nome(parada).toStdString();
            const auto* texto = qobject_cast<const QLineEdit*>(parada);
            EXPECT_FALSE(texto && texto->isReadOnly()) << Nome(parada).toStdString();
        }

        // One control per Alt letter, and no underlined letter without one.
        for (auto it = t.Atalhos.cbegin(); it != t.Atalhos.cend(); ++it)
            EXPECT_EQ(it.value().size(), 1) << "Alt+" << QString(it.key()).toStdString() << ": "
                                            << it.value().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(t.Mortos.isEmpty()) << t.Mortos.join(QStringLiteral("; ")).toStdString();
    }
}

// The bottom row of an entry frame, while browsing: Tab walks its buttons
// as the clerk sees them, left to right, the screen's own button (on the
// left) before "Al&terar" and "Excl&uir".
class BotoesDoFrame : public TelaTeste {};

TEST_F(BotoesDoFrame, TabSegueABarraDaEsquerdaParaADireita)
{
    struct Caso {
        const char* Nome;
        std::function<std::unique_ptr<TFramePadrao>()> Criar;
    };
    const Caso casos[] = {
        {"responsável", [] { return std::make_unique<TfrmResponsavel>(); }},
        {"empresa", [] { return std::make_unique<TfrmEmpresas>(); }},
        {"trabalhador", [] { return std::make_unique<TfrmFuncionarios>(); }},
        {"dados complementares", [] { return std::make_unique<TfrmDadosComplementares>(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        Sistema::ModoEdicao = 2;
        std::unique_ptr<TFramePadrao> frame = c.Criar();
        frame->DefinirHospede(&m_hospede);
        frame->Bloquear(true);
        frame->resize(800, 600);
        ASSERT_TRUE(Ativar(*frame));
        // Every button the row shows, in use (what each one needs to be in
        // use is the screen's business; the order is the row's).
        QList<QPushButton*> botoes;
        for (QPushButton* botao : frame->BotaoAlterar()->parentWidget()->findChildren<QPushButton*>()) {
            if (!botao->isVisible())
                continue;
            botao->setEnabled(true);
            botoes << botao;
        }
        std::sort(botoes.begin(), botoes.end(), [&](QPushButton* a, QPushButton* b) {
            return a->mapTo(frame.get(), QPoint()).x() < b->mapTo(frame.get(), QPoint()).x();
        });
        ASSERT_GE(botoes.size(), 2);
        EXPECT_NE(botoes.first(), frame->BotaoAlterar());  // the screen's own is on the left
        for (qsizetype i = 0; i + 1 < botoes.size(); ++i) {
            botoes[i]->setFocus(Qt::TabFocusReason);
            QTest::keyClick(botoes[i], Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), botoes[i + 1])
                << Nome(botoes[i]).toStdString() << " -> " << Nome(QApplication::focusWidget()).toStdString();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            EXPECT_EQ(QApplication::focusWidget(), botoes[i]);
        }
    }
}

// The main window with each frame of the right side in front, browsing and
// editing: its menus, tabs and the frame's buttons and captions share the
// Alt letters, so each letter belongs to one of them.
TEST_F(TecladoDasJanelas, JanelaPrincipalComCadaFrame)
{
    ASSERT_TRUE(Arvore().Montar());
    TfrmPrincipal janela;
    ASSERT_TRUE(Ativar(janela));
    const auto conferir = [&](const char* onde) {
        SCOPED_TRACE(onde);
        const TTeclado t = Examinar(janela);
        for (auto it = t.Atalhos.cbegin(); it != t.Atalhos.cend(); ++it)
            EXPECT_EQ(it.value().size(), 1) << "Alt+" << QString(it.key()).toStdString() << ": "
                                            << it.value().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(t.Mortos.isEmpty()) << t.Mortos.join(QStringLiteral("; ")).toStdString();
    };
    Arvore().LocalizarVinculo(1, Alfa, PisAna, 1, Dia(2010, 3, 1), QStringLiteral("F"));
    const int vinculo = Arvore().Atual().No;
    Arvore().LocalizarEmpresa(Alfa);
    const int empresa = Arvore().Atual().No;
    for (TAbaPrincipal aba : {TAbaPrincipal::Cadastro, TAbaPrincipal::Movimento}) {
        janela.MudarAba(aba);
        for (int no : {Arvore().NoRaiz(), empresa, vinculo}) {
            janela.SelecionarNo(no);
            conferir(aba == TAbaPrincipal::Cadastro ? "cadastro" : "movimento");
            // And while the node shown is being altered.
            for (TFramePadrao* frame : janela.findChildren<TFramePadrao*>()) {
                if (!frame->isVisible() || !frame->BotaoAlterar()->isVisible() || !frame->BotaoAlterar()->isEnabled())
                    continue;
                frame->BotaoAlterar()->click();
                conferir(qPrintable(frame->objectName() + QStringLiteral(" em edição")));
                frame->BotaoCancelar()->click();
            }
        }
    }
}

}  // namespace
