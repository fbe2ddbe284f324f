#pragma once
// "Detalhes do Recolhimento por Empregado": one worker of the simulation
// calculated again, with every component. "&Anterior" and "&Próximo" move
// through the workers of the employer chosen in the simulation.

#include <QDialog>
#include <QHash>
#include <QList>
#include <memory>

#include "movement/unSimulacao.h"

class QLabel;
class QPushButton;
class TCalculo;

class TfrmDetalhesRecolEmp : public QDialog {
    Q_OBJECT
public:
    // Opens the window on one worker; when that worker cannot be calculated
    // the message is shown and the window does not open (false).
    static bool Abrir(const QList<TSimulacaoVinculo>& vinculos, int indice, TDateTime pagamento,
                      QWidget* pai = nullptr);

    TfrmDetalhesRecolEmp(const QList<TSimulacaoVinculo>& vinculos, TDateTime pagamento, QWidget* pai = nullptr);
    ~TfrmDetalhesRecolEmp() override;

    // Calculates and shows the worker at that position; on failure shows the
    // message and keeps what was shown.
    bool Mostrar(int indice);
    int Atual() const { return m_atual; }
    // The text of a labelled value ("lblDeposito406", "lblTotalRecolher", ...).
    QString Texto(const QString& nome) const;

private:
    QLabel* Valor(const QString& nome);
    void Preencher(const TSimulacaoVinculo& vinculo);

    QList<TSimulacaoVinculo> m_vinculos;
    TDateTime m_pagamento;
    int m_atual = -1;
    std::unique_ptr<TCalculo> m_calculo;
    QHash<QString, QLabel*> m_valores;
    QPushButton* m_anterior;
    QPushButton* m_proximo;
};
