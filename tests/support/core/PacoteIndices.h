#pragma once
// Index archives built by the tests: the eight entries of a good package of
// March 2024 (each data file with its control file) that a test may change,
// written with libzip.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// When the data files of the test package were last written (local time, to
// the minute; zip times have a two-second grain).
inline const QDateTime Gravacao(QDate(2024, 3, 5), QTime(10, 21));

struct Entrada {
    QString nome;
    QByteArray conteudo;
    QDateTime gravacao = Gravacao;
};

void CriarZip(const QString& caminho, const QList<Entrada>& entradas);
// The first line of a control file for a data file written at `gravacao`.
QByteArray Controle(const QDateTime& gravacao);
// A new edition of March 2024: three business days, one guide index, one
// simplified row and two pro-rata rows.
QList<Entrada> PacoteBom();
// The entry of that name (raises when there is none).
Entrada& Achar(QList<Entrada>& pacote, const QString& nome);
