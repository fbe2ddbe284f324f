#pragma once
// The bank's answer to a resend request ("GEP"), played by the stand-in: for
// each requested guide it finds the termination file that carried it and
// puts that file's processed guides in the inbox again ("GRP"); a guide it
// never received is refused in a rejection notice (code 10, guide not found).

#include <QList>
#include <QStringList>

#include "standin/unRespostasBanco.h"

namespace RespostaReenvio {

// The rejection notice (500-character lines) for a request, one record per
// guide with its code ("00" when the guide was found).
QStringList AvisoRejeicao(const QStringList& pedido, const QStringList& codigos, const QDate& hoje);

// The answerer of the table in unRespostasBanco.cpp.
QList<TRespostaBanco> ResponderReenvio(TComponenteLocal& componente, const TArquivoEnviado& enviado,
                                       const TOpcoesResposta& opcoes);

}  // namespace RespostaReenvio
