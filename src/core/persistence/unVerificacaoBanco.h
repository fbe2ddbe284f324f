#pragma once
// Whether the program may work on a database file, checked when it is opened
// (start-up and every command-line tool) before anything reads or writes it.
// A refusal carries a cause a clerk can act on, shown as the second line of
// the start-up box, and the technical detail for the error log.

#include <QString>

class TDBUtils;

struct TRecusaBanco {
    QString Causa;    // for the user; empty when the database may be used
    QString Detalhe;  // for the log

    bool Recusado() const { return !Causa.isEmpty(); }
};

// What is wrong with the database file when the connection could not be
// opened: missing, a folder, no permission, not a database. Judged from the
// file itself and from the engine's message; a generic pointer to the log
// when neither says more. A server path ("host:/path") has no file to look at.
QString CausaFalhaConexao(const QString& caminho, const QString& mensagemMotor);

// What keeps this user from a local database file before the engine is
// asked: missing, a folder, not readable and writable, or a folder on its
// path that lets this user in nowhere (the file may well be there). Empty
// when none holds. Judged by the system's own checks for this process, so a
// user the system lets in everywhere (root) is never refused here.
QString CausaArquivoBanco(const QString& caminho);
// Whether the local file is simply not there (no permission problem on its path).
bool ArquivoBancoAusente(const QString& caminho);

// Why a text file (the configuration file) could not be read.
QString CausaFalhaLeitura(const QString& arquivo);

// Checks the open database: its schema version must be readable and not
// later than the program's, and the reference data the system ships with
// (code lists and messages) must be there. Never changes the database.
TRecusaBanco VerificarBanco(TDBUtils& conexao, const QString& caminho);
