#pragma once
// Owners of the GnuTLS handles and the few conversions the certificate
// modules of this folder share. GnuTLS is included here and in those modules
// only: nothing else in the program reads a certificate, signs or verifies.

#include <gnutls/abstract.h>
#include <gnutls/crypto.h>
#include <gnutls/gnutls.h>
#include <gnutls/pkcs11.h>
#include <gnutls/pkcs12.h>
#include <gnutls/pkcs7.h>
#include <gnutls/x509.h>

#include <QByteArray>
#include <QString>
#include <memory>

#include "channel/unCertificadoDigital.h"

namespace GnuTls {

struct TLiberaCertificado {
    void operator()(gnutls_x509_crt_t c) const { gnutls_x509_crt_deinit(c); }
};
struct TLiberaChaveX509 {
    void operator()(gnutls_x509_privkey_t c) const { gnutls_x509_privkey_deinit(c); }
};
struct TLiberaChave {
    void operator()(gnutls_privkey_t c) const { gnutls_privkey_deinit(c); }
};
struct TLiberaPkcs7 {
    void operator()(gnutls_pkcs7_t c) const { gnutls_pkcs7_deinit(c); }
};
struct TLiberaPkcs12 {
    void operator()(gnutls_pkcs12_t c) const { gnutls_pkcs12_deinit(c); }
};
struct TLiberaBolsa {
    void operator()(gnutls_pkcs12_bag_t c) const { gnutls_pkcs12_bag_deinit(c); }
};
struct TLiberaConfiaveis {
    // The list owns the roots added to it.
    void operator()(gnutls_x509_trust_list_t c) const { gnutls_x509_trust_list_deinit(c, 1); }
};

using TCertificado = std::unique_ptr<gnutls_x509_crt_int, TLiberaCertificado>;
using TChaveX509 = std::unique_ptr<gnutls_x509_privkey_int, TLiberaChaveX509>;
using TChave = std::unique_ptr<gnutls_privkey_st, TLiberaChave>;
using TPkcs7 = std::unique_ptr<gnutls_pkcs7_int, TLiberaPkcs7>;
using TPkcs12 = std::unique_ptr<gnutls_pkcs12_int, TLiberaPkcs12>;
using TBolsa = std::unique_ptr<gnutls_pkcs12_bag_int, TLiberaBolsa>;
using TConfiaveis = std::unique_ptr<gnutls_x509_trust_list_st, TLiberaConfiaveis>;

// A datum the library allocated, freed with the object.
class TDadosLiberados {
public:
    TDadosLiberados() = default;
    ~TDadosLiberados() { gnutls_free(Dados.data); }
    TDadosLiberados(const TDadosLiberados&) = delete;
    TDadosLiberados& operator=(const TDadosLiberados&) = delete;
    QByteArray Bytes() const
    {
        return QByteArray(reinterpret_cast<const char*>(Dados.data), static_cast<qsizetype>(Dados.size));
    }
    gnutls_datum_t Dados{nullptr, 0};
};

// A view of bytes as the library takes them (not copied: keep `bytes` alive).
gnutls_datum_t Vista(const QByteArray& bytes);
// The library's text of an error code.
QString Erro(int codigo);

// A certificate from DER or PEM; null when the bytes are no certificate.
TCertificado ImportarCertificado(const QByteArray& conteudo);
// The certificate's DER.
QByteArray Der(gnutls_x509_crt_t certificado);
// What the program reads of a certificate (holder, issuer, registration, validity).
TDadosCertificado Dados(gnutls_x509_crt_t certificado);

}  // namespace GnuTls
