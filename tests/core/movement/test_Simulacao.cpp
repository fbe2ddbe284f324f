// The simulation: one line per link and per employer, the links that fail
// taken out, and a link that cannot be priced stopping the run.
#include <gtest/gtest.h>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "ImpressaoQt.h"
#include "base/unSistema.h"
#include "movement/unInconsistenciasFechamento.h"
#include "movement/unSimulacao.h"
#include "persistence/unTravaOperacao.h"

using namespace Movimento;

namespace {

class Simulacao : public ::testing::Test {
protected:
    Simulacao() : dados(banco)
    {
        dados.Responsavel();
        dados.Empresa(Alfa, QStringLiteral("ALFA"));
        dados.Empresa(Beta, QStringLiteral("BETA"));
        b.Chave.PIS = 17098765439;
        b.RemuneracaoAnterior = 1000;
        c.Chave.Inscricao = Beta;
    }
    ~Simulacao() override { Sistema::DataPagamentoRecolhimento = DataNula; }
    void Inserir()
    {
        for (const TVinculoTeste* v : {&a, &b, &c})
            dados.Vinculo(*v);
        dados.Abertura();
    }

    BancoTeste banco;
    Dados dados;
    RoteiroInstalado roteiro;
    TVinculoTeste a;
    TVinculoTeste b;
    TVinculoTeste c;
};

TEST_F(Simulacao, UmaLinhaPorVinculoEPorEmpresa)
{
    Inserir();
    const QStringList antes = Retrato(banco);
    const TResultadoSimulacao r = Simular(TEscopoMovimento::Todos());
    EXPECT_EQ(r.Desfecho, TDesfechoSimulacao::Exibir);
    EXPECT_TRUE(roteiro->Mostradas.isEmpty());
    ASSERT_EQ(r.Vinculos.size(), 3);
    ASSERT_EQ(r.Empresas.size(), 2);
    EXPECT_EQ(r.Vinculos[0].Total, 5660.00);
    EXPECT_EQ(r.Vinculos[0].Remuneracao406, 2000.00);
    EXPECT_EQ(r.Vinculos[0].Saldo400, 10000.00);
    EXPECT_EQ(r.Vinculos[0].Nome, QStringLiteral("MARIA D'AJUDA SILVA"));
    // b: 406 on 1,000.00 is 80.00, and the fine base falls by 80.00 (40% + 10%).
    EXPECT_EQ(r.Vinculos[1].Total, 5660.00 - 80.00 - 40.00);
    EXPECT_EQ(r.Empresas[0].Nome, QStringLiteral("ALFA"));
    EXPECT_EQ(r.Empresas[0].Total, 5660.00 + 5540.00);
    EXPECT_EQ(r.Empresas[1].Inscricao, Beta);
    EXPECT_EQ(r.Empresas[1].Total, 5660.00);
    EXPECT_EQ(r.Pagamento, Pagamento());
    // Nothing is stored.
    EXPECT_EQ(Retrato(banco), antes);

    const TResultadoSimulacao empresa = Simular(TEscopoMovimento::DaEmpresa(1, Beta));
    EXPECT_EQ(empresa.Vinculos.size(), 1);
    const TResultadoSimulacao vinculo = Simular(TEscopoMovimento::DoVinculo(b.Chave));
    ASSERT_EQ(vinculo.Vinculos.size(), 1);
    EXPECT_EQ(vinculo.Vinculos[0].Chave, b.Chave);
}

TEST_F(Simulacao, SemParticipantes)
{
    a.Estado = b.Estado = c.Estado = 0;
    Inserir();
    EXPECT_EQ(Simular(TEscopoMovimento::Todos()).Desfecho, TDesfechoSimulacao::SemParticipantes);
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("FE0108")});
}

TEST_F(Simulacao, VinculoQueFalhaSaiDoMovimento)
{
    b.Chave.Admissao = Dia(2015, 4, 1);
    Inserir();
    const TResultadoSimulacao r = Simular(TEscopoMovimento::Todos());
    EXPECT_EQ(r.Desfecho, TDesfechoSimulacao::Inconsistente);
    EXPECT_EQ(r.Retirados, QList<TChaveVinculo>{b.Chave});
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("FE0368")});
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ")
                           + b.Chave.Condicao()),
              0);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE "
                                          "IC_ESTADO_MOVIMENTO = 1")),
              2);
}

TEST_F(Simulacao, SaldoAbaixoDoMinimoRegistra449)
{
    // A balance of 0.03 and a notice of 0.13 (deposit 0.01): the fine base,
    // 0.04, is below the category's 0.05.
    b.RemuneracaoAnterior = b.RemuneracaoRescisao = 0;
    b.AvisoPrevio = 0.13;
    b.Saldo = 0.03;
    Inserir();
    EXPECT_EQ(Simular(TEscopoMovimento::Todos()).Desfecho, TDesfechoSimulacao::Inconsistente);
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("FE0368")});
    const QList<TLinhaInconsistenciaFechamento> linhas = InconsistenciasFechamento();
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas[0].Mensagem, 449);
}

// A closing running on another desk deletes the opening and moves the links:
// the simulation waits its turn and says why, touching nothing.
TEST_F(Simulacao, RecusadaEnquantoOutraEstacaoFecha)
{
    Inserir();
    const QStringList antes = Retrato(banco);
    const auto outraEstacao = banco.NovaConexao();
    TTravaOperacao fechamento(outraEstacao.get());
    ASSERT_TRUE(fechamento.Tentar(OperacaoFechamento));

    const TResultadoSimulacao recusada = Simular(TEscopoMovimento::Todos());
    EXPECT_EQ(recusada.Desfecho, TDesfechoSimulacao::Ocupado);
    EXPECT_TRUE(recusada.Vinculos.isEmpty());
    ASSERT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("990591")});
    EXPECT_TRUE(roteiro->Mostradas[0].Texto.contains(OperacaoFechamento)) << roteiro->Mostradas[0].Texto.toStdString();
    EXPECT_EQ(Retrato(banco), antes);

    // Once the closing is over the simulation runs, and leaves the slot free.
    fechamento.Liberar();
    roteiro->Mostradas.clear();
    EXPECT_EQ(Simular(TEscopoMovimento::Todos()).Desfecho, TDesfechoSimulacao::Exibir);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG90_OPERACAO_EM_CURSO")), 0);
}

TEST_F(Simulacao, CalculoQueFalhaNaoHerdaOTotalAnterior)
{
    // a prices to 5,660.00; b, due in January, has no index in the edition.
    // Counting b with what the calculator still held would show 11,320.00.
    b.Rescisao = Dia(2015, 1, 20);
    Inserir();
    const TResultadoSimulacao r = Simular(TEscopoMovimento::DaEmpresa(1, Alfa));
    EXPECT_EQ(r.Desfecho, TDesfechoSimulacao::CalculoNegativo);
    EXPECT_TRUE(r.Vinculos.isEmpty());
    EXPECT_TRUE(r.Empresas.isEmpty());
    ASSERT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("FE0372")});
    // Both placeholders filled, the edition too when none is loaded.
    const QString texto = roteiro->Mostradas[0].Texto;
    EXPECT_FALSE(texto.contains(QLatin1Char('&'))) << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(QStringLiteral("edital não carregado."))) << texto.toStdString();
}

}  // namespace
