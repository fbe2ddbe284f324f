// The files-sent window after the whole road: the protocol shows as answered
// with its company and workers; Nova Transmissão sends the file again with new
// bar codes and records a protocol of type 9 only after the bank accepted it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "RetornoTeste.h"
#include "base/unSistema.h"
#include "files/UnArquivo.h"
#include "files/guides/unArqRetornoGuia.h"
#include "uArquivosEnviados.h"
#include "uSortStringGrid.h"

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
    EXPECT_FALSE(janela.BotaoNovaTransmissao()->isEnabled());

    // A file the bank processed is not sent again: the button stays disabled on the list too.
    janela.Paginas()->setCurrentIndex(0);
    janela.Protocolos()->selectRow(0);
    EXPECT_FALSE(janela.BotaoNovaTransmissao()->isEnabled());
    EXPECT_FALSE(janela.BotaoNovaTransmissao()->isHidden());
    roteiro->Mostradas.clear();
    janela.NovaTransmissao();
    EXPECT_TRUE(roteiro->Mostradas.isEmpty());
    EXPECT_EQ(caixa->Enviados().size(), 1);
}

TEST_F(ArquivosEnviadosTela, NovaTransmissaoDeArquivoAindaNaoProcessado)
{
    const QStringList enviadas = RetornoTeste::FecharPeloBanco(caixa.Componente());
    ASSERT_FALSE(enviadas.isEmpty());
    roteiro->Mostradas.clear();
    TfrmArquivosEnviadosCx janela;
    ASSERT_TRUE(janela.CarregarProtocolos());
    ASSERT_EQ(janela.Protocolos()->rowCount(), 1);
    EXPECT_EQ(janela.Protocolos()->Celula(C::ColStatus, 0), QStringLiteral("Aguardando retorno"));
    janela.Protocolos()->selectRow(0);
    EXPECT_TRUE(janela.BotaoNovaTransmissao()->isEnabled());

    // Nova Transmissão from the list page: a new protocol of type 9.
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

// The buttons keep their places whatever is selected, every visible column
// has a heading, and the file identifier is shown whole on the details page.
TEST_F(ArquivosEnviadosTela, BotoesNoLugarECabecalhosCompletos)
{
    ASSERT_FALSE(RetornoTeste::FecharPeloBanco(caixa.Componente()).isEmpty());
    TfrmArquivosEnviadosCx janela;
    ASSERT_TRUE(janela.CarregarProtocolos());
    janela.resize(1180, 560);
    janela.show();
    QPushButton* localizar = nullptr;
    for (QPushButton* b : janela.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("&Localizar"))
            localizar = b;
    ASSERT_NE(localizar, nullptr);
    janela.Protocolos()->clearSelection();
    QCoreApplication::processEvents();
    const QRect semSelecao = localizar->geometry();
    EXPECT_FALSE(janela.BotaoNovaTransmissao()->isEnabled());
    EXPECT_FALSE(janela.BotaoExcluir()->isEnabled());
    EXPECT_TRUE(janela.BotaoNovaTransmissao()->isVisible());
    janela.Protocolos()->selectRow(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(localizar->geometry(), semSelecao);
    EXPECT_TRUE(janela.BotaoNovaTransmissao()->isEnabled());
    EXPECT_TRUE(janela.BotaoExcluir()->isEnabled());
    janela.Paginas()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(localizar->geometry(), semSelecao);
    EXPECT_FALSE(janela.BotaoNovaTransmissao()->isEnabled());
    EXPECT_FALSE(janela.BotaoExcluir()->isEnabled());

    for (int c = 0; c < janela.Protocolos()->columnCount(); ++c) {
        if (janela.Protocolos()->isColumnHidden(c))
            continue;
        EXPECT_FALSE(janela.Protocolos()->horizontalHeaderItem(c)->text().isEmpty()) << c;
    }
    const QString identificador = banco.Texto(QStringLiteral("SELECT NU_IDENTIFICADOR_ARQUIVO FROM SFGTBG13_PROTOCOLO")).trimmed();
    ASSERT_EQ(identificador.size(), 30);
    // The status column says the state of the answer, not a piece of the identifier.
    EXPECT_EQ(janela.Protocolos()->Celula(C::ColStatus, 0), QStringLiteral("Aguardando retorno"));
    const QLabel* detalhe = nullptr;
    for (const QLabel* l : janela.findChildren<QLabel*>())
        if (l->text().startsWith(QStringLiteral("Arquivo:")))
            detalhe = l;
    ASSERT_NE(detalhe, nullptr);
    EXPECT_TRUE(detalhe->text().contains(QStringLiteral("Identificador do arquivo: ") + identificador))
        << detalhe->text().toStdString();
}

}  // namespace
