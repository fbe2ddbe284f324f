#pragma once
// Issuing certificates: what a certification authority does, for the
// demonstration authority of the bank's stand-in (and the tests, which make
// their certificates at run time). A certificate with a registration carries
// the otherName fields of ICP-Brasil's profile for a company, in its order:
// the responsible person's data, the responsible person's name, the CNPJ and
// the CEI (zeros where the holder has none).

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// A certificate and its private key, both DER (the key as unencrypted PKCS#8).
struct TChaveCertificado {
    QByteArray Certificado;
    QByteArray Chave;
    bool Vazio() const { return Certificado.isEmpty(); }
};

struct TPedidoCertificado {
    QString Titular;      // the common name
    QString Organizacao;  // "O" of the subject; empty: none
    int Tipo = 0;         // 1 CNPJ, 2 CEI; 0: no ICP-Brasil fields at all
    qint64 Numero = 0;
    QString Responsavel;  // the responsible person's name (2.16.76.1.3.2)
    QDateTime ValidoDe;
    QDateTime ValidoAte;
    bool Autoridade = false;  // may issue certificates
    // RSA 2048 as most authorities issue; else an elliptic-curve key (P-256),
    // made in a moment.
    bool Rsa = false;
};

// Issues the certificate; `emissor` empty: signed by its own key (a root).
// Raises EErro when the library refuses (never for a well-formed request).
TChaveCertificado EmitirCertificado(const TPedidoCertificado& pedido, const TChaveCertificado& emissor = {});

// An A1 file (PKCS#12) with the key, its certificate and the issuers in
// `cadeia` (DER). With a password the key and the certificates are
// encrypted (PBES2, AES-256) and sealed (HMAC-SHA256); an empty password
// leaves them open. Raises EErro when the library refuses.
QByteArray CriarPkcs12(const TChaveCertificado& titular, const QList<QByteArray>& cadeia, const QString& senha);
