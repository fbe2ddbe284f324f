// The files-sent window after the whole road: the protocol shows as answered
// with its company and workers; Nova Transmissão sends the file again with new
// bar codes and records a protocol of type 9 only after the bank accepted it.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTabWidget>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "RetornoTeste.h"
#include "uArquivosEnviados.h"
#include "uSortStringGrid.h"
#include "UnArquivo.h"
#include "unArqRetornoGuia.h"
#include "unSistema.h"

using namespace Movimento;
using C = TfrmArquivosEnviadosCx;

namespace {

class ArquivosEnviadosTela : public ::testing::Test {
protected:
    ArquivosEnviadosTela() : dados(banco)
    {
        RetornoTeste::DoisVinculosEmMovimento(banco, dados, QStringLiteral("JOSE DOS SANTOS"));
    }
    ~ArquivosEnviadosTela() override { Sistema::DataPagamentoRecolhimento = DataNula; }

    BancoTeste banco;
    Dados dados;
    Caixa caixa;
    RoteiroInstalado roteiro;
};

TEST_F(ArquivosEnviadosTela, SemProtocolosNaoAbre)
{
    TfrmArquivosEnviadosCx janela;
    EXPECT_FALSE(janela.CarregarProtocolos());
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("AE0310")});
}

TEST_F(ArquivosEnviadosTela, ProtocoloAtendidoComEmpresaETrabalhadores)
{
    const QStringList enviadas = RetornoTeste::FecharPeloBanco(caixa.Componente());
    ASSERT_FALSE(enviadas.isEmpty());
    TArqRetornoGuia retorno;
    retorno.Linhas = RetornoTeste::Responder(enviadas);
    ASSERT_TRUE(retorno.Processar());
    roteiro->Mostradas.clear();

    TfrmArquivosEnviadosCx janela;
    ASSERT_TRUE(janela.CarregarProtocolos());
    ASSERT_EQ(janela.Protocolos()->rowCount(), 1);
    EXPECT_EQ(janela.Protocolos()->item(0, C::ColStatus)->toolTip(), QStringLiteral("Atendido"));
    EXPECT_EQ(janela.Protocolos()->Celula(C::ColProtocolo, 0).count(QLatin1Char('.')), 3);

    // Details without a chosen protocol fall back to the list.
    janela.Protocolos()->clearSelection();
    janela.Paginas()->setCurrentIndex(1);
    EXPECT_EQ(janela.Paginas()->currentIndex(), 0);
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("AE0299")});

    janela.Protocolos()->selectRow(0);
    janela.Paginas()->setCurrentIndex(1);
    ASSERT_EQ(janela.Empresas()->rowCount(), 1);
    EXPECT_EQ(janela.Empresas()->Celula(0, 0), QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(janela.Empresas()->Celula(2, 0), QStringLiteral("09/03/2015"));
    janela.Abas()->setCurrentIndex(1);
    ASSERT_EQ(janela.Trabalhadores()->rowCount(), 2);
    EXPECT_FALSE(janela.BotaoNovaTransmissao()->isVisible());

    // Nova Transmissão from the list page: a new protocol of type 9.
    janela.Paginas()->setCurrentIndex(0);
    janela.Protocolos()->selectRow(0);
    roteiro->Mostradas.clear();
    roteiro->Respostas.enqueue(TBotao::Sim);
    janela.NovaTransmissao();
    EXPECT_TRUE(roteiro->Codigos().contains(QStringLiteral("AE0005"))) << roteiro->Codigos().join(',').toStdString();
    ASSERT_EQ(caixa->Enviados().size(), 2);
    EXPECT_EQ(janela.Protocolos()->rowCount(), 2);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG13_PROTOCOLO WHERE NU_ARQUIVO = 9")), 1);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(DISTINCT CO_BARRAS_ENVIO_EMPRESA) FROM SFGTBG15_ENVIO_EMPRESA")), 2);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG16_ENVIO_EMPREGADO")), 4);
    // The bank accepts the file sent again: new bar codes, totals as before.
    const TArquivoEnviado ultimo = caixa->Enviados().last();
    QFile arquivo(caixa->PastaEnviado(ultimo.Protocolo) + ultimo.Nome);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QStringList novas = TArquivo::DividirLinhas(arquivo.readAll()).ParaLista();
    EXPECT_FALSE(RetornoTeste::Responder(novas).isEmpty());
    EXPECT_NE(novas[1].mid(216, 44), enviadas[1].mid(216, 44));
    EXPECT_NE(novas[0].mid(340, 30), enviadas[0].mid(340, 30));

}

}  // namespace
