#include "VigiaModal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

#include "uDialogoMensagem.h"
#include "uEntrada.h"
#include "uPrincipal.h"

VigiaModal::VigiaModal(Acao acao) : m_acao(acao ? std::move(acao) : Acao(&VigiaModal::AcaoPadrao))
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &VigiaModal::Verificar);
    m_timer.start();
}

void VigiaModal::AcaoPadrao(QWidget* janela)
{
    if (auto* principal = qobject_cast<TfrmPrincipal*>(janela)) {
        principal->Sair();
    } else if (auto* mensagem = qobject_cast<TDialogoMensagem*>(janela)) {
        mensagem->Botoes().first()->click();
    } else if (auto* caixa = qobject_cast<QMessageBox*>(janela)) {
        caixa->buttons().first()->click();
    } else if (auto* dialogo = qobject_cast<QDialog*>(janela)) {
        dialogo->reject();
    } else {
        janela->close();
    }
}

void VigiaModal::Verificar()
{
    QWidget* janela = QApplication::activeModalWidget();
    if (!janela || !janela->isVisible())
        return;
    for (const QPointer<QWidget>& tratada : m_tratadas)
        if (tratada == janela)
            return;
    m_tratadas << janela;
    Vistas << QString::fromLatin1(janela->metaObject()->className());
    m_acao(janela);
}
