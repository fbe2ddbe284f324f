#include "persistence/unTResultSet.h"

#include <QLocale>
#include <cmath>

#include "base/unErros.h"

bool TCampo::IsNull() const
{
    return !m_valor.isValid() || m_valor.isNull();
}

QString TCampo::AsString() const
{
    if (IsNull())
        return QString();
    switch (m_valor.typeId()) {
    case QMetaType::QDate:
        return m_valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return m_valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::QTime:
        return m_valor.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float: {
        QString texto = QString::number(m_valor.toDouble(), 'g', 15);
        texto.replace(QLatin1Char('.'), QLatin1Char(','));
        return texto;
    }
    default:
        return m_valor.toString();
    }
}

int TCampo::AsInteger() const
{
    return static_cast<int>(AsInt64());
}

qint64 TCampo::AsInt64() const
{
    if (IsNull())
        return 0;
    switch (m_valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return static_cast<qint64>(std::llround(m_valor.toDouble()));
    default: {
        bool ok = false;
        const qint64 valor = m_valor.toString().trimmed().toLongLong(&ok);
        return ok ? valor : 0;
    }
    }
}

double TCampo::AsFloat() const
{
    if (IsNull())
        return 0.0;
    bool ok = false;
    const double valor = m_valor.toDouble(&ok);
    if (ok)
        return valor;
    QString texto = m_valor.toString().trimmed();
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    return texto.toDouble();
}

TDateTime TCampo::AsDateTime() const
{
    if (IsNull())
        return 0;
    switch (m_valor.typeId()) {
    case QMetaType::QDate:
        return Datas::DeQDate(m_valor.toDate());
    case QMetaType::QDateTime:
        return Datas::DeQDateTime(m_valor.toDateTime());
    case QMetaType::QTime:
        return m_valor.toTime().msecsSinceStartOfDay() / 86400000.0;
    default:
        return m_valor.toDouble();
    }
}

TResultSet::TResultSet(QStringList colunas, QList<QVector<QVariant>> linhas)
    : m_colunas(std::move(colunas)), m_linhas(std::move(linhas))
{
    for (QString& coluna : m_colunas)
        coluna = coluna.toUpper();
}

void TResultSet::Next()
{
    if (m_atual < m_linhas.size())
        ++m_atual;
}

void TResultSet::Clear()
{
    m_linhas.clear();
    m_atual = 0;
}

int TResultSet::IndiceColuna(const QString& coluna) const
{
    return m_colunas.indexOf(coluna.toUpper());
}

bool TResultSet::ExisteCampo(const QString& coluna) const
{
    return IndiceColuna(coluna) >= 0;
}

TCampo TResultSet::FieldByName(const QString& coluna) const
{
    const int indice = IndiceColuna(coluna);
    if (indice < 0)
        throw ENegocio(QStringLiteral("Campo não localizado: ") + coluna);
    return Field(indice);
}

TCampo TResultSet::Field(int indice) const
{
    if (Eof() || indice < 0 || indice >= m_colunas.size())
        return TCampo(indice >= 0 && indice < m_colunas.size() ? m_colunas.at(indice) : QString(), QVariant());
    return TCampo(m_colunas.at(indice), m_linhas.at(m_atual).value(indice));
}
