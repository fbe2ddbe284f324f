#include "uDialogoConta.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDialogoConta::TDialogoConta(const TPedidoConta& pedido, QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmContaEscritorio"));
    setWindowTitle(QStringLiteral("RUVO Eletrônica - Conta do escritório"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* servidor = new QLabel(QStringLiteral("Servidor: %1").arg(pedido.Servidor), this);
    servidor->setObjectName(QStringLiteral("lblServidor"));
    servidor->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_lblAviso = new QLabel(pedido.Aviso, this);
    m_lblAviso->setObjectName(QStringLiteral("lblAviso"));
    m_lblAviso->setWordWrap(true);

    m_edtUsuario = new QLineEdit(pedido.Usuario, this);
    m_edtUsuario->setObjectName(QStringLiteral("edtUsuario"));
    m_edtUsuario->setMaxLength(63);  // the longest user name the server keeps
    m_edtSenha = new QLineEdit(this);
    m_edtSenha->setObjectName(QStringLiteral("edtSenha"));
    m_edtSenha->setEchoMode(QLineEdit::Password);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("&Usuário:"), m_edtUsuario);
    campos->addRow(QStringLiteral("&Senha:"), m_edtSenha);

    auto* botoes = new QDialogButtonBox(this);
    m_btnOk = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_btnOk->setObjectName(QStringLiteral("btnOK"));
    m_btnOk->setDefault(true);
    QPushButton* cancelar = botoes->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_edtUsuario, &QLineEdit::textChanged, this, &TDialogoConta::AtualizarOk);
    connect(m_edtSenha, &QLineEdit::textChanged, this, &TDialogoConta::AtualizarOk);

    auto* leiaute = new QVBoxLayout(this);
    leiaute->addWidget(servidor);
    leiaute->addWidget(m_lblAviso);
    leiaute->addLayout(campos);
    leiaute->addWidget(botoes);
    setMinimumWidth(420);

    // The cursor goes where the clerk has to type.
    (pedido.Usuario.isEmpty() ? m_edtUsuario : m_edtSenha)->setFocus();
    AtualizarOk();
}

void TDialogoConta::AtualizarOk()
{
    m_btnOk->setEnabled(!m_edtUsuario->text().trimmed().isEmpty() && !m_edtSenha->text().isEmpty());
}

bool TDialogoConta::Executar(TPedidoConta& pedido)
{
    if (exec() != QDialog::Accepted)
        return false;
    pedido.Usuario = m_edtUsuario->text().trimmed();
    pedido.Senha = m_edtSenha->text();
    return true;
}
