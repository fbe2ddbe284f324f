// "Ferramentas" > "Carga" > "Instituição Consignatária" used as a clerk
// would, and the silent run when the main window first shows: the list
// comes from a real HTTP server on 127.0.0.1.
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include "JanelaTeste.h"
#include "ServidorHttpTeste.h"
#include "base/unUtilitarios.h"
#include "uImportInstConsig.h"

namespace {

const QByteArray Lista = "00001TIRVA S.A.\r\n00237BANCO DO VALE\r\n00341CREDITO D'OESTE\r\n";

QString Texto(const char* codigo, const QStringList& argumentos = {})
{
    TTipoMensagem tipo = TTipoMensagem::Informacao;
    return Utilitarios().TextoMensagem(QString::fromLatin1(codigo), argumentos, tipo);
}

class InstituicaoTela : public JanelaTeste {
protected:
    void SetUp() override
    {
        CadastroUsual();
        Configurar(m_servidor.Endereco("").toString());
        Abrir();
    }

    void Configurar(const QString& base)
    {
        QFile arquivo(m_banco.PastaHost() + "confServer.txt");
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write((base + "\n/InstConsig.txt\n").toUtf8());
    }
    QStringList Instituicoes() const
    {
        auto* lista = m_janela->findChild<QComboBox*>("cbInstituicao");
        EXPECT_NE(lista, nullptr);
        QStringList itens;
        for (int i = 0; lista && i < lista->count(); ++i)
            itens << lista->itemText(i);
        return itens;
    }
    QString Nome(const char* codigo)
    {
        return m_banco.Texto(QStringLiteral("SELECT DE_INSTITUICAO_CNSGTRA FROM SFGTBT24_INSTITUICAO_CNSGTRA "
                                            "WHERE CO_INSTITUICAO_CNSGTRA = '%1'")
                                 .arg(QLatin1String(codigo)));
    }

    ServidorHttpTeste m_servidor;
};

}  // namespace

TEST_F(InstituicaoTela, MenuCarregaAListaEAtualizaATelaDoTrabalhador)
{
    // The worker screen was shown once, with the institutions of the template.
    Selecionar("ANA");
    ASSERT_EQ(Instituicoes(), QStringList{"00001 - TIRVA"});

    m_servidor.Responder(200, Lista);
    ASSERT_TRUE(Acao("actCargaInstituicao")->isEnabled());
    Acao("actCargaInstituicao")->trigger();

    ASSERT_EQ(m_roteiro->Mostradas.size(), 1);
    EXPECT_EQ(m_roteiro->Mostradas[0].Tipo, TTipoMensagem::Informacao);
    EXPECT_EQ(m_roteiro->Mostradas[0].Texto, Texto(InstituicoesAtualizadas));
    EXPECT_EQ(Instituicoes(),
              (QStringList{"00001 - TIRVA S.A.", "00237 - BANCO DO VALE", "00341 - CREDITO D'OESTE"}));
    EXPECT_EQ(Selecionado(), "ANA");
}

struct CasoResposta {
    const char* Nome;
    int Status;
    QByteArray Corpo;
    QList<QPair<const char*, TTipoMensagem>> Mensagens;
    QStringList Argumentos;  // of the last message
};

class InstituicaoResposta : public InstituicaoTela, public ::testing::WithParamInterface<CasoResposta> {};

TEST_P(InstituicaoResposta, MensagensDoResultado)
{
    const CasoResposta& caso = GetParam();
    m_servidor.Responder(caso.Status, caso.Corpo);
    const QString antes = Nome("00001");

    m_janela->AtualizarInstituicoes(false);

    ASSERT_EQ(m_roteiro->Mostradas.size(), caso.Mensagens.size());
    for (int i = 0; i < caso.Mensagens.size(); ++i) {
        SCOPED_TRACE(i);
        const bool ultima = i == caso.Mensagens.size() - 1;
        EXPECT_EQ(m_roteiro->Mostradas[i].Texto, Texto(caso.Mensagens[i].first, ultima ? caso.Argumentos : QStringList()));
        EXPECT_EQ(m_roteiro->Mostradas[i].Tipo, caso.Mensagens[i].second);
    }
    if (caso.Mensagens[0].second == TTipoMensagem::Erro) {
        EXPECT_EQ(Nome("00001"), antes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, InstituicaoResposta,
    ::testing::Values(
        CasoResposta{"NaoEncontrado", 404, Lista, {{ArquivoInstituicoesNaoObtido, TTipoMensagem::Erro}}, {}},
        CasoResposta{"ErroDoServidor", 500, "", {{ArquivoInstituicoesNaoObtido, TTipoMensagem::Erro}}, {}},
        CasoResposta{"PaginaWeb", 200, "<html><body>Manutencao</body></html>",
                     {{ArquivoNaoEhListaInstituicoes, TTipoMensagem::Erro}}, {}},
        CasoResposta{"LinhasRecusadas", 200, Lista + "\r\nXYZ  SEM CODIGO\r\n00009\r\n",
                     {{InstituicoesAtualizadas, TTipoMensagem::Informacao},
                      {LinhasInstituicoesRecusadas, TTipoMensagem::Aviso}},
                     {"2"}}),
    [](const auto& info) { return std::string(info.param.Nome); });

// The window itself: its steps, and the runs that must show nothing.
TEST_F(InstituicaoTela, JanelaMostraOProgressoEAsFalhasSoQuandoPedida)
{
    m_servidor.Responder(200, Lista);
    {
        TfrmImportInstConsig janela;
        QStringList situacoes;
        bool visivel = false;
        janela.AoAtualizar = [&] {
            visivel = janela.isVisible();
            situacoes << janela.findChild<QLabel*>("lblSituacao")->text();
        };
        EXPECT_EQ(janela.Atualizar(), InstituicoesAtualizadas);
        EXPECT_TRUE(visivel);
        EXPECT_EQ(situacoes, QStringList{"Concluindo Atualização."});
        EXPECT_EQ(janela.Progresso(), 100);
        EXPECT_EQ(janela.Situacao(), "Processo Finalizado com Sucesso.");
        EXPECT_TRUE(janela.Finalizado());
        EXPECT_FALSE(janela.isVisible());
        EXPECT_EQ(janela.size(), QSize(344, 136));
    }
    m_roteiro->Mostradas.clear();

    // Refilling the lists fails: 0504 when asked, nothing at start-up.
    for (const bool silencioso : {false, true}) {
        TfrmImportInstConsig janela;
        janela.AoAtualizar = [] { throw std::runtime_error("lista"); };
        const QString codigo = silencioso ? janela.AtualizarSilencioso() : janela.Atualizar();
        EXPECT_EQ(codigo, ListaInstituicoesNaoAtualizada);
    }
    ASSERT_EQ(m_roteiro->Mostradas.size(), 1);
    EXPECT_EQ(m_roteiro->Mostradas[0].Texto, Texto(ListaInstituicoesNaoAtualizada));
    m_roteiro->Mostradas.clear();

    // Without a connection: 0505 when asked, nothing at start-up; no request either way.
    for (const bool silencioso : {false, true}) {
        TfrmImportInstConsig janela;
        janela.Atualizacao().Conectado = [](const QUrl&) { return false; };
        EXPECT_EQ(silencioso ? janela.AtualizarSilencioso() : janela.Atualizar(), SemConexaoInternet);
    }
    ASSERT_EQ(m_roteiro->Mostradas.size(), 1);
    EXPECT_EQ(m_roteiro->Mostradas[0].Texto, Texto(SemConexaoInternet));
    EXPECT_EQ(m_servidor.Pedidos(), 3);
}

// Showing the window runs the silent update once: a list on the server is
// loaded without a word; a server that is not there costs no more than the
// start-up run's time limit, and shows nothing.
TEST_F(InstituicaoTela, AoMostrarAJanelaAtualizaEmSilencio)
{
    m_servidor.Responder(200, Lista);
    m_janela->show();
    // The run starts once the window has painted, and ends before the next event.
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_servidor.Pedidos() == 1; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(Nome("00237"), "BANCO DO VALE");
    EXPECT_TRUE(m_roteiro->Mostradas.isEmpty());
    m_janela->hide();

    Configurar(QStringLiteral("http://127.0.0.1:%1").arg(ServidorHttpTeste::PortaFechada()));
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(m_janela->AtualizarInstituicoes(true), ArquivoInstituicoesNaoObtido);
    EXPECT_LT(relogio.elapsed(), TempoLimiteInstituicoesSilenciosoMs);
    EXPECT_TRUE(m_roteiro->Mostradas.isEmpty());
}
