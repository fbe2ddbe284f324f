#pragma once
// Base of every exchange file written for the bank or read from it: the file's
// name and lines, read-mode opening, and the recording of the problems found
// in a run as inconsistency rows of the file's kind. A reader's run records
// them in a transaction of their own on the auxiliary connection (TRodada),
// so they survive the roll-back of the run's work and go only with a run
// that is cancelled or stopped.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "business/UnInconsistencia.h"
#include "business/unNegocio.h"
#include "files/unLinhas.h"
#include "files/unProgresso.h"
#include "files/unRegRegistro.h"

// Raised when an inconsistency names a message number the message table does
// not hold: the run stops at once and its caller shows message "0396".
class EAbortoSilencioso : public EErro {
public:
    explicit EAbortoSilencioso(const QString& codigo) : EErro(codigo) {}
    QString NomeClasse() const override { return QStringLiteral("EAbortoSilencioso"); }
};

// File kinds, as NU_ARQUIVO of the inconsistency rows.
namespace TiposArquivo {
inline constexpr int Folha = 1;
inline constexpr int CargaSaldo = 2;
inline constexpr int Rescisorio = 3;
inline constexpr int ChaveIdentificacao = 4;
inline constexpr int Guias = 5;
}  // namespace TiposArquivo

// The largest file of each kind that can be legitimate: as many lines as
// its sequence numbers can count (a generous ceiling where it has none),
// each of its longest record and a CR LF. A reader refuses a larger file
// before reading it, and stops counting lines past the limit.
struct TLimiteArquivo {
    qint64 Bytes = 0;
    qsizetype Linhas = 0;
};

// Findings of a refused input file (line 0).
inline constexpr int MensagemArquivoNaoComum = 660;
inline constexpr int MensagemArquivoGrande = 661;
inline constexpr int MensagemArquivoLinhas = 662;

class TArquivo : public TNegocio {
public:
    TArquivo();
    explicit TArquivo(TDBUtils* conexao);
    ~TArquivo() override;

    // False when the name is empty, its folder does not exist, or (with the
    // flag) this object already holds the file open. Shows and raises nothing.
    bool ValidarCaminho(bool recusarAberto) const;
    // Opens NomeArquivo for reading and loads every line into Linhas. A path
    // that is not a regular file, or a file larger than its kind can be, is
    // not read: the reason is recorded as a finding of the run (660, 661,
    // 662) and the result is false, as for a file that cannot be opened.
    bool AbrirLeitura();
    bool CarregarLinhas();
    void Fechar();
    // The lines of content fetched from the bank, under the same limits;
    // false (with the finding recorded) when it is refused.
    bool CarregarConteudo(const QByteArray& conteudo);
    // The lines of a file on disk read whole (offline test files), under
    // the same rules as AbrirLeitura; nothing stays open.
    bool CarregarArquivo(const QString& caminho);
    static TLimiteArquivo Limite(int tipoArquivo);
    // The finding with which the last load refused the file for what it is
    // (660, 661, 662), or 0.
    int MensagemRecusa() const { return m_recusado ? m_mensagemRecusa : 0; }

    virtual bool ExcluirInconsistencias();

    // The findings of one run of a reader, from its start to its end (see
    // TGravacaoInconsistencias): on the auxiliary connection, or on
    // ComandoSql when the run names one, the kind's earlier findings are
    // deleted and the new ones written in one transaction, kept however the
    // run ends and undone when `cancelado` says the run was cancelled. With
    // neither connection (a reader used without a database) the kind's
    // findings are deleted and each one written by itself.
    class TRodada {
    public:
        TRodada(TArquivo& arquivo, std::function<bool()> cancelado);
        ~TRodada();
        TRodada(const TRodada&) = delete;
        TRodada& operator=(const TRodada&) = delete;

    private:
        TArquivo& m_arquivo;
        std::function<bool()> m_cancelado;
        bool m_daOutra = false;  // inside another reader's run (RegistrarNaRodadaDe)
    };
    // A reader run inside another's run (of the same kind) records into that
    // run's findings; its own TRodada then does nothing.
    void RegistrarNaRodadaDe(TArquivo& dono) { m_gravacaoEmUso = dono.m_gravacaoEmUso; }
    // Findings written by this run (those past the limit only counted).
    int InconsistenciasRegistradas() const;
    // Records one finding of the run. Each text is made storable first (cut to
    // its column, control characters and characters Windows-1252 lacks shown
    // as "?"). Raises EAbortoSilencioso (with CodigoMensagem "0396") when the
    // message number is not in the message table, and EBancoDados (with
    // CodigoMensagem "0144") when the row still cannot be stored: a finding
    // is never lost in silence.
    // The finding of a line of an indexed file: the header's responsible
    // party, the record's employer and, for a worker's record, the link.
    void RegistrarDoIndice(const QString& conteudo, const QString& tipoRegistro, int linha, int mensagem,
                           const TRegRegistro& cabecalho, const TRegRegistro& registro, bool trabalhador);
    virtual void RegistrarInconsistencia(const QString& conteudo, const QString& registro, int linha,
                                         int mensagem, const QString& tipoInscricaoResponsavel = QString(),
                                         const QString& inscricaoResponsavel = QString(),
                                         const QString& nomeResponsavel = QString(),
                                         const QString& tipoInscricaoEmpresa = QString(),
                                         const QString& inscricaoEmpresa = QString(),
                                         const QString& nomeEmpresa = QString(), const QString& pis = QString(),
                                         const QString& categoria = QString(), const QString& admissao = QString(),
                                         const QString& nomeEmpregado = QString());
    // The whole job of the file; each concrete file implements one of them.
    virtual bool Processar();
    virtual bool Executar();
    // Processar with `progresso` as the gauge for this run only (the job of
    // a worker thread).
    bool ProcessarCom(TProgresso& progresso);

    // Writes Linhas as Windows-1252, every line ended by CR LF (atomically:
    // a failed write leaves no half file behind).
    bool SalvarLinhas(const QString& caminho) const;

    // Splits a file's bytes into lines: CR LF, LF or a lone CR ends a line;
    // the last line needs no end.
    static TLinhas DividirLinhas(const QByteArray& bytes);
    // Field of a fixed-width line, 1-based: the part of it that the line holds,
    // empty when the line ends before the field starts.
    static QString Campo(const QString& linha, int posicao, int tamanho);

    bool Aberto = false;
    QString NomeArquivo;
    QChar Modo;
    QString PrefixoMensagem;
    // The line whose rules a reader is checking, as the reader numbers its
    // lines: Regra records its findings there.
    int LinhaAtual = 0;
    int TipoArquivo = 0;
    TDBUtils* ComandoSql = nullptr;  // not owned
    TLinhas Linhas;
    TProgresso* Progresso = nullptr;  // not owned; none: no gauge, never cancelled
    TInconsistencia& Inconsistencia() { return *m_inconsistencia; }

protected:
    // The gauge of this run, or one that shows nothing and is never cancelled.
    TProgresso& Gauge();
    bool Cancelado() { return Gauge().Cancelado(); }

    // ---- The findings of a reader's rules --------------------------------------
    // One finding at a line (numbered as LinhaAtual), labelled as the reader
    // knows its records; by default with the line alone.
    virtual void Registrar(int mensagem, int linha, const QString& conteudo = QString());
    // The finding of a failed rule at LinhaAtual: the rule's message number,
    // or 0144 when it left none (a finding without a number would tell the
    // user nothing).
    void Registrar(const QString& codigo, const QString& conteudo);
    // Records the finding when the rule failed; answers whether it held.
    bool Regra(bool valido, const QString& codigo, const QString& conteudo);

private:
    // The lines of an open file, under the kind's limits.
    bool CarregarAberto(QFile& arquivo);
    bool Recusar(int mensagem, const QString& conteudo);
    bool RecusarGrande(qint64 tamanho, qint64 maximo);

    QFile m_arquivo;
    std::unique_ptr<TInconsistencia> m_inconsistencia;
    std::unique_ptr<TGravacaoInconsistencias> m_gravacao;  // of this object's run
    TGravacaoInconsistencias* m_gravacaoEmUso = nullptr;    // its own, or the outer run's
    bool m_recusado = false;  // the last load was refused for what the file is
    int m_mensagemRecusa = 0;
};
