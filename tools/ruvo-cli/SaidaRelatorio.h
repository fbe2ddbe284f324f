#pragma once
// What `ruvo-cli guias` and `ruvo-cli relatorio` make of a report, as the
// preview does: a PDF (--pdf), a spreadsheet (--xlsx, --csv) and a print
// through the system's print service (--imprimir, with --impressora,
// --papel and --copias, or else what the window last chose for that kind of
// report). At least one of them.

#include <QString>
#include <QStringList>

class TArgumentos;
class TRelatorio;

// The options with a value and the switches the two commands add.
QStringList OpcoesSaida();
QStringList ChavesSaida();
// The usage lines of those options.
extern const char* const UsoSaida;

struct TSaidasRelatorio {
    QString Pdf;
    QString Xlsx;
    QString Csv;
    bool Imprimir = false;
    QString Impressora;
    QString Papel;
    int Copias = 0;  // 0: as last chosen
};

// The outputs asked for; a usage error when there is none, or when
// --impressora, --papel or --copias come without --imprimir.
TSaidasRelatorio LerSaidas(const TArgumentos& args);

// Writes and prints the report as asked, one line on standard output for
// each output made ("N <unidade> gravadas em ARQUIVO", "N linhas gravadas
// em ARQUIVO", "impresso: ..."). The exit code: 0, 1 when the print was
// refused, 2 when a file could not be written.
int EmitirSaidas(TRelatorio& relatorio, const TSaidasRelatorio& saidas, const QString& unidade);
