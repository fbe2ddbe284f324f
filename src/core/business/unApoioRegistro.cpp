#include "business/unApoioRegistro.h"

#include <cmath>

#include "base/unUtilitarios.h"

namespace Registro {

bool DataAnterior1900(TDateTime data)
{
    if (!DataInformada(data))
        return false;
    return Datas::Ano(data) < 1900 || std::trunc(data) == Datas::Codificar(1900, 1, 1);
}

QString CodigoNumerico(const TCampo& campo, int largura)
{
    return campo.IsNull() ? QString() : ::CodigoNumerico(campo.AsInt64(), largura);
}

QString InscricaoLegivel(int tipo, qint64 inscricao)
{
    TUtilitarios& u = Utilitarios();
    if (tipo == 1)
        return QStringLiteral("CNPJ ") + u.FormatarCNPJ(QString::number(inscricao));
    return QStringLiteral("CEI ") + u.ZerosEsquerda(QString::number(inscricao), 12);
}

}  // namespace Registro
