// The local stand-in of the bank's transfer component: sending into the
// outbox, the inbox's list, fetch and delete, forced result codes, the call
// log and where the mailbox lives.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>
#include <sys/stat.h>

#include "CaixaTeste.h"
#include "base/unErros.h"
#include "base/unSistema.h"
#include "channel/unCanal.h"

namespace {

const QString Inbox = QStringLiteral("INBOX");

QByteArray Ler(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray("<ausente>");
}

QDateTime AgoraAoSegundo()
{
    const QDateTime agora = QDateTime::currentDateTime();
    return agora.addMSecs(-agora.time().msec());
}

}  // namespace

TEST(ComponenteLocal, EnviarGuardaOArquivoNaSaidaEDevolveProtocoloEMomento)
{
    CaixaTeste caixa;
    caixa->DefinirCertificado(CertificadoTeste);
    const QByteArray conteudo = Cabecalho(QStringLiteral("GER")) + ConteudoWindows1252();
    const QString grf = caixa.CriarEnvio(QStringLiteral("envio/DALK20240105103000.GRF"), conteudo);

    const QDateTime antes = AgoraAoSegundo();
    const TRetEnvio envio = EnviarArquivoBanco(grf, QStringLiteral("GER"));
    const QDateTime depois = QDateTime::currentDateTime();

    ASSERT_EQ(envio.Resultado, 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{32}$")).match(envio.Protocolo).hasMatch()) << envio.Protocolo.toStdString();
    const QDateTime momento = QDateTime::fromString(envio.DataEnvio, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    ASSERT_TRUE(momento.isValid()) << envio.DataEnvio.toStdString();
    EXPECT_GE(momento, antes);
    EXPECT_LE(momento, depois);

    const QList<TArquivoEnviado> enviados = caixa->Enviados();
    ASSERT_EQ(enviados.size(), 1);
    EXPECT_EQ(enviados[0].Protocolo, envio.Protocolo);
    EXPECT_EQ(enviados[0].DataEnvio, envio.DataEnvio);
    EXPECT_EQ(enviados[0].Tipo, QStringLiteral("GER"));
    EXPECT_EQ(enviados[0].Nome, QStringLiteral("DALK20240105103000.GRF"));
    const QString copia = caixa->PastaEnviado(envio.Protocolo);
    EXPECT_EQ(Ler(copia + QStringLiteral("DALK20240105103000.GRF")), conteudo);
    EXPECT_EQ(Ler(copia + QStringLiteral("DALK20240105103000.GR1")), QByteArray("0000139979\r\n"));
    // Its signature travels beside it.
    EXPECT_TRUE(QFileInfo(copia + QStringLiteral("DALK20240105103000.GRF.p7s")).size() > 0);
    EXPECT_EQ(QDir(copia).entryList(QDir::Files).size(), 3);

    // The caller deletes its files after the call; a second send of the same
    // name is a new protocol and does not overwrite the first copy.
    QFile::remove(grf);
    const QString outro = caixa.CriarEnvio(QStringLiteral("envio/DALK20240105103000.GRF"), Cabecalho(QStringLiteral("GES")) + "outro");
    const TRetEnvio segundo = EnviarArquivoBanco(outro, QStringLiteral("GES"));
    ASSERT_EQ(segundo.Resultado, 0);
    EXPECT_NE(segundo.Protocolo, envio.Protocolo);
    ASSERT_EQ(caixa->Enviados().size(), 2);
    EXPECT_EQ(caixa->Enviados()[1].Tipo, QStringLiteral("GES"));
    EXPECT_EQ(Ler(copia + QStringLiteral("DALK20240105103000.GRF")), conteudo);
}

// The mailbox holds the sent files and the bank's answers, with names and PIS
// numbers: every file and folder in it is its owner's only.
TEST(ComponenteLocal, CaixaESoDoDono)
{
    CaixaTeste caixa;
    caixa->DefinirCertificado(CertificadoTeste);
    const QString grf = caixa.CriarEnvio(QStringLiteral("envio/DALK20240105103000.GRF"),
                                         Cabecalho(QStringLiteral("GER")) + "MARIA D'AJUDA 12345678919\r\n");
    ASSERT_EQ(EnviarArquivoBanco(grf, QStringLiteral("GER")).Resultado, 0);
    ASSERT_GT(caixa->Entregar(QStringLiteral("GRP"), QStringLiteral("DALK20240105.grf"), "00 linha\r\n"), 0);

    QStringList abertos;
    int vistos = 0;
    QDirIterator it(caixa.Pasta(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        ++vistos;
        if (QFileInfo(caminho).permissions() & 0x0077)
            abertos << caminho;
    }
    EXPECT_GE(vistos, 5);
    EXPECT_EQ(abertos, QStringList());
}

TEST(ComponenteLocal, EnviarRecusaSemTocarNaSaida)
{
    CaixaTeste caixa;
    const QString existente = caixa.CriarEnvio(QStringLiteral("A.GRF"), "linha\r\n");
    const QString vazio = caixa.CriarEnvio(QStringLiteral("VAZIO.GRF"), "");
    const QString semControle = caixa.CriarArquivo(QStringLiteral("SEMCONTROLE.GRF"), "linha\r\n");
    const QString controleRuim = caixa.CriarArquivo(QStringLiteral("CONTROLERUIM.GRF"), "linha\r\n");
    caixa.CriarArquivo(QStringLiteral("CONTROLERUIM.GR1"), "12345\r\n");
    const QString controleVazio = caixa.CriarArquivo(QStringLiteral("CONTROLEVAZIO.GRF"), "linha\r\n");
    caixa.CriarArquivo(QStringLiteral("CONTROLEVAZIO.GR1"), "");
    struct Caso {
        const char* nome;
        QString arquivo;
        QString tipo;
        QString sistema;
        int esperado;
    };
    const Caso casos[] = {
        {"arquivo inexistente", caixa.Raiz() + QStringLiteral("NAOEXISTE.GRF"), QStringLiteral("GER"), QStringLiteral("DALK"), TComponenteLocal::ArquivoInexistente},
        {"caminho vazio", QString(), QStringLiteral("GER"), QStringLiteral("DALK"), TComponenteLocal::ArquivoInexistente},
        {"uma pasta", caixa.Raiz(), QStringLiteral("GER"), QStringLiteral("DALK"), TComponenteLocal::ArquivoInexistente},
        {"tipo de retorno", existente, QStringLiteral("GRS"), QStringLiteral("DALK"), TComponenteLocal::TipoInvalido},
        {"tipo em minusculas", existente, QStringLiteral("ger"), QStringLiteral("DALK"), TComponenteLocal::TipoInvalido},
        {"outro sistema", existente, QStringLiteral("GER"), QStringLiteral("RUVO"), TComponenteLocal::ErroNaoIdentificado},
        {"arquivo vazio", vazio, QStringLiteral("GER"), QStringLiteral("DALK"), TComponenteLocal::ArquivoVazio},
        {"sem .GR1", semControle, QStringLiteral("GES"), QStringLiteral("DALK"), TComponenteLocal::ControleInvalido},
        {".GR1 sem codigo de 10 digitos", controleRuim, QStringLiteral("GES"), QStringLiteral("DALK"), TComponenteLocal::ControleInvalido},
        {".GR1 vazio", controleVazio, QStringLiteral("GEP"), QStringLiteral("DALK"), TComponenteLocal::ControleInvalido},
    };
    for (const Caso& caso : casos) {
        QString data = QStringLiteral("antes");
        QString protocolo = QStringLiteral("antes");
        EXPECT_EQ(caixa->EnviarDALK(caso.arquivo, data, protocolo, caso.tipo, caso.sistema), caso.esperado) << caso.nome;
        EXPECT_TRUE(data.isEmpty() && protocolo.isEmpty()) << caso.nome;
    }
    EXPECT_TRUE(caixa->Enviados().isEmpty());
}

TEST(ComponenteLocal, CaixaDeEntradaListaBuscaEExclui)
{
    CaixaTeste caixa;
    const QByteArray conteudo = ConteudoWindows1252();
    const qint64 guias = caixa->Entregar(QStringLiteral("GRP"), QStringLiteral("DALK20040604100403.grf"), conteudo, QDate(2004, 2, 2));
    const qint64 saldo = caixa->Entregar(QStringLiteral("grs"), QStringLiteral("/algum/lugar/SALDO.txt"), "saldo", QDate(2004, 3, 1));
    const qint64 outra = caixa->Entregar(QStringLiteral("GRP"), QStringLiteral("com;separador.grf"), "", QDate(2024, 12, 31));
    EXPECT_LT(guias, saldo);
    EXPECT_LT(saldo, outra);

    QStringList lista{QStringLiteral("resto de antes")};
    ASSERT_EQ(caixa->ConsultarDALK(lista, "GRP", 2, Inbox), 0);
    EXPECT_EQ(lista, (QStringList{QString::number(guias), QStringLiteral("DALK20040604100403.grf"), QStringLiteral("02/02/2004"),
                                  QString::number(outra), QStringLiteral("com;separador.grf"), QStringLiteral("31/12/2024")}));
    ASSERT_EQ(caixa->ConsultarDALK(lista, "GRS", 2, Inbox), 0);
    EXPECT_EQ(lista, (QStringList{QString::number(saldo), QStringLiteral("SALDO.txt"), QStringLiteral("01/03/2004")}));
    EXPECT_EQ(caixa->ConsultarDALK(lista, "GRR", 2, Inbox), TComponenteLocal::NenhumArquivo);
    EXPECT_TRUE(lista.isEmpty());
    EXPECT_EQ(caixa->ConsultarDALK(lista, "GRP", 2, QStringLiteral("OUTBOX")), TComponenteLocal::Falha);

    QByteArray lido;
    ASSERT_EQ(caixa->ObterArqMsgDALK(guias, lido, Inbox), 0);
    EXPECT_EQ(lido, conteudo);
    ASSERT_EQ(caixa->ObterArqMsgDALK(outra, lido, Inbox), 0);
    EXPECT_TRUE(lido.isEmpty());
    lido = "resto";
    EXPECT_EQ(caixa->ObterArqMsgDALK(outra + 100, lido, Inbox), TComponenteLocal::NenhumArquivo);
    EXPECT_TRUE(lido.isEmpty());
    EXPECT_EQ(caixa->ObterArqMsgDALK(guias, lido, QStringLiteral("OUTBOX")), TComponenteLocal::Falha);

    EXPECT_EQ(caixa->ExcluirDALK(guias, Inbox), 0);
    EXPECT_EQ(caixa->ExcluirDALK(guias, Inbox), TComponenteLocal::NenhumArquivo);
    EXPECT_EQ(caixa->ObterArqMsgDALK(guias, lido, Inbox), TComponenteLocal::NenhumArquivo);
    ASSERT_EQ(caixa->ConsultarDALK(lista, "GRP", 2, Inbox), 0);
    EXPECT_EQ(lista.size(), 3);
    EXPECT_EQ(lista.value(0), QString::number(outra));
    EXPECT_FALSE(QFile::exists(caixa.Pasta() + QStringLiteral("entrada/%1.arq").arg(guias)));

    // Identifiers are never reused, even after the highest one left.
    EXPECT_EQ(caixa->ExcluirDALK(outra, Inbox), 0);
    EXPECT_GT(caixa->Entregar(QStringLiteral("GRP"), QStringLiteral("nova.grf"), "x"), outra);
}

TEST(ComponenteLocal, ReceberDizSeHaArquivosNaCaixa)
{
    CaixaTeste caixa;
    EXPECT_EQ(caixa->ReceberDALK(QStringLiteral("DALK")), TComponenteLocal::SemArquivosParaReceber);
    const qint64 id = caixa->Entregar(QStringLiteral("GRP"), QStringLiteral("G.grf"), "x");
    EXPECT_EQ(caixa->ReceberDALK(QStringLiteral("DALK")), 0);
    EXPECT_EQ(caixa->ReceberDALK(QStringLiteral("RUVO")), TComponenteLocal::RecebimentoNaoIdentificado);
    caixa->ExcluirDALK(id, Inbox);
    EXPECT_EQ(caixa->ReceberDALK(QStringLiteral("DALK")), TComponenteLocal::SemArquivosParaReceber);
}

TEST(ComponenteLocal, EntregarRecusaTipoNomeOuDataInvalidos)
{
    CaixaTeste caixa;
    struct Caso {
        const char* nome;
        QString tipo;
        QString arquivo;
        QDate data;
    };
    const Caso casos[] = {
        {"tipo de envio", QStringLiteral("GER"), QStringLiteral("a.txt"), QDate(2004, 1, 1)},
        {"tipo vazio", QString(), QStringLiteral("a.txt"), QDate(2004, 1, 1)},
        {"nome vazio", QStringLiteral("GRS"), QString(), QDate(2004, 1, 1)},
        {"nome so pasta", QStringLiteral("GRS"), QStringLiteral("/tmp/"), QDate(2004, 1, 1)},
        {"nome com quebra de linha", QStringLiteral("GRS"), QStringLiteral("a\nb.txt"), QDate(2004, 1, 1)},
        {"data invalida", QStringLiteral("GRS"), QStringLiteral("a.txt"), QDate()},
    };
    for (const Caso& caso : casos)
        EXPECT_THROW(caixa->Entregar(caso.tipo, caso.arquivo, "x", caso.data), EErro) << caso.nome;
    EXPECT_TRUE(caixa->Caixa().isEmpty());
}

TEST(ComponenteLocal, ResultadoForcadoRespondeSemFazerNada)
{
    CaixaTeste caixa;
    const QString grf = caixa.CriarEnvio(QStringLiteral("A.GRF"), Cabecalho(QStringLiteral("GER")) + "linha\r\n");
    const qint64 id = caixa->Entregar(QStringLiteral("GRS"), QStringLiteral("SALDO.txt"), "conteudo");
    caixa->DefinirCertificado(CertificadoTeste);
    // This test looks at the inbox as it is: the bank answers nothing by itself here.
    caixa->ResponderAoReceber(false);

    QString data, protocolo, certificado;
    QStringList lista;
    QByteArray conteudo;
    struct Caso {
        QString funcao;
        std::function<int()> chamar;
        std::function<bool()> nadaMudou;
    };
    const Caso casos[] = {
        {QStringLiteral("EnviarDALK"),
         [&] { return caixa->EnviarDALK(grf, data, protocolo, QStringLiteral("GER"), QStringLiteral("DALK")); },
         [&] { return caixa->Enviados().isEmpty() && protocolo.isEmpty() && data.isEmpty(); }},
        {QStringLiteral("ReceberDALK"), [&] { return caixa->ReceberDALK(QStringLiteral("DALK")); }, [] { return true; }},
        {QStringLiteral("ConsultarDALK"), [&] { return caixa->ConsultarDALK(lista, "GRS", 2, Inbox); },
         [&] { return lista.isEmpty(); }},
        {QStringLiteral("ObterArqMsgDALK"), [&] { return caixa->ObterArqMsgDALK(id, conteudo, Inbox); },
         [&] { return conteudo.isEmpty(); }},
        {QStringLiteral("ExcluirDALK"), [&] { return caixa->ExcluirDALK(id, Inbox); },
         [&] { return caixa->Caixa().size() == 1; }},
        {QStringLiteral("ObterInfoCertDALK"), [&] { return caixa->ObterInfoCertDALK(certificado); },
         [&] { return certificado.isEmpty(); }},
    };

    // Forcing one function leaves the others working.
    caixa->ForcarResultado(QStringLiteral("ExcluirDALK"), 5);
    EXPECT_EQ(caixa->ConsultarDALK(lista, "GRS", 2, Inbox), 0);
    EXPECT_EQ(caixa->ObterInfoCertDALK(certificado), 0);

    // A forced 0 also does nothing: a success with empty outs.
    for (const Caso& caso : casos) {
        for (const int codigo : {0, 1, 17, 18, 999}) {
            caixa->ForcarResultado(caso.funcao, codigo);  // replaces the code forced before
            EXPECT_EQ(caso.chamar(), codigo) << caso.funcao.toStdString() << " " << codigo;
            EXPECT_TRUE(caso.nadaMudou()) << caso.funcao.toStdString() << " " << codigo;
        }
    }
    EXPECT_THROW(caixa->ForcarResultado(QStringLiteral("Enviar"), 1), EErro);

    caixa->LimparResultados();
    for (const Caso& caso : casos)
        EXPECT_EQ(caso.chamar(), 0) << caso.funcao.toStdString();
    EXPECT_EQ(caixa->Enviados().size(), 1);
    EXPECT_EQ(certificado, QStringLiteral("0112345678000195"));
    EXPECT_TRUE(caixa->Caixa().isEmpty());
}

TEST(ComponenteLocal, CertificadoAusenteEhFalha)
{
    CaixaTeste caixa;
    QString certificado = QStringLiteral("resto");
    EXPECT_EQ(caixa->ObterInfoCertDALK(certificado), TComponenteLocal::Falha);
    EXPECT_TRUE(certificado.isEmpty());
    caixa->DefinirCertificado(QString());
    EXPECT_EQ(caixa->ObterInfoCertDALK(certificado), TComponenteLocal::Falha);
    // A CEI, with a leading zero: the text is "0200" and its 12 digits.
    caixa->DefinirCertificado(QStringLiteral("0200012345678901"));
    EXPECT_EQ(caixa->ObterInfoCertDALK(certificado), 0);
    EXPECT_EQ(certificado, QStringLiteral("0200012345678901"));
    EXPECT_THROW(caixa->DefinirCertificado(QStringLiteral("01\n2")), EErro);
    EXPECT_THROW(caixa->DefinirCertificado(QStringLiteral("03123")), EErro);
    caixa->DefinirCertificado(QString());
    EXPECT_EQ(caixa->ObterInfoCertDALK(certificado), TComponenteLocal::Falha);
}

TEST(ComponenteLocal, RegistraCadaChamadaComArgumentosEResultado)
{
    CaixaTeste caixa;
    QString texto, data, protocolo;
    QStringList lista;
    caixa->ObterInfoCertDALK(texto);
    caixa->ConsultarDALK(lista, "GRP", 2, Inbox);
    caixa->EnviarDALK(caixa.Raiz() + QStringLiteral("FALTA.GRF"), data, protocolo, QStringLiteral("GER"), QStringLiteral("DALK"));
    caixa->ExcluirDALK(42, Inbox);

    EXPECT_EQ(caixa->FuncoesChamadas(), (QStringList{QStringLiteral("ObterInfoCertDALK"), QStringLiteral("ConsultarDALK"),
                                                    QStringLiteral("EnviarDALK"), QStringLiteral("ExcluirDALK")}));
    const QStringList linhas = caixa->Chamadas();
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_TRUE(linhas[1].endsWith(QStringLiteral("ConsultarDALK(\"GRP\", 2, \"INBOX\") = 999"))) << linhas[1].toStdString();
    EXPECT_TRUE(linhas[2].contains(QStringLiteral("FALTA.GRF"))) << linhas[2].toStdString();
    EXPECT_TRUE(linhas[2].endsWith(QStringLiteral(" = 5"))) << linhas[2].toStdString();
}

TEST(ComponenteLocal, PastaPadraoSegueOAmbienteOuAPastaDoHost)
{
    CaixaTeste caixa;  // only for a temporary folder
    const QString hostAnterior = Sistema::PastaHost;
    const QByteArray ambienteAnterior = qgetenv("RUVO_NUX");
    const bool tinhaAmbiente = qEnvironmentVariableIsSet("RUVO_NUX");

    qunsetenv("RUVO_NUX");
    Sistema::PastaHost = caixa.Raiz() + QStringLiteral("host/");
    TComponenteLocal padrao;
    EXPECT_EQ(padrao.Pasta(), caixa.Raiz() + QStringLiteral("host/DALK/NUX/"));
    EXPECT_EQ(padrao.Caminho(), caixa.Raiz() + QStringLiteral("host/"));
    // The default follows the host folder as it changes.
    Sistema::PastaHost = caixa.Raiz() + QStringLiteral("outro/");
    EXPECT_EQ(padrao.Pasta(), caixa.Raiz() + QStringLiteral("outro/DALK/NUX/"));

    qputenv("RUVO_NUX", (caixa.Raiz() + QStringLiteral("ambiente")).toLocal8Bit());
    EXPECT_EQ(padrao.Pasta(), caixa.Raiz() + QStringLiteral("ambiente/"));
    padrao.Entregar(QStringLiteral("GRR"), QStringLiteral("x.txt"), "x");
    EXPECT_TRUE(QFile::exists(caixa.Raiz() + QStringLiteral("ambiente/entrada/indice.txt")));
    // An explicit folder wins over both.
    EXPECT_EQ(TComponenteLocal(caixa.Raiz() + QStringLiteral("explicita")).Pasta(), caixa.Raiz() + QStringLiteral("explicita/"));

    padrao.DefinirCaminho(QString());
    EXPECT_TRUE(padrao.Caminho().isEmpty());

    // Installed as the programs do at start-up, the component in use is a
    // stand-in on the default folder.
    auto instalado = InstalarComponenteLocal();
    auto* local = dynamic_cast<TComponenteLocal*>(&NuxDALK());
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->Pasta(), caixa.Raiz() + QStringLiteral("ambiente/"));
    // With nothing installed, every call fails and there is no folder to write under.
    InstalarNuxDALK(nullptr);
    QString data, protocolo, certificado;
    QStringList lista;
    EXPECT_NE(NuxDALK().EnviarDALK(caixa.Raiz() + QStringLiteral("x.GRF"), data, protocolo, QStringLiteral("GER"),
                                   QStringLiteral("DALK")), 0);
    EXPECT_NE(NuxDALK().ReceberDALK(QStringLiteral("DALK")), 0);
    EXPECT_NE(NuxDALK().ConsultarDALK(lista, "GRP", 2, QStringLiteral("INBOX")), 0);
    EXPECT_NE(NuxDALK().ObterInfoCertDALK(certificado), 0);
    EXPECT_TRUE(NuxDALK().Caminho().isEmpty());
    EXPECT_FALSE(QFile::exists(caixa.Raiz() + QStringLiteral("ambiente/saida")));
    InstalarNuxDALK(std::move(instalado));

    if (tinhaAmbiente)
        qputenv("RUVO_NUX", ambienteAnterior);
    else
        qunsetenv("RUVO_NUX");
    Sistema::PastaHost = hostAnterior;
}

namespace {

void GravarTexto(const QString& caminho, const QByteArray& conteudo)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(conteudo);
}

}  // namespace

// The sequence file only remembers the last number: missing, damaged or
// behind the index, the next number still comes after every stored file,
// and no stored file is ever overwritten.
TEST(ComponenteLocal, SequenciaPerdidaOuDanificadaNaoReusaIdentificadores)
{
    const QByteArray sequencias[] = {"(ausente)", "", "abc\n", "0\n", "-5\n", "2\n", "1e3\n", "99999999999999999999\n"};
    for (const QByteArray& sequencia : sequencias) {
        SCOPED_TRACE(sequencia.toStdString());
        CaixaTeste caixa;
        const qint64 primeiro = caixa->Entregar(QStringLiteral("GRP"), QStringLiteral("a.grf"), "primeiro");
        const qint64 segundo = caixa->Entregar(QStringLiteral("GRP"), QStringLiteral("b.grf"), "segundo");
        const QString arquivoSequencia = caixa.Pasta() + QStringLiteral("entrada/sequencia.txt");
        if (sequencia == "(ausente)")
            QFile::remove(arquivoSequencia);
        else
            GravarTexto(arquivoSequencia, sequencia);

        const qint64 terceiro = caixa->Entregar(QStringLiteral("GRP"), QStringLiteral("c.grf"), "terceiro");
        EXPECT_GT(terceiro, segundo);
        QByteArray lido;
        for (const auto& [id, conteudo] : {std::pair{primeiro, QByteArray("primeiro")}, std::pair{segundo, QByteArray("segundo")},
                                            std::pair{terceiro, QByteArray("terceiro")}}) {
            ASSERT_EQ(caixa->ObterArqMsgDALK(id, lido, Inbox), 0);
            EXPECT_EQ(lido, conteudo);
        }
    }
}

TEST(ComponenteLocal, ArquivoGuardadoForaDoIndiceNuncaEhSobrescrito)
{
    CaixaTeste caixa;
    const qint64 id = caixa->Entregar(QStringLiteral("GRP"), QStringLiteral("a.grf"), "a");
    // What a delivery stopped between the file and the index leaves behind.
    const QString orfao = caixa.Pasta() + QStringLiteral("entrada/%1.arq").arg(id + 1);
    GravarTexto(orfao, "de antes");

    const qint64 novo = caixa->Entregar(QStringLiteral("GRP"), QStringLiteral("b.grf"), "novo");
    EXPECT_EQ(novo, id + 2);
    EXPECT_EQ(Ler(orfao), "de antes");
    QByteArray lido;
    ASSERT_EQ(caixa->ObterArqMsgDALK(novo, lido, Inbox), 0);
    EXPECT_EQ(lido, "novo");
}

// Identifiers are 64-bit: past the largest 32-bit number deliveries go on.
TEST(ComponenteLocal, IdentificadoresDe64Bits)
{
    CaixaTeste caixa;
    GravarTexto(caixa.Pasta() + QStringLiteral("entrada/sequencia.txt"), "2147483647\n");
    const qint64 id = caixa->Entregar(QStringLiteral("GRP"), QStringLiteral("a.grf"), "grande");
    EXPECT_EQ(id, Q_INT64_C(2147483648));
    EXPECT_EQ(caixa->Entregar(QStringLiteral("GRP"), QStringLiteral("b.grf"), "seguinte"), Q_INT64_C(2147483649));

    QStringList lista;
    ASSERT_EQ(caixa->ConsultarDALK(lista, "GRP", 2, Inbox), 0);
    EXPECT_EQ(lista.value(0), QStringLiteral("2147483648"));
    QByteArray lido;
    ASSERT_EQ(caixa->ObterArqMsgDALK(lista.value(0).toLongLong(), lido, Inbox), 0);
    EXPECT_EQ(lido, "grande");
    EXPECT_EQ(caixa->ExcluirDALK(id, Inbox), 0);
    EXPECT_EQ(caixa->Caixa().size(), 1);

    // The very last number: nothing more can be given, and nothing changes.
    GravarTexto(caixa.Pasta() + QStringLiteral("entrada/sequencia.txt"), "9223372036854775807\n");
    EXPECT_THROW(caixa->Entregar(QStringLiteral("GRP"), QStringLiteral("c.grf"), "x"), EErro);
    EXPECT_EQ(caixa->Caixa().size(), 1);
}

// What the bank's side refuses to read: too big, or not a regular file. The
// refusal comes before the file is opened, so a pipe never blocks.
TEST(ComponenteLocal, EntregarArquivoRecusaGrandeDemaisOuQueNaoEhArquivoComum)
{
    CaixaTeste caixa;
    const QString grande = caixa.Raiz() + QStringLiteral("grande.grf");
    {
        QFile arquivo(grande);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        ASSERT_TRUE(arquivo.resize(3LL * 1024 * 1024 * 1024));  // sparse: costs no disk
    }
    const QString pouco = caixa.Raiz() + QStringLiteral("pouco.grf");
    {
        QFile arquivo(pouco);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        ASSERT_TRUE(arquivo.resize(TComponenteLocal::TamanhoMaximoEntrega + 1));
    }
    const QString fifo = caixa.Raiz() + QStringLiteral("fila.grf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString pasta = caixa.Raiz() + QStringLiteral("pasta.grf");
    QDir().mkpath(pasta);

    const struct {
        QString caminho;
        const char* mensagem;
    } casos[] = {
        {grande, "Arquivo maior que o limite de 64 MB"},
        {pouco, "Arquivo maior que o limite de 64 MB"},
        {fifo, "Não é um arquivo comum"},
        {pasta, "Não é um arquivo comum"},
        {QStringLiteral("/dev/zero"), "Não é um arquivo comum"},
        {caixa.Raiz() + QStringLiteral("falta.grf"), "Arquivo não encontrado"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho.toStdString());
        try {
            caixa->EntregarArquivo(QStringLiteral("GRP"), c.caminho);
            ADD_FAILURE() << "accepted";
        } catch (const EErro& erro) {
            EXPECT_TRUE(erro.Mensagem().startsWith(QString::fromUtf8(c.mensagem))) << erro.Mensagem().toStdString();
        }
    }
    EXPECT_THROW(caixa->Entregar(QStringLiteral("GRP"), QStringLiteral("x.grf"),
                                 QByteArray(TComponenteLocal::TamanhoMaximoEntrega + 1, 'x')),
                 EErro);
    EXPECT_TRUE(caixa->Caixa().isEmpty());

    // At the limit it goes in, byte for byte.
    const QString limite = caixa.CriarArquivo(QStringLiteral("limite.grf"), QByteArray(TComponenteLocal::TamanhoMaximoEntrega, '\x81'));
    const qint64 id = caixa->EntregarArquivo(QStringLiteral("GRP"), limite);
    QByteArray lido;
    ASSERT_EQ(caixa->ObterArqMsgDALK(id, lido, Inbox), 0);
    EXPECT_EQ(lido.size(), TComponenteLocal::TamanhoMaximoEntrega);
    EXPECT_EQ(caixa->Caixa().value(0).Nome, QStringLiteral("limite.grf"));
}

TEST(ComponenteLocal, SequenciaDeEnvioDanificadaNaoRepeteProtocolo)
{
    CaixaTeste caixa;
    caixa->DefinirCertificado(CertificadoTeste);
    const QString grf = caixa.CriarEnvio(QStringLiteral("A.GRF"), Cabecalho(QStringLiteral("GER")) + "linha\r\n");
    QString data, protocolo;
    QStringList numeros;
    for (const QByteArray& sequencia : {QByteArray("(normal)"), QByteArray("lixo\n"), QByteArray("(ausente)"), QByteArray("1\n")}) {
        SCOPED_TRACE(sequencia.toStdString());
        const QString arquivo = caixa.Pasta() + QStringLiteral("saida/sequencia.txt");
        if (sequencia == "(ausente)")
            QFile::remove(arquivo);
        else if (sequencia != "(normal)")
            GravarTexto(arquivo, sequencia);
        ASSERT_EQ(caixa->EnviarDALK(grf, data, protocolo, QStringLiteral("GER"), QStringLiteral("DALK")), 0);
        numeros << protocolo.mid(17);
    }
    EXPECT_EQ(numeros, (QStringList{"000000000000001", "000000000000002", "000000000000003", "000000000000004"}));
}
