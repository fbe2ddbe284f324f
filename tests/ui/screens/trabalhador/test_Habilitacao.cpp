// What the fields allow while a worker is typed: the enabling rules as a
// table, the values they force, the consigned-loan grid with its checks, and
// the data a known PIS brings in.

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "FixtureTela.h"
#include "base/unSistema.h"
#include "uControlesEdicao.h"
#include "uSortStringGrid.h"

using namespace Fixture;

namespace {

// The enabled state of the fields the rules govern, read from the widgets.
struct Estado {
    bool CBO, CTPS, TipoAviso, Dissidio, Opcao, RemAnterior, ValorAviso, InicioAviso, Consignado, Emprestimos,
        SaldoDigitado, Tomador;
    bool operator==(const Estado&) const = default;
};

std::ostream& operator<<(std::ostream& saida, const Estado& e)
{
    return saida << "CBO " << e.CBO << " CTPS " << e.CTPS << " TipoAviso " << e.TipoAviso << " Dissidio "
                 << e.Dissidio << " Opcao " << e.Opcao << " RemAnterior " << e.RemAnterior << " ValorAviso "
                 << e.ValorAviso << " InicioAviso " << e.InicioAviso << " Consignado " << e.Consignado
                 << " Emprestimos " << e.Emprestimos << " SaldoDigitado " << e.SaldoDigitado << " Tomador "
                 << e.Tomador;
}

Estado Ler(const TfrmFuncionarios& f)
{
    const bool emprestimos = f.cbInstituicao->isEnabled();
    // The loan inputs go together.
    EXPECT_EQ(f.edContrato->isEnabled(), emprestimos);
    EXPECT_EQ(f.btnIncluirConsignado->isEnabled(), emprestimos);
    EXPECT_EQ(f.grdConsignados->isEnabled(), emprestimos);
    EXPECT_EQ(f.edSerie->isEnabled(), f.edCTPS->isEnabled());
    EXPECT_EQ(f.edValorDissidio->isEnabled(), f.edDataDissidio->isEnabled());
    return Estado{f.cbCBO->isEnabled(),        f.edCTPS->isEnabled(),          f.cbTipoAviso->isEnabled(),
                  f.edDataDissidio->isEnabled(), f.edOpcao->isEnabled(),       f.edRemuneracaoAnterior->isEnabled(),
                  f.edValorAviso->isEnabled(),   f.edInicioAviso->isEnabled(), f.cbConsignado->isEnabled(),
                  emprestimos,                   f.edSaldoEmpresa->isEnabled(), f.edTomador->isEnabled()};
}

TDateTime D(int a, int m, int d) { return Datas::Codificar(a, m, d); }

// The valid fill: category 01, admitted 2010, terminated 2023 with I1 and
// withdrawal 01, indemnified notice, no consigned loan, no service taker.
const Estado Base{true, true, true, true, false, true, true, false, true, false, true, false};

Estado Com(Estado e, const std::function<void(Estado&)>& mudar)
{
    mudar(e);
    return e;
}

struct CasoHabilitacao {
    const char* Nome;
    std::function<void(TfrmFuncionarios&)> Mudar;
    Estado Esperado;
};

void Codigo(QComboBox* lista, const QString& codigo)
{
    for (int i = 0; i < lista->count(); ++i)
        if (TfrmFuncionarios::CodigoItem(lista->itemText(i)) == codigo)
            lista->setCurrentIndex(i);
}

}  // namespace

TEST_F(TelaTrabalhador, RegrasDeHabilitacaoDosCampos)
{
    const QList<CasoHabilitacao> casos = {
        {"formulario valido", [](auto&) {}, Base},
        {"categoria 6 fixa a ocupacao", [](auto& f) { Codigo(f.cbCategoria, QStringLiteral("06")); },
         Com(Base, [](auto& e) { e.CBO = false; e.Consignado = false; })},
        {"categoria 5 sem carteira, aviso 3 e sem dissidio", [](auto& f) { Codigo(f.cbCategoria, QStringLiteral("05")); },
         Com(Base,
             [](auto& e) {
                 e.CTPS = e.TipoAviso = e.Dissidio = e.ValorAviso = e.Consignado = false;
                 e.InicioAviso = true;
             })},
        {"admissao antes de 05/10/1988 libera a opcao", [](auto& f) { f.edAdmissao->DefinirData(D(1988, 10, 4)); },
         Com(Base, [](auto& e) { e.Opcao = true; })},
        {"admissao em 05/10/1988 prende a opcao", [](auto& f) { f.edAdmissao->DefinirData(D(1988, 10, 5)); }, Base},
        {"admissao e desligamento no mesmo mes",
         [](auto& f) {
             f.edAdmissao->DefinirData(D(2023, 5, 2));
         },
         Com(Base, [](auto& e) { e.RemAnterior = false; })},
        {"aviso trabalhado", [](auto& f) { f.cbTipoAviso->setCurrentIndex(0); },
         Com(Base, [](auto& e) { e.ValorAviso = false; e.InicioAviso = true; })},
        {"aviso por ausencia", [](auto& f) { f.cbTipoAviso->setCurrentIndex(2); },
         Com(Base, [](auto& e) { e.ValorAviso = false; e.InicioAviso = true; })},
        {"sem tipo de aviso", [](auto& f) { f.cbTipoAviso->setCurrentIndex(-1); },
         Com(Base, [](auto& e) { e.InicioAviso = true; })},
        {"desligamento em 13/07/2016 sem consignado", [](auto& f) { f.edDataMovimentacao->DefinirData(D(2016, 7, 13)); },
         Com(Base, [](auto& e) { e.Consignado = false; })},
        {"desligamento em 14/07/2016 com consignado", [](auto& f) { f.edDataMovimentacao->DefinirData(D(2016, 7, 14)); },
         Base},
        {"movimentacao I3 sem consignado", [](auto& f) { f.cbMovimentacao->SelecionarTexto(QStringLiteral("I3")); },
         Com(Base, [](auto& e) { e.Consignado = false; })},
        {"movimentacao I5 sem consignado", [](auto& f) { f.cbMovimentacao->SelecionarTexto(QStringLiteral("I5")); },
         Com(Base, [](auto& e) { e.Consignado = false; })},
        {"saque 02 com consignado", [](auto& f) { Codigo(f.cbSaque, QStringLiteral("02")); }, Base},
        {"saque 04 sem consignado", [](auto& f) { Codigo(f.cbSaque, QStringLiteral("04")); },
         Com(Base, [](auto& e) { e.Consignado = false; })},
        {"categoria 4 sem consignado", [](auto& f) { Codigo(f.cbCategoria, QStringLiteral("04")); },
         Com(Base, [](auto& e) { e.Consignado = false; })},
        {"consignado sim libera os contratos", [](auto& f) { f.cbConsignado->setCurrentIndex(0); },
         Com(Base, [](auto& e) { e.Emprestimos = true; })},
        {"data de dissidio prende o saldo", [](auto& f) { f.edDataDissidio->DefinirData(D(2024, 1, 10)); },
         Com(Base, [](auto& e) { e.SaldoDigitado = false; })},
        {"valor de dissidio prende o saldo", [](auto& f) { f.edValorDissidio->DefinirValor(10); },
         Com(Base, [](auto& e) { e.SaldoDigitado = false; })},
        {"tomador CNPJ", [](auto& f) { f.cbTipoTomador->setCurrentIndex(1); },
         Com(Base, [](auto& e) { e.Tomador = true; })},
        {"tomador CEI", [](auto& f) { f.cbTipoTomador->setCurrentIndex(2); },
         Com(Base, [](auto& e) { e.Tomador = true; })},
    };
    for (const CasoHabilitacao& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        IniciarInclusaoValida();
        caso.Mudar(*frame);
        EXPECT_EQ(Ler(*frame), caso.Esperado);
        Clicar(frame->BotaoCancelar());
    }
}

TEST_F(TelaTrabalhador, RegrasForcamOsValoresQueDecidem)
{
    IniciarInclusaoValida();
    TfrmFuncionarios& f = *frame;

    Escolher(f.cbCategoria, QStringLiteral("06"));
    EXPECT_EQ(f.cbCBO->Texto(), QStringLiteral("005121"));
    Escolher(f.cbCategoria, QStringLiteral("01"));
    EXPECT_TRUE(f.cbCBO->Texto().isEmpty()) << "the household occupation does not stay with another category";

    f.edDataDissidio->DefinirData(D(2024, 1, 10));
    Escolher(f.cbCategoria, QStringLiteral("05"));
    EXPECT_TRUE(f.edCTPS->text().isEmpty());
    EXPECT_TRUE(f.edSerie->text().isEmpty());
    EXPECT_EQ(f.cbTipoAviso->currentText(), QStringLiteral("3 - Ausência/Dispensa"));
    EXPECT_EQ(f.edDataDissidio->Data(), DataNula);
    Escolher(f.cbCategoria, QStringLiteral("01"));
    EXPECT_TRUE(f.edCTPS->isEnabled()) << "leaving category 5 gives the work card back";
    EXPECT_TRUE(f.edSerie->isEnabled());
    EXPECT_TRUE(f.cbTipoAviso->isEnabled());

    f.edAdmissao->DefinirData(D(2001, 2, 3));
    EXPECT_EQ(f.edOpcao->Data(), D(2001, 2, 3));

    f.edInicioAviso->DefinirData(D(2023, 4, 1));
    Escolher(f.cbTipoAviso, QStringLiteral("2"));
    EXPECT_EQ(f.edInicioAviso->Data(), DataNula);
    f.edValorAviso->DefinirValor(2500);
    Escolher(f.cbTipoAviso, QStringLiteral("1"));
    EXPECT_EQ(f.edValorAviso->Valor(), 0.0);

    f.edAdmissao->DefinirData(D(2023, 5, 1));
    EXPECT_EQ(f.edRemuneracaoAnterior->Valor(), 0.0);

    f.cbConsignado->setCurrentIndex(0);
    f.cbInstituicao->SelecionarTexto(QStringLiteral("00001 - TIRVA"));
    f.edContrato->setText(QStringLiteral("X-1"));
    f.edDataContrato->DefinirData(D(2022, 1, 1));
    Clicar(f.btnIncluirConsignado);
    ASSERT_EQ(f.grdConsignados->rowCount(), 1);
    f.edDataMovimentacao->DefinirData(D(2016, 7, 13));
    EXPECT_EQ(f.cbConsignado->currentText(), QStringLiteral("Não"));
    EXPECT_EQ(f.grdConsignados->rowCount(), 0) << "loans go with the flag";

    f.cbPensao->setCurrentIndex(1);
    EXPECT_EQ(f.lblValorPensao->text(), QStringLiteral("Percentual:"));
    f.cbPensao->setCurrentIndex(2);
    EXPECT_EQ(f.lblValorPensao->text(), QStringLiteral("Valor:"));
    EXPECT_TRUE(Codigos().isEmpty());
}

TEST_F(TelaTrabalhador, ValoresMostradosNaoSaoForcadosAoNavegar)
{
    // A stored link whose option date differs from a post-1988 admission is
    // shown as stored: the rules only react to what the user changes.
    const TChaveVinculo chave = IncluirArmazenado();
    banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET DT_OPCAO = '2011-01-01' WHERE ")
               + chave.Condicao());
    ASSERT_TRUE(frame->CarregarVinculo(chave));
    EXPECT_EQ(frame->edOpcao->Data(), D(2011, 1, 1));
    Clicar(frame->BotaoAlterar());
    EXPECT_EQ(frame->edOpcao->Data(), D(2011, 1, 1));
    EXPECT_FALSE(frame->edOpcao->isEnabled());
}

TEST_F(TelaTrabalhador, SemInstituicoesOConsignadoMostra0508EFicaEmNao)
{
    banco.Exec(QStringLiteral("DELETE FROM SFGTBT24_INSTITUICAO_CNSGTRA"));
    frame->PreencherListas();
    IniciarInclusaoValida();
    ASSERT_TRUE(frame->cbConsignado->isEnabled());
    frame->cbConsignado->setCurrentIndex(0);

    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400508")}));
    EXPECT_EQ(frame->cbConsignado->currentText(), QStringLiteral("Não"));
    EXPECT_FALSE(frame->cbConsignado->isEnabled());
    EXPECT_FALSE(frame->cbInstituicao->isEnabled());
    // Still "Não" after the other fields change.
    Escolher(frame->cbSaque, QStringLiteral("02"));
    EXPECT_FALSE(frame->cbConsignado->isEnabled());
}

// ---- The consigned-loan grid ----------------------------------------------------------------------

TEST_F(TelaTrabalhador, IncluirConsignadoVerificaNaOrdem)
{
    struct Caso {
        const char* Nome;
        const char* Instituicao;
        const char* Contrato;
        const char* Data;
        const char* Codigo;
    };
    const QList<Caso> casos = {
        {"nada informado", "", "", "", "400517"},
        {"contrato repetido", "00001 - TIRVA", "CTR-1", "02/01/2020", "400515"},
        {"instituicao desconhecida", "99999", "CTR-2", "02/01/2020", "400491"},
        {"instituicao vazia", "", "CTR-2", "02/01/2020", "400491"},
        {"contrato de um caractere repetido", "00001 - TIRVA", "AAAA", "02/01/2020", "400490"},
        {"contrato vazio", "00001 - TIRVA", "", "02/01/2020", "400494"},
        {"data vazia", "00001 - TIRVA", "CTR-2", "", "400516"},
        {"data invalida", "00001 - TIRVA", "CTR-2", "31/02/2020", "400516"},
        {"data depois de 12/12/2999", "00001 - TIRVA", "CTR-2", "13/12/2999", "400516"},
    };
    IniciarInclusaoValida();
    TfrmFuncionarios& f = *frame;
    f.cbConsignado->setCurrentIndex(0);
    f.cbInstituicao->SelecionarTexto(QStringLiteral("00001 - TIRVA"));
    f.edContrato->setText(QStringLiteral("CTR-1"));
    f.edDataContrato->DefinirTexto(QStringLiteral("02/01/2020"));
    Clicar(f.btnIncluirConsignado);
    ASSERT_EQ(f.grdConsignados->rowCount(), 1);
    EXPECT_TRUE(f.edContrato->text().isEmpty()) << "the inputs are cleared after a row is added";
    EXPECT_TRUE(Codigos().isEmpty());

    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        f.cbInstituicao->SelecionarTexto(QString::fromLatin1(caso.Instituicao));
        f.edContrato->setText(QString::fromLatin1(caso.Contrato));
        f.edDataContrato->DefinirTexto(QString::fromLatin1(caso.Data));
        Clicar(f.btnIncluirConsignado);
        EXPECT_EQ(Codigos(), QStringList({QString::fromLatin1(caso.Codigo)}));
        EXPECT_EQ(f.grdConsignados->rowCount(), 1);
        EXPECT_EQ(f.edContrato->text(), QString::fromLatin1(caso.Contrato)) << "the typed loan stays";
    }

    f.cbInstituicao->SelecionarTexto(QStringLiteral("00001 - TIRVA"));
    f.edContrato->setText(QStringLiteral("CTR-2"));
    f.edDataContrato->DefinirTexto(QStringLiteral("12/12/2999"));
    Clicar(f.btnIncluirConsignado);
    EXPECT_TRUE(Codigos().isEmpty());
    ASSERT_EQ(f.grdConsignados->rowCount(), 2);
    EXPECT_EQ(f.grdConsignados->Celula(0, 1), QStringLiteral("00001"));
    EXPECT_EQ(f.grdConsignados->Celula(1, 1), QStringLiteral("CTR-2"));
    EXPECT_EQ(f.grdConsignados->Celula(2, 1), QStringLiteral("12/12/2999"));
}

TEST_F(TelaTrabalhador, ContratoDigitadoViraMaiusculas)
{
    IniciarInclusaoValida();
    frame->cbConsignado->setCurrentIndex(0);
    frame->edContrato->setFocus();
    QTest::keyClicks(frame->edContrato, QStringLiteral("ab-12"));
    EXPECT_EQ(frame->edContrato->text(), QStringLiteral("AB-12"));
}

TEST_F(TelaTrabalhador, ExcluirConsignadoPerguntaERemoveALinha)
{
    IniciarInclusaoValida();
    TfrmFuncionarios& f = *frame;
    f.cbConsignado->setCurrentIndex(0);
    Clicar(f.btnExcluirConsignado);
    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400290")})) << "an empty grid has nothing to remove";

    f.cbInstituicao->SelecionarTexto(QStringLiteral("00001 - TIRVA"));
    f.edContrato->setText(QStringLiteral("CTR-1"));
    f.edDataContrato->DefinirData(D(2020, 1, 2));
    Clicar(f.btnIncluirConsignado);
    ASSERT_EQ(f.grdConsignados->rowCount(), 1);
    f.grdConsignados->setCurrentCell(0, 0);

    roteiro->Respostas.enqueue(TBotao::Nao);
    Clicar(f.btnExcluirConsignado);
    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400036")}));
    EXPECT_EQ(f.grdConsignados->rowCount(), 1);

    roteiro->Respostas.enqueue(TBotao::Sim);
    Clicar(f.btnExcluirConsignado);
    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400036")}));
    EXPECT_EQ(f.grdConsignados->rowCount(), 0);
    EXPECT_EQ(f.grdConsignados->columnCount(), 3) << "the empty grid keeps its header";
}

// ---- The typed PIS -------------------------------------------------------------------------------

TEST_F(TelaTrabalhador, PISDeTrabalhadorCadastradoTrazSeusDados)
{
    IncluirArmazenado();
    frame->IniciarInclusao(1, Cnpj);
    TfrmFuncionarios& f = *frame;
    Escolher(f.cbCategoria, QStringLiteral("03"));
    Escolher(f.cbTipoAviso, QStringLiteral("1"));
    Escolher(f.cbSaque, QStringLiteral("01"));
    ASSERT_TRUE(f.edPIS->hasFocus());
    f.edPIS->setCursorPosition(0);
    // A full PIS moves on by itself, and leaving it looks the worker up.
    QTest::keyClicks(f.edPIS, Pis1);

    EXPECT_FALSE(f.edPIS->hasFocus());
    EXPECT_EQ(f.edNome->text(), QStringLiteral("JOAO PEREIRA"));
    EXPECT_EQ(f.edCTPS->text(), QStringLiteral("7654321"));
    EXPECT_EQ(f.edSerie->text(), QStringLiteral("54321"));
    EXPECT_EQ(f.edNascimento->Data(), D(1980, 1, 20));
    EXPECT_EQ(TfrmFuncionarios::CodigoItem(f.cbSexo->currentText()), QStringLiteral("1"));
    EXPECT_EQ(TfrmFuncionarios::CodigoItem(f.cbGrauInstrucao->currentText()), QStringLiteral("07"));
    EXPECT_EQ(f.cbCategoria->currentIndex(), -1) << "the new link's own data start empty";
    EXPECT_EQ(f.cbTipoAviso->currentIndex(), -1);
    EXPECT_EQ(f.cbSaque->currentIndex(), -1);
    EXPECT_TRUE(Codigos().isEmpty());
}

TEST_F(TelaTrabalhador, SairDoPISPeloCancelarNaoBuscaOTrabalhador)
{
    IncluirArmazenado();
    frame->IniciarInclusao(1, Cnpj);
    TfrmFuncionarios& f = *frame;
    ASSERT_TRUE(f.edPIS->hasFocus());
    f.edPIS->DefinirTexto(Pis1);
    f.BotaoCancelar()->setFocus();
    EXPECT_TRUE(f.edNome->text().isEmpty());
    f.edPIS->setFocus();
    f.Abas()->tabBar()->setFocus();
    EXPECT_TRUE(f.edNome->text().isEmpty()) << "going to another tab is not leaving the field";

    f.edPIS->setFocus();
    f.edNome->setFocus();
    EXPECT_EQ(f.edNome->text(), QStringLiteral("JOAO PEREIRA"));
}

TEST_F(TelaTrabalhador, PISDesconhecidoNaoMexeNosCampos)
{
    IncluirArmazenado();
    IniciarInclusaoValida(Pis2);
    frame->SairPIS();
    EXPECT_EQ(frame->edNome->text(), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(TfrmFuncionarios::CodigoItem(frame->cbCategoria->currentText()), QStringLiteral("01"));
}
