#pragma once

#include "ImpressaoQt.h"
// Shared data of the worker and link tests: employers, a worker whose link
// passes every rule, and small helpers to read the database back.

#include <QString>
#include <ostream>

#include "BancoTeste.h"
#include "DadosVinculo.h"
#include "base/unDatas.h"
#include "registry/unTrabalhador.h"
#include "registry/unVinculo.h"


namespace Fixture {

// Besides the company and the household, a building site (CEI, FPAS 515).
constexpr qint64 CeiObra = 500111222337LL;
// Another valid PIS number.
inline const QString Pis3 = QStringLiteral("20012345673");

// The three employers, a consignee institution "90001", and the reference
// rows the valid link relies on (whatever the shipped lists hold).
void PrepararBanco(BancoTeste& banco);

// A worker of category 1 at the company, with a link that passes every rule.
void PreencherValido(TTrabalhador& trabalhador, const QString& pis = Pis1);

// Saves a valid worker with its link and returns the link key.
TChaveVinculo IncluirValido(const QString& pis = Pis1, TDateTime admissao = Dia(2010, 3, 1));

// The number of rows of a table whose NU_PIS is the given one.
qint64 Linhas(BancoTeste& banco, const QString& tabela, const QString& pis);

// Every table that holds rows of a link, with the worker table last.
extern const char* const TabelasDoVinculo[8];

// Gives a link one row in every table that belongs to it (account, complement,
// registration change, loan, replacement), as the deletion has to clear them.
void PreencherTabelasDoVinculo(BancoTeste& banco, const TChaveVinculo& chave);

}  // namespace Fixture
