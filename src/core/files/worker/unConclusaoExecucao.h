#pragma once
// The end handling of a file job: what the user is told, by mode and outcome,
// once the job has ended. Runs on the user-interface thread while the worker
// waits, with the job's file object still alive. Screens and listings that
// other modules own are reached through the actions below; an empty action
// opens nothing.

#include <QString>
#include <functional>

#include "files/worker/UThread.h"

// Called with the job's outcome once its writes are committed or undone and
// before anything is shown: the exclusive operation's slot goes, so that a
// message box left open on this desk never holds the other desks up.
using TLiberacaoOperacao = std::function<void(const TResultadoExecucao&)>;

struct TAcoesConclusao {
    // Every mode: first of all; the balance load: once its confirmation
    // screen, which still writes, has closed.
    TLiberacaoOperacao LiberarOperacao;
    // Payroll import, "Yes" to 990075: the balance request over the import's lines.
    std::function<void(TTrabalhoArquivo&)> Solicitar;
    // Payroll import and processed guides: prints the load-inconsistency listing of a file kind.
    std::function<void(int tipoArquivo)> ImprimirInconsistencia;
    // Balance load: the confirmation screen for the accounts of links in a
    // movement; it may turn the outcome into a failure ("0253") or a silent end.
    std::function<void(TTrabalhoArquivo&, TResultadoExecucao&)> ConfirmarAtualizacaoSaldo;
    // Balance load, "Yes" to CT0076: the consultation "Consulta Saldo Rescisório".
    std::function<void()> ConsultarSaldoRescisorio;
    // Termination file failure: loads the closing-inconsistency listing and
    // answers whether it has rows; then prints it.
    std::function<bool()> CarregarInconsistenciaFechamento;
    std::function<void()> ImprimirInconsistenciaFechamento;
    // Termination file success: deletes the open collection.
    std::function<void()> ExcluirAbertura;
};

// The bare name of the payroll file: a run that never had a real file chosen.
inline constexpr const char* NomeArquivoFolhaPadrao = "RUVO.re";

void ConcluirExecucao(TModoExecucao modo, TResultadoExecucao& resultado,
                      TTrabalhoArquivo& trabalho, const TAcoesConclusao& acoes,
                      const QString& nomeArquivo);
