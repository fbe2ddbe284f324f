#pragma once
// Start-up upgrades of the data dictionary and the repair of the vacancy and
// loan flags. Failures of an upgrade step are swallowed (the next step is tried).

#include <QString>
#include <QStringList>
#include <optional>

// VersaoPrograma: the schema version this program was made for. A database of
// a later version is refused: the program would not know its tables.
#include "unPrograma.h"

class TDBUtils;

// Compares two version texts component by component as numbers, so "2.0.10"
// is above "2.0.7"; when one is the start of the other, the shorter is below
// ("2.0" < "2.0.0"). Surrounding spaces are ignored. Negative, zero or
// positive as a is below, equal to or above b; nothing when either is not
// made of numbers separated by dots.
std::optional<int> CompararVersoes(const QString& a, const QString& b);

class TAtualizacaoBanco {
public:
    explicit TAtualizacaoBanco(TDBUtils& conexao) : m_conexao(conexao) {}

    // Current version: CO_VERSAO_SISTEMA of the row with the latest date, trimmed.
    QString VersaoAtual();
    // The three upgrade steps, in order, each re-reading the version; then the
    // message texts of this program.
    void AplicarAtualizacoes();
    // Clears IC_REPOSICAO_VAGAS and, when the loan data is incomplete, IC_CONSIGNADO.
    void RepararIndicadores();

private:
    void Passo1();
    void Passo2();
    void Passo3();

    // Version in [desde, ate), compared as versions; false when it cannot be read.
    bool VersaoNaFaixa(const QString& desde, const QString& ate);
    // All statements in one transaction; on failure it is rolled back and false returned.
    bool ExecutarEmTransacao(const QStringList& comandos);
    // Each statement as its own transaction, stopping at the first failure.
    bool ExecutarUmAUm(const QStringList& comandos);

    TDBUtils& m_conexao;
};
