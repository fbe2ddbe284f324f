#include "files/unProgresso.h"

void TProgressoCompartilhado::DefinirMaximo(int maximo)
{
    m_maximo.store(maximo, std::memory_order_relaxed);
}

void TProgressoCompartilhado::AvancarProgresso(bool crescer)
{
    if (crescer)
        m_maximo.fetch_add(1, std::memory_order_relaxed);
    m_posicao.fetch_add(1, std::memory_order_relaxed);
}

void TProgressoCompartilhado::MarcarEtapa(int etapa)
{
    if (etapa >= 1 && etapa <= 4) {
        m_etapas.fetch_or(1 << (etapa - 1), std::memory_order_relaxed);
    } else if (etapa >= 5 && etapa <= 8) {
        const int passo = etapa - 4;
        // Done and no longer running, in one step so a reader never sees neither.
        int atual = m_etapas.load(std::memory_order_relaxed);
        int novo;
        do {
            novo = (atual | (1 << (passo + 3))) & ~(1 << (passo - 1));
        } while (!m_etapas.compare_exchange_weak(atual, novo, std::memory_order_relaxed));
    }
}

bool TProgressoCompartilhado::Cancelado() const
{
    return m_cancelamento.load() == Pedido;
}

bool TProgressoCompartilhado::DesabilitarCancelamento()
{
    int esperado = Permitido;
    return m_cancelamento.compare_exchange_strong(esperado, Desabilitado) || esperado == Desabilitado;
}

void TProgressoCompartilhado::Reiniciar()
{
    m_maximo.store(0);
    m_posicao.store(0);
    m_etapas.store(0);
    m_cancelamento.store(Permitido);
}

bool TProgressoCompartilhado::Cancelar()
{
    int esperado = Permitido;
    return m_cancelamento.compare_exchange_strong(esperado, Pedido) || esperado == Pedido;
}

void TProgressoCompartilhado::EncerrarCancelamento()
{
    int esperado = Permitido;
    m_cancelamento.compare_exchange_strong(esperado, Desabilitado);
}

bool TProgressoCompartilhado::CancelamentoPermitido() const
{
    return m_cancelamento.load() == Permitido;
}
