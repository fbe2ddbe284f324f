#pragma once
// "Seleção de Arquivo": when a searched company or worker was sent in several
// files, the user picks the file to open (Selecionar or a double click).

#include <QDialog>
#include <QList>

#include "channel/unLocalizarEnvio.h"

class QPushButton;
class TSortStringGrid;

class TfrmSelecaoArquivo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelecaoArquivo(const QList<LocalizarEnvio::TEnvioLocalizado>& envios, QWidget* pai = nullptr);

    // The entry of the chosen row; -1 while none is chosen.
    int Escolhido() const;
    void Selecionar();

    TSortStringGrid* Grade() const { return m_grade; }
    QPushButton* BotaoSelecionar() const { return m_selecionar; }

private:
    TSortStringGrid* m_grade;
    QPushButton* m_selecionar;
    QPushButton* m_fechar;
    int m_escolhido = -1;
};

// Shows the dialog; the index of the chosen entry, -1 when closed without one.
int EscolherArquivoEnviado(const QList<LocalizarEnvio::TEnvioLocalizado>& envios, QWidget* pai);
