#pragma once
// Backup and restore of the register: one password-protected zip archive with
// one file of INSERT statements per table and a version file. A restore
// replaces every listed table in one transaction: it either ends with the
// archive's rows in place or leaves the database exactly as it was.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "base/unPastaExecucao.h"
#include "files/worker/UThread.h"
#include "maintenance/unArquivoZip.h"
#include "maintenance/unLeituraBackup.h"

class QIODevice;
class TDBUtils;
class TProgresso;

// Where a restore reads an archive's files: the archive itself, entry by
// entry (nothing of it written to disk), or a folder that holds them.
class TFonteBackup {
public:
    virtual ~TFonteBackup() = default;
    virtual bool Existe(const QString& nome) const = 0;
    // The file as a stream; raises EErro when it cannot be opened.
    virtual std::unique_ptr<QIODevice> Abrir(const QString& nome) = 0;
    // Why a stream stopped short of its end; empty when it was read whole.
    virtual QString Falha(const QIODevice& arquivo) const = 0;
};

// Password of the archives (the same as the database account's).
inline constexpr const char* SenhaBackup = "tevo2718";
inline const QString ArquivoVersao = QStringLiteral("VERSAO.txt");

class TBackup {
public:
    explicit TBackup(TDBUtils& conexao, TProgresso* progresso = nullptr);
    ~TBackup();

    // The 24 tables of the current layout, or the first 21 for the older one.
    void DefinirTabelas(bool versaoAntiga);
    const QStringList& Tabelas() const { return m_tabelas; }
    // The only entry names a restore takes from an archive: VERSAO.txt and
    // the file of each of the 24 tables.
    static QStringList NomesPermitidos();
    // Deletes each listed table's file and VERSAO.txt from `pasta`; other
    // files stay. The result of the last table's deletion.
    bool LimparTemporarios(const QString& pasta);
    bool GravarVersao(const QString& pasta);
    // Reads VERSAO.txt; false when it is missing or empty. Mode 0 sets the
    // same-version flag, or asks 0477 (Yes: validation wanted); mode 1 only
    // keeps the version for VersaoAntigaAceita.
    bool LerVersao(const QString& pasta, int modo);
    // The tables of the current layout whose file the extracted archive in
    // `pasta` lacks (the loan contracts are not asked of an archive made
    // before they existed). Needs the version read.
    QStringList TabelasFaltando(const QString& pasta) const;
    bool VersaoAntigaAceita() const;
    // VERSAO.txt and every table file; false (with Erro()) on a database error.
    bool ExportarTabelas(const QString& pasta);
    bool RestaurarTabelas(const QString& pasta);
    bool RestaurarVersaoAntiga(const QString& pasta);
    // True when some column of the table is not among the archive's columns.
    bool EstruturaAlterada(const QString& tabela, const QStringList& colunasArquivo);

    // The whole commands, without dialogs; each returns the message code to
    // show: backup "0252" (done), "0227", "0107"; restore "0255" (done),
    // "0251", "0104", "0479", "0570" (archive unreadable or refused), "0107"
    // (the copy of the current data could not be made), or empty when the
    // user answered No to 0663. The restore leaves HouveInconsistencia for
    // the 0478 question and CopiaAnterior for 0663 and 0255.
    QString GerarBackup(const QString& destino);
    QString Restaurar(const QString& arquivo, int modo);
    // The restore in its steps, for a screen that runs the database one on
    // the worker: Preparar checks the archive (its names, sizes, the free
    // space it needs, every entry read once to its checksum, nothing of it
    // written to disk) and reads the version (asking
    // 0477 on the calling thread) and returns a code when it stops there,
    // empty to go on; Confirmar asks 0663, naming the archive and the copy
    // about to be made, with No as its default (Enter replaces nothing);
    // GuardarCopia backs the current data up into CopiaAnterior ("0252", or
    // "0107"); Executar touches the database only, reading the statements
    // from the archive as it goes; Encerrar closes the archive and removes the
    // run's work folder.
    QString PrepararRestauracao(const QString& arquivo, int modo);
    bool ConfirmarRestauracao(const QString& arquivo);
    QString GuardarCopiaAnterior();
    QString ExecutarRestauracao();
    void EncerrarRestauracao();

    static QString PastaBackup();    // <host>/DALK/Backup/
    // Where the run's work folder is made: <host>/DALK/TEMP/, unless another
    // folder was given (the command line's --temp).
    QString PastaTrabalho() const;
    void DefinirPastaTrabalho(const QString& pasta) { m_pastaTrabalho = pasta; }
    // Where a restore keeps the copy of the data it replaces (PastaBackup()
    // unless given), and whether it makes one at all.
    void DefinirPastaCopiaAnterior(const QString& pasta) { m_pastaCopiaAnterior = pasta; }
    bool FazerCopiaAnterior = true;
    // The copy's name: says what it is, with the moment, never taken from
    // another copy ("RUVO_db_antes_da_restauracao_yyyymmddhhnnss.zip").
    static QString NomeCopiaAnterior(const QDateTime& momento);
    // How far an archive may expand when it is restored.
    Zip::TLimites Limites = Zip::LimitesBackup;
    // Called when the tables are written and the archive is about to be
    // compressed (the screen's status line).
    std::function<void()> AoCompactar;
    // "RUVO_db_yyyymmddhhnn.zip" for the given moment.
    static QString NomeProposto(const QDateTime& momento);

    // Where the restore reports its progress (the worker's gauge); may be null.
    void DefinirProgresso(TProgresso* progresso) { m_progresso = progresso; }

    // What the last failure was, for the log and the command line.
    const QString& Erro() const { return m_erro; }

    QString CopiaAnterior;        // the copy of the data before the restore, once made
    QString Versao;               // first six characters of the trimmed version line
    QString LinhaVersao;          // the whole trimmed line
    bool ArquivoFaltando = false;
    bool MesmaVersao = false;
    bool Validar = false;
    bool EstruturaMudou = false;
    bool HouveInconsistencia = false;

private:
    struct TColuna {
        QString Nome;
        int Tipo = 0;  // RDB$FIELD_TYPE
    };
    const QList<TColuna>& Colunas(const QString& tabela);
    void ExportarTabela(const QString& tabela, const QString& arquivo);
    // Inserts every statement of one table file; raises on any fault. The
    // columns of its first statement go to `primeirasColunas`.
    void InserirArquivo(const QString& tabela, TFonteBackup& fonte, QStringList& primeirasColunas);
    void InserirArquivoAntigo(const QString& tabela, TFonteBackup& fonte);
    bool LerArquivoVersao(TFonteBackup& fonte);
    bool LerVersao(TFonteBackup& fonte, int modo);
    QStringList TabelasFaltando(const TFonteBackup& fonte) const;
    bool RestaurarTabelas(TFonteBackup& fonte);
    bool RestaurarVersaoAntiga(TFonteBackup& fonte);
    // The backup into `destino`; with `gravadoEm`, into a name that replaces nothing.
    QString Gerar(const QString& destino, QString* gravadoEm);
    QString PastaDaCopiaAnterior() const;
    QString PastaExtraida() const;
    void AvancarGeradores();
    void ValidarRestaurados();
    void Avancar();
    bool Falhar(const QString& motivo);

    TDBUtils& m_conexao;
    TProgresso* m_progresso;
    QStringList m_tabelas;
    QHash<QString, QList<TColuna>> m_colunas;
    QString m_erro;
    QString m_pastaTrabalho;
    QString m_pastaCopiaAnterior;
    QString m_copiaProposta;  // the copy's name as the question gave it
    std::unique_ptr<TPastaExecucao> m_execucao;  // the restore's work folder
    std::unique_ptr<Zip::TLeitura> m_arquivo;    // the archive being restored, read in place
    int m_modo = 0;
};

// The database step of a restore as a job of the background worker.
class TTrabalhoRestauracao : public TTrabalhoArquivo {
public:
    explicit TTrabalhoRestauracao(TBackup& backup) : m_backup(backup) {}
    bool Executar(TProgresso& progresso) override
    {
        m_backup.DefinirProgresso(&progresso);
        m_codigo = m_backup.ExecutarRestauracao();
        m_backup.DefinirProgresso(nullptr);
        return m_codigo == QLatin1String("0255");
    }
    QString CodigoMensagem() const override { return m_codigo; }

private:
    TBackup& m_backup;
    QString m_codigo;
};
