#include "uDialogoSenha.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDialogoSenha::TDialogoSenha(const TPedidoSenha& pedido, QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmSenhaCertificado"));
    setWindowTitle(QStringLiteral("RUVO Eletrônica - Certificado Digital"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* explicacao = new QLabel(
        pedido.Pin ? QStringLiteral("Digite o PIN do token (ou cartão) %1 para assinar o arquivo enviado à TIRVA. "
                                    "A assinatura é feita no próprio token.")
                         .arg(pedido.Certificado)
                   : QStringLiteral("Digite a senha do certificado digital %1. Ela vale para esta sessão do programa "
                                    "e não é gravada em lugar nenhum.")
                         .arg(pedido.Certificado),
        this);
    explicacao->setObjectName(QStringLiteral("lblExplicacao"));
    explicacao->setWordWrap(true);
    auto* aviso = new QLabel(pedido.Aviso, this);
    aviso->setObjectName(QStringLiteral("lblAviso"));
    aviso->setWordWrap(true);
    aviso->setStyleSheet(QStringLiteral("color: #a00000;"));
    aviso->setVisible(!pedido.Aviso.isEmpty());

    m_edtSenha = new QLineEdit(this);
    m_edtSenha->setObjectName(QStringLiteral("edtSenha"));
    m_edtSenha->setEchoMode(QLineEdit::Password);
    auto* campos = new QFormLayout;
    campos->addRow(pedido.Pin ? QStringLiteral("&PIN:") : QStringLiteral("&Senha:"), m_edtSenha);

    auto* botoes = new QDialogButtonBox(this);
    QPushButton* ok = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    QPushButton* cancelar = botoes->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* leiaute = new QVBoxLayout(this);
    leiaute->addWidget(explicacao);
    leiaute->addWidget(aviso);
    leiaute->addLayout(campos);
    leiaute->addWidget(botoes);
    setMinimumWidth(440);
    m_edtSenha->setFocus();
}

bool TDialogoSenha::Executar(TPedidoSenha& pedido)
{
    if (exec() != QDialog::Accepted)
        return false;
    pedido.Senha = m_edtSenha->text();
    // What was typed stays only in the answer.
    m_edtSenha->clear();
    return true;
}
