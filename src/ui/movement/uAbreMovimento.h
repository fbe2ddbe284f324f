#pragma once
// "Abertura de Movimento": the movement frame of the root on the movement tab.
// It shows the payment date of the open collection, opens a new one
// ("&Nova Abertura", then "&Salvar" or "&Cancelar", with the main window
// locked meanwhile), and starts the simulation and the closing. A date typed
// whole moves the keyboard on to "&Salvar"; Enter on a button presses it and
// Escape cancels the opening.

#include <QWidget>

#include "base/unDatas.h"
#include "uPainelFrames.h"

class QPushButton;
class QTabWidget;
class TComandosMovimento;
class TDataEdicao;
class THospedeFrame;

class TfrmAbreMovimento : public QWidget, public TFramePainel {
    Q_OBJECT
public:
    TfrmAbreMovimento(THospedeFrame& hospede, TComandosMovimento& comandos, QWidget* pai = nullptr);

    QWidget* Janela() override { return this; }
    // The open collection's date, or an empty field without one.
    void Exibir(const EntradaArvore& entrada) override;

    void NovaAbertura();  // "&Nova Abertura"
    void Salvar();        // "&Salvar"
    void Cancelar();      // "&Cancelar"
    bool EmEdicao() const { return m_emEdicao; }

    TDataEdicao* CampoData() const { return m_data; }
    QPushButton* BotaoNovaAbertura() const { return m_nova; }
    QPushButton* BotaoSimulacao() const { return m_simulacao; }
    QPushButton* BotaoFechamento() const { return m_fechamento; }
    QPushButton* BotaoSalvar() const { return m_salvar; }
    QPushButton* BotaoCancelar() const { return m_cancelar; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void MostrarData(TDateTime data);
    void Editar(bool editando);
    // "Deseja Incluir Complemento Saldo?": Yes goes to the first link not closed.
    void OferecerComplemento();

    THospedeFrame& m_hospede;
    TComandosMovimento& m_comandos;
    TDataEdicao* m_data;
    QTabWidget* m_abas;
    QPushButton* m_nova;
    QPushButton* m_simulacao;
    QPushButton* m_fechamento;
    QPushButton* m_salvar;
    QPushButton* m_cancelar;
    TDateTime m_dataAnterior = DataNula;
    bool m_emEdicao = false;
};
