#include "base/unDatas.h"

#include <cmath>

namespace Datas {

QDate Base() { return QDate(1899, 12, 30); }

TDateTime DeQDate(const QDate& data)
{
    if (!data.isValid())
        return DataNula;
    return static_cast<TDateTime>(Base().daysTo(data));
}

TDateTime DeQDateTime(const QDateTime& momento)
{
    if (!momento.isValid())
        return DataNula;
    const TDateTime dia = DeQDate(momento.date());
    const double fracao = momento.time().msecsSinceStartOfDay() / 86400000.0;
    return dia >= 0 ? dia + fracao : dia - fracao;
}

QDate ParaQDate(TDateTime data)
{
    return Base().addDays(static_cast<qint64>(std::trunc(data)));
}

QDateTime ParaQDateTime(TDateTime data)
{
    const double inteira = std::trunc(data);
    const double fracao = std::fabs(data - inteira);
    const int ms = static_cast<int>(std::llround(fracao * 86400000.0));
    return QDateTime(ParaQDate(data), QTime::fromMSecsSinceStartOfDay(qMin(ms, 86399999)));
}

TDateTime Hoje() { return DeQDate(QDate::currentDate()); }

TDateTime Agora() { return DeQDateTime(QDateTime::currentDateTime()); }

TDateTime Codificar(int ano, int mes, int dia)
{
    const QDate data(ano, mes, dia);
    return data.isValid() ? DeQDate(data) : DataInvalida;
}

int Ano(TDateTime data) { return ParaQDate(data).year(); }
int Mes(TDateTime data) { return ParaQDate(data).month(); }
int Dia(TDateTime data) { return ParaQDate(data).day(); }
int AnoMes(TDateTime data) { return Ano(data) * 100 + Mes(data); }

bool SemData(TDateTime data)
{
    return !(data > DataInvalida) || !std::isfinite(data);
}

}  // namespace Datas
