#include "channel/unAssinaturaDigital.h"

#include "channel/unGnuTls.h"

namespace {

// The owner of what the library fills in about one signature.
class TInformacaoAssinatura {
public:
    TInformacaoAssinatura() = default;
    ~TInformacaoAssinatura() { gnutls_pkcs7_signature_info_deinit(&Info); }
    TInformacaoAssinatura(const TInformacaoAssinatura&) = delete;
    TInformacaoAssinatura& operator=(const TInformacaoAssinatura&) = delete;
    gnutls_pkcs7_signature_info_st Info{};
};

QByteArray Bytes(const gnutls_datum_t& dados)
{
    return QByteArray(reinterpret_cast<const char*>(dados.data), static_cast<qsizetype>(dados.size));
}

// The certificate in the signature that the signer names (issuer and serial).
TDadosCertificado Signatario(gnutls_pkcs7_t pkcs7, const gnutls_pkcs7_signature_info_st& info)
{
    const int quantos = gnutls_pkcs7_get_crt_count(pkcs7);
    for (int i = 0; i < quantos; ++i) {
        GnuTls::TDadosLiberados der;
        if (gnutls_pkcs7_get_crt_raw2(pkcs7, static_cast<unsigned>(i), &der.Dados) < 0)
            continue;
        const GnuTls::TCertificado certificado = GnuTls::ImportarCertificado(der.Bytes());
        if (!certificado)
            continue;
        unsigned char serie[64];
        size_t tamanhoSerie = sizeof serie;
        gnutls_datum_t emissor{nullptr, 0};
        if (gnutls_x509_crt_get_serial(certificado.get(), serie, &tamanhoSerie) < 0
            || gnutls_x509_crt_get_raw_issuer_dn(certificado.get(), &emissor) < 0)
            continue;
        const bool mesmo = QByteArray(reinterpret_cast<const char*>(serie), static_cast<qsizetype>(tamanhoSerie))
                               == Bytes(info.signer_serial)
                           && Bytes(emissor) == Bytes(info.issuer_dn);
        gnutls_free(emissor.data);
        if (mesmo)
            return GnuTls::Dados(certificado.get());
    }
    return {};
}

TVerificacaoAssinatura Recusa(const QString& motivo, const TDadosCertificado& signatario = {})
{
    return TVerificacaoAssinatura{false, motivo, signatario};
}

}  // namespace

TVerificacaoAssinatura VerificarAssinatura(const QByteArray& dados, const QByteArray& assinatura,
                                           const QList<QByteArray>& raizes)
{
    gnutls_pkcs7_t bruto = nullptr;
    if (assinatura.isEmpty() || gnutls_pkcs7_init(&bruto) < 0)
        return Recusa(QStringLiteral("arquivo sem assinatura"));
    const GnuTls::TPkcs7 pkcs7(bruto);
    const gnutls_datum_t bytesAssinatura = GnuTls::Vista(assinatura);
    const gnutls_x509_crt_fmt_t formato =
        assinatura.contains("-----BEGIN") ? GNUTLS_X509_FMT_PEM : GNUTLS_X509_FMT_DER;
    if (gnutls_pkcs7_import(pkcs7.get(), &bytesAssinatura, formato) < 0)
        return Recusa(QStringLiteral("a assinatura não é um CMS (PKCS#7) legível"));
    if (gnutls_pkcs7_get_signature_count(pkcs7.get()) != 1)
        return Recusa(QStringLiteral("a assinatura deve ter exatamente um signatário"));
    // Detached: the signature carries no copy of what it signs.
    gnutls_datum_t embutido{nullptr, 0};
    if (gnutls_pkcs7_get_embedded_data(pkcs7.get(), 0, &embutido) >= 0) {
        gnutls_free(embutido.data);
        return Recusa(QStringLiteral("a assinatura traz o conteúdo embutido, e não separado do arquivo"));
    }

    TInformacaoAssinatura informacao;
    if (gnutls_pkcs7_get_signature_info(pkcs7.get(), 0, &informacao.Info) < 0)
        return Recusa(QStringLiteral("a assinatura não identifica o signatário"));
    const TDadosCertificado signatario = Signatario(pkcs7.get(), informacao.Info);
    if (signatario.Vazio())
        return Recusa(QStringLiteral("a assinatura não traz o certificado do signatário"));
    if (gnutls_sign_get_hash_algorithm(informacao.Info.algo) != GNUTLS_DIG_SHA256)
        return Recusa(QStringLiteral("o resumo da assinatura não é SHA-256"), signatario);

    gnutls_x509_trust_list_t brutaLista = nullptr;
    if (gnutls_x509_trust_list_init(&brutaLista, 0) < 0)
        return Recusa(QStringLiteral("memória"), signatario);
    const GnuTls::TConfiaveis confiaveis(brutaLista);
    for (const QByteArray& raiz : raizes) {
        GnuTls::TCertificado certificado = GnuTls::ImportarCertificado(raiz);
        gnutls_x509_crt_t bruta = certificado.get();
        if (certificado && gnutls_x509_trust_list_add_cas(confiaveis.get(), &bruta, 1, 0) == 1)
            certificado.release();  // the list owns it now
    }
    const gnutls_datum_t conteudo = GnuTls::Vista(dados);
    // Also checks the chain up to a trusted root and every validity, now.
    const int resultado = gnutls_pkcs7_verify(pkcs7.get(), confiaveis.get(), nullptr, 0, 0, &conteudo, 0);
    if (resultado < 0)
        return Recusa(QStringLiteral("assinatura que não confere com o arquivo, ou certificado sem cadeia até uma "
                                     "raiz confiável ou fora da validade (%1)")
                          .arg(GnuTls::Erro(resultado)),
                      signatario);
    return TVerificacaoAssinatura{true, QString(), signatario};
}
