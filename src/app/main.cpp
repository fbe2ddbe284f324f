// The host program: calls the library's entry point once. `--version` and
// `--help` are answered here, as the tools answer them, without a window.
#include <cstdio>
#include <cstring>

#include "unPrograma.h"

extern "C" void CallMainForm();

namespace {

void MostrarUso(std::FILE* saida)
{
    std::fputs("uso: ruvo            abre a janela do RUVO Eletrônica\n"
               "     ruvo --version  mostra a versão\n"
               "     ruvo --help     mostra este texto\n"
               "as operações em lote estão em ruvo-cli (ruvo-cli --help)\n",
               saida);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("ruvo %s\n", VersaoPrograma);
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        MostrarUso(stdout);
        return 0;
    }
    // Anything else on the line is a mistake: said so, and no window.
    if (argc > 1) {
        MostrarUso(stderr);
        return 2;
    }
    CallMainForm();
    return 0;
}
