#pragma once
// The check the bank makes of a file it receives: a detached CMS (PKCS#7)
// signature, SHA-256, by one certificate whose chain ends at a root it
// trusts, valid now, over exactly the bytes of the file.

#include <QByteArray>
#include <QList>
#include <QString>

#include "channel/unCertificadoDigital.h"

struct TVerificacaoAssinatura {
    bool Valida = false;
    QString Motivo;                 // why not (for the log), empty when valid
    TDadosCertificado Signatario;   // the certificate that signed, when it could be read
};

// `raizes`: the trusted roots, DER or PEM each (unreadable ones are skipped).
TVerificacaoAssinatura VerificarAssinatura(const QByteArray& dados, const QByteArray& assinatura,
                                           const QList<QByteArray>& raizes);
