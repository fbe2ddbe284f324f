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
