// The digital certificate: the registration read from the ICP-Brasil fields,
// an A1 opened with its password, the detached signature and its check, and
// what the program keeps of the choice.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "ApresentadorRoteiro.h"
#include "CaixaTeste.h"
#include "CertificadosTeste.h"
#include "channel/unAssinaturaDigital.h"
#include "channel/unCertificadoDigital.h"
#include "channel/unChaveAssinatura.h"
#include "channel/unEscolhaCertificado.h"

namespace {

QString Modelo(const QString& outrosNomes)
{
    return QStringLiteral("cn = \"EMPRESA DE TESTE\"\nserial = 7\nexpiration_days = 30\nsigning_key\n") + outrosNomes;
}

QByteArray Ler(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

}  // namespace

// As the profile lays it down: 14 digits of CNPJ or 12 of CEI, in an OCTET
// STRING or a PrintableString; zeros where the holder has none.
TEST(Certificado, RegistroLidoDosCamposIcpBrasil)
{
    struct Caso {
        const char* nome;
        QByteArray certificado;
        int tipo;
        qint64 numero;
        QString texto;
    };
    const Caso casos[] = {
        {"e-CNPJ com zero a esquerda", CertificadosTeste::Emitir(1, 1234567000189LL).Certificado, 1, 1234567000189LL,
         QStringLiteral("0101234567000189")},
        {"CEI de empresa (CNPJ em zeros)", CertificadosTeste::Emitir(2, 12345678901LL).Certificado, 2, 12345678901LL,
         QStringLiteral("0200012345678901")},
        {"sem campos ICP-Brasil", CertificadosTeste::Emitir(0, 0).Certificado, 0, 0, QString()},
        {"CNPJ em OCTET STRING",
         CertificadosTeste::CertificadoCerttool(Modelo(QStringLiteral("other_name_octet = 2.16.76.1.3.3 11222333000181\n"))), 1,
         11222333000181LL, QStringLiteral("0111222333000181")},
        {"CEI de pessoa fisica",
         CertificadosTeste::CertificadoCerttool(Modelo(QStringLiteral("other_name_octet = 2.16.76.1.3.6 123456789012\n"))), 2,
         123456789012LL, QStringLiteral("0200123456789012")},
        {"CNPJ e CEI: vale o CNPJ",
         CertificadosTeste::CertificadoCerttool(Modelo(QStringLiteral("other_name_octet = 2.16.76.1.3.7 123456789012\n"
                                                                       "other_name_octet = 2.16.76.1.3.3 11222333000181\n"))),
         1, 11222333000181LL, QStringLiteral("0111222333000181")},
        {"CNPJ de 13 digitos",
         CertificadosTeste::CertificadoCerttool(Modelo(QStringLiteral("other_name_octet = 2.16.76.1.3.3 1122233300018\n"))), 0,
         0, QString()},
        {"CNPJ so de zeros",
         CertificadosTeste::CertificadoCerttool(Modelo(QStringLiteral("other_name_octet = 2.16.76.1.3.3 00000000000000\n"))), 0,
         0, QString()},
        {"digitos em outro campo (nome do responsavel)",
         CertificadosTeste::CertificadoCerttool(Modelo(QStringLiteral("other_name_octet = 2.16.76.1.3.2 11222333000181\n"))), 0,
         0, QString()},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const TDadosCertificado dados = LerCertificado(caso.certificado);
        ASSERT_FALSE(dados.Vazio());
        EXPECT_EQ(dados.Tipo, caso.tipo);
        EXPECT_EQ(dados.Numero, caso.numero);
        EXPECT_EQ(dados.Texto(), caso.texto);
    }
    EXPECT_TRUE(LerCertificado("não é um certificado").Vazio());

    const TDadosCertificado emitido = LerCertificado(CertificadosTeste::Emitir(1, 11222333000181LL).Certificado);
    EXPECT_EQ(emitido.Titular, QStringLiteral("EMPRESA D'OESTE LTDA:11222333000181"));
    EXPECT_EQ(emitido.Emissor, QStringLiteral("AC de Teste"));
    EXPECT_EQ(emitido.Registro(), QStringLiteral("CNPJ 11.222.333/0001-81"));
    EXPECT_TRUE(emitido.NaValidade(QDateTime::currentDateTimeUtc()));
    EXPECT_FALSE(emitido.NaValidade(QDateTime::currentDateTimeUtc().addDays(400)));
}

// The password is asked only for a file that needs one, again after a wrong
// one (three times at most); each failure says why.
TEST(Certificado, A1PedeASenhaSoQuandoPrecisa)
{
    const QTemporaryDir pasta;
    const TChaveCertificado titular = CertificadosTeste::Emitir(1, 11222333000181LL);
    const QString aberto = CertificadosTeste::GravarA1(pasta.filePath(QStringLiteral("aberto.p12")), titular, QString());
    const QString fechado = CertificadosTeste::GravarA1(pasta.filePath(QStringLiteral("fechado.pfx")), titular,
                                                        QStringLiteral("s3nh@ D'Ávila"));
    const QString pem = pasta.filePath(QStringLiteral("certificado.pem"));
    {
        QFile arquivo(pem);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(CertificadoPem(titular.Certificado));
    }
    struct Caso {
        const char* nome;
        QString arquivo;
        QStringList senhas;  // the clerk's answers, in order
        int pedidos;
        int resultado;
        QString mensagem;
    };
    const Caso casos[] = {
        {"sem senha", aberto, {}, 0, 0, {}},
        {"senha certa", fechado, {QStringLiteral("s3nh@ D'Ávila")}, 1, 0, {}},
        {"errada e depois certa", fechado, {QStringLiteral("s3nha"), QStringLiteral("s3nh@ D'Ávila")}, 2, 0, {}},
        {"desistiu", fechado, {}, 1, RecusaCertificado::SenhaNaoConfirmada, QStringLiteral("0763")},
        {"errada e desistiu", fechado, {QStringLiteral("s3nha")}, 2, RecusaCertificado::SenhaNaoConfirmada,
         QStringLiteral("0754")},
        {"tres vezes errada", fechado, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}, 3,
         RecusaCertificado::SenhaNaoConfirmada, QStringLiteral("0754")},
        {"arquivo que nao existe", pasta.filePath(QStringLiteral("falta.pfx")), {}, 0, RecusaCertificado::NaoEncontrado,
         QStringLiteral("0758")},
        {"nao e um A1", pem, {}, 0, RecusaCertificado::Invalido, QStringLiteral("0755")},
        {"uma pasta", pasta.path(), {}, 0, RecusaCertificado::Invalido, QStringLiteral("0755")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        RoteiroInstalado roteiro;
        for (const QString& senha : caso.senhas)
            roteiro->Senhas.enqueue(senha);
        TFalhaCertificado falha;
        const std::unique_ptr<TChaveAssinatura> chave = AbrirA1(caso.arquivo, QString(), falha);
        EXPECT_EQ(roteiro->SenhasPedidas.size(), caso.pedidos);
        EXPECT_EQ(falha.Resultado, caso.resultado);
        EXPECT_EQ(falha.Mensagem, caso.mensagem);
        EXPECT_EQ(chave != nullptr, caso.resultado == 0);
        if (chave) {
            EXPECT_EQ(chave->Certificado().Texto(), QStringLiteral("0111222333000181"));
            EXPECT_EQ(chave->Certificado().Midia, TMidiaCertificado::A1);
        }
        for (qsizetype i = 1; i < roteiro->SenhasPedidas.size(); ++i)
            EXPECT_FALSE(roteiro->SenhasPedidas[i].Aviso.isEmpty());
        for (const TPedidoSenha& pedido : roteiro->SenhasPedidas)
            EXPECT_FALSE(pedido.Pin);
    }
}

// The bank's check holds only for the bytes signed, by a certificate whose
// chain reaches a trusted root and that is valid now; another tool reads
// the signature too.
TEST(Certificado, AssinaturaSoConfereComOArquivoAssinado)
{
    const QTemporaryDir pasta;
    const QByteArray dados = Cabecalho(QStringLiteral("GER")) + ConteudoWindows1252();
    const QList<QByteArray> raizes{CertificadosTeste::Autoridade().Certificado};
    const auto assinar = [&](const TChaveCertificado& titular, const QString& nome) {
        TFalhaCertificado falha;
        const auto chave = AbrirA1(CertificadosTeste::GravarA1(pasta.filePath(nome), titular, QString()), QString(), falha);
        return chave ? chave->Assinar(dados, falha) : QByteArray();
    };
    const QByteArray assinatura = assinar(CertificadosTeste::Emitir(1, ResponsavelTeste), QStringLiteral("a.p12"));
    ASSERT_FALSE(assinatura.isEmpty());

    const TVerificacaoAssinatura valida = VerificarAssinatura(dados, assinatura, raizes);
    EXPECT_TRUE(valida.Valida) << valida.Motivo.toStdString();
    EXPECT_EQ(valida.Signatario.Texto(), CertificadoTeste);

    QByteArray alterado = dados;
    alterado[70] = static_cast<char>(alterado[70] ^ 0x01);
    const QDateTime agora = QDateTime::currentDateTimeUtc();
    struct Caso {
        const char* nome;
        QByteArray dados;
        QByteArray assinatura;
        QList<QByteArray> raizes;
    };
    const Caso recusas[] = {
        {"um byte trocado depois de assinar", alterado, assinatura, raizes},
        {"um byte a mais", dados + ' ', assinatura, raizes},
        {"sem raiz confiavel", dados, assinatura, {LerCertificado(CertificadoPem(CertificadosTeste::Emitir(1, 1).Certificado)).Der}},
        {"certificado vencido",
         dados, assinar(CertificadosTeste::Emitir(1, ResponsavelTeste, agora.addDays(-400), agora.addDays(-1)), QStringLiteral("v.p12")),
         raizes},
        {"sem assinatura", dados, QByteArray(), raizes},
        {"assinatura ilegivel", dados, QByteArray("-----BEGIN PKCS7-----\nxx\n-----END PKCS7-----\n"), raizes},
    };
    for (const Caso& caso : recusas) {
        SCOPED_TRACE(caso.nome);
        const TVerificacaoAssinatura verificacao = VerificarAssinatura(caso.dados, caso.assinatura, caso.raizes);
        EXPECT_FALSE(verificacao.Valida);
        EXPECT_FALSE(verificacao.Motivo.isEmpty());
    }

    // The same signature, checked by GnuTLS's own tool against the same root.
    const QString raiz = pasta.filePath(QStringLiteral("raiz.pem"));
    const QString arquivoDados = pasta.filePath(QStringLiteral("DALK.GRF"));
    const QString arquivoAssinatura = pasta.filePath(QStringLiteral("DALK.GRF.p7s"));
    for (const auto& [caminho, bytes] : {std::pair{raiz, CertificadoPem(raizes.first())}, std::pair{arquivoDados, dados},
                                        std::pair{arquivoAssinatura, assinatura}}) {
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(bytes);
    }
    QProcess certtool;
    certtool.start(QStringLiteral("certtool"), {QStringLiteral("--p7-verify"), QStringLiteral("--load-ca-certificate"), raiz,
                                                QStringLiteral("--load-data"), arquivoDados, QStringLiteral("--infile"),
                                                arquivoAssinatura, QStringLiteral("--inder")});
    ASSERT_TRUE(certtool.waitForFinished(30000));
    EXPECT_EQ(certtool.exitCode(), 0) << certtool.readAllStandardError().toStdString();
}

// The choice keeps where the certificate is and the certificate itself,
// owner-only; never the password, which is asked once for the run.
TEST(Certificado, EscolhaGuardaOCaminhoENuncaASenha)
{
    CaixaTeste caixa;
    const QString senha = QStringLiteral("senha-que-nao-se-guarda");
    const QString arquivo = CertificadosTeste::GravarA1(caixa.Raiz() + QStringLiteral("pasta; com acento/Escritório D'Ávila.pfx"),
                                                        CertificadosTeste::Emitir(1, ResponsavelTeste), senha);
    CertificadosTeste::ConfiarNaAutoridade(caixa.Pasta());
    RoteiroInstalado roteiro;
    roteiro->Senhas.enqueue(senha);
    ASSERT_FALSE(caixa->EscolherCertificado(TEscolhaCertificado{TMidiaCertificado::A1, arquivo, {}, {}, {}}).Falhou());

    const QString guardada = caixa.Pasta() + QStringLiteral("certificado.conf");
    const QByteArray conteudo = Ler(guardada);
    EXPECT_TRUE(conteudo.contains(arquivo.toUtf8()));
    EXPECT_FALSE(conteudo.contains(senha.toUtf8()));
    EXPECT_EQ(QFileInfo(guardada).permissions() & 0x0077, 0);
    TEscolhaCertificado lida;
    ASSERT_TRUE(LerEscolha(guardada, lida));
    EXPECT_EQ(lida.Midia, TMidiaCertificado::A1);
    EXPECT_EQ(lida.Arquivo, arquivo);
    EXPECT_EQ(LerCertificado(lida.Certificado).Texto(), CertificadoTeste);

    // Read and used without asking again in this run.
    QString texto;
    EXPECT_EQ(caixa->ObterInfoCertDALK(texto), 0);
    EXPECT_EQ(texto, CertificadoTeste);
    const QString grf = caixa.CriarEnvio(QStringLiteral("DALK.GRF"), Cabecalho(QStringLiteral("GER")));
    QString data, protocolo;
    EXPECT_EQ(caixa->EnviarDALK(grf, data, protocolo, QStringLiteral("GER"), QStringLiteral("DALK")), 0);
    EXPECT_EQ(roteiro->SenhasPedidas.size(), 1);

    // Another run on the same mailbox asks for it when it signs.
    TComponenteLocal outraExecucao(caixa.Pasta());
    roteiro->Senhas.enqueue(senha);
    EXPECT_EQ(outraExecucao.EnviarDALK(grf, data, protocolo, QStringLiteral("GER"), QStringLiteral("DALK")), 0);
    EXPECT_EQ(roteiro->SenhasPedidas.size(), 2);
    EXPECT_EQ(caixa->Enviados().size(), 2);

    // A certificate without the ICP-Brasil fields is refused, and the choice stays.
    const QString semCampos = CertificadosTeste::GravarA1(caixa.Raiz() + QStringLiteral("sem-campos.p12"),
                                                          CertificadosTeste::Emitir(0, 0), QString());
    const TFalhaCertificado falha =
        caixa->EscolherCertificado(TEscolhaCertificado{TMidiaCertificado::A1, semCampos, {}, {}, {}});
    EXPECT_EQ(falha.Resultado, RecusaCertificado::Invalido);
    EXPECT_EQ(falha.Mensagem, QStringLiteral("0753"));
    EXPECT_EQ(caixa->CertificadoEscolhido().Arquivo, arquivo);
}

// An A1 renewed in place (the same file name, a new certificate): the next
// signature uses it, and what the component reports follows it.
TEST(Certificado, ArquivoRenovadoNoLugarPassaAValer)
{
    CaixaTeste caixa;
    CertificadosTeste::ConfiarNaAutoridade(caixa.Pasta());
    const QDateTime agora = QDateTime::currentDateTimeUtc();
    const QString arquivo = caixa.Raiz() + QStringLiteral("empresa.pfx");
    CertificadosTeste::GravarA1(arquivo, CertificadosTeste::Emitir(1, ResponsavelTeste, agora.addDays(-360), agora.addDays(5)),
                                QString());
    ASSERT_FALSE(caixa->EscolherCertificado(TEscolhaCertificado{TMidiaCertificado::A1, arquivo, {}, {}, {}}).Falhou());
    TFalhaCertificado falha;
    EXPECT_EQ(DataValidade(caixa->DadosCertificado(falha).ValidoAte), DataValidade(agora.addDays(5)));

    const TChaveCertificado renovado = CertificadosTeste::Emitir(1, ResponsavelTeste, agora.addDays(-1), agora.addDays(365));
    QFile::remove(arquivo);
    CertificadosTeste::GravarA1(arquivo, renovado, QString());
    const QString grf = caixa.CriarEnvio(QStringLiteral("DALK.GRF"), Cabecalho(QStringLiteral("GER")));
    QString data, protocolo;
    TComponenteLocal outraExecucao(caixa.Pasta());
    ASSERT_EQ(outraExecucao.EnviarDALK(grf, data, protocolo, QStringLiteral("GER"), QStringLiteral("DALK")), 0);
    EXPECT_EQ(caixa->CertificadoEscolhido().Certificado, renovado.Certificado);
    EXPECT_EQ(DataValidade(caixa->DadosCertificado(falha).ValidoAte), DataValidade(agora.addDays(365)));
}
