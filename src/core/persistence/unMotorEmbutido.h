#pragma once
// The engine inside the process, set up so that several programs share one
// database file: the window, ruvo-cli and ruvo-banco may work on the same
// register at once (each in its own transactions), as they do on a server.
//
// The engine reads its configuration once, from the folder named by the
// FIREBIRD variable, before the first connection. Left to the system's
// configuration it opens a file for one process only, and a second program
// is refused ("Database already opened with engine instance, incompatible
// with current"). So before the first connection the process points FIREBIRD
// at a folder of its own (in the user's cache) whose configuration shares
// the file between processes through the engine's lock table.
//
// A FIREBIRD already set by whoever started the program is kept: every
// program started from this one (ruvo-cli from a test, gfix from the kill
// harness) inherits the same configuration, which is what sharing needs.

#include <QString>

namespace MotorEmbutido {

// Prepares the folder and sets FIREBIRD, once per process; later calls do
// nothing. On failure (no writable cache, no engine where the build found
// it) FIREBIRD is left alone and the engine keeps the system's configuration:
// everything works, one process at a time. Never raises.
void Preparar();

// The folder that FIREBIRD names after Preparar (empty when it was left alone).
QString Raiz();

// Builds the configuration folder at `destino` from the engine's own folder
// `raizSistema` (plugins, messages, character sets). True when the folder is
// complete. Exposed for the tests.
bool MontarRaiz(const QString& destino, const QString& raizSistema);

}  // namespace MotorEmbutido
