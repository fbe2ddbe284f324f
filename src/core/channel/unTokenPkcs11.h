#pragma once
// Tokens and smart cards (A3 certificates) reached through a PKCS#11 module:
// by default the modules the system registers with p11-kit (those its proxy
// module offers: the token maker's module installed by its package), or one
// module file chosen by the user. One module is in use at a time in a process.

#include <QList>
#include <QString>

#include "channel/unCertificadoDigital.h"

struct TTokenPkcs11 {
    QString Url;  // pkcs11: URI
    QString Rotulo;
    QString Fabricante;
    QString Modelo;
    QString Serie;
};

struct TCertificadoToken {
    QString Url;  // pkcs11: URI of the certificate object
    TDadosCertificado Dados;
};

// How the default module is named to the user.
QString NomeModuloPadrao();

// Makes `modulo` the one in use (empty: the system's). False with the reason
// in `falha` when it cannot be loaded.
bool PrepararModuloPkcs11(const QString& modulo, TFalhaCertificado& falha);

// Lets the modules go: the next call loads them again and sees the tokens
// and readers plugged in since (and a module's configuration changed since).
void ReiniciarModuloPkcs11();

// The tokens present (trust stores left out).
QList<TTokenPkcs11> ListarTokens(const QString& modulo, TFalhaCertificado& falha);
// The holders' certificates on one token (those of authorities left out);
// read without the PIN.
QList<TCertificadoToken> ListarCertificadosToken(const QString& modulo, const QString& urlToken,
                                                 TFalhaCertificado& falha);
// The certificate at `url`, read without the PIN; empty with the reason in
// `falha` when the token or the certificate is not there.
TDadosCertificado LerCertificadoToken(const QString& modulo, const QString& url, TFalhaCertificado& falha);
// The URI of the private key that goes with the certificate at `url` (the
// same token and identifier).
QString UrlChavePrivada(const QString& urlCertificado);
