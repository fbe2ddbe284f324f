#pragma once
// Reading a written spreadsheet back with an independent reader, as a clerk's
// spreadsheet program would: an XLSX through Python's openpyxl (each cell's
// value, its type and its number format), a CSV as its bytes say.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct TCelulaLida {
    QVariant Valor;   // text, number (double) or date ("dd/mm/yyyy"); invalid when empty
    QString Tipo;     // openpyxl's data type: "s" text, "n" number, "d" date
    QString Formato;  // the cell's number format
};

struct TPlanilhaLida {
    bool Lida = false;
    QString Erro;          // why it could not be read
    QStringList Folhas;    // sheet names
    QList<QList<TCelulaLida>> Linhas;  // the first sheet, header row first
    // The cell under a header caption in a data row (from 1); empty when absent.
    TCelulaLida Celula(int linha, const QString& titulo) const;
    QStringList Titulos() const;
};

// Whether openpyxl can be used here (python3-openpyxl), with the reason when not.
bool LeitorXlsxDisponivel(QString* motivo = nullptr);
TPlanilhaLida LerXlsx(const QString& caminho);

// A CSV as a Brazilian spreadsheet reads it: BOM, ";", CRLF, quoted fields
// (the ="..." text guard kept as written).
struct TCsvLido {
    bool Bom = false;
    QList<QStringList> Linhas;
};
TCsvLido LerCsv(const QString& caminho);
