#include "uCodigoBarras.h"

#include <zint.h>

#include <cmath>
#include <memory>

namespace {

struct TLiberarSimbolo {
    void operator()(zint_symbol* simbolo) const { ZBarcode_Delete(simbolo); }
};

}  // namespace

QVector<QRectF> BarrasInterleaved2de5(const QString& digitos, double modulo, double altura)
{
    QVector<QRectF> barras;
    if (digitos.isEmpty() || digitos.size() % 2 != 0)
        return barras;
    for (QChar c : digitos)
        if (!c.isDigit())
            return barras;

    std::unique_ptr<zint_symbol, TLiberarSimbolo> simbolo(ZBarcode_Create());
    if (!simbolo)
        return barras;
    simbolo->symbology = BARCODE_C25INTER;
    simbolo->option_2 = 0;      // no check character
    simbolo->show_hrt = 0;      // the digits are printed apart
    simbolo->whitespace_width = 0;
    simbolo->border_width = 0;
    simbolo->height = 50;
    simbolo->scale = 1;
    const QByteArray dados = digitos.toLatin1();
    if (ZBarcode_Encode(simbolo.get(), reinterpret_cast<const unsigned char*>(dados.constData()),
                        dados.size()) >= ZINT_ERROR)
        return barras;
    if (ZBarcode_Buffer_Vector(simbolo.get(), 0) >= ZINT_ERROR || !simbolo->vector)
        return barras;

    // The vector's unit is the narrow element times zint's own scale: the
    // symbol's width in modules is known, so the factor comes from it.
    const double larguraModulos = simbolo->width;
    const double larguraVetor = simbolo->vector->width;
    if (larguraModulos <= 0 || larguraVetor <= 0)
        return barras;
    const double fator = modulo * larguraModulos / larguraVetor;
    double topo = 1e9;
    double base = -1e9;
    for (zint_vector_rect* r = simbolo->vector->rectangles; r; r = r->next) {
        topo = std::min<double>(topo, r->y);
        base = std::max<double>(base, r->y + r->height);
    }
    const double alturaVetor = base - topo;
    for (zint_vector_rect* r = simbolo->vector->rectangles; r; r = r->next)
        barras.append(QRectF(r->x * fator, (r->y - topo) / alturaVetor * altura, r->width * fator,
                             r->height / alturaVetor * altura));
    return barras;
}

int LarguraInterleaved2de5(qsizetype digitos)
{
    return static_cast<int>(4 + 9 * digitos + 5);
}

double ModuloNosPontos(double modulo, double pontosPorPixel)
{
    if (pontosPorPixel <= 0 || modulo <= 0)
        return modulo;
    const double pontos = std::max(1.0, std::round(modulo * pontosPorPixel));
    return pontos / pontosPorPixel;
}
