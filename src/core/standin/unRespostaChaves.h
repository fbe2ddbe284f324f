#pragma once
// The identification-key occurrences the bank returns after processing a
// termination file ("GRR"), played by the stand-in: a header for the
// responsible party, per employer of the file a record and per worker a
// record with the key with which the fund is withdrawn. A worker named in
// TOpcoesResposta::RejeitarPIS gets no key but the reason instead.

#include <QDate>
#include <QList>
#include <QStringList>

#include "standin/unRespostasBanco.h"

namespace RespostaChaves {

// The occurrence lines (500 characters, no line end) for the lines of an
// accepted termination file. `processamento` dates the keys.
QStringList Ocorrencias(const QStringList& enviadas, const TOpcoesResposta& opcoes,
                        const QDate& processamento = QDate::currentDate());

// Puts the occurrence file of a termination file in the inbox.
TRespostaBanco Entregar(TComponenteLocal& componente, const TArquivoEnviado& enviado,
                        const QStringList& enviadas, const TOpcoesResposta& opcoes);

}  // namespace RespostaChaves
