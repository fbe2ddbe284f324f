#pragma once
// The balance request screen "Solicitação de Arquivo de Saldo Rescisório":
// the employers to ask for on the first tab, the workers of the employer
// being edited on the second, and "Solicitar", which sends the request for
// every selected worker of every selected employer.
//
// At the keyboard: the window opens on the employers available, the first
// one highlighted; a list reached with Tab highlights its current row, so
// the buttons between the lists always have a row to move. Enter on a list
// moves its highlighted rows to the other list (as a double click does);
// Enter on a button presses it. No button is pressed by an Enter typed
// elsewhere: the request goes only by "&Solicitar" itself.

#include <QDialog>
#include <QList>
#include <QString>

#include "files/balance/unSolicitacaoSaldoRecisorio.h"
#include "files/worker/UThread.h"

class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TSortStringGrid;

class TfrmSolicitacaoIS : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSolicitacaoIS(QWidget* pai = nullptr);
    ~TfrmSolicitacaoIS() override;

    // Lists the employers with links in "Disponíveis"; false when there is none.
    bool Preparar();

    // One selected employer and, once needed, its workers.
    struct TEmpresaSelecionada {
        int Tipo = 0;
        qint64 Numero = 0;
        QString Nome;
        bool Criada = false;  // its worker lists were filled
        QList<TSolicitacaoSaldoRecisorio::TVinculoSolicitacao> Disponiveis;
        QList<TSolicitacaoSaldoRecisorio::TVinculoSolicitacao> Selecionados;
    };
    QList<TEmpresaSelecionada> TarrEmpresa;

    // Runs the recording of an accepted request; by default under the
    // progress screen, on the background worker.
    TExecutorTrabalho Executor;

    TSortStringGrid* GradeDisponiveis() const { return m_empDisponiveis; }
    TSortStringGrid* GradeSelecionadas() const { return m_empSelecionadas; }
    TSortStringGrid* GradeTrabDisponiveis() const { return m_trabDisponiveis; }
    TSortStringGrid* GradeTrabSelecionados() const { return m_trabSelecionados; }
    QTabWidget* Abas() const { return m_abas; }

public slots:
    void Solicitar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void MontarTela();
    QWidget* MontarAbaEmpresa();
    QWidget* MontarAbaTrabalhador();
    void MoverEmpresas(bool todas, bool selecionar);
    void MoverTrabalhadores(bool todos, bool selecionar);
    void AoTrocarAba(int indice);
    // Fills the worker lists of an employer the first time (all selected).
    void CriarTrabalhadores(TEmpresaSelecionada& empresa);
    TEmpresaSelecionada* EmpresaSelecionada(int tipo, qint64 numero);
    void MostrarTrabalhadores();
    void SincronizarEmpresas();
    // The list the buttons move from, with a row highlighted at that place
    // (or the last one), so that the next press moves the next row.
    static void Realcar(TSortStringGrid* grade, int linha);
    // Enter on a list: its highlighted rows go to the other list.
    bool MoverDaGrade(const TSortStringGrid* grade);

    QTabWidget* m_abas = nullptr;
    TSortStringGrid* m_empDisponiveis = nullptr;
    TSortStringGrid* m_empSelecionadas = nullptr;
    TSortStringGrid* m_trabDisponiveis = nullptr;
    TSortStringGrid* m_trabSelecionados = nullptr;
    QLineEdit* m_edtInscricao = nullptr;
    QLineEdit* m_edtRazaoSocial = nullptr;
    QPushButton* m_btnSolicitar = nullptr;
    QPushButton* m_btnFechar = nullptr;
    int m_abaAtual = 0;
    int m_empresaEditada = -1;  // index in TarrEmpresa
};

// The recording of an accepted request run under the progress screen.
TExecutorTrabalho ExecutorProgresso(QWidget* pai);

// "&Ferramentas" > "&Solicitar" > "&Arquivo de Saldo &Rescisório": the screen,
// or SS0088 when no employer has a link.
void SolicitarSaldoRescisorio(QWidget* pai);
// The offer at the end of a payroll import: the request over its lines.
bool SolicitarSaldoDaFolha(QWidget* pai, const TArrRegRegistro& indice);
