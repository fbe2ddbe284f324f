#pragma once
// Reading a written PDF back as a person would: its text (pdftotext) and the
// bar codes a scanner finds on a page rendered at 300 dpi (pdftoppm, zbarimg).

#include <QString>
#include <QStringList>

// The text of the whole file, laid out as on the page; empty when unreadable.
QString TextoPdf(const QString& caminho);
// The text of one page (from 1).
QString TextoPaginaPdf(const QString& caminho, int pagina);
// The number of pages (0 when unreadable).
int PaginasPdf(const QString& caminho);
// Every bar code zbarimg decodes on the page, as "TYPE:data" lines.
QStringList CodigosPdf(const QString& caminho, int pagina);
// The text of every page, in order (one pdftotext run).
QStringList TextosPaginasPdf(const QString& caminho);
// The bar codes of every page, in order (one pdftoppm run), found in the
// part of each page from `desde` (a fraction of its height) down.
QList<QStringList> CodigosPaginasPdf(const QString& caminho, double desde = 0);
