#pragma once
// Certificates made at run time for the tests (no key is ever committed): an
// authority of the tests' own, holders' certificates with or without the
// ICP-Brasil fields, A1 files, and an A3 token simulated by SoftHSM2 in a
// private folder.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include "channel/unEmissaoCertificado.h"

namespace CertificadosTeste {

// An authority that no bank trusts until its root is placed in the trust folder.
TChaveCertificado Autoridade();
// A company's certificate from that authority (kind 0: no ICP-Brasil fields),
// valid from `de` to `ate` (UTC; by default an hour ago to a year ahead).
TChaveCertificado Emitir(int tipo, qint64 numero, const QDateTime& de = {}, const QDateTime& ate = {},
                         bool rsa = false);
// Writes an A1 (PKCS#12) of that certificate, with the authority, and returns its path.
QString GravarA1(const QString& caminho, const TChaveCertificado& titular, const QString& senha);
// Places the tests' authority in the stand-in's trust folder (the mailbox at `pastaCaixa`).
void ConfiarNaAutoridade(const QString& pastaCaixa);
// A self-signed certificate made by certtool from a template (for encodings
// the program never writes); the PEM text.
QByteArray CertificadoCerttool(const QString& modelo);
// The key in PEM, as the token tools take it.
QByteArray ChavePem(const QByteArray& pkcs8);

}  // namespace CertificadosTeste

// A token with one certificate and its key, simulated by SoftHSM2: its
// configuration and storage in a private folder named by SOFTHSM2_CONF for
// this process (and the programs it starts).
class TokenTeste {
public:
    static constexpr const char* Pin = "1234";
    explicit TokenTeste(const TChaveCertificado& titular, const QString& rotulo = QStringLiteral("TOKEN RUVO"));
    ~TokenTeste();
    bool Pronto() const { return m_pronto; }
    QString Erro() const { return m_erro; }
    // The certificate's pkcs11: URI.
    QString UrlCertificado() const { return m_url; }
    // SoftHSM2's module file, for the tests that name it.
    static QString ModuloSoftHsm();

private:
    QTemporaryDir m_pasta;
    QByteArray m_confAnterior;
    bool m_pronto = false;
    QString m_erro;
    QString m_url;
};
