#pragma once
// Pulling the plug in the middle of a write operation: a ruvo-cli command is
// started as a child on a copy of a prepared host folder (the database in
// DALK/BD, the bank's mailbox in NUX, the input files), killed with SIGKILL at
// a moment drawn uniformly over the length of one whole run, and what it left
// is judged: the engine's full validation finds no error, the database opens
// as the application opens it, and its rows equal either the state before the
// operation or the state after one uninterrupted run.
//
// The draws are seeded; the seed is printed and RUVO_SEMENTE replays it.
// RUVO_MORTES sets the kills per operation (2 by default, so that the whole
// program stays within a few minutes; 25 for the full count).

#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <functional>

namespace Mortes {

// A host folder: DALK/BD/RUVO.FDB, NUX/ (the stand-in's mailbox) and inputs.
QString Banco(const QString& pasta);
QString Caixa(const QString& pasta);

// Copies a folder with everything below it; `destino` is emptied first.
void CopiarPasta(const QString& origem, const QString& destino);

struct TSaida {
    int Codigo = -1;  // -1 when the process did not end by itself
    QString Texto;    // standard output and error
};
// Runs a tool of the build (ruvo-cli, ruvo-banco) to its end, with the
// mailbox of the host folder `pasta` as the bank's component.
TSaida Rodar(const QString& pasta, const QString& ferramenta, const QStringList& argumentos);

// The engine's full validation of a database file that no one has open: the
// lines that report an error (pages left by a dead process are warnings only).
// Data pages that a killed process wrote before entering them in their
// pointer page are counted as errors and repaired by that validation; then a
// second one must find nothing, and `reparado` gets the first one's counts.
QStringList ErrosValidacao(const QString& banco, QString* reparado = nullptr);

// Opens the database as the application does at start (connection, the
// version and reference checks, the two dates, the upgrades) and returns
// every row of every table of the register as text, sorted table by table.
// Raises with the cause when the application would refuse the file. The
// tables written beside an operation's transaction on purpose are left out:
// the operation slot (a dead desk's row is stale, the next operation takes it
// over) and the record of a file being handed to the bank. Columns named in `mascaras`
// ("TABELA.COLUNA") are shown as "*": the clock writes them. The summary
// holds one line per table (its row count and a sum of row hashes, computed
// by the engine): quick to take, and equal when the rows are.
enum class TRetrato { Linhas, Resumo };
QStringList AbrirERetratar(const QString& pasta, const QStringList& mascaras = {}, TRetrato modo = TRetrato::Linhas);

// What differs between two portraits, for a failure message (a few lines).
QString Diferenca(const QStringList& esperado, const QStringList& obtido);

// One write operation under the harness.
struct TOperacao {
    QString Nome;
    // The ruvo-cli arguments for a host folder.
    std::function<QStringList(const QString& pasta)> Argumentos;
    QStringList Mascaras;
    // The exit code of a whole run (a balance load with incomplete accounts ends with 1).
    int Saida = 0;
    // The operation commits batch by batch, as its rules ask (a database
    // error loses only what it was storing): a kill may leave the batches
    // already committed, and then running it again must complete it.
    bool EmLotes = false;
    // When set (a path inside the host folder), one more run is killed as
    // soon as that file appears: the moment that matters most.
    QString MorrerAoSurgir;
    // A check beyond the rows, given the folder and whether the rows are the
    // state after: an empty text when it holds.
    std::function<QString(const QString& pasta, bool depois)> Verificar;
};

struct TBalanco {
    int Mortes = 0;      // runs killed mid-way
    int Inteiras = 0;    // runs that ended before their kill
    int Antes = 0;       // killed runs that left the state before
    int Depois = 0;      // killed runs that left the state after
    int Parciais = 0;    // killed runs that left committed batches, completed by a second run
    qint64 DuracaoMs = 0;
};

// Runs `operacao` once on a copy of `antes` (the reference state after and
// the length of a run), then kills it Tentativas() times; every finding is
// reported through GoogleTest with the seed and the moment.
TBalanco Matar(const QString& antes, const TOperacao& operacao);

int Tentativas();
quint32 Semente();

}  // namespace Mortes
