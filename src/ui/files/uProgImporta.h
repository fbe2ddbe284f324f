#pragma once
// The progress screen of the long file operations: four steps with their
// running and done images, a gauge, and Cancel. Showing it modally starts the
// job on the worker thread; the screen closes when the job has ended, after
// the end handling, or after a cancel has stopped the job.

#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <array>
#include <memory>

#include "files/unProgresso.h"
#include "files/worker/UThread.h"
#include "files/worker/unConclusaoExecucao.h"
#include "navigation/UnArvore.h"

class QLabel;
class QProgressBar;
class QPushButton;

class TfrmProgImporta : public QDialog {
    Q_OBJECT
public:
    explicit TfrmProgImporta(QWidget* parent = nullptr);
    ~TfrmProgImporta() override;

    // Mode, caption and up to four step texts; an empty text leaves its step hidden.
    void IniciarProgresso(TModoExecucao modo, const QString& titulo, const QStringList& etapas);
    // The job of this run; given before the screen is shown.
    void DefinirTrabalho(std::unique_ptr<TTrabalhoArquivo> trabalho);

    // What the job reports to; also reachable through the three calls below.
    TProgresso& Progresso() { return m_progresso; }
    void DefinirMaximo(int maximo);
    void AvancarProgresso(bool crescer = false);
    void MarcarEtapa(int etapa);

    // The end handling, on the user-interface thread, with the job still alive.
    void ConcluirExecucao(TTrabalhoArquivo& trabalho, TResultadoExecucao& resultado);

    // Shows the screen modally and runs the job; returns once the job has
    // ended and the screen has closed (Accepted on success).
    int exec() override;

    // Inputs.
    QString NomeArquivo;    // payroll import: the chosen file
    TAcoesConclusao Acoes;  // what the end handling may open
    // Payroll import: after a successful job, rebuilds the register tree with
    // the gauge (the fourth step) before the screen hides; false when it failed.
    std::function<bool(const TProgressoArvore&)> RecarregarArvore;

    // State of the run.
    TModoExecucao ModoExecucao = TModoExecucao::Nenhum;
    QString CodigoResultado;
    bool Cancelado = false;
    bool EmExecucao = false;
    bool Finalizado = false;
    bool Sucesso = false;
    bool ArquivoValido = true;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;

private slots:
    void Cancelar();
    void AtualizarTela();
    void AoTerminarTrabalho();

private:
    void MontarTela();
    void IniciarTrabalho();
    void CopiarResultado(const TResultadoExecucao& resultado);
    // The fourth step of the payroll import, on this thread once the job has handed the connections back.
    void PrepararVisualizacao();
    void RestaurarCursor();

    TProgressoCompartilhado m_progresso;
    std::unique_ptr<TTrabalhoArquivo> m_trabalho;
    std::unique_ptr<TMyThread> m_worker;
    QTimer m_relogio;
    bool m_cursorEspera = false;

    std::array<QLabel*, 4> m_etapas{};
    std::array<QLabel*, 4> m_executando{};
    std::array<QLabel*, 4> m_concluido{};
    QLabel* m_lblProgresso = nullptr;
    QProgressBar* m_barra = nullptr;
    QPushButton* m_btnCancelar = nullptr;
};
