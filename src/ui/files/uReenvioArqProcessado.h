#pragma once
// "Solicitação de Reenvio de Guias Processadas na TIRVA": the clerk picks
// the guides whose processed file the bank should send again from the guides
// of the termination files sent (filtered by employer, then ticked), or types
// one (employer, payment date, typable line); a row of the list goes with
// Delete or its context menu; "Solicitar" writes, sends and records the
// request. Closing with guides in the list asks first.

#include <QDialog>
#include <QList>

#include "files/resend/unSolicitacaoReenvio.h"

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TDataEdicao;
class TMaskEdicao;
class TSortStringGrid;

class TfrmReenvioArqProcessado : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReenvioArqProcessado(QWidget* pai = nullptr);
    ~TfrmReenvioArqProcessado() override;

    // The guides of the list, in order.
    const QList<TGuiaReenvio>& Guias() const { return m_guias; }

    // Picking from the stored guides.
    QTabWidget* tabEntrada = nullptr;
    QComboBox* cbEmpresa = nullptr;
    TSortStringGrid* grdArmazenadas = nullptr;
    QPushButton* btnIncluirMarcadas = nullptr;
    // Typing a guide.
    QComboBox* cbTipo = nullptr;
    TMaskEdicao* edInscricao = nullptr;
    TDataEdicao* edPagamento = nullptr;
    QList<QLineEdit*> edPartes;  // four blocks of 11 digits, each followed by its check digit
    TSortStringGrid* grdGuias = nullptr;
    QPushButton* btnIncluir = nullptr;
    QPushButton* btnSolicitar = nullptr;
    QPushButton* btnFechar = nullptr;
    QAction* actRemover = nullptr;  // Delete, and the list's context menu

public slots:
    void Incluir();
    void IncluirMarcadas();
    void RemoverSelecionadas();
    void Solicitar();
    // Escape and "&Fechar": guides still in the list are dropped only when the clerk says so.
    void reject() override;

private:
    void MontarArmazenadas(QWidget* aba);
    void FiltrarArmazenadas();
    // Adds a checked guide to the list, as its row shows it.
    void Acrescentar(const TGuiaReenvio& guia, const QString& inscricao, const QString& pagamento);
    void AplicarMascaraTipo();
    void LimparCampos();
    void AvancarSeCheio(QLineEdit* campo, int tamanho);

    QList<TGuiaReenvio> m_guias;
    QList<TGuiaArmazenada> m_armazenadas;
};

// "&Ferramentas" > "&Solicitar" > "&Reenvio de Guias &Processadas na TIRVA".
void SolicitarReenvioGuias(QWidget* pai);
