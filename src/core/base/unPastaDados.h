#pragma once
// Where the program's folders are. A portable copy keeps everything beside the
// host program, as it always did: DALK/, the logs, the copies and backups. An
// installed program's folder is read-only, so its data lives in the user's
// own folder and its shipped files in the package's share folder. Every path
// of the program and of the tools starts from PastaDados::Escolher.
//
// Folders returned here end with '/'.

#include <QString>

namespace PastaDados {

// The folder of the host program `ruvo`: the running program's own folder, or
// the folder above it when the host is there (a build tree builds the tools
// into tools/ below the host).
QString PastaPrograma();

// A portable copy: the program's folder holds DALK/.
bool Portatil(const QString& pastaPrograma);

// The user's own data folder: $XDG_DATA_HOME/RUVO/, or ~/.local/share/RUVO/
// when that is unset or not an absolute path.
QString PastaUsuario();

// The data folder of a program in `pastaPrograma`: that folder itself for a
// portable copy, otherwise the user's own folder.
QString Escolher(const QString& pastaPrograma);

// The folder of the shipped read-only files (database scripts, pictures, the
// guide under docs/): the program's folder for a portable copy (and for a
// build tree), the share folder of an installed package.
QString ArquivosPrograma(const QString& pastaPrograma);

// The same for the running program (the help window finds the guide there).
QString ArquivosPrograma();

// The path of a helper program of the system (ruvo-dbinit): beside the
// running program, beside the host, or in a build tree's tools/ (beside the
// host's folder or the running program's, a test's). Empty when there is none.
QString Auxiliar(const QString& nome);

// Called first by the program and by each tool. When FIREBIRD_LOCK is unset,
// the embedded engine keeps its lock files in a folder of the user's own,
// /tmp/ruvo-firebird-UID: the engine's default, /tmp/firebird, belongs to
// whoever made it first, often the database server's account, and then no
// other user's program can open a database. The folder is the same whatever
// the environment says (a desktop session and a scheduled job differ in
// XDG_RUNTIME_DIR and TMPDIR): programs that have one database file open at
// once share it through these lock files, and two folders for one file would
// let them damage it. A folder that is not the user's own alone is not used
// (the default stays). `base` is for the tests.
void PrepararTravasMotor(const QString& base = QStringLiteral("/tmp"));

// The three below live in unPastaDadosPreparacao.cpp (they use the system's
// paths, which ruvo-dbinit does not have).

// The user's data folder (Sistema::PastaHost) made ready for use: what is
// missing of it is created and nothing that exists is touched: the folder and
// DALK/ with BD/, TEMP/ and _img/ (new ones readable by the user only) and
// DALK.ini with the default switches; with `banco`, also the database, made by
// ruvo-dbinit, unless DALK/BD/RUVO.FDB.servidor names a server. A first start
// stopped half way is completed by the next one; two at once make one
// database. Returns what failed, empty on success.
QString Preparar(bool banco);

// Where a save dialog starts (a report exported to PDF): the data folder of a
// portable copy, which is the program's own folder, as always; the user's
// home for an installed program, whose data folder is out of sight.
QString PastaSugerida(const QString& pastaPrograma);

// Start-up of the program and of the tools: Sistema::PastaHost becomes the
// data folder of the host program; the user's folder is prepared (Preparar),
// a portable copy is never changed. Returns what failed.
QString Iniciar(bool banco);

}  // namespace PastaDados
