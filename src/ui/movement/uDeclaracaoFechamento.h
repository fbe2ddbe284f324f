#pragma once
// "Importante": the declaration the closing asks for. The box holds only the
// check box; ticking it closes the box (a short timer notices), closing it
// any other way refuses the closing.

#include <QDialog>
#include <QTimer>

class QCheckBox;

class TfrmDeclaracaoFechamento : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDeclaracaoFechamento(QWidget* pai = nullptr);

    QCheckBox* Declaracao() const { return m_declaracao; }

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QCheckBox* m_declaracao;
    QTimer m_relogio;
};
