#pragma once
// "Confirmação de Atualização de Saldo Rescisório": after a balance load, the
// links in a movement (participating or closed) whose accounts the bank
// returned; the user picks the ones whose balance is to be updated. A
// participating link takes its new balance and leaves the movement; a link
// whose termination was already sent or processed stays as it is and keeps
// the new balance as information only. The screen says which is which before
// and after saving.
//
// At the keyboard: the window opens on the list, its first row current;
// Space or Enter ticks or clears the current row's box, Alt+T all of them,
// Alt+S saves and Alt+C or Escape cancels. Enter never saves by itself: on a
// button it presses that button, in the list it only ticks.

#include <QDialog>
#include <QList>

#include "files/balance/unArqCargaSaldo.h"

class QCheckBox;
class QKeyEvent;
class TSortStringGrid;

class TfrmConfAtualSaldoRescisorio : public QDialog {
    Q_OBJECT
public:
    // contasGravadas: the accounts the load stored by itself (links outside a movement).
    TfrmConfAtualSaldoRescisorio(const QList<TContaCarga>& contas, int contasGravadas = 0, QWidget* pai = nullptr);

    // Outcome once closed.
    bool Salvou = false;       // the chosen accounts were stored
    bool SemAtualizar = false; // nothing ticked, and the user chose to go on without updating any link
    bool Completas = true;     // every stored account was complete
    bool Cancelado = false;    // "&Cancelar" (or the window closed)
    bool FalhaBanco = false;   // the save failed and was undone
    TResultadoPendentes Resultado;

    // What "&Salvar" does to the link of a row, as the grid's column says it.
    static QString Efeito(int estadoMovimento);

    TSortStringGrid* Grade() const { return m_grade; }
    QCheckBox* SelecionarTodas() const { return m_todas; }

public slots:
    void Salvar();
    void reject() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void MontarTela();
    void InverterMarca(int linha);
    void Preencher();
    void InformarResultado();
    QString Descricao(const TChaveVinculo& chave) const;

    QList<TContaCarga> m_contas;
    int m_contasGravadas = 0;
    QList<TChaveVinculo> m_vinculos;  // one per row
    TSortStringGrid* m_grade = nullptr;
    QCheckBox* m_todas = nullptr;
};
