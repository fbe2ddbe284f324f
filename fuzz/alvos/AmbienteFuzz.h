#pragma once
// What the database-backed targets share: a private copy of the template
// database with the register of the seeds, a presenter that answers every
// question with its default, a stand-in mailbox, and a scratch folder.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "base/unMensagem.h"

class BancoTeste;
namespace Movimento {
class Caixa;
}
class RoteiroInstalado;

namespace AmbienteFuzz {

// Opens the database (and the presenter) once; later calls return it.
BancoTeste& Banco();
// The stand-in mailbox installed as the bank's component.
Movimento::Caixa& Mailbox();
// A scratch folder that lives as long as the environment ("/" at the end).
QString Pasta();
// Writes the bytes to a file of that name in the scratch folder; its path.
QString Gravar(const QString& nome, const QByteArray& bytes);

// Queues the answer to the next question (the default answers the others);
// what is left unasked is forgotten by Desfeito.
void Responder(TBotao botao);

// Runs `acao` inside a transaction that is rolled back afterwards, so that
// every input meets the same register. Forgets what the presenter recorded.
void Desfeito(const std::function<void()>& acao);
// The same for a reader that answers whether it accepted the input.
bool Desfeito(const char* alvo, const std::function<bool()>& leitor);

// An exception that escapes a reader is a fault: this reports it and aborts.
[[noreturn]] void Falha(const char* alvo, const QString& motivo);
// Runs `acao`, turning any escaping exception into Falha.
void SemExcecao(const char* alvo, const std::function<void()>& acao);

void Encerrar();

}  // namespace AmbienteFuzz
