#pragma once
// What waits at the bank, by kind, and how one file is brought in: the list
// of a kind from the mailbox, the fetch (a copy of every fetched file is kept
// under DALK/RECEBIDOS/ so that a failed import can be repeated), the reader
// of the kind as a job of the background worker, and the file's removal from
// the mailbox. The files-available window and `ruvo-cli receber` both go
// through here.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <memory>

class TTrabalhoArquivo;

namespace ArquivosDisponiveis {

// Kinds of the window (the menu commands).
inline constexpr int Saldo = 2;
inline constexpr int ChaveIdentificacao = 3;
inline constexpr int GuiasProcessadas = 4;
inline constexpr int ReenvioRejeitado = 5;

struct TArquivo {
    QString Identificador;  // as the component listed it ("não"/"nao" offline)
    QString Nome;
    QString DataGeracao;    // "dd/mm/yyyy"
    QString Copia;          // a kept copy under DALK/RECEBIDOS/ (not in the mailbox); empty otherwise
};

// "GRS", "GRR", "GRP"; empty for the rejected resends (no query).
QString TipoCaixa(int tipo);
// The kind's name in message CT0260.
QString NomeTipo(int tipo);
// The window's caption and the progress window's title of a kind.
QString Titulo(int tipo);
QString TituloImportacao(int tipo);

// Lists the mailbox files of a kind: 0 listed (the list replaced), 1 failure
// (the list kept), 999 none (the list emptied). Offline (channel "N") one
// made-up row. Only complete triples of the component's answer become rows;
// a file already imported (a balance file, which stays in the mailbox) is
// left out.
int Listar(int tipo, QList<TArquivo>& lista);
// Whether the import of a mailbox file succeeded once (MarcarImportada).
bool Importado(int tipo, const TArquivo& arquivo);
// How many files of a mailbox type ("GRP", "GRS", "GRR") wait for their
// import: the rows the files-available window lists for its kind.
int Aguardando(const QString& tipoCaixa);

struct TBusca {
    int Resultado = 0;       // of the fetch: 0 fetched, 1 or 999 failures
    QByteArray Conteudo;
    QString Copia;           // where the copy was kept; empty when it could not be
};
// Fetches one file (offline: nothing to fetch, result 0, empty content). A
// kept copy is read from its folder instead (999 when it cannot be read).
TBusca Buscar(int tipo, const TArquivo& arquivo);

// The folder of the kept copies: DALK/RECEBIDOS/.
QString PastaRecebidos();
// The kept copies of a kind whose import never succeeded, oldest first, as
// rows of the list (for the processed guides, which leave the mailbox once
// fetched, whatever the import's outcome).
QList<TArquivo> CopiasNaoImportadas(int tipo);
// After a successful import of the file of `busca`: its kept copy, and any
// other kept copy of the same mailbox file, stop being offered again.
void MarcarImportada(const QString& copia);

// The reader of a kind over a fetched content, as a job; null for a kind
// whose reader is not in this build.
std::unique_ptr<TTrabalhoArquivo> Leitor(int tipo, const QByteArray& conteudo, const QDate& dataGeracao);

// After an import: removes the file from the mailbox as its kind demands
// (processed guides always, once their copy is kept; key occurrences only
// when the import left no error code; balances never). Offline, and for a
// kept copy, nothing.
void Remover(int tipo, const TArquivo& arquivo, const TBusca& busca, const QString& codigoErro);

}  // namespace ArquivosDisponiveis
