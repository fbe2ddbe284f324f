#include "files/worker/UThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

#include "base/unChamadaBloqueante.h"
#include "base/unErros.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "files/UnArquivo.h"
#include "persistence/unTDBUtils.h"

TMyThread::TMyThread(TModoExecucao modo, std::unique_ptr<TTrabalhoArquivo> trabalho,
                     TProgressoCompartilhado& progresso, QObject* parent)
    : QThread(parent), m_modo(modo), m_trabalho(std::move(trabalho)),
      m_possuiTrabalho(m_trabalho != nullptr), m_progresso(progresso)
{
}

TMyThread::~TMyThread()
{
    // The owner waits for the end before freeing the worker; this only
    // guards against a misuse that would otherwise crash.
    wait();
}

void TMyThread::DefinirConclusao(QObject* contexto, TConclusao conclusao)
{
    m_contexto = contexto;
    m_conclusao = std::move(conclusao);
}

namespace {

// The job's hold on the two connections. The thread that started the worker
// waits in the progress screen without touching them; the worker takes them
// for the job and hands them back before the end handling runs on that
// thread. Any use from the wrong side in between raises.
class TPosseConexoes {
public:
    explicit TPosseConexoes(QThread* devolverA) : m_devolverA(devolverA)
    {
        for (TDBUtils* conexao : {Sistema::Conexao, Sistema::ConexaoAuxiliar})
            if (conexao && conexao->Dono() == devolverA)
                conexao->EntregarA(QThread::currentThread());
    }
    ~TPosseConexoes() { Devolver(); }
    TPosseConexoes(const TPosseConexoes&) = delete;
    TPosseConexoes& operator=(const TPosseConexoes&) = delete;

    void Devolver()
    {
        for (TDBUtils* conexao : {Sistema::Conexao, Sistema::ConexaoAuxiliar})
            if (conexao && conexao->Dono() == QThread::currentThread())
                conexao->EntregarA(m_devolverA);
    }

private:
    QThread* m_devolverA;
};

}  // namespace

void TMyThread::run()
{
    if (!m_trabalho)
        return;  // a job runs once
    // The connections go back to the thread of the end handling (the one that
    // waits for this worker when there is none).
    QThread* interface = m_contexto ? m_contexto->thread() : thread();
    {
        TPosseConexoes posse(interface);
        ExecutarTrabalho();
    }
    RodarConclusao();
    m_trabalho.reset();
    m_possuiTrabalho.store(false);
}

void TMyThread::ExecutarTrabalho()
{
    m_resultado = TResultadoExecucao();
    bool abortoSilencioso = false;
    QString mensagem;
    QString classe;
    try {
        m_resultado.Sucesso = m_trabalho->Executar(m_progresso);
    } catch (const EAbortoSilencioso& e) {
        m_resultado.Excecao = true;
        abortoSilencioso = true;
        mensagem = e.Mensagem();
    } catch (const EErro& e) {
        m_resultado.Excecao = true;
        mensagem = e.Mensagem();
        classe = e.NomeClasse();
    } catch (const std::exception& e) {
        m_resultado.Excecao = true;
        mensagem = QString::fromLocal8Bit(e.what());
        classe = QStringLiteral("Exception");
    } catch (...) {
        m_resultado.Excecao = true;
        mensagem = QStringLiteral("Erro desconhecido");
        classe = QStringLiteral("Exception");
    }
    // From here on a click on Cancel cannot change what the job did.
    m_progresso.EncerrarCancelamento();
    if (m_resultado.Excecao)
        m_resultado.Sucesso = false;
    m_resultado.Cancelado = !m_resultado.Sucesso && m_progresso.Cancelado();
    if (!m_resultado.Sucesso) {
        // The silent abort carries its code: it holds even when the job
        // wrapping the file did not copy it.
        const QString codigo = abortoSilencioso && !mensagem.isEmpty() ? mensagem
                                                                       : m_trabalho->CodigoMensagem();
        m_resultado.CodigoResultado = CodigoResultadoModo(m_modo, codigo);
    }
    if (m_modo == TModoExecucao::CargaSaldo)
        m_resultado.ArquivoValido = m_trabalho->ArquivoValido();

    // A cancelled or aborted job leaves nothing behind. This is the thread that
    // used the connection, and the job has stopped: the roll-back is safe here.
    if (m_resultado.Cancelado || m_resultado.Excecao)
        DesfazerTransacaoAberta();
    // The silent abort is the job's own way of stopping and reaches the user
    // through the end handling; anything else is a fault, logged and shown
    // like every other unhandled error.
    if (m_resultado.Excecao && !abortoSilencioso)
        RelatarExcecao(mensagem, classe);
}

void TMyThread::DesfazerTransacaoAberta()
{
    TDBUtils* conexao = Sistema::Conexao;
    if (!conexao || !conexao->InTransaction())
        return;
    try {
        conexao->Rollback();
    } catch (const EErro&) {
        // The connection drops the transaction anyway; nothing more to undo.
    }
}

void TMyThread::RelatarExcecao(const QString& mensagem, const QString& classe)
{
    try {
        Utilitarios().TratarErro(mensagem, classe);
    } catch (...) {
        // Reporting must never keep the end handling from running.
    }
}

void TMyThread::RodarConclusao()
{
    if (!m_conclusao)
        return;
    auto conclusao = [this] {
        // An error escaping the end handling must not cross the event loop.
        try {
            m_conclusao(*m_trabalho, m_resultado);
        } catch (const EErro& e) {
            RelatarExcecao(e.Mensagem(), e.NomeClasse());
        } catch (const std::exception& e) {
            RelatarExcecao(QString::fromLocal8Bit(e.what()), QStringLiteral("Exception"));
        }
    };
    if (!m_contexto)
        conclusao();
    else
        ExecutarEAguardar(m_contexto, conclusao);
}

TResultadoExecucao ExecutarEAguardar(TModoExecucao modo, std::unique_ptr<TTrabalhoArquivo> trabalho,
                                     TProgressoCompartilhado& progresso, TMyThread::TConclusao conclusao)
{
    QObject contexto;
    TMyThread worker(modo, std::move(trabalho), progresso);
    if (conclusao)
        worker.DefinirConclusao(&contexto, std::move(conclusao));
    else
        worker.DefinirConclusao(&contexto, [](TTrabalhoArquivo&, TResultadoExecucao&) {});
    QEventLoop laco;
    QObject::connect(&worker, &QThread::finished, &laco, &QEventLoop::quit, Qt::QueuedConnection);
    worker.start();
    laco.exec();
    worker.wait();
    return worker.Resultado();
}
