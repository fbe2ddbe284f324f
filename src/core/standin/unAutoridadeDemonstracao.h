#pragma once
// The demonstration bank's own certification authority: it issues the A1
// certificates with which a newcomer tries the whole month, and the bank
// trusts it (and any root placed in its trust folder) when it checks what it
// receives. Its key is made on first use and kept owner-only in the
// mailbox folder:
//
//   autoridade/autoridade.crt    its certificate (PEM)
//   autoridade/autoridade.key    its key (PKCS#8, owner-only)
//   confiaveis/                  roots the bank also trusts (*.crt, *.pem, *.cer)
//
// A demonstration certificate is accepted by this bank only.

#include <QByteArray>
#include <QList>
#include <QString>

#include "channel/unEmissaoCertificado.h"

namespace AutoridadeDemonstracao {

// Its name, as certificates show their issuer.
QString Nome();
// How long an A1 it issues is valid, in days.
inline constexpr int DiasValidade = 365;

// The authority of the mailbox at `pasta` (ends with '/'), made when missing.
// Raises EErro when it cannot be kept.
TChaveCertificado Carregar(const QString& pasta);
// Its certificate alone (DER), empty when it was never made.
QByteArray Certificado(const QString& pasta);
QString PastaConfiaveis(const QString& pasta);
// What the bank trusts: the authority (when made) and the trust folder's roots.
QList<QByteArray> Raizes(const QString& pasta);

// An A1 for the registration (kind 1 CNPJ, 2 CEI), valid from an hour ago
// for DiasValidade days, as a PKCS#12 protected by `senha` (empty: open).
QByteArray EmitirA1(const QString& pasta, int tipo, qint64 numero, const QString& titular, const QString& senha);

}  // namespace AutoridadeDemonstracao
