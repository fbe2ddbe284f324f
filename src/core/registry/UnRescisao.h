#pragma once
// Termination information of an employment link (SFGTBG06_INFORMACAO_RESCISAO):
// the remunerations the termination deposits are due on, the collective
// agreement, the rescission balance and its origin, alimony, and the results
// the calculation writes. Its rules check the typed amounts against the link's
// movement, notice and dates and against the category's minimum values.

#include <QString>
#include <optional>

#include "base/unDatas.h"
#include "business/unNegocioVinculo.h"

class TTabelaAliquotas;

// One calculated component of the termination (deposit of the month before,
// of the termination month, of the notice, or the rescission fine).
struct TResultadoRescisao {
    TDateTime DataDevida = DataNula;
    double Deposito = 0;
    double Jam = 0;
    double Multa = 0;
    double Contribuicao = 0;
    double MultaContribuicao = 0;
};

// The SFGTBG06 columns of one component: due date, deposit, interest, fine,
// contribution and contribution fine.
struct TColunasResultado {
    const char* DataDevida;
    const char* Deposito;
    const char* Jam;
    const char* Multa;
    const char* Contribuicao;
    const char* MultaContribuicao;
};

// The 24 calculated columns, by component in the order they are written: the
// month before the termination, the termination month, the notice, the fine.
extern const TColunasResultado ColunasResultado[4];

class TRescisao : public TNegocioVinculo {
public:
    TRescisao();
    explicit TRescisao(TDBUtils* conexao);

    void Inicializar() override;
    void Limpar() override;
    void CarregarAtual() override;

    // Loads the link's row and the link data the rules need; false (and
    // "0144" on a database error) when there is none.
    bool CarregarPorChave(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao);
    // Reads the link's movement code, termination date and notice type from
    // SFGTBG04 for the current key (the worker screen sets them itself instead).
    bool CarregarVinculo();

    // Clears the calculated results and the balance interest of the closed
    // links (movement state 2 or 3), optionally only of one employer and/or one
    // link (pis 0 = every link). A database error leaves "0144" and raises.
    void LimparResultados(int tipoInscricao = 0, qint64 inscricao = 0, qint64 pis = 0, int categoria = 0,
                          TDateTime admissao = DataNula);

    // ---- Rules (true when valid; otherwise CodigoMensagem holds the code) ---
    bool ValidarDataDissidio();
    bool ValidarValorDissidio();
    // The three remunerations (and, outside "I3", the balance, agreement and
    // complements) may not all be 0; importacaoFolha selects the payroll code.
    bool ValidarSomaValores(bool importacaoFolha = false);
    bool ValidarRemuneracaoAnterior();
    bool ValidarRemuneracaoRescisao();
    bool ValidarAvisoPrevio();
    bool ValidarTipoPensao();  // type "N" sets the alimony value to 0
    bool ValidarPercentualPensao();
    bool ValidarValorPensao();
    // Every check above in the order of the link's validation run; the
    // agreement date is checked only when one is recorded.
    bool Validar(bool importacaoFolha = false);
    // The minimum values from a table already read (not owned), instead of
    // asking the database for each check: for runs over many links.
    void UsarTabelaMinimos(const TTabelaAliquotas* tabela) { m_tabelaMinimos = tabela; }

    // ---- Link data the rules read ----------------------------------------------
    QString CodigoMovimentacao;           // trimmed ("I1" ... "I6", "L")
    TDateTime DataMovimentacao = DataNula;  // termination date
    int TipoAvisoPrevio = 0;              // 1 worked, 2 indemnified, 3 absence/waiver

    // ---- Columns ---------------------------------------------------------------
    TDateTime DataDissidio = DataNula;
    double ValorDissidio = 0;
    double RemuneracaoAnterior = 0;
    double RemuneracaoRescisao = 0;
    double AvisoPrevio = 0;
    double SaldoRescisorio = 0;
    QString OrigemSaldo = QStringLiteral("N");  // 'C' from the bank's balance file, 'N' typed
    double JamSaldoRescisorio = 0;
    double DepositoComplementoSaldo = 0;
    QString TipoPensao;  // "N", "P" or "V"
    double ValorPensao = 0;
    TResultadoRescisao AnteriorRescisao;
    TResultadoRescisao Rescisao;
    TResultadoRescisao AvisoPrevioIndenizado;
    TResultadoRescisao MultaRescisoria;

private:
    QString CodigoMinimo(double valor, TDateTime data);
    const TTabelaAliquotas* m_tabelaMinimos = nullptr;
    bool MovimentacaoI3() const;
};
