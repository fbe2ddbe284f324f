#pragma once
// Signing a connection in, the same way for the window, ruvo-cli and
// ruvo-banco.
//
// A file path (embedded engine): the system's own account, whose password the
// engine inside the process does not check; what it may do is what the file
// grants it.
// A server path: the office's own account (unContaEscritorio.h), never a
// value of the program. The wire must be encrypted (TIbxUtils refuses it
// otherwise).

#include <QString>

class TIbxUtils;

namespace AcessoBanco {

// Connects `conexao` to its DatabasePath. `arquivoBanco` is the desk's
// database name (DALK/BD/RUVO.FDB), beside which the pointer and the account
// file live. On a server, a missing or refused account is asked through the
// presenter when `perguntar` is set, again and again until the server accepts
// it (it is then kept in the account file) or the clerk gives up (false);
// without `perguntar` it raises EBancoDados saying what to do. Any other
// failure raises as Connect does.
bool Conectar(TIbxUtils& conexao, const QString& arquivoBanco, bool perguntar);

// A second connection to the same database signed in as `primeira` is.
void ConectarComo(TIbxUtils& conexao, const TIbxUtils& primeira);

// The engine's refusal of a user name or password.
bool ContaRecusada(const QString& mensagemMotor);

// What a command-line tool opens for `--db CAMINHO`: a server path as given;
// the database name of a desk in office mode (a pointer beside it), the
// server the pointer names, as that desk's window does; otherwise the file.
// `Banco` is the desk's database name for the account files.
struct TDestino {
    QString Caminho;
    QString Banco;
};
TDestino DestinoFerramenta(const QString& caminho);

}  // namespace AcessoBanco
