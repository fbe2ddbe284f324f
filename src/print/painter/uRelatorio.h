#pragma once
// The small banded report layer: a report lays its pages out in bands on a
// compositor, twice (the second pass knows the page total the first found),
// and the prepared pages are plain lists of texts, lines, boxes and images
// that one function draws on any painter: the preview, a printer, a PDF.
//
// Coordinates are layout pixels of 1/96 inch from the page's top-left corner.

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

#include "reports/unPlanilha.h"

class QObject;
class QPainter;
class QPagedPaintDevice;

namespace Layout {
inline constexpr double PorPolegada = 96.0;
inline double Mm(double mm) { return mm * PorPolegada / 25.4; }
}  // namespace Layout

// A font of the report: size in points, the one family every page uses.
struct TFonteRel {
    double Pontos = 8;
    bool Negrito = false;
    bool Italico = false;
};

enum class TTipoElemento { Texto, Linha, Caixa, Barra, Imagem, CodigoBarras };

struct TElementoRel {
    TTipoElemento Tipo = TTipoElemento::Texto;
    QRectF Area;        // a line runs from the top-left to the bottom-right corner
    QString Texto;      // the text, an image file, or the digits of a bar code
    TFonteRel Fonte;
    int Alinhamento = 0;  // Qt::Alignment flags; Qt::TextWordWrap wraps
    double Espessura = 1; // a bar code: its narrow element
    QRectF Livre;         // a bar code: the blank paper around it, quiet zones included
};

struct TPaginaRel {
    QVector<TElementoRel> Elementos;
};

// Page size, orientation and margins (millimetres).
struct TFormatoPagina {
    QPageSize Tamanho = QPageSize(QPageSize::Letter);
    QPageLayout::Orientation Orientacao = QPageLayout::Portrait;
    QMarginsF Margens = QMarginsF(10, 10, 10, 10);

    QSizeF TamanhoLayout() const;  // the page in layout pixels, turned as oriented
    QRectF AreaUtil() const;       // inside the margins, in layout pixels
    QPageLayout LayoutSemMargens() const;

    static TFormatoPagina Carta();
    static TFormatoPagina CartaPaisagem();
    static TFormatoPagina A4Paisagem();
    static TFormatoPagina A4(const QMarginsF& margens);
    static TFormatoPagina Guia();  // 210 x 320 mm, sides 5 mm
};

struct TDocumentoRel {
    QString Titulo;
    TFormatoPagina Formato;
    QVector<TPaginaRel> Paginas;
};

class TCompositor;

// A band being drawn: positions relative to its top-left corner.
class TBanda {
public:
    TBanda(TPaginaRel& pagina, QPointF origem, double largura, double altura);
    double Largura() const { return m_largura; }
    double Altura() const { return m_altura; }

    void Texto(double x, double y, double largura, double altura, const QString& texto, const TFonteRel& fonte,
               int alinhamento = 0x0001 | 0x0080 /* left, vertically centred */);
    void Linha(double x1, double y1, double x2, double y2, double espessura = 1);
    void Caixa(double x, double y, double largura, double altura, double espessura = 1);
    void Barra(double x, double y, double largura, double altura);  // filled black
    void Imagem(double x, double y, double largura, double altura, const QString& arquivo);
    // An Interleaved 2 of 5 bar code of `digitos` from (x, y), its narrow
    // element `modulo` wide and its bars `altura` tall; `livre` is the blank
    // area around it that nothing else on the page uses (its quiet zones).
    void CodigoBarras(double x, double y, const QString& digitos, double modulo, double altura, const QRectF& livre);

private:
    QRectF Area(double x, double y, double largura, double altura) const;

    TPaginaRel& m_pagina;
    QPointF m_origem;
    double m_largura;
    double m_altura;
};

// Lays bands one under the other inside the margins, starting a page when a
// band does not fit or a break was asked for; each page starts with the page
// header band(s).
class TCompositor {
public:
    TCompositor(const TFormatoPagina& formato, int totalPaginas);

    std::function<void(TCompositor&)> CabecalhoPagina;

    // Draws a band of that height at the current position.
    void Banda(double altura, const std::function<void(TBanda&)>& desenho);
    // The next band starts a new page.
    void QuebrarPagina() { m_quebra = true; }
    // Room left on the current page (0 before the first band).
    double Restante() const;
    double Largura() const { return m_area.width(); }

    int Pagina() const { return m_paginas.size(); }
    int TotalPaginas() const { return m_total; }  // 0 in the first pass
    QVector<TPaginaRel> Concluir() { return std::move(m_paginas); }

private:
    void IniciarPagina();

    TFormatoPagina m_formato;
    QRectF m_area;
    int m_total;
    QVector<TPaginaRel> m_paginas;
    double m_y = 0;
    bool m_quebra = true;
    bool m_noCabecalho = false;
};

// A report: its title, its page format and the layout of its bands.
class TRelatorio {
public:
    virtual ~TRelatorio() = default;
    QString Titulo = QStringLiteral("Relatório");  // title of the preview and of the print job
    // What the clerk calls it: the name proposed for its PDF and spreadsheet,
    // and the kind under which its printer, paper and copies are remembered.
    virtual QString Nome() const { return Titulo; }
    // The rows of the report as a spreadsheet table, from the data it loaded;
    // none for a report that has no table.
    virtual std::optional<TPlanilha> Planilha() { return std::nullopt; }
    // Whether it has one (without building it).
    virtual bool TemPlanilha() const { return false; }
    virtual TFormatoPagina Formato() const = 0;
    virtual void Montar(TCompositor& compositor) = 0;

    // Lays the report out twice: the page headers of the second pass print
    // the total the first pass found.
    TDocumentoRel Preparar();
};

// Shows a prepared report to the user at a zoom (percent), over the window
// `dono`, and returns when it is closed. The window library installs its
// preview; a program without windows has none, and nothing is shown.
using TVisualizador = std::function<void(TRelatorio& relatorio, int zoom, QObject* dono)>;
// Installs the preview and returns the one it replaces (so a test can put it back).
TVisualizador InstalarVisualizador(TVisualizador visualizador);
void MostrarRelatorio(TRelatorio& relatorio, int zoom, QObject* dono);

// The height a text takes when wrapped within the width.
double AlturaTexto(const QString& texto, double largura, const TFonteRel& fonte);

// Draws one prepared page in layout units (the caller scales the painter).
// `pontosPorPolegada`: the resolution of the printer the page goes to, to
// whose dots the bars of a bar code are fitted so that every narrow bar is
// as wide as every other (0: unknown, drawn as laid out).
void DesenharPagina(QPainter& pintor, const TPaginaRel& pagina, int pontosPorPolegada = 0);

// Where the pages land on a sheet of paper: the scale (1 at 100 %), the place
// of the page's top-left corner on the sheet, in millimetres, and the dots
// per inch of the printer (0 when unknown).
struct TEncaixe {
    double Escala = 1;
    QPointF OrigemMm;
    int PontosPorPolegada = 0;
};

// Emits the pages (numbers from 1) on a printer or a PDF writer, one device
// page each. aoIniciarPagina is called before each page; false cancels.
// Answers false when cancelled or when the device could not be painted on.
bool EmitirPaginas(QPagedPaintDevice& dispositivo, const TDocumentoRel& documento, const QList<int>& paginas,
                   const std::function<bool(int)>& aoIniciarPagina = {});
// The same on sheets of another size (`papel`), each page placed on its
// sheet as `encaixe` says.
bool EmitirPaginasNoPapel(QPagedPaintDevice& dispositivo, const TDocumentoRel& documento, const QList<int>& paginas,
                          const QPageLayout& papel, const TEncaixe& encaixe,
                          const std::function<bool(int)>& aoIniciarPagina = {});

// Writes the whole document as a PDF file with searchable text, readable by
// its owner only (it holds names, PIS numbers and birth dates). The file is
// replaced only when complete; any failure (folder missing, no permission,
// disk full) answers false with the reason in `erro`.
bool GravarPdf(const TDocumentoRel& documento, const QString& caminho, QString* erro = nullptr);
