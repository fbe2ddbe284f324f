#pragma once
// Exact snapshots of the 24 tables a backup covers, and archives built by
// hand for the restore's tests.

#include <QString>
#include <QStringList>
#include <functional>

class TDBUtils;

namespace RetratoBackup {

// Every row of every table of the backup, each column cast to text by the
// engine (amounts with every digit, moments with their fractions), sorted.
QStringList Tabelas(TDBUtils& conexao);

// Extracts `origem` (a backup) into a temporary folder, lets `editar` change
// the files there (full paths by bare name), and writes the folder's files
// into `destino` with the backup's password.
void Refazer(const QString& origem, const QString& destino,
             const std::function<void(const QString& pasta)>& editar);

// Replaces the text of a table file (Windows-1252) in `pasta`.
QString Ler(const QString& pasta, const QString& nome);
void Gravar(const QString& pasta, const QString& nome, const QString& texto);
// Drops the last column and its value from every statement of the workers'
// table file in `pasta`: an archive made before the table gained a column.
void SemUltimaColunaDosEmpregados(const QString& pasta);

}  // namespace RetratoBackup

class BancoTeste;

namespace RetratoBackup {

// The standard register plus `vinculos` more terminated links, each with its
// worker, termination information and a balance complement, and one sent-file
// protocol for every ten links: the size of a large office's register.
void PopularGrande(BancoTeste& banco, int vinculos);

}  // namespace RetratoBackup
