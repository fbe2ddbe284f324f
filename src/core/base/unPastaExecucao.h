#pragma once
// The scratch folder of one run. Two runs started from one program folder
// (two command-line runs, or the window and the command line) never share a
// scratch file: each operation works in a folder of its own under DALK/TEMP,
// made for it (owner-only, with a name no other run can draw) and removed at
// its end. A run holds a lock on a file inside its folder for as long as it
// lives; a folder whose lock nobody holds belongs to a run that was killed,
// and the next run that makes a folder beside it removes it.

#include <QString>
#include <QStringList>

class TPastaExecucao {
public:
    // Makes `<raiz>/<tipo>-<pid>-<random>/` (raiz defaults to DALK/TEMP),
    // after clearing what killed runs left there. Check Valida().
    explicit TPastaExecucao(const QString& tipo, const QString& raiz = QString());
    ~TPastaExecucao();  // removes the folder and everything in it
    TPastaExecucao(const TPastaExecucao&) = delete;
    TPastaExecucao& operator=(const TPastaExecucao&) = delete;

    bool Valida() const { return !m_caminho.isEmpty(); }
    const QString& Caminho() const { return m_caminho; }  // ends with '/'
    QString Arquivo(const QString& nome) const { return m_caminho + nome; }
    // Why it could not be made (empty when it was).
    const QString& Erro() const { return m_erro; }

    // Removes the run folders under `raiz` that no living run holds. Called
    // whenever a run folder is made, and at start-up.
    static void RemoverAbandonadas(const QString& raiz);
    // Removes the folders of the runs still alive in this process and the
    // provisional files they write, for an exit that cannot unwind (a
    // signal): the only cleanup left to it.
    static void RemoverTodasDoProcesso();

private:
    QString m_caminho;
    QString m_erro;
    int m_trava = -1;
};

// A file a run writes outside its folder (an archive beside its
// destination, before it takes its place): named here for as long as it is
// being written, so that an exit that cannot unwind removes it too.
class TArquivoProvisorio {
public:
    explicit TArquivoProvisorio(const QString& caminho);
    ~TArquivoProvisorio();
    TArquivoProvisorio(const TArquivoProvisorio&) = delete;
    TArquivoProvisorio& operator=(const TArquivoProvisorio&) = delete;

private:
    QString m_caminho;
};
