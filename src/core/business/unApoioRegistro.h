#pragma once
// Small pieces shared by the register objects: reading nullable columns,
// the date tests of the rules, and writing numbers typed as text.

#include <QString>

#include "base/unDatas.h"
#include "persistence/unTResultSet.h"

namespace Registro {

// A date column; an empty column is "no date", not 30/12/1899.
inline TDateTime Data(const TCampo& campo)
{
    return campo.IsNull() ? DataNula : campo.AsDateTime();
}

// A numeric column shown as text: its digits, empty when the column is empty.
inline QString TextoNumero(const TCampo& campo)
{
    return campo.IsNull() ? QString() : QString::number(campo.AsInt64());
}

// A code of digits kept in a numeric column (CEP, CTPS, agency, ...): its
// digits at the code's width (LarguraNumero), empty when none.
QString CodigoNumerico(const TCampo& campo, int largura);

// The date tests of the rules. A date is missing when it is the null date
// (or anything below it); invalid when it is the invalid date; informed when
// it is neither. It is before 1900 when it is informed and its year is
// earlier or its day is 01/01/1900.
inline bool DataAusente(TDateTime data) { return !(data > DataNula); }
inline bool DataInvalidaRegra(TDateTime data) { return data == DataInvalida; }
inline bool DataInformada(TDateTime data) { return !DataAusente(data) && !DataInvalidaRegra(data); }
bool DataAnterior1900(TDateTime data);

// The registration as the clerk reads it: "CNPJ 12.345.678/0001-95" or "CEI 123456789012".
QString InscricaoLegivel(int tipo, qint64 inscricao);


}  // namespace Registro
