#pragma once
// A file handed to the bank is recorded before the hand-over and forgotten
// once its protocol is committed (or the bank refused it). The record goes
// through the auxiliary connection, which commits it at once: when the
// process dies between the hand-over and the commit of the protocol, the bank
// may hold a file of which the database has no protocol, and this record is
// what still names it. The next closing shows it before sending again.
//
//     EnvioPendente::Registrar(identificador, arquivo, TiposArquivo::Rescisorio);
//     ... send, record the protocol, commit ...
//     EnvioPendente::Esquecer(identificador);

#include <QList>
#include <QString>

#include "base/unDatas.h"

class TDBUtils;

struct TEnvioPendente {
    QString Identificador;  // the file's identifier, as its header holds it
    QString Arquivo;        // the file's name
    int TipoArquivo = 0;
    TDateTime Inicio = DataNula;
};

namespace EnvioPendente {

// Each raises EErro when the record cannot be written; a database without
// the table (an older layout) records nothing. `conexao` defaults to the
// auxiliary connection and must not be inside a transaction.
void Registrar(const QString& identificador, const QString& arquivo, int tipoArquivo, TDBUtils* conexao = nullptr);
void Esquecer(const QString& identificador, TDBUtils* conexao = nullptr);
// The records left of one kind of file, oldest first.
QList<TEnvioPendente> Pendentes(int tipoArquivo, TDBUtils* conexao = nullptr);
// Every record of one kind: the user has seen them and sends again.
void EsquecerTodos(int tipoArquivo, TDBUtils* conexao = nullptr);

}  // namespace EnvioPendente
