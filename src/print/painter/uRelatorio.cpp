#include "uRelatorio.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <cmath>
#include <utility>

#include "base/unArquivoPrivado.h"
#include "uCodigoBarras.h"

namespace {

const QString FamiliaRelatorio = QStringLiteral("DejaVu Sans");

QFont FonteQt(const TFonteRel& fonte)
{
    QFont f(FamiliaRelatorio);
    // Pixel sizes follow the painter's scale; point sizes would follow the device.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(fonte.Pontos * Layout::PorPolegada / 72.0))));
    f.setBold(fonte.Negrito);
    f.setItalic(fonte.Italico);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

}  // namespace

// ---- Page formats ---------------------------------------------------------------------

QSizeF TFormatoPagina::TamanhoLayout() const
{
    QSizeF mm = Tamanho.size(QPageSize::Millimeter);
    if (Orientacao == QPageLayout::Landscape)
        mm.transpose();
    return QSizeF(Layout::Mm(mm.width()), Layout::Mm(mm.height()));
}

QRectF TFormatoPagina::AreaUtil() const
{
    const QSizeF tamanho = TamanhoLayout();
    return QRectF(QPointF(Layout::Mm(Margens.left()), Layout::Mm(Margens.top())),
                  QPointF(tamanho.width() - Layout::Mm(Margens.right()),
                          tamanho.height() - Layout::Mm(Margens.bottom())));
}

QPageLayout TFormatoPagina::LayoutSemMargens() const
{
    return QPageLayout(Tamanho, Orientacao, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

TFormatoPagina TFormatoPagina::Carta()
{
    return TFormatoPagina{};
}

TFormatoPagina TFormatoPagina::CartaPaisagem()
{
    TFormatoPagina f;
    f.Orientacao = QPageLayout::Landscape;
    return f;
}

TFormatoPagina TFormatoPagina::A4Paisagem()
{
    TFormatoPagina f;
    f.Tamanho = QPageSize(QPageSize::A4);
    f.Orientacao = QPageLayout::Landscape;
    return f;
}

TFormatoPagina TFormatoPagina::A4(const QMarginsF& margens)
{
    TFormatoPagina f;
    f.Tamanho = QPageSize(QPageSize::A4);
    f.Margens = margens;
    return f;
}

TFormatoPagina TFormatoPagina::Guia()
{
    TFormatoPagina f;
    f.Tamanho = QPageSize(QSizeF(210, 320), QPageSize::Millimeter, QStringLiteral("Guia 210 x 320 mm"),
                          QPageSize::ExactMatch);
    f.Margens = QMarginsF(5, 5, 5, 5);
    return f;
}

// ---- Bands ------------------------------------------------------------------------------

TBanda::TBanda(TPaginaRel& pagina, QPointF origem, double largura, double altura)
    : m_pagina(pagina), m_origem(origem), m_largura(largura), m_altura(altura)
{
}

QRectF TBanda::Area(double x, double y, double largura, double altura) const
{
    return QRectF(m_origem.x() + x, m_origem.y() + y, largura, altura);
}

void TBanda::Texto(double x, double y, double largura, double altura, const QString& texto,
                   const TFonteRel& fonte, int alinhamento)
{
    if (texto.isEmpty())
        return;
    TElementoRel e;
    e.Tipo = TTipoElemento::Texto;
    e.Area = Area(x, y, largura, altura);
    e.Texto = texto;
    e.Fonte = fonte;
    e.Alinhamento = alinhamento;
    m_pagina.Elementos.append(e);
}

void TBanda::Linha(double x1, double y1, double x2, double y2, double espessura)
{
    TElementoRel e;
    e.Tipo = TTipoElemento::Linha;
    e.Area = QRectF(QPointF(m_origem.x() + x1, m_origem.y() + y1), QPointF(m_origem.x() + x2, m_origem.y() + y2));
    e.Espessura = espessura;
    m_pagina.Elementos.append(e);
}

void TBanda::Caixa(double x, double y, double largura, double altura, double espessura)
{
    TElementoRel e;
    e.Tipo = TTipoElemento::Caixa;
    e.Area = Area(x, y, largura, altura);
    e.Espessura = espessura;
    m_pagina.Elementos.append(e);
}

void TBanda::Barra(double x, double y, double largura, double altura)
{
    TElementoRel e;
    e.Tipo = TTipoElemento::Barra;
    e.Area = Area(x, y, largura, altura);
    m_pagina.Elementos.append(e);
}

void TBanda::Imagem(double x, double y, double largura, double altura, const QString& arquivo)
{
    TElementoRel e;
    e.Tipo = TTipoElemento::Imagem;
    e.Area = Area(x, y, largura, altura);
    e.Texto = arquivo;
    m_pagina.Elementos.append(e);
}

void TBanda::CodigoBarras(double x, double y, const QString& digitos, double modulo, double altura,
                          const QRectF& livre)
{
    TElementoRel e;
    e.Tipo = TTipoElemento::CodigoBarras;
    e.Area = Area(x, y, LarguraInterleaved2de5(digitos.size()) * modulo, altura);
    e.Texto = digitos;
    e.Espessura = modulo;
    e.Livre = livre.translated(m_origem);
    m_pagina.Elementos.append(e);
}

// ---- Compositor ---------------------------------------------------------------------------

TCompositor::TCompositor(const TFormatoPagina& formato, int totalPaginas)
    : m_formato(formato), m_area(formato.AreaUtil()), m_total(totalPaginas)
{
}

double TCompositor::Restante() const
{
    return m_paginas.isEmpty() || m_quebra ? 0 : m_area.bottom() - m_y;
}

void TCompositor::IniciarPagina()
{
    m_paginas.append(TPaginaRel{});
    m_y = m_area.top();
    m_quebra = false;
    if (CabecalhoPagina) {
        m_noCabecalho = true;
        CabecalhoPagina(*this);
        m_noCabecalho = false;
    }
}

void TCompositor::Banda(double altura, const std::function<void(TBanda&)>& desenho)
{
    if (!m_noCabecalho) {
        if (m_paginas.isEmpty() || m_quebra)
            IniciarPagina();
        // A band taller than an empty page is drawn anyway, cut by the margin.
        else if (m_y + altura > m_area.bottom() + 0.01)
            IniciarPagina();
    }
    TBanda banda(m_paginas.last(), QPointF(m_area.left(), m_y), m_area.width(), altura);
    desenho(banda);
    m_y += altura;
}

namespace {

TVisualizador& Visualizador()
{
    static TVisualizador visualizador;
    return visualizador;
}

}  // namespace

TVisualizador InstalarVisualizador(TVisualizador visualizador)
{
    return std::exchange(Visualizador(), std::move(visualizador));
}

void MostrarRelatorio(TRelatorio& relatorio, int zoom, QObject* dono)
{
    if (Visualizador())
        Visualizador()(relatorio, zoom, dono);
}

TDocumentoRel TRelatorio::Preparar()
{
    TDocumentoRel documento;
    documento.Titulo = Titulo;
    documento.Formato = Formato();
    int total = 0;
    for (int passo = 0; passo < 2; ++passo) {
        TCompositor compositor(documento.Formato, total);
        Montar(compositor);
        documento.Paginas = compositor.Concluir();
        total = documento.Paginas.size();
    }
    return documento;
}

// ---- Drawing ------------------------------------------------------------------------------

double AlturaTexto(const QString& texto, double largura, const TFonteRel& fonte)
{
    const QFontMetricsF medidas(FonteQt(fonte));
    return medidas.boundingRect(QRectF(0, 0, largura, 1e6), Qt::TextWordWrap | Qt::AlignLeft, texto).height() + 2;
}

void DesenharPagina(QPainter& pintor, const TPaginaRel& pagina, int pontosPorPolegada)
{
    // How many of the printer's dots one layout pixel covers, from the
    // painter's scale and its device's resolution.
    const double dpiDispositivo = pintor.device() ? pintor.device()->logicalDpiX() : Layout::PorPolegada;
    const double pontosPorPixel =
        pontosPorPolegada > 0 ? pintor.worldTransform().m11() / dpiDispositivo * pontosPorPolegada : 0;
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing, false);
    for (const TElementoRel& e : pagina.Elementos) {
        switch (e.Tipo) {
        case TTipoElemento::Texto:
            pintor.setPen(QPen(Qt::black));
            pintor.setFont(FonteQt(e.Fonte));
            pintor.drawText(e.Area, e.Alinhamento, e.Texto);
            break;
        case TTipoElemento::Linha:
            pintor.setPen(QPen(Qt::black, e.Espessura));
            pintor.drawLine(e.Area.topLeft(), e.Area.bottomRight());
            break;
        case TTipoElemento::Caixa:
            pintor.setPen(QPen(Qt::black, e.Espessura));
            pintor.setBrush(Qt::NoBrush);
            pintor.drawRect(e.Area);
            break;
        case TTipoElemento::Barra:
            pintor.fillRect(e.Area, Qt::black);
            break;
        case TTipoElemento::Imagem: {
            const QImage imagem(e.Texto);
            if (!imagem.isNull())
                pintor.drawImage(e.Area, imagem);
            break;
        }
        case TTipoElemento::CodigoBarras: {
            const double modulo = ModuloNosPontos(e.Espessura, pontosPorPixel);
            for (const QRectF& barra : BarrasInterleaved2de5(e.Texto, modulo, e.Area.height()))
                pintor.fillRect(barra.translated(e.Area.topLeft()), Qt::black);
            break;
        }
        }
    }
    pintor.restore();
}

namespace {

// Emits the pages on the device, each drawn through `transformar` (which
// scales and places it on the device's page).
bool Emitir(QPagedPaintDevice& dispositivo, const TDocumentoRel& documento, const QList<int>& paginas,
            const std::function<void(QPainter&)>& transformar, int pontosPorPolegada,
            const std::function<bool(int)>& aoIniciarPagina)
{
    QPainter pintor;
    if (!pintor.begin(&dispositivo))
        return false;
    bool primeira = true;
    for (int numero : paginas) {
        if (numero < 1 || numero > documento.Paginas.size())
            continue;
        if (aoIniciarPagina && !aoIniciarPagina(numero)) {
            pintor.end();
            return false;
        }
        if (!primeira && !dispositivo.newPage()) {
            pintor.end();
            return false;
        }
        primeira = false;
        pintor.resetTransform();
        transformar(pintor);
        DesenharPagina(pintor, documento.Paginas.at(numero - 1), pontosPorPolegada);
    }
    return pintor.end();
}

}  // namespace

bool EmitirPaginas(QPagedPaintDevice& dispositivo, const TDocumentoRel& documento, const QList<int>& paginas,
                   const std::function<bool(int)>& aoIniciarPagina)
{
    dispositivo.setPageLayout(documento.Formato.LayoutSemMargens());
    const double escala = dispositivo.logicalDpiX() / Layout::PorPolegada;
    return Emitir(
        dispositivo, documento, paginas, [escala](QPainter& p) { p.scale(escala, escala); }, 0, aoIniciarPagina);
}

bool EmitirPaginasNoPapel(QPagedPaintDevice& dispositivo, const TDocumentoRel& documento, const QList<int>& paginas,
                          const QPageLayout& papel, const TEncaixe& encaixe,
                          const std::function<bool(int)>& aoIniciarPagina)
{
    dispositivo.setPageLayout(papel);
    const double porMm = dispositivo.logicalDpiX() / 25.4;
    const double escala = encaixe.Escala * dispositivo.logicalDpiX() / Layout::PorPolegada;
    return Emitir(
        dispositivo, documento, paginas,
        [&](QPainter& p) {
            p.translate(encaixe.OrigemMm.x() * porMm, encaixe.OrigemMm.y() * porMm);
            p.scale(escala, escala);
        },
        encaixe.PontosPorPolegada, aoIniciarPagina);
}

bool GravarPdf(const TDocumentoRel& documento, const QString& caminho, QString* erro)
{
    auto falhar = [erro](const QString& motivo) {
        if (erro)
            *erro = motivo;
        return false;
    };
    if (caminho.trimmed().isEmpty())
        return falhar(QStringLiteral("Nome de arquivo em branco."));
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        return falhar(arquivo.errorString());
    // Owner-only before a byte is written, whatever the umask.
    Privado::Restringir(arquivo);
    bool emitido = false;
    {
        QPdfWriter pdf(&arquivo);
        pdf.setResolution(1200);
        pdf.setTitle(documento.Titulo);
        pdf.setCreator(QStringLiteral("RUVO Eletrônica"));
        QList<int> todas;
        todas.reserve(documento.Paginas.size());
        for (int i = 1; i <= documento.Paginas.size(); ++i)
            todas << i;
        emitido = EmitirPaginas(pdf, documento, todas);
    }
    if (!emitido) {
        arquivo.cancelWriting();
        return falhar(QStringLiteral("Não foi possível gerar o PDF."));
    }
    if (arquivo.error() != QFileDevice::NoError || !arquivo.commit())
        return falhar(arquivo.errorString());
    return true;
}
