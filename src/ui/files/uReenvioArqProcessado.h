#pragma once
// "Solicitação de Reenvio de Guias Processadas na TIRVA": the clerk types
// the guides whose processed file the bank should send again (employer,
// payment date, typable line), and "Solicitar" writes, sends and records the
// request.

#include <QDialog>
#include <QList>

#include "unSolicitacaoReenvio.h"

class QComboBox;
class QLineEdit;
class QPushButton;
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

    QComboBox* cbTipo = nullptr;
    TMaskEdicao* edInscricao = nullptr;
    TDataEdicao* edPagamento = nullptr;
    QList<QLineEdit*> edPartes;  // four blocks of 11 digits, each followed by its check digit
    TSortStringGrid* grdGuias = nullptr;
    QPushButton* btnIncluir = nullptr;
    QPushButton* btnSolicitar = nullptr;
    QPushButton* btnFechar = nullptr;

public slots:
    void Incluir();
    void Solicitar();

private:
    void AplicarMascaraTipo();
    void LimparCampos();
    void AvancarSeCheio(QLineEdit* campo, int tamanho);

    QList<TGuiaReenvio> m_guias;
};

// "&Ferramentas" > "&Solicitar" > "&Reenvio de Guias &Processadas na TIRVA".
void SolicitarReenvioGuias(QWidget* pai);
