#pragma once
// What the printed guides read: the guide headers (SFGTBG08_GUIA_TOTALIZADORA)
// and details (SFGTBG09_GUIA_INDIVIDUAL) as detached result sets, the list of
// guides the consultation hands to the guide report, and the items printed
// from the stored digitable line.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "business/unNegocioVinculo.h"
#include "persistence/unTResultSet.h"

// One guide to print: its key (the 48-digit digitable line), its total to
// collect and its number of workers.
struct TDadoEmpresa {
    QString Chave;
    double Total = 0;
    int Trabalhadores = 0;
};
using TListaDadoEmpresa = QList<TDadoEmpresa>;

namespace Guia {

// The 44-digit bar code of a digitable line: the line without its four block
// check digits (positions 12, 24, 36 and 48).
QString CodigoBarrasDaLinha(const QString& linha);
// The guide's identifier: positions 28-44 of its bar code, trimmed.
QString Identificador(const QString& linha);
// The digitable line in four groups of 12 digits.
QStringList GruposLinha(const QString& linha);
// "001/0123-4": the bank with three digits, the agency with "-" before its
// last digit, six characters.
QString BancoAgencia(const QString& banco, const QString& agencia);
// A registration written by kind: 1 through the CNPJ pattern, 2 as 12 digits.
QString InscricaoGuia(int tipo, qint64 numero);
// A link key of a guide detail as the statement's list holds it: PIS, the
// admission date as "yyyy-mm-dd" and the category.
QString ChaveDetalhe(qint64 pis, TDateTime admissao, int categoria);

// The sum of the twenty amounts of a detail, each counted as 0 when null, for
// the detail alias given ("IND.").
QString SomaValores(const QString& prefixo);

// The financial grid of a guide detail (a row of Detalhes): five lines by the
// four components of the termination amounts.
struct TGradeValores {
    // "Remuneração/Saldo", "Depósito", "JAM", "Encargos", "Contrib.Social".
    static const QStringList& Linhas();
    // "Mês Anterior a Rescisão", "Mês Rescisão", "Aviso Prévio Indenizado", "Multa Rescisória".
    static const QStringList& Componentes();
    double Valor[5][4] = {};
    // What falls to the worker: the deposits and their interest.
    double Trabalhador() const;
    // What the employer owes: every line but the pay.
    double Empresa() const;
};
TGradeValores GradeValores(const TResultSet& detalhe);

// ---- Queries (a database error reaches the caller) --------------------------------------
// The headers of the guides of the list, ordered by a column of the header table.
std::unique_ptr<TResultSet> Cabecalhos(const TListaDadoEmpresa& lista, const QString& colunaOrdem);
// One header.
std::unique_ptr<TResultSet> Cabecalho(const QString& chave);
// The details of a guide, joined with their header: all of them, or those
// whose key (ChaveDetalhe) is in the list; ordered by a detail column when given.
std::unique_ptr<TResultSet> Detalhes(const QString& chave, const QStringList* chavesVinculo,
                                     const QString& colunaOrdem);
// The details of a link whose guide is paid and processed.
std::unique_ptr<TResultSet> DetalhesQuitados(const TChaveVinculo& vinculo);
// Every stored guide (of one employer when tipo > 0) as the guide report's
// list, ordered by employer and key: total and number of workers from its details.
TListaDadoEmpresa ListaGuias(int tipo = 0, qint64 inscricao = 0);

}  // namespace Guia
