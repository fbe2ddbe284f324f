#pragma once
// The configuration file DALK/DALK.ini and the scratch folder DALK/TEMP.
//
// The file is plain text read line by line. A line that holds a key anywhere
// (in any case) is a line for that key; its value is everything after the
// first "=", untrimmed, compared without regard to case. Only the value that
// changes a default has an effect, so a later line with the default value
// never undoes an earlier change.

#include <QString>
#include <QStringList>

#include "base/unSistema.h"

// Title of the application's windows and message boxes.
inline const QString TituloSistema = QStringLiteral("RUVO Eletrônica");

class TConfiguracao {
public:
    // The three switches, with their defaults.
    QString CanalArquivo = QStringLiteral("S");  // "N": offline test mode
    QString GravaArquivo = QStringLiteral("N");  // "S": keep copies of exchanged files
    bool LogSql = false;
    // SITE_TIRVA: the first http or https address given; anything else is ignored.
    QString SiteTirva = Sistema::SiteTirvaPadrao;

    // Scans the lines in order, changing the switches as the keys say.
    void Interpretar(const QStringList& linhas);
    // Copies the switches and the site to the process-wide state (Sistema::).
    void Aplicar() const;

    // The lines of a text file; raises EErro when it cannot be read.
    static QStringList LerLinhas(const QString& arquivo);
};

namespace Pastas {

// Emptying deletes every file directly in the folder; sub-folders and their
// contents stay, and a file that cannot be deleted is left as it is.
// Start-up: empties DALK/TEMP of files, or creates it (a failure is ignored);
// the scratch folders that killed runs left in it go too.
void PrepararTemp();
// Exit: empties DALK/TEMP of files when the folder exists.
void EsvaziarTemp();

}  // namespace Pastas
