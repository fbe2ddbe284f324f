#pragma once
// The one transaction scope of the system. Every group of statements that
// must be all or nothing runs inside one:
//
//     TEscopoTransacao transacao(conexao);
//     ... statements ...
//     transacao.Confirmar();
//
// Outside a transaction it starts one, commits it at Confirmar and rolls it
// back when left before. Inside a caller's transaction it takes a SAVEPOINT,
// releases it at Confirmar and rolls back to it when left before, so a failed
// inner step never leaves half its work inside the caller's transaction.
// Errors are never swallowed: they travel to the caller.

#include <QString>
#include <functional>

#include "persistence/unTDBUtils.h"

class TEscopoTransacao {
public:
    explicit TEscopoTransacao(TDBUtils& conexao);
    ~TEscopoTransacao();
    TEscopoTransacao(const TEscopoTransacao&) = delete;
    TEscopoTransacao& operator=(const TEscopoTransacao&) = delete;

    void Confirmar();
    bool Aninhado() const { return m_nivel > 0; }

private:
    void Desfazer() noexcept;

    TDBUtils& m_conexao;
    int m_nivel;  // 0: own transaction; n: savepoint of the n-th nested scope
    bool m_concluido = false;
};

// The save of a screen or an operation that reports failure as false: runs
// `acao` in a scope, keeps its work when it returns true, undoes it when it
// returns false or raises. A raised error is written to LogErro.log before
// false is returned, so the cause is never lost.
// When `codigoFalha` is given, a database failure leaves there the number the
// screen shows: CodigoConflitoEdicao when another desk changed the record,
// CodigoErroBanco for any other database error (empty when acao said false).
bool TudoOuNada(TDBUtils& conexao, const std::function<bool()>& acao, QString* codigoFalha = nullptr);
