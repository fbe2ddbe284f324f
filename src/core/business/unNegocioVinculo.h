#pragma once
// What the objects that belong to one employment link share: the five key
// columns, read from the current row and written into SQL conditions.

#include <QString>
#include <QVariantList>

#include "base/unDatas.h"
#include "business/unNegocio.h"

// The five columns that identify a link in every table that belongs to it.
struct TChaveVinculo {
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    qint64 PIS = 0;
    int Categoria = 0;
    TDateTime Admissao = DataNula;

    // "<prefixo>NU_TIPO_INSO_EMPRA = 1 AND <prefixo>NU_INSCRICAO = ... AND ..."
    QString Condicao(const QString& prefixo = QString()) const;
    // The same condition with a "?" for each column, for a prepared
    // statement, and the key's values for it in their order.
    static QString CondicaoPreparada(const QString& prefixo = QString());
    QVariantList Valores() const;
    bool operator==(const TChaveVinculo&) const = default;
};

// The same condition from the five values; prefixo names the table alias ("VINC.").
QString SqlChaveVinculo(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao,
                        const QString& prefixo = QString());

// The optional narrowing of a statement over many links: " AND " the
// employer's two columns when tipoInscricao is not 0, then " AND " the link's
// other three when pis is not 0; empty when neither is given.
QString SqlFiltroEmpresaVinculo(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao,
                                const QString& prefixo = QString());

// Base of the business objects keyed by a link (the link itself, its
// termination information, balance complements, accounts and registration
// changes): the key as public fields, as the screens and files fill them.
class TNegocioVinculo : public TNegocio {
public:
    using TNegocio::TNegocio;

    TChaveVinculo Chave() const;
    virtual void DefinirChave(const TChaveVinculo& chave);
    void DefinirChave(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao);

    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    qint64 PIS = 0;
    int Categoria = 0;
    TDateTime Admissao = DataNula;

protected:
    // The condition of the current key.
    QString ChaveAtual(const QString& prefixo = QString()) const;
    // The key columns of the current row (an empty admission is the null date).
    void CarregarChave();
    void LimparChave();
};
