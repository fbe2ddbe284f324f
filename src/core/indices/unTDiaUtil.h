#pragma once
// The business-day calendar (table SFGTBT15_DIA_UTIL) and the due dates built
// on it: the regular due date of a competence and the four due dates of a
// termination.
//
// One calendar is shared by the whole process while any calculator holds a
// TReservaCalendario; the last holder to go frees it. The two free functions
// AjustarDiaUtil and VencimentoNormal use that shared calendar.

#include <memory>
#include <optional>
#include <unordered_set>

#include "base/unDatas.h"
#include "business/unNegocio.h"

enum class TDirecaoDiaUtil { Anterior, Posterior };

// The four due dates of a termination, one per component of the calculation.
struct TVencimentosRescisao {
    TDateTime Anterior = DataNula;     // 406 deposit of the month before the termination
    TDateTime Rescisao = DataNula;     // 407 deposit of the termination month
    TDateTime AvisoPrevio = DataNula;  // 408 deposit of the indemnified notice
    TDateTime Multa = DataNula;        // 400 rescission fine
};

class TDiaUtil : public TNegocio {
public:
    explicit TDiaUtil(bool carregar = true);
    TDiaUtil(TDBUtils* conexao, bool carregar);

    void Inicializar() override;
    void Limpar() override;

    // Reads every listed business day again.
    void CarregarCalendario();
    bool Listado(TDateTime data) const;
    int QuantidadeDias() const { return static_cast<int>(m_dias.size()); }

    // x when listed, else the nearest listed day at most seven days away in
    // the direction asked, else the null date.
    TDateTime DiaUtilAnterior(TDateTime data) const;
    TDateTime DiaUtilPosterior(TDateTime data) const;
    // As above, but a date with no business day near it comes back unchanged.
    TDateTime AjustarDiaUtil(TDirecaoDiaUtil direcao, TDateTime data) const;
    // The 7th of the month after the competence, moved back to a business day.
    TDateTime VencimentoNormal(TDateTime competencia) const;
    // Due dates of a termination on `rescisao`, with the collective-agreement
    // date `dissidio` (zero or the null date when none) and the notice type
    // (0 none, 1 worked, 2 indemnified, 3 absence/waiver). Any other notice
    // type has no due dates.
    std::optional<TVencimentosRescisao> VencimentosRescisao(TDateTime rescisao, TDateTime dissidio,
                                                            int avisoPrevio) const;

private:
    TDateTime Procurar(TDateTime data, int passo) const;

    std::unordered_set<qint64> m_dias;  // whole-day serials
};

// Keeps the process-wide calendar loaded for as long as it lives. A calculator
// holds one; one created while another is at work shares the same calendar
// and does not free it under the other.
class TReservaCalendario {
public:
    TReservaCalendario();
    ~TReservaCalendario();
    TReservaCalendario(const TReservaCalendario&) = delete;
    TReservaCalendario& operator=(const TReservaCalendario&) = delete;

    const TDiaUtil& Calendario() const { return *m_calendario; }

private:
    std::shared_ptr<const TDiaUtil> m_calendario;
};

namespace CalendarioCompartilhado {

// The calendar in use, or null when no reservation is alive.
std::shared_ptr<const TDiaUtil> Atual();
int Reservas();
// After the table was replaced (index import, restore): the next reservation
// reads it again even when others are still alive.
void Invalidar();

}  // namespace CalendarioCompartilhado

// The two date moves over the shared calendar; without a reservation alive
// they read the table for the call.
TDateTime AjustarDiaUtil(TDirecaoDiaUtil direcao, TDateTime data);
TDateTime VencimentoNormal(TDateTime competencia);

// Whether the date is a listed business day, asked of the table itself (not
// the shared calendar): the movement opening and the file readers use it.
bool EhDiaUtil(TDateTime data);
