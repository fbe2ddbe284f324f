#pragma once
// Employers, workers and dates the worker and link tests share, and small
// helpers to write employers and count a link's rows.

#include <QString>

#include "BancoTeste.h"
#include "base/unDatas.h"
#include "registry/unVinculo.h"

namespace Fixture {

// Employers: a company (CNPJ, FPAS 515) and a household (CEI, FPAS 868).
constexpr qint64 Cnpj = 11222333000181LL;
constexpr qint64 CeiDomestico = 123456789010LL;
inline const QString NomeEmpresa = QStringLiteral("COMERCIO D'OESTE LTDA");
// Valid PIS numbers.
inline const QString Pis1 = QStringLiteral("12034567899");
inline const QString Pis2 = QStringLiteral("17098765439");

inline TDateTime Dia(int ano, int mes, int dia) { return Datas::Codificar(ano, mes, dia); }

// A register row of SFGTBG02_EMPRESA with only what a link needs: the FPAS and the state.
void Empregador(BancoTeste& banco, int tipo, qint64 inscricao, int fpas, const QString& nome,
                const QString& estado = QStringLiteral("E"));

// The number of rows of a table that belong to the link.
qint64 Linhas(BancoTeste& banco, const QString& tabela, const TChaveVinculo& chave);

}  // namespace Fixture
