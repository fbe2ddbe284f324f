#pragma once
// "Confirmação de Atualização de Saldo Rescisório": after a balance load, the
// links in a movement (participating or closed) whose accounts the bank
// returned; the user picks the ones whose balance is to be updated, which
// also takes them out of the movement.

#include <QDialog>
#include <QList>

#include "unArqCargaSaldo.h"

class QCheckBox;
class TSortStringGrid;

class TfrmConfAtualSaldoRescisorio : public QDialog {
    Q_OBJECT
public:
    TfrmConfAtualSaldoRescisorio(const QList<TContaCarga>& contas, QWidget* pai = nullptr);

    // Outcome once closed.
    bool Salvou = false;      // the chosen accounts were stored
    bool Completas = true;    // every stored account was complete
    bool Cancelado = false;   // "&Cancelar" (or the window closed)
    bool FalhaBanco = false;  // the save failed and was undone

    TSortStringGrid* Grade() const { return m_grade; }
    QCheckBox* SelecionarTodas() const { return m_todas; }

public slots:
    void Salvar();
    void reject() override;

private:
    void MontarTela();
    void Preencher();

    QList<TContaCarga> m_contas;
    QList<TChaveVinculo> m_vinculos;  // one per row
    TSortStringGrid* m_grade = nullptr;
    QCheckBox* m_todas = nullptr;
};
