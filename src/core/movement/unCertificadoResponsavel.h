#pragma once
// The responsible party's digital certificate, as the certificate window and
// `ruvo-cli certificado` handle it: what the bank's component signs with
// beside the registration in the register, and the demonstration
// certificate made for that registration.

#include <QString>
#include <optional>

#include "channel/unCertificadoDigital.h"

struct TResponsavelCertificado {
    int Tipo = 0;  // 1 CNPJ, 2 CEI
    qint64 Numero = 0;
    QString Nome;
    QString Registro() const;  // "CNPJ 11.222.333/0001-81" or "CEI 123456789012"
};

namespace CertificadoResponsavel {

// The responsible party of the register (state "R" or "A"); none when not
// yet registered. A database error reaches the caller.
std::optional<TResponsavelCertificado> Responsavel();

// True when the certificate carries the responsible party's registration.
bool DoResponsavel(const TDadosCertificado& certificado, const TResponsavelCertificado& responsavel);

// Why a password for a new certificate is refused: "0766" when the two do not
// match, "0767" when it is shorter than 4 characters; empty when accepted.
QString RegraSenha(const QString& senha, const QString& confirmacao);

// Makes a demonstration A1 for the responsible party, protected by `senha`,
// and chooses it; `arquivo` gets where it was kept. Refused with "0765" when
// there is no responsible party.
TFalhaCertificado CriarDemonstracao(const QString& senha, QString& arquivo);

}  // namespace CertificadoResponsavel
