#include "base/unInterrupcoes.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

#include "base/unPastaExecucao.h"

namespace Interrupcoes {

void Tratar(const char* aviso)
{
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGTERM);
    sigaddset(&sinais, SIGINT);
    sigaddset(&sinais, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
    std::thread([sinais, texto = std::string(aviso)] {
        int sinal = 0;
        if (sigwait(&sinais, &sinal) != 0)
            return;
        TPastaExecucao::RemoverTodasDoProcesso();
        std::fputs(texto.c_str(), stderr);
        _exit(128 + sinal);
    }).detach();
}

}  // namespace Interrupcoes
