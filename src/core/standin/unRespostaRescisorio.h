#pragma once
// The bank's answer to a termination file ("GER"), played by the stand-in:
// it checks the file as the bank does (layout, order, totals, bar codes) and
// answers with the processed-guides file ("GRP") of the same records, each
// company paid at the given bank and agency; a malformed file gets a
// rejection notice instead, which the processed-guides reader reports.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "standin/unRespostasBanco.h"

namespace RespostaRescisorio {

// The outcome of one termination file: the processed lines, or the notice's
// lines with the reason of the refusal.
struct TResultado {
    bool Aceito = false;
    QStringList Linhas;
    QString Motivo;  // why the file was refused, for the operator
};

// Answers the lines of a termination file as the bank does. `processamento`
// is the bank's processing date (the payment date when invalid).
TResultado Responder(const QStringList& enviadas, const TOpcoesResposta& opcoes,
                     const QDate& processamento = QDate::currentDate());

// Offline (channel switch "N") no bank is reached: the answer to the
// termination file at `enviado` is written at `destino`, the fixed file that
// offline Importar reads, so that the road past a closing can be walked
// without the bank. False, with the cause in the error log, when the sent file
// cannot be read or the answer cannot be written.
bool GravarRespostaOffline(const QString& enviado, const QString& destino);

// The answerer of the table in unRespostasBanco.cpp.
QList<TRespostaBanco> ResponderRescisorio(TComponenteLocal& componente, const TArquivoEnviado& enviado,
                                          const TOpcoesResposta& opcoes);

}  // namespace RespostaRescisorio
