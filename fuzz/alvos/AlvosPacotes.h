#pragma once
// Targets of the archives: the index package and the backup (see AlvosFuzz.h).
#include <QByteArray>
#include <QList>

namespace AlvosPacotes {
bool Indices(const QByteArray& entrada);
QList<QByteArray> SementesIndices();
bool Backup(const QByteArray& entrada);
QList<QByteArray> SementesBackup();
bool BackupAntigo(const QByteArray& entrada);
QList<QByteArray> SementesBackupAntigo();
}  // namespace AlvosPacotes
