#include "uAjuda.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "base/unPastaDados.h"
#include "uAdicionarCompetencia.h"
#include "uArquivosDisponiveis.h"
#include "uArquivosEnviados.h"
#include "uBackup.h"
#include "uCertificadoDemonstracao.h"
#include "uCertificadoDigital.h"
#include "uConfAtualSaldoRescisorio.h"
#include "uConsultaBase.h"
#include "uConsultaGuias.h"
#include "uDeclaracaoFechamento.h"
#include "uDetalhesRecolEmp.h"
#include "uDialogoConta.h"
#include "uDialogoMensagem.h"
#include "uDialogoSenha.h"
#include "uEntrada.h"
#include "uImportInstConsig.h"
#include "uImportacaoIndice.h"
#include "uLocalizaPadrao.h"
#include "uLocalizar.h"
#include "uPrincipal.h"
#include "uQReportPreview.h"
#include "uReenvioArqProcessado.h"
#include "uRelEmpregados.h"
#include "uSaldoRecisorio.h"
#include "uSimulaMovimento.h"
#include "uSolicitacaoIS.h"

namespace Ajuda {

namespace {

// The page of each kind of window (a window of a kind not named here shows
// the guide's first page).
struct TPaginaDaJanela {
    const QMetaObject* Janela;
    const char* Pagina;
};

const TPaginaDaJanela PaginasDasJanelas[] = {
    {&TfrmEntrada::staticMetaObject, "primeiro-uso"},
    {&TfrmImportacaoIndice::staticMetaObject, "primeiro-uso"},
    {&TfrmLocalizar::staticMetaObject, "cadastro"},
    {&TfrmSaldoRecisorio::staticMetaObject, "cadastro"},
    {&TfrmAdicionarCompetencia::staticMetaObject, "movimento"},
    {&TfrmSimulaMovimento::staticMetaObject, "movimento"},
    {&TfrmDetalhesRecolEmp::staticMetaObject, "movimento"},
    {&TfrmDeclaracaoFechamento::staticMetaObject, "movimento"},
    {&TfrmArquivosDisponiveis::staticMetaObject, "tirva"},
    {&TfrmArquivosEnviadosCx::staticMetaObject, "tirva"},
    {&TfrmSolicitacaoIS::staticMetaObject, "tirva"},
    {&TfrmReenvioArqProcessado::staticMetaObject, "tirva"},
    {&TfrmConfAtualSaldoRescisorio::staticMetaObject, "tirva"},
    {&TfrmImportInstConsig::staticMetaObject, "tirva"},
    {&TfrmPreview::staticMetaObject, "relatorios"},
    {&TfrmConsultaBase::staticMetaObject, "relatorios"},
    {&TfrmSelecaoGuias::staticMetaObject, "relatorios"},
    {&TfrmRelEmpregados::staticMetaObject, "relatorios"},
    {&TfrmSelecionarEmpresas::staticMetaObject, "relatorios"},
    {&TfrmLocalizaPadrao::staticMetaObject, "relatorios"},
    {&TfrmDialogoBackup::staticMetaObject, "backup"},
    {&TDialogoConta::staticMetaObject, "escritorio"},
    {&TDialogoMensagem::staticMetaObject, "mensagens"},
    {&TfrmCertificadoDigital::staticMetaObject, "conexao-tirva"},
    {&TfrmCertificadoDemonstracao::staticMetaObject, "conexao-tirva"},
    {&TDialogoSenha::staticMetaObject, "conexao-tirva"},
};

// F1 outside the main window (which answers it through its command).
class TTeclaF1 : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(evento)->key() != Qt::Key_F1
            || static_cast<QKeyEvent*>(evento)->modifiers() != Qt::NoModifier)
            return false;
        // Once per key: at the window's field that has the focus, or at the
        // window itself when none has it.
        auto* widget = qobject_cast<QWidget*>(objeto);
        if (!widget)
            return false;
        QWidget* foco = widget->window()->focusWidget();
        if (widget != foco && !(widget->isWindow() && !foco))
            return false;
        QWidget* janela = widget->window();
        if (qobject_cast<TfrmPrincipal*>(janela) || qobject_cast<TfrmAjuda*>(janela))
            return false;
        Abrir(PaginaDe(widget), janela);
        return true;
    }
};

}  // namespace

const QList<TPagina>& Paginas()
{
    static const QList<TPagina> paginas{
        {"indice", "Início"},
        {"primeiro-uso", "Primeiro uso"},
        {"cadastro", "Cadastro"},
        {"movimento", "O movimento do mês"},
        {"tirva", "Arquivos da TIRVA"},
        {"conexao-tirva", "A conexão com a TIRVA"},
        {"relatorios", "Relatórios e impressão"},
        {"backup", "Backup e restauração"},
        {"escritorio", "Modo escritório"},
        {"mensagens", "Mensagens do sistema"},
    };
    return paginas;
}

QString PastaGuia()
{
    // With the other shipped files: beside a portable or built program (the
    // build copies the guide there), in the share folder of the package.
    return QDir::cleanPath(PastaDados::ArquivosPrograma() + QStringLiteral("docs/guia"));
}

QString PaginaDe(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const auto* principal = qobject_cast<const TfrmPrincipal*>(w))
            return principal->Aba() == TAbaPrincipal::Movimento ? QStringLiteral("movimento")
                                                                 : QStringLiteral("cadastro");
        for (const TPaginaDaJanela& p : PaginasDasJanelas)
            if (w->metaObject()->inherits(p.Janela))
                return QString::fromLatin1(p.Pagina);
    }
    return QStringLiteral("indice");
}

void Abrir(const QString& pagina, QWidget* sobre)
{
    // One help window per window it is opened over, so that it is never
    // blocked by the modal window the clerk is in.
    QWidget* janela = sobre ? sobre->window() : nullptr;
    TfrmAjuda* ajuda = janela ? janela->findChild<TfrmAjuda*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!ajuda) {
        ajuda = new TfrmAjuda(janela);  // kept, hidden, when closed: F1 shows it again
        // Over the window it explains, the first time.
        if (janela)
            ajuda->move(janela->frameGeometry().center() - ajuda->rect().center());
    }
    ajuda->Mostrar(pagina);
    ajuda->show();
    ajuda->raise();
    ajuda->activateWindow();
}

void InstalarTeclaF1()
{
    // Found by name: the filter has no meta-object of its own to be told apart by.
    static const QString Nome = QStringLiteral("ruvoTeclaF1");
    QCoreApplication* aplicacao = QCoreApplication::instance();
    if (!aplicacao || aplicacao->findChild<QObject*>(Nome, Qt::FindDirectChildrenOnly))
        return;
    auto* filtro = new TTeclaF1(aplicacao);
    filtro->setObjectName(Nome);
    aplicacao->installEventFilter(filtro);
}

}  // namespace Ajuda

TfrmAjuda::TfrmAjuda(QWidget* pai) : QWidget(pai, Qt::Window)
{
    setObjectName(QStringLiteral("frmAjuda"));
    setWindowTitle(QStringLiteral("Ajuda - RUVO Eletrônica"));

    m_paginas = new QListWidget(this);
    m_paginas->setObjectName(QStringLiteral("lstPaginas"));
    for (const Ajuda::TPagina& p : Ajuda::Paginas()) {
        auto* item = new QListWidgetItem(QString::fromUtf8(p.Titulo), m_paginas);
        item->setData(Qt::UserRole, QString::fromLatin1(p.Arquivo));
    }
    m_texto = new QTextBrowser(this);
    m_texto->setObjectName(QStringLiteral("txtGuia"));
    m_texto->setOpenExternalLinks(true);
    m_texto->setSearchPaths({Ajuda::PastaGuia()});

    auto* divisor = new QSplitter(this);
    divisor->addWidget(m_paginas);
    divisor->addWidget(m_texto);
    divisor->setStretchFactor(1, 1);
    divisor->setSizes({200, 600});

    auto* botoes = new QDialogButtonBox(this);
    auto* voltar = botoes->addButton(QStringLiteral("&Voltar"), QDialogButtonBox::ActionRole);
    voltar->setObjectName(QStringLiteral("btnVoltar"));
    auto* fechar = botoes->addButton(QStringLiteral("&Fechar"), QDialogButtonBox::RejectRole);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    connect(voltar, &QPushButton::clicked, m_texto, &QTextBrowser::backward);
    connect(m_texto, &QTextBrowser::backwardAvailable, voltar, &QPushButton::setEnabled);
    voltar->setEnabled(false);
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(divisor, 1);
    layout->addWidget(botoes);

    connect(m_paginas, &QListWidget::currentRowChanged, this, [this](int linha) {
        if (linha >= 0 && linha < Ajuda::Paginas().size())
            Mostrar(QString::fromLatin1(Ajuda::Paginas().at(linha).Arquivo));
    });
    // The list follows the page shown, also when a link in the text leads there.
    connect(m_texto, &QTextBrowser::sourceChanged, this, [this] { MarcarNaLista(PaginaAtual()); });
    // Escape closes it, as any window the clerk opens.
    auto* sair = new QAction(this);
    sair->setShortcut(Qt::Key_Escape);
    connect(sair, &QAction::triggered, this, &QWidget::close);
    addAction(sair);
    resize(900, 600);
}

void TfrmAjuda::Mostrar(const QString& pagina)
{
    if (pagina == PaginaAtual())
        return;
    const QString arquivo = QDir(Ajuda::PastaGuia()).filePath(pagina + QStringLiteral(".md"));
    if (!QFileInfo(arquivo).isFile()) {
        m_texto->setPlainText(QStringLiteral("O guia não foi encontrado em %1.").arg(Ajuda::PastaGuia()));
        return;
    }
    m_texto->setSource(QUrl::fromLocalFile(arquivo), QTextDocument::MarkdownResource);
    MarcarNaLista(pagina);
    m_texto->setFocus();
}

void TfrmAjuda::MarcarNaLista(const QString& pagina)
{
    for (int i = 0; i < m_paginas->count(); ++i) {
        if (m_paginas->item(i)->data(Qt::UserRole).toString() == pagina && m_paginas->currentRow() != i) {
            const QSignalBlocker bloqueio(m_paginas);
            m_paginas->setCurrentRow(i);
        }
    }
}

QString TfrmAjuda::PaginaAtual() const
{
    return QFileInfo(m_texto->source().toLocalFile()).completeBaseName();
}
