#include "channel/unTokenPkcs11.h"

#include <QFileInfo>

#include "channel/unGnuTls.h"

namespace {

// The module in use in this process. The library reaches the tokens through
// one set of modules at a time: changing it starts its PKCS#11 layer over.
struct TEstadoPkcs11 {
    bool Iniciado = false;
    QString Modulo;
};

TEstadoPkcs11& Estado()
{
    static TEstadoPkcs11 estado;
    return estado;
}

QString NomeModulo(const QString& modulo)
{
    return modulo.isEmpty() ? NomeModuloPadrao() : modulo;
}

QString InformacaoToken(const char* url, gnutls_pkcs11_token_info_t campo)
{
    char texto[256];
    size_t tamanho = sizeof texto;
    if (gnutls_pkcs11_token_get_info(url, campo, texto, &tamanho) < 0)
        return {};
    return QString::fromUtf8(texto).trimmed();
}

// A URI the library gave, freed here.
QString UrlDe(char* url)
{
    const QString texto = QString::fromUtf8(url);
    gnutls_free(url);
    return texto;
}

}  // namespace

QString NomeModuloPadrao()
{
    return QStringLiteral("módulos do sistema (p11-kit)");
}

bool PrepararModuloPkcs11(const QString& modulo, TFalhaCertificado& falha)
{
    TEstadoPkcs11& estado = Estado();
    if (estado.Iniciado && estado.Modulo == modulo)
        return true;
    if (estado.Iniciado) {
        gnutls_pkcs11_deinit();
        estado.Iniciado = false;
    }
    if (!modulo.isEmpty() && !QFileInfo(modulo).isFile()) {
        falha = Falha(RecusaCertificado::NaoEncontrado, QStringLiteral("0764"),
                      {modulo, QStringLiteral("arquivo não encontrado")});
        return false;
    }
    int resultado = 0;
    if (modulo.isEmpty()) {
        // The modules p11-kit's configuration registers, as its proxy loads them.
        resultado = gnutls_pkcs11_init(GNUTLS_PKCS11_FLAG_AUTO, nullptr);
    } else {
        resultado = gnutls_pkcs11_init(GNUTLS_PKCS11_FLAG_MANUAL, nullptr);
        if (resultado >= 0) {
            resultado = gnutls_pkcs11_add_provider(QFile::encodeName(modulo).constData(), nullptr);
            if (resultado < 0)
                gnutls_pkcs11_deinit();
        }
    }
    if (resultado < 0) {
        falha = Falha(RecusaCertificado::NaoEncontrado, QStringLiteral("0764"),
                      {NomeModulo(modulo), GnuTls::Erro(resultado)});
        return false;
    }
    estado.Iniciado = true;
    estado.Modulo = modulo;
    return true;
}

void ReiniciarModuloPkcs11()
{
    TEstadoPkcs11& estado = Estado();
    if (estado.Iniciado)
        gnutls_pkcs11_deinit();
    estado = TEstadoPkcs11();
}

QList<TTokenPkcs11> ListarTokens(const QString& modulo, TFalhaCertificado& falha)
{
    QList<TTokenPkcs11> tokens;
    if (!PrepararModuloPkcs11(modulo, falha))
        return tokens;
    for (unsigned i = 0;; ++i) {
        char* bruta = nullptr;
        if (gnutls_pkcs11_token_get_url(i, GNUTLS_PKCS11_URL_GENERIC, &bruta) < 0)
            break;
        const QString url = UrlDe(bruta);
        const QByteArray urlBytes = url.toUtf8();
        unsigned marcas = 0;
        gnutls_pkcs11_token_get_flags(urlBytes.constData(), &marcas);
        // The system's trust store is a "token" of authorities, not the user's.
        if (marcas & GNUTLS_PKCS11_TOKEN_TRUSTED)
            continue;
        tokens << TTokenPkcs11{url, InformacaoToken(urlBytes.constData(), GNUTLS_PKCS11_TOKEN_LABEL),
                               InformacaoToken(urlBytes.constData(), GNUTLS_PKCS11_TOKEN_MANUFACTURER),
                               InformacaoToken(urlBytes.constData(), GNUTLS_PKCS11_TOKEN_MODEL),
                               InformacaoToken(urlBytes.constData(), GNUTLS_PKCS11_TOKEN_SERIAL)};
    }
    if (tokens.isEmpty())
        falha = Falha(RecusaCertificado::NaoEncontrado, QStringLiteral("0756"), {NomeModulo(modulo)});
    return tokens;
}

QList<TCertificadoToken> ListarCertificadosToken(const QString& modulo, const QString& urlToken,
                                                 TFalhaCertificado& falha)
{
    QList<TCertificadoToken> certificados;
    if (!PrepararModuloPkcs11(modulo, falha))
        return certificados;
    gnutls_pkcs11_obj_t* objetos = nullptr;
    unsigned quantos = 0;
    const QByteArray url = urlToken.toUtf8();
    const int resultado =
        gnutls_pkcs11_obj_list_import_url4(&objetos, &quantos, url.constData(), GNUTLS_PKCS11_OBJ_FLAG_CRT);
    if (resultado < 0) {
        falha = Falha(RecusaCertificado::NaoEncontrado, QStringLiteral("0756"), {NomeModulo(modulo)});
        return certificados;
    }
    for (unsigned i = 0; i < quantos; ++i) {
        GnuTls::TDadosLiberados der;
        char* bruta = nullptr;
        if (gnutls_pkcs11_obj_export3(objetos[i], GNUTLS_X509_FMT_DER, &der.Dados) >= 0
            && gnutls_pkcs11_obj_export_url(objetos[i], GNUTLS_PKCS11_URL_GENERIC, &bruta) >= 0) {
            const QString urlCertificado = UrlDe(bruta);
            TDadosCertificado dados = LerCertificado(der.Bytes());
            if (!dados.Vazio() && !dados.Autoridade) {
                dados.Midia = TMidiaCertificado::A3;
                certificados << TCertificadoToken{urlCertificado, dados};
            }
        }
        gnutls_pkcs11_obj_deinit(objetos[i]);
    }
    gnutls_free(objetos);
    if (certificados.isEmpty())
        falha = Falha(RecusaCertificado::NaoEncontrado, QStringLiteral("0768"),
                      {InformacaoToken(url.constData(), GNUTLS_PKCS11_TOKEN_LABEL)});
    return certificados;
}

TDadosCertificado LerCertificadoToken(const QString& modulo, const QString& url, TFalhaCertificado& falha)
{
    if (!PrepararModuloPkcs11(modulo, falha))
        return {};
    gnutls_x509_crt_t bruto = nullptr;
    if (gnutls_x509_crt_init(&bruto) < 0)
        return {};
    const GnuTls::TCertificado certificado(bruto);
    const QByteArray urlBytes = url.toUtf8();
    if (gnutls_x509_crt_import_url(certificado.get(), urlBytes.constData(), 0) < 0) {
        falha = Falha(RecusaCertificado::NaoEncontrado, QStringLiteral("0757"), {NomeModulo(modulo)});
        return {};
    }
    TDadosCertificado dados = GnuTls::Dados(certificado.get());
    dados.Midia = TMidiaCertificado::A3;
    return dados;
}

QString UrlChavePrivada(const QString& urlCertificado)
{
    // The key goes with the certificate by the token and the identifier; the
    // label ("object") often differs between the two.
    QStringList partes;
    const QString corpo = urlCertificado.section(QLatin1Char(':'), 1);
    for (const QString& parte : corpo.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (parte.startsWith(QLatin1String("object=")) || parte.startsWith(QLatin1String("type=")))
            continue;
        partes << parte;
    }
    partes << QStringLiteral("type=private");
    return QStringLiteral("pkcs11:") + partes.join(QLatin1Char(';'));
}
