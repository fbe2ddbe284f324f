// Conversions, formatting and the SQL literal formatters of TUtilitarios.
// Numbers are written explicitly with "." or "," as each place requires: the
// process locale is never consulted.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "unUtilitarios.h"

namespace {

const QString Nulo = QStringLiteral("Null");

// The number with `significativos` significant digits, plain decimal notation
// (never an exponent), without trailing zeros after the point.
QString TextoSemExpoente(double valor, int significativos)
{
    // "d.ddde±xx" from Qt (locale-free), then the point moved by hand.
    const QString cientifico = QString::number(valor, 'e', significativos - 1);
    const qsizetype posE = cientifico.indexOf(QLatin1Char('e'));
    QString mantissa = cientifico.left(posE);
    const int expoente = cientifico.mid(posE + 1).toInt();

    const bool negativo = mantissa.startsWith(QLatin1Char('-'));
    if (negativo)
        mantissa.remove(0, 1);
    QString digitos = mantissa;
    digitos.remove(QLatin1Char('.'));

    // The point sits after digit (expoente + 1).
    const int posPonto = expoente + 1;
    QString inteira;
    QString fracao;
    if (posPonto <= 0) {
        inteira = QStringLiteral("0");
        fracao = QString(-posPonto, QLatin1Char('0')) + digitos;
    } else if (posPonto >= digitos.size()) {
        inteira = digitos + QString(posPonto - digitos.size(), QLatin1Char('0'));
    } else {
        inteira = digitos.left(posPonto);
        fracao = digitos.mid(posPonto);
    }
    while (fracao.endsWith(QLatin1Char('0')))
        fracao.chop(1);

    QString texto = inteira;
    if (!fracao.isEmpty())
        texto += QLatin1Char('.') + fracao;
    if (negativo && texto != QLatin1String("0"))
        texto.prepend(QLatin1Char('-'));
    return texto;
}

}  // namespace

// ---- SQL literals -----------------------------------------------------------

QString TUtilitarios::EscaparAspas(const QString& texto) const
{
    QString escapado = texto;
    escapado.replace(QLatin1Char('\''), QStringLiteral("''"));
    return escapado;
}

QString TUtilitarios::SqlTexto(const QString& texto) const
{
    if (texto.trimmed().isEmpty())
        return Nulo;
    return QLatin1Char('\'') + EscaparAspas(texto) + QLatin1Char('\'');
}

QString TUtilitarios::SqlLogico(bool valor) const
{
    return valor ? QStringLiteral("'S'") : QStringLiteral("'N'");
}

QString TUtilitarios::SqlInteiro(qint64 valor) const
{
    return valor == 0 ? Nulo : QString::number(valor);
}

QString TUtilitarios::SqlInteiro64(qint64 valor) const
{
    return SqlInteiro(valor);
}

QString TUtilitarios::SqlDecimal(double valor) const
{
    // A non-finite amount has no SQL literal; it is stored as no amount.
    if (valor == 0 || !std::isfinite(valor))
        return Nulo;
    return TextoSemExpoente(valor, 15);
}

QString TUtilitarios::SqlData(TDateTime data, bool somenteData, bool comMilissegundos) const
{
    // The invalid date is above the null date but is no date either: an
    // impossible date must never be stored as some year-257 day.
    if (!(data > DataNula) || data == DataInvalida || !std::isfinite(data))
        return QStringLiteral("NULL");
    QString texto = Datas::ParaQDate(data).toString(QStringLiteral("yyyy-MM-dd"));
    if (!somenteData) {
        // Date and time apart: a local-time QDateTime would move a midnight
        // that falls into a daylight-saving gap.
        const double fracao = std::fabs(data - std::trunc(data));
        const qint64 ms = std::min<qint64>(std::llround(fracao * 86400000.0), 86399999);
        const QTime hora = QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
        texto += hora.toString(comMilissegundos ? QStringLiteral(" hh:mm:ss.zzz") : QStringLiteral(" hh:mm:ss"));
    }
    return QLatin1Char('\'') + texto + QLatin1Char('\'');
}
