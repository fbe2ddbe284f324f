#pragma once
// When a window closes (a listing, a dialog, the progress screen), the
// keyboard goes back to the window the clerk was in before it: the one that
// opened it, or the last one used that is still open. A window opened while
// no window has the keyboard takes it. Without a window
// manager that does it (and with some that do not), nothing would have the
// keyboard, and the clerk's next key would be lost.
//
// Likewise for a popup (a list of suggestions, a calendar, an open list):
// while it is open it holds the keyboard, and the window system tells the
// program that it no longer does only a moment after it closed. A key typed
// in that moment still comes addressed to the closed popup; it goes to the
// widget with the keyboard instead, the one the clerk is typing into.

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

class TRetornoFoco : public QObject {
    Q_OBJECT
public:
    // Once per application; later calls do nothing.
    static void Instalar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    explicit TRetornoFoco(QObject* pai);
    void Ativada(QWidget* janela);
    void Aberta(QWidget* janela);
    void Fechada(QWidget* janela);
    // A key addressed to a popup already closed: handed to the widget with
    // the keyboard. True when it was.
    bool Redirecionar(QObject* objeto, QEvent* evento);
    // The window the keyboard goes back to, or nullptr.
    QWidget* Destino(QWidget* fechada) const;

    // The windows in the order they were last active, the latest at the end.
    QList<QPointer<QWidget>> m_janelas;
};
