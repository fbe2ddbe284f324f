#pragma once
// The background worker of the long file operations: one QThread that runs
// one job, keeps its outcome, has the end handling run on the user-interface
// thread while it waits, and frees the job.

#include <QString>
#include <QThread>
#include <functional>
#include <memory>

#include "unProgresso.h"

// The operations that run on the worker; 5 is not used.
enum class TModoExecucao {
    Nenhum = 0,
    Folha = 1,               // payroll import
    CargaSaldo = 2,          // balance load
    ChaveIdentificacao = 3,  // identification-key occurrences
    RetornoGuia = 4,         // returned processed guides
    Rescisorio = 6,          // termination file of a closing
};

// One long file operation, wrapping its file object.
class TTrabalhoArquivo {
public:
    virtual ~TTrabalhoArquivo() = default;
    // The whole job, on the worker thread; true on success. It checks
    // progresso.Cancelado() before each line and returns false when set.
    virtual bool Executar(TProgresso& progresso) = 0;
    // Four-digit code of the job's last failure (empty when none).
    virtual QString CodigoMensagem() const = 0;
    // The balance load's validity flag; other jobs have none.
    virtual bool ArquivoValido() const { return true; }
};

struct TResultadoExecucao {
    bool Sucesso = false;
    bool Cancelado = false;      // cancelled and not successful: nothing is shown
    bool Excecao = false;        // the job ended by an exception
    bool ArquivoValido = true;   // copied from the job in the balance load
    QString CodigoResultado;     // four-digit code of the failure, by mode
};

// A job aborted because a message number is missing from the message table.
inline constexpr const char* CodigoMensagemInexistente = "0396";

// The code a failed job leaves to its end handling: the key-occurrence and
// processed-guide loads keep "0396" (message missing from the table) and turn
// any other code into "0209"; the termination file leaves none.
QString CodigoResultadoModo(TModoExecucao modo, const QString& codigoTrabalho);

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

// Runs `funcao` on the application's main thread (the user-interface thread)
// and waits for it: what the bank's component and the windows demand. Runs it
// directly when called there, or when there is no application object.
void NaThreadPrincipal(const std::function<void()>& funcao);

// Runs one job on a worker, as the progress screen does, and waits for it in
// a local event loop of the calling thread, on which the end handling runs.
// For runs without a screen: the command-line tool, benchmarks and tests.
TResultadoExecucao ExecutarEAguardar(TModoExecucao modo, std::unique_ptr<TTrabalhoArquivo> trabalho,
                                     TProgressoCompartilhado& progresso, TMyThread::TConclusao conclusao = {});
