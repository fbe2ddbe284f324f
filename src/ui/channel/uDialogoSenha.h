#pragma once
// The password of a digital certificate's file (A1) or the PIN of its token
// (A3), asked when the certificate is opened to sign. What is typed goes to
// the certificate and nowhere else.

#include <QDialog>

#include "base/unMensagem.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TDialogoSenha : public QDialog {
    Q_OBJECT
public:
    explicit TDialogoSenha(const TPedidoSenha& pedido, QWidget* pai = nullptr);

    // Shows it modally; true with the answer in `pedido` when OK was pressed.
    bool Executar(TPedidoSenha& pedido);
    QLineEdit* CampoSenha() const { return m_edtSenha; }

private:
    QLineEdit* m_edtSenha = nullptr;
};
