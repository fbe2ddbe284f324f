#pragma once
// "Atualização Instituição Consignatária.": the small window that brings the
// consignee-institution table up to date from the bank's web server, with
// the step under way and a progress bar. On demand (menu "Ferramentas" >
// "Carga") it shows itself and every outcome; at start-up it runs hidden and
// shows nothing at all. The run itself is TAtualizacaoInstituicoes; this only
// shows it, then has the institution lists refilled.

#include <QDialog>
#include <functional>

#include "files/consignees/unInstituicaoConsignataria.h"

class QLabel;
class QProgressBar;

class TfrmImportInstConsig : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportInstConsig(QWidget* pai = nullptr);

    // The on-demand run: visible, reports failures and success. Returns the
    // outcome code.
    QString Atualizar();
    // The start-up run: hidden, without any message; a failure leaves only a
    // line in the error log when the database refused the list.
    QString AtualizarSilencioso();

    // The run, to be adjusted before it starts (folder, address, time limit).
    TAtualizacaoInstituicoes& Atualizacao() { return m_atualizacao; }
    // After a load: refills what lists the institutions (the worker screen)
    // and the main window's selection. Raising there ends the run with 0504.
    std::function<void()> AoAtualizar;

    bool Silencioso() const { return m_silencioso; }
    bool Finalizado() const { return m_finalizado; }
    int Progresso() const { return m_progresso; }
    QString Situacao() const;

private:
    QString Executar();
    void DefinirProgresso(int progresso, const QString& situacao);
    void Relatar(const QString& codigo);

    TAtualizacaoInstituicoes m_atualizacao;
    QLabel* m_situacao;
    QProgressBar* m_barra;
    bool m_silencioso = false;
    bool m_finalizado = false;
    int m_progresso = 0;
};

// What the main window runs: on demand (silencioso false) or at start-up.
QString AtualizarInstituicoesConsignatarias(QWidget* pai, bool silencioso, const std::function<void()>& aoAtualizar);
