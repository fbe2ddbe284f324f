#pragma once
// Sends a stored termination file again: its lines as they were sent, each
// company with a new bar code and the header with a new control number,
// through the bank's component; the new protocol (file type 9), its guides,
// send rows and lines are recorded in one transaction once the bank accepted.

#include <QString>

#include "base/unDatas.h"

struct TResultadoNovaTransmissao {
    bool Enviado = false;   // the bank accepted and everything was recorded
    int Resultado = -1;     // of the send call; -1 when it was not called
    QString Protocolo;      // the new protocol (dots removed)
};

// Shows its own messages with the prefix "AE" (0306 without stored lines,
// the certificate's and the scratch folder's refusals, the send refusals,
// 0005 after the commit, 0530 naming the protocol when recording failed).
TResultadoNovaTransmissao NovaTransmissao(const QString& protocolo, TDateTime envio);
