#include "uPrincipal.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>

#include "uAplicacao.h"
#include "unAtualizacaoBanco.h"
#include "unConfiguracao.h"
#include "unSistema.h"

TfrmPrincipal::TfrmPrincipal(QWidget* pai) : QMainWindow(pai)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(TituloSistema);

    TAtualizacaoBanco(*Sistema::Conexao).AplicarAtualizacoes();

    QMenu* arquivo = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    QAction* sair = arquivo->addAction(QStringLiteral("&Sair"));
    sair->setObjectName(QStringLiteral("actSair"));
    connect(sair, &QAction::triggered, this, &TfrmPrincipal::Sair);
}

void TfrmPrincipal::ExecutarModal()
{
    setWindowModality(Qt::ApplicationModal);
    resize(830, 620);
    show();
    if (isVisible())
        m_laco.exec();
}

void TfrmPrincipal::Sair()
{
    Pastas::EsvaziarTemp();
    TAplicacao::EncerrarConexao();
    close();
}

void TfrmPrincipal::closeEvent(QCloseEvent* evento)
{
    QMainWindow::closeEvent(evento);
    if (evento->isAccepted())
        m_laco.quit();
}
