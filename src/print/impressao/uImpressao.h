#pragma once
// A prepared report on paper, through the print service: the pages keep
// their layout, printed at 100 % when the paper holds what they print and
// scaled down as a whole (never stretched) when it does not; a guide whose
// bar code would come out below what the banks' readers read is refused
// before anything is printed. The window's print dialog and `ruvo-cli ...
// --imprimir` both print through here.

#include <QByteArray>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <functional>

#include "uRelatorio.h"
#include "uServicoImpressao.h"

namespace Impressao {

// The collection bar code (Interleaved 2 of 5, as the banks' collection
// standard asks): its narrow bar is nominally 0.254 mm, a 44-digit symbol
// about 103 mm by 13 mm, each wide element three narrow ones, with blank
// paper either side. The layout draws it a little above that (one layout
// pixel, 0.265 mm) and we let it shrink with its page to 0.20 mm, about 80 %
// of the nominal bar, never below; the blank margin either side must hold
// ten narrow elements.
inline constexpr double ModuloMinimoMm = 0.20;
inline constexpr double ZonaQuietaModulos = 10;

// The sheet the pages go on: the paper, turned as the report's pages are.
QPageLayout LayoutPapel(const TFormatoPagina& formato, const ServicoImpressao::TPapel& papel);

// Where the pages land on that sheet: at 100 % when what they print (the page
// inside its own margins) fits the printable area, moved only as far as it
// must; otherwise scaled down evenly until it fits, centred across the sheet.
TEncaixe Encaixar(const TFormatoPagina& formato, const ServicoImpressao::TPapel& papel, int pontosPorPolegada);

// A bar code as it reaches the paper.
struct TCodigoNoPapel {
    double ModuloMm = 0;  // the narrow element
    double ZonaMm = 0;    // the narrower of the two blank margins, within the printable area
    bool Legivel() const { return ModuloMm >= ModuloMinimoMm - 1e-9 && ZonaMm >= ZonaQuietaModulos * ModuloMm - 1e-9; }
};
TCodigoNoPapel MedirCodigo(const TElementoRel& codigo, const TEncaixe& encaixe, const ServicoImpressao::TPapel& papel,
                           QPageLayout::Orientation orientacao);

// Every bar code of the pages checked on that paper: false with RE0795 (bars
// too thin) or RE0796 (margins too narrow) for the first that fails.
bool VerificarCodigos(const TDocumentoRel& documento, const QList<int>& paginas, const TEncaixe& encaixe,
                      const ServicoImpressao::TPapel& papel, ServicoImpressao::TFalha& falha);

// The pages as a PDF of sheets of that paper. aoIniciarPagina as EmitirPaginas.
bool GerarPdf(const TDocumentoRel& documento, const QList<int>& paginas, const ServicoImpressao::TPapel& papel,
              const TEncaixe& encaixe, QByteArray& pdf, const std::function<bool(int)>& aoIniciarPagina = {});

// What the clerk (or the command line) asked for.
struct TPedido {
    QString Impressora;  // empty: the service's default
    QString Papel;       // empty: the printer's default
    int Copias = 1;
    bool Agrupar = true;
    QList<int> Paginas;  // empty: every page, in this order
    QString Lados;       // "two-sided-long-edge" ...; empty: as the printer is set
    int PorFolha = 1;    // pages on each sheet, side by side; a guide's bar code takes one alone
    QString OrdemPorFolha;  // their order ("lrtb" ...), as the print service names it
};

struct TResultado {
    bool Impresso = false;
    bool Cancelado = false;  // aoIniciarPagina said stop: nothing was sent
    int Trabalho = 0;        // the job's number at the print service
    ServicoImpressao::TImpressora Impressora;
    TEncaixe Encaixe;
    int Paginas = 0;
    ServicoImpressao::TFalha Falha;  // why nothing was printed
};

// Finds the printer and paper, fits the pages, checks the bar codes, and
// hands the pages to the printer as one job.
TResultado Imprimir(const TDocumentoRel& documento, const TPedido& pedido,
                    const std::function<bool(int)>& aoIniciarPagina = {});

// The pages fitted to a paper, written to a PDF file (the print dialog's
// "print to file"), owner-only; false with the reason.
bool GravarNoPapel(const TDocumentoRel& documento, const QList<int>& paginas, const ServicoImpressao::TPapel& papel,
                   const QString& caminho, QString* erro);

// The text of a refusal, as the system message says it.
QString TextoFalha(const ServicoImpressao::TFalha& falha);

}  // namespace Impressao
