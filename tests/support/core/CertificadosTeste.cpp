#include "CertificadosTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <QRegularExpression>
#include <stdexcept>

#include "channel/unCertificadoDigital.h"
#include "channel/unTokenPkcs11.h"
#include "standin/unAutoridadeDemonstracao.h"

namespace CertificadosTeste {

namespace {

void Gravar(const QString& caminho, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + caminho.toStdString());
}

// Runs a tool; its standard output, or an exception with what it said.
QByteArray Rodar(const QString& programa, const QStringList& argumentos, const QByteArray& entrada = {})
{
    QProcess processo;
    processo.start(programa, argumentos);
    if (!processo.waitForStarted(10000))
        throw std::runtime_error(programa.toStdString() + " did not start");
    if (!entrada.isEmpty())
        processo.write(entrada);
    processo.closeWriteChannel();
    if (!processo.waitForFinished(30000) || processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0)
        throw std::runtime_error(programa.toStdString() + " failed: " + processo.readAllStandardError().toStdString());
    return processo.readAllStandardOutput();
}

}  // namespace

TChaveCertificado Autoridade()
{
    static const TChaveCertificado autoridade = [] {
        TPedidoCertificado pedido;
        pedido.Titular = QStringLiteral("AC de Teste");
        pedido.Organizacao = QStringLiteral("Testes");
        pedido.Autoridade = true;
        pedido.ValidoDe = QDateTime::currentDateTimeUtc().addDays(-3650);
        pedido.ValidoAte = QDateTime::currentDateTimeUtc().addDays(3650);
        return EmitirCertificado(pedido);
    }();
    return autoridade;
}

TChaveCertificado Emitir(int tipo, qint64 numero, const QDateTime& de, const QDateTime& ate, bool rsa)
{
    TPedidoCertificado pedido;
    pedido.Titular = QStringLiteral("EMPRESA D'OESTE LTDA:%1").arg(numero);
    pedido.Tipo = tipo;
    pedido.Numero = numero;
    pedido.Responsavel = QStringLiteral("José D'Ávila");
    pedido.ValidoDe = de.isValid() ? de : QDateTime::currentDateTimeUtc().addSecs(-3600);
    pedido.ValidoAte = ate.isValid() ? ate : QDateTime::currentDateTimeUtc().addDays(365);
    pedido.Rsa = rsa;
    return EmitirCertificado(pedido, Autoridade());
}

QString GravarA1(const QString& caminho, const TChaveCertificado& titular, const QString& senha)
{
    Gravar(caminho, CriarPkcs12(titular, {Autoridade().Certificado}, senha));
    return caminho;
}

void ConfiarNaAutoridade(const QString& pastaCaixa)
{
    Gravar(AutoridadeDemonstracao::PastaConfiaveis(pastaCaixa) + QStringLiteral("ac-teste.pem"),
           CertificadoPem(Autoridade().Certificado));
}

QByteArray CertificadoCerttool(const QString& modelo)
{
    const QTemporaryDir pasta;
    const QString chave = pasta.path() + QStringLiteral("/chave.pem");
    const QString arquivoModelo = pasta.path() + QStringLiteral("/modelo");
    const QString saida = pasta.path() + QStringLiteral("/certificado.pem");
    Rodar(QStringLiteral("certtool"), {QStringLiteral("--generate-privkey"), QStringLiteral("--key-type"),
                                       QStringLiteral("ecdsa"), QStringLiteral("--outfile"), chave});
    Gravar(arquivoModelo, modelo.toUtf8());
    Rodar(QStringLiteral("certtool"), {QStringLiteral("--generate-self-signed"), QStringLiteral("--load-privkey"), chave,
                                       QStringLiteral("--template"), arquivoModelo, QStringLiteral("--outfile"), saida});
    QFile arquivo(saida);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error("certtool wrote no certificate");
    return arquivo.readAll();
}

QByteArray ChavePem(const QByteArray& pkcs8)
{
    QByteArray pem = "-----BEGIN PRIVATE KEY-----\n";
    const QByteArray base64 = pkcs8.toBase64();
    for (qsizetype i = 0; i < base64.size(); i += 64)
        pem += base64.mid(i, 64) + '\n';
    return pem + "-----END PRIVATE KEY-----\n";
}

}  // namespace CertificadosTeste

QString TokenTeste::ModuloSoftHsm()
{
    for (const QString& caminho : {QStringLiteral("/usr/lib/softhsm/libsofthsm2.so"),
                                   QStringLiteral("/usr/lib/x86_64-linux-gnu/softhsm/libsofthsm2.so")})
        if (QFileInfo(caminho).isFile())
            return caminho;
    return {};
}

TokenTeste::TokenTeste(const TChaveCertificado& titular, const QString& rotulo)
{
    m_confAnterior = qgetenv("SOFTHSM2_CONF");
    try {
        if (ModuloSoftHsm().isEmpty())
            throw std::runtime_error("SoftHSM2 is not installed (scripts/setup installs softhsm2)");
        const QString raiz = m_pasta.path();
        QDir().mkpath(raiz + QStringLiteral("/tokens"));
        const QString conf = raiz + QStringLiteral("/softhsm2.conf");
        CertificadosTeste::Gravar(conf, QStringLiteral("directories.tokendir = %1/tokens\nobjectstore.backend = file\n"
                                                       "log.level = ERROR\nslots.removable = false\n")
                                            .arg(raiz)
                                            .toUtf8());
        qputenv("SOFTHSM2_CONF", QFile::encodeName(conf));
        CertificadosTeste::Rodar(QStringLiteral("softhsm2-util"),
                                 {QStringLiteral("--init-token"), QStringLiteral("--free"), QStringLiteral("--label"), rotulo,
                                  QStringLiteral("--so-pin"), QStringLiteral("87654321"), QStringLiteral("--pin"),
                                  QString::fromLatin1(Pin)});
        const QString chave = raiz + QStringLiteral("/chave.pem");
        const QString certificado = raiz + QStringLiteral("/certificado.pem");
        CertificadosTeste::Gravar(chave, CertificadosTeste::ChavePem(titular.Chave));
        CertificadosTeste::Gravar(certificado, CertificadoPem(titular.Certificado));
        const QString token = QStringLiteral("pkcs11:token=") + QString::fromLatin1(QUrl::toPercentEncoding(rotulo));
        qputenv("GNUTLS_PIN", Pin);
        const QStringList provedor{QStringLiteral("--provider"), ModuloSoftHsm()};
        CertificadosTeste::Rodar(QStringLiteral("p11tool"),
                                 provedor + QStringList{QStringLiteral("--login"), QStringLiteral("--write"), token,
                                                        QStringLiteral("--load-privkey"), chave, QStringLiteral("--label"),
                                                        QStringLiteral("chave"), QStringLiteral("--id"), QStringLiteral("01")});
        CertificadosTeste::Rodar(QStringLiteral("p11tool"),
                                 provedor + QStringList{QStringLiteral("--login"), QStringLiteral("--write"), token,
                                                        QStringLiteral("--load-certificate"), certificado,
                                                        QStringLiteral("--label"), QStringLiteral("certificado"),
                                                        QStringLiteral("--id"), QStringLiteral("01")});
        qunsetenv("GNUTLS_PIN");
        QFile::remove(chave);
        const QString lista = QString::fromUtf8(
            CertificadosTeste::Rodar(QStringLiteral("p11tool"), provedor + QStringList{QStringLiteral("--list-all-certs"), token}));
        const QRegularExpressionMatch url = QRegularExpression(QStringLiteral("URL: (pkcs11:\\S+)")).match(lista);
        if (!url.hasMatch())
            throw std::runtime_error("the certificate is not on the token: " + lista.toStdString());
        m_url = url.captured(1);
        // The program looks for tokens anew, under this configuration.
        ReiniciarModuloPkcs11();
        m_pronto = true;
    } catch (const std::exception& erro) {
        m_erro = QString::fromUtf8(erro.what());
    }
}

TokenTeste::~TokenTeste()
{
    ReiniciarModuloPkcs11();
    if (m_confAnterior.isNull())
        qunsetenv("SOFTHSM2_CONF");
    else
        qputenv("SOFTHSM2_CONF", m_confAnterior);
}
