#pragma once
// The main window. Creating it applies the start-up upgrades of the database;
// it runs modally until closed. "&Sair" empties the scratch folder and ends
// the connection before closing; closing by the title bar does neither.

#include <QEventLoop>
#include <QMainWindow>

class TfrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmPrincipal(QWidget* pai = nullptr);

    // Shows the window application-modal and returns when it closes.
    void ExecutarModal();

    // The exit command.
    void Sair();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    QEventLoop m_laco;
};
