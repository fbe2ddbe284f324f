#include "uImpressao.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QSaveFile>
#include <cmath>

#include "base/unArquivoPrivado.h"
#include "base/unUtilitarios.h"
#include "persistence/unMensagensPrograma.h"
#include "uCodigoBarras.h"

namespace Impressao {

namespace {

constexpr double MmPorPixel = 25.4 / Layout::PorPolegada;

// The sheet as the pages see it: turned for landscape pages. Printers seldom
// say which edge is which once the sheet turns, so each direction keeps the
// wider of its two margins.
struct TFolha {
    QSizeF TamanhoMm;
    QMarginsF MargensMm;
    QRectF Imprimivel() const
    {
        return QRectF(QPointF(MargensMm.left(), MargensMm.top()),
                      QPointF(TamanhoMm.width() - MargensMm.right(), TamanhoMm.height() - MargensMm.bottom()));
    }
};

TFolha Folha(const ServicoImpressao::TPapel& papel, QPageLayout::Orientation orientacao)
{
    const QMarginsF& m = papel.MargensMm;
    const double lados = std::max(m.left(), m.right());
    const double pontas = std::max(m.top(), m.bottom());
    if (orientacao == QPageLayout::Landscape)
        return {papel.TamanhoMm.transposed(), QMarginsF(pontas, lados, pontas, lados)};
    return {papel.TamanhoMm, QMarginsF(lados, pontas, lados, pontas)};
}

// What the page prints: inside its own margins, in millimetres.
QRectF Conteudo(const TFormatoPagina& formato)
{
    const QRectF area = formato.AreaUtil();
    return QRectF(area.topLeft() * MmPorPixel, area.size() * MmPorPixel);
}

// A layout point on the sheet, in millimetres.
QPointF NoPapel(const QPointF& ponto, const TEncaixe& encaixe)
{
    return encaixe.OrigemMm + ponto * (MmPorPixel * encaixe.Escala);
}

QString Milimetros(double mm)
{
    return QString::number(mm, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

QList<int> TodasOuAs(const TDocumentoRel& documento, const QList<int>& paginas)
{
    if (!paginas.isEmpty())
        return paginas;
    QList<int> todas;
    for (int i = 1; i <= documento.Paginas.size(); ++i)
        todas << i;
    return todas;
}

bool TemCodigoBarras(const TDocumentoRel& documento, const QList<int>& paginas)
{
    for (int numero : paginas)
        for (const TElementoRel& e : documento.Paginas.value(numero - 1).Elementos)
            if (e.Tipo == TTipoElemento::CodigoBarras)
                return true;
    return false;
}

}  // namespace

QPageLayout LayoutPapel(const TFormatoPagina& formato, const ServicoImpressao::TPapel& papel)
{
    const QPageSize tamanho(papel.TamanhoMm, QPageSize::Millimeter, papel.Legenda, QPageSize::ExactMatch);
    return QPageLayout(tamanho, formato.Orientacao, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

TEncaixe Encaixar(const TFormatoPagina& formato, const ServicoImpressao::TPapel& papel, int pontosPorPolegada)
{
    const TFolha folha = Folha(papel, formato.Orientacao);
    const QRectF imprimivel = folha.Imprimivel();
    const QRectF conteudo = Conteudo(formato);
    TEncaixe encaixe;
    encaixe.PontosPorPolegada = pontosPorPolegada;
    encaixe.Escala = std::min({1.0, imprimivel.width() / conteudo.width(), imprimivel.height() / conteudo.height()});
    if (encaixe.Escala >= 1.0) {
        // At 100 %: where the page's own margins put it, moved only as far as
        // the printer's margins ask.
        auto deslocar = [](double inicio, double fim, double min, double max) {
            if (inicio < min)
                return min - inicio;
            if (fim > max)
                return max - fim;
            return 0.0;
        };
        encaixe.OrigemMm = QPointF(
            deslocar(conteudo.left(), conteudo.right(), imprimivel.left(), imprimivel.right()),
            deslocar(conteudo.top(), conteudo.bottom(), imprimivel.top(), imprimivel.bottom()));
        return encaixe;
    }
    // Smaller, evenly in both directions, across the middle, from the top.
    const double s = encaixe.Escala;
    const QPointF destino(imprimivel.left() + (imprimivel.width() - conteudo.width() * s) / 2, imprimivel.top());
    encaixe.OrigemMm = destino - conteudo.topLeft() * s;
    return encaixe;
}

TCodigoNoPapel MedirCodigo(const TElementoRel& codigo, const TEncaixe& encaixe, const ServicoImpressao::TPapel& papel,
                           QPageLayout::Orientation orientacao)
{
    // The narrow element the painter will draw: fitted to the printer's dots.
    const double pontosPorPixel = encaixe.PontosPorPolegada > 0
                                      ? encaixe.Escala * encaixe.PontosPorPolegada / Layout::PorPolegada
                                      : 0;
    const double modulo = ModuloNosPontos(codigo.Espessura, pontosPorPixel);
    const double largura = LarguraInterleaved2de5(codigo.Texto.size()) * modulo;
    const QRectF imprimivel = Folha(papel, orientacao).Imprimivel();
    const double inicio = NoPapel(codigo.Area.topLeft(), encaixe).x();
    const double fim = NoPapel(codigo.Area.topLeft() + QPointF(largura, 0), encaixe).x();
    // The blank paper either side: what the layout leaves free, as far as the printer prints.
    const double livreInicio = std::max(NoPapel(codigo.Livre.topLeft(), encaixe).x(), imprimivel.left());
    const double livreFim = std::min(NoPapel(codigo.Livre.topRight(), encaixe).x(), imprimivel.right());
    TCodigoNoPapel medida;
    medida.ModuloMm = modulo * MmPorPixel * encaixe.Escala;
    medida.ZonaMm = std::min(inicio - livreInicio, livreFim - fim);
    // Bars beyond the printable area are no bar code at all.
    const double topo = NoPapel(codigo.Area.topLeft(), encaixe).y();
    const double base = NoPapel(codigo.Area.bottomLeft(), encaixe).y();
    if (topo < imprimivel.top() || base > imprimivel.bottom())
        medida.ZonaMm = std::min(medida.ZonaMm, 0.0);
    return medida;
}

bool VerificarCodigos(const TDocumentoRel& documento, const QList<int>& paginas, const TEncaixe& encaixe,
                      const ServicoImpressao::TPapel& papel, ServicoImpressao::TFalha& falha)
{
    for (int numero : TodasOuAs(documento, paginas)) {
        if (numero < 1 || numero > documento.Paginas.size())
            continue;
        for (const TElementoRel& e : documento.Paginas.at(numero - 1).Elementos) {
            if (e.Tipo != TTipoElemento::CodigoBarras)
                continue;
            const TCodigoNoPapel medida = MedirCodigo(e, encaixe, papel, documento.Formato.Orientacao);
            if (medida.ModuloMm < ModuloMinimoMm - 1e-9) {
                falha = {QStringLiteral("RE0795"),
                         {papel.Legenda, QString::number(std::lround(encaixe.Escala * 100)),
                          Milimetros(medida.ModuloMm), Milimetros(ModuloMinimoMm)}};
                return false;
            }
            if (!medida.Legivel()) {
                falha = {QStringLiteral("RE0796"),
                         {papel.Legenda, Milimetros(std::max(0.0, medida.ZonaMm)),
                          Milimetros(ZonaQuietaModulos * medida.ModuloMm)}};
                return false;
            }
        }
    }
    return true;
}

bool GerarPdf(const TDocumentoRel& documento, const QList<int>& paginas, const ServicoImpressao::TPapel& papel,
              const TEncaixe& encaixe, QByteArray& pdf, const std::function<bool(int)>& aoIniciarPagina)
{
    pdf.clear();
    QBuffer buffer(&pdf);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    bool emitido = false;
    {
        QPdfWriter escritor(&buffer);
        escritor.setResolution(1200);
        escritor.setTitle(documento.Titulo);
        escritor.setCreator(QStringLiteral("RUVO Eletrônica"));
        emitido = EmitirPaginasNoPapel(escritor, documento, TodasOuAs(documento, paginas),
                                       LayoutPapel(documento.Formato, papel), encaixe, aoIniciarPagina);
    }
    buffer.close();
    return emitido && !pdf.isEmpty();
}

TResultado Imprimir(const TDocumentoRel& documento, const TPedido& pedido,
                    const std::function<bool(int)>& aoIniciarPagina)
{
    TResultado resultado;
    if (!ServicoImpressao::Consultar(pedido.Impressora, pedido.Papel, resultado.Impressora, resultado.Falha))
        return resultado;
    const QList<int> paginas = TodasOuAs(documento, pedido.Paginas);
    resultado.Paginas = paginas.size();
    // Several pages on one sheet shrink them again, past what the check
    // below measures: a document with a bar code prints one page a sheet.
    if (pedido.PorFolha > 1 && TemCodigoBarras(documento, paginas)) {
        resultado.Falha = {QStringLiteral("RE0798"), {QString::number(pedido.PorFolha)}};
        return resultado;
    }
    resultado.Encaixe =
        Encaixar(documento.Formato, resultado.Impressora.Papel, resultado.Impressora.PontosPorPolegada);
    if (!VerificarCodigos(documento, paginas, resultado.Encaixe, resultado.Impressora.Papel, resultado.Falha))
        return resultado;
    QByteArray pdf;
    bool parou = false;
    const bool gerado = GerarPdf(documento, paginas, resultado.Impressora.Papel, resultado.Encaixe, pdf, [&](int n) {
        if (aoIniciarPagina && !aoIniciarPagina(n)) {
            parou = true;
            return false;
        }
        return true;
    });
    if (parou) {
        resultado.Cancelado = true;
        return resultado;
    }
    if (!gerado) {
        resultado.Falha = {QStringLiteral("RE0797"), {QStringLiteral("PDF")}};
        return resultado;
    }
    ServicoImpressao::TTrabalho trabalho;
    trabalho.Titulo = documento.Titulo;
    trabalho.Copias = pedido.Copias;
    trabalho.Agrupar = pedido.Agrupar;
    trabalho.Lados = pedido.Lados;
    trabalho.PorFolha = pedido.PorFolha;
    trabalho.OrdemPorFolha = pedido.OrdemPorFolha;
    resultado.Trabalho = ServicoImpressao::Enviar(resultado.Impressora, trabalho, pdf, resultado.Falha);
    resultado.Impresso = resultado.Trabalho > 0;
    return resultado;
}

bool GravarNoPapel(const TDocumentoRel& documento, const QList<int>& paginas, const ServicoImpressao::TPapel& papel,
                   const QString& caminho, QString* erro)
{
    auto falhar = [erro](const QString& motivo) {
        if (erro)
            *erro = motivo;
        return false;
    };
    if (caminho.trimmed().isEmpty())
        return falhar(QStringLiteral("Nome de arquivo em branco."));
    QByteArray pdf;
    if (!GerarPdf(documento, paginas, papel, Encaixar(documento.Formato, papel, 0), pdf))
        return falhar(QStringLiteral("Não foi possível gerar o PDF."));
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        return falhar(Privado::FalhaGravacao(arquivo, caminho));
    Privado::Restringir(arquivo);
    if (arquivo.write(pdf) != pdf.size() || !arquivo.commit())
        return falhar(Privado::FalhaGravacao(arquivo, caminho));
    return true;
}

QString TextoFalha(const ServicoImpressao::TFalha& falha)
{
    TTipoMensagem tipo = TTipoMensagem::Erro;
    const QString texto = Utilitarios().TextoMensagem(falha.Codigo, falha.Argumentos, tipo);
    if (texto.startsWith(falha.Codigo))
        return texto;
    // The database could not say it (it is out of reach, or older than this
    // program): the program's own text of the message says why all the same.
    QString proprio = MensagensPrograma::Ler(QString::fromUtf8(TextoMensagensPrograma)).value(falha.Codigo.right(4).toInt());
    for (const QString& argumento : falha.Argumentos) {
        const qsizetype i = proprio.indexOf(QLatin1Char('&'));
        if (i < 0)
            break;
        proprio.replace(i, 1, argumento);
    }
    return proprio.isEmpty() ? texto : falha.Codigo + QStringLiteral(" - ") + proprio;
}

}  // namespace Impressao
