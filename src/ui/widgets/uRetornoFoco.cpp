#include "uRetornoFoco.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace {

// A window the clerk works in (not a menu, a hint or a splash).
bool JanelaDeTrabalho(const QWidget* janela)
{
    if (!janela->isWindow())
        return false;
    const Qt::WindowType tipo = janela->windowType();
    return tipo != Qt::Popup && tipo != Qt::ToolTip && tipo != Qt::SplashScreen && tipo != Qt::Desktop;
}

}  // namespace

void TRetornoFoco::Instalar()
{
    QCoreApplication* aplicacao = QCoreApplication::instance();
    if (!aplicacao || aplicacao->findChild<TRetornoFoco*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    aplicacao->installEventFilter(new TRetornoFoco(aplicacao));
}

TRetornoFoco::TRetornoFoco(QObject* pai) : QObject(pai) {}

bool TRetornoFoco::eventFilter(QObject* objeto, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::KeyPress || tipo == QEvent::KeyRelease)
        return Redirecionar(objeto, evento);
    if (tipo != QEvent::WindowActivate && tipo != QEvent::Hide && tipo != QEvent::Show)
        return false;
    auto* janela = qobject_cast<QWidget*>(objeto);
    if (!janela || !JanelaDeTrabalho(janela))
        return false;
    if (tipo == QEvent::WindowActivate)
        Ativada(janela);
    else if (tipo == QEvent::Hide)
        Fechada(janela);
    else
        Aberta(janela);
    return false;
}

void TRetornoFoco::Ativada(QWidget* janela)
{
    // Closed before its activation came through: it is not where the clerk is.
    if (!janela->isVisible())
        return;
    m_janelas.removeAll(janela);
    m_janelas.removeAll(nullptr);
    m_janelas.append(janela);
}

void TRetornoFoco::Aberta(QWidget* janela)
{
    // A window opened while none has the keyboard takes it (the first window
    // of the program, with no window manager to give it).
    QPointer<QWidget> aberta = janela;
    QTimer::singleShot(0, janela, [aberta] {
        QWidget* ativa = QApplication::activeWindow();
        if (aberta && aberta->isVisible() && (!ativa || !ativa->isVisible()))
            aberta->activateWindow();
    });
}

void TRetornoFoco::Fechada(QWidget* janela)
{
    m_janelas.removeAll(janela);
    QPointer<QWidget> destino = Destino(janela);
    if (!destino)
        return;
    // Once the closing is over: then, if nothing took the keyboard, the
    // window the clerk was in takes it back (with its own focused field).
    QTimer::singleShot(0, destino, [destino] {
        QWidget* ativa = QApplication::activeWindow();
        if (!destino || !destino->isVisible() || (ativa && ativa->isVisible()))
            return;
        // A modal window opened meanwhile (the next message) is where the clerk is.
        QWidget* alvo = QApplication::activeModalWidget();
        if (!alvo || !alvo->isVisible())
            alvo = destino;
        alvo->raise();
        alvo->activateWindow();
    });
}

bool TRetornoFoco::Redirecionar(QObject* objeto, QEvent* evento)
{
    auto* widget = qobject_cast<QWidget*>(objeto);
    if (!widget || widget->window()->windowType() != Qt::Popup || widget->window()->isVisible())
        return false;
    QWidget* foco = QApplication::focusWidget();
    if (!foco || foco->window() == widget->window() || !foco->isVisible())
        return false;
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    QKeyEvent copia(tecla->type(), tecla->key(), tecla->modifiers(), tecla->nativeScanCode(),
                    tecla->nativeVirtualKey(), tecla->nativeModifiers(), tecla->text(), tecla->isAutoRepeat(),
                    tecla->count());
    QCoreApplication::sendEvent(foco, &copia);
    evento->accept();
    return true;
}

QWidget* TRetornoFoco::Destino(QWidget* fechada) const
{
    // A modal window still open is where the keyboard must be.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != fechada && modal->isVisible())
        return modal;
    if (QWidget* pai = fechada->parentWidget(); pai && pai->window()->isVisible())
        return pai->window();
    for (auto i = m_janelas.size(); i-- > 0;) {
        QWidget* janela = m_janelas.at(i);
        if (janela && janela != fechada && janela->isVisible())
            return janela;
    }
    return nullptr;
}
