#pragma once
// All-or-nothing for a group of statements on one connection.

#include "unTDBUtils.h"

// When the connection is already in a transaction the caller owns it and
// this does nothing: the caller commits or rolls back the whole. Otherwise it
// starts one, commits it at Confirmar and rolls it back when left before.
class TTransacaoLocal {
public:
    explicit TTransacaoLocal(TDBUtils& conexao);
    ~TTransacaoLocal();
    TTransacaoLocal(const TTransacaoLocal&) = delete;
    TTransacaoLocal& operator=(const TTransacaoLocal&) = delete;

    void Confirmar();

private:
    TDBUtils& m_conexao;
    bool m_propria;
    bool m_concluida = false;
};
