#pragma once
// What the readers and writers of the exchange files hand to the background
// worker: the job, its mode and its outcome, and the call that runs a piece
// of a job on the user-interface thread. The worker itself (the thread and
// the end handling of each mode) sits above every exchange, in worker/.

#include <QString>
#include <functional>

#include "files/unProgresso.h"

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

// Runs `funcao` on the application's main thread (the user-interface thread)
// and waits for it: what the bank's component and the windows demand. Runs it
// directly when called there, or when there is no application object.
void NaThreadPrincipal(const std::function<void()>& funcao);
