#!/usr/bin/env python3
"""Writes the business-day calendar (SFGTBT15_DIA_UTIL) into db/reference.sql.

Business days are the weekdays from 2000 through 2035 that are not national
holidays: the fixed dates, Carnival Monday and Tuesday, Good Friday, Corpus
Christi, and 20 November from 2024 on. The block between the two marker lines
of reference.sql is replaced; everything else is left as it is.
"""

import datetime
import pathlib
import sys

PRIMEIRO_ANO = 2000
ULTIMO_ANO = 2035
INICIO = "-- calendario: inicio (gerado por scripts/gerar-calendario.py)"
FIM = "-- calendario: fim"

FERIADOS_FIXOS = [(1, 1), (4, 21), (5, 1), (9, 7), (10, 12), (11, 2), (11, 15), (12, 25)]


def pascoa(ano):
    """Easter Sunday of the Gregorian calendar (anonymous algorithm)."""
    a = ano % 19
    b, c = divmod(ano, 100)
    d, e = divmod(b, 4)
    f = (b + 8) // 25
    g = (b - f + 1) // 3
    h = (19 * a + b - d - g + 15) % 30
    i, k = divmod(c, 4)
    l = (32 + 2 * e + 2 * i - h - k) % 7
    m = (a + 11 * h + 22 * l) // 451
    mes, dia = divmod(h + l - 7 * m + 114, 31)
    return datetime.date(ano, mes, dia + 1)


def feriados(ano):
    dias = {datetime.date(ano, mes, dia) for mes, dia in FERIADOS_FIXOS}
    domingo = pascoa(ano)
    for deslocamento in (-48, -47, -2, 60):  # Carnival Mon/Tue, Good Friday, Corpus Christi
        dias.add(domingo + datetime.timedelta(days=deslocamento))
    if ano >= 2024:
        dias.add(datetime.date(ano, 11, 20))
    return dias


def dias_uteis():
    for ano in range(PRIMEIRO_ANO, ULTIMO_ANO + 1):
        fora = feriados(ano)
        dia = datetime.date(ano, 1, 1)
        while dia.year == ano:
            if dia.weekday() < 5 and dia not in fora:
                yield dia
            dia += datetime.timedelta(days=1)


def bloco():
    linhas = [INICIO]
    for dia in dias_uteis():
        linhas.append(f"INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES ('{dia.isoformat()}');")
    linhas.append(FIM)
    return "\n".join(linhas)


def main():
    arquivo = pathlib.Path(__file__).resolve().parent.parent / "db" / "reference.sql"
    texto = arquivo.read_text(encoding="utf-8")
    inicio = texto.find(INICIO)
    fim = texto.find(FIM)
    if inicio < 0 or fim < inicio:
        sys.exit(f"{arquivo}: the calendar markers are missing")
    texto = texto[:inicio] + bloco() + texto[fim + len(FIM):]
    arquivo.write_text(texto, encoding="utf-8")


if __name__ == "__main__":
    main()
