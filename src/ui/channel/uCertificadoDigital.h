#pragma once
// Ferramentas > Certificado Digital: what signs the files sent to the bank,
// and the choice of it: an A1 file (its password asked when it is opened) or
// a certificate on a token or smart card (A3, through a PKCS#11 module; the
// PIN is asked when a file is signed). The window only shows and collects;
// the bank's component opens, checks and keeps the choice.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

class TfrmCertificadoDigital : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCertificadoDigital(QWidget* pai = nullptr);

    // Shows the certificate in use as the component reads it.
    void Mostrar();
    // Asks for an A1 file (through the presenter) into the file field.
    void ProcurarA1();
    // Chooses the A1 file of the field.
    void UsarA1();
    // Asks for a module file into the module field.
    void ProcurarModulo();
    // Lists the tokens of the module and the holders' certificates on each.
    void AtualizarTokens();
    // Chooses the certificate selected in the list.
    void UsarA3();
    void CriarDemonstracao();

    QLabel* Situacao() const { return m_lblSituacao; }
    QLabel* Titular() const { return m_lblTitular; }
    QLineEdit* CampoArquivo() const { return m_edtArquivo; }
    QLineEdit* CampoModulo() const { return m_edtModulo; }
    QTreeWidget* Tokens() const { return m_arvTokens; }
    QTabWidget* Abas() const { return m_abas; }
    QPushButton* BotaoDemonstracao() const { return m_btnDemonstracao; }

private:
    QWidget* CriarAbaA1();
    QWidget* CriarAbaA3();
    // After a choice: says what was chosen, and warns when it is not the
    // responsible party's.
    void Escolhido();

    QLabel* m_lblTitular = nullptr;
    QLabel* m_lblInscricao = nullptr;
    QLabel* m_lblEmissor = nullptr;
    QLabel* m_lblValidade = nullptr;
    QLabel* m_lblOnde = nullptr;
    QLabel* m_lblSituacao = nullptr;
    QTabWidget* m_abas = nullptr;
    QLineEdit* m_edtArquivo = nullptr;
    QLineEdit* m_edtModulo = nullptr;
    QTreeWidget* m_arvTokens = nullptr;
    QPushButton* m_btnUsarA3 = nullptr;
    QPushButton* m_btnDemonstracao = nullptr;
};

// Opens the window modally over `pai`.
void AbrirCertificadoDigital(QWidget* pai);
