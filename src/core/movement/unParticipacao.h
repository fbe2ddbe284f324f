#pragma once
// Participation of links in the open movement: marking (with the pre-check
// questions and the link checks), unmarking, and the removal of a closing or
// a participation. Questions and messages go through the presenter, so a
// screen and the command line answer them alike. The caller refreshes its
// view (the tree) from the links each command reports as changed.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "movement/unEscopoMovimento.h"
#include "movement/unVerificacaoVinculo.h"

class TDBUtils;

enum class TSituacaoComando {
    Concluido,
    NaoModificavel,  // a closed link or an employer whose links are all closed
    SemPagamento,    // no movement open (FE0062)
    Recusado,        // the user answered No
    ErroBanco,       // FE0144: nothing changed
};

// A link that failed the checks, with every code found.
struct TFalhaVinculo {
    TChaveVinculo Chave;
    QString Nome;
    QStringList Codigos;
};

struct TResultadoParticipacao {
    TSituacaoComando Situacao = TSituacaoComando::Concluido;
    int NovoEstado = 0;                // the movement state of the changed links
    QList<TChaveVinculo> Alterados;    // links whose state changed
    QList<TFalhaVinculo> Falhas;       // marking only
};

class TParticipacao {
public:
    explicit TParticipacao(TDBUtils* conexao = nullptr);

    // "Marcar Participação". Links that pass the checks go to state 1; when
    // some failed, FE0224 offers the closing-inconsistency report.
    TResultadoParticipacao Marcar(const TEscopoMovimento& escopo);
    // "Desmarcar Participação": links in state 1 go back to 0.
    TResultadoParticipacao Desmarcar(const TEscopoMovimento& escopo);
    // "Retirar Participação de Movimento" / "&Retirar Fechamento", after the
    // confirmation (default No), which names the files already at the bank
    // and lists what is erased: the closed links of the scope (the link
    // itself, for one link) lose their stored results, balance complements
    // and registration changes and go back to 0, all or nothing. A message
    // tells what was done.
    TResultadoParticipacao Retirar(const TEscopoMovimento& escopo);

    // Yes to FE0224: shows the closing-inconsistency report.
    std::function<void()> ImprimirInconsistencias;

    static const QString TextoNaoModificavel;  // "O item selecionado não pode ser modificado."
    static const QString TextoNadaARetirar;

private:
    bool PreVerificar(const TEscopoMovimento& escopo, QList<TSituacaoVinculo>& vinculos);
    bool NaoModificavel(const TEscopoMovimento& escopo, const QList<TSituacaoVinculo>& vinculos) const;

    TDBUtils& m_conexao;
};
