#pragma once
// The balance load of a fetched balance file: the progress screen in mode 2
// over TArqCargaSaldo, the confirmation screen for the accounts of links in a
// movement, and the register tree rebuilt afterwards. The window of files
// available at the bank calls it with what it fetched.

#include <QByteArray>
#include <functional>

#include "base/unDatas.h"
#include "files/worker/UThread.h"
#include "navigation/UnArvore.h"

class QWidget;

// The end handling's part of mode 2: shows the confirmation screen when the
// load left accounts awaiting confirmation and turns its outcome into the
// run's (cancelled: silent failure; an incomplete account saved: "0253").
void ConfirmarAtualizacaoSaldo(QWidget* pai, TTrabalhoArquivo& trabalho, TResultadoExecucao& resultado);

// Loads a balance file's content; the run's outcome (Sucesso when the load
// was complete). Without a reloader the tree model is rebuilt on its own.
TResultadoExecucao CarregarSaldoRescisorio(QWidget* pai, const QByteArray& conteudo, TDateTime dataGeracao,
                                           const std::function<bool(const TProgressoArvore&)>& recarregarArvore = {});
// Whether a load went through: complete, or partial with what it could store
// stored (its findings in the listing), and not left in the confirmation
// screen. Its file then no longer waits to be imported.
bool CargaSaldoConcluida(const TResultadoExecucao& resultado);
