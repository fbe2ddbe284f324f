#pragma once
// The office's own account on a Firebird server.
//
// A desk in office mode keeps, beside its database name (DALK/BD/RUVO.FDB):
//   RUVO.FDB.servidor  the server path on its first line; a line
//                      "usuario=NOME" may name the office's account;
//   RUVO.FDB.conta     lines "usuario=" and "senha=", readable by its owner
//                      only, written by the desk once the server accepted
//                      what the clerk typed.
// Scripts give the account as Firebird's own tools take it, in ISC_USER and
// ISC_PASSWORD, which come before both files. Nothing here is ever a value of
// the program: a desk without an account asks for one.

#include <QString>

struct TContaEscritorio {
    QString Usuario;
    QString Senha;

    bool Completa() const { return !Usuario.isEmpty() && !Senha.isEmpty(); }
};

namespace ContaEscritorio {

// "host:/path" or "host/port:path": a database on a server, not a file here.
bool CaminhoServidor(const QString& caminho);

// The two files of a desk, by its database name.
QString ArquivoPonteiro(const QString& arquivoBanco);
QString ArquivoConta(const QString& arquivoBanco);

// What the pointer file says: the server path (empty without a pointer) and
// the office's user (empty when it names none).
struct TPonteiro {
    QString Caminho;
    QString Usuario;
};
TPonteiro LerPonteiro(const QString& arquivoBanco);

// What an account file holds; empty fields when it is missing or unreadable.
// A file others could read is made owner-only again.
TContaEscritorio LerArquivo(const QString& arquivo);
// Writes the account file readable by its owner only, whole or not at all
// (a new file renamed over the old one); false with the reason in `erro`.
bool GravarArquivo(const QString& arquivo, const TContaEscritorio& conta, QString& erro);

// The account with which a desk signs in: the user from ISC_USER, else the
// pointer's, else the account file's; the password from ISC_PASSWORD, else
// the account file's when that file is for the same user.
TContaEscritorio Encontrar(const QString& arquivoBanco);

// Firebird's user names are compared without regard to case.
bool MesmoUsuario(const QString& a, const QString& b);

}  // namespace ContaEscritorio
