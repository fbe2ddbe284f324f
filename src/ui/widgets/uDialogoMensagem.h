#pragma once
// The modal dialog of the system messages: the kind's caption and icon, the
// text word-wrapped beside the icon, and the requested buttons in their fixed
// order, of equal width, in one centred row. The requested default button is
// the default and has the focus; when it is not shown, no button is the
// default and the first one has the focus. Enter presses the focused button;
// Escape and the window's close request do nothing, so only a button ends it.

#include <QDialog>
#include <QList>

#include "base/unMensagem.h"

class QLabel;
class QPushButton;

class TDialogoMensagem : public QDialog {
    Q_OBJECT
public:
    TDialogoMensagem(const QString& texto, TTipoMensagem tipo, const TBotoes& botoes, TBotao padrao,
                     QWidget* pai = nullptr);

    // Shows the dialog modally, centred on the screen; returns the button pressed.
    TBotao Executar();
    TBotao Resultado() const { return m_resultado; }

    QPushButton* Botao(TBotao botao) const;   // null when not shown
    const QList<QPushButton*>& Botoes() const { return m_botoes; }
    QLabel* Texto() const { return m_texto; }
    QLabel* Icone() const { return m_icone; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;

private:
    void Escolher(TBotao botao);
    void Centralizar();

    QList<QPushButton*> m_botoes;
    QList<TBotao> m_tipos;  // the button of each entry of m_botoes
    QLabel* m_texto = nullptr;
    QLabel* m_icone = nullptr;
    TBotao m_resultado = TBotao::Nenhum;
    bool m_escolhido = false;
};
