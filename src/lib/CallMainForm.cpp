// The library's only exported symbol.
#include "uAplicacao.h"

extern "C" __attribute__((visibility("default"))) void CallMainForm()
{
    TAplicacao::Executar();
}
