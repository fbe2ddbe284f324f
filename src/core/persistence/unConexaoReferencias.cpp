#include "persistence/unConexaoReferencias.h"

#include "persistence/unSqlLiteral.h"

bool TConexaoReferencias::LeSomenteReferencias(const QString& sql)
{
    // The system's statements name their tables in capitals; a read asked
    // otherwise is simply not kept.
    const QStringView texto = QStringView(sql).trimmed();
    return texto.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) && texto.contains(QLatin1String("SFGTBT"))
           && !texto.contains(QLatin1String("SFGTBG"));
}

std::unique_ptr<TResultSet> TConexaoReferencias::Guardar(const QString& chave, std::unique_ptr<TResultSet> resposta)
{
    resposta->First();
    if (m_respostas.size() >= LimiteRespostas)
        m_respostas.clear();
    m_respostas.insert(chave, *resposta);
    return resposta;
}

std::unique_ptr<TResultSet> TConexaoReferencias::OpenQuery(const QString& sql)
{
    if (!LeSomenteReferencias(sql))
        return m_real.OpenQuery(sql);
    const auto guardada = m_respostas.constFind(sql);
    if (guardada != m_respostas.constEnd()) {
        ++m_acertos;
        return std::make_unique<TResultSet>(*guardada);
    }
    return Guardar(sql, m_real.OpenQuery(sql));
}

std::unique_ptr<TResultSet> TConexaoReferencias::OpenPrepared(const QString& sql, const QVariantList& valores)
{
    if (!LeSomenteReferencias(sql))
        return m_real.OpenPrepared(sql, valores);
    // Kept under the statement it runs, values in place.
    const QString chave = Sql::ComValores(sql, valores);
    const auto guardada = m_respostas.constFind(chave);
    if (guardada != m_respostas.constEnd()) {
        ++m_acertos;
        return std::make_unique<TResultSet>(*guardada);
    }
    return Guardar(chave, m_real.OpenPrepared(sql, valores));
}
