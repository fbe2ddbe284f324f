#pragma once
// Process-wide state of the application: the shared connection, the data
// folder, the three configuration switches, the bank's web site, the
// two dates loaded at start-up, and the entry mode of the entry frames.

#include <QString>

#include "base/unDatas.h"

class TDBUtils;

namespace Sistema {

// The data folder, ends with '/': the host program's own folder for a
// portable copy, the user's own for an installed program (PastaDados::Escolher
// decides at start-up). DALK/, the logs and the kept copies live under it.
extern QString PastaHost;
extern TDBUtils* Conexao;                  // the shared connection (owned by the start-up)
// A second connection to the same database, with its own transaction: rows
// written through it (inconsistency records) survive a roll-back of the shared one.
extern TDBUtils* ConexaoAuxiliar;
extern QString CanalArquivo;               // "S" through the bank's component, "N" offline
extern QString GravaArquivo;               // "S" keeps copies of exchanged files
extern bool LogSql;                        // SQL log switch
// The bank's web site, opened from the help menu; DALK.ini may name another.
inline const QString SiteTirvaPadrao = QStringLiteral("https://www.tirva.com.br/");
extern QString SiteTirva;
extern TDateTime DataEdital;               // DT_EDITAL_PRORATA of the pro-rata table
extern TDateTime DataPagamentoRecolhimento; // DT_PAGAMENTO of the open collection
extern int ModoEdicao;                     // 0 inclusion, 1 alteration, 2 browsing

// Paths under the data folder.
QString PastaDalk();        // <host>/DALK/
QString ArquivoIni();       // <host>/DALK/DALK.ini
QString ArquivoBanco();     // <host>/DALK/BD/RUVO.FDB
QString PastaTemp();        // <host>/DALK/TEMP/: where each run makes its own scratch folder
QString PastaImagens();     // <host>/DALK/_img/
// What the connection opens: the embedded file, or the server path named in
// DALK/BD/RUVO.FDB.servidor ("host:/path/RUVO.FDB") when that file exists.
QString CaminhoConexao();

// Reload the two dates from the database (each starts from the null date).
void CarregarDataEdital();
void CarregarDataPagamento();

}  // namespace Sistema

// Account and password with which the system connects.
inline constexpr const char* ContaBanco = "DALK_USER2004";
inline constexpr const char* SenhaBanco = "tevo2718";
