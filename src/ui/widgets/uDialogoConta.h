#pragma once
// The office's account on a server: the user (filled in when the desk knows
// it) and the password, typed at a desk's first connection or after the
// server refused what the desk had.

#include <QDialog>

#include "base/unMensagem.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TDialogoConta : public QDialog {
    Q_OBJECT
public:
    explicit TDialogoConta(const TPedidoConta& pedido, QWidget* pai = nullptr);

    // Shows it modally; true with the account in `pedido` when OK was pressed.
    bool Executar(TPedidoConta& pedido);

private:
    void AtualizarOk();

    QLabel* m_lblAviso = nullptr;
    QLineEdit* m_edtUsuario = nullptr;
    QLineEdit* m_edtSenha = nullptr;
    QPushButton* m_btnOk = nullptr;
};
