#pragma once
// The bank's rejection notice: what comes back instead of a processed-guides
// file when the bank refused a file or a resend request. Lines of 500
// characters: a header (0), one record per refused guide (1) with its
// rejection code, and a trailer (9) with their count. Every format problem is
// finding 385; each known rejection code records its own message.

#include <QStringList>

#include "UnArquivo.h"

class TProgresso;

class TArqReeenvioRejeitado : public TArquivo {
public:
    // `tipoArquivo`: the caller's file kind, under which the findings go.
    TArqReeenvioRejeitado(int tipoArquivo, TDBUtils* conexao = nullptr);

    void Inicializar() override {}
    void Limpar() override {}

    // Reads Linhas. True when the notice is well formed and every rejection
    // code is known; CodigoMensagem then holds the message of the first
    // rejection ("0385" on a format problem, empty when nothing was refused).
    bool Processar(TProgresso& progresso);

    // The message number of a rejection code ("01" ... "16"); 0 when unknown.
    static int MensagemRecusa(const QString& codigo);

    int Rejeicoes = 0;  // guides refused by the notice
};
