#pragma once
// The preview of every printed report: prepares the report (twice, for the
// page total), shows its pages in a modal window that pages, zooms, prints
// with a progress window and exports to PDF.

#include <QDate>
#include <QDialog>
#include <QList>
#include <functional>

#include "uRelatorio.h"

class QAction;
class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QStatusBar;
class QToolButton;

// One flag per command of the preview.
struct TEnabledButtons {
    bool Printer = true;
    bool FirstPage = true;
    bool PriorPage = true;
    bool NextPage = true;
    bool LastPage = true;
    bool ZoomIn = true;
    bool ZoomOut = true;
    bool Zoom = true;
};

// The name proposed for a report's file: the report's name, as a sentence,
// the day and the extension ("Relação das empresas constantes na base
// 10-05-2024.pdf", ".xlsx", ".csv").
QString NomeArquivo(const QString& nomeRelatorio, const QDate& dia, const QString& extensao);
QString NomeArquivoPdf(const QString& nomeRelatorio, const QDate& dia);

// The zoom box's entries and its stepping rules.
namespace Zoom {
const QList<int>& Entradas();  // 10% ... 500%
// One step from the zoom shown: `daLista` when it is an entry the user chose
// (not a typed number). Stays within the list.
int Passo(int atual, bool daLista, bool maisZoom);
}  // namespace Zoom

class TQReportPreview {
public:
    TRelatorio* Relatorio = nullptr;
    QString TituloPreview = QStringLiteral("Relatório");
    int DefaultZoom = 70;
    TEnabledButtons EnabledButtons;
    bool ButtonsFlat = false;
    std::function<void()> OnOpenQuery;
    std::function<void()> OnCloseQuery;
    std::function<void()> BeforePreview;
    std::function<void()> AfterPreview;
    std::function<void()> BeforePrint;
    std::function<void()> AfterPrint;

    // Prepares the report and shows it modally; returns when the window closes.
    void Visualizar(QWidget* dono = nullptr);

    int Paginas() const { return m_paginas; }
    bool Visualizando() const { return m_visualizando; }
    bool ImpressaoCancelada() const { return m_cancelada; }

private:
    friend class TfrmPreview;
    int m_paginas = 0;
    bool m_visualizando = false;
    bool m_cancelada = false;
};

// Makes this window the preview every printed report opens in (the report
// layouts only ask for one); answers the one it replaces.
TVisualizador InstalarPreview();

// The page being shown, at the zoom chosen; a click asks for one zoom step.
class TVisorPagina : public QWidget {
    Q_OBJECT
public:
    explicit TVisorPagina(QWidget* pai = nullptr);
    void Definir(const TDocumentoRel* documento, int pagina, int zoom);

signals:
    void Clicado();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;

private:
    const TDocumentoRel* m_documento = nullptr;
    int m_pagina = 1;
    int m_zoom = 100;
};

class TfrmPreview : public QDialog {
    Q_OBJECT
public:
    TfrmPreview(TQReportPreview& componente, TDocumentoRel documento, QWidget* pai = nullptr);

    int PaginaAtual() const { return m_pagina; }
    int ZoomAtual() const { return m_zoom; }
    const TDocumentoRel& Documento() const { return m_documento; }

    void IrPara(int pagina);
    void Primeira() { IrPara(1); }
    void Anterior() { IrPara(m_pagina - 1); }
    void Proxima() { IrPara(m_pagina + 1); }
    void Ultima() { IrPara(m_documento.Paginas.size()); }
    void AplicarZoom(int zoom, bool daLista);
    // A step in the direction of the pressed toggle (a click on the page).
    void PassoZoom();
    void MaisZoom();
    void MenosZoom();
    // Prints at once with the printer, paper and copies last chosen for this
    // kind of report (the print service's default at first), or after the
    // print dialog, whose choice is then remembered.
    void Imprimir();
    void ImprimirComDialogo();
    // Asks for a file name and writes the prepared pages as a PDF, or the
    // report's rows as a spreadsheet.
    void ExportarPdf();
    void ExportarXlsx();
    void ExportarCsv();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CriarMenus();
    void CriarBarra();
    void AtualizarStatus();
    // Prints the pages as asked, with the progress window; false when
    // nothing was printed (the reason shown) or the clerk cancelled.
    bool Executar(const QString& impressora, const QString& papel, int copias, bool agrupar, const QList<int>& paginas,
                  const QString& lados = QString(), int porFolha = 1, const QString& ordemPorFolha = QString());
    void ExportarPlanilha(bool xlsx);
    QString ChaveRelatorio() const;
    void ZoomDigitado();

    TQReportPreview& m_componente;
    TDocumentoRel m_documento;
    int m_pagina = 1;
    int m_zoom = 100;
    bool m_zoomDaLista = true;
    bool m_maisZoom = true;
    QScrollArea* m_rolagem = nullptr;
    TVisorPagina* m_visor = nullptr;
    QStatusBar* m_status = nullptr;
    QLabel* m_painelStatus = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QToolButton* m_btnMais = nullptr;
    QToolButton* m_btnMenos = nullptr;
};
