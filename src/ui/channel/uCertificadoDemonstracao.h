#pragma once
// Ferramentas > TIRVA de demonstração > Criar certificado de demonstração: an
// A1 for the responsible party's registration, issued by the demonstration
// bank's own authority and protected by a password the clerk chooses, kept
// owner-only in the data folder and chosen to sign. With it a newcomer tries
// the whole month; it is good for the demonstration bank only.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmCertificadoDemonstracao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCertificadoDemonstracao(QWidget* pai = nullptr);

    // Opens the window when there is a responsible party (CD0765 otherwise);
    // true when a certificate was made.
    static bool Executar(QWidget* pai);
    // Checks the two passwords and makes the certificate; closes on success.
    void Criar();

    QLineEdit* CampoSenha() const { return m_edtSenha; }
    QLineEdit* CampoConfirmacao() const { return m_edtConfirmacao; }
    QPushButton* BotaoCriar() const { return m_btnCriar; }
    QLabel* Explicacao() const { return m_lblExplicacao; }

private:
    QLabel* m_lblExplicacao = nullptr;
    QLineEdit* m_edtSenha = nullptr;
    QLineEdit* m_edtConfirmacao = nullptr;
    QPushButton* m_btnCriar = nullptr;
};
