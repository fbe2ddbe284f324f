#include "uSplash.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "uIconesArvore.h"

TfrmSplash::TfrmSplash(QWidget* pai)
    : QWidget(pai, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_mensagem(new QLabel(this))
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto* moldura = new QFrame(this);
    moldura->setFrameShape(QFrame::Box);
    moldura->setStyleSheet(QStringLiteral("QFrame { background: #1f4e8c; } QLabel { color: white; }"));

    auto* figura = new QLabel(moldura);
    figura->setPixmap(IconeNoArvore(0).pixmap(48, 48));
    figura->setAlignment(Qt::AlignCenter);

    auto* nome = new QLabel(QStringLiteral("RUVO Eletrônica"), moldura);
    QFont fonte = nome->font();
    fonte.setBold(true);
    fonte.setPointSizeF(fonte.pointSizeF() * 1.8);
    nome->setFont(fonte);
    nome->setAlignment(Qt::AlignCenter);

    m_mensagem->setParent(moldura);
    m_mensagem->setObjectName(QStringLiteral("lblMensagem"));
    m_mensagem->setAlignment(Qt::AlignCenter);

    auto* interno = new QVBoxLayout(moldura);
    interno->setContentsMargins(32, 24, 32, 24);
    interno->addWidget(figura);
    interno->addWidget(nome);
    interno->addSpacing(12);
    interno->addWidget(m_mensagem);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(moldura);

    setFixedSize(360, 200);
    if (QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

void TfrmSplash::DefinirMensagem(const QString& texto)
{
    m_mensagem->setText(texto);
    m_mensagem->setVisible(true);
    if (isVisible()) {
        repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}
