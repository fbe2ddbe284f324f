#pragma once
// "Importante": the declaration the closing asks for. Ticking the box only
// enables OK; OK goes on with the closing, Cancelar (or Escape, or closing
// the window) stops it.

#include <QDialog>

class QCheckBox;
class QPushButton;

class TfrmDeclaracaoFechamento : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDeclaracaoFechamento(QWidget* pai = nullptr);

    QCheckBox* Declaracao() const { return m_declaracao; }
    QPushButton* BotaoOK() const { return m_ok; }
    QPushButton* BotaoCancelar() const { return m_cancelar; }

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QCheckBox* m_declaracao;
    QPushButton* m_ok;
    QPushButton* m_cancelar;
};
