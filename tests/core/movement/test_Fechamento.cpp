// The closing: what stops it before the file, the job on the worker with its
// end handling, and the database after success and after each refusal.
#include <gtest/gtest.h>

#include <QDir>

#include "ApoioProgresso.h"
#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "ImpressaoQt.h"
#include "base/unSistema.h"
#include "files/worker/unConclusaoExecucao.h"
#include "movement/unFechamento.h"
#include "movement/unInconsistenciasFechamento.h"

using namespace Movimento;

namespace {

class Fechamento : public ::testing::Test {
protected:
    Fechamento() : dados(banco)
    {
        dados.Responsavel();
        dados.Empresa(Alfa, QStringLiteral("ALFA"));
        b.Chave.PIS = 17098765439;
    }
    ~Fechamento() override { Sistema::DataPagamentoRecolhimento = DataNula; }

    void Inserir()
    {
        dados.Vinculo(a);
        dados.Vinculo(b);
        dados.Abertura();
    }

    // The closing as a screen runs it: the job on the worker, the end
    // handling of mode 6 back on this thread.
    TResultadoFechamento Fechar(bool declarar = true)
    {
        TAcoesFechamento acoes;
        acoes.Declarar = [this, declarar] {
            ++declaracoes;
            return declarar;
        };
        acoes.Executar = [this](std::unique_ptr<TTrabalhoArquivo> trabalho, const TLiberacaoOperacao& liberar) {
            ++execucoes;
            TAcoesConclusao conclusao;
            conclusao.LiberarOperacao = liberar;
            conclusao.ExcluirAbertura = [] { EsquecerAbertura(); };
            conclusao.CarregarInconsistenciaFechamento = [] { return !InconsistenciasFechamento().isEmpty(); };
            conclusao.ImprimirInconsistenciaFechamento = [this] { ++impressoes; };
            return ExecutarEAguardar(TModoExecucao::Rescisorio, std::move(trabalho), progresso,
                                     [conclusao](TTrabalhoArquivo& t, TResultadoExecucao& r) {
                                         ConcluirExecucao(TModoExecucao::Rescisorio, r, t, conclusao, QString());
                                     });
        };
        return ::Fechar(acoes);
    }
    int Estado(const TVinculoTeste& v)
    {
        return static_cast<int>(banco.Numero(QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM "
                                                            "SFGTBG04_VINCULO_EMPREGATICIO WHERE ")
                                             + v.Chave.Condicao()));
    }
    QStringList Codigos() { return CodigosMostrados(*interface); }

    BancoTeste banco;
    Dados dados;
    Caixa caixa;
    InterfaceInstalada interface;
    TProgressoCompartilhado progresso;
    TVinculoTeste a;
    TVinculoTeste b;
    int declaracoes = 0;
    int execucoes = 0;
    int impressoes = 0;
};

TEST_F(Fechamento, FechaNoWorkerEConfirmaTudoJunto)
{
    Inserir();
    const TResultadoFechamento r = Fechar();
    EXPECT_EQ(r.Desfecho, TDesfechoFechamento::Concluido);
    EXPECT_EQ(r.Fechados.size(), 2);
    EXPECT_EQ(Codigos(), (QStringList{QStringLiteral("990404"), QStringLiteral("990245")}));
    EXPECT_EQ(Estado(a), 2);
    EXPECT_EQ(Estado(b), 2);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG01_ABERTURA_RECOLHIMENTO")), 0);
    EXPECT_EQ(Sistema::DataPagamentoRecolhimento, DataNula);
    ASSERT_EQ(caixa->Enviados().size(), 1);
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT CO_PROTOCOLO FROM SFGTBG13_PROTOCOLO")),
              caixa->Enviados().first().Protocolo);
    // The bank holds the file, its control file and its signature.
    const QDir saida(caixa->PastaEnviado(caixa->Enviados().first().Protocolo));
    EXPECT_EQ(saida.entryList(QDir::Files).size(), 3);
    // Cancelling was refused from the moment the file went to the bank.
    EXPECT_FALSE(progresso.CancelamentoPermitido());
}

TEST_F(Fechamento, ParadasAntesDoArquivo)
{
    Inserir();
    const QStringList antes = Retrato(banco);
    struct {
        const char* nome;
        std::function<void()> preparar;
        QStringList mensagens;
        bool declarar;
        int declaracoes;
    } casos[] = {
        {"certificado que não responde", [this] { caixa->ForcarResultado(QStringLiteral("ObterInfoCertDALK"), 1); },
         {QStringLiteral("FE0261")}, true, 0},
        {"certificado de outro responsável", [this] { caixa->DefinirCertificado(QStringLiteral("0198765432000198")); },
         {QStringLiteral("FE0380")}, true, 0},
        {"Não à confirmação", [this] { interface->Respostas.enqueue(TBotao::Nao); }, {QStringLiteral("990404")}, true, 0},
        {"declaração não marcada", [] {}, {QStringLiteral("990404")}, false, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        caixa->LimparResultados();
        caixa->DefinirCertificado(Certificado);
        interface->Mostradas.clear();
        interface->Respostas.clear();
        declaracoes = execucoes = 0;
        c.preparar();
        EXPECT_EQ(Fechar(c.declarar).Desfecho, TDesfechoFechamento::Recusado);
        EXPECT_EQ(Codigos(), c.mensagens);
        EXPECT_EQ(declaracoes, c.declaracoes);
        EXPECT_EQ(execucoes, 0);
        EXPECT_EQ(Retrato(banco), antes);
    }
}

TEST_F(Fechamento, VinculoQueFalhaSaiEOsOutrosFicam)
{
    b.Chave.Admissao = Dia(2015, 4, 1);
    Inserir();
    const TResultadoFechamento r = Fechar();
    EXPECT_EQ(r.Desfecho, TDesfechoFechamento::Recusado);
    EXPECT_EQ(r.Retirados, QList<TChaveVinculo>{b.Chave});
    EXPECT_EQ(Codigos(), QStringList{QStringLiteral("FE0368")});
    EXPECT_EQ(Estado(a), 1);
    EXPECT_EQ(Estado(b), 0);
    EXPECT_EQ(execucoes, 0);
}

TEST_F(Fechamento, SemParticipantes)
{
    a.Estado = b.Estado = 0;
    Inserir();
    EXPECT_EQ(Fechar().Desfecho, TDesfechoFechamento::Recusado);
    EXPECT_EQ(Codigos(), QStringList{QStringLiteral("FE0108")});
}

TEST_F(Fechamento, RecusaDoBancoDeixaOBancoComoEstava)
{
    Inserir();
    const QStringList antes = Retrato(banco, {QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO")});
    for (int resultado : {3, 18}) {
        SCOPED_TRACE(resultado);
        interface->Mostradas.clear();
        caixa->ForcarResultado(QStringLiteral("EnviarDALK"), resultado);
        EXPECT_EQ(Fechar().Desfecho, TDesfechoFechamento::Falhou);
        EXPECT_EQ(Retrato(banco, {QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO")}), antes);
        EXPECT_EQ(Sistema::DataPagamentoRecolhimento, Pagamento());
    }
    // 3 shows its message; 18 records 250, so the end handling offers the report.
    interface->Respostas.enqueue(TBotao::Sim);
    interface->Respostas.enqueue(TBotao::Sim);
    interface->Mostradas.clear();
    impressoes = 0;
    Fechar();
    EXPECT_EQ(Codigos(), (QStringList{QStringLiteral("990404"), QStringLiteral("FE0367")}));
    EXPECT_EQ(impressoes, 1);
}

}  // namespace
