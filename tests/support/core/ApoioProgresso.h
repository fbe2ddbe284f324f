#pragma once
// Test support of the progress screen and the worker: a job built from a
// lambda, a gate at which a job waits for the test, and a scripted presenter
// that, like the application's, answers on the user-interface thread while
// the asking thread waits.

#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

#include "ApresentadorRoteiro.h"
#include "ImpressaoQt.h"
#include "files/worker/UThread.h"

// A job whose body is a lambda; it tells when it is freed.
class TTrabalhoTeste : public TTrabalhoArquivo {
public:
    using TCorpo = std::function<bool(TProgresso&, TTrabalhoTeste&)>;
    TTrabalhoTeste(TCorpo corpo, std::shared_ptr<std::atomic<bool>> liberado = {})
        : m_corpo(std::move(corpo)), m_liberado(std::move(liberado)) {}
    ~TTrabalhoTeste() override
    {
        if (m_liberado)
            m_liberado->store(true);
    }
    bool Executar(TProgresso& progresso) override { return m_corpo(progresso, *this); }
    QString CodigoMensagem() const override { return Codigo; }

    QString Codigo;
    QThread* ThreadExecucao = nullptr;

private:
    TCorpo m_corpo;
    std::shared_ptr<std::atomic<bool>> m_liberado;
};

// The way a test job ends abnormally.
enum class TFimAnormal {
    ErroBanco,            // a database error escapes the job
    MensagemInexistente,  // an exchange file records a message number missing from the table
    InconsistenciaNaoGravada,  // an exchange file records a finding the database refuses
};
// Raises as described, after the job has written through the shared connection
// inside a transaction of its own. `codigo` is what the job leaves behind.
[[noreturn]] void TerminarAnormalmente(TFimAnormal fim, TTrabalhoTeste& trabalho, const QString& codigo);

// Where a job waits until the test lets it go on (or the user cancels).
struct TPortao {
    std::atomic<bool> Chegou{false};
    std::atomic<bool> Aberto{false};
    // On the worker: announce the arrival and wait. False when it was the
    // cancel that ended the wait, or the test never opened the gate.
    bool Aguardar(const TProgresso& progresso);
};

// Waits, running the event loop, until the condition holds (at most 10 s).
bool EsperarAte(const std::function<bool()>& condicao);

// The code at the head of a shown message: "990074 - ..." and
// "Mensagem não encontrada - 990074" both give "990074".
QString CodigoMostrado(const QString& texto);
QStringList CodigosMostrados(const ApresentadorRoteiro& roteiro);

// The scripted presenter run on the user-interface thread, as the
// application's presenter does, recording from which threads it was asked.
class ApresentadorNaInterface : public ApresentadorRoteiro {
public:
    TBotao Mostrar(const QString& texto, TTipoMensagem tipo, const TBotoes& botoes,
                   TBotao padrao) override;
    void MostrarCaixa(const QString& titulo, const QString& texto, TTipoMensagem tipo) override;

    QList<QThread*> ThreadsPedido;     // the thread that asked, per message
    QList<QThread*> ThreadsExibicao;   // the thread that showed it, per message
};

// Installs an ApresentadorNaInterface for the lifetime of the object.
class InterfaceInstalada {
public:
    InterfaceInstalada();
    ~InterfaceInstalada();
    ApresentadorNaInterface* operator->() { return m_apresentador; }
    ApresentadorNaInterface& operator*() { return *m_apresentador; }

private:
    ApresentadorNaInterface* m_apresentador;
    std::unique_ptr<TApresentadorMensagem> m_anterior;
};
