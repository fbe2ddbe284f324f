// The balance screens as a clerk uses them: the request screen's two tabs and
// its refusals, the request sent through the progress screen; the balance
// load with the confirmation screen for a link in the movement.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "Datilografo.h"
#include "FixtureSaldo.h"
#include "TelasTeste.h"
#include "VigiaModal.h"
#include "channel/unCanal.h"
#include "files/balance/unArqCargaSaldo.h"
#include "navigation/UnArvore.h"
#include "standin/unRespostasBanco.h"
#include "uArquivosDisponiveis.h"
#include "uCargaSaldo.h"
#include "uConfAtualSaldoRescisorio.h"
#include "uSolicitacaoIS.h"
#include "uSortStringGrid.h"

using namespace Saldo;

namespace {

void Marcar(TSortStringGrid* grade, const QList<int>& linhas)
{
    grade->clearSelection();
    for (int l : linhas)
        grade->item(l, 0)->setSelected(true);
}

QPushButton* Botao(QWidget* tela, const QString& nome)
{
    return tela->findChild<QPushButton*>(nome);
}

TEST(TelaSolicitacaoIS, AbaTrabalhadorExigeUmaEmpresaMarcada)
{
    FixtureSaldo f;
    TfrmSolicitacaoIS tela;
    ASSERT_TRUE(tela.Preparar());
    tela.show();
    EXPECT_EQ(tela.GradeDisponiveis()->rowCount(), 2);
    EXPECT_EQ(tela.GradeDisponiveis()->Celula(0, 0), QStringLiteral("12.345.678/0001-95"));

    tela.Abas()->setCurrentIndex(1);
    EXPECT_EQ(tela.Abas()->currentIndex(), 0);
    Marcar(tela.GradeDisponiveis(), {0, 1});
    Botao(&tela, QStringLiteral("btnSelecionaEmpresa"))->click();
    ASSERT_EQ(tela.GradeSelecionadas()->rowCount(), 2);
    Marcar(tela.GradeSelecionadas(), {0, 1});
    tela.Abas()->setCurrentIndex(1);
    EXPECT_EQ(tela.Abas()->currentIndex(), 0);
    EXPECT_EQ(f.Roteiro->Codigos(), (QStringList{"SS0116", "SS0403"}));

    Marcar(tela.GradeSelecionadas(), {0});
    tela.Abas()->setCurrentIndex(1);
    EXPECT_EQ(tela.Abas()->currentIndex(), 1);
    ASSERT_EQ(tela.GradeTrabSelecionados()->rowCount(), 2);
    EXPECT_EQ(tela.GradeTrabSelecionados()->Celula(2, 0), NomePis1);  // ordered by name
    // One worker released: the request asks for the other one only.
    Marcar(tela.GradeTrabSelecionados(), {1});
    Botao(&tela, QStringLiteral("btnDesfazTrabalhador"))->click();
    EXPECT_EQ(tela.GradeTrabDisponiveis()->rowCount(), 1);
    EXPECT_EQ(tela.TarrEmpresa[0].Selecionados.size(), 1);
}

TEST(TelaSolicitacaoIS, SolicitarEnviaPelaTelaDeProgresso)
{
    FixtureSaldo f;
    TfrmSolicitacaoIS tela;
    ASSERT_TRUE(tela.Preparar());
    tela.show();
    Botao(&tela, QStringLiteral("btnSolicitar"))->click();
    EXPECT_EQ(f.Roteiro->Codigos(), QStringList{QStringLiteral("SS0116")});
    Botao(&tela, QStringLiteral("btnSelecionaTodosEmpresa"))->click();
    tela.Solicitar();
    EXPECT_EQ(f.Roteiro->Codigos(), (QStringList{"SS0116", "SS0005"}));
    EXPECT_EQ(tela.result(), QDialog::Accepted);
    EXPECT_EQ(f.Registro.Contar(QStringLiteral("SFGTBG16_ENVIO_EMPREGADO")), 3);
    EXPECT_EQ(f.Registro.Contar(QStringLiteral("SFGTBG15_ENVIO_EMPRESA")), 2);
}

// The pending account of BetaPis1 read from the bank's answer, its link in `estado`.
QList<TContaCarga> Pendentes(FixtureSaldo& f, int estado)
{
    f.Banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = %1 WHERE ").arg(estado)
                 + BetaPis1.Condicao());
    TArqCargaSaldo carga;
    carga.NomeArquivo = RespostaSaldo::Escrever(FixtureSaldo::Arquivo(f.UltimoIdentificador())).join(QStringLiteral("\r\n"));
    carga.Processar();
    return carga.ContasPendentes;
}

int Estado(FixtureSaldo& f)
{
    return static_cast<int>(f.Banco.Numero(
        QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ") + BetaPis1.Condicao()));
}

TEST(TelaConfAtualSaldo, SalvarSemSelecaoPerguntaETiraDoMovimento)
{
    FixtureSaldo f;
    ASSERT_FALSE(f.Solicitar().isEmpty());
    const QList<TContaCarga> pendentes = Pendentes(f, 1);
    ASSERT_EQ(pendentes.size(), 1);

    f.Roteiro->Mostradas.clear();
    TfrmConfAtualSaldoRescisorio tela(pendentes);
    ASSERT_EQ(tela.Grade()->rowCount(), 1);
    EXPECT_EQ(tela.Grade()->Celula(4, 0), NomePis1);
    EXPECT_EQ(tela.Grade()->Celula(7, 0), TfrmConfAtualSaldoRescisorio::Efeito(1));
    // Nothing ticked: a question (default No), and No keeps the screen open.
    tela.Salvar();
    ASSERT_EQ(f.Roteiro->Mostradas.size(), 1);
    EXPECT_TRUE(f.Roteiro->Mostradas[0].Texto.startsWith(QStringLiteral("CT0723 - Nenhum trabalhador foi selecionado.")));
    EXPECT_EQ(f.Roteiro->Mostradas[0].Padrao, TBotao::Nao);
    EXPECT_FALSE(tela.SemAtualizar);
    EXPECT_EQ(f.Contas(BetaPis1), 0);

    tela.SelecionarTodas()->setChecked(true);
    f.Roteiro->Respostas.enqueue(TBotao::Sim);
    tela.Salvar();
    EXPECT_TRUE(tela.Salvou);
    // The confirmation says what it saves.
    ASSERT_GE(f.Roteiro->Mostradas.size(), 2);
    EXPECT_TRUE(f.Roteiro->Mostradas[1].Texto.startsWith(QStringLiteral("CT0721 - ")));
    EXPECT_TRUE(f.Roteiro->Mostradas[1].Texto.contains(QStringLiteral("para 1 vínculo(s)")))
        << f.Roteiro->Mostradas[1].Texto.toStdString();
    EXPECT_TRUE(tela.Completas);
    EXPECT_EQ(f.Contas(BetaPis1), 1);
    EXPECT_EQ(Estado(f), 0);
    EXPECT_TRUE(f.Roteiro->Mostradas.last().Texto.startsWith(QStringLiteral("Saldo rescisório atualizado em 1 vínculo(s)")))
        << f.Roteiro->Mostradas.last().Texto.toStdString();
}

TEST(TelaConfAtualSaldo, VinculoFechadoFicaComoEstavaEATelaDiz)
{
    for (int estado : {2, 3}) {
        SCOPED_TRACE(estado);
        FixtureSaldo f;
        ASSERT_FALSE(f.Solicitar().isEmpty());
        const QList<TContaCarga> pendentes = Pendentes(f, estado);
        ASSERT_EQ(pendentes.size(), 1);
        f.Roteiro->Mostradas.clear();
        TfrmConfAtualSaldoRescisorio tela(pendentes);
        EXPECT_EQ(tela.Grade()->Celula(7, 0), TfrmConfAtualSaldoRescisorio::Efeito(estado));
        EXPECT_TRUE(tela.Grade()->Celula(7, 0).contains(QStringLiteral("só como informação")));
        tela.SelecionarTodas()->setChecked(true);
        f.Roteiro->Respostas.enqueue(TBotao::Sim);
        tela.Salvar();
        EXPECT_TRUE(tela.Salvou);
        EXPECT_EQ(Estado(f), estado);
        EXPECT_EQ(f.Contas(BetaPis1), 1);
        const QString aviso = f.Roteiro->Mostradas.last().Texto;
        EXPECT_TRUE(aviso.contains(QStringLiteral("o arquivo rescisório já foi enviado à TIRVA"))) << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(NomePis1 + QStringLiteral(" (PIS 120.34567.89-9): ")
                                   + (estado == 3 ? QStringLiteral("guia processada") : QStringLiteral("fechado"))))
            << aviso.toStdString();
        EXPECT_FALSE(aviso.contains(QStringLiteral("saíram do movimento"))) << aviso.toStdString();
    }
}

TEST(TelaConfAtualSaldo, CancelarDizQueNadaFoiCarregado)
{
    FixtureSaldo f;
    ASSERT_FALSE(f.Solicitar().isEmpty());
    const QList<TContaCarga> pendentes = Pendentes(f, 2);
    f.Roteiro->Mostradas.clear();
    TfrmConfAtualSaldoRescisorio tela(pendentes, 2);
    tela.SelecionarTodas()->setChecked(true);
    tela.show();
    QTest::keyClick(&tela, Qt::Key_Escape);
    EXPECT_TRUE(tela.Cancelado);
    EXPECT_FALSE(tela.isVisible());
    ASSERT_EQ(f.Roteiro->Mostradas.size(), 1);
    EXPECT_TRUE(f.Roteiro->Mostradas[0].Texto.startsWith(
        QStringLiteral("Nenhum saldo dos trabalhadores relacionados foi carregado")));
    EXPECT_TRUE(f.Roteiro->Mostradas[0].Texto.contains(QStringLiteral("Os 2 saldo(s) de vínculos fora do movimento")));
    EXPECT_EQ(f.Contas(BetaPis1), 0);
    EXPECT_EQ(Estado(f), 2);
}

TEST(TelaConfAtualSaldo, CargaComVinculoEmMovimentoPassaPelaConfirmacao)
{
    FixtureSaldo f;
    ASSERT_TRUE(Arvore().Montar());
    ASSERT_FALSE(f.Solicitar().isEmpty());
    const QList<TRespostaBanco> respostas = RespostasBanco::ResponderTudo(f.Caixa(), TOpcoesResposta());
    ASSERT_EQ(respostas.size(), 1);
    QByteArray conteudo;
    ASSERT_EQ(f.Caixa().ObterArqMsgDALK(respostas[0].Identificador, conteudo, QStringLiteral("INBOX")), 0);

    // The confirmation screen: every link selected, saved; then "No" to the consultation.
    // Another desk waits while the screen may still write, not while CT0076 is open.
    OutraEstacao outra(f.Banco);
    QStringList vez;
    const auto vezDaOutra = [&] { vez << (outra.PodeOperar() ? QStringLiteral("livre") : QStringLiteral("ocupado")); };
    f.Roteiro->AoMostrar = [&](const QString& texto) {
        if (texto.startsWith(QLatin1String("CT0076")))
            vezDaOutra();
    };
    VigiaModal vigia([&f, &vezDaOutra](QWidget* janela) {
        if (auto* conf = qobject_cast<TfrmConfAtualSaldoRescisorio*>(janela)) {
            vezDaOutra();
            conf->SelecionarTodas()->setChecked(true);
            f.Roteiro->Respostas.enqueue(TBotao::Sim);  // CT0721
            f.Roteiro->Respostas.enqueue(TBotao::OK);   // what was saved
            f.Roteiro->Respostas.enqueue(TBotao::Nao);  // CT0076
            conf->Salvar();
        }
    });
    f.Roteiro->Codigos();
    EXPECT_TRUE(CarregarSaldoRescisorio(nullptr, conteudo, Datas::Hoje()).Sucesso);
    f.Roteiro->AoMostrar = nullptr;
    EXPECT_TRUE(vigia.Vistas.contains(QStringLiteral("TfrmConfAtualSaldoRescisorio")));
    EXPECT_TRUE(f.Roteiro->Codigos().contains(QStringLiteral("CT0076")));
    EXPECT_EQ(vez, (QStringList{QStringLiteral("ocupado"), QStringLiteral("livre")}));
    EXPECT_EQ(f.Contas(AlfaPis1), 1);
    EXPECT_EQ(f.Contas(BetaPis1), 1);
    EXPECT_DOUBLE_EQ(f.Saldo(BetaPis1), RespostaSaldo::SaldoPrevistoCentavos(Pis1) / 100.0);
}

// "Ferramentas" > "Carga" > "Saldo Rescisório" as a clerk goes through it:
// Importar, the confirmation screen, Salvar. Enter on every question ends the
// road in the main window: no consultation nobody asked for, the files window
// closed (nothing else waits), and "Receber Arquivos" no longer counts the
// file, which stays in the mailbox for Excluir. Yes to CT0076 opens the
// consultation, and the road ends there too.
TEST(TelaConfAtualSaldo, CargaPelaJanelaDeArquivosTerminaNaJanelaPrincipal)
{
    namespace AD = ArquivosDisponiveis;
    for (const bool consultar : {false, true}) {
        SCOPED_TRACE(consultar ? "Sim à consulta" : "Enter em todas as perguntas");
        FixtureSaldo f;
        ASSERT_TRUE(Arvore().Montar());
        ASSERT_FALSE(f.Solicitar().isEmpty());
        ASSERT_EQ(RespostasBanco::ResponderTudo(f.Caixa(), TOpcoesResposta()).size(), 1);
        const auto aguardam = [&f] {
            f.Roteiro->Mostradas.clear();
            EXPECT_EQ(ReceberArquivos(1, Inscricoes::Escritorio, &AD::Aguardando), std::optional<int>(0));
            return f.Roteiro->Mostradas.isEmpty() ? QString() : f.Roteiro->Mostradas.last().Texto;
        };
        EXPECT_TRUE(aguardam().contains(QStringLiteral("0 arquivo(s) de guias processadas, 1 de saldo rescisório")));

        VigiaModal vigia([](QWidget* janela) {
            if (auto* conf = qobject_cast<TfrmConfAtualSaldoRescisorio*>(janela)) {
                conf->SelecionarTodas()->setChecked(true);
                QTest::mouseClick(Botao(conf, QStringLiteral("btnSalvar")), Qt::LeftButton);
            } else {
                VigiaModal::AcaoPadrao(janela);  // the consultation: looked at and closed
            }
        });
        if (consultar)
            f.Roteiro->Respostas << TBotao::Sim << TBotao::OK << TBotao::Sim;  // CT0721, what was saved, CT0076
        f.Roteiro->Mostradas.clear();
        TfrmArquivosDisponiveis janela(AD::Saldo);
        ASSERT_TRUE(janela.CarregarLista());
        ASSERT_EQ(janela.Grade()->rowCount(), 1);
        janela.show();
        QTest::mouseClick(janela.BotaoImportar(), Qt::LeftButton);

        EXPECT_TRUE(f.Roteiro->Codigos().contains(QStringLiteral("CT0076"))) << f.Roteiro->Codigos().join(' ').toStdString();
        EXPECT_TRUE(vigia.Vistas.contains(QStringLiteral("TfrmConfAtualSaldoRescisorio")));
        EXPECT_EQ(vigia.Vistas.contains(QStringLiteral("TfrmConsultaSaldoCarregadoIS")), consultar)
            << vigia.Vistas.join(' ').toStdString();
        EXPECT_EQ(f.Contas(BetaPis1), 1);
        EXPECT_FALSE(janela.isVisible()) << "the files window stays open over nothing to import";
        EXPECT_EQ(janela.result(), QDialog::Rejected);

        // Loaded: the file is not offered again, nor counted, but is still in the mailbox.
        EXPECT_TRUE(aguardam().contains(QStringLiteral("0 arquivo(s) de guias processadas, 0 de saldo rescisório")));
        EXPECT_EQ(f.Caixa().Caixa().size(), 1);
        f.Roteiro->Mostradas.clear();
        AbrirArquivosDisponiveis(AD::Saldo, nullptr);
        EXPECT_EQ(f.Roteiro->Codigos(), QStringList{QStringLiteral("CT0260")});
    }
}

}  // namespace

namespace {

// The confirmation screen by keyboard: it opens on the list; Enter and Space
// tick and clear the current row and never save by themselves; Alt+T ticks
// them all, Alt+S saves (after its question) and Alt+C cancels. A button or
// box reached by its Alt letter is pressed as a click shows it, a moment
// later: the test waits for what the press does, never for a fixed time.
TEST(TelaConfAtualSaldo, PeloTeclado)
{
    FixtureSaldo f;
    ASSERT_FALSE(f.Solicitar().isEmpty());
    const QList<TContaCarga> pendentes = Pendentes(f, 1);
    ASSERT_EQ(pendentes.size(), 1);
    {
        f.Roteiro->Mostradas.clear();
        TfrmConfAtualSaldoRescisorio tela(pendentes);
        ASSERT_TRUE(Ativar(tela));
        EXPECT_EQ(QApplication::focusWidget(), tela.Grade());
        tela.Grade()->setCurrentCell(0, 4);  // the row, away from its box
        const auto marcada = [&] { return tela.Grade()->item(0, 0)->checkState() == Qt::Checked; };
        Pressionar(Qt::Key_Return);
        EXPECT_TRUE(marcada());
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.Roteiro->Mostradas.isEmpty());
        EXPECT_TRUE(tela.isVisible());
        Pressionar(Qt::Key_Space);
        EXPECT_FALSE(marcada());
        Pressionar(Qt::Key_T, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor(marcada));
        EXPECT_TRUE(tela.SelecionarTodas()->isChecked());
        Pressionar(Qt::Key_T, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !marcada(); }));

        f.Roteiro->Respostas.enqueue(TBotao::Nao);
        Pressionar(Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !f.Roteiro->Mostradas.isEmpty(); }));
        EXPECT_EQ(f.Roteiro->Codigos(), QStringList{QStringLiteral("CT0723")});
        EXPECT_TRUE(tela.isVisible());

        Pressionar(Qt::Key_Space);
        f.Roteiro->Respostas.enqueue(TBotao::Sim);
        Pressionar(Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return tela.Salvou; }));
        EXPECT_EQ(f.Roteiro->Codigos().mid(0, 2), (QStringList{"CT0723", "CT0721"}));
        EXPECT_FALSE(tela.isVisible());
        EXPECT_EQ(f.Contas(BetaPis1), 1);
    }
    TfrmConfAtualSaldoRescisorio tela(pendentes);
    ASSERT_TRUE(Ativar(tela));
    Pressionar(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tela.Cancelado; }));
    EXPECT_FALSE(tela.isVisible());
}

}  // namespace
