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
