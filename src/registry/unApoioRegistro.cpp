/*
 * Implements the shared register helpers: the before-1900 date rule, the text-to-SQL number
 * conversion, and a transaction that starts and ends only when no transaction was already open.
 */
#include "unApoioRegistro.h"

#include "unErros.h"
#include "unUtilitarios.h"

namespace Registro {

bool DataAnterior1900(TDateTime data)
{
    if (DataAusente(data) || DataInvalidaRegra(data))
        return false;
    // Null and invalid dates were excluded above, so only real dates reach this test, with
    // 01/01/1900 itself counted as before.
    return Datas::Ano(data) < 1900 || data == Datas::Codificar(1900, 1, 1);
}

QString SqlNumeroDeTexto(const QString& texto)
{
    const QString limpo = texto.trimmed();
    // Blank or non-numeric text becomes the SQL literal Null.
    if (limpo.isEmpty() || !Utilitarios().EhNumerico(limpo))
        return QStringLiteral("Null");
    return Utilitarios().SqlInteiro64(Utilitarios().StrParaInteiro64(limpo));
}

TTransacaoLocal::TTransacaoLocal(TDBUtils& conexao)
    : m_conexao(conexao), m_propria(!conexao.InTransaction())
{
    if (m_propria)
        m_conexao.StartTransaction();
}

TTransacaoLocal::~TTransacaoLocal()
{
    // Rolls back only a transaction this object started, has not confirmed and finds still open.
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
    // Marking it done also in the joined case makes a second call, and the destructor, do nothing.
    m_concluida = true;
}

}  // namespace Registro
