#pragma once
// A listing or a consultation as a table, for a spreadsheet: a sheet name
// that says what it holds, one header row in the screen's own captions, and
// one row per printed row with typed cells. Written as XLSX (amounts as
// numbers with two decimals and the thousands separator, dates as dates,
// identifiers as text so their leading zeros stay) or as CSV the way a
// Brazilian spreadsheet opens it (";" between fields, decimal comma, UTF-8
// with a BOM). Both files are owner-only and replace the destination only
// when complete.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

#include "base/unDatas.h"

// How a column's cells are typed.
enum class TTipoColuna {
    Texto,    // names, messages, and every identifier (registration, PIS, CEP, agency, account)
    Valor,    // reais with two decimals
    Data,     // a day
    Inteiro,  // a count or a number that is not an identifier
};

struct TColunaPlanilha {
    QString Titulo;
    TTipoColuna Tipo = TTipoColuna::Texto;
};

class TPlanilha {
public:
    TPlanilha() = default;
    // `nome`: the sheet name (cut to the 31 characters a sheet name may have,
    // characters a sheet name may not hold replaced).
    TPlanilha(const QString& nome, QList<TColunaPlanilha> colunas);

    const QString& Nome() const { return m_nome; }
    const QList<TColunaPlanilha>& Colunas() const { return m_colunas; }
    const QList<QVector<QVariant>>& Linhas() const { return m_linhas; }
    int QuantidadeLinhas() const { return m_linhas.size(); }

    // A row, one cell per column in order. A cell is empty when its value is
    // a null QVariant, an empty text, or a date that is not a positive day.
    // Texto: a QString; Valor: a double; Data: a TDateTime; Inteiro: a qint64.
    void Adicionar(QVector<QVariant> celulas);

    // The cell helpers callers fill rows with.
    static QVariant Texto(const QString& texto) { return texto.trimmed(); }
    static QVariant Valor(double reais) { return reais; }
    static QVariant Data(TDateTime dia) { return dia > 0 ? QVariant(dia) : QVariant(); }
    static QVariant Inteiro(qint64 numero) { return numero; }

private:
    QString m_nome;
    QList<TColunaPlanilha> m_colunas;
    QList<QVector<QVariant>> m_linhas;
};

namespace Planilha {

// The file kinds a table is written to.
enum class TFormato { Xlsx, Csv };
// ".xlsx" or ".csv".
QString Extensao(TFormato formato);

// Writes the table at `caminho`, owner-only, replacing what was there only
// when the new file is complete. False with the reason in `erro` (a full
// disk is named as such).
bool Gravar(const TPlanilha& planilha, TFormato formato, const QString& caminho, QString* erro = nullptr);
bool GravarXlsx(const TPlanilha& planilha, const QString& caminho, QString* erro = nullptr);
bool GravarCsv(const TPlanilha& planilha, const QString& caminho, QString* erro = nullptr);

// The bytes of the CSV file, BOM included.
QByteArray Csv(const TPlanilha& planilha);
// One cell as the CSV holds it. A text that a spreadsheet would take for a
// number or a date (an identifier made of digits, "05/2023") or for a
// formula (starting with "=", "+", "-" or "@") is written as the formula
// ="..." that gives the text back, so it stays text, leading zeros included,
// and nothing in it runs.
QString CelulaCsv(const QVariant& valor, TTipoColuna tipo);

}  // namespace Planilha
