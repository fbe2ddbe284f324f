#pragma once
// The balance file the bank returns for a balance request: per employer its
// workers' FGTS accounts with the balance available for the termination,
// 160 characters a line (0 header, 1 employer, 2 account, 8 employer
// trailer, 9 file trailer).
//
// TArqCargaSaldo checks the file in three passes (structure, totals,
// records), records every finding as an inconsistency of kind 2, and stores
// each valid account of a link outside a movement, replacing the link's
// earlier accounts and refreshing its rescission balance. Accounts of links
// in a movement wait in ContasPendentes for the confirmation screen. Each
// employer's accounts are stored in one transaction with a savepoint per
// account: a database error loses only that account.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>

#include "base/unDatas.h"
#include "business/unNegocioVinculo.h"
#include "files/UnArquivo.h"
#include "files/unProgresso.h"
#include "files/unRegRegistro.h"
#include "files/unTrabalhoArquivo.h"

class TAlteracaoCadastral;
class TContaSaldoTrabalhador;
class TEscopoTransacao;
class TEstabelecimento;
class TTrabalhador;

// One account of the file, as read from its record 2 and its employer's record 1.
struct TContaCarga {
    TChaveVinculo Chave;
    qint64 NumeroEmpregadoTirva = 0;
    QString NomeEmpregado;        // the bank's
    int SituacaoConta = 0;
    int SituacaoPIS = 0;
    double SaldoRescisorio = 0;
    int AnoMaiorCompetencia = 0;
    int MesMaiorCompetencia = 0;
    TDateTime DataGravacaoArquivo = DataNula;
    int SituacaoContaEmpresa = 0;
    qint64 NumeroEmpresaTirva = 0;
    TDateTime DataCreditoJuros = DataNula;
    bool Completa = true;
    // The link as registered.
    int EstadoMovimento = 0;
    QString NomeRegistrado;       // upper-cased
};

// The accounts a run stored for a link, summed for its balance refresh.
struct TSaldoVinculo {
    TChaveVinculo Chave;
    qint64 CentavosPis1 = 0;    // accounts with PIS situation 1
    qint64 CentavosContas = 0;  // accounts not in situation 3
};

// What the register holds of a link, read once per run.
struct TVinculoCarga {
    int EstadoMovimento = 0;
    QString NomeRegistrado;       // upper-cased
    bool SemAtualizarSaldo = false;  // movement "I3" or a collective-agreement value
};

// A link whose termination was sent (2) or processed (3): the confirmation
// leaves it as it is.
struct TVinculoPreservado {
    TChaveVinculo Chave;
    int Estado = 2;
};

// What the confirmation of the pending accounts did.
struct TResultadoPendentes {
    bool Sucesso = false;
    bool Completas = true;                    // every stored account was complete
    QList<TChaveVinculo> Atualizados;         // new balance, out of the movement
    QList<TVinculoPreservado> Preservados;    // account kept as information only
    int ContasGravadas = 0;
};

class TArqCargaSaldo : public TArquivo {
public:
    static constexpr int TamanhoRegistro = 160;
    // Findings that explain a partial load: employer in situation 3, an account
    // of a link in a movement (stored only if confirmed), an account of an
    // employer whose record was refused or carries an occurrence.
    static constexpr int MensagemEmpresaSituacao3 = 707;
    static constexpr int MensagemContaPendente = 708;
    static constexpr int MensagemContaDeEmpresaRecusada = 709;
    // Accounts stored between two commits (always at an employer's end): a
    // commit is a synchronous write, dear on a busy disk.
    static constexpr int TamanhoLote = 5000;

    TArqCargaSaldo();
    ~TArqCargaSaldo() override;

    void Inicializar() override;
    void Limpar() override;
    // Clears the record's validity and CargaCompleta, then records through the base.
    void RegistrarInconsistencia(const QString& conteudo, const QString& registro, int linha, int mensagem,
                                 const QString& tipoInscricaoResponsavel = QString(),
                                 const QString& inscricaoResponsavel = QString(),
                                 const QString& nomeResponsavel = QString(),
                                 const QString& tipoInscricaoEmpresa = QString(),
                                 const QString& inscricaoEmpresa = QString(), const QString& nomeEmpresa = QString(),
                                 const QString& pis = QString(), const QString& categoria = QString(),
                                 const QString& admissao = QString(),
                                 const QString& nomeEmpregado = QString()) override;

    // The whole load. True when complete; on false CodigoMensagem is "0253"
    // when some account was stored and "0402" otherwise.
    bool Processar() override;

    // The load of a file on disk.
    bool ProcessarArquivo(const QString& caminho);
    // The file on disk the next Processar loads (instead of the content).
    void DefinirArquivo(const QString& caminho) { m_caminhoArquivo = caminho; }

    // Whether an account is complete: situation 0, and the bank's name equal
    // to the registered one with PIS situation 1, different with 2.
    static bool ContaCompleta(const TContaCarga& conta);

    // Stores the accounts the user chose in the confirmation screen, in one
    // transaction: the links' earlier accounts go and the chosen ones come in.
    // A participating link gets its new balance and leaves the movement. A
    // link whose termination was sent or processed (state 2 or 3, as the
    // database holds it now) keeps its state, its results and its balance:
    // its account is stored as information only, so the same termination can
    // never be marked and collected again. Sucesso false (everything undone)
    // on a database error.
    static TResultadoPendentes SalvarPendentes(const QList<TContaCarga>& contas);

    // ---- Inputs ---------------------------------------------------------------------
    // The file's content, as fetched from the bank; when empty, NomeArquivo
    // holds the content itself as text.
    QByteArray Conteudo;
    TDateTime DataGeracao = DataNula;  // the file's generation date at the bank

    // ---- Outcome (readable until the object goes) ---------------------------------------
    bool CargaCompleta = true;
    bool ContaGravada = false;
    bool AlteracaoRegistrada = false;
    bool CabecalhoValido = false;
    bool ArquivoValido = true;   // nothing recorded in this run
    QList<TContaCarga> ContasPendentes;
    QString Identificador;       // of the answered request
    int ContasGravadas = 0;
    // The identification of a line (0-based), as the structure pass indexed
    // it (a line it did not reach has an empty entry). Worked out from the
    // line when asked for: the run keeps no list.
    TRegRegistro EntradaIndice(int indice) const;

private:
    struct TTotais;

    bool ExecutarPassos();
    bool LerLinhas();

    bool ValidarEstrutura();
    void ValidarTotais();
    void ValidarRegistros();
    void IndexarLinha(int indice);
    void ValidarCabecalho();
    void ValidarEmpresa();
    void ValidarConta();
    void GravarConta(TContaCarga conta);
    // The findings that say why an account is not complete (233 to 237).
    static QList<int> MotivosIncompleta(const TContaCarga& conta);
    // The current account line as a finding shows it.
    QString ConteudoConta() const;
    // Records a finding that explains the outcome without refusing anything.
    void Informar(int mensagem, const QString& conteudo);
    void IniciarEmpresa();
    // The employer's balances refreshed; the batch committed when full or at the end.
    void ConcluirEmpresa(bool fim = false);
    void AtualizarSaldos();
    void CarregarVinculos();
    void MarcarProtocolo();

    // Findings at a line (0: the file), labelled from the line index.
    using TArquivo::Registrar;
    void Registrar(int mensagem, int linha, const QString& conteudo = QString()) override;
    QString Campo(int posicao, int tamanho) const;  // of the current line
    bool LerInteiro(int posicao, int tamanho, const QString& rotulo, qint64* valor = nullptr);
    bool LerData(int posicao, const QString& rotulo, TDateTime* data = nullptr);
    void ExigirZeros(int posicao, int tamanho);
    void ExigirSequencia();

    QString m_linha;
    bool m_registroValido = true;
    bool m_empresaValida = false;
    // The index, as lines: the employer record (1) in force at each line, -1
    // for none; lines from m_indexadas on were not reached by the structure
    // pass (only the header, when it was the structure that failed).
    QList<qint32> m_linhaEmpresa;
    int m_indexadas = 0;
    bool m_cabecalhoIndexado = false;
    TRegRegistro m_entradaCabecalho;

    // The employer record in force.
    int m_situacaoEmpresa = 0;
    qint64 m_numeroEmpresaTirva = 0;
    TDateTime m_dataCredito = DataNula;
    TDateTime m_dataArquivo = DataNula;
    QString m_caminhoArquivo;  // ProcessarArquivo's file

    QHash<QString, TVinculoCarga> m_vinculos;
    // Link and bank account of each account already read, held in a few
    // bytes: a file may carry a million of them.
    struct TContaLida {
        qint64 Inscricao = 0;
        qint64 PIS = 0;
        qint64 NumeroEmpregadoTirva = 0;
        qint32 Admissao = 0;  // whole days
        qint16 Categoria = 0;
        qint8 TipoInscricao = 0;
        bool operator==(const TContaLida&) const = default;
    };
    friend size_t qHash(const TContaLida& conta, size_t semente)
    {
        return qHashMulti(semente, conta.Inscricao, conta.PIS, conta.NumeroEmpregadoTirva, conta.Admissao,
                          conta.Categoria, conta.TipoInscricao);
    }
    QSet<TContaLida> m_contasDoArquivo;
    // Links whose earlier accounts this run replaced (committed), and those
    // replaced inside the batch's open transaction.
    QSet<QString> m_substituidos;
    QSet<QString> m_substituidosNoLote;
    int m_gravadasNoLote = 0;
    QSet<QString> m_vinculosComContas;         // links with accounts before the run
    QHash<QString, QString> m_regrasCategoria; // employer + category -> code of the rule ("" valid)
    QList<TSaldoVinculo> m_atualizarSaldo;     // the open employer's links whose balance is refreshed
    QHash<QString, int> m_indiceSaldo;         // link -> its entry in m_atualizarSaldo
    std::unique_ptr<TEscopoTransacao> m_transacaoEmpresa;
    std::unique_ptr<TContaSaldoTrabalhador> m_conta;
    std::unique_ptr<TAlteracaoCadastral> m_alteracao;
    std::unique_ptr<TEstabelecimento> m_empresaRegra;
    std::unique_ptr<TTrabalhador> m_trabalhadorRegra;
};

// The load as a job of the background worker (mode 2).
class TTrabalhoCargaSaldo : public TTrabalhoArquivo {
public:
    TTrabalhoCargaSaldo(const QByteArray& conteudo, TDateTime dataGeracao);
    // The load of a file on disk, read from there as it is walked.
    static std::unique_ptr<TTrabalhoCargaSaldo> DoArquivo(const QString& caminho, TDateTime dataGeracao);
    bool Executar(TProgresso& progresso) override;
    QString CodigoMensagem() const override;
    bool ArquivoValido() const override { return m_arquivo.ArquivoValido; }
    TArqCargaSaldo& Arquivo() { return m_arquivo; }

private:
    TArqCargaSaldo m_arquivo;
};
