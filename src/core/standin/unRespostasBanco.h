#pragma once
// The bank's answers, played by the local stand-in: `ruvo-banco processar`
// (and the tests) look at every file sent to the outbox that has not been
// answered yet and put the bank's answer in the inbox. One answerer per kind
// of sent file, each in its own module; this one keeps the list of answered
// protocols and runs the answerers in turn.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "standin/unComponenteLocal.h"

// What `ruvo-banco processar` takes from its command line.
struct TOpcoesResposta {
    QString Banco = QStringLiteral("104");   // the collecting bank, 3 digits
    QString Agencia = QStringLiteral("00001"); // its agency, 5 digits
    QDate Quitacao;                          // payment date; invalid: the date the file asks for
    int Situacao = 0;                        // account situation for balance answers (0: none forced)
    bool Chaves = false;                     // also answer identification-key occurrences
    QStringList RejeitarPIS;                 // workers whose key is refused
};

// One answer put in the inbox (or one refusal of a sent file).
struct TRespostaBanco {
    QString Protocolo;        // of the sent file being answered
    QString TipoEnviado;      // GER, GES or GEP
    QString TipoResposta;     // GRS, GRR or GRP; empty when nothing was delivered
    qint64 Identificador = 0; // inbox identifier of the answer
    QString Nome;             // name of the answer in the inbox
    QString Descricao;        // one line for the operator: what was answered, or why not
};

namespace RespostasBanco {

// Answers every sent file not yet answered, in the order they were sent, and
// records each as answered (a sent file is answered once; a refusal counts).
QList<TRespostaBanco> ResponderTudo(TComponenteLocal& componente, const TOpcoesResposta& opcoes);

// The answered protocols, kept in saida/respondidos.txt under the mailbox.
bool Respondido(const TComponenteLocal& componente, const QString& protocolo);
void MarcarRespondido(const TComponenteLocal& componente, const QString& protocolo);

}  // namespace RespostasBanco
