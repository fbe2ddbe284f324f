// A stored link through the frame: what it shows, the alteration with its
// questions, the cancel, the balance taken from the bank's accounts, and the
// save that deletes the balance complements as one unit with the update.

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

#include "FixtureTela.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "navigation/UnArvore.h"
#include "persistence/unSqlLiteral.h"
#include "uControlesEdicao.h"
#include "uSortStringGrid.h"

using namespace Fixture;

namespace {

QString Comando(const char* texto) { return QString::fromUtf8(texto); }

QString ValoresChave(const TChaveVinculo& c)
{
    return QStringLiteral("%1, %2, %3, %4, %5")
        .arg(c.TipoInscricao)
        .arg(c.Inscricao)
        .arg(c.PIS)
        .arg(c.Categoria)
        .arg(Sql::Data(c.Admissao));
}

const QString ColunasChave = QStringLiteral("NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO");

}  // namespace

TEST_F(TelaTrabalhador, ExibirMostraOVinculoGravado)
{
    const TChaveVinculo chave = IncluirArmazenado();
    banco.Exec(Comando("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET NU_TIPO_INSO_TMDR = 1, NU_INSCRICAO_TMDR = 1222333000181, "
                   "NU_BANCO_CONTA = 0, IC_CONSIGNADO = 'S' WHERE ")
               + chave.Condicao());
    banco.Exec(Comando("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET IC_TIPO_PNSO_ALMNA = 'P', VR_PENSAO_ALMNA = 30 WHERE ")
               + chave.Condicao());
    banco.Exec(QStringLiteral("INSERT INTO SFGTBG22_EMPREGADO_CNSGTRA (%1, CO_INSTITUICAO_CNSGTRA, NU_CONTRATO, "
                              "DT_NU_CONTRATO) VALUES (%2, '00001', 'C-77', '2021-04-05')")
                   .arg(ColunasChave, ValoresChave(chave)));

    ASSERT_TRUE(frame->CarregarVinculo(chave));

    TfrmFuncionarios& f = *frame;
    EXPECT_EQ(f.lblEmpresa->text(), QStringLiteral("11.222.333/0001-81 - ") + NomeEmpresa);
    EXPECT_EQ(f.edPIS->Texto(), Pis1);
    EXPECT_EQ(TfrmFuncionarios::CodigoItem(f.cbCategoria->currentText()), QStringLiteral("01"));
    EXPECT_EQ(f.edNome->text(), QStringLiteral("JOAO PEREIRA"));
    EXPECT_EQ(f.edCTPS->text(), QStringLiteral("7654321"));
    EXPECT_EQ(f.edAdmissao->Data(), Dia(2010, 3, 1));
    EXPECT_EQ(f.cbMovimentacao->Texto(), QStringLiteral("I1"));
    EXPECT_EQ(TfrmFuncionarios::CodigoItem(f.cbSaque->currentText()), QStringLiteral("01"));
    EXPECT_EQ(f.edValorAviso->Valor(), 3000.0);
    EXPECT_TRUE(f.edBanco->text().isEmpty()) << "a bank of zeros shows empty";
    EXPECT_EQ(f.edTomador->Texto(), QStringLiteral("01222333000181")) << "a CNPJ taker with its 14 digits";
    EXPECT_EQ(f.cbPensao->currentText(), QStringLiteral("Percentual"));
    EXPECT_EQ(f.lblValorPensao->text(), QStringLiteral("Percentual:"));
    EXPECT_EQ(f.edValorPensao->Valor(), 30.0);
    EXPECT_EQ(f.edSaldoEmpresa->Valor(), 5000.0);
    EXPECT_EQ(f.cbConsignado->currentText(), QStringLiteral("Sim"));
    ASSERT_EQ(f.grdConsignados->rowCount(), 1);
    EXPECT_EQ(f.grdConsignados->Celula(1, 0), QStringLiteral("C-77"));
    EXPECT_EQ(f.grdConsignados->Celula(2, 0), QStringLiteral("05/04/2021"));
    EXPECT_TRUE(f.BotaoAlterar()->isEnabled());
    EXPECT_FALSE(f.Pagina(f.Abas()->currentIndex())->isEnabled()) << "browsing: the fields are locked";
}

TEST_F(TelaTrabalhador, AlteracaoGravaTrabalhadorEVinculoERenomeiaOsNos)
{
    const TChaveVinculo chave = IncluirArmazenado();
    AlterarArmazenado(chave);
    EXPECT_FALSE(frame->edPIS->isEnabled()) << "the key of a stored link never changes";
    EXPECT_FALSE(frame->cbCategoria->isEnabled());
    EXPECT_FALSE(frame->edAdmissao->isEnabled());
    EXPECT_TRUE(frame->edNome->hasFocus());
    EXPECT_FALSE(hospede.Botoes);

    frame->edNome->setText(QStringLiteral("JOAO PEREIRA FILHO"));
    frame->edHoras->setText(QStringLiteral("40"));
    frame->edRemuneracaoRescisao->DefinirValor(1234.56);
    roteiro->Respostas.enqueue(TBotao::Sim);
    Clicar(frame->BotaoSalvar());

    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400147"), QStringLiteral("400001")}));
    EXPECT_EQ(banco.Texto(Comando("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO WHERE NU_PIS = 12034567899")),
              QStringLiteral("JOAO PEREIRA FILHO"));
    EXPECT_EQ(banco.Numero(Comando("SELECT QT_HORAS_TRBS_SMNA FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ")
                           + chave.Condicao()),
              40);
    EXPECT_EQ(banco.Texto(Comando("SELECT CAST(VR_REMUNERACAO_RESCISAO AS VARCHAR(20)) FROM SFGTBG06_INFORMACAO_RESCISAO WHERE ")
                          + chave.Condicao()),
              QStringLiteral("1234.56"));
    ASSERT_NE(EntradaDoVinculo(chave), nullptr);
    EXPECT_EQ(EntradaDoVinculo(chave)->Texto, QStringLiteral("JOAO PEREIRA FILHO"));
    EXPECT_EQ(Sistema::ModoEdicao, 2);
    EXPECT_TRUE(hospede.Liberado);
    EXPECT_TRUE(hospede.Botoes);
    EXPECT_TRUE(frame->edPIS->isEnabledTo(frame->edPIS->parentWidget())) << "ready for the next inclusion";
}

TEST_F(TelaTrabalhador, AlteracaoRecusadaNaPerguntaNadaGrava)
{
    const TChaveVinculo chave = IncluirArmazenado();
    AlterarArmazenado(chave);
    frame->edNome->setText(QStringLiteral("OUTRO NOME"));
    roteiro->Respostas.enqueue(TBotao::Nao);
    Clicar(frame->BotaoSalvar());

    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400147")}));
    EXPECT_EQ(banco.Texto(Comando("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO WHERE NU_PIS = 12034567899")),
              QStringLiteral("JOAO PEREIRA"));
    EXPECT_EQ(Sistema::ModoEdicao, 1);
    EXPECT_EQ(frame->edNome->text(), QStringLiteral("OUTRO NOME"));
}

TEST_F(TelaTrabalhador, CancelarAlteracaoVoltaAoVinculoGravado)
{
    const TChaveVinculo chave = IncluirArmazenado();
    AlterarArmazenado(chave);
    frame->edNome->setText(QStringLiteral("OUTRO NOME"));
    Escolher(frame->cbTipoAviso, QStringLiteral("1"));
    // A save refused by a rule leaves the typed values in the objects; the cancel must not keep them.
    frame->edCelular->setText(QStringLiteral("12"));
    Clicar(frame->BotaoSalvar());
    ASSERT_EQ(Codigos(), QStringList({QStringLiteral("400502")}));

    Clicar(frame->BotaoCancelar());

    EXPECT_TRUE(Codigos().isEmpty());
    EXPECT_EQ(Sistema::ModoEdicao, 2);
    EXPECT_EQ(frame->edNome->text(), QStringLiteral("JOAO PEREIRA"));
    EXPECT_EQ(TfrmFuncionarios::CodigoItem(frame->cbTipoAviso->currentText()), QStringLiteral("2"));
    EXPECT_EQ(frame->edValorAviso->Valor(), 3000.0);
    EXPECT_TRUE(hospede.Liberado);

    // Altering again and saving at once writes the stored values back unchanged.
    Clicar(frame->BotaoAlterar());
    roteiro->Respostas.enqueue(TBotao::Sim);
    Clicar(frame->BotaoSalvar());
    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400147"), QStringLiteral("400001")}));
    EXPECT_EQ(banco.Texto(Comando("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO WHERE NU_PIS = 12034567899")),
              QStringLiteral("JOAO PEREIRA"));
    EXPECT_EQ(banco.Numero(Comando("SELECT IC_AVISO_PREVIO FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ") + chave.Condicao()),
              2);
}

// ---- The agreement that deletes the balance complements ---------------------------------------

class ComplementosTrabalhador : public TelaTrabalhador {
protected:
    void PrepararComplemento()
    {
        chave = IncluirArmazenado();
        banco.Exec(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (%1, NU_COMPLEMENTO, AA_COMPETENCIA, "
                                  "MM_COMPETENCIA, VR_REMUNERACAO, VR_DEPOSITO) VALUES (%2, 1, 2015, 4, 1000, 80)")
                       .arg(ColunasChave, ValoresChave(chave)));
        banco.Exec(Comando("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_CMPLO_SALDO = 80 WHERE ")
                   + chave.Condicao());
    }

    // An agreement after the termination: its collection replaces the
    // remunerations, and a worked notice carries no value.
    void DigitarDissidio()
    {
        AlterarArmazenado(chave);
        frame->edNome->setText(QStringLiteral("JOAO PEREIRA NETO"));
        Escolher(frame->cbTipoAviso, QStringLiteral("1"));
        frame->edRemuneracaoAnterior->DefinirValor(0);
        frame->edRemuneracaoRescisao->DefinirValor(0);
        frame->edDataDissidio->DefinirData(Dia(2024, 1, 10));
        frame->edValorDissidio->DefinirValor(1000);
    }

    qint64 Complementos() { return Linhas(QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO"), chave); }
    QString SomaComplementos()
    {
        return banco.Texto(Comando("SELECT COALESCE(CAST(VR_DEPOSITO_CMPLO_SALDO AS VARCHAR(20)), 'NULO') FROM "
                               "SFGTBG06_INFORMACAO_RESCISAO WHERE ")
                           + chave.Condicao());
    }
    QString Dissidio()
    {
        return banco.Texto(Comando("SELECT COALESCE(CAST(DT_DISSIDIO AS VARCHAR(10)), 'NULO') FROM "
                               "SFGTBG06_INFORMACAO_RESCISAO WHERE ")
                           + chave.Condicao());
    }

    TChaveVinculo chave;
};

TEST_F(ComplementosTrabalhador, RecusarAExclusaoDosComplementosNadaGrava)
{
    PrepararComplemento();
    DigitarDissidio();
    roteiro->Respostas.enqueue(TBotao::Nao);
    Clicar(frame->BotaoSalvar());

    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400371")})) << "the complement question replaces 0147";
    EXPECT_EQ(Complementos(), 1);
    EXPECT_EQ(SomaComplementos(), QStringLiteral("80.00"));
    EXPECT_EQ(Dissidio(), QStringLiteral("NULO"));
    EXPECT_EQ(Sistema::ModoEdicao, 1);
    EXPECT_EQ(frame->edDataDissidio->Data(), Dia(2024, 1, 10));
}

TEST_F(ComplementosTrabalhador, AceitarExcluiOsComplementosEGravaODissidio)
{
    PrepararComplemento();
    DigitarDissidio();
    roteiro->Respostas.enqueue(TBotao::Sim);
    Clicar(frame->BotaoSalvar());

    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400371"), QStringLiteral("400001")}));
    EXPECT_EQ(Complementos(), 0);
    EXPECT_EQ(SomaComplementos(), QStringLiteral("NULO"));
    EXPECT_EQ(Dissidio(), QStringLiteral("2024-01-10"));
    EXPECT_EQ(banco.Texto(Comando("SELECT CAST(VR_DISSIDIO AS VARCHAR(20)) FROM SFGTBG06_INFORMACAO_RESCISAO WHERE ") + chave.Condicao()),
              QStringLiteral("1000.00"));
    EXPECT_EQ(Sistema::ModoEdicao, 2);
}

TEST_F(ComplementosTrabalhador, FalhaAoGravarDesfazAExclusaoDosComplementosESegueEditando)
{
    PrepararComplemento();
    banco.ProvocarFalha(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO"), QStringLiteral("UPDATE"));
    DigitarDissidio();
    roteiro->Respostas.enqueue(TBotao::Sim);
    Clicar(frame->BotaoSalvar());

    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400371"), QStringLiteral("400144")}))
        << "no success message after a roll-back";
    EXPECT_EQ(Complementos(), 1) << "the complements deleted before the failure are back";
    EXPECT_EQ(SomaComplementos(), QStringLiteral("80.00"));
    EXPECT_EQ(Dissidio(), QStringLiteral("NULO"));
    EXPECT_EQ(banco.Texto(Comando("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO WHERE NU_PIS = 12034567899")),
              QStringLiteral("JOAO PEREIRA")) << "the worker row written first is rolled back too";
    EXPECT_FALSE(banco.Conexao().InTransaction());
    EXPECT_EQ(Sistema::ModoEdicao, 1);
    EXPECT_TRUE(frame->BotaoSalvar()->isVisible());
    EXPECT_FALSE(hospede.Liberado) << "the window stays locked while the edit goes on";
    EXPECT_EQ(frame->edNome->text(), QStringLiteral("JOAO PEREIRA NETO"));
    EXPECT_EQ(frame->edDataDissidio->Data(), Dia(2024, 1, 10));
    ASSERT_NE(EntradaDoVinculo(chave), nullptr);
    EXPECT_EQ(EntradaDoVinculo(chave)->Texto, QStringLiteral("JOAO PEREIRA"));
}

TEST_F(TelaTrabalhador, FalhaAoGravarAlteracaoMostra0144ESegueEditando)
{
    const TChaveVinculo chave = IncluirArmazenado();
    banco.ProvocarFalha(QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO"), QStringLiteral("UPDATE"));
    AlterarArmazenado(chave);
    frame->edNome->setText(QStringLiteral("JOAO PEREIRA NETO"));
    roteiro->Respostas.enqueue(TBotao::Sim);
    Clicar(frame->BotaoSalvar());

    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400147"), QStringLiteral("400144")}));
    EXPECT_EQ(banco.Texto(Comando("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO WHERE NU_PIS = 12034567899")),
              QStringLiteral("JOAO PEREIRA"));
    EXPECT_EQ(Sistema::ModoEdicao, 1);
}

// ---- The balance from the bank's accounts ------------------------------------------------------

class SaldoTrabalhador : public TelaTrabalhador {
protected:
    // Two accounts: one the bank matched (PIS situation 1, already the link's
    // balance) and one still to be chosen (PIS situation 2).
    void PrepararContas(int situacaoSegunda = 2)
    {
        chave = IncluirArmazenado();
        const QString insercao = QStringLiteral(
            "INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (%1, NU_EMPREGADO_TIRVA, NU_SITUACAO_CONTA_EMPREGADO, "
            "NU_SITUACAO_PIS, VR_SALDO_RESCISORIO) VALUES (%2, %3, 0, %4, %5)");
        banco.Exec(insercao.arg(ColunasChave, ValoresChave(chave)).arg(101).arg(1).arg(QStringLiteral("700")));
        banco.Exec(
            insercao.arg(ColunasChave, ValoresChave(chave)).arg(102).arg(situacaoSegunda).arg(QStringLiteral("300")));
        banco.Exec(Comando("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET IC_ORIGEM_SALDO_RESCISORIO = 'C', "
                       "VR_SALDO_RESCISORIO = 700 WHERE ")
                   + chave.Condicao());
    }

    TChaveVinculo chave;
    int escolhas = 0;
};

TEST_F(SaldoTrabalhador, SaldoDiferenteDasContasOfereceEscolhaAntesDeGravar)
{
    PrepararContas();
    frame->EscolherContasSaldo = [this](const TChaveVinculo& c) -> std::optional<double> {
        EXPECT_EQ(c, chave);
        ++escolhas;
        return 1000.0;
    };
    AlterarArmazenado(chave);
    EXPECT_EQ(frame->edSaldoTirva->Valor(), 700.0);
    EXPECT_TRUE(frame->btnContas->isEnabled());
    EXPECT_FALSE(frame->edSaldoEmpresa->isEnabled()) << "a loaded balance is not typed";

    roteiro->Respostas.enqueue(TBotao::Sim);  // 0414
    roteiro->Respostas.enqueue(TBotao::Sim);  // 0147
    Clicar(frame->BotaoSalvar());

    EXPECT_EQ(escolhas, 1);
    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400414"), QStringLiteral("400147"), QStringLiteral("400001")}));
    EXPECT_EQ(banco.Texto(Comando("SELECT VR_SALDO_RESCISORIO || '/' || IC_ORIGEM_SALDO_RESCISORIO FROM "
                              "SFGTBG06_INFORMACAO_RESCISAO WHERE ")
                          + chave.Condicao()),
              QStringLiteral("1000.00/C"));
}

TEST_F(SaldoTrabalhador, EscolhaFechadaSemResultadoNaoGrava)
{
    PrepararContas();
    frame->EscolherContasSaldo = [](const TChaveVinculo&) -> std::optional<double> { return std::nullopt; };
    AlterarArmazenado(chave);
    roteiro->Respostas.enqueue(TBotao::Sim);  // 0414
    Clicar(frame->BotaoSalvar());

    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400414")}));
    EXPECT_EQ(Sistema::ModoEdicao, 1);
}

TEST_F(SaldoTrabalhador, SemContaAEscolherMostra0408)
{
    PrepararContas(1);
    frame->EscolherContasSaldo = [this](const TChaveVinculo&) -> std::optional<double> {
        ++escolhas;
        return 1.0;
    };
    AlterarArmazenado(chave);
    Clicar(frame->btnContas);

    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400408")}));
    EXPECT_EQ(escolhas, 0);
}

TEST_F(SaldoTrabalhador, SemATelaDeContasOBotaoFicaDesabilitado)
{
    PrepararContas();
    AlterarArmazenado(chave);
    EXPECT_FALSE(frame->btnContas->isEnabled());
    roteiro->Respostas.enqueue(TBotao::Sim);
    Clicar(frame->BotaoSalvar());
    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400147"), QStringLiteral("400001")}));
}

// ---- Balance occurrences -------------------------------------------------------------------------

TEST_F(TelaTrabalhador, OcorrenciaSaldoSemOcorrenciasMostra0419)
{
    const TChaveVinculo chave = IncluirArmazenado();
    ASSERT_TRUE(frame->CarregarVinculo(chave));
    EXPECT_FALSE(frame->btnOcorrencia->isEnabled()) << "without the report nothing pretends to print";

    int impressos = 0;
    bool haOcorrencias = false;
    frame->ImprimirOcorrenciasSaldo = [&](const TChaveVinculo& c) {
        EXPECT_EQ(c, chave);
        ++impressos;
        return haOcorrencias;
    };
    frame->HabilitarComandos(true, true, true);
    Clicar(frame->btnOcorrencia);
    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400419")}));

    haOcorrencias = true;
    Clicar(frame->btnOcorrencia);
    EXPECT_TRUE(Codigos().isEmpty());
    EXPECT_EQ(impressos, 2);

    frame->HabilitarComandos(false, true, false);  // a closed link
    EXPECT_FALSE(frame->btnOcorrencia->isEnabled());
    EXPECT_FALSE(frame->BotaoAlterar()->isEnabled());
    EXPECT_TRUE(frame->BotaoExcluir()->isEnabled());
}

TEST_F(SaldoTrabalhador, SaldoDoBancoSemContasAEscolherFicaComoEsta)
{
    // The bank's accounts came back empty: nothing to choose, nothing to type,
    // and the balance loaded before is kept by the save.
    PrepararContas();
    banco.Exec(Comando("UPDATE SFGTBG10_CONTA_EMPREGADO_FGTS SET VR_SALDO_RESCISORIO = 0 WHERE ") + chave.Condicao());
    AlterarArmazenado(chave);
    EXPECT_FALSE(frame->edSaldoEmpresa->isEnabled());
    EXPECT_FALSE(frame->btnContas->isEnabled());
    roteiro->Respostas.enqueue(TBotao::Sim);
    Clicar(frame->BotaoSalvar());

    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400147"), QStringLiteral("400001")}));
    EXPECT_EQ(banco.Texto(Comando("SELECT VR_SALDO_RESCISORIO || '/' || IC_ORIGEM_SALDO_RESCISORIO FROM "
                              "SFGTBG06_INFORMACAO_RESCISAO WHERE ")
                          + chave.Condicao()),
              QStringLiteral("700.00/C"));
}
