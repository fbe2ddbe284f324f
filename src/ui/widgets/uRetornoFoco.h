#pragma once
// When a window closes (a listing, a dialog, the progress screen), the
// keyboard goes back to the window the clerk was in before it: the one that
// opened it, or the last one used that is still open. A window opened while
// no window has the keyboard takes it. Without a window
// manager that does it (and with some that do not), nothing would have the
// keyboard, and the clerk's next key would be lost.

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
    // The window the keyboard goes back to, or nullptr.
    QWidget* Destino(QWidget* fechada) const;

    // The windows in the order they were last active, the latest at the end.
    QList<QPointer<QWidget>> m_janelas;
};
