#pragma once
// The balance request "SolicitacaoIS.GRF" (with its ".GR1"): a header, per run
// of links of one employer a company line and one worker line per link, and a
// trailer, 67 characters a line. The request is sent as file type "GES" and
// recorded as a protocol with one send row per employer and per link; both
// files are deleted afterwards. The links come from the "40" entries of a
// per-line index, built by the request screen or left by a payroll import.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "base/unDatas.h"
#include "files/UnArquivo.h"
#include "files/unRegRegistro.h"
#include "files/unTrabalhoArquivo.h"

class TProtocolo;
class TResponsavel;

// What the bank returned for a sent request.
struct TEnvioSolicitacao {
    QString Protocolo;          // without dots
    TDateTime DataEnvio = DataNula;
    QString Controle;           // the header's control number
    QString Certificado;        // the certificate text of the signed-in party
};

// Runs the recording of a sent request and answers its outcome. The screen
// runs it on the background worker under the progress screen; without one it
// runs where it is called.
using TExecutorTrabalho = std::function<bool(TTrabalhoArquivo&)>;

class TSolicitacaoSaldoRecisorio : public TArquivo {
public:
    static constexpr int TamanhoLinha = 67;
    static const QString NomeGRF;   // "SolicitacaoIS.GRF"
    static const QString NomeGR1;   // "SolicitacaoIS.GR1"
    static const QString DescricaoArquivo;  // DE_ARQUIVO of the protocol

    TSolicitacaoSaldoRecisorio();
    ~TSolicitacaoSaldoRecisorio() override;

    void Inicializar() override;
    void Limpar() override;

    // The whole request over the index's "40" entries: certificate, files,
    // sending, protocol, files deleted. True when the bank accepted the file,
    // the sending was recorded and SS0005 was shown.
    bool Solicitar(const TArrRegRegistro& indice, const TExecutorTrabalho& executar = {});

    // Positions 1-31 of the header for the responsible party and the date.
    static QString InicioCabecalho(int tipoInscricao, qint64 inscricao, TDateTime data);
    // Every line of the request, the header's control number given.
    static QStringList MontarLinhas(const QString& inicioCabecalho, const QString& controle,
                                    const TArrRegRegistro& indice);
    // The protocol and its send rows, all or nothing. False on a database
    // error (logged); the progress, when given, advances once per index entry.
    static bool RegistrarEnvio(const TEnvioSolicitacao& envio, const TArrRegRegistro& indice,
                               TProgresso* progresso = nullptr);

    // The "40" entries of every link with termination information of the
    // given employers (all employers with links when none is given), ordered
    // by employer and PIS.
    static TArrRegRegistro IndiceEmpresas(const QList<QPair<int, qint64>>& empresas = {});
    // The links with termination information of one employer, ordered by the
    // worker's name, each with its movement state (for the request screen).
    struct TVinculoSolicitacao {
        TRegRegistro Registro;
        int EstadoMovimento = 0;
    };
    static QList<TVinculoSolicitacao> VinculosEmpresa(int tipoInscricao, qint64 inscricao);

    TResponsavel& Responsavel() { return *m_responsavel; }
    // The protocol of the last accepted request (without dots).
    QString ProtocoloEnviado;

private:
    bool Enviar(const QString& pasta, const TArrRegRegistro& indice, const TExecutorTrabalho& executar);

    std::unique_ptr<TResponsavel> m_responsavel;
};

// The recording of a sent request as a job of the background worker.
class TTrabalhoRegistroSolicitacao : public TTrabalhoArquivo {
public:
    TTrabalhoRegistroSolicitacao(TEnvioSolicitacao envio, const TArrRegRegistro& indice)
        : m_envio(std::move(envio)), m_indice(indice) {}
    bool Executar(TProgresso& progresso) override;
    QString CodigoMensagem() const override { return m_codigo; }

private:
    TEnvioSolicitacao m_envio;
    const TArrRegRegistro& m_indice;
    QString m_codigo;
};
