#include "base/unUtilitarios.h"

TUtilitarios& Utilitarios()
{
    static TUtilitarios instancia;
    return instancia;
}
