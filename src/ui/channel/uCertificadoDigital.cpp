#include "uCertificadoDigital.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "base/unUtilitarios.h"
#include "channel/unCanal.h"
#include "channel/unComponenteTransferencia.h"
#include "channel/unTokenPkcs11.h"
#include "movement/unCertificadoResponsavel.h"
#include "uAjuda.h"
#include "uCertificadoDemonstracao.h"
#include "uCursorEspera.h"

namespace {

const QString Prefixo = QStringLiteral("CD");

// The item's data roles in the token list.
constexpr int PapelUrl = Qt::UserRole;
constexpr int PapelCertificado = Qt::UserRole + 1;  // true on a certificate's row

void MostrarFalha(const TFalhaCertificado& falha)
{
    if (falha.Mensagem.isEmpty())
        return;
    Utilitarios().ShowMessageArgs(Prefixo + falha.Mensagem, TTipoMensagem::Erro, TBotoes{TBotao::OK},
                                  falha.Argumentos, TBotao::OK);
}

QLabel* Valor(QWidget* pai, const char* nome)
{
    auto* rotulo = new QLabel(pai);
    rotulo->setObjectName(QString::fromLatin1(nome));
    rotulo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rotulo->setWordWrap(true);
    return rotulo;
}

QString Data(const QDateTime& momento)
{
    return DataValidade(momento);
}

// The token's label as its URI names it ("token=ESCRITORIO%20A3").
QString RotuloToken(const QString& url)
{
    for (const QString& parte : url.section(QLatin1Char(':'), 1).split(QLatin1Char(';')))
        if (parte.startsWith(QLatin1String("token=")))
            return QUrl::fromPercentEncoding(parte.mid(6).toUtf8());
    return {};
}

}  // namespace

TfrmCertificadoDigital::TfrmCertificadoDigital(QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmCertificadoDigital"));
    setWindowTitle(QStringLiteral("Certificado Digital"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* emUso = new QGroupBox(QStringLiteral(" Certificado que assina os arquivos enviados à TIRVA "), this);
    emUso->setObjectName(QStringLiteral("grpEmUso"));
    m_lblTitular = Valor(emUso, "lblTitular");
    m_lblInscricao = Valor(emUso, "lblInscricao");
    m_lblEmissor = Valor(emUso, "lblEmissor");
    m_lblValidade = Valor(emUso, "lblValidade");
    m_lblOnde = Valor(emUso, "lblOnde");
    m_lblSituacao = Valor(emUso, "lblSituacao");
    auto* campos = new QFormLayout(emUso);
    campos->addRow(QStringLiteral("Titular:"), m_lblTitular);
    campos->addRow(QStringLiteral("Inscrição:"), m_lblInscricao);
    campos->addRow(QStringLiteral("Emitido por:"), m_lblEmissor);
    campos->addRow(QStringLiteral("Validade:"), m_lblValidade);
    campos->addRow(QStringLiteral("Onde está:"), m_lblOnde);
    campos->addRow(QStringLiteral("Situação:"), m_lblSituacao);

    auto* escolher = new QLabel(QStringLiteral("Escolher outro certificado:"), this);
    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("tabMidia"));
    m_abas->addTab(CriarAbaA1(), QStringLiteral("Arquivo (A&1)"));
    m_abas->addTab(CriarAbaA3(), QStringLiteral("Token ou cartão (A&3)"));

    auto* botoes = new QDialogButtonBox(this);
    m_btnDemonstracao = botoes->addButton(QStringLiteral("Criar certificado de &demonstração..."),
                                          QDialogButtonBox::ActionRole);
    m_btnDemonstracao->setObjectName(QStringLiteral("btnDemonstracao"));
    m_btnDemonstracao->setVisible(NuxDALK().Demonstracao());
    QPushButton* ajuda = botoes->addButton(QStringLiteral("Aj&uda"), QDialogButtonBox::HelpRole);
    ajuda->setObjectName(QStringLiteral("btnAjuda"));
    QPushButton* fechar = botoes->addButton(QStringLiteral("&Fechar"), QDialogButtonBox::RejectRole);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ajuda, &QPushButton::clicked, this, [this] { Ajuda::Abrir(Ajuda::PaginaDe(this), this); });
    connect(m_btnDemonstracao, &QPushButton::clicked, this, &TfrmCertificadoDigital::CriarDemonstracao);

    auto* leiaute = new QVBoxLayout(this);
    leiaute->addWidget(emUso);
    leiaute->addWidget(escolher);
    leiaute->addWidget(m_abas, 1);
    leiaute->addWidget(botoes);
    resize(720, 560);
    Mostrar();
}

QWidget* TfrmCertificadoDigital::CriarAbaA1()
{
    auto* aba = new QWidget(this);
    aba->setObjectName(QStringLiteral("abaA1"));
    auto* explicacao = new QLabel(QStringLiteral("O certificado A1 é um arquivo .pfx ou .p12 protegido por senha. "
                                                 "O programa guarda só o caminho do arquivo; a senha é pedida ao "
                                                 "escolhê-lo e, depois, uma vez em cada sessão do programa."),
                                  aba);
    explicacao->setWordWrap(true);
    m_edtArquivo = new QLineEdit(aba);
    m_edtArquivo->setObjectName(QStringLiteral("edtArquivo"));
    auto* rotulo = new QLabel(QStringLiteral("A&rquivo:"), aba);
    rotulo->setBuddy(m_edtArquivo);
    auto* procurar = new QPushButton(QStringLiteral("&Procurar..."), aba);
    procurar->setObjectName(QStringLiteral("btnProcurarA1"));
    auto* usar = new QPushButton(QStringLiteral("Us&ar este arquivo"), aba);
    usar->setObjectName(QStringLiteral("btnUsarA1"));
    connect(procurar, &QPushButton::clicked, this, &TfrmCertificadoDigital::ProcurarA1);
    connect(usar, &QPushButton::clicked, this, &TfrmCertificadoDigital::UsarA1);
    connect(m_edtArquivo, &QLineEdit::returnPressed, this, &TfrmCertificadoDigital::UsarA1);

    auto* linha = new QHBoxLayout;
    linha->addWidget(rotulo);
    linha->addWidget(m_edtArquivo, 1);
    linha->addWidget(procurar);
    auto* leiaute = new QVBoxLayout(aba);
    leiaute->addWidget(explicacao);
    leiaute->addLayout(linha);
    leiaute->addWidget(usar, 0, Qt::AlignRight);
    leiaute->addStretch(1);
    return aba;
}

QWidget* TfrmCertificadoDigital::CriarAbaA3()
{
    auto* aba = new QWidget(this);
    aba->setObjectName(QStringLiteral("abaA3"));
    auto* explicacao = new QLabel(QStringLiteral("O certificado A3 fica num token ou cartão, e a assinatura é feita "
                                                 "nele: o PIN é pedido a cada envio e nunca é guardado. Com o token "
                                                 "conectado, clique em Atualizar e escolha o certificado."),
                                  aba);
    explicacao->setWordWrap(true);
    m_edtModulo = new QLineEdit(aba);
    m_edtModulo->setObjectName(QStringLiteral("edtModulo"));
    m_edtModulo->setPlaceholderText(NomeModuloPadrao());
    m_edtModulo->setToolTip(QStringLiteral("Vazio: os módulos que o sistema registra (p11-kit), entre eles o do "
                                           "fabricante do token instalado pelo pacote dele. Ou o arquivo .so do "
                                           "módulo PKCS#11 indicado pelo fabricante."));
    auto* rotulo = new QLabel(QStringLiteral("&Módulo PKCS#11:"), aba);
    rotulo->setBuddy(m_edtModulo);
    auto* procurar = new QPushButton(QStringLiteral("Pr&ocurar..."), aba);
    procurar->setObjectName(QStringLiteral("btnProcurarModulo"));
    auto* atualizar = new QPushButton(QStringLiteral("A&tualizar"), aba);
    atualizar->setObjectName(QStringLiteral("btnAtualizarTokens"));
    m_arvTokens = new QTreeWidget(aba);
    m_arvTokens->setObjectName(QStringLiteral("arvTokens"));
    m_arvTokens->setHeaderLabels({QStringLiteral("Token / certificado"), QStringLiteral("Inscrição"),
                                  QStringLiteral("Válido até")});
    // The holder's name takes what the registration and the date leave.
    m_arvTokens->header()->setStretchLastSection(false);
    m_arvTokens->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_arvTokens->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_arvTokens->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_arvTokens->setRootIsDecorated(true);
    m_btnUsarA3 = new QPushButton(QStringLiteral("U&sar o certificado escolhido"), aba);
    m_btnUsarA3->setObjectName(QStringLiteral("btnUsarA3"));
    m_btnUsarA3->setEnabled(false);
    connect(procurar, &QPushButton::clicked, this, &TfrmCertificadoDigital::ProcurarModulo);
    connect(atualizar, &QPushButton::clicked, this, &TfrmCertificadoDigital::AtualizarTokens);
    connect(m_edtModulo, &QLineEdit::returnPressed, this, &TfrmCertificadoDigital::AtualizarTokens);
    connect(m_btnUsarA3, &QPushButton::clicked, this, &TfrmCertificadoDigital::UsarA3);
    connect(m_arvTokens, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* atual) {
        m_btnUsarA3->setEnabled(atual && atual->data(0, PapelCertificado).toBool());
    });
    connect(m_arvTokens, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (item && item->data(0, PapelCertificado).toBool())
            UsarA3();
    });

    auto* linha = new QHBoxLayout;
    linha->addWidget(rotulo);
    linha->addWidget(m_edtModulo, 1);
    linha->addWidget(procurar);
    linha->addWidget(atualizar);
    auto* leiaute = new QVBoxLayout(aba);
    leiaute->addWidget(explicacao);
    leiaute->addLayout(linha);
    leiaute->addWidget(m_arvTokens, 1);
    leiaute->addWidget(m_btnUsarA3, 0, Qt::AlignRight);
    return aba;
}

void TfrmCertificadoDigital::Mostrar()
{
    TFalhaCertificado falha;
    const TDadosCertificado dados = NuxDALK().DadosCertificado(falha);
    const TEscolhaCertificado escolha = NuxDALK().CertificadoEscolhido();
    if (falha.Falhou()) {
        for (QLabel* rotulo : {m_lblTitular, m_lblInscricao, m_lblEmissor, m_lblValidade, m_lblOnde})
            rotulo->setText(QStringLiteral("-"));
        m_lblSituacao->setText(TextoFalhaCertificado(falha));
        m_lblSituacao->setStyleSheet(QStringLiteral("color: #a00000;"));
        if (escolha.Midia == TMidiaCertificado::A1)
            m_edtArquivo->setText(escolha.Arquivo);
        return;
    }
    m_lblTitular->setText(dados.Titular);
    m_lblInscricao->setText(dados.Registro());
    m_lblEmissor->setText(dados.Emissor);
    m_lblValidade->setText(QStringLiteral("de %1 a %2").arg(Data(dados.ValidoDe), Data(dados.ValidoAte)));
    if (escolha.Midia == TMidiaCertificado::A1) {
        m_lblOnde->setText(QStringLiteral("A1, no arquivo %1").arg(escolha.Arquivo));
        m_edtArquivo->setText(escolha.Arquivo);
    } else {
        m_lblOnde->setText(QStringLiteral("A3, no token %1 (%2)")
                               .arg(RotuloToken(escolha.Url),
                                    escolha.Modulo.isEmpty() ? NomeModuloPadrao() : escolha.Modulo));
        m_edtModulo->setText(escolha.Modulo);
    }

    // What the clerk must know before sending: out of validity, near its
    // end, or not the responsible party's.
    QString situacao;
    bool problema = false;
    const QDateTime agora = QDateTime::currentDateTimeUtc();
    const qint64 dias = dados.DiasParaVencer(agora);
    if (!dados.NaValidade(agora)) {
        situacao = agora < dados.ValidoDe ? QStringLiteral("ainda não vale: começa em %1.").arg(Data(dados.ValidoDe))
                                          : QStringLiteral("vencido em %1: renove-o.").arg(Data(dados.ValidoAte));
        problema = true;
    } else if (dias <= DiasAvisoValidade) {
        situacao = QStringLiteral("válido, mas vence em %1 dia(s): providencie a renovação.").arg(dias);
        problema = true;
    } else {
        situacao = QStringLiteral("válido.");
    }
    if (const auto responsavel = CertificadoResponsavel::Responsavel();
        responsavel && !CertificadoResponsavel::DoResponsavel(dados, *responsavel)) {
        situacao += QStringLiteral(" Não é do responsável cadastrado (%1, %2): a TIRVA recusa o que ele assinar.")
                        .arg(responsavel->Nome, responsavel->Registro());
        problema = true;
    }
    if (NuxDALK().Demonstracao())
        situacao += QStringLiteral(" Em uso com a TIRVA de demonstração.");
    m_lblSituacao->setText(situacao.trimmed());
    m_lblSituacao->setStyleSheet(problema ? QStringLiteral("color: #a00000;") : QString());
}

void TfrmCertificadoDigital::ProcurarA1()
{
    TPedidoArquivo pedido;
    pedido.Titulo = QStringLiteral("Certificado digital A1");
    pedido.PastaInicial = m_edtArquivo->text();
    pedido.Filtro = QStringLiteral("Certificados A1 (*.pfx *.p12 *.PFX *.P12);;Todos os arquivos (*)");
    const QString arquivo = Apresentador().EscolherArquivoAbrir(pedido);
    if (!arquivo.isEmpty())
        m_edtArquivo->setText(arquivo);
}

void TfrmCertificadoDigital::UsarA1()
{
    const QString arquivo = m_edtArquivo->text().trimmed();
    if (arquivo.isEmpty()) {
        ProcurarA1();
        if (m_edtArquivo->text().trimmed().isEmpty())
            return;
    }
    TEscolhaCertificado escolha;
    escolha.Midia = TMidiaCertificado::A1;
    escolha.Arquivo = m_edtArquivo->text().trimmed();
    const TFalhaCertificado falha = NuxDALK().EscolherCertificado(escolha);
    if (falha.Falhou()) {
        MostrarFalha(falha);
        return;
    }
    Escolhido();
}

void TfrmCertificadoDigital::ProcurarModulo()
{
    TPedidoArquivo pedido;
    pedido.Titulo = QStringLiteral("Módulo PKCS#11 do token");
    pedido.PastaInicial = m_edtModulo->text().isEmpty() ? QStringLiteral("/usr/lib") : m_edtModulo->text();
    pedido.Filtro = QStringLiteral("Módulos PKCS#11 (*.so);;Todos os arquivos (*)");
    const QString modulo = Apresentador().EscolherArquivoAbrir(pedido);
    if (!modulo.isEmpty()) {
        m_edtModulo->setText(modulo);
        AtualizarTokens();
    }
}

void TfrmCertificadoDigital::AtualizarTokens()
{
    const CursorEspera espera;
    m_arvTokens->clear();
    m_btnUsarA3->setEnabled(false);
    // A token plugged in since the last look is seen now.
    ReiniciarModuloPkcs11();
    const QString modulo = m_edtModulo->text().trimmed();
    TFalhaCertificado falha;
    const QList<TTokenPkcs11> tokens = ListarTokens(modulo, falha);
    if (tokens.isEmpty()) {
        MostrarFalha(falha);
        return;
    }
    QTreeWidgetItem* primeiro = nullptr;
    for (const TTokenPkcs11& token : tokens) {
        auto* itemToken = new QTreeWidgetItem(m_arvTokens, {QStringLiteral("%1 (%2 %3)").arg(token.Rotulo, token.Fabricante,
                                                                                            token.Modelo)});
        itemToken->setData(0, PapelUrl, token.Url);
        TFalhaCertificado semCertificado;
        const QList<TCertificadoToken> certificados = ListarCertificadosToken(modulo, token.Url, semCertificado);
        if (certificados.isEmpty())
            new QTreeWidgetItem(itemToken, {TextoFalhaCertificado(semCertificado)});
        for (const TCertificadoToken& certificado : certificados) {
            auto* item = new QTreeWidgetItem(itemToken, {certificado.Dados.Titular, certificado.Dados.Registro(),
                                                         Data(certificado.Dados.ValidoAte)});
            item->setData(0, PapelUrl, certificado.Url);
            item->setData(0, PapelCertificado, true);
            if (!primeiro)
                primeiro = item;
        }
        itemToken->setExpanded(true);
    }
    if (primeiro) {
        m_arvTokens->setCurrentItem(primeiro);
        m_arvTokens->setFocus();
    }
}

void TfrmCertificadoDigital::UsarA3()
{
    const QTreeWidgetItem* item = m_arvTokens->currentItem();
    if (!item || !item->data(0, PapelCertificado).toBool())
        return;
    TEscolhaCertificado escolha;
    escolha.Midia = TMidiaCertificado::A3;
    escolha.Modulo = m_edtModulo->text().trimmed();
    escolha.Url = item->data(0, PapelUrl).toString();
    const CursorEspera espera;
    const TFalhaCertificado falha = NuxDALK().EscolherCertificado(escolha);
    if (falha.Falhou()) {
        MostrarFalha(falha);
        return;
    }
    Escolhido();
}

void TfrmCertificadoDigital::CriarDemonstracao()
{
    if (TfrmCertificadoDemonstracao::Executar(this))
        Mostrar();
}

void TfrmCertificadoDigital::Escolhido()
{
    Mostrar();
    TFalhaCertificado falha;
    const TDadosCertificado dados = NuxDALK().DadosCertificado(falha);
    if (falha.Falhou())
        return;
    const auto responsavel = CertificadoResponsavel::Responsavel();
    if (responsavel && !CertificadoResponsavel::DoResponsavel(dados, *responsavel)) {
        Utilitarios().ShowMessageArgs(Prefixo + QStringLiteral("0759"), TTipoMensagem::Aviso, TBotoes{TBotao::OK},
                                      {dados.Titular, dados.Registro(), responsavel->Nome, responsavel->Registro()},
                                      TBotao::OK);
        return;
    }
    Utilitarios().ShowMessageArgs(Prefixo + QStringLiteral("0760"), TTipoMensagem::Informacao, TBotoes{TBotao::OK},
                                  {dados.Titular, dados.Registro(), NomeMidia(dados.Midia), Data(dados.ValidoAte)},
                                  TBotao::OK);
}

void AbrirCertificadoDigital(QWidget* pai)
{
    TfrmCertificadoDigital janela(pai);
    janela.exec();
}
