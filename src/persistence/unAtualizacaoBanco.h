#pragma once
// Start-up upgrades of the data dictionary and the repair of the vacancy and
// loan flags. Failures of an upgrade step are swallowed (the next step is tried).

#include <QString>

class TDBUtils;

class TAtualizacaoBanco {
public:
    explicit TAtualizacaoBanco(TDBUtils& conexao) : m_conexao(conexao) {}

    // Current version: CO_VERSAO_SISTEMA of the row with the latest date, trimmed.
    QString VersaoAtual();
    // The three upgrade steps, in order, each re-reading the version.
    void AplicarAtualizacoes();
    // Clears IC_REPOSICAO_VAGAS and, when the loan data is incomplete, IC_CONSIGNADO.
    void RepararIndicadores();

private:
    void Passo1();
    void Passo2();
    void Passo3();

    TDBUtils& m_conexao;
};
