#pragma once
// What several benchmarks share: their clocks, a presenter that answers every
// question silently, and the closing as the screen runs it.

#include <QElapsedTimer>
#include <QStringList>

#include "base/unMensagem.h"

namespace ApoioBench {

double Segundos(const QElapsedTimer& relogio);
// Processor time of the whole process (every thread, the embedded engine's
// included): what the run costs whatever else the machine is doing.
double SegundosProcessador();

// Answers every question with its default button, silently.
class TApresentadorSilencioso : public TApresentadorMensagem {
public:
    TBotao Mostrar(const QString& texto, TTipoMensagem, const TBotoes& botoes, TBotao padrao) override;
    void MostrarCaixa(const QString&, const QString& texto, TTipoMensagem) override;
    QStringList Mostradas;
};

// The closing as the screen runs it, on the worker, with its end handling;
// false (with what was shown on standard error) when it did not complete.
bool Fechar(TApresentadorSilencioso& apresentador);

}  // namespace ApoioBench
