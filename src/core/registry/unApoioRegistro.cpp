#include "unApoioRegistro.h"

#include <cmath>

#include "unUtilitarios.h"

namespace Registro {

bool DataAnterior1900(TDateTime data)
{
    if (!DataInformada(data))
        return false;
    return Datas::Ano(data) < 1900 || std::trunc(data) == Datas::Codificar(1900, 1, 1);
}

QString SqlNumeroDeTexto(const QString& texto)
{
    const QString limpo = texto.trimmed();
    if (limpo.isEmpty() || !Utilitarios().EhNumerico(limpo))
        return QStringLiteral("Null");
    return Utilitarios().SqlInteiro64(Utilitarios().StrParaInteiro64(limpo));
}

}  // namespace Registro
