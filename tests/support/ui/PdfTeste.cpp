#include "PdfTeste.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QString Rodar(const QString& programa, const QStringList& argumentos)
{
    QProcess processo;
    processo.start(programa, argumentos);
    if (!processo.waitForFinished(120000))
        return QString();
    return QString::fromUtf8(processo.readAllStandardOutput());
}

}  // namespace

QString TextoPdf(const QString& caminho)
{
    return Rodar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), caminho, QStringLiteral("-")});
}

QString TextoPaginaPdf(const QString& caminho, int pagina)
{
    const QString p = QString::number(pagina);
    return Rodar(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), QStringLiteral("-f"), p, QStringLiteral("-l"), p, caminho, QStringLiteral("-")});
}

int PaginasPdf(const QString& caminho)
{
    const QString info = Rodar(QStringLiteral("pdfinfo"), {caminho});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QStringList CodigosPdf(const QString& caminho, int pagina)
{
    QTemporaryDir pasta;
    const QString p = QString::number(pagina);
    const QString prefixo = pasta.path() + QStringLiteral("/pagina");
    Rodar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"), p,
                                       QStringLiteral("-l"), p, QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                       caminho, prefixo});
    const QString saida = Rodar(QStringLiteral("zbarimg"), {QStringLiteral("-q"), prefixo + QStringLiteral(".png")});
    return saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList TextosPaginasPdf(const QString& caminho)
{
    QStringList paginas = TextoPdf(caminho).split(QLatin1Char('\f'));
    // pdftotext ends the last page with a form feed too.
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}

QList<QStringList> CodigosPaginasPdf(const QString& caminho, double desde)
{
    // Only the part of the pages from `desde` (of their height) down is
    // rendered and scanned: a page's worth of pixels takes ten times as long.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Page size:\\s+[0-9.]+ x ([0-9.]+)"))
                                          .match(Rodar(QStringLiteral("pdfinfo"), {caminho}));
    const int altura = static_cast<int>(m.captured(1).toDouble() / 72 * 300);
    const int topo = static_cast<int>(altura * desde);
    QTemporaryDir pasta;
    const QString prefixo = pasta.path() + QStringLiteral("/p");
    Rodar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-y"), QString::number(topo),
                                       QStringLiteral("-H"), QString::number(altura - topo), QStringLiteral("-png"), caminho,
                                       prefixo});
    QStringList imagens = QDir(pasta.path()).entryList({QStringLiteral("p-*.png")}, QDir::Files, QDir::Name);
    QList<QStringList> codigos;
    for (const QString& imagem : imagens)
        codigos << Rodar(QStringLiteral("zbarimg"), {QStringLiteral("-q"), pasta.filePath(imagem)})
                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return codigos;
}
