#include "uQReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "base/unMensagem.h"
#include "base/unPastaDados.h"
#include "base/unUtilitarios.h"
#include "reports/unPlanilha.h"
#include "uCursorEspera.h"
#include "uImpressao.h"
#include "uPreferenciasImpressao.h"

namespace Zoom {

const QList<int>& Entradas()
{
    static const QList<int> entradas{10, 25, 40, 55, 70, 85, 100, 200, 300, 400, 500};
    return entradas;
}

int Passo(int atual, bool daLista, bool maisZoom)
{
    const QList<int>& e = Entradas();
    if (daLista && e.contains(atual)) {
        const int i = static_cast<int>(e.indexOf(atual));
        return maisZoom ? e.at(std::min<int>(i + 1, e.size() - 1)) : e.at(std::max(i - 1, 0));
    }
    if (atual <= 100) {
        if (maisZoom) {
            for (int entrada : e)
                if (entrada > atual)
                    return entrada;
            return e.last();
        }
        int resultado = e.first();
        for (int entrada : e)
            if (entrada <= atual)
                resultado = entrada;
        return resultado;
    }
    return maisZoom ? atual : 100;
}

}  // namespace Zoom

// ---- Page view ---------------------------------------------------------------------------

TVisorPagina::TVisorPagina(QWidget* pai) : QWidget(pai)
{
    setObjectName(QStringLiteral("visPagina"));
    setCursor(Qt::PointingHandCursor);
}

void TVisorPagina::Definir(const TDocumentoRel* documento, int pagina, int zoom)
{
    m_documento = documento;
    m_pagina = pagina;
    m_zoom = zoom;
    const QSizeF tamanho = documento ? documento->Formato.TamanhoLayout() : QSizeF(100, 100);
    const double fator = zoom / 100.0;
    setFixedSize(static_cast<int>(tamanho.width() * fator) + 20, static_cast<int>(tamanho.height() * fator) + 20);
    update();
}

void TVisorPagina::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.fillRect(rect(), palette().color(QPalette::Dark));
    if (!m_documento || m_pagina < 1 || m_pagina > m_documento->Paginas.size())
        return;
    const double fator = m_zoom / 100.0;
    const QSizeF tamanho = m_documento->Formato.TamanhoLayout() * fator;
    const QRectF folha(10, 10, tamanho.width(), tamanho.height());
    pintor.fillRect(folha.translated(3, 3), Qt::black);
    pintor.fillRect(folha, Qt::white);
    pintor.translate(folha.topLeft());
    pintor.scale(fator, fator);
    pintor.setRenderHint(QPainter::TextAntialiasing, true);
    DesenharPagina(pintor, m_documento->Paginas.at(m_pagina - 1));
}

void TVisorPagina::mousePressEvent(QMouseEvent*)
{
    emit Clicado();
}

// ---- The component -------------------------------------------------------------------------

TVisualizador InstalarPreview()
{
    return InstalarVisualizador([](TRelatorio& relatorio, int zoom, QObject* dono) {
        TQReportPreview preview;
        preview.Relatorio = &relatorio;
        preview.DefaultZoom = zoom;
        preview.Visualizar(qobject_cast<QWidget*>(dono));
    });
}

void TQReportPreview::Visualizar(QWidget* dono)
{
    if (!Relatorio)
        return;
    struct TFim {
        TQReportPreview& c;
        ~TFim() { c.m_visualizando = false; }
    } fim{*this};
    m_visualizando = true;
    m_cancelada = false;
    std::unique_ptr<TfrmPreview> janela;
    {
        CursorEspera espera;
        if (OnOpenQuery)
            OnOpenQuery();
        Relatorio->Titulo = TituloPreview;
        TDocumentoRel documento = Relatorio->Preparar();
        m_paginas = documento.Paginas.size();
        if (BeforePreview)
            BeforePreview();
        janela = std::make_unique<TfrmPreview>(*this, std::move(documento), dono);
        if (AfterPreview)
            AfterPreview();
    }
    janela->exec();
    if (OnCloseQuery)
        OnCloseQuery();
}

// ---- The window --------------------------------------------------------------------------

TfrmPreview::TfrmPreview(TQReportPreview& componente, TDocumentoRel documento, QWidget* pai)
    : QDialog(pai), m_componente(componente), m_documento(std::move(documento))
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(componente.TituloPreview);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowState(Qt::WindowMaximized);
    m_zoom = componente.DefaultZoom > 0 ? componente.DefaultZoom : 70;
    m_zoomDaLista = Zoom::Entradas().contains(m_zoom);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CriarMenus();
    CriarBarra();

    m_rolagem = new QScrollArea(this);
    m_rolagem->setObjectName(QStringLiteral("scrPaginas"));
    m_rolagem->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_rolagem->setBackgroundRole(QPalette::Dark);
    m_visor = new TVisorPagina(m_rolagem);
    m_rolagem->setWidget(m_visor);
    layout->addWidget(m_rolagem, 1);
    connect(m_visor, &TVisorPagina::Clicado, this, &TfrmPreview::PassoZoom);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("stbPreview"));
    m_status->setSizeGripEnabled(false);
    m_painelStatus = new QLabel(m_status);
    m_painelStatus->setObjectName(QStringLiteral("lblPagina"));
    m_status->addWidget(m_painelStatus, 1);
    layout->addWidget(m_status);

    IrPara(1);
    AplicarZoom(m_zoom, m_zoomDaLista);
    // The keyboard scrolls the page from the start; Page Up and Page Down turn pages.
    m_rolagem->setFocusPolicy(Qt::StrongFocus);
    m_rolagem->setFocus();
    auto* anterior = new QAction(this);
    anterior->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    connect(anterior, &QAction::triggered, this, &TfrmPreview::Anterior);
    auto* proxima = new QAction(this);
    proxima->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    connect(proxima, &QAction::triggered, this, &TfrmPreview::Proxima);
    addActions({anterior, proxima});
    // Maximised also where no window manager honours the state.
    if (QScreen* tela = QGuiApplication::primaryScreen())
        setGeometry(tela->availableGeometry());
}

void TfrmPreview::CriarMenus()
{
    auto* menus = new QMenuBar(this);
    menus->setObjectName(QStringLiteral("mnuPreview"));
    layout()->setMenuBar(menus);
    const TEnabledButtons& b = m_componente.EnabledButtons;

    QMenu* arquivo = menus->addMenu(QStringLiteral("&Arquivo"));
    QAction* imprimir = arquivo->addAction(QStringLiteral("&Imprimir..."), this, &TfrmPreview::ImprimirComDialogo);
    imprimir->setObjectName(QStringLiteral("actImprimirDialogo"));
    imprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    imprimir->setEnabled(b.Printer);
    QAction* pdf = arquivo->addAction(QStringLiteral("&Exportar PDF..."), this, &TfrmPreview::ExportarPdf);
    pdf->setObjectName(QStringLiteral("actExportarPdf"));
    pdf->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    pdf->setEnabled(b.Printer);
    // The rows as a spreadsheet, for the reports that have rows.
    const bool temPlanilha = m_componente.Relatorio && m_componente.Relatorio->TemPlanilha();
    QAction* xlsx = arquivo->addAction(QStringLiteral("Exportar Planilha &XLSX..."), this, &TfrmPreview::ExportarXlsx);
    xlsx->setObjectName(QStringLiteral("actExportarXlsx"));
    xlsx->setEnabled(temPlanilha);
    QAction* csv = arquivo->addAction(QStringLiteral("Exportar Planilha &CSV..."), this, &TfrmPreview::ExportarCsv);
    csv->setObjectName(QStringLiteral("actExportarCsv"));
    csv->setEnabled(temPlanilha);
    arquivo->addSeparator();
    QAction* sair = arquivo->addAction(QStringLiteral("Sai&r"), this, &QDialog::reject);
    sair->setObjectName(QStringLiteral("actSair"));
    sair->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));

    QMenu* visualizar = menus->addMenu(QStringLiteral("&Visualizar"));
    QAction* mais = visualizar->addAction(QStringLiteral("Mais zoom"), this, &TfrmPreview::MaisZoom);
    mais->setObjectName(QStringLiteral("actMaisZoom"));
    // The keypad keys of the Part, and the main keyboard's for laptops without one.
    mais->setShortcuts({QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Plus),
                        QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    mais->setEnabled(b.ZoomIn);
    QAction* menos = visualizar->addAction(QStringLiteral("Menos zoom"), this, &TfrmPreview::MenosZoom);
    menos->setObjectName(QStringLiteral("actMenosZoom"));
    menos->setShortcuts({QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus), QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    menos->setEnabled(b.ZoomOut);
}

void TfrmPreview::CriarBarra()
{
    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("tbrPreview"));
    barra->setFixedHeight(26);
    barra->setIconSize(QSize(18, 18));
    layout()->addWidget(barra);
    const TEnabledButtons& b = m_componente.EnabledButtons;

    auto botao = [&](const QString& nome, const QString& dica, QStyle::StandardPixmap figura, bool habilitado,
                     auto acao) {
        auto* btn = new QToolButton(barra);
        btn->setObjectName(nome);
        btn->setToolTip(dica);
        btn->setIcon(style()->standardIcon(figura));
        btn->setAutoRaise(m_componente.ButtonsFlat);
        btn->setEnabled(habilitado);
        connect(btn, &QToolButton::clicked, this, acao);
        barra->addWidget(btn);
        return btn;
    };
    QToolButton* imprimir = botao(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"),
                                  QStyle::SP_FileDialogDetailedView, b.Printer, &TfrmPreview::Imprimir);
    imprimir->setText(QStringLiteral("Imprimir"));
    imprimir->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barra->addSeparator();
    botao(QStringLiteral("btnPrimeira"), QStringLiteral("Primeira Página"), QStyle::SP_MediaSkipBackward,
          b.FirstPage, &TfrmPreview::Primeira);
    botao(QStringLiteral("btnAnterior"), QStringLiteral("Página Anterior"), QStyle::SP_MediaSeekBackward,
          b.PriorPage, &TfrmPreview::Anterior);
    botao(QStringLiteral("btnProxima"), QStringLiteral("Próxima Página"), QStyle::SP_MediaSeekForward,
          b.NextPage, &TfrmPreview::Proxima);
    botao(QStringLiteral("btnUltima"), QStringLiteral("Última Página"), QStyle::SP_MediaSkipForward, b.LastPage,
          &TfrmPreview::Ultima);
    barra->addSeparator();
    // The two zoom toggles say which way a click on the page goes.
    m_btnMais = new QToolButton(barra);
    m_btnMais->setObjectName(QStringLiteral("btnMaisZoom"));
    m_btnMais->setToolTip(QStringLiteral("Mais Zoom"));
    m_btnMais->setText(QStringLiteral("+"));
    m_btnMais->setCheckable(true);
    m_btnMais->setChecked(true);
    m_btnMais->setAutoExclusive(true);
    m_btnMais->setEnabled(b.ZoomIn);
    barra->addWidget(m_btnMais);
    m_btnMenos = new QToolButton(barra);
    m_btnMenos->setObjectName(QStringLiteral("btnMenosZoom"));
    m_btnMenos->setToolTip(QStringLiteral("Menos Zoom"));
    m_btnMenos->setText(QStringLiteral("-"));
    m_btnMenos->setCheckable(true);
    m_btnMenos->setAutoExclusive(true);
    m_btnMenos->setEnabled(b.ZoomOut);
    barra->addWidget(m_btnMenos);
    connect(m_btnMais, &QToolButton::toggled, this, [this](bool ligado) { m_maisZoom = ligado; });

    m_zoomBox = new QComboBox(barra);
    m_zoomBox->setObjectName(QStringLiteral("cbxZoom"));
    m_zoomBox->setToolTip(QStringLiteral("Zoom"));
    m_zoomBox->setEditable(true);
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    m_zoomBox->setEnabled(b.Zoom);
    for (int entrada : Zoom::Entradas())
        m_zoomBox->addItem(QString::number(entrada) + QLatin1Char('%'), entrada);
    m_zoomBox->lineEdit()->setMaxLength(4);
    m_zoomBox->lineEdit()->installEventFilter(this);
    connect(m_zoomBox, &QComboBox::activated, this,
            [this](int indice) { AplicarZoom(m_zoomBox->itemData(indice).toInt(), true); });
    barra->addWidget(m_zoomBox);
    barra->addSeparator();
    QToolButton* pdf = botao(QStringLiteral("btnExportarPdf"), QStringLiteral("Exportar para PDF"),
                             QStyle::SP_DialogSaveButton, b.Printer, &TfrmPreview::ExportarPdf);
    pdf->setText(QStringLiteral("PDF"));
    pdf->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Exportar > Planilha XLSX / Planilha CSV: the same actions as the menu's.
    auto* planilha = new QToolButton(barra);
    planilha->setObjectName(QStringLiteral("btnExportarPlanilha"));
    planilha->setToolTip(QStringLiteral("Exportar para planilha"));
    planilha->setText(QStringLiteral("Planilha"));
    planilha->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    planilha->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    planilha->setPopupMode(QToolButton::InstantPopup);
    planilha->setAutoRaise(m_componente.ButtonsFlat);
    auto* menuPlanilha = new QMenu(planilha);
    menuPlanilha->setObjectName(QStringLiteral("mnuPlanilha"));
    QAction* xlsx = findChild<QAction*>(QStringLiteral("actExportarXlsx"));
    QAction* csv = findChild<QAction*>(QStringLiteral("actExportarCsv"));
    menuPlanilha->addAction(QStringLiteral("Planilha &XLSX..."), this, &TfrmPreview::ExportarXlsx);
    menuPlanilha->addAction(QStringLiteral("Planilha &CSV..."), this, &TfrmPreview::ExportarCsv);
    planilha->setMenu(menuPlanilha);
    planilha->setEnabled(xlsx && xlsx->isEnabled() && csv && csv->isEnabled());
    barra->addWidget(planilha);
    barra->addSeparator();
    botao(QStringLiteral("btnFechar"), QStringLiteral("Fechar Relatório"), QStyle::SP_DialogCloseButton, true,
          &QDialog::reject);
}

bool TfrmPreview::eventFilter(QObject* objeto, QEvent* evento)
{
    // The zoom box takes digits, backspace and Enter, at most three digits.
    if (m_zoomBox && objeto == m_zoomBox->lineEdit() && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const int k = tecla->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            ZoomDigitado();
            return true;
        }
        if (k == Qt::Key_Backspace || k == Qt::Key_Tab || k == Qt::Key_Left || k == Qt::Key_Right
            || k == Qt::Key_Home || k == Qt::Key_End || k == Qt::Key_Delete)
            return false;
        const QString texto = tecla->text();
        if (texto.size() == 1 && texto.at(0).isDigit()) {
            QLineEdit* campo = m_zoomBox->lineEdit();
            QString atual = campo->text();
            if (campo->hasSelectedText())
                atual.remove(campo->selectionStart(), campo->selectedText().size());
            atual.remove(QLatin1Char('%'));
            return atual.size() >= 3;
        }
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmPreview::ZoomDigitado()
{
    QString texto = m_zoomBox->currentText().trimmed();
    texto.remove(QLatin1Char('%'));
    bool ok = false;
    const int zoom = texto.toInt(&ok);
    if (!ok || zoom <= 0) {
        AplicarZoom(m_zoom, m_zoomDaLista);
        return;
    }
    AplicarZoom(zoom, false);
    m_zoomBox->lineEdit()->selectAll();
}

void TfrmPreview::AplicarZoom(int zoom, bool daLista)
{
    m_zoom = zoom;
    m_zoomDaLista = daLista;
    m_visor->Definir(&m_documento, m_pagina, m_zoom);
    const int indice = m_zoomBox->findData(zoom);
    if (daLista && indice >= 0)
        m_zoomBox->setCurrentIndex(indice);
    m_zoomBox->setEditText(QString::number(zoom) + QLatin1Char('%'));
}

void TfrmPreview::PassoZoom()
{
    const int novo = Zoom::Passo(m_zoom, m_zoomDaLista, m_maisZoom);
    AplicarZoom(novo, Zoom::Entradas().contains(novo) || m_zoomDaLista);
}

void TfrmPreview::MaisZoom()
{
    m_btnMais->setChecked(true);
    PassoZoom();
}

void TfrmPreview::MenosZoom()
{
    m_btnMenos->setChecked(true);
    PassoZoom();
}

void TfrmPreview::IrPara(int pagina)
{
    const int total = m_documento.Paginas.size();
    m_pagina = std::clamp(pagina, 1, std::max(total, 1));
    m_visor->Definir(&m_documento, m_pagina, m_zoom);
    AtualizarStatus();
}

void TfrmPreview::AtualizarStatus()
{
    m_painelStatus->setText(QStringLiteral("Página ") + QString::number(m_pagina) + QStringLiteral(" de ")
                            + QString::number(m_documento.Paginas.size()));
}

// ---- Printing ----------------------------------------------------------------------------

QString TfrmPreview::ChaveRelatorio() const
{
    return m_componente.Relatorio ? m_componente.Relatorio->Nome() : m_documento.Titulo;
}

void TfrmPreview::Imprimir()
{
    if (!m_componente.EnabledButtons.Printer)
        return;
    const TPreferenciaImpressao escolhida = PreferenciasImpressao::Ler(ChaveRelatorio());
    Executar(escolhida.Impressora, escolhida.Papel, escolhida.Copias, true, {});
}

namespace {

// The paper a page size stands for, in the names the print service knows.
QPageSize TamanhoDoPapel(const QString& nome)
{
    for (int id = 0; id < QPageSize::LastPageSize; ++id) {
        const QPageSize tamanho(static_cast<QPageSize::PageSizeId>(id));
        if (tamanho.key().compare(nome, Qt::CaseInsensitive) == 0)
            return tamanho;
    }
    return QPageSize();
}

// An option of the print service the dialog set on the printer. Qt keeps
// them as name/value pairs in its print engine, under this key.
QString OpcaoCups(QPrinter& impressora, const char* nome)
{
    const auto chave = QPrintEngine::PrintEnginePropertyKey(0xfe00);
    const QStringList opcoes = impressora.printEngine()->property(chave).toStringList();
    for (qsizetype i = 0; i + 1 < opcoes.size(); i += 2)
        if (opcoes.at(i) == QLatin1String(nome))
            return opcoes.at(i + 1);
    return QString();
}

// Both sides of the sheet, as the dialog's "Impressão em dupla face" asks.
QString Lados(const QPrinter& impressora)
{
    switch (impressora.duplex()) {
    case QPrinter::DuplexLongSide: return QStringLiteral("two-sided-long-edge");
    case QPrinter::DuplexShortSide: return QStringLiteral("two-sided-short-edge");
    case QPrinter::DuplexAuto:
        return impressora.pageLayout().orientation() == QPageLayout::Landscape
                   ? QStringLiteral("two-sided-short-edge")
                   : QStringLiteral("two-sided-long-edge");
    case QPrinter::DuplexNone: break;
    }
    return QString();
}

}  // namespace

void TfrmPreview::ImprimirComDialogo()
{
    if (!m_componente.EnabledButtons.Printer)
        return;
    const TPreferenciaImpressao escolhida = PreferenciasImpressao::Ler(ChaveRelatorio());
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setDocName(m_documento.Titulo);
    if (!escolhida.Impressora.isEmpty())
        impressora.setPrinterName(escolhida.Impressora);
    const QPageSize papel = TamanhoDoPapel(escolhida.Papel);
    if (papel.isValid())
        impressora.setPageSize(papel);
    impressora.setPageOrientation(m_documento.Formato.Orientacao);
    impressora.setCopyCount(escolhida.Copias);
    const int total = m_documento.Paginas.size();
    impressora.setFromTo(1, total);
    QPrintDialog dialogo(&impressora, this);
    dialogo.setObjectName(QStringLiteral("dlgImprimir"));
    dialogo.setMinMax(1, total);
    // The paper is chosen in the printer's properties (PrintShowPageSize).
    dialogo.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection
                       | QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies
                       | QAbstractPrintDialog::PrintShowPageSize);
    const int resposta = dialogo.exec();
    // Back from the dialog, the keys are the preview's again.
    activateWindow();
    m_rolagem->setFocus();
    if (resposta != QDialog::Accepted)
        return;
    QList<int> paginas;
    if (dialogo.printRange() == QAbstractPrintDialog::Selection) {
        paginas << m_pagina;
    } else if (dialogo.printRange() == QAbstractPrintDialog::PageRange) {
        for (int i = std::max(1, impressora.fromPage()); i <= std::min(total, impressora.toPage()); ++i)
            paginas << i;
    } else {
        for (int i = 1; i <= total; ++i)
            paginas << i;
    }
    // Odd or even pages only, and the last page first: what the dialog's
    // "Conjunto de páginas" and "Inverter" ask.
    const QString conjunto = OpcaoCups(impressora, "page-set");
    if (conjunto == QLatin1String("odd") || conjunto == QLatin1String("even"))
        paginas.removeIf([&](int n) { return (n % 2 == 1) != (conjunto == QLatin1String("odd")); });
    if (impressora.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(paginas.begin(), paginas.end());
    if (paginas.isEmpty())
        return;
    const QString nomePapel = impressora.pageLayout().pageSize().key();
    const int copias = std::max(1, impressora.copyCount());
    if (impressora.outputFormat() == QPrinter::PdfFormat && !impressora.outputFileName().isEmpty()) {
        // "Print to file": the pages fitted to the chosen paper, as a PDF.
        ServicoImpressao::TPapel folha;
        folha.Nome = nomePapel;
        folha.Legenda = impressora.pageLayout().pageSize().name();
        folha.TamanhoMm = impressora.pageLayout().pageSize().size(QPageSize::Millimeter);
        QString erro;
        bool gravado = false;
        {
            CursorEspera espera;
            gravado = Impressao::GravarNoPapel(m_documento, paginas, folha, impressora.outputFileName(), &erro);
        }
        if (!gravado)
            Apresentador().MostrarCaixa(QStringLiteral("RUVO Eletrônica"),
                                        QStringLiteral("Não foi possível imprimir em \"") + impressora.outputFileName()
                                            + QStringLiteral("\": ") + erro,
                                        TTipoMensagem::Erro);
        return;
    }
    // What the clerk chose is what this kind of report prints with next time.
    PreferenciasImpressao::Gravar(ChaveRelatorio(), {impressora.printerName(), nomePapel, copias});
    const int porFolha = std::max(1, OpcaoCups(impressora, "number-up").toInt());
    Executar(impressora.printerName(), nomePapel, copias, impressora.collateCopies(), paginas, Lados(impressora),
             porFolha, OpcaoCups(impressora, "number-up-layout"));
}

bool TfrmPreview::Executar(const QString& nomeImpressora, const QString& papel, int copias, bool agrupar,
                           const QList<int>& paginas, const QString& lados, int porFolha,
                           const QString& ordemPorFolha)
{
    if (m_componente.BeforePrint)
        m_componente.BeforePrint();
    QProgressDialog progresso(this);
    progresso.setObjectName(QStringLiteral("frmProgressoImpressao"));
    progresso.setWindowTitle(QStringLiteral("Progresso de Impressão"));
    progresso.setCancelButtonText(QStringLiteral("Cancelar"));
    progresso.setFixedWidth(165 + 100);
    progresso.setMinimumDuration(0);
    progresso.setAutoClose(false);
    progresso.setAutoReset(false);
    const int quantidade = paginas.isEmpty() ? static_cast<int>(m_documento.Paginas.size()) : static_cast<int>(paginas.size());
    // The print service makes the copies: each page is drawn once.
    const int maximo = std::max(1, quantidade);
    progresso.setMaximum(maximo);
    progresso.setValue(0);
    progresso.show();
    int posicao = 0;
    Impressao::TPedido pedido;
    pedido.Impressora = nomeImpressora;
    pedido.Papel = papel;
    pedido.Copias = copias;
    pedido.Agrupar = agrupar;
    pedido.Paginas = paginas;
    pedido.Lados = lados;
    pedido.PorFolha = porFolha;
    pedido.OrdemPorFolha = ordemPorFolha;
    Impressao::TResultado resultado;
    try {
        resultado = Impressao::Imprimir(m_documento, pedido, [&](int) {
            progresso.setValue(++posicao);
            progresso.setLabelText(QString::number(std::lround(100.0 * posicao / maximo))
                                   + QStringLiteral("% Concluído"));
            QApplication::processEvents();
            return !progresso.wasCanceled() && progresso.isVisible();
        });
    } catch (const std::exception& e) {
        resultado.Falha = {QStringLiteral("RE0797"), {QString::fromUtf8(e.what())}};
    }
    progresso.close();
    if (m_componente.AfterPrint)
        m_componente.AfterPrint();
    if (resultado.Cancelado) {
        m_componente.m_cancelada = true;
        reject();
        return false;
    }
    if (resultado.Impresso)
        return true;
    const QString codigo = resultado.Falha.Codigo;
    if (codigo == QLatin1String("RE0795") || codigo == QLatin1String("RE0796") || codigo == QLatin1String("RE0794")
        || codigo == QLatin1String("RE0798")) {
        // The guide or the paper, not the printer: the reason alone.
        Utilitarios().ShowMessageArgs(codigo, TTipoMensagem::Erro, TBotoes{TBotao::OK}, resultado.Falha.Argumentos,
                                      TBotao::OK);
    } else {
        // The print service or the printer: the program's box, and why.
        Apresentador().MostrarCaixa(
            QStringLiteral("DALK Eletrônica"),
            QStringLiteral("Ocorreu um erro ao tentar imprimir. Verifique se existe impressora instalada!\n\n")
                + Impressao::TextoFalha(resultado.Falha),
            TTipoMensagem::Erro);
    }
    return false;
}

QString NomeArquivo(const QString& nomeRelatorio, const QDate& dia, const QString& extensao)
{
    QString nome = nomeRelatorio.simplified();
    // Characters no file name may hold on the disks a clerk uses.
    for (const QChar c : QStringLiteral("/\\:*?\"<>|"))
        nome.replace(c, QLatin1Char('-'));
    nome = QLocale().toLower(nome);
    if (nome.isEmpty())
        nome = QStringLiteral("relatório");
    nome[0] = nome.at(0).toUpper();
    return nome + QLatin1Char(' ') + dia.toString(QStringLiteral("dd-MM-yyyy")) + extensao;
}

QString NomeArquivoPdf(const QString& nomeRelatorio, const QDate& dia)
{
    return NomeArquivo(nomeRelatorio, dia, QStringLiteral(".pdf"));
}

void TfrmPreview::ExportarPdf()
{
    TPedidoArquivo pedido;
    pedido.Titulo = QStringLiteral("Exportar relatório para formato pdf");
    pedido.PastaInicial = PastaDados::PastaSugerida(PastaDados::PastaPrograma());
    pedido.Filtro = QStringLiteral("*.pdf");
    pedido.NomeSugerido =
        NomeArquivoPdf(m_componente.Relatorio ? m_componente.Relatorio->Nome() : QString(), QDate::currentDate());
    const QString caminho = Apresentador().EscolherArquivoSalvar(pedido);
    // Back from the file dialog, the keys are the preview's again (Escape closes it).
    activateWindow();
    m_rolagem->setFocus();
    if (caminho.trimmed().isEmpty())
        return;
    QString erro;
    bool gravado = false;
    {
        CursorEspera espera;
        gravado = GravarPdf(m_documento, caminho, &erro);
    }
    // The Part shows nothing after an export; a failure must not pass unseen.
    if (!gravado)
        Apresentador().MostrarCaixa(QStringLiteral("RUVO Eletrônica"),
                                    QStringLiteral("Não foi possível exportar o relatório para \"") + caminho
                                        + QStringLiteral("\": ") + erro,
                                    TTipoMensagem::Erro);
}

void TfrmPreview::ExportarXlsx()
{
    ExportarPlanilha(true);
}

void TfrmPreview::ExportarCsv()
{
    ExportarPlanilha(false);
}

void TfrmPreview::ExportarPlanilha(bool xlsx)
{
    if (!m_componente.Relatorio)
        return;
    const Planilha::TFormato formato = xlsx ? Planilha::TFormato::Xlsx : Planilha::TFormato::Csv;
    TPedidoArquivo pedido;
    pedido.Titulo = xlsx ? QStringLiteral("Exportar relatório para planilha XLSX")
                         : QStringLiteral("Exportar relatório para planilha CSV");
    pedido.PastaInicial = PastaDados::PastaSugerida(PastaDados::PastaPrograma());
    pedido.Filtro = xlsx ? QStringLiteral("Planilha XLSX (*.xlsx)") : QStringLiteral("Planilha CSV (*.csv)");
    pedido.NomeSugerido = NomeArquivo(m_componente.Relatorio->Nome(), QDate::currentDate(), Planilha::Extensao(formato));
    const QString caminho = Apresentador().EscolherArquivoSalvar(pedido);
    activateWindow();
    m_rolagem->setFocus();
    if (caminho.trimmed().isEmpty())
        return;
    QString erro;
    bool gravado = false;
    {
        CursorEspera espera;
        const std::optional<TPlanilha> planilha = m_componente.Relatorio->Planilha();
        gravado = planilha && Planilha::Gravar(*planilha, formato, caminho, &erro);
    }
    if (!gravado)
        Apresentador().MostrarCaixa(QStringLiteral("RUVO Eletrônica"),
                                    QStringLiteral("Não foi possível exportar o relatório para \"") + caminho
                                        + QStringLiteral("\": ") + erro,
                                    TTipoMensagem::Erro);
}
