#pragma once
// First-run window: shown when the register has no establishment yet. It
// offers the ways to start; registering the responsible party by hand embeds
// the responsible-party frame. exec() answers Accepted once a responsible
// party was saved or a payroll file imported, and Rejected when the window
// was cancelled.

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

private:
    // "Importar Folha de Pagamento": accepted once the import stored the file.
    void ImportarFolha();
    void MostrarFrame();
    // That height (the width its contents ask), within the screen, centred.
    void Dimensionar(int altura);
    // Validates, confirms and stores the responsible party; closes on success.
    void SalvarResponsavel();
    void Centralizar();

    TfrmResponsavel* m_frame = nullptr;
    QGroupBox* m_opcoes = nullptr;
    QPushButton* m_voltar = nullptr;
    QPushButton* m_avancar = nullptr;
    QPushButton* m_cancelar = nullptr;
};
