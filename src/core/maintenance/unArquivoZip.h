#pragma once
// The password-protected zip archives of the backup, through libzip. Entry
// names of an archive being read are never used as paths: each one must be one
// of the names the caller expects, and is written under the caller's own name
// for it inside the caller's folder.

#include <QString>
#include <QStringList>

namespace Zip {

// Writes `arquivos` (full paths) into a new archive at `destino`, each under
// its bare file name, deflated at level 9 and encrypted with the traditional
// zip password scheme. On failure `destino` does not exist afterwards and
// `erro` says why.
bool Compactar(const QString& destino, const QStringList& arquivos, const QString& senha, QString& erro);

// The names of the archive's entries, checked: each must be one of
// `permitidos` (exact, bare names), appear once, and be a plain file (no
// folder, no symbolic link). False with the reason in `erro` otherwise, or
// when the archive cannot be opened.
bool ListarEntradas(const QString& origem, const QStringList& permitidos, QStringList& entradas, QString& erro);

// Checks the archive as ListarEntradas does, then writes each entry into
// `pasta` under its (permitted) name. Nothing is written when the check
// fails; when reading an entry fails (wrong password, damaged data) the files
// written so far are removed. False with the reason in `erro`.
bool Extrair(const QString& origem, const QString& senha, const QStringList& permitidos, const QString& pasta,
             QString& erro);

}  // namespace Zip
