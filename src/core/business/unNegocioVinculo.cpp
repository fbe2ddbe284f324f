#include "business/unNegocioVinculo.h"

#include "base/unUtilitarios.h"
#include "business/unApoioRegistro.h"
#include "persistence/unSqlLiteral.h"

QString TChaveVinculo::Condicao(const QString& prefixo) const
{
    // Written out in full: a key column of 0 must compare with 0, never with Null.
    return prefixo + QStringLiteral("NU_TIPO_INSO_EMPRA = %1 AND ").arg(Sql::Inteiro(TipoInscricao)) + prefixo
        + QStringLiteral("NU_INSCRICAO = %1 AND ").arg(Sql::Inteiro(Inscricao)) + prefixo
        + QStringLiteral("NU_PIS = %1 AND ").arg(Sql::Inteiro(PIS)) + prefixo
        + QStringLiteral("NU_CATEGORIA = %1 AND ").arg(Sql::Inteiro(Categoria)) + prefixo
        + QStringLiteral("DT_ADMISSAO_VINCULO = ") + Sql::Data(Admissao);
}

QString TChaveVinculo::CondicaoPreparada(const QString& prefixo)
{
    return prefixo + QStringLiteral("NU_TIPO_INSO_EMPRA = ? AND ") + prefixo + QStringLiteral("NU_INSCRICAO = ? AND ")
        + prefixo + QStringLiteral("NU_PIS = ? AND ") + prefixo + QStringLiteral("NU_CATEGORIA = ? AND ") + prefixo
        + QStringLiteral("DT_ADMISSAO_VINCULO = ?");
}

QVariantList TChaveVinculo::Valores() const
{
    using namespace Sql::Valor;
    return {Inteiro(TipoInscricao), Inteiro(Inscricao), Inteiro(PIS), Inteiro(Categoria), Data(Admissao)};
}

QString SqlChaveVinculo(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao,
                        const QString& prefixo)
{
    return TChaveVinculo{tipoInscricao, inscricao, pis, categoria, admissao}.Condicao(prefixo);
}

QString SqlFiltroEmpresaVinculo(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao,
                                const QString& prefixo)
{
    QString filtro;
    if (tipoInscricao != 0) {
        filtro += QStringLiteral(" AND %1NU_TIPO_INSO_EMPRA = %2 AND %1NU_INSCRICAO = %3")
                      .arg(prefixo, Sql::Inteiro(tipoInscricao), Sql::Inteiro(inscricao));
    }
    if (pis != 0) {
        filtro += QStringLiteral(" AND %1NU_PIS = %2 AND %1NU_CATEGORIA = %3 AND %1DT_ADMISSAO_VINCULO = ")
                      .arg(prefixo, Sql::Inteiro(pis), Sql::Inteiro(categoria))
                  + Sql::Data(admissao);
    }
    return filtro;
}

TChaveVinculo TNegocioVinculo::Chave() const
{
    return TChaveVinculo{TipoInscricao, Inscricao, PIS, Categoria, Admissao};
}

void TNegocioVinculo::DefinirChave(const TChaveVinculo& chave)
{
    TipoInscricao = chave.TipoInscricao;
    Inscricao = chave.Inscricao;
    PIS = chave.PIS;
    Categoria = chave.Categoria;
    Admissao = chave.Admissao;
}

void TNegocioVinculo::DefinirChave(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria,
                                   TDateTime admissao)
{
    DefinirChave(TChaveVinculo{tipoInscricao, inscricao, pis, categoria, admissao});
}

QString TNegocioVinculo::ChaveAtual(const QString& prefixo) const
{
    return Chave().Condicao(prefixo);
}

void TNegocioVinculo::CarregarChave()
{
    TipoInscricao = Campo(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger();
    Inscricao = Campo(QStringLiteral("NU_INSCRICAO")).AsInt64();
    PIS = Campo(QStringLiteral("NU_PIS")).AsInt64();
    Categoria = Campo(QStringLiteral("NU_CATEGORIA")).AsInteger();
    Admissao = Registro::Data(Campo(QStringLiteral("DT_ADMISSAO_VINCULO")));
}

void TNegocioVinculo::LimparChave()
{
    TNegocioVinculo::DefinirChave(TChaveVinculo{});
}
