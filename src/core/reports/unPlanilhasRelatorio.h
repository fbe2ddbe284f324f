#pragma once
// Every listing and consultation as a spreadsheet table: the rows the printed
// listing shows, from the same loaded data, one row per printed row (a
// worker, an account, a finding, a guide), with the employer of a group
// repeated on each of its rows so that a row stands on its own when sorted or
// filtered. Captions are the listing's own; identifiers are text as the
// listing writes them; amounts, dates and counts are typed.

#include <QList>
#include <QString>

#include "persistence/unTResultSet.h"
#include "reports/unDadosGuia.h"
#include "reports/unPlanilha.h"

class TContaSaldoTrabalhador;
class TEmpresa;

namespace Planilhas {

// The employers in the database (TEmpresa after ListarEmpresas).
TPlanilha Empresas(TEmpresa& empresas);
// The workers with their links (Listagem::Trabalhadores), of the chosen
// employers or of all; one row per distinct link, as the listing prints them.
TPlanilha Trabalhadores(TResultSet& dados, const QList<qint64>& empresas, bool todas);
// The confirmed registration changes (Listagem::AlteracoesCadastrais).
TPlanilha AlteracoesCadastrais(TResultSet& dados);
// The inconsistencies of a file kind (TInconsistencia::Listar's rows); the
// closing's leave out the record and the line. `edital`: the edict date the
// messages 201 and 372 are completed with.
TPlanilha Inconsistencias(TResultSet& dados, int tipoArquivo, TDateTime edital);
// The balance accounts with occurrences (Listagem::OcorrenciasSaldo): one row
// per occurrence line, and one for an employer whose own account has one.
TPlanilha OcorrenciasSaldo(TResultSet& dados);
// An employer's balances (TContaSaldoTrabalhador after CarregarEmpresa).
TPlanilha SaldoEmpresa(TContaSaldoTrabalhador& contas, int tipo, qint64 inscricao, const QString& razaoSocial);
// The balances of every employer that has any, by name: the month's balances
// in one sheet, as the balance consultation lists them employer by employer.
TPlanilha SaldosDasEmpresas();
// The files sent: termination files (types 3 and 9) and balance requests
// (type 7) from Listagem::ArquivosEnviados, resend requests (type 6) from
// Listagem::SolicitacoesReenvio.
TPlanilha ArquivosEnviados(TResultSet& dados);
TPlanilha SolicitacoesSaldo(TResultSet& dados);
TPlanilha SolicitacoesReenvio(TResultSet& dados);
// The identification-key occurrences of a file (Listagem::OcorrenciasChave):
// a row per worker the listing prints, and one per employer without any.
TPlanilha OcorrenciasChave(TResultSet& dados);
// The collection guides (Guia::Cabecalhos) with their totals and workers from the list.
TPlanilha Guias(TResultSet& cabecalhos, const TListaDadoEmpresa& lista);
// The worker statements: the guide details (Guia::Detalhes) with their grid of amounts.
TPlanilha DetalhesGuia(TResultSet& detalhes);

}  // namespace Planilhas
