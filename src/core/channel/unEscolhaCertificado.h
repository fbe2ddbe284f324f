#pragma once
// The certificate chosen to sign what is sent: where it is (the A1 file, or
// the token's module and the certificate's URI) and a copy of the
// certificate itself, which is public, so that its holder and dates are
// known without the password or the token. Never a password or a PIN.
//
// Kept as a small text file, owner-only, replaced whole:
//   midia=A1|A3
//   arquivo=/caminho/do/certificado.pfx
//   modulo=/caminho/do/modulo.so          (empty: the system's modules)
//   url=pkcs11:token=...;id=%01;type=cert
//   -----BEGIN CERTIFICATE-----
//   ...

#include <QByteArray>
#include <QString>

#include "channel/unCertificadoDigital.h"

struct TEscolhaCertificado {
    TMidiaCertificado Midia = TMidiaCertificado::Nenhuma;
    QString Arquivo;  // A1
    QString Modulo;   // A3; empty: the modules the system registers
    QString Url;      // A3
    QByteArray Certificado;  // DER

    bool Vazia() const { return Midia == TMidiaCertificado::Nenhuma; }
};

// False when the file is missing or does not read as a choice.
bool LerEscolha(const QString& caminho, TEscolhaCertificado& escolha);
// Replaces the file at once (a kill never leaves half of it), owner-only.
bool GravarEscolha(const QString& caminho, const TEscolhaCertificado& escolha);
