#pragma once
// How a long file job reports its progress and learns that the user cancelled.
// The job runs on the worker thread; whoever shows the progress reads it from
// the user-interface thread, so every implementation is safe across threads.

#include <atomic>

class TProgresso {
public:
    virtual ~TProgresso() = default;

    virtual void DefinirMaximo(int maximo) = 0;
    // One unit done; `crescer` also grows the maximum by one (work found on the way).
    virtual void AvancarProgresso(bool crescer = false) = 0;
    // 1 to 4: step n is running; 5 to 8: step n - 4 is done.
    virtual void MarcarEtapa(int etapa) = 0;
    // Read by the job before each line; once true it stays true.
    virtual bool Cancelado() const = 0;
    // Called once the bank has accepted a file: from then on the job can no
    // longer be cancelled. Returns false when a cancel came first.
    virtual bool DesabilitarCancelamento() = 0;
};

// For runs without a screen (command-line tools, tests of a job alone):
// reports go nowhere and the job is never cancelled.
class TProgressoNulo : public TProgresso {
public:
    void DefinirMaximo(int) override {}
    void AvancarProgresso(bool) override {}
    void MarcarEtapa(int) override {}
    bool Cancelado() const override { return false; }
    bool DesabilitarCancelamento() override { return true; }
};

// The state a progress screen shows. The worker writes it, the screen polls
// it; plain atomics, no locks. The gauge and the step images only have to be
// shown eventually, so a reader may see position and maximum from slightly
// different moments.
class TProgressoCompartilhado : public TProgresso {
public:
    // Bits of Etapas(): bit n-1 = step n running, bit n+3 = step n done.
    static constexpr int PrimeiraEtapa = 1;
    static constexpr int UltimaEtapa = 4;
    static bool EtapaExecutando(int etapas, int etapa) { return etapas & (1 << (etapa - 1)); }
    static bool EtapaConcluida(int etapas, int etapa) { return etapas & (1 << (etapa + 3)); }

    void DefinirMaximo(int maximo) override;
    void AvancarProgresso(bool crescer = false) override;
    void MarcarEtapa(int etapa) override;
    bool Cancelado() const override;
    bool DesabilitarCancelamento() override;

    // Back to the state of a new run: nothing done, cancellable.
    void Reiniciar();
    // The user's cancel; refused (false) once cancelling was disabled or the
    // job had already ended.
    bool Cancelar();
    // The job has returned: a later cancel can no longer change its outcome.
    void EncerrarCancelamento();
    bool CancelamentoPermitido() const;

    int Maximo() const { return m_maximo.load(std::memory_order_relaxed); }
    int Posicao() const { return m_posicao.load(std::memory_order_relaxed); }
    int Etapas() const { return m_etapas.load(std::memory_order_relaxed); }

private:
    enum Cancelamento { Permitido, Pedido, Desabilitado };

    std::atomic<int> m_maximo{0};
    std::atomic<int> m_posicao{0};
    std::atomic<int> m_etapas{0};
    std::atomic<int> m_cancelamento{Permitido};
};
