#pragma once
// Balance complements (SFGTBG07_COMPLEMENTO_SALDO): remunerations of past
// competences whose deposits are missing from the worker's balance. Each
// complement's deposit is computed here from the category's rate, the currency
// of its time and the interest index of the loaded edition; their sum
// (VR_DEPOSITO_CMPLO_SALDO of SFGTBG06) feeds the rescission fine base.

#include <QString>
#include <memory>

#include "base/unDatas.h"
#include "business/unNegocioVinculo.h"

class TTabelaAliquotas;

class TComplementoSaldo : public TNegocioVinculo {
public:
    TComplementoSaldo();  // the shared connection
    explicit TComplementoSaldo(TDBUtils* conexao);
    ~TComplementoSaldo() override;

    void Inicializar() override;
    void Limpar() override;
    void CarregarAtual() override;

    // ---- Loading -----------------------------------------------------------------
    // The link with its complements (by number, year and month), or with those
    // of one complement number. The link's dates and movement are held even when
    // it has no complement; true when at least one complement was loaded. A
    // database error leaves "0144" and returns false.
    bool CarregarComplementos(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao);
    bool CarregarComplemento(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao,
                             int numero);
    // Whether the current row holds a complement (a link without any loads as one empty row).
    bool TemComplemento() const { return !NumeroComplemento.isEmpty(); }
    // Whether the current link has any complement stored.
    bool PossuiComplemento();
    // Whether the current link already has a complement of the current kind
    // and competence ("0144" and false on a database error).
    bool CompetenciaRegistrada();

    // ---- Deposit -----------------------------------------------------------------
    // The deposit of the current complement in reais, interest included; -1 on
    // failure: "0372" when the interest index is missing, "0034" for an
    // impossible competence, "0144" on a database error.
    double CalcularDeposito();

    // ---- Storage -----------------------------------------------------------------
    // Computes the deposit and inserts / updates the current complement; a
    // failed deposit stores nothing. False on failure with the code left.
    bool Incluir();
    bool Recalcular();
    // Recomputes every complement of the links in movement state 0 or 1,
    // optionally of one employer and/or one PIS. Goes through all of them;
    // false when any failed (the first failure's code is left).
    bool RecalcularTodos(int tipoInscricao = 0, qint64 inscricao = 0, qint64 pis = 0);

    // Deletes the current link's complements / the current complement, then
    // optionally refreshes the link's sum. A database error leaves "0144" and raises.
    void Excluir(bool atualizarSoma);
    void ExcluirComplemento(bool atualizarSoma);
    // VR_DEPOSITO_CMPLO_SALDO of the current link = the sum of its deposits
    // (Null when it has none). Raises on a database error.
    void AtualizarSoma();
    // The same for every link with termination information, optionally of one
    // employer and/or one link (pis 0 = every link of the employer).
    void AtualizarSomas(int tipoInscricao = 0, qint64 inscricao = 0, qint64 pis = 0, int categoria = 0,
                        TDateTime admissao = DataNula);

    // ---- Rules (true when valid; otherwise CodigoMensagem holds the code) ---
    // A link with a collective agreement or ended by "I3" takes no complement.
    bool ValidarPermissao();
    // permiteVazia: month and year both 0 pass the competence checks.
    bool ValidarCompetencia(bool permiteVazia = false);
    bool ValidarRemuneracao();
    bool Validar(bool permiteVazia = false);

    // ---- Link data the rules and the deposit read -------------------------------
    TDateTime DataOpcao = DataNula;
    TDateTime DataMovimentacao = DataNula;
    QString CodigoMovimentacao;
    TDateTime DataDissidio = DataNula;

    // ---- Complement ---------------------------------------------------------------
    QString NumeroComplemento;  // "1" not collected, "2" not processed, "3" not individualized
    QString Ano;                // competence year, digits
    QString Mes;                // competence month, digits
    double Remuneracao = 0;     // in the currency of the competence
    double Deposito = 0;        // in reais, interest included

private:
    double IndiceJuros(TDateTime competencia, TDateTime edital);
    QString SqlCarga(const QString& condicaoComplemento, const QString& ordem) const;
    // Loads the link and its complements; after a database error ("0144")
    // nothing of the previous link stays in the fields.
    bool CarregarVinculo(const QString& sql);
    // Whether a complement row meets the condition; false with "0144" when
    // the database failed.
    bool ExisteComplemento(const QString& condicao);
    QString ChaveComplemento() const;
    void Executar(const QString& sql);

    // The deposit rates, read once; empty when the table could not be read.
    std::unique_ptr<TTabelaAliquotas> m_aliquotas;
};
