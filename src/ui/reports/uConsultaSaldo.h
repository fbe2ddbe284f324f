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
    void Localizar() override;
    void Excluir() override;
    void Imprimir() override;
    bool PodeEntrar(int pagina) override;

private:
    bool CarregarContas(bool forcar = false);
    void ExcluirEmpresa();
    void ExcluirConta();

    QString m_empresaCarregada;
};
