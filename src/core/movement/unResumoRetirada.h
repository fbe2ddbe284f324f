#pragma once
// What removing a closing takes away, read before it is done: the links that
// leave the movement, the termination files of theirs that the bank already
// holds, and what is erased with them (calculated results, balance
// complements, registration changes). The question before the removal and
// the message after it are written from it, so the clerk knows what goes.

#include <QList>
#include <QString>
#include <QStringList>

#include "base/unDatas.h"
#include "movement/unEscopoMovimento.h"
#include "movement/unVerificacaoVinculo.h"

class TDBUtils;

// " AND " the conditions on a link (columns of `prefixo`, "VINC.") that put it
// among the links a removal takes out: the scope's, and for an employer or
// all of them only the closed ones (states 2 and 3); one link goes whatever
// its state.
QString FiltroRetirados(const TEscopoMovimento& escopo, const QString& prefixo);

// The balance complements of one link.
struct TComplementosVinculo {
    TChaveVinculo Chave;
    QString Nome;
    int Quantidade = 0;   // competences
    double Total = 0;     // their deposits
};

// A termination file at the bank holding some of the links.
struct TArquivoNoBanco {
    QString Protocolo;    // without dots
    TDateTime Envio = DataNula;
    int Vinculos = 0;
};

struct TResumoRetirada {
    int Vinculos = 0;      // links going back out of the movement
    int Participando = 0;  // state 1 (a participation, not a closing)
    int Fechados = 0;      // state 2
    int Processados = 0;   // state 3: the guides came back processed
    QList<TArquivoNoBanco> Arquivos;  // newest first
    QList<TComplementosVinculo> Complementos;
    int Alteracoes = 0;    // registration changes

    // Reads the summary of the links the removal takes out.
    static TResumoRetirada Ler(TDBUtils& conexao, const TEscopoMovimento& escopo,
                               const QList<TSituacaoVinculo>& retirados);

    bool Fechamento() const { return Fechados + Processados > 0; }
    int QuantidadeComplementos() const;
    double TotalComplementos() const;

    // The question asked before (default No) and the message shown after.
    QString Pergunta() const;
    QString Resultado() const;
};
