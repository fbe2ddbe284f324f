#include "unTransacao.h"

#include "unErros.h"

TTransacaoLocal::TTransacaoLocal(TDBUtils& conexao)
    : m_conexao(conexao), m_propria(!conexao.InTransaction())
{
    if (m_propria)
        m_conexao.StartTransaction();
}

TTransacaoLocal::~TTransacaoLocal()
{
    if (m_propria && !m_concluida && m_conexao.InTransaction()) {
        try {
            m_conexao.Rollback();
        } catch (const EErro&) {
            // The error that brought us here is the one the caller needs to see.
        }
    }
}

void TTransacaoLocal::Confirmar()
{
    if (m_propria && !m_concluida)
        m_conexao.Commit();
    m_concluida = true;
}
