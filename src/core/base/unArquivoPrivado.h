#pragma once
// What the program writes about people (logs with names and PIS numbers,
// copies of the bank's files, backups, scratch files) is readable by its
// owner only: files 0600, folders 0700, whatever the process's umask.

#include <QFileDevice>
#include <QString>

class QFile;

namespace Privado {

inline constexpr QFileDevice::Permissions PermissaoArquivo = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions PermissaoPasta =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Makes the folder (and its parents) when missing and leaves the folder
// itself owner-only. False when it does not exist afterwards.
bool CriarPasta(const QString& pasta);
// Makes the folder and the parents that are missing, each owner-only; the
// folders that were there already stay as they are (a shared folder the
// user chose). False when the folder does not exist afterwards.
bool CriarPastasNovas(const QString& pasta);

// Owner-only permissions on an open file (QFile, QSaveFile before its
// commit) or on a path; false when they could not be set.
bool Restringir(QFileDevice& arquivo);
bool Restringir(const QString& caminho);

// Opens a log for appending, creating it owner-only; a log made before this
// rule is narrowed too.
bool AbrirParaAnexar(QFile& arquivo);

// The same for a log that is kept in bounds: once it passes `limite` bytes
// it becomes "<name>.1" (the older ones moving to .2 ... .antigos, the
// oldest dropped) and a new one is begun. The file stays locked against
// the other processes that write it until it is closed.
inline constexpr qint64 LimiteLog = 5 * 1024 * 1024;
inline constexpr int LogsAntigos = 3;
bool AbrirLog(QFile& arquivo, const QString& caminho, qint64 limite = LimiteLog, int antigos = LogsAntigos);

// Moves a finished file to `destino` without ever replacing a file there:
// it takes `destino`, or the first free of "name-2.ext", "name-3.ext"...
// beside it. The name taken, or empty when the move failed (errno tells).
QString MoverSemSubstituir(const QString& origem, const QString& destino);

// The name MoverSemSubstituir would take now: `destino` or its first free
// numbered sibling.
QString NomeLivre(const QString& destino);

// Whether a failed write ran out of space (ENOSPC, or a file-size limit),
// so that the user reads "disco cheio" rather than a generic failure.
bool DiscoCheio(const QFileDevice& arquivo);
bool DiscoCheio(int codigoErro);
// The text the program shows for a full disk, naming the path.
QString TextoDiscoCheio(const QString& caminho);
// The text of a failed write at `caminho`: the full-disk text when that was
// the cause, else the path and the reason (the file's own, or errno's).
QString FalhaGravacao(const QFileDevice& arquivo, const QString& caminho);
QString FalhaGravacao(int codigoErro, const QString& caminho);

}  // namespace Privado
