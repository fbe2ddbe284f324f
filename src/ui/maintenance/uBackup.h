#pragma once
// The backup and restore dialogs: they only collect the archive's name, show
// the status and the system's messages; the work is TBackup's.

#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// The two-text dialog both commands share: picture, texts, status line,
// gauge, "&Avançar" and "&Cancelar".
class TfrmDialogoBackup : public QDialog {
    Q_OBJECT
public:
    QPushButton* btnAvancar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QLabel* lblStatus = nullptr;
    QProgressBar* pbProgresso = nullptr;

protected:
    TfrmDialogoBackup(const QString& titulo, const QString& texto1, const QString& texto2, QWidget* pai);
    void Status(const QString& texto);
    void Ocupado(bool ocupado);
    // Creates the backup folder; false (after 0137) when it cannot be created.
    bool CriarPastaBackup();
    virtual void Avancar() = 0;
};

class TfrmBackup : public TfrmDialogoBackup {
    Q_OBJECT
public:
    explicit TfrmBackup(QWidget* pai = nullptr);

protected:
    void Avancar() override;
};

class TfrmRestaurarBackup : public TfrmDialogoBackup {
    Q_OBJECT
public:
    // modo 0: the current layout; 1: "Restaurar Backup versão 1.3.3".
    // `aoRestaurar` rebuilds what shows the register (the main window's
    // tree, or the tree model before the main window exists).
    TfrmRestaurarBackup(int modo, std::function<void()> aoRestaurar, QWidget* pai = nullptr);

protected:
    void Avancar() override;

private:
    int m_modo;
    std::function<void()> m_aoRestaurar;
};
