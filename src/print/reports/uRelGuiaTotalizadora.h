#pragma once
// The collection guide of an employer: one page per guide, a company copy
// above and a bank copy below, each with the guide's boxes, the digitable
// line in four groups, and on the bank copy the Interleaved 2 of 5 bar code.

#include <QDateTime>
#include <memory>

#include "persistence/unTResultSet.h"
#include "reports/unDadosGuia.h"
#include "uRelatorio.h"

class QObject;

class TRelGuiaTotalizadora : public TRelatorio {
public:
    TRelGuiaTotalizadora();
    TFormatoPagina Formato() const override { return TFormatoPagina::Guia(); }
    void Montar(TCompositor& compositor) override;

    // Loads the headers of the guides of the list, ordered by a column of the
    // header table; answers how many were found.
    int Carregar(const TListaDadoEmpresa& lista, const QString& colunaOrdem);
    // Loads and previews; a list whose guides are not stored shows RE0086
    // and answers false.
    bool ImprimirGuias(const TListaDadoEmpresa& lista, const QString& colunaOrdem, QObject* dono = nullptr);

    static QString TituloGuia();
    QString Nome() const override { return QStringLiteral("Guia de Recolhimento Rescisório do FGTS"); }
    std::optional<TPlanilha> Planilha() override;
    bool TemPlanilha() const override { return true; }

private:
    void DesenharVia(TBanda& banda, double topo, bool viaBanco);
    QString Valor(const QString& coluna) const;

    TListaDadoEmpresa m_lista;
    std::unique_ptr<TResultSet> m_cabecalhos;
    QDateTime m_geradaEm;
    QString m_versao;
};

// A box of a printed form: its caption at the top, its value below.
void CaixaCampo(TBanda& banda, double x, double y, double largura, double altura, const QString& legenda,
                const QString& valor, const TFonteRel& fonteValor, int alinhamento = 0x0001 | 0x0080);
// "70.040-010": a CEP of up to eight digits.
QString FormatarCep(const QString& cep);
