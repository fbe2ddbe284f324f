#include "channel/unEmissaoCertificado.h"

#include "base/unErros.h"
#include "channel/unGnuTls.h"

namespace {

void Exigir(int codigo, const char* passo)
{
    if (codigo < 0)
        throw EErro(QStringLiteral("Não foi possível emitir o certificado (%1): %2")
                        .arg(QString::fromLatin1(passo), GnuTls::Erro(codigo)));
}

// A PrintableString in DER: the profile's otherName fields are made of
// letters A-Z, digits and blanks only.
QByteArray TextoImprimivel(const QString& texto)
{
    QByteArray bytes;
    for (const QChar c : texto.normalized(QString::NormalizationForm_D).toUpper()) {
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || c == QLatin1Char(' '))
            bytes.append(c.toLatin1());
    }
    bytes = bytes.left(127);
    return QByteArray(1, '\x13') + QByteArray(1, static_cast<char>(bytes.size())) + bytes;
}

void OutroNome(gnutls_x509_crt_t certificado, const char* oid, const QString& valor)
{
    const QByteArray der = TextoImprimivel(valor);
    Exigir(gnutls_x509_crt_set_subject_alt_othername(certificado, oid, der.constData(),
                                                      static_cast<unsigned>(der.size()), GNUTLS_FSAN_APPEND),
           "otherName");
}

// The four fields of a company's certificate, in the profile's order.
void CamposIcpBrasil(gnutls_x509_crt_t certificado, const TPedidoCertificado& pedido)
{
    // Birth date, CPF, NIS and RG of the responsible person: not known here.
    OutroNome(certificado, OidIcpBrasil::ResponsavelPessoaJuridica, QString(8 + 11 + 11 + 15, QLatin1Char('0')));
    OutroNome(certificado, OidIcpBrasil::NomeResponsavel, pedido.Responsavel);
    OutroNome(certificado, OidIcpBrasil::CNPJ,
              pedido.Tipo == 1 ? QStringLiteral("%1").arg(pedido.Numero, 14, 10, QLatin1Char('0'))
                               : QString(14, QLatin1Char('0')));
    OutroNome(certificado, OidIcpBrasil::CEIPessoaJuridica,
              pedido.Tipo == 2 ? QStringLiteral("%1").arg(pedido.Numero, 12, 10, QLatin1Char('0'))
                               : QString(12, QLatin1Char('0')));
}

GnuTls::TChaveX509 NovaChave(bool rsa)
{
    gnutls_x509_privkey_t bruta = nullptr;
    Exigir(gnutls_x509_privkey_init(&bruta), "chave");
    GnuTls::TChaveX509 chave(bruta);
    if (rsa)
        Exigir(gnutls_x509_privkey_generate(chave.get(), GNUTLS_PK_RSA, 2048, 0), "chave RSA");
    else
        Exigir(gnutls_x509_privkey_generate(chave.get(), GNUTLS_PK_ECDSA,
                                            GNUTLS_CURVE_TO_BITS(GNUTLS_ECC_CURVE_SECP256R1), 0),
               "chave ECDSA");
    return chave;
}

GnuTls::TChaveX509 ImportarChave(const QByteArray& der)
{
    gnutls_x509_privkey_t bruta = nullptr;
    Exigir(gnutls_x509_privkey_init(&bruta), "chave");
    GnuTls::TChaveX509 chave(bruta);
    const gnutls_datum_t dados = GnuTls::Vista(der);
    Exigir(gnutls_x509_privkey_import_pkcs8(chave.get(), &dados, GNUTLS_X509_FMT_DER, nullptr, GNUTLS_PKCS_PLAIN),
           "chave do emissor");
    return chave;
}

QByteArray ExportarChave(gnutls_x509_privkey_t chave, const char* senha, unsigned cifra)
{
    GnuTls::TDadosLiberados der;
    Exigir(gnutls_x509_privkey_export2_pkcs8(chave, GNUTLS_X509_FMT_DER, senha, cifra, &der.Dados), "exportar chave");
    return der.Bytes();
}

QByteArray IdentificadorChave(gnutls_x509_crt_t certificado)
{
    unsigned char id[64];
    size_t tamanho = sizeof id;
    Exigir(gnutls_x509_crt_get_key_id(certificado, 0, id, &tamanho), "identificador da chave");
    return QByteArray(reinterpret_cast<const char*>(id), static_cast<qsizetype>(tamanho));
}

time_t Instante(const QDateTime& momento)
{
    return static_cast<time_t>(momento.toSecsSinceEpoch());
}

}  // namespace

TChaveCertificado EmitirCertificado(const TPedidoCertificado& pedido, const TChaveCertificado& emissor)
{
    const GnuTls::TChaveX509 chave = NovaChave(pedido.Rsa);
    gnutls_x509_crt_t bruto = nullptr;
    Exigir(gnutls_x509_crt_init(&bruto), "certificado");
    GnuTls::TCertificado certificado(bruto);
    gnutls_x509_crt_t c = certificado.get();
    Exigir(gnutls_x509_crt_set_version(c, 3), "versão");
    const QByteArray titular = pedido.Titular.toUtf8();
    Exigir(gnutls_x509_crt_set_dn_by_oid(c, GNUTLS_OID_X520_COUNTRY_NAME, 0, "BR", 2), "país");
    if (!pedido.Organizacao.isEmpty()) {
        const QByteArray organizacao = pedido.Organizacao.toUtf8();
        Exigir(gnutls_x509_crt_set_dn_by_oid(c, GNUTLS_OID_X520_ORGANIZATION_NAME, 0, organizacao.constData(),
                                             static_cast<unsigned>(organizacao.size())),
               "organização");
    }
    Exigir(gnutls_x509_crt_set_dn_by_oid(c, GNUTLS_OID_X520_COMMON_NAME, 0, titular.constData(),
                                         static_cast<unsigned>(titular.size())),
           "titular");
    Exigir(gnutls_x509_crt_set_key(c, chave.get()), "chave");
    unsigned char serie[16];
    Exigir(gnutls_rnd(GNUTLS_RND_NONCE, serie, sizeof serie), "número de série");
    serie[0] = static_cast<unsigned char>((serie[0] & 0x7F) | 0x01);  // positive and of full length
    Exigir(gnutls_x509_crt_set_serial(c, serie, sizeof serie), "número de série");
    Exigir(gnutls_x509_crt_set_activation_time(c, Instante(pedido.ValidoDe)), "início da validade");
    Exigir(gnutls_x509_crt_set_expiration_time(c, Instante(pedido.ValidoAte)), "fim da validade");
    Exigir(gnutls_x509_crt_set_basic_constraints(c, pedido.Autoridade ? 1 : 0, -1), "restrições básicas");
    if (pedido.Autoridade) {
        Exigir(gnutls_x509_crt_set_key_usage(c, GNUTLS_KEY_KEY_CERT_SIGN | GNUTLS_KEY_CRL_SIGN), "uso da chave");
    } else {
        Exigir(gnutls_x509_crt_set_key_usage(c, GNUTLS_KEY_DIGITAL_SIGNATURE | GNUTLS_KEY_NON_REPUDIATION
                                                    | (pedido.Rsa ? GNUTLS_KEY_KEY_ENCIPHERMENT : 0)),
               "uso da chave");
        Exigir(gnutls_x509_crt_set_key_purpose_oid(c, GNUTLS_KP_TLS_WWW_CLIENT, 0), "propósito");
        Exigir(gnutls_x509_crt_set_key_purpose_oid(c, GNUTLS_KP_EMAIL_PROTECTION, 0), "propósito");
    }
    if (pedido.Tipo != 0)
        CamposIcpBrasil(c, pedido);
    const QByteArray idChave = IdentificadorChave(c);
    Exigir(gnutls_x509_crt_set_subject_key_id(c, idChave.constData(), static_cast<size_t>(idChave.size())),
           "identificador da chave");

    if (emissor.Vazio()) {
        Exigir(gnutls_x509_crt_sign2(c, c, chave.get(), GNUTLS_DIG_SHA256, 0), "assinatura");
    } else {
        const GnuTls::TCertificado certificadoEmissor = GnuTls::ImportarCertificado(emissor.Certificado);
        if (!certificadoEmissor)
            throw EErro(QStringLiteral("O certificado do emissor não pôde ser lido"));
        const GnuTls::TChaveX509 chaveEmissor = ImportarChave(emissor.Chave);
        const QByteArray idEmissor = IdentificadorChave(certificadoEmissor.get());
        Exigir(gnutls_x509_crt_set_authority_key_id(c, idEmissor.constData(), static_cast<size_t>(idEmissor.size())),
               "identificador do emissor");
        Exigir(gnutls_x509_crt_sign2(c, certificadoEmissor.get(), chaveEmissor.get(), GNUTLS_DIG_SHA256, 0),
               "assinatura");
    }
    // What is handed out is the encoded certificate: the object just signed
    // keeps fields the library caches and would not read back the same.
    return TChaveCertificado{GnuTls::Der(c), ExportarChave(chave.get(), nullptr, GNUTLS_PKCS_PLAIN)};
}

QByteArray CriarPkcs12(const TChaveCertificado& titular, const QList<QByteArray>& cadeia, const QString& senha)
{
    const GnuTls::TCertificado certificado = GnuTls::ImportarCertificado(titular.Certificado);
    if (!certificado)
        throw EErro(QStringLiteral("O certificado do titular não pôde ser lido"));
    const GnuTls::TChaveX509 chave = ImportarChave(titular.Chave);
    const QByteArray textoSenha = senha.toUtf8();
    const char* segredo = senha.isEmpty() ? nullptr : textoSenha.constData();
    const QByteArray idChave = IdentificadorChave(certificado.get());
    const gnutls_datum_t id = GnuTls::Vista(idChave);

    gnutls_pkcs12_bag_t brutaCertificados = nullptr;
    Exigir(gnutls_pkcs12_bag_init(&brutaCertificados), "bolsa");
    GnuTls::TBolsa certificados(brutaCertificados);
    const int indice = gnutls_pkcs12_bag_set_crt(certificados.get(), certificado.get());
    Exigir(indice, "certificado do titular");
    Exigir(gnutls_pkcs12_bag_set_key_id(certificados.get(), static_cast<unsigned>(indice), &id), "identificador");
    const QByteArray nome = GnuTls::Dados(certificado.get()).Titular.toUtf8();
    Exigir(gnutls_pkcs12_bag_set_friendly_name(certificados.get(), static_cast<unsigned>(indice), nome.constData()),
           "nome");
    for (const QByteArray& der : cadeia) {
        const GnuTls::TCertificado emissor = GnuTls::ImportarCertificado(der);
        if (emissor)
            Exigir(gnutls_pkcs12_bag_set_crt(certificados.get(), emissor.get()), "cadeia");
    }
    if (segredo)
        Exigir(gnutls_pkcs12_bag_encrypt(certificados.get(), segredo, GNUTLS_PKCS_PBES2_AES_256), "cifrar");

    gnutls_pkcs12_bag_t brutaChave = nullptr;
    Exigir(gnutls_pkcs12_bag_init(&brutaChave), "bolsa");
    GnuTls::TBolsa chaves(brutaChave);
    const QByteArray derChave = ExportarChave(chave.get(), segredo, segredo ? GNUTLS_PKCS_PBES2_AES_256 : GNUTLS_PKCS_PLAIN);
    const gnutls_datum_t dadosChave = GnuTls::Vista(derChave);
    const int indiceChave = gnutls_pkcs12_bag_set_data(
        chaves.get(), segredo ? GNUTLS_BAG_PKCS8_ENCRYPTED_KEY : GNUTLS_BAG_PKCS8_KEY, &dadosChave);
    Exigir(indiceChave, "chave");
    Exigir(gnutls_pkcs12_bag_set_key_id(chaves.get(), static_cast<unsigned>(indiceChave), &id), "identificador");
    Exigir(gnutls_pkcs12_bag_set_friendly_name(chaves.get(), static_cast<unsigned>(indiceChave), nome.constData()),
           "nome");

    gnutls_pkcs12_t bruto = nullptr;
    Exigir(gnutls_pkcs12_init(&bruto), "PKCS#12");
    GnuTls::TPkcs12 pkcs12(bruto);
    Exigir(gnutls_pkcs12_set_bag(pkcs12.get(), certificados.get()), "bolsa");
    Exigir(gnutls_pkcs12_set_bag(pkcs12.get(), chaves.get()), "bolsa");
    // The library writes no file without its seal; an empty password seals it with "".
    Exigir(gnutls_pkcs12_generate_mac2(pkcs12.get(), GNUTLS_MAC_SHA256, segredo ? segredo : ""), "selo");
    GnuTls::TDadosLiberados der;
    Exigir(gnutls_pkcs12_export2(pkcs12.get(), GNUTLS_X509_FMT_DER, &der.Dados), "exportar");
    return der.Bytes();
}
