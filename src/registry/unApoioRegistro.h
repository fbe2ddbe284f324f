#pragma once
// Small pieces shared by the register objects: reading nullable columns,
// writing numbers typed as text, and a transaction that joins the caller's.

#include <QString>

#include "unDatas.h"
#include "unTDBUtils.h"
#include "unTResultSet.h"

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

// The date tests of the link rules. A date is invalid when it is the invalid
// date; it is before 1900 when its year is earlier or it is 01/01/1900; the
// null date passes both and is what "missing" means.
inline bool DataAusente(TDateTime data) { return data == DataNula; }
inline bool DataInvalidaRegra(TDateTime data) { return data == DataInvalida; }
bool DataAnterior1900(TDateTime data);

// A number held as text goes into SQL as its digits, or Null when the text is
// empty, zero or not a number, so no typed text ever reaches a statement.
QString SqlNumeroDeTexto(const QString& texto);

// Runs a group of statements as one unit. When the connection is already in a
// transaction the caller owns it and this does nothing; otherwise it starts
// one, and rolls it back unless Confirmar was reached.
class TTransacaoLocal {
public:
    explicit TTransacaoLocal(TDBUtils& conexao);
    ~TTransacaoLocal();
    TTransacaoLocal(const TTransacaoLocal&) = delete;
    TTransacaoLocal& operator=(const TTransacaoLocal&) = delete;
    void Confirmar();

private:
    TDBUtils& m_conexao;
    bool m_propria;
    bool m_concluida = false;
};

}  // namespace Registro
