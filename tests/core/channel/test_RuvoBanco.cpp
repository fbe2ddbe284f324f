// The command-line tool that plays the bank: what it puts in the inbox is what
// the component lists and fetches, what the component sent is what it lists,
// and every misuse ends with exit code 2 and a message.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <atomic>
#include <memory>
#include <thread>
#include <sys/stat.h>
#include <vector>

#include "CaixaTeste.h"
#include "channel/unCanal.h"

namespace {

const QString Inbox = QStringLiteral("INBOX");

struct Saida {
    int Codigo = -1;
    QString Padrao;
    QString Erro;
};

Saida RuvoBanco(const QStringList& argumentos, const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment())
{
    const QString programa = QStringLiteral(RUVO_TOOLS_DIR "/ruvo-banco");
    if (!QFile::exists(programa))
        ADD_FAILURE() << "build the ruvo-banco tool first: " << programa.toStdString();
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.start(programa, argumentos);
    Saida saida;
    if (!processo.waitForFinished(30000) || processo.exitStatus() != QProcess::NormalExit)
        return saida;
    saida.Codigo = processo.exitCode();
    saida.Padrao = QString::fromUtf8(processo.readAllStandardOutput());
    saida.Erro = QString::fromUtf8(processo.readAllStandardError());
    return saida;
}

QStringList ComPasta(const CaixaTeste& caixa, const QStringList& argumentos)
{
    return QStringList{QStringLiteral("--pasta"), caixa.Pasta()} + argumentos;
}

}  // namespace

TEST(RuvoBanco, EntregaNaCaixaOQueOComponenteListaBuscaEExclui)
{
    CaixaTeste caixa;
    const QByteArray conteudo = ConteudoWindows1252();
    const QString arquivo = caixa.CriarArquivo(QStringLiteral("banco/DALK20040604100403.grf"), conteudo);

    const Saida entrega = RuvoBanco(ComPasta(caixa, {QStringLiteral("entregar"), QStringLiteral("GRP"), arquivo, QStringLiteral("02/02/2004")}));
    ASSERT_EQ(entrega.Codigo, 0) << entrega.Erro.toStdString();
    const QString id = entrega.Padrao.trimmed();
    const Saida hoje = RuvoBanco(ComPasta(caixa, {QStringLiteral("entregar"), QStringLiteral("grs"), arquivo}));
    ASSERT_EQ(hoje.Codigo, 0) << hoje.Erro.toStdString();

    const Saida lista = RuvoBanco(ComPasta(caixa, {QStringLiteral("caixa")}));
    ASSERT_EQ(lista.Codigo, 0);
    EXPECT_EQ(lista.Padrao, id + QStringLiteral(";GRP;DALK20040604100403.grf;02/02/2004\n") + hoje.Padrao.trimmed()
                                + QStringLiteral(";GRS;DALK20040604100403.grf;")
                                + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('\n'));

    // The component in use sees it, byte for byte.
    QStringList triplas;
    ASSERT_EQ(NuxDALK().ConsultarDALK(triplas, "GRP", 2, Inbox), 0);
    EXPECT_EQ(triplas, (QStringList{id, QStringLiteral("DALK20040604100403.grf"), QStringLiteral("02/02/2004")}));
    QByteArray lido;
    ASSERT_EQ(NuxDALK().ObterArqMsgDALK(triplas[0].toLongLong(), lido, Inbox), 0);
    EXPECT_EQ(lido, conteudo);

    NuxDALK().ExcluirDALK(triplas[0].toLongLong(), Inbox);
    EXPECT_EQ(NuxDALK().ConsultarDALK(triplas, "GRP", 2, Inbox), 999);
    const Saida depois = RuvoBanco(ComPasta(caixa, {QStringLiteral("caixa")}));
    EXPECT_EQ(depois.Padrao.count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(depois.Padrao.contains(QStringLiteral(";GRS;"))) << depois.Padrao.toStdString();
}

TEST(RuvoBanco, ListaOsEnviadosCertificadoEResultadosForcados)
{
    CaixaTeste caixa;
    EXPECT_EQ(RuvoBanco(ComPasta(caixa, {QStringLiteral("enviados")})).Padrao, QString());

    // Signs in the party: a demonstration certificate of that registration.
    ASSERT_EQ(RuvoBanco(ComPasta(caixa, {QStringLiteral("certificado"), QStringLiteral("0112345678000195")})).Codigo, 0);
    const TRetInfoCert info = ObterInfoCert();
    EXPECT_EQ(info.Resultado, 0);
    EXPECT_EQ(info.Tipo, 1);
    EXPECT_EQ(info.Numero, 12345678000195LL);

    const QString grf = caixa.CriarEnvio(QStringLiteral("SolicitacaoIS.GRF"), Cabecalho(QStringLiteral("GES")));
    const TRetEnvio envio = EnviarArquivoBanco(grf, QStringLiteral("GES"));
    ASSERT_EQ(envio.Resultado, 0);
    const Saida enviados = RuvoBanco(ComPasta(caixa, {QStringLiteral("enviados")}));
    ASSERT_EQ(enviados.Codigo, 0);
    EXPECT_EQ(enviados.Padrao, envio.Protocolo + QLatin1Char(';') + envio.DataEnvio + QStringLiteral(";GES;SolicitacaoIS.GRF\n"));

    ASSERT_EQ(RuvoBanco(ComPasta(caixa, {QStringLiteral("forcar"), QStringLiteral("EnviarDALK"), QStringLiteral("12")})).Codigo, 0);
    EXPECT_EQ(EnviarArquivoBanco(grf, QStringLiteral("GES")).Resultado, 12);
    ASSERT_EQ(RuvoBanco(ComPasta(caixa, {QStringLiteral("limpar-resultados")})).Codigo, 0);
    EXPECT_EQ(EnviarArquivoBanco(grf, QStringLiteral("GES")).Resultado, 0);
}

TEST(RuvoBanco, SemPastaUsaRUVO_NUX)
{
    CaixaTeste caixa;
    const QString arquivo = caixa.CriarArquivo(QStringLiteral("x.txt"), "x");
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("RUVO_NUX"), caixa.Pasta());
    const Saida entrega = RuvoBanco({QStringLiteral("entregar"), QStringLiteral("GRR"), arquivo}, ambiente);
    ASSERT_EQ(entrega.Codigo, 0) << entrega.Erro.toStdString();
    ASSERT_EQ(caixa->Caixa().size(), 1);
    EXPECT_EQ(caixa->Caixa()[0].Tipo, QStringLiteral("GRR"));
}

TEST(RuvoBanco, UsoInvalidoSaiComDoisEMensagem)
{
    CaixaTeste caixa;
    const QString arquivo = caixa.CriarArquivo(QStringLiteral("x.txt"), "x");
    // Each case after the mailbox option; the first two stand alone.
    const QStringList casos[] = {
        {},
        {QStringLiteral("--pasta")},
        {},
        {QStringLiteral("receber")},
        {QStringLiteral("entregar"), QStringLiteral("GRS")},
        {QStringLiteral("entregar"), QStringLiteral("GER"), arquivo},
        {QStringLiteral("entregar"), QStringLiteral("GRS"), caixa.Raiz() + QStringLiteral("falta.txt")},
        {QStringLiteral("entregar"), QStringLiteral("GRS"), arquivo, QStringLiteral("31/02/2004")},
        {QStringLiteral("entregar"), QStringLiteral("GRS"), arquivo, QStringLiteral("01/02/2004"), QStringLiteral("mais")},
        {QStringLiteral("caixa"), QStringLiteral("mais")},
        {QStringLiteral("certificado")},
        {QStringLiteral("forcar"), QStringLiteral("Enviar"), QStringLiteral("1")},
        {QStringLiteral("forcar"), QStringLiteral("EnviarDALK"), QStringLiteral("um")},
    };
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const QStringList completos = i < 2 ? casos[i] : ComPasta(caixa, casos[i]);
        const Saida saida = RuvoBanco(completos);
        const std::string nome = completos.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(saida.Codigo, 2) << nome;
        EXPECT_FALSE(saida.Erro.trimmed().isEmpty()) << nome;
        EXPECT_TRUE(saida.Padrao.isEmpty()) << nome;
    }
    EXPECT_TRUE(caixa->Caixa().isEmpty());
}

// Thirty deliveries at once, twenty times over on a busy machine: no
// delivery is refused while the lock can still be had (the lock the kernel
// holds leaves nothing stale to judge), and every one keeps its identifier
// and its content.
TEST(RuvoBanco, EntregasSimultaneasNaoSePerdem)
{
    CaixaTeste caixa;
    constexpr int Quantas = 30;
    constexpr int Rodadas = 20;
    QList<QByteArray> conteudos;
    QStringList arquivos;
    for (int i = 0; i < Quantas; ++i) {
        conteudos << QByteArray("conteudo ") + QByteArray::number(i) + QByteArray(i * 1000, 'x');
        arquivos << caixa.CriarArquivo(QStringLiteral("banco/G%1.grf").arg(i), conteudos.last());
    }
    // The load: threads that keep every core busy while the deliveries run.
    std::atomic<bool> parar{false};
    std::vector<std::thread> carga;
    for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
        carga.emplace_back([&parar] {
            volatile unsigned long long x = 0;
            while (!parar.load(std::memory_order_relaxed))
                x = x + 1;
        });
    QSet<QString> identificadores;
    QStringList recusas;
    for (int rodada = 0; rodada < Rodadas; ++rodada) {
        std::vector<std::unique_ptr<QProcess>> processos;
        for (int i = 0; i < Quantas; ++i) {
            auto processo = std::make_unique<QProcess>();
            processo->start(QStringLiteral(RUVO_TOOLS_DIR "/ruvo-banco"),
                            ComPasta(caixa, {QStringLiteral("entregar"), QStringLiteral("GRP"), arquivos[i]}));
            processos.push_back(std::move(processo));
        }
        for (auto& processo : processos) {
            if (!processo->waitForFinished(60000) || processo->exitCode() != 0)
                recusas << QString::fromUtf8(processo->readAllStandardError());
            identificadores.insert(QString::fromUtf8(processo->readAllStandardOutput()).trimmed());
        }
    }
    parar = true;
    for (std::thread& t : carga)
        t.join();
    EXPECT_EQ(recusas, QStringList());
    EXPECT_EQ(identificadores.size(), Quantas * Rodadas);

    const QList<TArquivoCaixa> entradas = caixa->Caixa();
    ASSERT_EQ(entradas.size(), Quantas * Rodadas);
    for (const TArquivoCaixa& entrada : entradas) {
        SCOPED_TRACE(entrada.Nome.toStdString());
        EXPECT_TRUE(identificadores.contains(QString::number(entrada.Identificador)));
        QByteArray lido;
        ASSERT_EQ(caixa->ObterArqMsgDALK(entrada.Identificador, lido, Inbox), 0);
        const int i = entrada.Nome.mid(1).section(QLatin1Char('.'), 0, 0).toInt();
        EXPECT_TRUE(lido == conteudos.value(i)) << "holds " << lido.left(12).toStdString() << "... (" << lido.size() << " bytes)";
    }
}

// A pipe or an oversized file is refused at once, with a message.
TEST(RuvoBanco, EntregaDePipeOuArquivoGrandeDemaisEhRecusada)
{
    CaixaTeste caixa;
    const QString fifo = caixa.Raiz() + QStringLiteral("fila.grf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString grande = caixa.Raiz() + QStringLiteral("grande.grf");
    {
        QFile arquivo(grande);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        ASSERT_TRUE(arquivo.resize(3LL * 1024 * 1024 * 1024));
    }
    for (const auto& [arquivo, mensagem] : {std::pair{fifo, QStringLiteral("Não é um arquivo comum")},
                                           std::pair{grande, QStringLiteral("Arquivo maior que o limite de 64 MB")}}) {
        SCOPED_TRACE(arquivo.toStdString());
        const Saida saida = RuvoBanco(ComPasta(caixa, {QStringLiteral("entregar"), QStringLiteral("GRP"), arquivo}));
        EXPECT_EQ(saida.Codigo, 2);
        EXPECT_TRUE(saida.Erro.contains(mensagem)) << saida.Erro.toStdString();
    }
    EXPECT_TRUE(caixa->Caixa().isEmpty());
}

// --help names and explains every command, with exit 0; what was sent is
// checked again on demand, and a root given to trust goes to the trust folder.
TEST(RuvoBanco, AjudaVerificarEConfiar)
{
    CaixaTeste caixa;
    const Saida ajuda = RuvoBanco({QStringLiteral("--help")});
    EXPECT_EQ(ajuda.Codigo, 0);
    for (const char* comando : {"entregar", "caixa", "enviados", "verificar", "processar", "autoridade", "confiar",
                                "certificado", "forcar", "limpar-resultados"})
        EXPECT_GE(ajuda.Padrao.count(QLatin1String(comando)), 2) << comando;

    ASSERT_EQ(RuvoBanco(ComPasta(caixa, {QStringLiteral("certificado"), CertificadoTeste})).Codigo, 0);
    const QString grf = caixa.CriarEnvio(QStringLiteral("DALK.GRF"), Cabecalho(QStringLiteral("GER")) + "00 linha\r\n");
    const TRetEnvio envio = EnviarArquivoBanco(grf, QStringLiteral("GER"));
    ASSERT_EQ(envio.Resultado, 0);
    Saida verificacao = RuvoBanco(ComPasta(caixa, {QStringLiteral("verificar"), envio.Protocolo}));
    EXPECT_EQ(verificacao.Codigo, 0) << verificacao.Erro.toStdString();
    EXPECT_TRUE(verificacao.Padrao.contains(QStringLiteral(";") + CertificadoTeste + QStringLiteral(";"))) << verificacao.Padrao.toStdString();
    EXPECT_TRUE(verificacao.Padrao.contains(QStringLiteral("assinatura;confere")));
    // The copy changed after it was taken in no longer matches its signature.
    {
        QFile copia(caixa->PastaEnviado(envio.Protocolo) + QStringLiteral("DALK.GRF"));
        ASSERT_TRUE(copia.open(QIODevice::Append));
        copia.write("X");
    }
    verificacao = RuvoBanco(ComPasta(caixa, {QStringLiteral("verificar"), envio.Protocolo}));
    EXPECT_EQ(verificacao.Codigo, 1);
    EXPECT_TRUE(verificacao.Padrao.contains(QStringLiteral("assinatura;recusada;")));
    EXPECT_EQ(RuvoBanco(ComPasta(caixa, {QStringLiteral("verificar"), QStringLiteral("123")})).Codigo, 2);

    const Saida autoridade = RuvoBanco(ComPasta(caixa, {QStringLiteral("autoridade")}));
    EXPECT_EQ(autoridade.Codigo, 0);
    const QString raiz = caixa.CriarArquivo(QStringLiteral("raiz.crt"), autoridade.Padrao.toUtf8());
    const Saida confiar = RuvoBanco(ComPasta(caixa, {QStringLiteral("confiar"), raiz}));
    EXPECT_EQ(confiar.Codigo, 0) << confiar.Erro.toStdString();
    const QString guardada = caixa.Pasta() + QStringLiteral("confiaveis/raiz.pem");
    EXPECT_TRUE(QFileInfo(guardada).isFile());
    EXPECT_EQ(QFileInfo(guardada).permissions() & 0x0077, 0);
    EXPECT_EQ(RuvoBanco(ComPasta(caixa, {QStringLiteral("confiar"), grf})).Codigo, 2);
}
