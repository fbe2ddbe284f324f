#pragma once
// Dates as day serial numbers (days since 30/12/1899, fraction = time of day)
// and the two sentinels every module shares.

#include <QDate>
#include <QDateTime>
#include <QString>

using TDateTime = double;

constexpr TDateTime DataNula = -700000;      // no date
constexpr TDateTime DataInvalida = -600000;  // text that does not read as a date

namespace Datas {

QDate Base();                                  // 30/12/1899, serial 0
TDateTime DeQDate(const QDate& data);          // invalid QDate -> DataNula
TDateTime DeQDateTime(const QDateTime& momento);
QDate ParaQDate(TDateTime data);               // whole part only
QDateTime ParaQDateTime(TDateTime data);
TDateTime Hoje();
TDateTime Agora();
TDateTime Codificar(int ano, int mes, int dia); // DataInvalida when impossible
int Ano(TDateTime data);
int Mes(TDateTime data);
int Dia(TDateTime data);
int AnoMes(TDateTime data);                    // year and month as one number, YYYYMM
// No usable date: either sentinel, anything below them, or not a finite number.
bool SemData(TDateTime data);

}  // namespace Datas
