#pragma once
// "Simulação de Cálculo RUVO": the simulated movement, one row per employer
// on "Empresa" and, on "Trabalhador", the links of the employer chosen there.
// "&Detalhes" opens the collection detail of the chosen worker.

#include <QDialog>
#include <QList>

#include "movement/unSimulacao.h"

class QLabel;
class QTabWidget;
class TSortStringGrid;

class TfrmSimulaMovimento : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSimulaMovimento(const TResultadoSimulacao& simulacao, QWidget* pai = nullptr);

    TSortStringGrid* GradeEmpresas() const { return m_empresas; }
    TSortStringGrid* GradeTrabalhadores() const { return m_trabalhadores; }
    QTabWidget* Abas() const { return m_abas; }
    // The links of the employer chosen on "Empresa", in the order shown.
    QList<TSimulacaoVinculo> VinculosDaEmpresa() const;
    // "&Detalhes" on the worker row shown at that position.
    void Detalhar(int linha);

    // The registration as the grids show it: a CNPJ formatted, a CEI in 12 digits.
    static QString Inscricao(int tipo, qint64 numero);

private:
    void MontarEmpresas();
    void MostrarTrabalhadores();
    int EmpresaEscolhida() const;

    TResultadoSimulacao m_simulacao;
    QTabWidget* m_abas;
    TSortStringGrid* m_empresas;
    TSortStringGrid* m_trabalhadores;
    QLabel* m_inscricao;
    QLabel* m_razaoSocial;
};
