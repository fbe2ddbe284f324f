#pragma once
// A certificate with its private key, ready to sign what is sent to the bank:
// an A1 opened from its file with the password, or an A3 whose key stays on
// the token (the signature is made there, after the PIN). Passwords and PINs
// are asked through the presenter and never kept here.

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

#include "channel/unCertificadoDigital.h"

class TChaveAssinatura {
public:
    struct TDados;  // the library's handles
    explicit TChaveAssinatura(std::unique_ptr<TDados> dados);
    ~TChaveAssinatura();
    TChaveAssinatura(const TChaveAssinatura&) = delete;
    TChaveAssinatura& operator=(const TChaveAssinatura&) = delete;

    const TDadosCertificado& Certificado() const;
    // A detached CMS (PKCS#7) signature of `dados`, SHA-256, carrying the
    // certificate and the issuers that came with it (DER). Empty, with the
    // refusal in `falha`, when the key refuses to sign.
    QByteArray Assinar(const QByteArray& dados, TFalhaCertificado& falha) const;

private:
    std::unique_ptr<TDados> m_dados;
};

// The largest A1 file read: real ones are a few kilobytes.
inline constexpr qint64 TamanhoMaximoA1 = 1024 * 1024;

// Opens an A1 (PKCS#12, .pfx or .p12). `senhaConhecida` is tried first;
// otherwise a file without a password opens as it is, and one with a
// password asks for it (three times at most). Null with the reason in
// `falha`: the file missing (NaoEncontrado, 0758), not an A1 (Invalido,
// 0755), the password wrong or not given (SenhaNaoConfirmada, 0754 / 0763).
std::unique_ptr<TChaveAssinatura> AbrirA1(const QString& arquivo, const QString& senhaConhecida,
                                          TFalhaCertificado& falha);

// Opens the key of the certificate at `url` on a token reached through the
// PKCS#11 module (empty: the modules the system registers with p11-kit). The
// PIN is asked once: a wrong one is not tried again, so that the token is
// not locked by the program. Null with the reason in `falha`.
std::unique_ptr<TChaveAssinatura> AbrirA3(const QString& modulo, const QString& url, TFalhaCertificado& falha);
