#include "uProgImporta.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QThread>

#include "uCursorEspera.h"

namespace {
constexpr int Largura = 340;
constexpr int Altura = 195;
constexpr int IntervaloAtualizacaoMs = 50;
constexpr int TamanhoImagem = 16;

const QStringList EtapasPadrao = {
    QStringLiteral("Validando arquivo"),
    QStringLiteral("Validando informações"),
    QStringLiteral("Incluindo informações na base"),
    QStringLiteral("Preparando visualização da tela"),
};
}  // namespace

TfrmProgImporta::TfrmProgImporta(QWidget* parent) : QDialog(parent)
{
    // A title bar without border icons: no close button, no system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setObjectName(QStringLiteral("frmProgImporta"));
    setWindowTitle(QStringLiteral("Importação"));
    setFixedSize(Largura, Altura);
    MontarTela();
    m_relogio.setInterval(IntervaloAtualizacaoMs);
    connect(&m_relogio, &QTimer::timeout, this, &TfrmProgImporta::AtualizarTela);
}

TfrmProgImporta::~TfrmProgImporta()
{
    // Reached during a run only by misuse: stop the job before its worker goes.
    if (m_worker && m_worker->isRunning()) {
        m_progresso.Cancelar();
        m_worker->wait();
    }
    RestaurarCursor();
}

void TfrmProgImporta::MontarTela()
{
    const QPixmap executando =
        style()->standardIcon(QStyle::SP_MediaPlay).pixmap(TamanhoImagem, TamanhoImagem);
    const QPixmap concluido =
        style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(TamanhoImagem, TamanhoImagem);
    for (int i = 0; i < 4; ++i) {
        const int y = 12 + i * 24;
        const QString numero = QString::number(i + 1);
        m_executando[i] = new QLabel(this);
        m_executando[i]->setObjectName(QStringLiteral("imgExecutando") + numero);
        m_executando[i]->setPixmap(executando);
        m_executando[i]->setGeometry(12, y, TamanhoImagem, TamanhoImagem);
        m_concluido[i] = new QLabel(this);
        m_concluido[i]->setObjectName(QStringLiteral("imgConcluido") + numero);
        m_concluido[i]->setPixmap(concluido);
        m_concluido[i]->setGeometry(12, y, TamanhoImagem, TamanhoImagem);
        m_etapas[i] = new QLabel(EtapasPadrao[i], this);
        m_etapas[i]->setObjectName(QStringLiteral("lblEtapa") + numero);
        m_etapas[i]->setGeometry(36, y, Largura - 48, TamanhoImagem);
    }
    m_lblProgresso = new QLabel(QStringLiteral("Progresso"), this);
    m_lblProgresso->setObjectName(QStringLiteral("lblProgresso"));
    m_lblProgresso->setGeometry(12, 110, 120, 16);
    m_barra = new QProgressBar(this);
    m_barra->setObjectName(QStringLiteral("pbProgresso"));
    m_barra->setGeometry(12, 128, Largura - 24, 18);
    m_barra->setRange(0, 0);
    m_btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    m_btnCancelar->setGeometry((Largura - 90) / 2, 158, 90, 26);
    m_btnCancelar->setAutoDefault(false);
    connect(m_btnCancelar, &QPushButton::clicked, this, &TfrmProgImporta::Cancelar);
}

void TfrmProgImporta::IniciarProgresso(TModoExecucao modo, const QString& titulo,
                                       const QStringList& etapas)
{
    if (EmExecucao)
        return;
    ModoExecucao = modo;
    m_progresso.Reiniciar();
    setWindowTitle(titulo);
    for (int i = 0; i < 4; ++i) {
        const QString texto = i < etapas.size() ? etapas[i] : QString();
        m_etapas[i]->setText(texto);
        m_etapas[i]->setVisible(!texto.isEmpty());
    }
    AtualizarTela();
}

void TfrmProgImporta::DefinirTrabalho(std::unique_ptr<TTrabalhoArquivo> trabalho)
{
    if (!EmExecucao)
        m_trabalho = std::move(trabalho);
}

void TfrmProgImporta::DefinirMaximo(int maximo)
{
    m_progresso.DefinirMaximo(maximo);
    if (QThread::currentThread() == thread())
        AtualizarTela();
}

void TfrmProgImporta::AvancarProgresso(bool crescer)
{
    m_progresso.AvancarProgresso(crescer);
    if (QThread::currentThread() == thread())
        AtualizarTela();
}

void TfrmProgImporta::MarcarEtapa(int etapa)
{
    m_progresso.MarcarEtapa(etapa);
    if (QThread::currentThread() == thread())
        AtualizarTela();
}

void TfrmProgImporta::AtualizarTela()
{
    const int maximo = qMax(0, m_progresso.Maximo());
    const int posicao = qBound(0, m_progresso.Posicao(), maximo);
    m_barra->setRange(0, maximo);
    m_barra->setValue(posicao);
    const int etapas = m_progresso.Etapas();
    for (int i = 0; i < 4; ++i) {
        const bool executando = TProgressoCompartilhado::EtapaExecutando(etapas, i + 1);
        const bool concluido = TProgressoCompartilhado::EtapaConcluida(etapas, i + 1);
        m_executando[i]->setVisible(executando);
        m_concluido[i]->setVisible(concluido);
        // The last step's label appears with its mark even when it had no text.
        if (i == 3 && (executando || concluido))
            m_etapas[i]->setVisible(true);
    }
    m_btnCancelar->setEnabled(EmExecucao && !Cancelado && m_progresso.CancelamentoPermitido());
}

int TfrmProgImporta::exec()
{
    if (!m_trabalho)
        return m_worker ? result() : QDialog::Rejected;  // a screen runs one job
    setResult(QDialog::Rejected);
    setWindowModality(Qt::ApplicationModal);
    // Our own loop rather than QDialog's: hiding the screen before the end
    // handling (payroll import) must not end the modal showing while the
    // worker is still waiting for that end handling.
    QEventLoop laco;
    connect(this, &QDialog::finished, &laco, &QEventLoop::quit);
    show();
    if (!Finalizado)
        laco.exec(QEventLoop::DialogExec);
    return result();
}

void TfrmProgImporta::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!m_worker && m_trabalho)
        IniciarTrabalho();
}

void TfrmProgImporta::IniciarTrabalho()
{
    Finalizado = false;
    Sucesso = false;
    Cancelado = false;
    CodigoResultado.clear();
    m_worker = std::make_unique<TMyThread>(ModoExecucao, std::move(m_trabalho), m_progresso);
    m_worker->DefinirConclusao(this, [this](TTrabalhoArquivo& trabalho, TResultadoExecucao& resultado) {
        ConcluirExecucao(trabalho, resultado);
    });
    connect(m_worker.get(), &QThread::finished, this, &TfrmProgImporta::AoTerminarTrabalho,
            Qt::QueuedConnection);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_cursorEspera = true;
    EmExecucao = true;
    m_relogio.start();
    AtualizarTela();
    m_worker->start(QThread::NormalPriority);
}

void TfrmProgImporta::Cancelar()
{
    // Only a flag: the worker stops at its next check, undoes its transaction,
    // and the screen closes when it has ended. Never wait for it here, since
    // the worker may be waiting for this thread.
    if (!EmExecucao || Cancelado || !m_progresso.Cancelar())
        return;
    Cancelado = true;
    AtualizarTela();
}

void TfrmProgImporta::CopiarResultado(const TResultadoExecucao& resultado)
{
    Sucesso = resultado.Sucesso;
    Cancelado = resultado.Cancelado;
    CodigoResultado = resultado.CodigoResultado;
    ArquivoValido = resultado.ArquivoValido;
}

void TfrmProgImporta::ConcluirExecucao(TTrabalhoArquivo& trabalho, TResultadoExecucao& resultado)
{
    AtualizarTela();
    CopiarResultado(resultado);
    RestaurarCursor();
    if (ModoExecucao == TModoExecucao::Folha && resultado.Sucesso) {
        PrepararVisualizacao();
        hide();
    }
    TAcoesConclusao acoes = Acoes;
    if (Acoes.Solicitar) {
        acoes.Solicitar = [this](TTrabalhoArquivo& arquivo) {
            const CursorEspera cursor;  // the balance request waits on the bank's component
            Acoes.Solicitar(arquivo);
        };
    }
    ::ConcluirExecucao(ModoExecucao, resultado, trabalho, acoes, NomeArquivo);
    CopiarResultado(resultado);
}

void TfrmProgImporta::PrepararVisualizacao()
{
    if (!RecarregarArvore)
        return;
    MarcarEtapa(4);
    const CursorEspera cursor;
    int feitos = 0;
    RecarregarArvore([this, &feitos](int passo, int) {
        for (; feitos < passo; ++feitos)
            m_progresso.AvancarProgresso();
        // The rebuild runs on this thread: let the gauge be seen now and then.
        if (passo % 250 == 0) {
            AtualizarTela();
            m_barra->repaint();
        }
    });
    MarcarEtapa(8);
}

void TfrmProgImporta::AoTerminarTrabalho()
{
    m_worker->wait();  // finished() was emitted: only the thread's exit remains
    m_relogio.stop();
    CopiarResultado(m_worker->Resultado());
    EmExecucao = false;
    Finalizado = true;
    AtualizarTela();
    RestaurarCursor();
    done(Sucesso ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmProgImporta::RestaurarCursor()
{
    if (m_cursorEspera) {
        QApplication::restoreOverrideCursor();
        m_cursorEspera = false;
    }
}

void TfrmProgImporta::closeEvent(QCloseEvent* evento)
{
    // Alt+F4 and the like: the screen closes only by its job's end.
    if (EmExecucao) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

void TfrmProgImporta::reject()
{
    if (!EmExecucao)
        QDialog::reject();  // Escape does nothing while a job runs
}
