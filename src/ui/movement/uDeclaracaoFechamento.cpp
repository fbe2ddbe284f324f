#include "uDeclaracaoFechamento.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr int Largura = 570;
constexpr int Altura = 120;
}  // namespace

TfrmDeclaracaoFechamento::TfrmDeclaracaoFechamento(QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmDeclaracaoFechamento"));
    setWindowTitle(QStringLiteral("Importante"));
    m_declaracao = new QCheckBox(
        QStringLiteral("Declaro que foi efetuada a anotação da data de rescisão na CTPS do(s) trabalhador(es)."), this);
    m_declaracao->setObjectName(QStringLiteral("chkDeclaracao"));
    auto* botoes = new QDialogButtonBox(this);
    m_ok = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setEnabled(false);
    m_cancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    m_cancelar->setObjectName(QStringLiteral("btnCancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Ticking is the declaration; OK, pressed on purpose, is the closing.
    connect(m_declaracao, &QCheckBox::toggled, m_ok, &QPushButton::setEnabled);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_declaracao, 0, Qt::AlignCenter);
    layout->addWidget(botoes);
    setFixedWidth(Largura);
    setMinimumHeight(Altura);
    m_declaracao->setFocus();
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
}
