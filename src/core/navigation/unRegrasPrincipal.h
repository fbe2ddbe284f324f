#pragma once
// What the main window offers for the selected node of the navigation tree:
// the items of the tree's pop-up, the "&Arquivo" actions, the movement items
// of "&Editar" and the commands of the frame shown on the right. Plain rules
// over the tab, the node's level and icon and a few counts of the tree; the
// window applies them (and keeps disabled what is not built yet). A command
// offered but not usable carries the reason, told to the clerk as its hint.

#include "navigation/UnArvore.h"

enum class TAbaPrincipal { Cadastro, Movimento };

// Depth of a node: the responsible party, an employer, a link, a pending change.
namespace NivelArvore {
constexpr int Nenhum = -1;
constexpr int Raiz = 0;
constexpr int Empresa = 1;
constexpr int Vinculo = 2;
constexpr int Alteracao = 3;
}  // namespace NivelArvore

// The facts the rules look at. For the root the counts run over the whole
// tree, for an employer over its own link and change entries.
struct TSituacaoSelecao {
    TAbaPrincipal Aba = TAbaPrincipal::Cadastro;
    int Nivel = NivelArvore::Nenhum;
    int Icone = 0;
    bool AlgumLivre = false;         // a link or change entry in state 0
    bool AlgumParticipando = false;  // a link in state 1
    bool AlgumFechado = false;       // a link in state 2 or 3
    bool TemTrabalhadores = false;   // employer: at least one link or change entry
};

struct TEstadoComando {
    bool Visivel = false;
    bool Habilitado = false;
    QString Motivo;  // why a visible command is disabled; empty otherwise
    bool operator==(const TEstadoComando&) const = default;
};

// Commands of the frame on the right: the responsible party's "Alterar" and
// "&Nova Empresa" (as Novo; it has no deletion); the employer's "Alterar", "Excluir" and
// "&Novo Trabalhador"; the worker's "Alterar", "Excluir" and "&Ocorrência
// Saldo"; the complementary data's "&Novo Complemento", "&Salvar" and
// "&Cancelar" (all three as Novo).
struct TComandosFrame {
    bool Alterar = false;
    bool Excluir = false;
    bool Novo = false;
    bool Ocorrencia = false;
    // Why the record's commands that are off are off (its movement state).
    QString Motivo;
    bool operator==(const TComandosFrame&) const = default;
};

struct TRegrasSelecao {
    // The tree's pop-up.
    TEstadoComando PopNovo;
    TEstadoComando PopNovoEmpresa;
    TEstadoComando PopNovoTrabalhador;
    TEstadoComando PopAlterar;
    TEstadoComando PopExcluir;
    TEstadoComando PopImprimirGuia;
    TEstadoComando PopMarcar;
    TEstadoComando PopDesmarcar;
    TEstadoComando PopRetirar;
    TEstadoComando PopSimulacao;
    TEstadoComando PopLocalizar;

    // Actions of "&Arquivo" and the tool bar (always visible).
    TEstadoComando Novo;  // the "&Novo" sub-menu and tool button
    TEstadoComando Empresa;
    TEstadoComando Trabalhador;
    TEstadoComando Alterar;
    TEstadoComando Excluir;

    // Movement items of "&Editar".
    TEstadoComando EdMarcar;
    TEstadoComando EdDesmarcar;
    TEstadoComando EdRetirar;
    TEstadoComando EdSimulacao;

    // The frame that shows the node.
    TComandosFrame Frame;
};

TRegrasSelecao CalcularRegras(const TSituacaoSelecao& situacao);

// The registration as the clerk reads it: "CNPJ 12.345.678/0001-95" or "CEI 123456789012".
QString InscricaoLegivel(int tipo, qint64 inscricao);
// What tells a node apart from another of the same name: an employer's
// registration; a worker's PIS, admission and employer registration; a
// pending change's origin. Empty for an unknown node.
QString DescricaoNo(const TArvore& arvore, int no);

// Level of a node of the tree (NivelArvore::Nenhum for an unknown node).
int NivelNo(const TArvore& arvore, int no);
// The facts of a node as the tree holds them.
TSituacaoSelecao SituacaoSelecao(const TArvore& arvore, int no, TAbaPrincipal aba);
