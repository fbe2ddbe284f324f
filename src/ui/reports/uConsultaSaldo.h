#pragma once
// The rescission balances the bank returned: employers with their totals,
// and the accounts of one employer.

#include "uConsultaBase.h"

class TfrmConsultaSaldoCarregadoIS : public TfrmConsultaBase {
    Q_OBJECT
public:
    explicit TfrmConsultaSaldoCarregadoIS(QWidget* pai = nullptr);
    // Loads the employers with balances; answers how many.
    int Carregar();
    // The employer balance listing's order: the worker grid's sort.
    QString OrdemContas() const;

protected:
    // The window listing only the employers holding accounts of the PIS.
    TfrmConsultaSaldoCarregadoIS(qint64 pisSelecao, QWidget* pai);
    void Localizar() override;
    void Excluir() override;
    void Imprimir() override;
    bool PodeEntrar(int pagina) override;

private:
    bool CarregarContas(bool forcar = false);
    // Selects the employer's row, opens its accounts and selects the PIS there.
    bool MostrarConta(int tipo, qint64 inscricao, qint64 pis);
    void ExcluirEmpresa();
    void ExcluirConta();

    QString m_empresaCarregada;
    qint64 m_pisSelecao = 0;
};

// "Seleção de Conta Saldo": a PIS held under several employers; the clerk
// picks the employer whose accounts to open.
class TfrmSelecaoConsultaSaldo : public TfrmConsultaSaldoCarregadoIS {
    Q_OBJECT
public:
    explicit TfrmSelecaoConsultaSaldo(qint64 pis, QWidget* pai = nullptr);
    int TipoEscolhido() const { return m_tipo; }
    qint64 InscricaoEscolhida() const { return m_inscricao; }

protected:
    void Selecionar() override;

private:
    int m_tipo = 0;
    qint64 m_inscricao = 0;
};
