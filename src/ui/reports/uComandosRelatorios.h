#pragma once
// The report commands the main window and the other screens start: each
// opens its window or listing with the hourglass while it loads and reports
// an empty result as its Part says. Every database error reaches the global
// error handler.

#include "business/unNegocioVinculo.h"

class QWidget;

namespace ComandosRelatorios {

void RelatorioEmpresas(QWidget* dono);
void RelatorioTrabalhadores(QWidget* dono);      // through the employer selection
void RelatorioAlteracaoCadastral(QWidget* dono);
void RelatorioInconsistencia(int tipo, QWidget* dono);  // 3: the closing listing
void RelatorioOcorrenciaSaldo(QWidget* dono);
// The current link's balance occurrences; false when it has none (the worker
// screen then shows its own message).
bool OcorrenciaSaldoVinculo(const TChaveVinculo& vinculo, QWidget* dono);
void ConsultaOcorrenciaChave(QWidget* dono);     // RE0087 when there is no file
void ConsultaGuias(QWidget* dono);               // the guide filter
void ConsultaSaldo(QWidget* dono);               // SR0178 when there is no balance
// "Imprimir Guia Processada": the link's paid guide statement, FE0434 when none.
void ImprimirGuiaProcessada(const TChaveVinculo& vinculo, QWidget* dono);

}  // namespace ComandosRelatorios
