// What the system calls to reach the bank: the certificate and its check, the
// senders' scratch folder, sending with the channel switch, the download, and
// the result codes turned into system messages.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <functional>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "CaixaTeste.h"
#include "CertificadosTeste.h"
#include "base/unSistema.h"
#include "channel/unCanal.h"

namespace {

// The message codes shown, whether or not the text was found in the database.
QStringList CodigosMostrados(const ApresentadorRoteiro& roteiro)
{
    static const QRegularExpression codigo(QStringLiteral("\\b[0-9A-Z]{2}\\d{4}\\b"));
    QStringList codigos;
    for (const TMensagemMostrada& m : roteiro.Mostradas)
        codigos << codigo.match(m.Texto).captured();
    return codigos;
}

}  // namespace

TEST(Canal, InterpretaOCertificado)
{
    struct Caso {
        const char* texto;
        int tipo;
        qint64 numero;
    };
    const Caso casos[] = {
        {"0112345678000195", 1, 12345678000195LL},
        {"0112345678000195 EMPRESA LTDA", 1, 12345678000195LL},  // only characters 1-16 count
        {"02XX123456789012", 2, 123456789012LL},                  // characters 3-4 are not read for kind 2
        {"0200001234567890", 2, 1234567890LL},
        {"01000000000001", 0, 0},                                 // too short
        {"011234567800019", 0, 0},                                // one short
        {"", 0, 0},
        {"01123456780001X5", 0, 0},                               // not numeric
        {"0112345678 00195", 0, 0},
        {"02XX12345678901A", 0, 0},
        {"0312345678000195", 0, 0},                               // unknown kind
        {"1 12345678000195", 0, 0},
    };
    for (const Caso& caso : casos) {
        const TRetInfoCert info = InterpretarCertificado(QString::fromLatin1(caso.texto));
        EXPECT_EQ(info.Resultado, 0) << caso.texto;
        EXPECT_EQ(info.Tipo, caso.tipo) << caso.texto;
        EXPECT_EQ(info.Numero, caso.numero) << caso.texto;
        EXPECT_EQ(info.Texto, QString::fromLatin1(caso.texto)) << caso.texto;
    }
}

TEST(Canal, CertificadoQueFalhaFicaSemTipoNumeroETexto)
{
    CaixaTeste caixa;
    TRetInfoCert info = ObterInfoCert();  // no certificate in the mailbox
    EXPECT_NE(info.Resultado, 0);
    EXPECT_EQ(info.Tipo, 0);
    EXPECT_EQ(info.Numero, 0);
    EXPECT_TRUE(info.Texto.isEmpty());

    caixa->DefinirCertificado(QStringLiteral("0112345678000195"));
    caixa->ForcarResultado(QStringLiteral("ObterInfoCertDALK"), 7);
    info = ObterInfoCert();
    EXPECT_EQ(info.Resultado, 7);
    EXPECT_EQ(info.Tipo, 0);
    EXPECT_TRUE(info.Texto.isEmpty());
}

TEST(Canal, ValidarCertificadoMostraUmaSoMensagemPorFalha)
{
    BancoTeste banco;
    const QDateTime agora = QDateTime::currentDateTimeUtc();
    struct Caso {
        const char* nome;
        std::function<void(CaixaTeste&)> preparar;  // the certificate chosen
        int tipo;
        qint64 numero;
        bool esperado;
        QStringList codigos;
        QString naMensagem;  // a text the message must hold
    };
    const auto texto = [](const QString& certificado) {
        return [certificado](CaixaTeste& caixa) { caixa->DefinirCertificado(certificado); };
    };
    // An A1 of the tests' authority for the registration, valid in that span.
    const auto a1 = [](QDateTime de, QDateTime ate) {
        return [de, ate](CaixaTeste& caixa) {
            const QString arquivo = CertificadosTeste::GravarA1(
                caixa.Raiz() + QStringLiteral("a1.p12"), CertificadosTeste::Emitir(1, 12345678000195LL, de, ate), QString());
            ASSERT_FALSE(caixa->EscolherCertificado(TEscolhaCertificado{TMidiaCertificado::A1, arquivo, {}, {}, {}}).Falhou());
        };
    };
    const Caso casos[] = {
        {"mesma inscricao", texto(QStringLiteral("0112345678000195")), 1, 12345678000195LL, true, {}, {}},
        {"mesmo CEI, com zero a esquerda", texto(QStringLiteral("0200012345678901")), 2, 12345678901LL, true, {}, {}},
        {"outro numero", texto(QStringLiteral("0112345678000195")), 1, 12345678000196LL, false, {QStringLiteral("FE0380")}, {}},
        {"outro tipo", texto(QStringLiteral("0112345678000195")), 2, 12345678000195LL, false, {QStringLiteral("FE0380")}, {}},
        {"sem certificado", [](CaixaTeste&) {}, 1, 12345678000195LL, false, {QStringLiteral("FE0261")},
         QStringLiteral("Ferramentas > Certificado Digital")},
        {"vencido", a1(agora.addDays(-400), agora.addDays(-35)), 1, 12345678000195LL, false, {QStringLiteral("FE0750")},
         DataValidade(agora.addDays(-35))},
        {"ainda nao vale", a1(agora.addDays(2), agora.addDays(400)), 1, 12345678000195LL, false,
         {QStringLiteral("FE0750")}, DataValidade(agora.addDays(2))},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        CaixaTeste caixa;
        caso.preparar(caixa);
        RoteiroInstalado roteiro;
        EXPECT_EQ(ValidarCertificado(QStringLiteral("FE"), caso.tipo, caso.numero), caso.esperado);
        EXPECT_EQ(CodigosMostrados(*roteiro), caso.codigos);
        for (const TMensagemMostrada& m : roteiro->Mostradas) {
            EXPECT_EQ(m.Tipo, TTipoMensagem::Erro);
            EXPECT_TRUE(m.Texto.contains(caso.naMensagem)) << m.Texto.toStdString();
        }
    }

    // A forced failure with a valid certificate in place still shows only 0261.
    CaixaTeste caixa;
    caixa->DefinirCertificado(QStringLiteral("0112345678000195"));
    caixa->ForcarResultado(QStringLiteral("ObterInfoCertDALK"), 3);
    RoteiroInstalado roteiro;
    EXPECT_FALSE(ValidarCertificado(QStringLiteral("SS"), 1, 0));
    EXPECT_EQ(CodigosMostrados(*roteiro), QStringList{QStringLiteral("SS0261")});
}

TEST(Canal, PastaTemporariaFicaAbaixoDoComponenteOuFalhaCom0227)
{
    BancoTeste banco;
    CaixaTeste caixa;
    RoteiroInstalado roteiro;

    caixa->DefinirCaminho(caixa.Raiz() + QStringLiteral("instalacao"));
    const QString raiz = caixa.Raiz() + QStringLiteral("instalacao/DALK/TEMP/");
    {
        // Each call is a run of its own: two folders side by side, owner-only.
        const auto primeira = PastaTemporaria(QStringLiteral("AE"));
        const auto segunda = PastaTemporaria(QStringLiteral("AE"));
        ASSERT_TRUE(primeira && segunda);
        EXPECT_TRUE(primeira->Caminho().startsWith(raiz)) << primeira->Caminho().toStdString();
        EXPECT_NE(primeira->Caminho(), segunda->Caminho());
        EXPECT_TRUE(QDir(primeira->Caminho()).exists());
        EXPECT_EQ(QFileInfo(primeira->Caminho()).permissions() & 0x0077, QFileDevice::Permissions());
        EXPECT_TRUE(roteiro->Mostradas.isEmpty());
    }
    EXPECT_TRUE(QDir(raiz).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << "removed at the end of the run";

    // By default the component's folder is the host's.
    CaixaTeste padrao;
    EXPECT_TRUE(PastaTemporaria(QStringLiteral("AE"))->Caminho().startsWith(banco.PastaHost() + QStringLiteral("DALK/TEMP/")));

    struct Caso {
        const char* nome;
        QString caminho;
    };
    caixa.CriarArquivo(QStringLiteral("arquivo"), "x");
    const Caso falhas[] = {
        {"sem pasta do componente", QString()},
        {"pasta em branco", QStringLiteral("  ")},
        {"abaixo de um arquivo", caixa.Raiz() + QStringLiteral("arquivo")},
    };
    for (const Caso& caso : falhas) {
        padrao->DefinirCaminho(caso.caminho);
        roteiro->Mostradas.clear();
        EXPECT_EQ(PastaTemporaria(QStringLiteral("TI")), nullptr) << caso.nome;
        EXPECT_EQ(CodigosMostrados(*roteiro), QStringList{QStringLiteral("TI0227")}) << caso.nome;
    }
    // The message shown is the coded one; the log names the folder that failed.
    QFile log(banco.PastaHost() + QStringLiteral("LogErro.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("Não foi possível criar o diretório temporário (")
                               + QDir::toNativeSeparators(caixa.Raiz() + QStringLiteral("arquivo/DALK/TEMP")) + ')'))
        << texto.toStdString();
    EXPECT_FALSE(QDir(QStringLiteral("/DALK/TEMP")).exists());
}

TEST(Canal, RecusasDoEnvioViramMensagens0157A0173)
{
    BancoTeste banco;
    CaixaTeste caixa;
    const QString grf = caixa.CriarArquivo(QStringLiteral("DALK.GRF"), "00\r\n");
    RoteiroInstalado roteiro;
    for (int resultado = 1; resultado <= 17; ++resultado) {
        caixa->ForcarResultado(QStringLiteral("EnviarDALK"), resultado);
        const TRetEnvio envio = EnviarArquivoBanco(grf, QStringLiteral("GER"));
        ASSERT_EQ(envio.Resultado, resultado);
        roteiro->Mostradas.clear();
        EXPECT_TRUE(MostrarRecusaEnvio(QStringLiteral("FE"), envio.Resultado));
        const QString esperado = QStringLiteral("FE%1").arg(156 + resultado, 4, 10, QLatin1Char('0'));
        EXPECT_EQ(CodigosMostrados(*roteiro), QStringList{esperado}) << resultado;
        ASSERT_EQ(roteiro->Mostradas.size(), 1);
        EXPECT_EQ(roteiro->Mostradas[0].Tipo, TTipoMensagem::Erro);
    }
    EXPECT_EQ(CodigoMensagemEnvio(1), QStringLiteral("0157"));
    EXPECT_EQ(CodigoMensagemEnvio(17), QStringLiteral("0173"));

    // Success and the callers' own cases have no common message.
    roteiro->Mostradas.clear();
    for (const int resultado : {0, 18, 999, -1}) {
        EXPECT_FALSE(MostrarRecusaEnvio(QStringLiteral("FE"), resultado)) << resultado;
        EXPECT_TRUE(CodigoMensagemEnvio(resultado).isEmpty()) << resultado;
    }
    EXPECT_TRUE(roteiro->Mostradas.isEmpty());
}

TEST(Canal, ReceberMostraAMensagemDeCadaResultado)
{
    BancoTeste banco;
    CaixaTeste caixa;
    caixa->DefinirCertificado(QStringLiteral("0112345678000195"));
    struct Caso {
        int resultado;
        const char* codigo;  // null: nothing shown
        TTipoMensagem tipo;
    };
    const auto E = TTipoMensagem::Erro;
    const Caso casos[] = {
        {0, "RA0706", TTipoMensagem::Informacao}, {1, "RA0196", TTipoMensagem::Informacao},
        {2, "RA0256", E}, {3, "RA0197", E}, {4, "RA0162", E}, {5, "RA0162", E}, {6, "RA0162", E},
        {7, "RA0162", E}, {8, "RA0198", E}, {9, "RA0199", E}, {10, "RA0162", E}, {11, "RA0200", E},
        {12, nullptr, E}, {999, nullptr, E},
    };
    for (const Caso& caso : casos) {
        caixa->ForcarResultado(QStringLiteral("ReceberDALK"), caso.resultado);
        RoteiroInstalado roteiro;
        EXPECT_EQ(ReceberArquivos(1, 12345678000195LL), std::optional<int>(caso.resultado));
        if (!caso.codigo) {
            EXPECT_TRUE(roteiro->Mostradas.isEmpty()) << caso.resultado;
            continue;
        }
        EXPECT_EQ(CodigosMostrados(*roteiro), QStringList{QString::fromLatin1(caso.codigo)}) << caso.resultado;
        ASSERT_EQ(roteiro->Mostradas.size(), 1);
        EXPECT_EQ(roteiro->Mostradas[0].Tipo, caso.tipo) << caso.resultado;
    }

    // What arrived, by kind: two processed-guides files and one balance file wait.
    caixa->LimparResultados();
    caixa->Entregar(QStringLiteral("GRP"), QStringLiteral("G1.grf"), "x", QDate::currentDate());
    caixa->Entregar(QStringLiteral("GRP"), QStringLiteral("G2.grf"), "x", QDate::currentDate());
    caixa->Entregar(QStringLiteral("GRS"), QStringLiteral("S1.txt"), "x", QDate::currentDate());
    {
        RoteiroInstalado roteiro;
        EXPECT_EQ(ReceberArquivos(1, 12345678000195LL), std::optional<int>(0));
        ASSERT_EQ(roteiro->Mostradas.size(), 1);
        EXPECT_TRUE(roteiro->Mostradas[0].Texto.contains(
            QStringLiteral("2 arquivo(s) de guias processadas, 1 de saldo rescisório e 0 de ocorrência")))
            << roteiro->Mostradas[0].Texto.toStdString();
    }

    // Another party's certificate: FE0380 and the component is not asked to receive.
    caixa->LimparResultados();
    const qsizetype chamadas = caixa->FuncoesChamadas().count(QStringLiteral("ReceberDALK"));
    RoteiroInstalado roteiro;
    EXPECT_EQ(ReceberArquivos(1, 11111111000191LL), std::nullopt);
    EXPECT_EQ(CodigosMostrados(*roteiro), QStringList{QStringLiteral("FE0380")});
    EXPECT_EQ(caixa->FuncoesChamadas().count(QStringLiteral("ReceberDALK")), chamadas);
}

TEST(Canal, SemCanalOEnvioNaoChamaOComponente)
{
    CaixaTeste caixa;
    Sistema::CanalArquivo = QStringLiteral("N");  // CaixaTeste puts it back

    const QDateTime antes = QDateTime::currentDateTime();
    const TRetEnvio envio = EnviarArquivoBanco(caixa.Raiz() + QStringLiteral("NAOEXISTE.GRF"), QStringLiteral("GER"));
    const QDateTime depois = QDateTime::currentDateTime();

    EXPECT_EQ(envio.Resultado, 0);
    const QRegularExpressionMatch protocolo =
        QRegularExpression(QStringLiteral("^123456(\\d{17})$")).match(envio.Protocolo);
    ASSERT_TRUE(protocolo.hasMatch()) << envio.Protocolo.toStdString();
    const QDateTime momentoProtocolo = QDateTime::fromString(protocolo.captured(1), QStringLiteral("yyyyMMddHHmmsszzz"));
    ASSERT_TRUE(momentoProtocolo.isValid());
    EXPECT_GE(momentoProtocolo, antes);
    EXPECT_LE(momentoProtocolo, depois);
    // The send date is the same moment, to the second.
    EXPECT_EQ(envio.DataEnvio, momentoProtocolo.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));

    EXPECT_TRUE(caixa->Chamadas().isEmpty());
    EXPECT_TRUE(caixa->Enviados().isEmpty());
}

namespace {

// A component other than the stand-in: notes every call and answers 0.
class ComponenteAnotado : public TComponenteTransferencia {
public:
    explicit ComponenteAnotado(QStringList& chamadas) : m_chamadas(chamadas) {}
    int EnviarDALK(const QString& arquivo, QString&, QString&, const QString& tipo, const QString&) override
    {
        return Anotar(QStringLiteral("EnviarDALK ") + tipo + QLatin1Char(' ') + arquivo);
    }
    int ReceberDALK(const QString&) override { return Anotar(QStringLiteral("ReceberDALK")); }
    int ConsultarDALK(QStringList&, const QByteArray&, int, const QString&) override
    {
        return Anotar(QStringLiteral("ConsultarDALK"));
    }
    int ObterArqMsgDALK(qint64, QByteArray&, const QString&) override { return Anotar(QStringLiteral("ObterArqMsgDALK")); }
    int ExcluirDALK(qint64, const QString&) override { return Anotar(QStringLiteral("ExcluirDALK")); }
    int ObterInfoCertDALK(QString&) override { return Anotar(QStringLiteral("ObterInfoCertDALK")); }
    QString Caminho() const override { return QStringLiteral("/"); }
    void ResponderOffline(const QString& arquivo, const QString& tipo) override
    {
        Anotar(QStringLiteral("ResponderOffline ") + tipo + QLatin1Char(' ') + arquivo);
    }

private:
    int Anotar(const QString& chamada)
    {
        m_chamadas << chamada;
        return 0;
    }
    QStringList& m_chamadas;
};

}  // namespace

// The send path knows only the installed component: offline, the file goes to
// its offline answer and none of the six functions is called; online, the
// other way round.
TEST(Canal, OEnvioUsaSoOComponenteInstalado)
{
    CaixaTeste caixa;  // puts the channel switch and the component back
    QStringList chamadas;
    auto anterior = InstalarNuxDALK(std::make_unique<ComponenteAnotado>(chamadas));

    struct Caso {
        const char* canal;
        const char* tipo;
        QString esperada;
    };
    const Caso casos[] = {
        {"N", "GER", QStringLiteral("ResponderOffline GER /x/A.GRF")},
        {"N", "GES", QStringLiteral("ResponderOffline GES /x/A.GRF")},
        {"S", "GER", QStringLiteral("EnviarDALK GER /x/A.GRF")},
    };
    for (const Caso& caso : casos) {
        chamadas.clear();
        Sistema::CanalArquivo = QString::fromLatin1(caso.canal);
        EXPECT_EQ(EnviarArquivoBanco(QStringLiteral("/x/A.GRF"), QString::fromLatin1(caso.tipo)).Resultado, 0);
        EXPECT_EQ(chamadas, QStringList{caso.esperada}) << caso.canal << caso.tipo;
    }
    InstalarNuxDALK(std::move(anterior));
}
