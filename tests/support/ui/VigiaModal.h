#pragma once
// Drives modal windows in tests: polls for the active modal window and hands
// each new one to an action (by default: cancel the entry window, leave the
// main window with "Sair", press the first button of a message), recording
// the class name of every window it saw.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

class VigiaModal : public QObject {
public:
    using Acao = std::function<void(QWidget*)>;
    explicit VigiaModal(Acao acao = {});

    static void AcaoPadrao(QWidget* janela);

    QStringList Vistas;  // class names, in order of appearance

private:
    void Verificar();

    Acao m_acao;
    QTimer m_timer;
    QList<QPointer<QWidget>> m_tratadas;
};
