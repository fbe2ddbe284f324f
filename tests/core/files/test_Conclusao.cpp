// The end handling of each mode: which messages are shown, with which
// buttons, and which screens or listings are opened, by outcome and answer.
#include <gtest/gtest.h>

#include "ApoioProgresso.h"
#include "BancoTeste.h"
#include "files/worker/unConclusaoExecucao.h"

namespace {

// Hooks that only record that they were called.
struct AcoesGravadas {
    QStringList Chamadas;
    TTrabalhoArquivo* TrabalhoSolicitado = nullptr;
    bool FechamentoComLinhas = false;
    // What the balance confirmation screen does to the outcome.
    std::function<void(TResultadoExecucao&)> Confirmacao;
    // The slot's release: how often, and what had been shown and called by then.
    const ApresentadorRoteiro* Roteiro = nullptr;
    int Liberacoes = 0;
    int MostradasAoLiberar = -1;
    QStringList ChamadasAoLiberar;

    TAcoesConclusao Acoes()
    {
        TAcoesConclusao acoes;
        acoes.LiberarOperacao = [this](const TResultadoExecucao&) {
            ++Liberacoes;
            MostradasAoLiberar = Roteiro ? int(Roteiro->Mostradas.size()) : -1;
            ChamadasAoLiberar = Chamadas;
        };
        acoes.Solicitar = [this](TTrabalhoArquivo& trabalho) {
            Chamadas << QStringLiteral("Solicitar");
            TrabalhoSolicitado = &trabalho;
        };
        acoes.ImprimirInconsistencia = [this](int tipo) {
            Chamadas << QStringLiteral("ImprimirInconsistencia %1").arg(tipo);
        };
        acoes.ConfirmarAtualizacaoSaldo = [this](TTrabalhoArquivo&, TResultadoExecucao& resultado) {
            Chamadas << QStringLiteral("ConfirmarAtualizacaoSaldo");
            if (Confirmacao)
                Confirmacao(resultado);
        };
        acoes.ConsultarSaldoRescisorio = [this] { Chamadas << QStringLiteral("ConsultarSaldoRescisorio"); };
        acoes.CarregarInconsistenciaFechamento = [this] {
            Chamadas << QStringLiteral("CarregarInconsistenciaFechamento");
            return FechamentoComLinhas;
        };
        acoes.ImprimirInconsistenciaFechamento = [this] {
            Chamadas << QStringLiteral("ImprimirInconsistenciaFechamento");
        };
        acoes.ExcluirAbertura = [this] { Chamadas << QStringLiteral("ExcluirAbertura"); };
        return acoes;
    }
};

// Each shown message as its code, with "?" when it asked Yes/No.
QStringList Mostradas(const ApresentadorRoteiro& roteiro)
{
    QStringList lista;
    for (const TMensagemMostrada& m : roteiro.Mostradas) {
        QString item = CodigoMostrado(m.Texto);
        if (m.Botoes.Contem(TBotao::Sim) && m.Botoes.Contem(TBotao::Nao))
            item += QLatin1Char('?');
        else
            EXPECT_TRUE(m.Botoes.Contem(TBotao::OK)) << item.toStdString();
        lista << item;
    }
    return lista;
}

const QString ArquivoFolha = QStringLiteral("/home/usuario/folha/RUVO.re");

struct Caso {
    const char* nome;
    TModoExecucao modo;
    bool sucesso;
    const char* codigo;
    QList<TBotao> respostas;
    QStringList mostradas;
    QStringList chamadas;
    QString arquivo = ArquivoFolha;
    bool cancelado = false;
    bool fechamentoComLinhas = false;
};

using M = TModoExecucao;
constexpr TBotao Sim = TBotao::Sim;
constexpr TBotao Nao = TBotao::Nao;

}  // namespace

// A finding of the balance load: the report CT0253 points to has a row.
void AchadoDeSaldo(BancoTeste& banco)
{
    banco.Exec(QStringLiteral("INSERT INTO SFGTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, "
                              "NU_ARQUIVO) VALUES (1, 235, 2)"));
}

TEST(ConcluirExecucao, MensagensEAcoesPorModo)
{
    BancoTeste banco;
    AchadoDeSaldo(banco);
    const Caso casos[] = {
        {"payroll ok, balance request wanted", M::Folha, true, "", {TBotao::OK, Sim},
         {"990074", "990075?"}, {"Solicitar"}},
        {"payroll ok, no balance request", M::Folha, true, "", {TBotao::OK, Nao}, {"990074", "990075?"}, {}},
        {"payroll failed, report wanted", M::Folha, false, "0151", {Sim}, {"990209?"},
         {"ImprimirInconsistencia 1"}},
        {"payroll failed, no report", M::Folha, false, "0385", {Nao}, {"990209?", "990476"}, {}},
        {"payroll failed, empty code", M::Folha, false, "", {Nao}, {"990209?", "990476"}, {}},
        {"payroll aborted, message missing", M::Folha, false, "0396", {}, {"990396"}, {}},
        {"payroll failed without a file", M::Folha, false, "0151", {}, {}, {}, QString()},
        {"payroll failed with the bare name", M::Folha, false, "0151", {}, {}, {},
         QStringLiteral("RUVO.re")},
        {"payroll cancelled", M::Folha, false, "", {}, {}, {}, ArquivoFolha, true},

        {"balance ok, consultation wanted", M::CargaSaldo, true, "", {Sim}, {"CT0076?"},
         {"ConfirmarAtualizacaoSaldo", "ConsultarSaldoRescisorio"}},
        {"balance ok, no consultation", M::CargaSaldo, true, "", {Nao}, {"CT0076?"},
         {"ConfirmarAtualizacaoSaldo"}},
        {"balance partly stored", M::CargaSaldo, false, "0253", {}, {"CT0253"},
         {"ConfirmarAtualizacaoSaldo"}},
        {"balance nothing stored", M::CargaSaldo, false, "0402", {}, {"CT0402"},
         {"ConfirmarAtualizacaoSaldo"}},
        {"balance failed, no code", M::CargaSaldo, false, "", {}, {}, {"ConfirmarAtualizacaoSaldo"}},
        {"balance cancelled", M::CargaSaldo, false, "0402", {}, {}, {}, ArquivoFolha, true},

        {"key occurrences ok", M::ChaveIdentificacao, true, "", {}, {}, {}},
        {"key occurrences failed", M::ChaveIdentificacao, false, "0209", {}, {"990385"}, {}},
        {"key occurrences aborted", M::ChaveIdentificacao, false, "0396", {}, {"990385"}, {}},
        {"key occurrences cancelled", M::ChaveIdentificacao, false, "0209", {}, {}, {},
         ArquivoFolha, true},

        {"guides ok", M::RetornoGuia, true, "", {}, {}, {}},
        {"guides failed, report wanted", M::RetornoGuia, false, "0209", {Sim}, {"CT0209?"},
         {"ImprimirInconsistencia 5"}},
        {"guides failed, no report", M::RetornoGuia, false, "0209", {Nao}, {"CT0209?", "990476"}, {}},
        {"guides aborted, message missing", M::RetornoGuia, false, "0396", {}, {"990396"}, {}},
        {"guides failed, no code", M::RetornoGuia, false, "", {}, {}, {}},

        {"termination file sent", M::Rescisorio, true, "", {}, {"990245"}, {"ExcluirAbertura"}},
        {"termination failed, report wanted", M::Rescisorio, false, "", {Sim}, {"FE0367?"},
         {"CarregarInconsistenciaFechamento", "ImprimirInconsistenciaFechamento"}, ArquivoFolha,
         false, true},
        {"termination failed, no report", M::Rescisorio, false, "", {Nao}, {"FE0367?", "990476"},
         {"CarregarInconsistenciaFechamento"}, ArquivoFolha, false, true},
        {"termination failed, nothing to report", M::Rescisorio, false, "", {}, {},
         {"CarregarInconsistenciaFechamento"}},
        {"termination cancelled", M::Rescisorio, false, "", {}, {}, {}, ArquivoFolha, true, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        RoteiroInstalado roteiro;
        for (TBotao resposta : caso.respostas)
            roteiro->Respostas.enqueue(resposta);
        AcoesGravadas gravadas;
        gravadas.Roteiro = &*roteiro;
        gravadas.FechamentoComLinhas = caso.fechamentoComLinhas;
        TTrabalhoTeste trabalho([](TProgresso&, TTrabalhoTeste&) { return true; });
        TResultadoExecucao resultado;
        resultado.Sucesso = caso.sucesso;
        resultado.Cancelado = caso.cancelado;
        resultado.CodigoResultado = QString::fromLatin1(caso.codigo);

        ConcluirExecucao(caso.modo, resultado, trabalho, gravadas.Acoes(), caso.arquivo);

        EXPECT_EQ(Mostradas(*roteiro), caso.mostradas);
        EXPECT_EQ(gravadas.Chamadas, caso.chamadas);
        EXPECT_TRUE(roteiro->Respostas.isEmpty()) << "every scripted answer was asked for";
        // The other desks are let in once, before anything is shown or opened;
        // the balance load keeps them out through its confirmation screen, which still writes.
        EXPECT_EQ(gravadas.Liberacoes, 1);
        EXPECT_EQ(gravadas.MostradasAoLiberar, 0);
        const bool confirmou = caso.modo == M::CargaSaldo && !caso.cancelado;
        EXPECT_EQ(gravadas.ChamadasAoLiberar,
                  confirmou ? QStringList{QStringLiteral("ConfirmarAtualizacaoSaldo")} : QStringList());
        if (gravadas.TrabalhoSolicitado) {
            EXPECT_EQ(gravadas.TrabalhoSolicitado, &trabalho) << "the request reads the import's own lines";
        }
    }
}

// A partial load sends the user to the inconsistency report only when the
// report has a row; otherwise the message says what happened on its own.
TEST(ConcluirExecucao, CargaParcialSemAchadosNaoApontaParaRelatorioVazio)
{
    BancoTeste banco;
    for (const bool comAchado : {false, true}) {
        SCOPED_TRACE(comAchado);
        if (comAchado)
            AchadoDeSaldo(banco);
        RoteiroInstalado roteiro;
        AcoesGravadas gravadas;
        TTrabalhoTeste trabalho([](TProgresso&, TTrabalhoTeste&) { return true; });
        TResultadoExecucao resultado;
        resultado.CodigoResultado = QStringLiteral("0253");
        ConcluirExecucao(TModoExecucao::CargaSaldo, resultado, trabalho, gravadas.Acoes(), QString());
        EXPECT_EQ(Mostradas(*roteiro), QStringList{comAchado ? QStringLiteral("CT0253") : QStringLiteral("CT0710")});
    }
}

TEST(ConcluirExecucao, ConfirmacaoDeSaldoMudaODesfecho)
{
    BancoTeste banco;
    AchadoDeSaldo(banco);
    struct CasoConfirmacao {
        const char* nome;
        bool sucesso;
        std::function<void(TResultadoExecucao&)> tela;
        QStringList mostradas;
    };
    const CasoConfirmacao casos[] = {
        {"screen left by the user: silent end", true,
         [](TResultadoExecucao& r) {
             r.Sucesso = false;
             r.Cancelado = true;
         },
         {}},
        {"an incomplete account saved", true,
         [](TResultadoExecucao& r) {
             r.Sucesso = false;
             r.CodigoResultado = QStringLiteral("0253");
         },
         {"CT0253"}},
        {"nothing pending", false, [](TResultadoExecucao&) {}, {"CT0402"}},
    };
    for (const CasoConfirmacao& caso : casos) {
        SCOPED_TRACE(caso.nome);
        RoteiroInstalado roteiro;
        AcoesGravadas gravadas;
        gravadas.Confirmacao = caso.tela;
        TTrabalhoTeste trabalho([](TProgresso&, TTrabalhoTeste&) { return true; });
        TResultadoExecucao resultado;
        resultado.Sucesso = caso.sucesso;
        if (!caso.sucesso)
            resultado.CodigoResultado = QStringLiteral("0402");
        ConcluirExecucao(TModoExecucao::CargaSaldo, resultado, trabalho, gravadas.Acoes(), QString());
        EXPECT_EQ(Mostradas(*roteiro), caso.mostradas);
        EXPECT_FALSE(gravadas.Chamadas.contains(QStringLiteral("ConsultarSaldoRescisorio")));
    }
}

TEST(ConcluirExecucao, SemAcoesNadaEAbertoMasAsMensagensSaem)
{
    BancoTeste banco;
    struct CasoSemAcoes {
        TModoExecucao modo;
        bool sucesso;
        const char* codigo;
        QStringList mostradas;
    };
    const CasoSemAcoes casos[] = {
        {M::Folha, true, "", {"990074", "990075?"}},
        {M::Folha, false, "0151", {"990209?"}},
        {M::CargaSaldo, true, "", {"CT0076?"}},
        {M::RetornoGuia, false, "0209", {"CT0209?"}},
        {M::Rescisorio, true, "", {"990245"}},
        // Without a way to load the closing listing there is nothing to offer.
        {M::Rescisorio, false, "", {}},
    };
    for (const CasoSemAcoes& caso : casos) {
        SCOPED_TRACE(static_cast<int>(caso.modo));
        RoteiroInstalado roteiro;
        // Every question is answered with its default, Yes.
        TTrabalhoTeste trabalho([](TProgresso&, TTrabalhoTeste&) { return true; });
        TResultadoExecucao resultado;
        resultado.Sucesso = caso.sucesso;
        resultado.CodigoResultado = QString::fromLatin1(caso.codigo);
        ConcluirExecucao(caso.modo, resultado, trabalho, TAcoesConclusao(), ArquivoFolha);
        EXPECT_EQ(Mostradas(*roteiro), caso.mostradas);
    }
}
