#pragma once
// The printer, paper and copies a clerk last chose for each kind of report
// (guides on the office's laser, listings on another), kept in the data
// folder (DALK/impressao.ini, owner-only), never in a registry. One line per
// report kind: "name=printer|paper|copies". The next print of that kind
// starts from them; the command line uses them when its options say nothing.

#include <QString>

struct TPreferenciaImpressao {
    QString Impressora;  // empty: the print service's default
    QString Papel;       // empty: the printer's default
    int Copias = 1;
};

namespace PreferenciasImpressao {

// DALK/impressao.ini of the data folder.
QString Arquivo();

// What was chosen for the report kind (its name); the defaults when nothing was.
TPreferenciaImpressao Ler(const QString& tipoRelatorio, const QString& arquivo = Arquivo());
// Keeps the choice, replacing the file whole; false when it could not be written.
bool Gravar(const QString& tipoRelatorio, const TPreferenciaImpressao& preferencia, const QString& arquivo = Arquivo());

}  // namespace PreferenciasImpressao
