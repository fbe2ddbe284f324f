// The library's only exported symbol.
#include "base/unInterrupcoes.h"
#include "uAplicacao.h"

extern "C" __attribute__((visibility("default"))) void CallMainForm()
{
    // Before the window system starts its threads.
    Interrupcoes::Tratar("ruvo: encerrado por sinal; nada do que não foi concluído foi gravado.\n");
    TAplicacao::Executar();
}
