// The consignee-institution list: reading it, loading it into the table in
// one transaction, and the whole run against a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>

#include "BancoTeste.h"
#include "ServidorHttpTeste.h"
#include "base/unSistema.h"
#include "files/consignees/unInstituicaoConsignataria.h"

namespace {

// Code -> name, as the table holds them.
using TTabela = QMap<QString, QString>;

TTabela Tabela(BancoTeste& banco)
{
    TTabela tabela;
    auto dados = banco.Conexao().OpenQuery(
        QStringLiteral("SELECT CO_INSTITUICAO_CNSGTRA, DE_INSTITUICAO_CNSGTRA FROM SFGTBT24_INSTITUICAO_CNSGTRA"));
    for (dados->First(); !dados->Eof(); dados->Next())
        tabela.insert(dados->Field(0).AsString().trimmed(), dados->Field(1).AsString());
    return tabela;
}

QByteArray Linha(const QByteArray& codigo, const QByteArray& nome)
{
    return codigo.leftJustified(5, ' ') + nome + "\r\n";
}

// The list of the usual run: the code the template already holds, and two new ones.
const QByteArray ListaUsual = Linha("1", "TIRVA S.A.") + Linha("237", "BANCO DO VALE") + Linha("00341", "CREDITO D'OESTE");

}  // namespace

// ---- Reading the list ---------------------------------------------------------------------

struct CasoLeitura {
    const char* Nome;
    QByteArray Conteudo;
    QList<QPair<QString, QString>> Esperadas;
    QList<int> Recusadas;
    bool PaginaWeb = false;
};

class LeituraLista : public ::testing::TestWithParam<CasoLeitura> {};

TEST_P(LeituraLista, CodigosNomesELinhasRecusadas)
{
    const CasoLeitura& caso = GetParam();
    const TListaInstituicoes lista = LerListaInstituicoes(caso.Conteudo);
    QList<QPair<QString, QString>> lidas;
    for (const TInstituicao& i : lista.Instituicoes)
        lidas.append({i.Codigo, i.Nome});
    EXPECT_EQ(lidas, caso.Esperadas);
    EXPECT_EQ(lista.LinhasRecusadas, caso.Recusadas);
    EXPECT_EQ(lista.PaginaWeb, caso.PaginaWeb);
    EXPECT_EQ(lista.EhLista(), !caso.PaginaWeb && !caso.Esperadas.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LeituraLista,
    ::testing::Values(
        // "12" and three blanks: code 00012, the name is the rest up to character 75.
        CasoLeitura{"CodigoCurtoENomeAte75",
                    "12   " + QByteArray(69, 'N') + "XYZ\r\n",
                    {{"00012", QString(69, 'N') + "X"}}},
        CasoLeitura{"BrancosNaFrenteDoCodigo", "  7  BANCO SETE  \n", {{"00007", "BANCO SETE"}}},
        // Blank lines (also a last line without its end, and blanks only) are no institution "00000".
        CasoLeitura{"LinhasEmBrancoIgnoradas",
                    "\r\n00001TIRVA\r\n     \r\n\t\r\n00002SEGUNDO\r\n\r\n\x1a",
                    {{"00001", "TIRVA"}, {"00002", "SEGUNDO"}}},
        CasoLeitura{"CodigosInvalidosRecusados",
                    "ABCDEBANCO LETRAS\n1 2  BANCO ESPACO\n-1234BANCO SINAL\n12a45BANCO MISTO\n"
                    "\xd9\xa1\xd9\xa2   BANCO DIGITOS ARABES\n00003BANCO BOM\n00004\n00005     \n",
                    {{"00003", "BANCO BOM"}},
                    {1, 2, 3, 4, 5, 7, 8}},
        CasoLeitura{"FinaisDeLinhaMisturados", "00001UM\r00002DOIS\n00003TRES\r\n",
                    {{"00001", "UM"}, {"00002", "DOIS"}, {"00003", "TRES"}}},
        CasoLeitura{"Windows1252", "00001CR\xc9" "DITO S\xc3O JO\xc3O\r\n", {{"00001", "CRÉDITO SÃO JOÃO"}}},
        CasoLeitura{"Utf8ComMarca", "\xef\xbb\xbf" "00001CR\xc3\x89" "DITO\n", {{"00001", "CRÉDITO"}}},
        // What the database's code page cannot hold becomes "?"; a control character a blank.
        CasoLeitura{"CaracteresForaDaPaginaDeCodigo", "00001BANCO \xe2\x82\xac \xe4\xb8\xad\x01" "FIM\n",
                    {{"00001", "BANCO € ? FIM"}}},
        CasoLeitura{"PaginaHtml",
                    "\r\n<!DOCTYPE html>\r\n<html><body>\r\n12345 Not Found\r\n</body></html>\r\n", {}, {}, true},
        CasoLeitura{"TextoDeErroSemLista", "Service Unavailable\n", {}, {1}},
        CasoLeitura{"Vazio", "", {}, {}}),
    [](const auto& info) { return std::string(info.param.Nome); });

TEST(LeituraLista, QualquerByteSemFalhar)
{
    QByteArray lixo;
    for (int i = 0; i < 4096; ++i)
        lixo.append(char((i * 7919) % 256));
    const TListaInstituicoes lista = LerListaInstituicoes(lixo);
    for (const TInstituicao& i : lista.Instituicoes) {
        EXPECT_EQ(i.Codigo.size(), 5);
        EXPECT_FALSE(i.Nome.isEmpty());
        EXPECT_LE(i.Nome.size(), 70);
    }
}

// ---- confServer.txt ------------------------------------------------------------------------

struct CasoConf {
    const char* Nome;
    QByteArray Conteudo;  // empty: no file
    QString Endereco;     // empty: incomplete
    QString Copia;        // relative to the program folder
};

class ConfServidor : public ::testing::TestWithParam<CasoConf> {};

TEST_P(ConfServidor, EnderecoECopiaLocal)
{
    const CasoConf& caso = GetParam();
    QTemporaryDir pasta;
    if (!caso.Conteudo.isEmpty()) {
        QFile arquivo(pasta.filePath(QStringLiteral("confServer.txt")));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(caso.Conteudo);
    }
    const TConfServidor conf = LerConfServidor(pasta.path());
    EXPECT_EQ(conf.Completa(), !caso.Endereco.isEmpty());
    if (!caso.Endereco.isEmpty()) {
        EXPECT_EQ(conf.Endereco.toString(), caso.Endereco);
        EXPECT_EQ(conf.CopiaLocal, QDir(pasta.path()).filePath(caso.Copia));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ConfServidor,
    ::testing::Values(
        CasoConf{"DuasLinhas", "http://servidor.exemplo:8080\r\n/consig/inst.txt\r\n",
                 "http://servidor.exemplo:8080/consig/inst.txt", "consig/inst.txt"},
        CasoConf{"SemFimNaUltimaLinha", "  http://servidor.exemplo \n/inst.txt", "http://servidor.exemplo/inst.txt",
                 "inst.txt"},
        CasoConf{"SemArquivo", "", "", ""},
        CasoConf{"SoOEndereco", "http://servidor.exemplo\n", "", ""},
        CasoConf{"CaminhoEmBranco", "http://servidor.exemplo\n   \n", "", ""},
        // The copy never lands outside the program folder.
        CasoConf{"CaminhoQueSaiDaPasta", "http://servidor.exemplo\n/../../etc/inst.txt\n", "", ""},
        CasoConf{"CaminhoComBarrasInvertidas", "http://servidor.exemplo/\nconsig\\inst.txt\n",
                 "http://servidor.exemplo/consig%5Cinst.txt", "consig/inst.txt"}),
    [](const auto& info) { return std::string(info.param.Nome); });

// ---- Loading into the table --------------------------------------------------------------

TEST(CargaInstituicoes, IncluiAlteraEMantemAsAusentes)
{
    BancoTeste banco;
    banco.Exec("INSERT INTO SFGTBT24_INSTITUICAO_CNSGTRA VALUES ('00999', 'FORA DA LISTA')");

    TCargaInstituicoes carga;
    ASSERT_EQ(CarregarInstituicoes(banco.Conexao(), ListaUsual + Linha("237", "BANCO DO VALE S.A."), &carga),
              InstituicoesAtualizadas);
    // 00237 twice in the file: the last name stays.
    EXPECT_EQ(Tabela(banco), (TTabela{{"00001", "TIRVA S.A."},
                                      {"00237", "BANCO DO VALE S.A."},
                                      {"00341", "CREDITO D'OESTE"},
                                      {"00999", "FORA DA LISTA"}}));
    EXPECT_EQ(carga.Incluidas, 2);
    EXPECT_EQ(carga.Alteradas, 2);

    // The same list again only rewrites the names.
    ASSERT_EQ(CarregarInstituicoes(banco.Conexao(), ListaUsual, &carga), InstituicoesAtualizadas);
    EXPECT_EQ(carga.Incluidas, 0);
    EXPECT_EQ(carga.Alteradas, 3);
    EXPECT_EQ(Tabela(banco).value("00237"), "BANCO DO VALE");
    EXPECT_EQ(Tabela(banco).size(), 4);
}

TEST(CargaInstituicoes, FalhaDoBancoNoMeioNaoAlteraNada)
{
    BancoTeste banco;
    const TTabela antes = Tabela(banco);
    // The first line updates the row on file; the insert after it fails.
    banco.ProvocarFalha("SFGTBT24_INSTITUICAO_CNSGTRA", "INSERT");
    QString detalhe;
    EXPECT_EQ(CarregarInstituicoes(banco.Conexao(), ListaUsual, nullptr, &detalhe), ErroGravarInstituicoes);
    EXPECT_FALSE(detalhe.isEmpty());
    EXPECT_EQ(Tabela(banco), antes);
    EXPECT_FALSE(banco.Conexao().InTransaction());
}

TEST(CargaInstituicoes, ConteudoQueNaoEhListaNaoAlteraNada)
{
    BancoTeste banco;
    const TTabela antes = Tabela(banco);
    for (const QByteArray& conteudo : {QByteArray("<html><body>Erro 404</body></html>"), QByteArray("\r\n\r\n"),
                                       QByteArray("ERRO INTERNO DO SERVIDOR\n")}) {
        SCOPED_TRACE(conteudo.toStdString());
        EXPECT_EQ(CarregarInstituicoes(banco.Conexao(), conteudo), ArquivoNaoEhListaInstituicoes);
        EXPECT_EQ(Tabela(banco), antes);
    }
}

// ---- The run against a server ----------------------------------------------------------------

namespace {

class AtualizacaoServidor : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_antes = Tabela(m_banco);
        Configurar(m_servidor.Endereco("").toString(), "/consig/InstConsig.txt");
        // An earlier list's copy: only a new list may replace it.
        QDir().mkpath(m_banco.PastaHost() + "consig");
        Gravar(Copia(), "COPIA ANTERIOR");
    }

    void Configurar(const QString& base, const QString& caminho)
    {
        Gravar(m_banco.PastaHost() + "confServer.txt", (base + "\r\n" + caminho + "\r\n").toUtf8());
    }
    static void Gravar(const QString& caminho, const QByteArray& conteudo)
    {
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(conteudo);
    }
    QString Copia() const { return m_banco.PastaHost() + "consig/InstConsig.txt"; }
    QByteArray LerCopia() const
    {
        QFile arquivo(Copia());
        return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
    }

    QString Executar(int tempoLimite = 2000)
    {
        TAtualizacaoInstituicoes atualizacao;
        atualizacao.TempoLimiteMs = tempoLimite;
        atualizacao.Progresso = [this](int progresso, const QString&) { m_progresso << progresso; };
        QElapsedTimer relogio;
        relogio.start();
        const QString codigo = atualizacao.Executar();
        m_decorrido = relogio.elapsed();
        m_carga = atualizacao.Carga;
        m_detalhe = atualizacao.Detalhe;
        return codigo;
    }

    BancoTeste m_banco;
    ServidorHttpTeste m_servidor;
    TTabela m_antes;
    QList<int> m_progresso;
    TCargaInstituicoes m_carga;
    QString m_detalhe;
    qint64 m_decorrido = 0;
};

}  // namespace

TEST_F(AtualizacaoServidor, ListaObtidaAtualizaATabelaEACopia)
{
    const QByteArray lista = ListaUsual + "\r\n" + Linha("X", "RECUSADA") + "\r\n";
    m_servidor.Responder(200, lista);

    ASSERT_EQ(Executar(), InstituicoesAtualizadas) << m_detalhe.toStdString();
    EXPECT_EQ(Tabela(m_banco), (TTabela{{"00001", "TIRVA S.A."}, {"00237", "BANCO DO VALE"}, {"00341", "CREDITO D'OESTE"}}));
    EXPECT_FALSE(Tabela(m_banco).contains("00000"));
    EXPECT_EQ(m_carga.Incluidas, 2);
    EXPECT_EQ(m_carga.Alteradas, 1);
    EXPECT_EQ(m_carga.LinhasRecusadas, 1);
    EXPECT_TRUE(m_detalhe.contains(": 5")) << m_detalhe.toStdString();
    EXPECT_EQ(LerCopia(), lista);
    EXPECT_EQ(m_progresso, (QList<int>{10, 25, 50, 80}));

    const QByteArray pedido = m_servidor.UltimoPedido();
    EXPECT_TRUE(pedido.startsWith("GET /consig/InstConsig.txt HTTP/1.1")) << pedido.toStdString();
    EXPECT_TRUE(pedido.contains("Accept: text/html, */*")) << pedido.toStdString();
}

// Every answer that is not a list leaves the table and the earlier copy as they were.
struct CasoFalha {
    const char* Nome;
    int Status;
    QByteArray Corpo;
    QByteArray Tipo;
    const char* Codigo;
};

class AtualizacaoFalha : public AtualizacaoServidor, public ::testing::WithParamInterface<CasoFalha> {};

TEST_P(AtualizacaoFalha, TabelaECopiaIntactas)
{
    const CasoFalha& caso = GetParam();
    m_servidor.Responder(caso.Status, caso.Corpo, caso.Tipo);
    EXPECT_EQ(Executar(), caso.Codigo);
    EXPECT_FALSE(m_detalhe.isEmpty());
    EXPECT_EQ(Tabela(m_banco), m_antes);
    EXPECT_EQ(LerCopia(), "COPIA ANTERIOR");
    EXPECT_EQ(m_servidor.Pedidos(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, AtualizacaoFalha,
    ::testing::Values(
        // An error answer whose body would read as a list is still no list.
        CasoFalha{"NaoEncontrado", 404, ListaUsual, "text/plain", ArquivoInstituicoesNaoObtido},
        CasoFalha{"ErroDoServidor", 500, "00001ERRO INTERNO\n", "text/plain", ArquivoInstituicoesNaoObtido},
        CasoFalha{"PaginaHtmlCom200",
                  200, "<html><head><title>Acesso</title></head><body>12345 Entre com sua senha</body></html>",
                  "text/html", ArquivoNaoEhListaInstituicoes},
        CasoFalha{"RespostaVazia", 200, "", "text/plain", ArquivoNaoEhListaInstituicoes}),
    [](const auto& info) { return std::string(info.param.Nome); });

// The limit holds the whole request: a server that never answers, and one
// that sends a byte now and then (each in time for a read limit alone).
TEST_F(AtualizacaoServidor, TempoLimiteValeParaOPedidoInteiro)
{
    constexpr int Limite = 400;
    for (const bool goteja : {false, true}) {
        SCOPED_TRACE(goteja ? "gotejando" : "calado");
        if (goteja)
            m_servidor.Gotejar(ListaUsual, 100);  // the whole list would take about six seconds
        else
            m_servidor.Calar();
        EXPECT_EQ(Executar(Limite), ArquivoInstituicoesNaoObtido);
        EXPECT_GE(m_decorrido, Limite - 50);
        EXPECT_LT(m_decorrido, Limite + 2500);
        EXPECT_TRUE(m_detalhe.contains("Tempo limite")) << m_detalhe.toStdString();
        EXPECT_EQ(Tabela(m_banco), m_antes);
        EXPECT_EQ(LerCopia(), "COPIA ANTERIOR");
    }
}

TEST_F(AtualizacaoServidor, PortaFechadaFalhaDentroDoTempoLimite)
{
    Configurar(QStringLiteral("http://127.0.0.1:%1").arg(ServidorHttpTeste::PortaFechada()), "/consig/InstConsig.txt");
    EXPECT_EQ(Executar(500), ArquivoInstituicoesNaoObtido);
    EXPECT_LT(m_decorrido, 2000);
    EXPECT_EQ(Tabela(m_banco), m_antes);
}

TEST_F(AtualizacaoServidor, SemConexaoOuSemConfiguracaoNadaEPedido)
{
    m_servidor.Responder(200, ListaUsual);
    {
        TAtualizacaoInstituicoes atualizacao;
        atualizacao.Conectado = [](const QUrl&) { return false; };
        EXPECT_EQ(atualizacao.Executar(), SemConexaoInternet);
    }
    for (const QByteArray& conf : {QByteArray(), QByteArray("http://127.0.0.1:1\n"),
                                   QByteArray("http://127.0.0.1:1\n/../fora.txt\n")}) {
        SCOPED_TRACE(conf.toStdString());
        QFile::remove(m_banco.PastaHost() + "confServer.txt");
        if (!conf.isEmpty())
            Gravar(m_banco.PastaHost() + "confServer.txt", conf);
        EXPECT_EQ(Executar(), ServidorInstituicoesNaoConfigurado);
    }
    EXPECT_EQ(m_servidor.Pedidos(), 0);
    EXPECT_EQ(Tabela(m_banco), m_antes);
}

// ---- ruvo-cli instituicoes ----------------------------------------------------------------

TEST_F(AtualizacaoServidor, LinhaDeComando)
{
    const auto executar = [this](const QStringList& argumentos) {
        QProcess processo;
        processo.start(QStringLiteral(RUVO_TOOLS_DIR "/ruvo-cli"),
                       QStringList{"instituicoes", "--db", m_banco.CaminhoConexao()} + argumentos);
        EXPECT_TRUE(processo.waitForFinished(60000));
        return QPair<int, QString>(processo.exitCode(), QString::fromUtf8(processo.readAllStandardOutput()));
    };
    m_banco.Liberar();

    m_servidor.Responder(404, "nada");
    EXPECT_EQ(executar({"--url", m_servidor.Endereco("/lista.txt").toString()}).first, 1);

    // From the program folder's confServer.txt, keeping the copy there.
    m_servidor.Responder(200, ListaUsual);
    const auto [saida, texto] = executar({"--pasta", m_banco.PastaHost(), "--tempo-limite", "3000"});
    EXPECT_EQ(saida, 0);
    EXPECT_EQ(texto, "incluidas;alteradas;recusadas\n2;1;0\n");
    EXPECT_EQ(LerCopia(), ListaUsual);
    EXPECT_EQ(executar({"--tempo-limite", "zero"}).first, 2);

    m_banco.Retomar();
    EXPECT_EQ(Tabela(m_banco).value("00341"), "CREDITO D'OESTE");
}
