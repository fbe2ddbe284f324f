#pragma once
// Two desks on one database: a record changed by another desk between the
// moment this desk read it and the moment it saves. Firebird reports its
// own write conflicts (update conflict, deadlock, lock conflict); a save that
// starts after the other desk committed is caught by comparing the version
// of the row read with the one stored now. Either way nothing is written and
// the screen shows CodigoConflitoEdicao instead of the plain database error.

#include <QString>

#include "base/unErros.h"

class TDBUtils;

// The database-error message with the sentence about the other user.
inline const QString CodigoConflitoEdicao = QStringLiteral("0590");

class EConflitoEdicao : public EBancoDados {
public:
    using EBancoDados::EBancoDados;
    QString NomeClasse() const override { return QStringLiteral("EConflitoEdicao"); }
};

namespace ConflitoEdicao {

// True when the engine's message says that another transaction changed or
// holds the row.
bool EhConflito(const QString& mensagemEngine);

// The version of one row (the number of the transaction that wrote it); 0
// when there is no such row. `condicao` is the WHERE text without "WHERE".
qint64 VersaoRegistro(TDBUtils& conexao, const QString& tabela, const QString& condicao);

// Raises EConflitoEdicao when the row is no longer the version read (a
// version 0 means "not read": nothing is checked).
void ExigirVersao(TDBUtils& conexao, const QString& tabela, const QString& condicao, qint64 versaoLida);

}  // namespace ConflitoEdicao
