#pragma once
// A call run on another thread (the user-interface thread, for a dialog the
// worker needs) while the caller waits for it.

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>

// Runs `funcao` in the thread of `contexto`, whose event loop must be
// running, and returns when it is done; runs it directly when already there.
// The flag makes the hand-back explicit: what the call wrote is visible to
// the caller afterwards, also to thread checkers that cannot see Qt's wait.
inline void ExecutarEAguardar(QObject* contexto, const std::function<void()>& funcao)
{
    if (QThread::currentThread() == contexto->thread()) {
        funcao();
        return;
    }
    std::atomic<bool> feito{false};
    QMetaObject::invokeMethod(
        contexto,
        [&funcao, &feito] {
            funcao();
            feito.store(true, std::memory_order_release);
        },
        Qt::BlockingQueuedConnection);
    (void)feito.load(std::memory_order_acquire);
}
