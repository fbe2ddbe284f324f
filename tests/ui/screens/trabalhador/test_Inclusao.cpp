// A new worker through the frame: the save with its question, the rows it
// writes, the tree node it adds, and each check of the screen refusing the
// save with its coded message while the typed data stay.

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "FixtureTela.h"
#include "base/unSistema.h"
#include "navigation/UnArvore.h"
#include "uControlesEdicao.h"
#include "uSortStringGrid.h"

using namespace Fixture;

namespace {

QString Comando(const char* texto) { return QString::fromUtf8(texto); }

}  // namespace

TEST_F(TelaTrabalhador, InclusaoGravaTrabalhadorVinculoERescisaoEAcrescentaONoNaArvore)
{
    IniciarInclusaoValida();
    EXPECT_EQ(hospede.FrameMostrado, frame.get());
    EXPECT_FALSE(hospede.Botoes);
    EXPECT_FALSE(hospede.Liberado) << "the window is locked while a new worker is typed";
    EXPECT_EQ(frame->lblEmpresa->text(), QStringLiteral("11.222.333/0001-81 - ") + NomeEmpresa);

    roteiro->Respostas.enqueue(TBotao::Sim);
    Clicar(frame->BotaoSalvar());

    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400146"), QStringLiteral("400078")}));
    const TChaveVinculo chave = ChaveValida();
    EXPECT_EQ(banco.Texto(Comando("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO WHERE NU_PIS = 12034567899")),
              QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(banco.Numero(Comando("SELECT NU_CTPS FROM SFGTBG03_EMPREGADO WHERE NU_PIS = 12034567899")), 1234567);
    EXPECT_EQ(banco.Numero(Comando("SELECT NU_INSCRICAO_CPF FROM SFGTBG03_EMPREGADO WHERE NU_PIS = 12034567899")),
              12345678909LL);
    EXPECT_EQ(banco.Texto(Comando("SELECT CAST(DT_OPCAO AS VARCHAR(10)) FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ") + chave.Condicao()),
              QStringLiteral("2010-03-01"))
        << "an admission after 05/10/1988 is also the option date";
    EXPECT_EQ(banco.Texto(Comando("SELECT CO_MOVIMENTACAO || '/' || CO_SAQUE || '/' || IC_AVISO_PREVIO || '/' || "
                              "IC_ESTADO_MOVIMENTO || '/' || IC_CONSIGNADO || '/' || NU_CONTA_BANCARIA "
                              "FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ")
                          + chave.Condicao()),
              QStringLiteral("I1/01/2/0/N/567890"));
    EXPECT_EQ(banco.Texto(Comando("SELECT VR_REMUNERACAO_ANTERIOR_RSCSO || '/' || VR_REMUNERACAO_RESCISAO || '/' || "
                              "VR_AVISO_PREVIO || '/' || VR_SALDO_RESCISORIO || '/' || IC_ORIGEM_SALDO_RESCISORIO "
                              "|| '/' || IC_TIPO_PNSO_ALMNA FROM SFGTBG06_INFORMACAO_RESCISAO WHERE ")
                          + chave.Condicao()),
              QStringLiteral("2500.00/800.00/2500.00/10000.00/N/N"));

    const EntradaArvore* entrada = EntradaDoVinculo(chave);
    ASSERT_NE(entrada, nullptr);
    EXPECT_EQ(entrada->Texto, QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(entrada->Icone, IconeArvore::Vinculo);
    EXPECT_EQ(entrada->Pai, NoEmpresa(Cnpj));
    EXPECT_EQ(hospede.Selecionado, entrada->No) << "the new node is the one shown";

    EXPECT_EQ(Sistema::ModoEdicao, 2);
    EXPECT_TRUE(hospede.Liberado);
    EXPECT_TRUE(hospede.Botoes);
    EXPECT_TRUE(frame->BotaoAlterar()->isVisible());
    EXPECT_FALSE(frame->BotaoSalvar()->isVisible());
}

TEST_F(TelaTrabalhador, InclusaoComEmprestimoConsignadoGravaOsContratos)
{
    IniciarInclusaoValida();
    frame->cbConsignado->setCurrentIndex(0);
    ASSERT_TRUE(frame->cbInstituicao->isEnabled());
    frame->cbInstituicao->SelecionarTexto(QStringLiteral("00001 - TIRVA"));
    frame->edContrato->setText(QStringLiteral("CTR-2023-01"));
    frame->edDataContrato->DefinirData(Dia(2022, 8, 3));
    Clicar(frame->btnIncluirConsignado);
    ASSERT_EQ(frame->grdConsignados->rowCount(), 1);

    roteiro->Respostas.enqueue(TBotao::Sim);
    Clicar(frame->BotaoSalvar());

    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400146"), QStringLiteral("400078")}));
    EXPECT_EQ(banco.Texto(Comando("SELECT CO_INSTITUICAO_CNSGTRA || '/' || NU_CONTRATO || '/' || DT_NU_CONTRATO FROM "
                              "SFGTBG22_EMPREGADO_CNSGTRA WHERE ")
                          + ChaveValida().Condicao()),
              QStringLiteral("00001/CTR-2023-01/2022-08-03"));
    EXPECT_EQ(banco.Texto(Comando("SELECT IC_CONSIGNADO FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ")
                          + ChaveValida().Condicao()),
              QStringLiteral("S"));
}

TEST_F(TelaTrabalhador, InclusaoRecusadaNaPerguntaNadaGravaESegueEditando)
{
    IniciarInclusaoValida();
    roteiro->Respostas.enqueue(TBotao::Nao);
    Clicar(frame->BotaoSalvar());

    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400146")}));
    EXPECT_EQ(Numero(Comando("SELECT COUNT(*) FROM SFGTBG03_EMPREGADO")), 0);
    EXPECT_EQ(Sistema::ModoEdicao, 0);
    EXPECT_TRUE(frame->BotaoSalvar()->isVisible());
    EXPECT_EQ(frame->edNome->text(), QStringLiteral("MARIA DA SILVA"));
}

TEST_F(TelaTrabalhador, InclusaoDeVinculoJaCadastradoMostra0208ESegueEditandoSemTocarNoExistente)
{
    const TChaveVinculo chave = IncluirArmazenado();
    const int entradas = Arvore().QuantidadeEntradas();
    IniciarInclusaoValida();
    frame->edNome->setText(QStringLiteral("OUTRO NOME"));
    roteiro->Respostas.enqueue(TBotao::Sim);
    Clicar(frame->BotaoSalvar());

    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400146"), QStringLiteral("400208")}));
    EXPECT_EQ(banco.Texto(Comando("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO WHERE NU_PIS = 12034567899")),
              QStringLiteral("JOAO PEREIRA"))
        << "the refused save wrote nothing, not even the worker row";
    EXPECT_EQ(Linhas(QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO"), chave), 1);
    EXPECT_EQ(Arvore().QuantidadeEntradas(), entradas);
    EXPECT_EQ(Sistema::ModoEdicao, 0);
    EXPECT_EQ(frame->edNome->text(), QStringLiteral("OUTRO NOME"));
    EXPECT_TRUE(frame->edPIS->hasFocus());
}

TEST_F(TelaTrabalhador, NovoVinculoDeTrabalhadorConhecidoRenomeiaSeusOutrosNos)
{
    IncluirArmazenado();
    // Another link of the same worker, at the household.
    frame->IniciarInclusao(2, CeiDomestico);
    PreencherValido();
    Escolher(frame->cbCategoria, QStringLiteral("06"));
    frame->edNome->setText(QStringLiteral("JOAO PEREIRA DA COSTA"));
    Escolher(frame->cbTipoAviso, QStringLiteral("1"));
    frame->cbMovimentacao->SelecionarTexto(QStringLiteral("I4"));
    roteiro->Respostas.enqueue(TBotao::Sim);
    Clicar(frame->BotaoSalvar());

    ASSERT_EQ(Codigos(), QStringList({QStringLiteral("400146"), QStringLiteral("400078")}));
    const TChaveVinculo domestico{2, CeiDomestico, Pis1.toLongLong(), 6, Dia(2010, 3, 1)};
    EXPECT_EQ(banco.Texto(Comando("SELECT CO_CBO FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ") + domestico.Condicao()),
              QStringLiteral("005121"));
    ASSERT_NE(EntradaDoVinculo(domestico), nullptr);
    ASSERT_NE(EntradaDoVinculo(ChaveValida()), nullptr);
    EXPECT_EQ(EntradaDoVinculo(ChaveValida())->Texto, QStringLiteral("JOAO PEREIRA DA COSTA"));
}

TEST_F(TelaTrabalhador, CancelarInclusaoNadaGravaELimpaOsCampos)
{
    IniciarInclusaoValida();
    Clicar(frame->BotaoCancelar());

    EXPECT_TRUE(Codigos().isEmpty());
    EXPECT_EQ(Numero(Comando("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO")), 0);
    EXPECT_EQ(Sistema::ModoEdicao, 2);
    EXPECT_TRUE(frame->edNome->text().isEmpty());
    EXPECT_TRUE(hospede.Liberado);
    EXPECT_GT(hospede.SelecaoMostrada, 0) << "the node selected is shown again";
}

// ---- The checks of the save, one broken field at a time -----------------------------------

namespace {

struct CasoRegra {
    const char* Nome;
    std::function<void(TfrmFuncionarios&)> Estragar;
    const char* Codigo;
    std::function<QWidget*(TfrmFuncionarios&)> Campo;
};

TDateTime D(int a, int m, int d) { return Datas::Codificar(a, m, d); }

const QList<CasoRegra>& CasosRegra()
{
    static const QList<CasoRegra> casos = {
        {"PIS vazio", [](auto& f) { f.edPIS->clear(); }, "400109", [](auto& f) { return f.edPIS; }},
        {"PIS com digito errado", [](auto& f) { f.edPIS->DefinirTexto(QStringLiteral("12034567890")); }, "400109",
         [](auto& f) { return f.edPIS; }},
        {"CPF invalido", [](auto& f) { f.edCPF->DefinirTexto(QStringLiteral("12345678900")); }, "400038",
         [](auto& f) { return f.edCPF; }},
        {"categoria vazia", [](auto& f) { f.cbCategoria->setCurrentIndex(-1); }, "400015",
         [](auto& f) { return f.cbCategoria; }},
        {"I5 antes da reforma",
         [](auto& f) {
             f.cbMovimentacao->SelecionarTexto(QStringLiteral("I5"));
             f.edDataMovimentacao->DefinirData(D(2017, 11, 10));
         },
         "400509", [](auto& f) { return f.cbMovimentacao; }},
        {"nome com digito", [](auto& f) { f.edNome->setText(QStringLiteral("MARIA 2")); }, "400093",
         [](auto& f) { return f.edNome; }},
        {"sexo vazio", [](auto& f) { f.cbSexo->setCurrentIndex(-1); }, "400121", [](auto& f) { return f.cbSexo; }},
        {"instrucao vazia", [](auto& f) { f.cbGrauInstrucao->setCurrentIndex(-1); }, "400071",
         [](auto& f) { return f.cbGrauInstrucao; }},
        {"CBO vazio", [](auto& f) { f.cbCBO->Limpar(); }, "400017", [](auto& f) { return f.cbCBO; }},
        {"CTPS vazia", [](auto& f) { f.edCTPS->clear(); }, "400098", [](auto& f) { return f.edCTPS; }},
        {"serie vazia", [](auto& f) { f.edSerie->clear(); }, "400118", [](auto& f) { return f.edSerie; }},
        {"nascimento vazio", [](auto& f) { f.edNascimento->clear(); }, "400329",
         [](auto& f) { return f.edNascimento; }},
        {"nascimento invalido", [](auto& f) { f.edNascimento->DefinirTexto(QStringLiteral("31/02/1980")); }, "400055",
         [](auto& f) { return f.edNascimento; }},
        {"admissao vazia", [](auto& f) { f.edAdmissao->clear(); }, "400039", [](auto& f) { return f.edAdmissao; }},
        {"admissao invalida", [](auto& f) { f.edAdmissao->DefinirTexto(QStringLiteral("30/02/2010")); }, "400046",
         [](auto& f) { return f.edAdmissao; }},
        {"opcao vazia antes de 1988",
         [](auto& f) {
             f.edNascimento->DefinirData(D(1960, 1, 1));
             f.edAdmissao->DefinirData(D(1985, 3, 1));
             f.edOpcao->clear();
         },
         "400057", [](auto& f) { return f.edOpcao; }},
        {"desligamento vazio", [](auto& f) { f.edDataMovimentacao->clear(); }, "400050",
         [](auto& f) { return f.edDataMovimentacao; }},
        {"desligamento invalido", [](auto& f) { f.edDataMovimentacao->DefinirTexto(QStringLiteral("32/05/2023")); },
         "400051", [](auto& f) { return f.edDataMovimentacao; }},
        {"movimentacao vazia", [](auto& f) { f.cbMovimentacao->Limpar(); }, "400027",
         [](auto& f) { return f.cbMovimentacao; }},
        {"tipo de aviso vazio", [](auto& f) { f.cbTipoAviso->setCurrentIndex(-1); }, "400080",
         [](auto& f) { return f.cbTipoAviso; }},
        {"inicio do aviso apos o desligamento",
         [](auto& f) {
             f.cbTipoAviso->setCurrentIndex(0);
             f.edInicioAviso->DefinirData(D(2023, 6, 1));
         },
         "400399", [](auto& f) { return f.edInicioAviso; }},
        {"horas vazias", [](auto& f) { f.edHoras->clear(); }, "400111", [](auto& f) { return f.edHoras; }},
        {"saque vazio", [](auto& f) { f.cbSaque->setCurrentIndex(-1); }, "400029", [](auto& f) { return f.cbSaque; }},
        {"tomador CNPJ invalido",
         [](auto& f) {
             f.cbTipoTomador->setCurrentIndex(1);
             f.edTomador->DefinirTexto(QStringLiteral("11222333000180"));
         },
         "400069", [](auto& f) { return f.edTomador; }},
        {"agencia ausente com banco", [](auto& f) { f.edAgencia->clear(); }, "400022",
         [](auto& f) { return f.edAgencia; }},
        {"data do dissidio invalida", [](auto& f) { f.edDataDissidio->DefinirTexto(QStringLiteral("31/02/2024")); },
         "400048", [](auto& f) { return f.edDataDissidio; }},
        {"dissidio sem valor", [](auto& f) { f.edDataDissidio->DefinirData(D(2024, 1, 10)); }, "400136",
         [](auto& f) { return f.edValorDissidio; }},
        {"nada a recolher",
         [](auto& f) {
             f.cbTipoAviso->setCurrentIndex(0);
             f.edRemuneracaoAnterior->DefinirValor(0);
             f.edRemuneracaoRescisao->DefinirValor(0);
             f.edSaldoEmpresa->DefinirValor(0);
         },
         "400225", [](auto& f) { return f.edRemuneracaoRescisao; }},
        {"aviso indenizado sem valor", [](auto& f) { f.edValorAviso->DefinirValor(0); }, "400391",
         [](auto& f) { return f.edValorAviso; }},
        {"pensao sem indicativo", [](auto& f) { f.cbPensao->setCurrentIndex(-1); }, "400081",
         [](auto& f) { return f.cbPensao; }},
        {"pensao percentual zero", [](auto& f) { f.cbPensao->setCurrentIndex(1); }, "400183",
         [](auto& f) { return f.edValorPensao; }},
        {"pensao valor zero", [](auto& f) { f.cbPensao->setCurrentIndex(2); }, "400210",
         [](auto& f) { return f.edValorPensao; }},
        {"consignado sem contratos", [](auto& f) { f.cbConsignado->setCurrentIndex(0); }, "400514",
         [](auto& f) { return f.cbInstituicao; }},
        {"celular curto", [](auto& f) { f.edCelular->setText(QStringLiteral("1234")); }, "400502",
         [](auto& f) { return f.edDDDCelular; }},
    };
    return casos;
}

}  // namespace

TEST_F(TelaTrabalhador, CadaRegraRecusaASalvaComSeuCodigoNoCampoEMantemODigitado)
{
    for (const CasoRegra& caso : CasosRegra()) {
        SCOPED_TRACE(caso.Nome);
        IniciarInclusaoValida();
        caso.Estragar(*frame);
        const QString nome = frame->edNome->text();
        const QString pis = frame->edPIS->Texto();
        Codigos();

        Clicar(frame->BotaoSalvar());

        EXPECT_EQ(Codigos(), QStringList({QString::fromLatin1(caso.Codigo)})) << "no question before a valid form";
        EXPECT_EQ(Numero(Comando("SELECT COUNT(*) FROM SFGTBG03_EMPREGADO")), 0);
        QWidget* campo = caso.Campo(*frame);
        EXPECT_TRUE(frame->Abas()->currentWidget()->isAncestorOf(campo)) << "the failing field's tab is shown";
        EXPECT_TRUE(campo->isEnabled());
        EXPECT_TRUE(QApplication::focusWidget() == campo || campo->isAncestorOf(QApplication::focusWidget()))
            << "the failing field has the focus";
        EXPECT_EQ(Sistema::ModoEdicao, 0);
        EXPECT_TRUE(frame->BotaoSalvar()->isVisible());
        EXPECT_EQ(frame->edNome->text(), nome);
        EXPECT_EQ(frame->edPIS->Texto(), pis);
        Clicar(frame->BotaoCancelar());
    }
}

TEST_F(TelaTrabalhador, UmFormularioVazioApontaAsFaltasNaOrdemDaTela)
{
    // Each save names the first missing field; filling it brings the next one.
    frame->IniciarInclusao(1, Cnpj);
    TfrmFuncionarios& f = *frame;
    const QList<std::pair<const char*, std::function<void()>>> passos = {
        {"400109", [&] { f.edPIS->DefinirTexto(Pis1); }},
        {"400015", [&] { Escolher(f.cbCategoria, QStringLiteral("01")); }},
        {"400093", [&] { f.edNome->setText(QStringLiteral("ANA")); }},
        {"400121", [&] { Escolher(f.cbSexo, QStringLiteral("2")); }},
        {"400071", [&] { Escolher(f.cbGrauInstrucao, QStringLiteral("07")); }},
        {"400017", [&] { f.cbCBO->SelecionarTexto(QStringLiteral("004110")); }},
        {"400098", [&] { f.edCTPS->setText(QStringLiteral("1234567")); }},
        {"400118", [&] { f.edSerie->setText(QStringLiteral("12345")); }},
        {"400329", [&] { f.edNascimento->DefinirData(Dia(1985, 6, 15)); }},
        {"400039", [&] { f.edAdmissao->DefinirData(Dia(2010, 3, 1)); }},
        {"400050", [&] { f.edDataMovimentacao->DefinirData(Dia(2023, 5, 10)); }},
        {"400027", [&] { f.cbMovimentacao->SelecionarTexto(QStringLiteral("I1")); }},
        {"400080", [&] { Escolher(f.cbTipoAviso, QStringLiteral("1")); }},
        {"400111", [&] { f.edHoras->setText(QStringLiteral("40")); }},
        {"400029", [&] { Escolher(f.cbSaque, QStringLiteral("01")); }},
        {"400225", [&] { f.edRemuneracaoRescisao->DefinirValor(1500); }},
        {"400081", [&] { f.cbPensao->setCurrentIndex(0); }},
    };
    for (const auto& [codigo, corrigir] : passos) {
        Codigos();
        Clicar(f.BotaoSalvar());
        ASSERT_EQ(Codigos(), QStringList({QString::fromLatin1(codigo)}));
        corrigir();
    }
    roteiro->Respostas.enqueue(TBotao::Sim);
    Clicar(f.BotaoSalvar());
    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400146"), QStringLiteral("400078")}));
}
