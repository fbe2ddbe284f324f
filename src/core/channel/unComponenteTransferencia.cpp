#include "unComponenteTransferencia.h"

#include "unComponenteLocal.h"

namespace {

std::unique_ptr<TComponenteTransferencia>& Instancia()
{
    static std::unique_ptr<TComponenteTransferencia> instancia;
    return instancia;
}

}  // namespace

TComponenteTransferencia& NuxDALK()
{
    auto& instancia = Instancia();
    if (!instancia)
        instancia = std::make_unique<TComponenteLocal>();
    return *instancia;
}

std::unique_ptr<TComponenteTransferencia> InstalarNuxDALK(std::unique_ptr<TComponenteTransferencia> novo)
{
    auto anterior = std::move(Instancia());
    Instancia() = std::move(novo);
    return anterior;
}
