#pragma once
// Before the worker listing: the employer selection ("Selecionar Empresas")
// and the window that chooses the listing's order ("Relatório de Trabalhadores").

#include <QDialog>
#include <QList>

class QPushButton;
class QRadioButton;
class TPaginaConsulta;

class TfrmRelEmpregados : public QDialog {
    Q_OBJECT
public:
    TfrmRelEmpregados(QList<qint64> empresas, bool todas, QString ordemSelecao, QWidget* pai = nullptr);
    // The order text: the selection's order with "EMP." in front of its
    // employer columns, then the chosen worker column.
    QString Ordem() const;
    void Imprimir();

    QList<QRadioButton*> Opcoes;

private:
    QList<qint64> m_empresas;
    bool m_todas;
    QString m_ordemSelecao;
    QPushButton* m_imprimir = nullptr;
    QPushButton* m_fechar = nullptr;
};

class TfrmSelecionarEmpresas : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelecionarEmpresas(QWidget* pai = nullptr);
    int Carregar();  // the number of employers
    QString Ordem() const { return m_ordem; }
    // Opens the worker listing window for the selection.
    void Imprimir();

    TPaginaConsulta* Pagina = nullptr;

private:
    QString m_ordem = QStringLiteral("NO_RAZAO_SOCIAL");
};
