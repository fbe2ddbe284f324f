// A termination file is recorded before it is handed to the bank, and the
// record goes once its protocol is committed or the bank refused it. A record
// left behind (the process died in between, or the commit failed after the
// bank took the file) makes the next closing warn before it sends again.
#include <gtest/gtest.h>

#include "ApoioProgresso.h"
#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "RetornoTeste.h"
#include "base/unSistema.h"
#include "channel/unEnvioPendente.h"
#include "movement/unFechamento.h"

using namespace Movimento;

namespace {

class EnvioInterrompido : public ::testing::Test {
protected:
    EnvioInterrompido() : dados(banco)
    {
        dados.Responsavel();
        dados.Empresa(Alfa, QStringLiteral("ALFA"));
        dados.Vinculo(TVinculoTeste());
        dados.Abertura();
    }
    ~EnvioInterrompido() override { Sistema::DataPagamentoRecolhimento = DataNula; }

    TDesfechoFechamento Fechar() { return RetornoTeste::FecharComoATela(); }
    qint64 Registros() { return banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG91_ENVIO_PENDENTE")); }
    QStringList Codigos() { return CodigosMostrados(*interface); }

    BancoTeste banco;
    Dados dados;
    Caixa caixa;
    InterfaceInstalada interface;
};

TEST_F(EnvioInterrompido, FechamentoAceitoOuRecusadoNaoDeixaRegistro)
{
    caixa->ForcarResultado(QStringLiteral("EnviarDALK"), 3);
    EXPECT_EQ(Fechar(), TDesfechoFechamento::Falhou);
    EXPECT_EQ(Registros(), 0) << "the bank refused the file: it holds nothing";

    caixa->LimparResultados();
    interface->Mostradas.clear();
    EXPECT_EQ(Fechar(), TDesfechoFechamento::Concluido);
    EXPECT_EQ(Registros(), 0);
    EXPECT_FALSE(Codigos().contains(QStringLiteral("FE0650")));
}

TEST_F(EnvioInterrompido, FalhaAposOAceiteDeixaORegistroEOProximoFechamentoAvisa)
{
    // The bank takes the file, then the movement cannot be closed here.
    banco.ProvocarFalha(QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO"), QStringLiteral("DELETE"));
    EXPECT_EQ(Fechar(), TDesfechoFechamento::Falhou);
    ASSERT_EQ(caixa->Enviados().size(), 1);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG13_PROTOCOLO")), 0);
    const QList<TEnvioPendente> pendentes = EnvioPendente::Pendentes(TiposArquivo::Rescisorio);
    ASSERT_EQ(pendentes.size(), 1);
    EXPECT_EQ(pendentes.first().Arquivo, caixa->Enviados().first().Nome);
    EXPECT_EQ(pendentes.first().Identificador.size(), 30);
    EXPECT_GT(pendentes.first().Inicio, 0);
}

TEST_F(EnvioInterrompido, ProximoFechamentoAvisaEEnviaSoComSim)
{
    EnvioPendente::Registrar(QStringLiteral("202405201030150000000000012345"), QStringLiteral("RUVO0001.GRF"),
                             TiposArquivo::Rescisorio);
    // The warning's default is No: nothing is sent, nothing changes.
    EXPECT_EQ(Fechar(), TDesfechoFechamento::Recusado);
    ASSERT_EQ(Codigos(), QStringList{QStringLiteral("FE0650")});
    EXPECT_TRUE(interface->Mostradas.first().Texto.contains(QStringLiteral("RUVO0001.GRF")));
    EXPECT_EQ(interface->Mostradas.first().Padrao, TBotao::Nao);
    EXPECT_TRUE(caixa->Enviados().isEmpty());
    EXPECT_EQ(Registros(), 1);

    // Yes, knowing it: the closing runs and the old record goes with it,
    // before another desk may start a closing of its own (whose record this
    // one must never take away): both by the time 990245 is read here.
    interface->Mostradas.clear();
    interface->Respostas.enqueue(TBotao::Sim);
    OutraEstacao outra(banco);
    QStringList aoFim;
    interface->AoMostrar = [&](const QString& texto) {
        if (texto.startsWith(QLatin1String("990245")))
            aoFim << QString::number(Registros()) << (outra.PodeOperar() ? QStringLiteral("livre") : QStringLiteral("ocupado"));
    };
    EXPECT_EQ(Fechar(), TDesfechoFechamento::Concluido);
    interface->AoMostrar = nullptr;
    EXPECT_EQ(Codigos().first(), QStringLiteral("FE0650"));
    EXPECT_EQ(aoFim, (QStringList{QStringLiteral("0"), QStringLiteral("livre")}));
    EXPECT_EQ(caixa->Enviados().size(), 1);
    EXPECT_EQ(Registros(), 0);
}

// Records of other kinds of file, and of a database without the table, stay
// out of the closing's way.
TEST_F(EnvioInterrompido, OutrosTiposEBancoSemTabela)
{
    EnvioPendente::Registrar(QStringLiteral("A"), QStringLiteral("SALDO.GES"), TiposArquivo::CargaSaldo);
    EXPECT_TRUE(EnvioPendente::Pendentes(TiposArquivo::Rescisorio).isEmpty());
    EXPECT_EQ(EnvioPendente::Pendentes(TiposArquivo::CargaSaldo).size(), 1);

    auto dono = banco.ConexaoDono();
    dono->ExecSQL(QStringLiteral("DROP TABLE SFGTBG91_ENVIO_PENDENTE"));
    dono->Disconnect();
    banco.Liberar();
    banco.Retomar();
    EXPECT_NO_THROW(EnvioPendente::Registrar(QStringLiteral("B"), QStringLiteral("X.GRF"), TiposArquivo::Rescisorio));
    EXPECT_TRUE(EnvioPendente::Pendentes(TiposArquivo::Rescisorio).isEmpty());
    EXPECT_EQ(Fechar(), TDesfechoFechamento::Concluido);
}

}  // namespace
