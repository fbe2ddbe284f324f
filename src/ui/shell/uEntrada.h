#pragma once
// First-run window: shown when the register has no establishment yet. It
// offers the ways to start: loading the index package (which a payroll
// import needs), importing a payroll file, registering the responsible party
// by hand (the embedded responsible-party frame) or restoring a backup.
// exec() answers Accepted once a responsible party was saved, a payroll file
// imported or a backup restored, and Rejected when the user chose to leave.
//
// The keyboard: "&Avançar" has it when the window opens, and Enter there (or
// on an option, or in a field of the form) runs the chosen option. The
// options are one group: Tab and Shift+Tab enter it at the chosen option, and
// the arrows choose the one before or after it. Enter on "&Voltar" or
// "&Cancelar" with the keyboard presses that button.

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TfrmResponsavel;

class TfrmEntrada : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEntrada(QWidget* pai = nullptr);
    ~TfrmEntrada() override;

    // "&Avançar": the chosen option's next step.
    void Avancar();
    // "&Voltar": back to the options.
    void Voltar();

    // The embedded frame, created on first use (null before).
    TfrmResponsavel* FrameResponsavel() const { return m_frame; }

    QRadioButton* rbCarregarIndices = nullptr;
    QRadioButton* rbImportarFolha = nullptr;
    QRadioButton* rbCadastrarResponsavel = nullptr;
    QRadioButton* rbRestaurarBackup = nullptr;
    QRadioButton* rbRestaurarBackupAntigo = nullptr;

    // Heights of the window with the options and with the form.
    static constexpr int AlturaOpcoes = 324;
    static constexpr int AlturaFormulario = 430;

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

    // "&Cancelar" and Escape: leaving ends the program, so it asks first.
    void reject() override;

private:
    // "Carregar Pacote de Índices": the import of "Ferramentas" > "Carga" >
    // "Índices do FGTS"; the window stays, with the payroll option chosen.
    void CarregarIndices();
    // "Importar Folha de Pagamento": accepted once the import stored the file.
    // Without an index edition it says to load the index package first.
    void ImportarFolha();
    // The option a start needs first: the index package until one is loaded.
    void EscolherOpcaoInicial();
    void MostrarFrame();
    // That height (the width its contents ask), within the screen, centred.
    void Dimensionar(int altura);
    // Validates, confirms and stores the responsible party; closes on success.
    void SalvarResponsavel();
    void Centralizar();

    TfrmResponsavel* m_frame = nullptr;
    bool m_saidaConfirmada = false;  // Escape over typed data already asked
    QGroupBox* m_opcoes = nullptr;
    QPushButton* m_voltar = nullptr;
    QPushButton* m_avancar = nullptr;
    QPushButton* m_cancelar = nullptr;
};
