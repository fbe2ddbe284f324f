#pragma once
// The payroll import as the main window and the first-run window start it:
// the file dialog, which takes only an existing "RUVO.re", the progress
// screen running the import (mode 1) with the tree rebuilt at its end, and
// the repair of the vacancy and loan flags afterwards.

#include <QString>
#include <functional>

#include "base/unMensagem.h"
#include "navigation/UnArvore.h"

class QWidget;

// The file dialog of the payroll import, the same wherever it starts.
TPedidoArquivo PedidoArquivoFolha();

// Asks for the file until the user picks a "RUVO.re" that exists or gives up
// (empty answer).
QString EscolherArquivoFolha(const TPedidoArquivo& pedido);

// The whole command; true when the import stored the file. recarregarArvore
// rebuilds the register tree the caller shows (with the gauge's callback).
bool ImportarFolha(QWidget* pai, const TPedidoArquivo& pedido,
                   const std::function<bool(const TProgressoArvore&)>& recarregarArvore);
