#pragma once
// SIGTERM, Ctrl-C and a closed terminal end a program of the system promptly,
// whatever it is doing (waiting on the database, reading, writing, showing a
// window). Left to itself the engine inside the process takes SIGTERM and
// SIGINT for its own shutdown and the program goes on, holding its files and
// the operation slot; a session that logs out then has to kill it.
//
// The signals are blocked in every thread and taken by one thread of their
// own, which removes the run's scratch folders and ends the process at once.
// What was not committed never is: the engine rolls back the transaction of a
// process that is gone, exactly as after a kill, which every operation is
// built to survive.

namespace Interrupcoes {

// Call first in main, before any other thread exists, so that every thread
// inherits the blocked signals. `aviso` is the line written to standard
// error when a signal ends the process.
void Tratar(const char* aviso);

}  // namespace Interrupcoes
