#pragma once
// The background worker of the long file operations: one QThread that runs
// one job, keeps its outcome, has the end handling run on the user-interface
// thread while it waits, and frees the job.

#include <QString>
#include <QThread>
#include <functional>
#include <memory>

#include "files/unTrabalhoArquivo.h"

class TMyThread : public QThread {
    Q_OBJECT
public:
    using TConclusao = std::function<void(TTrabalhoArquivo&, TResultadoExecucao&)>;

    TMyThread(TModoExecucao modo, std::unique_ptr<TTrabalhoArquivo> trabalho,
              TProgressoCompartilhado& progresso, QObject* parent = nullptr);
    ~TMyThread() override;

    // The end handling, run in the thread of `contexto` (the user-interface
    // thread, whose event loop must be running) while the worker waits.
    void DefinirConclusao(QObject* contexto, TConclusao conclusao);

    // Complete once finished() has been emitted. The load pairs with the
    // store that ends run(), an ordering the thread sanitizer can see (it
    // cannot see inside Qt's own wait).
    const TResultadoExecucao& Resultado() const
    {
        (void)m_possuiTrabalho.load(std::memory_order_acquire);
        return m_resultado;
    }
    // The job is still held (it is freed by the worker after the end handling).
    bool PossuiTrabalho() const { return m_possuiTrabalho.load(); }

protected:
    void run() override;

private:
    void ExecutarTrabalho();
    void DesfazerTransacaoAberta();
    void RelatarExcecao(const QString& mensagem, const QString& classe);
    void RodarConclusao();

    TModoExecucao m_modo;
    std::unique_ptr<TTrabalhoArquivo> m_trabalho;
    std::atomic<bool> m_possuiTrabalho;
    TProgressoCompartilhado& m_progresso;
    QObject* m_contexto = nullptr;
    TConclusao m_conclusao;
    TResultadoExecucao m_resultado;
};

// Runs one job on a worker, as the progress screen does, and waits for it in
// a local event loop of the calling thread, on which the end handling runs.
// For runs without a screen: the command-line tool, benchmarks and tests.
TResultadoExecucao ExecutarEAguardar(TModoExecucao modo, std::unique_ptr<TTrabalhoArquivo> trabalho,
                                     TProgressoCompartilhado& progresso, TMyThread::TConclusao conclusao = {});
