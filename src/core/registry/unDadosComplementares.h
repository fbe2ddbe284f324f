#pragma once
// What the complementary-data screens of a link read and write, without a
// window: the balance complements by kind with their totals, the entry,
// alteration and deletion of one complement (each all or nothing, with the
// link's complement sum refreshed in the same transaction), and the choice of
// the bank accounts that make up the link's rescission balance. The screens
// and ruvo-cli run these same operations.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "business/unNegocioVinculo.h"

namespace DadosComplementares {

// The complement kinds (NU_COMPLEMENTO) in the order of their tabs, with the
// prefix of the messages each tab shows.
struct TTipoComplemento {
    int Numero;
    QString Aba;
    QString Prefixo;
    QString LegendaTotal;
};
const std::array<TTipoComplemento, 3>& Tipos();
// The kind of that number; nullptr for a number outside 1 to 3.
const TTipoComplemento* Tipo(int numero);

// Refused: a change to the complements of a link whose movement is closed or
// whose guide was processed.
inline const QString CodigoVinculoFechado = QStringLiteral("0521");

struct TLinhaComplemento {
    int Numero = 0;
    int Ano = 0;
    int Mes = 0;
    double Remuneracao = 0;  // in the currency of the competence
    double Deposito = 0;     // in reais, interest included
    QString Competencia() const;  // "MM/YYYY"
};

// Everything the complements screen shows for one link.
struct TResumo {
    QString Codigo;          // empty when it loaded; "0144" on a database error
    TChaveVinculo Chave;
    QString Empresa;         // registration (CNPJ written with its dots) + " - " + name
    QString Trabalhador;     // formatted PIS + " - " + name
    int EstadoMovimento = 0;
    QList<TLinhaComplemento> Linhas;  // by kind, year and month
    double SaldoBaseJam = 0;          // the balance with the interest the calculation credited
    double DepositoJamRuvo = 0;       // deposits + interest of 406, 407 and 408 as last calculated

    QList<TLinhaComplemento> LinhasDoTipo(int numero) const;
    double Total(int numero) const;
    // A closed link (movement 2 or 3) already carries its calculated deposits.
    bool Fechado() const { return EstadoMovimento == 2 || EstadoMovimento == 3; }
    // The balance + interest, the three kinds' totals and, once closed, the deposits + interest.
    double TotalSaldoBase() const;
};

TResumo Carregar(const TChaveVinculo& chave);

// The outcome of a change: the message number (empty on success), the
// arguments of its text, and the deposit computed.
struct TResultado {
    QString Codigo;
    QStringList Argumentos;
    double Deposito = 0;
    bool Ok() const { return Codigo.isEmpty(); }
};

// What "&Novo Complemento" (and the alteration of a complement) requires:
// an open collection ("0062"), a link that takes complements ("0489") and is
// not closed (CodigoVinculoFechado); "0092" for a link not on file, "0144" on
// a database error.
QString PodeIncluir(const TChaveVinculo& chave);
// The checks of "Adicionar Competência" as typed: month ("0278"), year
// ("0279"), remuneration ("0274"), the competence against the link ("0034",
// "0102", "0395", "0411") and, for a new one, not yet recorded ("0292").
QString ValidarCompetencia(const TChaveVinculo& chave, int numero, const QString& mes, const QString& ano,
                           double remuneracao, bool nova = true);
// Inserts the complement with its computed deposit and refreshes the link's
// sum. A deposit that cannot be computed gives "0372" with the competence
// and the loaded edition date as arguments. Nothing is kept on any failure.
TResultado Incluir(const TChaveVinculo& chave, int numero, const QString& mes, const QString& ano,
                   double remuneracao);
// A new remuneration for a recorded complement: its deposit computed again.
TResultado Alterar(const TChaveVinculo& chave, const TLinhaComplemento& linha, double remuneracao);
// Deletes one complement and refreshes the sum (Null when none is left).
TResultado Excluir(const TChaveVinculo& chave, const TLinhaComplemento& linha);

// ---- The accounts of the rescission balance ---------------------------------------

struct TContaSaldo {
    qint64 NumeroConta = 0;  // the worker's account number at the bank
    bool Batida = false;     // PIS situation 1: already part of the balance
    double Saldo = 0;
};
// The link's accounts (situation 3 left out); "0144" in codigo on a database error.
QList<TContaSaldo> Contas(const TChaveVinculo& chave, QString* codigo = nullptr);
// The balance made of every matched account plus the unmatched ones chosen
// (indexes into contas): nothing chosen "0290"; a matched one chosen "0287".
struct TSomaContas {
    QString Codigo;
    double Valor = 0;
};
TSomaContas SomarContas(const QList<TContaSaldo>& contas, const QList<int>& escolhidas);

}  // namespace DadosComplementares
