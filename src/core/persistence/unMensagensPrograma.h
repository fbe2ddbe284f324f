#pragma once
// The texts of the system's messages as this program ships them, and their
// copy into a database made by an earlier version: a message added or
// reworded since then would otherwise be "Mensagem não encontrada", or lose
// the file name it names.

#include <QMap>
#include <QString>

class TDBUtils;

// The script that makes a new database's message table (db/messages.sql),
// built into the program.
extern const char* const TextoMensagensPrograma;

namespace MensagensPrograma {

// Number and text of every message of `script`, in the form the script
// writes them (one INSERT a line, quotes doubled).
QMap<int, QString> Ler(const QString& script);

// Inserts the messages the database lacks and rewrites those whose text
// differs, in one transaction; what already matches is not written. Returns
// how many rows were written. A database error is logged and leaves the
// table as it was (the messages of the database are still shown).
int Sincronizar(TDBUtils& conexao);

}  // namespace MensagensPrograma
