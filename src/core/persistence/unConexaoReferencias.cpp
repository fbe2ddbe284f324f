#include "unConexaoReferencias.h"

bool TConexaoReferencias::LeSomenteReferencias(const QString& sql)
{
    const QStringView texto = QStringView(sql).trimmed();
    return texto.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
           && texto.contains(QLatin1String("SFGTBT"), Qt::CaseInsensitive)
           && !texto.contains(QLatin1String("SFGTBG"), Qt::CaseInsensitive);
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
    std::unique_ptr<TResultSet> resposta = m_real.OpenQuery(sql);
    resposta->First();
    m_respostas.insert(sql, *resposta);
    return resposta;
}
