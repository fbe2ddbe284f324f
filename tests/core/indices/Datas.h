#pragma once
// Dates written as "yyyy-mm-dd" in the tables of cases, and back to text so a
// failed comparison reads as a date.

#include <QDate>
#include <QString>

#include "base/unDatas.h"

inline TDateTime D(const char* iso)
{
    return Datas::DeQDate(QDate::fromString(QString::fromLatin1(iso), Qt::ISODate));
}

inline QString Iso(TDateTime data)
{
    if (data == DataNula)
        return QStringLiteral("nula");
    return Datas::ParaQDate(data).toString(Qt::ISODate);
}
