#pragma once
// The balance request screen "Solicitação de Arquivo de Saldo Rescisório":
// the employers to ask for on the first tab, the workers of the employer
// being edited on the second, and "Solicitar", which sends the request for
// every selected worker of every selected employer.

#include <QDialog>
#include <QList>
#include <QString>

#include "files/balance/unSolicitacaoSaldoRecisorio.h"
#include "files/worker/UThread.h"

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
