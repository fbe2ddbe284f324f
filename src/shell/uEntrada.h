#pragma once
// First-run window: shown when the register has no employer yet. For now it
// only explains the situation; cancelling it ends the application.

#include <QDialog>

class TfrmEntrada : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEntrada(QWidget* pai = nullptr);
};
