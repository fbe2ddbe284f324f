#include "standin/unTravaCaixa.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cerrno>

#include "base/unArquivoPrivado.h"

TTravaCaixa::TTravaCaixa(const QString& arquivo, int esperaMs)
{
    if (!Privado::CriarPasta(QFileInfo(arquivo).absolutePath()))
        return;
    // The lock file stays in place; only the lock on it comes and goes.
    const int descritor = ::open(QFile::encodeName(arquivo).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descritor < 0)
        return;
    // Each object opens the file anew: two objects of one process exclude
    // each other as two processes do.
    const QDeadlineTimer prazo(esperaMs);
    int pausa = 1;
    for (;;) {
        if (::flock(descritor, LOCK_EX | LOCK_NB) == 0) {
            m_descritor = descritor;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        if (prazo.hasExpired())
            break;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(pausa, std::max<qint64>(1, prazo.remainingTime()))));
        pausa = std::min(pausa * 2, 20);
    }
    ::close(descritor);
}

TTravaCaixa::~TTravaCaixa()
{
    // Closing lets the lock go.
    if (m_descritor >= 0)
        ::close(m_descritor);
}
