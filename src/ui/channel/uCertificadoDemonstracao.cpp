#include "uCertificadoDemonstracao.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/unUtilitarios.h"
#include "channel/unCanal.h"
#include "channel/unComponenteTransferencia.h"
#include "movement/unCertificadoResponsavel.h"
#include "uAjuda.h"
#include "uCursorEspera.h"

namespace {

const QString Prefixo = QStringLiteral("CD");

}  // namespace

TfrmCertificadoDemonstracao::TfrmCertificadoDemonstracao(QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmCertificadoDemonstracao"));
    setWindowTitle(QStringLiteral("Criar certificado de demonstração"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    const auto responsavel = CertificadoResponsavel::Responsavel();
    m_lblExplicacao = new QLabel(this);
    m_lblExplicacao->setObjectName(QStringLiteral("lblExplicacao"));
    m_lblExplicacao->setWordWrap(true);
    m_lblExplicacao->setText(
        QStringLiteral("<p>O certificado de demonstração é um certificado A1 para o responsável cadastrado, "
                       "<b>%1</b> (%2), emitido pela autoridade da TIRVA de demonstração. Com ele você envia e "
                       "recebe os arquivos do mês inteiro sem o certificado verdadeiro; ele vale só na TIRVA de "
                       "demonstração, por um ano.</p>"
                       "<p>Escolha uma senha para protegê-lo. O arquivo fica na pasta de dados, legível só por "
                       "você, e a senha não é gravada: ela é pedida na primeira assinatura de cada sessão do "
                       "programa.</p>")
            .arg(responsavel ? responsavel->Nome.toHtmlEscaped() : QString(),
                 responsavel ? responsavel->Registro() : QString()));

    m_edtSenha = new QLineEdit(this);
    m_edtSenha->setObjectName(QStringLiteral("edtSenha"));
    m_edtSenha->setEchoMode(QLineEdit::Password);
    m_edtConfirmacao = new QLineEdit(this);
    m_edtConfirmacao->setObjectName(QStringLiteral("edtConfirmacao"));
    m_edtConfirmacao->setEchoMode(QLineEdit::Password);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("&Senha:"), m_edtSenha);
    campos->addRow(QStringLiteral("&Confirme a senha:"), m_edtConfirmacao);

    auto* botoes = new QDialogButtonBox(this);
    m_btnCriar = botoes->addButton(QStringLiteral("C&riar"), QDialogButtonBox::AcceptRole);
    m_btnCriar->setObjectName(QStringLiteral("btnCriar"));
    m_btnCriar->setDefault(true);
    QPushButton* ajuda = botoes->addButton(QStringLiteral("Aj&uda"), QDialogButtonBox::HelpRole);
    ajuda->setObjectName(QStringLiteral("btnAjuda"));
    QPushButton* cancelar = botoes->addButton(QStringLiteral("C&ancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &TfrmCertificadoDemonstracao::Criar);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ajuda, &QPushButton::clicked, this, [this] { Ajuda::Abrir(Ajuda::PaginaDe(this), this); });

    auto* leiaute = new QVBoxLayout(this);
    leiaute->addWidget(m_lblExplicacao);
    leiaute->addLayout(campos);
    leiaute->addStretch(1);
    leiaute->addWidget(botoes);
    setMinimumWidth(520);
    m_edtSenha->setFocus();
}

bool TfrmCertificadoDemonstracao::Executar(QWidget* pai)
{
    if (!CertificadoResponsavel::Responsavel()) {
        Utilitarios().ShowMessage(Prefixo + QStringLiteral("0765"), TTipoMensagem::Aviso, TBotoes{TBotao::OK}, TBotao::OK);
        return false;
    }
    TfrmCertificadoDemonstracao janela(pai);
    return janela.exec() == QDialog::Accepted;
}

void TfrmCertificadoDemonstracao::Criar()
{
    const QString regra = CertificadoResponsavel::RegraSenha(m_edtSenha->text(), m_edtConfirmacao->text());
    if (!regra.isEmpty()) {
        Utilitarios().ShowMessage(Prefixo + regra, TTipoMensagem::Aviso, TBotoes{TBotao::OK}, TBotao::OK);
        // The clerk types again where the rule failed.
        m_edtConfirmacao->clear();
        QLineEdit* campo = regra == QLatin1String("0766") ? m_edtConfirmacao : m_edtSenha;
        campo->setFocus();
        campo->selectAll();
        return;
    }
    QString arquivo;
    TFalhaCertificado falha;
    {
        const CursorEspera espera;
        falha = CertificadoResponsavel::CriarDemonstracao(m_edtSenha->text(), arquivo);
    }
    m_edtSenha->clear();
    m_edtConfirmacao->clear();
    if (falha.Falhou()) {
        Utilitarios().ShowMessageArgs(Prefixo + falha.Mensagem, TTipoMensagem::Erro, TBotoes{TBotao::OK},
                                      falha.Argumentos, TBotao::OK);
        m_edtSenha->setFocus();
        return;
    }
    TFalhaCertificado semFalha;
    const TDadosCertificado dados = NuxDALK().DadosCertificado(semFalha);
    Utilitarios().ShowMessageArgs(Prefixo + QStringLiteral("0761"), TTipoMensagem::Informacao, TBotoes{TBotao::OK},
                                  {dados.Titular, dados.Registro(), DataValidade(dados.ValidoAte), arquivo},
                                  TBotao::OK);
    accept();
}
