// Localizar of the files-sent window: a protocol in the list, and a company or
// a worker wherever it was sent, not only in the grid in view: the protocol
// that holds it is opened (the user picks one when several do), and its
// company and worker rows are selected.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "RetornoTeste.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "uArquivosEnviados.h"
#include "uSelecaoArquivo.h"
#include "uSortStringGrid.h"

using namespace Movimento;
using C = TfrmArquivosEnviadosCx;

namespace {

constexpr qint64 PisB = 17098765439;

class LocalizarEnviados : public ::testing::Test {
protected:
    LocalizarEnviados() : dados(banco)
    {
        dados.Responsavel();
        dados.Empresa(Alfa, QStringLiteral("ALFA"));
        dados.Empresa(Beta, QStringLiteral("BETA"));
        RetornoTeste::ConformarAsRegras(banco);
        TVinculoTeste a;
        a.Nome = QStringLiteral("MARIA DA AJUDA SILVA");
        TVinculoTeste b = a;
        b.Chave.Inscricao = Beta;
        b.Chave.PIS = PisB;
        b.Nome = QStringLiteral("JOSE DOS SANTOS");
        dados.Vinculo(a);
        dados.Vinculo(b);
        dados.Abertura();
        RetornoTeste::FecharPeloBanco(caixa.Componente());
        // The same file sent again: every company and worker is in two protocols.
        TfrmArquivosEnviadosCx janela;
        janela.CarregarProtocolos();
        janela.Protocolos()->selectRow(0);
        roteiro->Respostas.enqueue(TBotao::Sim);
        janela.NovaTransmissao();
        roteiro->Mostradas.clear();
    }
    ~LocalizarEnviados() override { Sistema::DataPagamentoRecolhimento = DataNula; }

    QString ProtocoloDaLinha(const C& janela, int linha) const
    {
        return Utilitarios().RemoverPontos(janela.Protocolos()->Celula(C::ColProtocolo, linha));
    }
    int Selecionada(TSortStringGrid* grade) const
    {
        const auto faixas = grade->selectedRanges();
        return faixas.isEmpty() ? -1 : faixas.first().topRow();
    }

    BancoTeste banco;
    Dados dados;
    Caixa caixa;
    RoteiroInstalado roteiro;
};

TEST_F(LocalizarEnviados, EmpresaETrabalhadorEmQualquerArquivoEnviado)
{
    C janela;
    ASSERT_TRUE(janela.CarregarProtocolos());
    ASSERT_EQ(janela.Protocolos()->rowCount(), 2);
    QList<LocalizarEnvio::TEnvioLocalizado> oferecidos;
    int escolha = 1;
    janela.EscolherEnvio = [&](const QList<LocalizarEnvio::TEnvioLocalizado>& envios) {
        oferecidos = envios;
        return escolha;
    };

    // A company: two files hold it, the user picks the second.
    ASSERT_TRUE(janela.LocalizarChave(QStringLiteral("INSCRICAO-%1").arg(Beta)));
    ASSERT_EQ(oferecidos.size(), 2);
    EXPECT_EQ(ProtocoloDaLinha(janela, Selecionada(janela.Protocolos())), oferecidos[1].Protocolo);
    EXPECT_EQ(janela.Paginas()->currentIndex(), 1);
    EXPECT_EQ(janela.Abas()->currentIndex(), 0);
    ASSERT_EQ(janela.Empresas()->rowCount(), 2);
    EXPECT_EQ(janela.Empresas()->Celula(1, Selecionada(janela.Empresas())), QStringLiteral("BETA"));

    // A worker from the list page: the first file this time, worker tab open.
    janela.Paginas()->setCurrentIndex(0);
    escolha = 0;
    ASSERT_TRUE(janela.LocalizarChave(QStringLiteral("PIS/PASEP-%1").arg(PisB)));
    EXPECT_EQ(ProtocoloDaLinha(janela, Selecionada(janela.Protocolos())), oferecidos[0].Protocolo);
    EXPECT_EQ(janela.Paginas()->currentIndex(), 1);
    EXPECT_EQ(janela.Abas()->currentIndex(), 1);
    ASSERT_GE(Selecionada(janela.Trabalhadores()), 0);
    EXPECT_EQ(janela.Trabalhadores()->Celula(1, Selecionada(janela.Trabalhadores())), QStringLiteral("JOSE DOS SANTOS"));
    EXPECT_TRUE(roteiro->Codigos().isEmpty()) << roteiro->Codigos().join(',').toStdString();

    // Names are found in the grid in view.
    janela.Abas()->setCurrentIndex(0);
    ASSERT_TRUE(janela.LocalizarChave(QStringLiteral("RAZAO-alf")));
    EXPECT_EQ(janela.Empresas()->Celula(1, Selecionada(janela.Empresas())), QStringLiteral("ALFA"));

    // Nobody sent; a choice closed without a file.
    EXPECT_FALSE(janela.LocalizarChave(QStringLiteral("PIS/PASEP-12034567899")));
    EXPECT_FALSE(janela.LocalizarChave(QStringLiteral("NOME-NINGUEM")));
    EXPECT_EQ(roteiro->Codigos(), (QStringList{QStringLiteral("AE0092"), QStringLiteral("AE0092")}));
    roteiro->Mostradas.clear();
    C outra;  // nothing loaded: the search goes to the sent files
    ASSERT_TRUE(outra.CarregarProtocolos());
    outra.EscolherEnvio = [](const QList<LocalizarEnvio::TEnvioLocalizado>&) { return -1; };
    EXPECT_FALSE(outra.LocalizarChave(QStringLiteral("INSCRICAO-%1").arg(Alfa)));
    EXPECT_EQ(outra.Paginas()->currentIndex(), 0);
    EXPECT_TRUE(roteiro->Codigos().isEmpty());
}

TEST_F(LocalizarEnviados, ProtocoloNaListaEPerguntaPorPagina)
{
    C janela;
    ASSERT_TRUE(janela.CarregarProtocolos());
    const QString segundo = janela.Protocolos()->Celula(C::ColProtocolo, 1);
    QList<int> paginas;
    QString resposta = QStringLiteral("PROTOCOLO-") + segundo;
    janela.PerguntarChave = [&](int pagina) {
        paginas << pagina;
        return resposta;
    };
    QTest::mouseClick(janela.findChildren<QPushButton*>().first(), Qt::LeftButton);  // &Localizar
    EXPECT_EQ(Selecionada(janela.Protocolos()), 1);
    EXPECT_EQ(paginas, QList<int>{0});

    // Typed without dots, in lower case, as the mask may hand it.
    resposta = QStringLiteral("PROTOCOLO-") + Utilitarios().RemoverPontos(janela.Protocolos()->Celula(C::ColProtocolo, 0)).toLower();
    janela.Localizar();
    EXPECT_EQ(Selecionada(janela.Protocolos()), 0);
    resposta = QStringLiteral("PROTOCOLO-99999999");
    janela.Localizar();
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("AE0348")});

    // The company tab asks for a company, the worker tab for a worker.
    resposta.clear();
    janela.Paginas()->setCurrentIndex(1);
    janela.Localizar();
    janela.Abas()->setCurrentIndex(1);
    janela.Localizar();
    EXPECT_EQ(paginas, (QList<int>{0, 0, 0, 1, 2}));
}

// A clerk at the keyboard: Enter on a protocol opens its details, whose
// heading shows the selected company's guide (collection date, bar code).
TEST_F(LocalizarEnviados, EnterAbreDetalhesComAGuiaDaEmpresa)
{
    C janela;
    ASSERT_TRUE(janela.CarregarProtocolos());
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    janela.Protocolos()->setFocus();
    janela.Protocolos()->selectRow(0);
    QTest::keyClick(janela.Protocolos(), Qt::Key_Return);
    ASSERT_EQ(janela.Paginas()->currentIndex(), 1);
    ASSERT_EQ(janela.Empresas()->rowCount(), 2);
    const QLabel* cabecalho = janela.findChild<QLabel*>();
    ASSERT_NE(cabecalho, nullptr);
    const auto linhaCom = [&](const QString& inicio) {
        for (const QString& l : cabecalho->text().split(QLatin1Char('\n')))
            if (l.startsWith(inicio))
                return l;
        return QString();
    };
    EXPECT_EQ(linhaCom(QStringLiteral("Data de Recolhimento: ")), QStringLiteral("Data de Recolhimento: 06/03/2015"));
    EXPECT_TRUE(linhaCom(QStringLiteral("Data de Recebimento")).isEmpty());
    for (int empresa : {1, 0}) {
        janela.Empresas()->selectRow(empresa);
        EXPECT_EQ(linhaCom(QStringLiteral("Código barra: ")),
                  QStringLiteral("Código barra: ") + janela.Empresas()->Celula(4, empresa));
        EXPECT_EQ(janela.Empresas()->Celula(4, empresa).size(), 48);
    }
}

TEST(SelecaoArquivo, SelecionarOuFecharSemEscolha)
{
    QList<LocalizarEnvio::TEnvioLocalizado> envios(2);
    envios[0].TipoArquivo = QStringLiteral("Arquivo Rescisório");
    envios[0].Protocolo = QStringLiteral("00000000000000000000000000000001");
    envios[1].TipoArquivo = QStringLiteral("Reenvio");
    envios[1].Protocolo = QStringLiteral("00000000000000000000000000000002");
    TfrmSelecaoArquivo dialogo(envios);
    ASSERT_EQ(dialogo.Grade()->rowCount(), 2);
    EXPECT_EQ(dialogo.Grade()->Celula(2, 1), QStringLiteral("00000000.00000000.00000000.00000002"));
    EXPECT_EQ(dialogo.Escolhido(), -1);
    dialogo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogo));
    dialogo.Grade()->setFocus();
    QTest::keyClick(dialogo.Grade(), Qt::Key_Down);
    QTest::keyClick(dialogo.Grade(), Qt::Key_Return);  // Selecionar is the default
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_EQ(dialogo.Escolhido(), 1);

    TfrmSelecaoArquivo outro(envios);
    outro.Grade()->clearSelection();
    outro.Selecionar();
    EXPECT_EQ(outro.Escolhido(), -1);
    EXPECT_NE(outro.result(), QDialog::Accepted);
}

}  // namespace
