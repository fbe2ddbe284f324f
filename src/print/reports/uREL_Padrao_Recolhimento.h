#pragma once
// The worker's statement of a guide: one page per guide detail, with the
// employer's and the worker's data, the amounts of the termination deposit
// and, for a paid guide, where and when it was paid.

#include <QStringList>
#include <memory>

#include "persistence/unTResultSet.h"
#include "uRelatorio.h"

class QObject;

class TREL_Padrao_Recolhimento : public TRelatorio {
public:
    TFormatoPagina Formato() const override;
    void Montar(TCompositor& compositor) override;

    // Loads what the statement prints: the guide's header and either the
    // details given (printed as they are, the header reloaded from each row)
    // or the guide's details for the link keys of the list (all of them
    // without a list). Answers how many details will print.
    int Carregar(const QString& chaveGuia, const QStringList* chavesVinculo, std::unique_ptr<TResultSet> detalhes,
                 const QString& colunaOrdem);
    // Loads and previews; nothing to print shows RE0086 and answers false.
    bool ImprimirComprovante(const QString& chaveGuia, const QStringList* chavesVinculo,
                             std::unique_ptr<TResultSet> detalhes, const QString& colunaOrdem,
                             QObject* dono = nullptr);

    QString TituloComprovante() const { return m_titulo; }
    QString Nome() const override { return m_titulo.isEmpty() ? TituloNaoPago() : m_titulo; }
    std::optional<TPlanilha> Planilha() override;
    bool TemPlanilha() const override { return true; }

    static QString TituloPago();
    static QString TituloNaoPago();

private:
    void DesenharDetalhe(TBanda& banda);
    QString Cab(const QString& coluna) const;
    QString Det(const QString& coluna) const;

    std::unique_ptr<TResultSet> m_cabecalho;
    std::unique_ptr<TResultSet> m_detalhes;
    bool m_recarregarCabecalho = true;
    bool m_pago = false;
    QString m_titulo;
    QString m_versao;
};
