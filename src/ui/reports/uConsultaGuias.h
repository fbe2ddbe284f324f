#pragma once
// The guides the bank returned: the filter window, the consultation with its
// employer and worker pages, and the selection window of the search by PIS.

#include <QDialog>

#include "reports/unConsultas.h"
#include "uConsultaBase.h"

class QRadioButton;

class TfrmConsultaGuiasTotal : public TfrmConsultaBase {
    Q_OBJECT
public:
    // The consultation of a mode; with a PIS, the selection window of the
    // guides holding it.
    explicit TfrmConsultaGuiasTotal(ConsultaGuias::TModo modo, QWidget* pai = nullptr, qint64 pisSelecao = 0);
    // Loads the guide list; answers its number of rows.
    int Carregar();
    // The selection window's answer: the chosen guide's key.
    QString ChaveEscolhida() const { return m_escolhida; }

    QString OrdemGuias() const { return m_ordemGuias; }
    QString OrdemTrabalhadores() const { return m_ordemTrabalhadores; }

protected:
    void Localizar() override;
    void Excluir() override;
    void Imprimir() override;
    bool PodeEntrar(int pagina) override;
    void AoEntrar(int pagina) override;
    void Selecionar() override;

private:
    bool CarregarDetalhes();
    void SelecionarGuia(const QString& chave);
    bool SelecionarPis(const QString& pis);
    void AoClicarGuias(int coluna);
    void AoClicarTrabalhadores(int coluna);

    ConsultaGuias::TModo m_modo;
    qint64 m_pisSelecao;
    bool m_carregada = false;
    QString m_guiaDetalhada;
    QString m_escolhida;
    QString m_ordemGuias = QStringLiteral("NU_INSCRICAO_GUIA ASC");
    QString m_ordemTrabalhadores = QStringLiteral("NU_PIS_GUIA ASC");
};

class TfrmSelecaoGuias : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelecaoGuias(QWidget* pai = nullptr);
    // Opens the consultation of the chosen mode (GR0264 without one, GR0087 when empty).
    void Consultar();

    QRadioButton* rbProcessadas = nullptr;
    QRadioButton* rbInformativas = nullptr;
    QRadioButton* rbTodas = nullptr;
};
