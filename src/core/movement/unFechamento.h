#pragma once
// Closing a movement: the certificate check, the link checks, the question
// and the declaration, then the termination file as the job of mode 6 on the
// worker. When the bank accepts the file, the links go from 1 to 2 and the
// opening record is deleted in the file's own transaction, so that the
// protocol, the closing and the links commit together or not at all.

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "business/unNegocioVinculo.h"
#include "channel/unCanal.h"
#include "files/termination/unTArqRescisorio.h"
#include "files/worker/UThread.h"
#include "files/worker/unConclusaoExecucao.h"

class TDBUtils;

// The termination file as a job of the worker (mode 6).
class TTrabalhoRescisorio : public TTrabalhoArquivo {
public:
    bool Executar(TProgresso& progresso) override;
    QString CodigoMensagem() const override { return m_codigo; }

    // Given to the writer when set (tests and benchmarks fix the clock).
    std::function<QDateTime()> Relogio;
    std::function<TRetEnvio(const QString& arquivo)> Enviar;

    // What the run left behind.
    int ResultadoEnvio = -1;
    QString Protocolo;        // confirmed, dots removed
    // The .GRF's name as handed to the bank (its .GR1 takes the same name);
    // the run's scratch folder that held them is gone with the run.
    QString NomeEnviado;
    // The copy kept with GRAVA_ARQUIVO=S (in DALK/TEMP); empty otherwise.
    QString CopiaGuardada;
    QList<TArqRescisorio::TGuiaGerada> Guias;
    QStringList Linhas;

private:
    QString m_codigo;
};

// Inside the file's transaction, once the bank accepted it: each link of the
// file from 1 to 2 (by key), and the opening record deleted.
void EncerrarMovimento(TDBUtils& conexao, const QList<TChaveVinculo>& vinculos);
// After the commit: the payment date in memory is forgotten.
void EsquecerAbertura();

enum class TDesfechoFechamento {
    Concluido,
    Recusado,   // a check, a question or the declaration stopped it; nothing ran
    Falhou,     // the job ran and failed (rolled back)
    Cancelado,  // the user cancelled the job
    ErroBanco,
};

struct TAcoesFechamento {
    // The declaration box; true when the user ticked it.
    std::function<bool()> Declarar;
    // Runs the job in mode 6 (the progress screen, or a wait without one)
    // and answers its outcome; the end handling is the runner's, and it hands
    // `liberar` on as its LiberarOperacao: the other desks may close, import
    // or load before the closing's messages are answered here.
    std::function<TResultadoExecucao(std::unique_ptr<TTrabalhoArquivo>, const TLiberacaoOperacao& liberar)> Executar;
};

struct TResultadoFechamento {
    TDesfechoFechamento Desfecho = TDesfechoFechamento::Recusado;
    QList<TChaveVinculo> Retirados;  // links the checks took out (state 0)
    QList<TChaveVinculo> Fechados;   // links now closed (state 2)
};

TResultadoFechamento Fechar(const TAcoesFechamento& acoes, TDBUtils* conexao = nullptr);
