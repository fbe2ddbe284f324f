#include "movement/unEscopoMovimento.h"

#include "persistence/unSqlLiteral.h"

QString TEscopoMovimento::Filtro(const QString& prefixo) const
{
    switch (Alcance) {
    case TAlcanceMovimento::Todos:
        return QString();
    case TAlcanceMovimento::Empresa:
        return QStringLiteral(" AND ") + prefixo + QStringLiteral("NU_TIPO_INSO_EMPRA = ") + Sql::Inteiro(TipoInscricao)
            + QStringLiteral(" AND ") + prefixo + QStringLiteral("NU_INSCRICAO = ") + Sql::Inteiro(Inscricao);
    case TAlcanceMovimento::Vinculo:
        return QStringLiteral(" AND ") + Chave.Condicao(prefixo);
    }
    return QString();
}
