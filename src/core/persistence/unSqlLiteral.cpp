#include "persistence/unSqlLiteral.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <cmath>

#include "base/unUtilitarios.h"

namespace Sql {

namespace {
const QChar Aspa = QLatin1Char('\'');
}  // namespace

QString EscaparAspas(const QString& texto)
{
    QString escapado = texto;
    escapado.replace(Aspa, QStringLiteral("''"));
    return escapado;
}

QString Texto(const QString& texto)
{
    return Aspa + EscaparAspas(texto) + Aspa;
}

QString TextoOuNulo(const QString& texto)
{
    return texto.trimmed().isEmpty() ? Nulo : Texto(texto);
}

QString Logico(bool valor)
{
    return valor ? QStringLiteral("'S'") : QStringLiteral("'N'");
}

QString Inteiro(qint64 valor)
{
    return QString::number(valor);
}

QString InteiroOuNulo(qint64 valor)
{
    return valor == 0 ? Nulo : Inteiro(valor);
}

QString NumeroDeTexto(const QString& texto, bool formatado)
{
    QString digitos = texto.trimmed();
    if (formatado) {
        for (const QChar separador : {QLatin1Char('.'), QLatin1Char('/'), QLatin1Char(' '), QLatin1Char('-')})
            digitos.remove(separador);
    }
    // More than 18 digits do not fit a 64-bit number.
    if (digitos.isEmpty() || digitos.size() > 18 || !Utilitarios().EhNumerico(digitos))
        return Nulo;
    return InteiroOuNulo(digitos.toLongLong());
}

QString Decimal(double valor)
{
    // A non-finite amount has no SQL literal; it is stored as no amount.
    if (!std::isfinite(valor))
        return Nulo;
    return valor == 0 ? QStringLiteral("0") : NumeroSemExpoente(valor, 15);
}

QString DecimalOuNulo(double valor)
{
    return valor == 0 ? Nulo : Decimal(valor);
}

QString Moeda(double valor)
{
    if (!std::isfinite(valor))
        return Nulo;
    QString texto = QString::number(valor, 'f', 2);
    if (texto == QLatin1String("-0.00"))
        texto.remove(0, 1);
    return texto;
}

QString MoedaOuNulo(double valor)
{
    return valor == 0 ? Nulo : Moeda(valor);
}

namespace {

bool SemData(TDateTime data)
{
    // The invalid date is above the null date but is no date either: an
    // impossible date must never be stored as some year-257 day.
    return !(data > DataNula) || data == DataInvalida || !std::isfinite(data);
}

QString Dia(TDateTime data)
{
    return Datas::ParaQDate(data).toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

QString Data(TDateTime data)
{
    if (SemData(data))
        return QStringLiteral("NULL");
    return Aspa + Dia(data) + Aspa;
}

QString DataHora(TDateTime momento, bool comMilissegundos)
{
    if (SemData(momento))
        return QStringLiteral("NULL");
    // Date and time apart: a local-time QDateTime would move a midnight
    // that falls into a daylight-saving gap.
    const double fracao = std::fabs(momento - std::trunc(momento));
    const qint64 ms = std::min<qint64>(std::llround(fracao * 86400000.0), 86399999);
    const QTime hora = QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
    return Aspa + Dia(momento)
           + hora.toString(comMilissegundos ? QStringLiteral(" hh:mm:ss.zzz") : QStringLiteral(" hh:mm:ss"))
           + Aspa;
}

namespace {

// The typed text matched literally: its wildcards and the escape character escaped.
QString EscaparLike(const QString& texto)
{
    QString padrao;
    for (const QChar c : texto) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            padrao += QLatin1Char('\\');
        padrao += c;
    }
    return padrao;
}

const QString ClausulaEscape = QStringLiteral(" ESCAPE '\\'");

}  // namespace

QString PrefixoLike(const QString& prefixo)
{
    return Texto(EscaparLike(prefixo) + QLatin1Char('%')) + ClausulaEscape;
}

QString ContemLike(const QString& texto)
{
    return Texto(QLatin1Char('%') + EscaparLike(texto) + QLatin1Char('%')) + ClausulaEscape;
}

namespace Valor {

QVariant Texto(const QString& texto)
{
    return texto.isNull() ? QString(QLatin1String("")) : texto;
}

QVariant TextoOuNulo(const QString& texto)
{
    return texto.trimmed().isEmpty() ? QVariant() : QVariant(texto);
}

QVariant Inteiro(qint64 valor)
{
    return valor;
}

QVariant InteiroOuNulo(qint64 valor)
{
    return valor == 0 ? QVariant() : QVariant(valor);
}

QVariant NumeroDeTexto(const QString& texto, bool formatado)
{
    const QString literal = Sql::NumeroDeTexto(texto, formatado);
    return literal == Nulo ? QVariant() : QVariant(literal.toLongLong());
}

QVariant Moeda(double valor)
{
    if (!std::isfinite(valor))
        return QVariant();
    // The same two decimals the literal would carry. An amount that is whole
    // centavos already (as every amount read from a file is) needs no text
    // to say so.
    const double centavos = valor * 100.0;
    const double inteiros = std::round(centavos);
    if (std::fabs(centavos - inteiros) < 1e-6 && std::fabs(inteiros) < 1e15)
        return inteiros / 100.0;
    return Sql::Moeda(valor).toDouble();
}

QVariant MoedaOuNulo(double valor)
{
    return valor == 0 ? QVariant() : Moeda(valor);
}

QVariant Decimal(double valor)
{
    return std::isfinite(valor) ? QVariant(valor) : QVariant();
}

QVariant DecimalOuNulo(double valor)
{
    return valor == 0 ? QVariant() : Decimal(valor);
}

QVariant Data(TDateTime data)
{
    return SemData(data) ? QVariant() : QVariant(Datas::ParaQDate(data));
}

}  // namespace Valor

QString Literal(const QVariant& valor)
{
    if (valor.isNull())
        return Nulo;
    switch (valor.typeId()) {
    case QMetaType::QString:
        return Texto(valor.toString());
    case QMetaType::QDate:
        return Aspa + valor.toDate().toString(QStringLiteral("yyyy-MM-dd")) + Aspa;
    case QMetaType::QDateTime:
        return Aspa + valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) + Aspa;
    case QMetaType::Bool:
        return Logico(valor.toBool());
    case QMetaType::Double:
    case QMetaType::Float:
        return Decimal(valor.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return Inteiro(valor.toLongLong());
    default:
        return Texto(valor.toString());
    }
}

QVariant ValorDoLiteral(const QString& literal, bool* ok)
{
    *ok = true;
    if (literal.compare(Nulo, Qt::CaseInsensitive) == 0)
        return QVariant();
    static const QRegularExpression numero(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    if (numero.match(literal).hasMatch()) {
        bool lido = false;
        if (!literal.contains(QLatin1Char('.'))) {
            const qint64 inteiro = literal.toLongLong(&lido);
            if (lido)
                return inteiro;
        }
        const double decimal = literal.toDouble(&lido);
        if (lido && literal.size() <= 16)  // as many digits as a double keeps
            return decimal;
        *ok = false;
        return QVariant();
    }
    const qsizetype tamanho = literal.size();
    if (tamanho >= 2 && literal.front() == Aspa && literal.back() == Aspa) {
        // A quote inside comes doubled; a lone one ends the literal, and then
        // the text is more than one literal.
        const QString dentro = literal.mid(1, tamanho - 2);
        QString texto;
        texto.reserve(dentro.size());
        for (qsizetype i = 0; i < dentro.size(); ++i) {
            if (dentro.at(i) == Aspa) {
                if (i + 1 >= dentro.size() || dentro.at(i + 1) != Aspa) {
                    *ok = false;
                    return QVariant();
                }
                ++i;
            }
            texto += dentro.at(i);
        }
        // A moment stays in the statement: bound, it would pass through the
        // local clock's time zone.
        static const QRegularExpression momento(
            QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}(\\.\\d+)?$"));
        if (momento.match(texto).hasMatch()) {
            *ok = false;
            return QVariant();
        }
        static const QRegularExpression dia(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
        if (dia.match(texto).hasMatch()) {
            const QDate data = QDate::fromString(texto, QStringLiteral("yyyy-MM-dd"));
            if (data.isValid())
                return data;
        }
        return Valor::Texto(texto);
    }
    *ok = false;
    return QVariant();
}

QString ComValores(const QString& sql, const QVariantList& valores)
{
    QString texto;
    texto.reserve(sql.size() + 16 * valores.size());
    qsizetype proximo = 0;
    bool entreAspas = false;
    for (const QChar c : sql) {
        if (c == Aspa)
            entreAspas = !entreAspas;
        if (c == QLatin1Char('?') && !entreAspas && proximo < valores.size()) {
            texto += Literal(valores.at(proximo++));
            continue;
        }
        texto += c;
    }
    return texto;
}

TColunas& TColunas::operator()(const QString& coluna, const QString& literal)
{
    m_itens.append({coluna, literal});
    return *this;
}

TColunas& TColunas::Acrescentar(const TColunas& outras)
{
    m_itens.append(outras.m_itens);
    return *this;
}

QString TColunas::Insercao(const QString& tabela) const
{
    QStringList colunas;
    QStringList valores;
    for (const auto& [coluna, literal] : m_itens) {
        colunas << coluna;
        valores << literal;
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(tabela, colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
}

namespace {

// A column's place in a prepared statement: a mark, or its literal when it stands for no value.
QString Marca(const QString& literal)
{
    bool ok = false;
    ValorDoLiteral(literal, &ok);
    return ok ? QStringLiteral("?") : literal;
}

}  // namespace

QString TColunas::InsercaoPreparada(const QString& tabela) const
{
    QStringList colunas;
    QStringList valores;
    for (const auto& [coluna, literal] : m_itens) {
        colunas << coluna;
        valores << Marca(literal);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(tabela, colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
}

QString TColunas::AlteracaoPreparada(const QString& tabela, const QString& filtroPreparado) const
{
    QStringList atribuicoes;
    for (const auto& [coluna, literal] : m_itens)
        atribuicoes << coluna + QStringLiteral(" = ") + Marca(literal);
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(tabela, atribuicoes.join(QStringLiteral(", ")), filtroPreparado);
}

QVariantList TColunas::Valores() const
{
    QVariantList valores;
    for (const auto& item : m_itens) {
        bool ok = false;
        const QVariant valor = ValorDoLiteral(item.second, &ok);
        if (ok)
            valores << valor;
    }
    return valores;
}

QString TColunas::Alteracao(const QString& tabela, const QString& filtro) const
{
    QStringList atribuicoes;
    for (const auto& [coluna, literal] : m_itens)
        atribuicoes << coluna + QStringLiteral(" = ") + literal;
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(tabela, atribuicoes.join(QStringLiteral(", ")), filtro);
}

}  // namespace Sql
