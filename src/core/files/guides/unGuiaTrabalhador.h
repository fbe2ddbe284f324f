#pragma once
// Guide detail (SFGTBG09_GUIA_INDIVIDUAL): one row per link of a company's
// collection guide, with the link's data as it went to the bank and the twenty
// amounts of its "42" record. Keyed by the guide's digitable line, PIS,
// admission date and category.

#include <QList>
#include <QString>
#include <memory>

#include "base/unDatas.h"
#include "business/unNegocio.h"
#include "persistence/unSqlLiteral.h"

class TRescisao;
class TTrabalhador;
class TVinculo;
struct TChaveVinculo;

class TGuiaTrabalhador : public TNegocio {
public:
    TGuiaTrabalhador();  // the shared connection
    explicit TGuiaTrabalhador(TDBUtils* conexao);
    ~TGuiaTrabalhador() override;

    void Inicializar() override;
    void Limpar() override;
    void CarregarAtual() override;

    // Inserts the detail, or updates every column when its key exists.
    bool GravarGuia();
    // The statement GravarGuia runs, for a caller that runs many of them
    // together, and the columns it writes (each as its SQL literal).
    QString ComandoGravarGuia() const;
    Sql::TColunas ColunasGravadas() const;
    static QString ComandoGravarGuia(const Sql::TColunas& colunas);
    // The same "add or replace" prepared once for many details: its text,
    // with a "?" for each column of ColunasGravadas in their order, and this
    // detail's values for them.
    const QString& ComandoGravarGuiaPreparado() const;
    QVariantList ValoresGravados() const;
    // The detail of one link whose header was paid and processed.
    bool LocalizarQuitada(const TChaveVinculo& chave);
    // The details of the current guide, optionally of some links only
    // (keys as built by ChaveTexto), ordered by a detail column when given.
    bool ListarDaGuia(const QStringList& chaves = {}, const QString& colunaOrdem = QString());
    // PIS, admission (yyyy-mm-dd) and category as one text, the form the
    // link lists of ListarDaGuia take.
    static QString ChaveTexto(qint64 pis, TDateTime admissao, int categoria);

    // The worker, link and termination data of the detail.
    TTrabalhador& Trabalhador() { return *m_trabalhador; }
    TVinculo& Vinculo() { return *m_vinculo; }
    TRescisao& Rescisao() { return *m_rescisao; }

    QString CO_BARRAS;
    double SaldoRescisorio = 0;  // VR_MULTA_RESCISORIA: the fine base sent
    double ValorTotal = 0;       // the twenty amounts added (not stored here)

private:
    QString Colunas() const;
    QString Valores() const;

    std::unique_ptr<TTrabalhador> m_trabalhador;
    std::unique_ptr<TVinculo> m_vinculo;
    std::unique_ptr<TRescisao> m_rescisao;
};
