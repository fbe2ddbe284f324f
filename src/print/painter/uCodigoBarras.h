#pragma once
// The collection guide's bar code: an Interleaved 2 of 5 symbol encoded by
// zint and kept as its bars (rectangles), so it is drawn as vectors on any
// painter and stays sharp at every zoom and in the PDF.

#include <QRectF>
#include <QString>
#include <QVector>

// The bars of the symbol of `digitos` (an even count of digits, no check
// character added), with a narrow element `modulo` wide and bars `altura`
// tall, from (0, 0). Empty when the text cannot be encoded.
QVector<QRectF> BarrasInterleaved2de5(const QString& digitos, double modulo, double altura);

// The width of a symbol of `digitos` digits, in narrow elements: the start
// (4), nine per digit (two wide elements of three and three narrow ones) and
// the stop (5). 405 for the 44 digits of a collection bar code.
int LarguraInterleaved2de5(qsizetype digitos);

// The narrow element drawn for a symbol whose layout asks for `modulo`
// (layout pixels), when one layout pixel covers `pontosPorPixel` of the
// printer's dots: a whole number of dots (at least one), so that every narrow
// bar prints as wide as every other and every wide one three times that.
// Unchanged when the printer's resolution is unknown (0).
double ModuloNosPontos(double modulo, double pontosPorPixel);
