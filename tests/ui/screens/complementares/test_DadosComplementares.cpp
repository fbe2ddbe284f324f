// The complementary-data screens as a clerk uses them: the complements of a
// link by kind with their deposits and totals, the entry of a competence with
// its checks, the alteration and deletion of a complement, and the choice of
// the accounts of the rescission balance.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <deque>
#include <tuple>

#include "Datilografo.h"
#include "TelasTeste.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "uAdicionarCompetencia.h"
#include "uControlesEdicao.h"
#include "uDadosComplementares.h"
#include "uSaldoRecisorio.h"
#include "uSortStringGrid.h"

using namespace DadosComplementares;

namespace {

constexpr qint64 Pis = 12034567899;
const TChaveVinculo Chave{1, Inscricoes::Alfa, Pis, 1, Datas::Codificar(2010, 3, 1)};

QString Linha(const TSortStringGrid* grade, int linha)
{
    return grade->Celula(0, linha) + QLatin1Char('|') + grade->Celula(1, linha) + QLatin1Char('|')
           + grade->Celula(2, linha);
}

// A link ended on 15/04/2024 with a typed balance of 1,000.00 (category 1
// pays 8% in the reference data), and an index edition of 01/05/2024 holding 50% interest for
// 05/2023 and 07/2023 but nothing for 06/2023.
class TelaComplementos : public TelaTeste {
protected:
    TelaComplementos()
        : m_edital(Sistema::DataEdital), m_pagamento(Sistema::DataPagamentoRecolhimento)
    {
        Empresa(1, Inscricoes::Alfa, QStringLiteral("COMERCIO D'OESTE LTDA"), QStringLiteral("E"));
        Cadastro(m_banco).Empregado(Pis, QStringLiteral("MARIA D'AVILA"));
        Vinculo(Pis, QStringLiteral("0"));
        for (const char* competencia : {"2023-05-01", "2023-07-01"})
            m_banco.Exec(QStringLiteral("INSERT INTO SFGTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, "
                                        "DT_COMPETENCIA_SIMPLIFICADO, IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, "
                                        "IN_JAM_OPCAO_69, IN_JAM_OPCAO_70, IN_JAM_OPCAO_ATE_0971, "
                                        "IN_JAM_OPCAO_MAIOR_0971) VALUES ('2024-05-01', '%1', 0, 0, 0, 0, 0, 0.5)")
                             .arg(QLatin1String(competencia)));
        Sistema::DataEdital = Datas::Codificar(2024, 5, 1);
        Sistema::DataPagamentoRecolhimento = Datas::Codificar(2024, 5, 20);

        frame = std::make_unique<TfrmDadosComplementares>();
        frame->DefinirHospede(&m_hospede);
        frame->PerguntarCompetencia = [this](int numero, const QString& prefixo, const TLinhaComplemento* linha) {
            Perguntas << QStringLiteral("%1 %2 %3").arg(numero).arg(prefixo).arg(linha ? linha->Competencia()
                                                                                        : QStringLiteral("nova"));
            if (Respostas.empty())
                return std::optional<TCompetenciaDigitada>();
            const std::optional<TCompetenciaDigitada> resposta = Respostas.front();
            Respostas.pop_front();
            return resposta;
        };
        frame->resize(760, 560);
    }
    ~TelaComplementos() override
    {
        frame.reset();
        Sistema::DataEdital = m_edital;
        Sistema::DataPagamentoRecolhimento = m_pagamento;
    }

    void Vinculo(qint64 pis, const QString& estado, const QString& dissidio = QStringLiteral("NULL"))
    {
        const QString chave = QStringLiteral("1, %1, %2, 1, '2010-03-01'").arg(Inscricoes::Alfa).arg(pis);
        m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                    "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, "
                                    "DT_MOVIMENTACAO_VINCULO, DT_OPCAO, IC_AVISO_PREVIO, IC_ESTADO_MOVIMENTO) "
                                    "VALUES (%1, 'I1', '2024-04-15', '2010-03-01', 2, %2)")
                         .arg(chave, estado));
        m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                    "NU_CATEGORIA, DT_ADMISSAO_VINCULO, VR_SALDO_RESCISORIO, "
                                    "VR_DEPOSITO_ANTERIOR_RESCISAO, VR_JAM_ANTERIOR_RESCISAO, DT_DISSIDIO) "
                                    "VALUES (%1, 1000, 80, 1.5, %2)")
                         .arg(chave, dissidio));
    }

    void Abrir(const TChaveVinculo& chave = Chave)
    {
        ASSERT_TRUE(frame->CarregarVinculo(chave));
        frame->Exibir();
        ASSERT_TRUE(Ativar(*frame));
    }
    void Clicar(QPushButton* botao)
    {
        ASSERT_TRUE(botao->isVisible() && botao->isEnabled()) << botao->text().toStdString();
        QTest::mouseClick(botao, Qt::LeftButton);
    }
    void Responder(const char* mes, const char* ano, double remuneracao)
    {
        Respostas.push_back(TCompetenciaDigitada{QString::fromLatin1(mes), QString::fromLatin1(ano), remuneracao});
    }
    QStringList Novos()
    {
        const QStringList todos = Codigos();
        const QStringList novos = todos.mid(m_vistos);
        m_vistos = static_cast<int>(todos.size());
        return novos;
    }
    qint64 Gravados() { return m_banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG07_COMPLEMENTO_SALDO")); }
    QString Soma()
    {
        return m_banco.Texto(QStringLiteral("SELECT VR_DEPOSITO_CMPLO_SALDO FROM SFGTBG06_INFORMACAO_RESCISAO WHERE "
                                            "NU_PIS = %1").arg(Pis));
    }

    std::unique_ptr<TfrmDadosComplementares> frame;
    std::deque<std::optional<TCompetenciaDigitada>> Respostas;
    QStringList Perguntas;

private:
    TDateTime m_edital;
    TDateTime m_pagamento;
    int m_vistos = 0;
};

}  // namespace

TEST_F(TelaComplementos, MostraOVinculoAsAbasEOsTotais)
{
    Abrir();
    EXPECT_EQ(frame->Titulo()->text(), QStringLiteral("Complemento de Saldo do Trabalhador"));
    EXPECT_EQ(frame->lblEmpresa->text(), QStringLiteral("12.345.678/0001-95 - COMERCIO D'OESTE LTDA"));
    EXPECT_EQ(frame->lblTrabalhador->text(), QStringLiteral("120.34567.89-9 - MARIA D'AVILA"));
    QStringList abas;
    for (int i = 0; i < frame->Abas()->count(); ++i) {
        abas << frame->Abas()->tabText(i);
        EXPECT_TRUE(frame->Abas()->widget(i)->isEnabled());
    }
    EXPECT_EQ(abas, (QStringList{QStringLiteral("Não Recolhidos"), QStringLiteral("Recolhidos e Não Processados"),
                                 QStringLiteral("Recolhidos e Não Individualizados")}));
    EXPECT_EQ(frame->grades[0]->horizontalHeaderItem(2)->text(), QStringLiteral("Valor FGTS Trabalhador"));
    EXPECT_EQ(frame->grades[0]->rowCount(), 0);
    EXPECT_EQ(frame->edSaldoBaseJam->text(), QStringLiteral("1.000,00"));
    EXPECT_EQ(frame->edTotalSaldoBase->text(), QStringLiteral("1.000,00"));
    // An open link: the note on the closing, not the calculated deposits.
    EXPECT_TRUE(frame->lblNotaFechamento->isVisible());
    EXPECT_FALSE(frame->edDepositoJamRuvo->isVisible());
    EXPECT_TRUE(frame->btnNovoComplemento->isEnabled());
    EXPECT_FALSE(frame->BotaoSalvar()->isVisible());
    EXPECT_FALSE(frame->BotaoCancelar()->isVisible());
}

TEST_F(TelaComplementos, NovoComplementoEmCadaAbaGravaEMostraODeposito)
{
    Abrir();
    Responder("05", "2023", 1000);
    Clicar(frame->btnNovoComplemento);
    EXPECT_EQ(Novos(), QStringList{QStringLiteral("430078")});
    EXPECT_EQ(Linha(frame->grades[0], 0), QStringLiteral("05/2023|1.000,00|120,00"));
    EXPECT_EQ(frame->edTotais[0]->text(), QStringLiteral("120,00"));

    frame->Abas()->setCurrentIndex(2);
    Responder("07", "2023", 333.33);
    Clicar(frame->btnNovoComplemento);
    EXPECT_EQ(Novos(), QStringList{QStringLiteral("450078")});
    EXPECT_EQ(Perguntas, (QStringList{QStringLiteral("1 43 nova"), QStringLiteral("3 45 nova")}));
    EXPECT_EQ(frame->Abas()->currentIndex(), 2);
    EXPECT_EQ(Linha(frame->grades[2], 0), QStringLiteral("07/2023|333,33|39,99"));
    EXPECT_EQ(frame->edTotais[2]->text(), QStringLiteral("39,99"));
    EXPECT_EQ(frame->edTotalSaldoBase->text(), QStringLiteral("1.159,99"));

    EXPECT_EQ(Gravados(), 2);
    EXPECT_EQ(Soma(), QStringLiteral("159,99"));
    // The window was locked while the competence was asked for, then freed.
    EXPECT_EQ(m_hospede.Chamadas.filter(QStringLiteral("Bloquear")).size(), 4);
    EXPECT_EQ(m_hospede.Chamadas.last(), QStringLiteral("AtualizarMenus"));
}

TEST_F(TelaComplementos, RecusasNaoGravamNada)
{
    Abrir();
    // Without an open collection the competence is not even asked for.
    Sistema::DataPagamentoRecolhimento = DataNula;
    Responder("05", "2023", 1000);
    Clicar(frame->btnNovoComplemento);
    EXPECT_EQ(Novos(), QStringList{QStringLiteral("430062")});
    EXPECT_TRUE(Perguntas.isEmpty());

    // A deposit without its interest index names the competence and the edition.
    Sistema::DataPagamentoRecolhimento = Datas::Codificar(2024, 5, 20);
    Respostas.clear();
    Responder("06", "2023", 1000);
    Clicar(frame->btnNovoComplemento);
    EXPECT_EQ(Novos(), QStringList{QStringLiteral("430372")});
    EXPECT_TRUE(m_roteiro->Mostradas.last().Texto.contains(QStringLiteral("06/2023 - edital 01/05/2024")))
        << m_roteiro->Mostradas.last().Texto.toStdString();
    EXPECT_EQ(frame->grades[0]->rowCount(), 0);

    // Cancelling the competence stores nothing either.
    Clicar(frame->btnNovoComplemento);
    EXPECT_TRUE(Novos().isEmpty());
    EXPECT_EQ(Gravados(), 0);
    EXPECT_TRUE(Soma().isEmpty());
}

TEST_F(TelaComplementos, VinculoComDissidioNaoRecebeComplemento)
{
    constexpr qint64 OutroPis = 17098765439;
    Cadastro(m_banco).Empregado(OutroPis, QStringLiteral("DAVI SANTOS"));
    Vinculo(OutroPis, QStringLiteral("0"), QStringLiteral("'2024-06-01'"));
    Abrir(TChaveVinculo{1, Inscricoes::Alfa, OutroPis, 1, Datas::Codificar(2010, 3, 1)});
    frame->Abas()->setCurrentIndex(1);
    Clicar(frame->btnNovoComplemento);
    EXPECT_EQ(Novos(), QStringList{QStringLiteral("440489")});
    EXPECT_TRUE(Perguntas.isEmpty());
}

TEST_F(TelaComplementos, AlterarEExcluirOComplementoSelecionado)
{
    Abrir();
    // Nothing to alter or delete on an empty tab.
    Clicar(frame->BotaoAlterar());
    Clicar(frame->BotaoExcluir());
    EXPECT_EQ(Novos(), (QStringList{QStringLiteral("430290"), QStringLiteral("430290")}));

    Responder("05", "2023", 1000);
    Responder("07", "2023", 100);
    Clicar(frame->btnNovoComplemento);
    Clicar(frame->btnNovoComplemento);
    Novos();
    EXPECT_EQ(frame->grades[0]->currentRow(), 1);  // the row just added
    frame->grades[0]->selectRow(1);
    Respostas.push_back(TCompetenciaDigitada{QString(), QString(), 2000});
    Clicar(frame->BotaoAlterar());
    EXPECT_EQ(Perguntas.last(), QStringLiteral("1 43 07/2023"));
    EXPECT_EQ(Novos(), QStringList{QStringLiteral("430001")});
    EXPECT_EQ(Linha(frame->grades[0], 1), QStringLiteral("07/2023|2.000,00|240,00"));
    EXPECT_EQ(Soma(), QStringLiteral("360"));

    // "Não" keeps it; "Sim" deletes it and the totals follow.
    frame->grades[0]->selectRow(0);
    m_roteiro->Respostas.enqueue(TBotao::Nao);
    Clicar(frame->BotaoExcluir());
    EXPECT_EQ(Novos(), QStringList{QStringLiteral("430036")});
    EXPECT_EQ(Gravados(), 2);
    frame->grades[0]->selectRow(0);
    m_roteiro->Respostas.enqueue(TBotao::Sim);
    Clicar(frame->BotaoExcluir());
    EXPECT_EQ(Novos(), (QStringList{QStringLiteral("430036"), QStringLiteral("430068")}));
    ASSERT_EQ(frame->grades[0]->rowCount(), 1);
    EXPECT_EQ(Linha(frame->grades[0], 0), QStringLiteral("07/2023|2.000,00|240,00"));
    EXPECT_EQ(frame->edTotais[0]->text(), QStringLiteral("240,00"));

    // Deleting the last one leaves an empty grid and no sum at all.
    m_roteiro->Respostas.enqueue(TBotao::Sim);
    Clicar(frame->BotaoExcluir());
    EXPECT_EQ(frame->grades[0]->rowCount(), 0);
    EXPECT_EQ(frame->edTotais[0]->text(), QStringLiteral("0,00"));
    EXPECT_EQ(frame->edTotalSaldoBase->text(), QStringLiteral("1.000,00"));
    EXPECT_TRUE(Soma().isEmpty());
}

// From the keyboard: Enter on a complement alters it, as a double click does;
// on a closed link, which takes no change, Enter asks nothing.
TEST_F(TelaComplementos, EnterNoComplementoAltera)
{
    Abrir();
    Responder("05", "2023", 1000);
    Clicar(frame->btnNovoComplemento);
    Novos();
    ASSERT_TRUE(Ativar(*frame));
    frame->grades[0]->setFocus(Qt::TabFocusReason);
    frame->grades[0]->selectRow(0);
    Respostas.push_back(TCompetenciaDigitada{QString(), QString(), 2000});
    Datilografar(QStringLiteral("{Enter}"), TRitmo::DeUmaVez);
    EXPECT_EQ(Perguntas.last(), QStringLiteral("1 43 05/2023"));
    EXPECT_EQ(Novos(), QStringList{QStringLiteral("430001")});
    EXPECT_EQ(Linha(frame->grades[0], 0), QStringLiteral("05/2023|2.000,00|240,00"));

    frame->HabilitarComandos(false);
    const auto perguntas = Perguntas.size();
    frame->grades[0]->setFocus(Qt::TabFocusReason);
    Datilografar(QStringLiteral("{Enter}"), TRitmo::DeUmaVez);
    EXPECT_EQ(Perguntas.size(), perguntas);
    EXPECT_TRUE(Novos().isEmpty());
}

TEST_F(TelaComplementos, VinculoFechadoSoMostra)
{
    m_banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2"));
    Abrir();
    frame->HabilitarComandos(false);
    EXPECT_FALSE(frame->btnNovoComplemento->isEnabled());
    EXPECT_FALSE(frame->BotaoAlterar()->isEnabled());
    EXPECT_FALSE(frame->BotaoExcluir()->isEnabled());
    EXPECT_TRUE(frame->edDepositoJamRuvo->isVisible());
    EXPECT_EQ(frame->edDepositoJamRuvo->text(), QStringLiteral("81,50"));
    EXPECT_EQ(frame->edTotalSaldoBase->text(), QStringLiteral("1.081,50"));
    EXPECT_FALSE(frame->lblNotaFechamento->isVisible());
}

// ---- Adicionar Competência -------------------------------------------------------------

TEST_F(TelaComplementos, AdicionarCompetenciaChecaNaOrdemDaTela)
{
    ASSERT_EQ(Incluir(Chave, 2, QStringLiteral("05"), QStringLiteral("2023"), 1000).Codigo, QString());
    TfrmAdicionarCompetencia tela(Chave, 2, QStringLiteral("44"));
    ASSERT_TRUE(Ativar(tela));
    // The title names the complement kind (its tab) the competence goes to.
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Adicionar Competência - Recolhidos e Não Processados"));
    EXPECT_EQ(tela.cbMes->count(), 12);
    EXPECT_EQ(tela.cbMes->itemText(0), QStringLiteral("01"));

    Clicar(tela.btnSalvar);
    EXPECT_TRUE(tela.cbMes->hasFocus());
    tela.cbMes->setCurrentIndex(4);
    Clicar(tela.btnSalvar);
    EXPECT_TRUE(tela.cbAno->hasFocus());
    Digitar(tela.cbAno->lineEdit(), QStringLiteral("2a0x23"));  // letters are refused
    EXPECT_EQ(tela.Ano(), QStringLiteral("2023"));
    Clicar(tela.btnSalvar);
    EXPECT_TRUE(tela.edRemuneracao->hasFocus());
    Digitar(tela.edRemuneracao, QStringLiteral("500"));
    Clicar(tela.btnSalvar);  // that competence is recorded for this kind
    Digitar(tela.cbAno->lineEdit(), QStringLiteral("1966"));
    Clicar(tela.btnSalvar);
    EXPECT_EQ(Novos(), (QStringList{QStringLiteral("440278"), QStringLiteral("440279"), QStringLiteral("440274"),
                                    QStringLiteral("440292"), QStringLiteral("440102")}));
    EXPECT_TRUE(tela.isVisible());

    Digitar(tela.cbAno->lineEdit(), QStringLiteral("2024"));
    Digitar(tela.cbMes->lineEdit(), QStringLiteral("3a"));  // typed, not chosen
    Clicar(tela.btnSalvar);
    EXPECT_TRUE(Novos().isEmpty());
    EXPECT_EQ(tela.result(), QDialog::Accepted);
    EXPECT_EQ(tela.Competencia(), QStringLiteral("03/2024"));
    EXPECT_DOUBLE_EQ(tela.Remuneracao(), 500);
}

TEST_F(TelaComplementos, AlterarCompetenciaSoMudaARemuneracao)
{
    TfrmAdicionarCompetencia tela(Chave, 1, QStringLiteral("43"));
    TLinhaComplemento linha;
    linha.Numero = 1;
    linha.Ano = 2023;
    linha.Mes = 7;
    linha.Remuneracao = 1234.5;
    tela.DefinirAlteracao(linha);
    ASSERT_TRUE(Ativar(tela));
    EXPECT_FALSE(tela.cbMes->isEnabled());
    EXPECT_FALSE(tela.cbAno->isEnabled());
    EXPECT_EQ(tela.Competencia(), QStringLiteral("07/2023"));
    EXPECT_EQ(tela.edRemuneracao->text(), QStringLiteral("1.234,50"));
    tela.edRemuneracao->DefinirValor(0);
    Clicar(tela.btnSalvar);
    EXPECT_EQ(Novos(), QStringList{QStringLiteral("430274")});
    tela.edRemuneracao->DefinirValor(99.9);
    Clicar(tela.btnSalvar);
    EXPECT_EQ(tela.result(), QDialog::Accepted);
}

// ---- Saldo Base para Fins Rescisórios ----------------------------------------------------

TEST_F(TelaComplementos, EscolhaDasContasDoSaldo)
{
    auto conta = [this](qint64 numero, int situacaoPis, const char* saldo) {
        m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                    "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_TIRVA, "
                                    "NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, VR_SALDO_RESCISORIO) "
                                    "VALUES (1, %1, %2, 1, '2010-03-01', %3, 0, %4, %5)")
                         .arg(Inscricoes::Alfa)
                         .arg(Pis)
                         .arg(numero)
                         .arg(situacaoPis)
                         .arg(QLatin1String(saldo)));
    };
    conta(10, 1, "100.25");
    conta(20, 2, "1200.50");
    conta(30, 2, "0.0001");

    TfrmSaldoRecisorio tela(Chave);
    ASSERT_TRUE(Ativar(tela));
    ASSERT_EQ(tela.grdContas->rowCount(), 3);
    EXPECT_EQ(Linha(tela.grdContas, 0), QStringLiteral("SIM|00000000010|100,25"));
    EXPECT_EQ(Linha(tela.grdContas, 1), QStringLiteral("NÃO|00000000020|1.200,50"));

    Clicar(tela.btnSelecionar);
    tela.grdContas->selectRow(0);
    Clicar(tela.btnSelecionar);
    EXPECT_EQ(Novos(), (QStringList{QStringLiteral("400290"), QStringLiteral("400287")}));
    EXPECT_TRUE(tela.isVisible());

    // Ctrl and a click add a row to the choice; the matched one is left out again.
    tela.grdContas->clearSelection();
    QTest::mouseClick(tela.grdContas->viewport(), Qt::LeftButton, {},
                      tela.grdContas->visualItemRect(tela.grdContas->item(1, 0)).center());
    QTest::mouseClick(tela.grdContas->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      tela.grdContas->visualItemRect(tela.grdContas->item(2, 0)).center());
    Clicar(tela.btnSelecionar);
    EXPECT_EQ(tela.result(), QDialog::Accepted);
    ASSERT_TRUE(tela.Resultado().has_value());
    EXPECT_DOUBLE_EQ(*tela.Resultado(), 1300.75);
}

// ---- A competence typed by keyboard alone -------------------------------------------------

namespace {

// From the month of "Adicionar Competência" to its "&Salvar", and what the
// complement of the first tab ("Não Recolhidos") must then hold.
struct SequenciaCompetencia {
    const char* Nome;
    QString Roteiro;
    QStringList Codigos;
    QStringList Registro;
};

const QList<SequenciaCompetencia>& SequenciasCompetencia()
{
    static const QList<SequenciaCompetencia> sequencias = {
        // A month and a year typed whole move on by themselves.
        {"mes_e_ano_completos", "05{pausa}20231500,00{Enter}", {"430078"},
         {"NU_COMPLEMENTO=1", "AA_COMPETENCIA=2023", "MM_COMPETENCIA=5", "VR_REMUNERACAO=1500"}},
        // A month that no item completes ends with Tab; thousands and one decimal.
        {"mes_curto_com_tab", "7{Tab}{pausa}20232.500,5{Enter}", {"430078"},
         {"NU_COMPLEMENTO=1", "AA_COMPETENCIA=2023", "MM_COMPETENCIA=7", "VR_REMUNERACAO=2500,5"}},
        // A Tab right after the month moved on skips the year: the save says
        // so, the keyboard goes back to the year, and typing goes on there.
        {"tab_depois_do_mes_pula_o_ano", "05{pausa}{Tab}1500{Enter}2023{Enter}", {"430279", "430078"},
         {"NU_COMPLEMENTO=1", "AA_COMPETENCIA=2023", "MM_COMPETENCIA=5", "VR_REMUNERACAO=1500"}},
    };
    return sequencias;
}

class DigitacaoCompetencia : public TelaComplementos,
                             public ::testing::WithParamInterface<std::tuple<int, TRitmo>> {};

}  // namespace

TEST_P(DigitacaoCompetencia, GravaOQueFoiDigitado)
{
    const SequenciaCompetencia& sequencia = SequenciasCompetencia().at(std::get<0>(GetParam()));
    const TRitmo ritmo = std::get<1>(GetParam());
    Abrir();
    // The screen of the competence as "&Novo Complemento" opens it (modal;
    // without a parent here, which the headless platform would not activate
    // over a test window), typed into.
    frame->PerguntarCompetencia = [&](int numero, const QString& prefixo, const TLinhaComplemento*) {
        TfrmAdicionarCompetencia tela(Chave, numero, prefixo);
        std::optional<TCompetenciaDigitada> digitada;
        tela.setWindowModality(Qt::ApplicationModal);  // as it opens for the clerk
        EXPECT_TRUE(Ativar(tela));
        EXPECT_TRUE(tela.cbMes->hasFocus());
        Datilografar(sequencia.Roteiro, ritmo);
        if (tela.result() == QDialog::Accepted)
            digitada = TCompetenciaDigitada{tela.Mes(), tela.Ano(), tela.Remuneracao()};
        return digitada;
    };
    // "&Novo Complemento" pressed from the keyboard.
    frame->btnNovoComplemento->setFocus();
    Pressionar(Qt::Key_Return);

    EXPECT_EQ(Novos(), sequencia.Codigos);
    EXPECT_EQ(Gravados(), 1);
    EXPECT_EQ(LinhaGravada(QStringLiteral("SELECT NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO "
                                          "FROM SFGTBG07_COMPLEMENTO_SALDO")),
              sequencia.Registro);
}

INSTANTIATE_TEST_SUITE_P(Sequencias, DigitacaoCompetencia,
                         ::testing::Combine(::testing::Range(0, 3),
                                            ::testing::Values(TRitmo::DeUmaVez, TRitmo::ComPausas)),
                         [](const ::testing::TestParamInfo<std::tuple<int, TRitmo>>& info) {
                             return std::string(SequenciasCompetencia().at(std::get<0>(info.param)).Nome)
                                    + (std::get<1>(info.param) == TRitmo::DeUmaVez ? "_de_uma_vez" : "_com_pausas");
                         });
