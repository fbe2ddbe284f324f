#pragma once
// Import of a new index edition from the archive "IndicesRUVO.zip": eight
// entries (four data files of INSERT statements and their ".001" control
// files), each data file checked against its control file, then the four
// index tables replaced in one transaction.
//
// The archive comes from outside and is read defensively: each entry's size
// is checked before it is extracted, files are read line by line, and every
// line must be a plain INSERT of literal values into its own table (no
// function calls, no sub-selects), each file holding at least one, all of
// it checked before the first statement runs.
//
// The screen picks the file and shows the outcome; this is the work itself.

#include <QDateTime>
#include <QString>
#include <functional>

#include "base/unDatas.h"

class TDBUtils;

// Outcome codes, shown with the prefix "TI".
inline constexpr const char* IndicesImportados = "0074";
inline constexpr const char* ImportacaoIndicesFalhou = "0192";
inline constexpr const char* PastaTemporariaIndisponivel = "0227";

// The largest entry the archive may hold, uncompressed, and the longest line
// of a data file; anything bigger is refused before it is read.
inline constexpr qint64 TamanhoMaximoEntradaIndice = 32LL * 1024 * 1024;
inline constexpr qint64 TamanhoMaximoLinhaIndice = 64 * 1024;

// Whether `comando` (one line, without its end) is exactly
// INSERT INTO <tabela> (<columns>) VALUES (<literals>), optionally ended by
// ";": as many values as columns, each a quoted text, a number or NULL.
bool ComandoIndicePermitido(const QString& comando, const QString& tabela);

// Whether the file dialog may accept the file: it exists and is called
// "IndicesRUVO.zip" (exactly) or "IND_RUVO.ZIP" (in any case).
bool NomeArquivoIndiceAceito(const QString& caminho);

// The control number of a data file last written at `momento` (to the minute).
qint32 ValorControleIndice(const QDateTime& momento);

// Data file X passes when X and X.001 exist and the first line of X.001 holds
// the control number of X's last-write time.
bool VerificarArquivoIndice(const QString& arquivoDados);

// Every open link's complement deposits computed again with the edition date
// `novoEdital`, then every link's sum. Raises when any deposit fails (a
// missing interest index included): a register the new edition cannot price
// must not be left with deposits of the old one.
void RecalcularComplementosDaEdicao(TDBUtils* conexao, TDateTime novoEdital);

class TImportacaoIndices {
public:
    TImportacaoIndices();  // the shared connection
    explicit TImportacaoIndices(TDBUtils* conexao);

    // Runs the whole import; returns the outcome code (also left in
    // CodigoMensagem). On success the loaded edition date is read again, the
    // open collection is gone and the shared calendar is read afresh by the
    // next calculator; on failure nothing in the database or in memory changed.
    QString Importar(const QString& arquivoZip);

    // "TI" followed by the outcome code.
    QString MensagemResultado() const;

    // Step being run, with a count of lines where it has one (may be empty).
    std::function<void(const QString& etapa, int atual, int total)> Progresso;

    // Recomputes the balance-complement deposits of the links still open (movement
    // state 0 or 1) and their sums, inside the import's transaction and with the
    // new edition date; raising an error rolls the whole import back. Set to
    // RecalcularComplementosDaEdicao by the constructor.
    std::function<void(TDateTime novoEdital)> RecalcularComplementos;

    // Where the run's scratch folder for the extracted entries is made; the
    // DALK temporary folder by default.
    QString PastaTrabalho;

    QString CodigoMensagem;
    QString Detalhe;  // why it failed, for the error log

private:
    bool ExtrairArquivo(const QString& arquivoZip);
    bool ConferirControles();
    // Every line of every data file checked, and the statements counted
    // per file, before anything is written; false (with the reason) otherwise.
    bool ConferirComandos(QList<int>& quantidades);
    void GravarTabelas(const QList<int>& quantidades);
    void ExecutarArquivo(const QString& nome, int quantidade);
    QString Falhar(const char* codigo, const QString& detalhe);
    void Avisar(const QString& etapa, int atual = 0, int total = 0) const;

    TDBUtils* m_conexao;
    QString m_pasta;  // the run's own scratch folder, while it runs
};
