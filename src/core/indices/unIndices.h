#pragma once
// The index tables of the loaded edition and every lookup made on them:
// guide indices (SFGTBT16), simplified and interest indices (SFGTBT17),
// pro-rata indices (SFGTBT18), deposit rates and minimum values (SFGTBT14),
// the edition month of a payment date and the payment window of the edition.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "base/unDatas.h"

class TDBUtils;
class TInconsistencia;

// What an interest lookup answers when it has no index to give. Callers must
// treat it as a failure, never multiply by it.
inline constexpr double IndiceAusente = -1;

// Message recorded when the simplified-index row of an interest lookup is missing.
inline constexpr int MensagemIndiceAusente = 372;

// The column family of the simplified table chosen by the worker's option date.
enum class TClasseOpcao { Nenhuma, Ano67, Ano68, Ano69, Ano70, Ate0971, Maior0971 };

TClasseOpcao ClasseOpcao(TDateTime opcao);

// First day of the payment date's month from the 10th on, else of the month before.
TDateTime MesEdital(TDateTime pagamento);

class TIndices {
public:
    TIndices();  // the shared connection
    explicit TIndices(TDBUtils* conexao);

    // VR_INDICE / VR_INDICE_MULTA_RESCISORIA of the guide table for an
    // edition month, a due date (moved back to a business day here) and a
    // payment date; empty when the edition has no such row.
    std::optional<double> IndiceGuia(TDateTime mesEdital, TDateTime vencimento, TDateTime pagamento) const;
    std::optional<double> IndiceGuiaMulta(TDateTime mesEdital, TDateTime vencimento, TDateTime pagamento) const;

    // Pro-rata index for an adjusted competence, payment date, competence,
    // option date and edition month, cut to nine decimals. Two months of delay
    // or more multiply it by the simplified factor of the option year.
    double IndiceProRata(TDateTime competenciaAjustada, TDateTime pagamento, TDateTime competencia,
                         TDateTime opcao, TDateTime mesEdital) const;

    // Interest (JAM) index of a category, competence, option date and edition
    // date. IndiceAusente when the edition has no row for the competence
    // (recorded as inconsistency 372 of the closing kind) or when the option
    // date has no interest column.
    double IndiceJAM(int categoria, TDateTime competencia, TDateTime opcao, TDateTime edital) const;

    // Lets the caller name the link in the inconsistency a missing index records.
    std::function<void(TInconsistencia&)> CompletarInconsistencia;

private:
    std::optional<double> ColunaGuia(const QString& coluna, TDateTime mesEdital, TDateTime vencimento,
                                     TDateTime pagamento) const;
    void RegistrarIndiceAusente(TDateTime competencia, TDateTime edital) const;

    TDBUtils* m_conexao;
};

struct TValoresMinimos {
    double Aliquota = 0;
    double RemuneracaoMinima = 0;
    double SaldoRescisorioMinimo = 0;
};

// Deposit rates and minimum values of SFGTBT14_ALIQUOTA_CALCULO_DPSTO, read
// once: each row is in force for its category from its year/month on, until
// the next row. For runs over many links, which would otherwise ask the
// table again for every value they check.
class TTabelaAliquotas {
public:
    TTabelaAliquotas();  // reads the table through the shared connection
    explicit TTabelaAliquotas(TDBUtils* conexao);

    // Percent in force for the category at the competence; 0 when none.
    double Aliquota(int categoria, TDateTime competencia) const;
    // What ValoresMinimos answers, from the rows read.
    std::optional<TValoresMinimos> Minimos(int categoria, TDateTime data) const;

private:
    struct TLinha {
        int Categoria;
        int Ano;
        int Mes;
        double Percentual;
        double RemuneracaoMinima;
        double SaldoRescisorioMinimo;
    };
    const TLinha* EmVigor(int categoria, TDateTime data) const;

    std::vector<TLinha> m_linhas;  // by category, year and month
};

// Rate and minimum values of the category in force at the date; empty when
// the category has no row that early. Without a connection, the shared one.
std::optional<TValoresMinimos> ValoresMinimos(int categoria, TDateTime data, TDBUtils* conexao = nullptr);

// The payment dates the loaded edition accepts: from the 10th of the month of
// its earliest pro-rata payment date to the 9th of the next month.
struct TJanelaPagamento {
    TDateTime Inicio = DataNula;
    TDateTime Fim = DataNula;
    bool Contem(TDateTime data) const;
};

// Empty when no edition is loaded.
std::optional<TJanelaPagamento> JanelaPagamento();
// The finding and message of a check that needs an index edition when none
// is loaded: it names the menu that loads the index package.
inline constexpr int MensagemSemIndices = 700;
bool DentroJanelaPagamento(TDateTime pagamento);

// The window of an edition date as the user sees it: "(entre 10/mm/yyyy e
// 09/mm/yyyy)" in the long form, "10/mm/yyyy à 09/mm/yyyy" in the short one;
// without an edition, the long form says that none is loaded and where to
// load it, and the short form is empty.
QString TextoJanelaPagamento(TDateTime edital, bool longo);
QString TextoJanelaPagamento(bool longo);  // of the loaded edition date
// The two placeholders of message 372 (correction index missing): the long
// window text and the loaded edition date, "dd/mm/yyyy" ("não carregado"
// without one).
QStringList ArgumentosIndiceAusente();
