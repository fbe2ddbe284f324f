#include "persistence/unConflitoEdicao.h"

#include "persistence/unTDBUtils.h"

namespace ConflitoEdicao {

bool EhConflito(const QString& mensagemEngine)
{
    return mensagemEngine.contains(QLatin1String("update conflicts with concurrent update"), Qt::CaseInsensitive)
        || mensagemEngine.contains(QLatin1String("lock conflict"), Qt::CaseInsensitive)
        || mensagemEngine.contains(QLatin1String("deadlock"), Qt::CaseInsensitive);
}

qint64 VersaoRegistro(TDBUtils& conexao, const QString& tabela, const QString& condicao)
{
    auto dados = conexao.OpenQuery(QStringLiteral("SELECT RDB$RECORD_VERSION FROM ") + tabela
                                   + QStringLiteral(" WHERE ") + condicao);
    return dados->IsEmpty() ? 0 : dados->Field(0).AsInt64();
}

void ExigirVersao(TDBUtils& conexao, const QString& tabela, const QString& condicao, qint64 versaoLida)
{
    if (versaoLida == 0)
        return;
    const qint64 atual = VersaoRegistro(conexao, tabela, condicao);
    if (atual != versaoLida)
        throw EConflitoEdicao(QStringLiteral("%1 mudou desde a leitura (versão %2, agora %3)")
                                  .arg(tabela)
                                  .arg(versaoLida)
                                  .arg(atual));
}

}  // namespace ConflitoEdicao
