#include "ApoioBench.h"

#include <cstdio>
#include <memory>
#include <sys/resource.h>

#include "RetornoTeste.h"
#include "movement/unFechamento.h"

namespace ApoioBench {

double Segundos(const QElapsedTimer& relogio)
{
    return static_cast<double>(relogio.nsecsElapsed()) / 1e9;
}

double SegundosProcessador()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec)
        + static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

TBotao TApresentadorSilencioso::Mostrar(const QString& texto, TTipoMensagem, const TBotoes& botoes, TBotao padrao)
{
    Mostradas << texto;
    return botoes.Contem(padrao) ? padrao : TBotao::OK;
}

void TApresentadorSilencioso::MostrarCaixa(const QString&, const QString& texto, TTipoMensagem)
{
    Mostradas << texto;
}

bool Fechar(TApresentadorSilencioso& apresentador)
{
    const bool fechado = RetornoTeste::FecharComoATela() == TDesfechoFechamento::Concluido;
    if (!fechado)
        std::fprintf(stderr, "closing failed: %s\n", qUtf8Printable(apresentador.Mostradas.join(QLatin1Char('\n'))));
    return fechado;
}

}  // namespace ApoioBench
