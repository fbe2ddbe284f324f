#pragma once
// Opening a collection movement: the payment date must be one of the payment
// dates of the loaded index table; the opening record (at most one row) is
// then written for the responsible party and becomes the collection payment
// date every movement operation reads.

#include <QString>

#include "base/unDatas.h"

class TDBUtils;

enum class TResultadoAbertura {
    Gravada,
    DataImpossivel,    // FE0063
    SemData,           // FE0062
    NaoDiaUtil,        // FE0397: inside the edition's window, not a business day
    ForaDaJanela,      // FE0201 with the window
    SemIndices,        // FE0700: no index edition is loaded, so no window at all
    ForaDaTabela,      // a business day of the window the table lacks: nothing shown
    ErroBanco,         // FE0144: nothing written, the payment date unchanged
    OperacaoEmCurso,   // 990591: another desk runs an exclusive operation
    AbertaPorOutro,    // FE0592: another desk opened the movement; its date is now in memory
};

// Checks and saves the opening, showing the message of each refusal. `data`
// is DataInvalida for a text that is no date and DataNula for an empty field.
TResultadoAbertura GravarAbertura(TDateTime data, int tipoResponsavel, qint64 inscricaoResponsavel,
                                  TDBUtils* conexao = nullptr);

// The payment window of the loaded edition as FE0201 shows it
// ("10/mm/yyyy à 09/mm/yyyy"); empty without an edition.
QString JanelaDaEdicao(TDBUtils* conexao = nullptr);
