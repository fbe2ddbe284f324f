// The balance screens as a clerk uses them: the request screen's two tabs and
// its refusals, the request sent through the progress screen; the balance
// load with the confirmation screen for a link in the movement.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "FixtureSaldo.h"
#include "UnArvore.h"
#include "VigiaModal.h"
#include "uCargaSaldo.h"
#include "uConfAtualSaldoRescisorio.h"
#include "uSolicitacaoIS.h"
#include "uSortStringGrid.h"
#include "unArqCargaSaldo.h"
#include "unRespostasBanco.h"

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

TEST(TelaConfAtualSaldo, SalvarExigeSelecaoETiraDoMovimento)
{
    FixtureSaldo f;
    ASSERT_FALSE(f.Solicitar().isEmpty());
    TArqCargaSaldo carga;
    carga.NomeArquivo = RespostaSaldo::Escrever(FixtureSaldo::Arquivo(f.UltimoIdentificador())).join(QStringLiteral("\r\n"));
    EXPECT_TRUE(carga.Processar());
    ASSERT_EQ(carga.ContasPendentes.size(), 1);

    f.Roteiro->Mostradas.clear();
    TfrmConfAtualSaldoRescisorio tela(carga.ContasPendentes);
    ASSERT_EQ(tela.Grade()->rowCount(), 1);
    EXPECT_EQ(tela.Grade()->Celula(4, 0), NomePis1);
    tela.Salvar();
    EXPECT_EQ(f.Roteiro->Codigos(), QStringList{QStringLiteral("CT0230")});
    tela.SelecionarTodas()->setChecked(true);
    f.Roteiro->Respostas.enqueue(TBotao::Sim);
    tela.Salvar();
    EXPECT_TRUE(tela.Salvou);
    EXPECT_TRUE(tela.Completas);
    EXPECT_EQ(f.Contas(BetaPis1), 1);
    EXPECT_EQ(f.Banco.Numero(QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ")
                             + BetaPis1.Condicao()),
              0);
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
            f.Roteiro->Respostas.enqueue(TBotao::Sim);  // "Confirmar dados?"
            f.Roteiro->Respostas.enqueue(TBotao::Nao);  // CT0076
            conf->Salvar();
        }
    });
    f.Roteiro->Codigos();
    EXPECT_TRUE(CarregarSaldoRescisorio(nullptr, conteudo, Datas::Hoje()));
    f.Roteiro->AoMostrar = nullptr;
    EXPECT_TRUE(vigia.Vistas.contains(QStringLiteral("TfrmConfAtualSaldoRescisorio")));
    EXPECT_TRUE(f.Roteiro->Codigos().contains(QStringLiteral("CT0076")));
    EXPECT_EQ(vez, (QStringList{QStringLiteral("ocupado"), QStringLiteral("livre")}));
    EXPECT_EQ(f.Contas(AlfaPis1), 1);
    EXPECT_EQ(f.Contas(BetaPis1), 1);
    EXPECT_DOUBLE_EQ(f.Saldo(BetaPis1), RespostaSaldo::SaldoPrevistoCentavos(Pis1) / 100.0);
}

}  // namespace
