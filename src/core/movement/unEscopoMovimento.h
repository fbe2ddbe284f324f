#pragma once
// What a movement command acts on: every link, the links of one employer, or
// one link. The tree's root, an employer node and a link node map onto these.

#include <QString>

#include "business/unNegocioVinculo.h"

enum class TAlcanceMovimento { Todos, Empresa, Vinculo };

struct TEscopoMovimento {
    TAlcanceMovimento Alcance = TAlcanceMovimento::Todos;
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    TChaveVinculo Chave;  // a link's

    static TEscopoMovimento Todos() { return {}; }
    static TEscopoMovimento DaEmpresa(int tipo, qint64 inscricao)
    {
        return {TAlcanceMovimento::Empresa, tipo, inscricao, {}};
    }
    static TEscopoMovimento DoVinculo(const TChaveVinculo& chave)
    {
        return {TAlcanceMovimento::Vinculo, chave.TipoInscricao, chave.Inscricao, chave};
    }

    // " AND " the employer's or the link's key columns of the alias; empty for all.
    QString Filtro(const QString& prefixo) const;
};
