#pragma once
// The identification-key occurrence files the bank returned: files,
// their employers and the employers' workers.

#include "uConsultaBase.h"

class TfrmConsultaOcorrenciaChaveIdentificacao : public TfrmConsultaBase {
    Q_OBJECT
public:
    explicit TfrmConsultaOcorrenciaChaveIdentificacao(QWidget* pai = nullptr);
    int Carregar();  // the number of files

protected:
    void Localizar() override;
    void Excluir() override;
    void Imprimir() override;
    bool PodeEntrar(int pagina) override;

private:
    void CarregarEmpresas();
    void CarregarTrabalhadores();
    // Selects the employer of the file holding that PIS, then the worker.
    bool LocalizarPis(qint64 pis);
    int ArquivoAtual() const;
    QString Ordem() const;
};
