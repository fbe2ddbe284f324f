#pragma once
// An exclusive lock on a file kept in the mailbox folder, held for the
// lifetime of the object. The kernel holds it (flock): a process that dies
// lets it go at once, so there is never a stale lock to judge or take over,
// and a lock that can be had is never refused. Waits up to its time limit
// for another process (or another object of this one) to let it go.

#include <QString>

class TTravaCaixa {
public:
    // How long a change of the mailbox waits for another one to finish.
    static constexpr int EsperaPadrao = 30000;

    TTravaCaixa(const QString& arquivo, int esperaMs = EsperaPadrao);
    ~TTravaCaixa();
    TTravaCaixa(const TTravaCaixa&) = delete;
    TTravaCaixa& operator=(const TTravaCaixa&) = delete;

    bool Obtida() const { return m_descritor >= 0; }

private:
    int m_descritor = -1;
};
