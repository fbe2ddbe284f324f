#pragma once
// Local stand-in for the bank's transfer component: a mailbox kept in a folder,
// so that sending and receiving run without the bank. Layout under the root
// (by default <host>/DALK/NUX/, or $RUVO_NUX):
//
//   entrada/indice.txt     inbox index, one line per file: id;tipo;dd/mm/yyyy;nome
//   entrada/<id>.arq       the file's bytes, exactly as delivered
//   entrada/sequencia.txt  last identifier given (identifiers are never reused;
//                          when this file is missing or damaged the index says)
//   saida/enviados.txt     outbox index: protocolo;dd/mm/yyyy hh:nn:ss;tipo;nome
//   saida/<protocolo>/     the copy of each sent file, of its ".GR1" and of
//                          its detached signature (<nome>.p7s)
//   saida/sequencia.txt    last send number (part of the protocol)
//   saida/respondidos.txt  the sent files the bank has answered
//   certificado.conf       the certificate chosen to sign (unEscolhaCertificado.h)
//   certificados/          demonstration A1 files made here (owner-only)
//   autoridade/, confiaveis/  the demonstration authority and the roots the
//                          bank trusts (unAutoridadeDemonstracao.h)
//   resultados.txt         forced result codes, one line per function: Funcao=codigo
//   chamadas.log           one line per call: moment, function, arguments, result
//   caixa.lock             locked while a delivery, a send, a deletion or a
//                          change of forced results rewrites the mailbox, so
//                          that several processes never interleave
//   respostas.lock         locked while the bank answers what was sent
//
// Every file sent is signed with the chosen certificate (an A1's key kept
// open for the run once its password was typed; an A3 asks its PIN for each
// signature), and the bank takes it in only when the signature verifies and
// the signer is the file's responsible party. Receiving answers by itself
// what was sent since (ResponderAoReceber).
//
// The file name ends each index line, so it may hold the separator. Text files
// are UTF-8; inbox and outbox files keep their bytes untouched.
// The component side (the six functions) answers with result codes and never
// raises; the bank side (Entregar, DefinirCertificado, ...) raises EErro.

#include <QDate>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "channel/unComponenteTransferencia.h"

class TChaveAssinatura;

// One file waiting in the inbox.
struct TArquivoCaixa {
    qint64 Identificador = 0;
    QString Tipo;  // "GRS", "GRR" or "GRP"
    QString Nome;
    QDate DataGeracao;
};

// One file handed to the bank.
struct TArquivoEnviado {
    QString Protocolo;  // 32 digits, no dots
    QString DataEnvio;  // "dd/mm/yyyy hh:nn:ss"
    QString Tipo;       // "GER", "GES" or "GEP"
    QString Nome;
};

class TComponenteLocal : public TComponenteTransferencia {
public:
    // Send refusals of the stand-in, each the bank's code of that refusal.
    static constexpr int ArquivoInexistente = 5;   // the file to send is missing
    static constexpr int ArquivoVazio = 7;
    static constexpr int TipoInvalido = 8;         // not GER, GES or GEP
    static constexpr int ControleInvalido = 9;     // no ".GR1" beside it, or not a 10-digit code
    static constexpr int TamanhoExcedido = 11;     // above TamanhoMaximoEnvio
    static constexpr int CaixaIndisponivel = 15;   // the outbox cannot be written
    static constexpr int ErroNaoIdentificado = 17; // another system than "DALK"
    // Receiving: 0 files waiting, 1 none.
    static constexpr int SemArquivosParaReceber = 1;
    static constexpr int RecebimentoNaoIdentificado = 11;
    // List, fetch, delete and certificate.
    static constexpr int Falha = 1;
    static constexpr int NenhumArquivo = 999;
    // The largest file the bank's side puts in the inbox.
    static constexpr qint64 TamanhoMaximoEntrega = 64 * 1024 * 1024;
    // The largest file sent: a termination file of every line its sequence counts.
    static constexpr qint64 TamanhoMaximoEnvio = 600LL * 1024 * 1024;
    // What the signature of a sent file is named after, beside it.
    static inline const QString ExtensaoAssinatura = QStringLiteral(".p7s");

    // An empty folder follows the default (PastaPadrao) at every call.
    explicit TComponenteLocal(const QString& pasta = QString());
    ~TComponenteLocal() override;

    int EnviarDALK(const QString& arquivo, QString& dataEnvio, QString& protocolo,
                   const QString& tipoArquivo, const QString& sistema) override;
    int ReceberDALK(const QString& sistema) override;
    int ConsultarDALK(QStringList& lista, const QByteArray& tipoArquivo, int modo,
                      const QString& caixa) override;
    int ObterArqMsgDALK(qint64 identificador, QByteArray& conteudo, const QString& caixa) override;
    int ExcluirDALK(qint64 identificador, const QString& caixa) override;
    int ObterInfoCertDALK(QString& certificado) override;
    // The host folder unless another was set (the scratch folder goes below it).
    QString Caminho() const override;
    void DefinirCaminho(const QString& caminho);
    // Offline, a termination file is answered as the bank would, into the
    // fixed processed-guides file that the offline Importar reads.
    void ResponderOffline(const QString& arquivo, const QString& tipoArquivo) override;

    // The certificate (see the component's interface). The choice is kept in
    // the mailbox folder; an A1 opened here stays open for this object's life.
    TDadosCertificado DadosCertificado(TFalhaCertificado& falha) override;
    TEscolhaCertificado CertificadoEscolhido() const override;
    TFalhaCertificado EscolherCertificado(const TEscolhaCertificado& escolha) override;
    bool Demonstracao() const override;
    TFalhaCertificado CriarCertificadoDemonstracao(int tipo, qint64 numero, const QString& titular,
                                                   const QString& senha, QString& arquivo) override;
    // Whether ReceberDALK first answers, as the bank, what was sent (on by default).
    void ResponderAoReceber(bool responder);

    // $RUVO_NUX when set, else <host>/DALK/NUX/.
    static QString PastaPadrao();
    QString Pasta() const;  // the root in use, ends with '/'

    // ---- The bank's side ---------------------------------------------------
    // Takes in a sent file with its control file and detached signature, as
    // received: 0 with the send moment and protocol, or the refusal (nothing
    // kept): RecusaCertificado::Invalido when the signature does not verify
    // against the trusted roots (or the file changed after it was signed),
    // RecusaCertificado::NaoAutorizado when the signer is not the file's
    // responsible party, CaixaIndisponivel. `motivo` says why, for the log.
    int AceitarEnvio(const QString& nome, const QByteArray& conteudo, const QString& nomeControle,
                     const QByteArray& controle, const QByteArray& assinatura, const QString& tipo,
                     QString& dataEnvio, QString& protocolo, QString& motivo);
    // Answers, as the bank, every sent file not answered yet (with the
    // identification-key occurrences too), one program at a time.
    void ResponderEnviados();
    // Puts a file in the inbox and returns its identifier. Never overwrites a
    // stored file; refuses content above TamanhoMaximoEntrega.
    qint64 Entregar(const QString& tipo, const QString& nome, const QByteArray& conteudo,
                    const QDate& dataGeracao = QDate::currentDate());
    // The same for a file on disk, which must be a regular file (not a folder,
    // a device or a pipe) within the size limit; checked before it is read.
    qint64 EntregarArquivo(const QString& tipo, const QString& caminho,
                           const QDate& dataGeracao = QDate::currentDate());
    QList<TArquivoCaixa> Caixa() const;
    QList<TArquivoEnviado> Enviados() const;
    QString PastaEnviado(const QString& protocolo) const;  // where the sent copy lies
    // The lines of the copy kept of a sent file; false when the copy is not there.
    bool LinhasEnviadas(const TArquivoEnviado& enviado, QStringList& linhas) const;
    // Signs in a party for scripts and tests: a demonstration A1 without a
    // password for the registration of the certificate text ("01" + CNPJ, or
    // "0200" + CEI) is made and chosen. An empty text removes the choice.
    void DefinirCertificado(const QString& texto);
    // The text of the certificate chosen, as the bank sees it (empty when none).
    QString CertificadoAtual() const;
    // The code `funcao` (one of Funcoes()) answers from now on, without doing
    // anything: a forced 0 is a success with empty outs.
    void ForcarResultado(const QString& funcao, int codigo);
    void LimparResultados();
    QStringList Chamadas() const;         // the log lines
    QStringList FuncoesChamadas() const;  // just the function names, in order

    static const QStringList& Funcoes();
    static const QStringList& TiposEntrada();  // GRS, GRR, GRP
    static const QStringList& TiposEnvio();    // GER, GES, GEP

private:
    QString Arquivo(const QString& relativo) const;
    std::optional<int> ResultadoForcado(const QString& funcao) const;
    int Registrar(const QString& funcao, const QStringList& argumentos, int resultado) const;
    bool LerCaixa(QList<TArquivoCaixa>& entradas) const;  // false when the index cannot be read
    std::optional<TArquivoCaixa> Localizar(qint64 identificador) const;
    QString ArquivoEntrada(qint64 identificador) const;
    // The next number after the one in `sequencia` and after every number the
    // index already holds (`doIndice`); 0 when none is left. Call with the lock held.
    qint64 ProximoNumero(const QString& sequencia, const QList<qint64>& doIndice) const;
    QList<qint64> NumerosEnviados() const;
    // The detached signature of a file to send; empty with the refusal in `falha`.
    QByteArray Assinar(const QByteArray& conteudo, TFalhaCertificado& falha);
    // The key of the chosen certificate: the A1 kept open, or an A3 opened
    // into `daVez` for this signature. Null with the refusal in `falha`.
    const TChaveAssinatura* ChaveParaAssinar(std::unique_ptr<TChaveAssinatura>& daVez, TFalhaCertificado& falha);
    // Keeps the copy of the certificate read when it signs, when it changed.
    void LembrarCertificado(TEscolhaCertificado escolha, const TDadosCertificado& lido) const;
    // Path, size and moment of a file: an A1 replaced on disk is opened anew.
    static QString IdentidadeArquivo(const QString& caminho);

    QString m_pasta;
    std::optional<QString> m_caminho;
    bool m_responderAoReceber = true;
    std::unique_ptr<TChaveAssinatura> m_chaveA1;
    QString m_chaveA1De;
};

// Makes the stand-in on that folder (empty: its default, followed at every
// call) the component the program uses; answers the one it replaces. Each
// program calls it once at start-up.
std::unique_ptr<TComponenteTransferencia> InstalarComponenteLocal(const QString& pasta = QString());
