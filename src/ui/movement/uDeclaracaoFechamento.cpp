#include "uDeclaracaoFechamento.h"

#include <QCheckBox>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr int Largura = 570;
constexpr int Altura = 120;
constexpr int IntervaloMs = 100;
}  // namespace

TfrmDeclaracaoFechamento::TfrmDeclaracaoFechamento(QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmDeclaracaoFechamento"));
    setWindowTitle(QStringLiteral("Importante"));
    setFixedSize(Largura, Altura);
    m_declaracao = new QCheckBox(
        QStringLiteral("Declaro que foi efetuada a anotação da data de rescisão na CTPS do(s) trabalhador(es)."), this);
    m_declaracao->setObjectName(QStringLiteral("chkDeclaracao"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_declaracao, 0, Qt::AlignCenter);
    m_relogio.setInterval(IntervaloMs);
    connect(&m_relogio, &QTimer::timeout, this, [this] {
        if (m_declaracao->isChecked())
            accept();
    });
}

void TfrmDeclaracaoFechamento::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Centred on the window it was opened over.
    const QWidget* referencia = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = referencia ? referencia->frameGeometry()
                                  : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid())
        move(area.center() - rect().center());
    m_relogio.start();
}
