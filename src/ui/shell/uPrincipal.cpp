#include "uPrincipal.h"
#include "uBackup.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "uAplicacao.h"
#include "uAbreMovimento.h"
#include "uArvoreVisual.h"
#include "uComandosMovimento.h"
#include "uComandosRelatorios.h"
#include "uFrameComplementosPainel.h"
#include "uFramePadrao.h"
#include "uFramesPrincipal.h"
#include "uFuncionarios.h"
#include "uArquivosDisponiveis.h"
#include "uReenvioArqProcessado.h"
#include "uArquivosEnviados.h"
#include "uImportacaoFolha.h"
#include "unCanal.h"
#include "uImportacaoIndice.h"
#include "uImportInstConsig.h"
#include "uSolicitacaoIS.h"
#include "uSplash.h"
#include "unAlteracaoCadastral.h"
#include "unPrograma.h"
#include "unAtualizacaoBanco.h"
#include "unConfiguracao.h"
#include "unSistema.h"
#include "unTResponsavel.h"
#include "unTrabalhador.h"
#include "unVinculo.h"
#include "unTransacao.h"
#include "unUtilitarios.h"

namespace {

TfrmPrincipal* g_principal = nullptr;

// The hourglass for the lifetime of the object.
class TAmpulheta {
public:
    TAmpulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TAmpulheta() { QApplication::restoreOverrideCursor(); }
    TAmpulheta(const TAmpulheta&) = delete;
    TAmpulheta& operator=(const TAmpulheta&) = delete;
};

// The worker-name rule: empty when the name passes, else the rule's number.
QString RegraNomeTrabalhador(const QString& nome)
{
    TTrabalhador trabalhador;
    trabalhador.Nome = nome;
    return trabalhador.ValidarNome() ? QString() : trabalhador.CodigoMensagem;
}

// Tool buttons that stay usable on the movement tab.
const QStringList BotoesDoMovimento{QStringLiteral("btnImportarFolha"), QStringLiteral("btnLocalizar"),
                                    QStringLiteral("btnAjuda"), QStringLiteral("btnSair"),
                                    QStringLiteral("btnRelatorios")};

}  // namespace

// ---- Creation --------------------------------------------------------------------------

TfrmPrincipal::TfrmPrincipal(QWidget* pai) : QMainWindow(pai)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(TituloSistema);

    CriarAcoes();
    CriarMenus();
    CriarBarraFerramentas();
    CriarPopup();
    CriarArea();
    statusBar()->setObjectName(QStringLiteral("stbPrincipal"));

    // The frames and their business objects.
    m_comandosMovimento = std::make_unique<TComandosMovimento>(*this, this);
    m_painel->Definir(TFrameDireito::AberturaMovimento,
                      std::make_unique<TfrmAbreMovimento>(*this, *m_comandosMovimento));
    m_painel->Definir(TFrameDireito::Responsavel, std::make_unique<TFrameResponsavelPainel>(*this));
    m_painel->Definir(TFrameDireito::Empresa, std::make_unique<TFrameEmpresaPainel>(*this));
    m_painel->Definir(TFrameDireito::Trabalhador, std::make_unique<TFrameTrabalhadorPainel>(*this));
    m_painel->Definir(TFrameDireito::DadosComplementares, std::make_unique<TFrameComplementosPainel>(*this));
    m_responsavel = std::make_unique<TResponsavel>();
    m_trabalhadorComplemento = std::make_unique<TTrabalhador>();
    m_painel->OcultarTodos();
    TextoVersao = Utilitarios().VersionText(true);

    TAmpulheta ampulheta;
    TfrmSplash splash;
    splash.show();
    splash.DefinirMensagem(QStringLiteral("Carregando Dados ..."));
    TAtualizacaoBanco(*Sistema::Conexao).AplicarAtualizacoes();

    splash.DefinirMensagem(QStringLiteral("Inicializando sistema ..."));
    m_arvore->Observar(Arvore());
    MontarArvore({});
    splash.close();
    g_principal = this;
}

TfrmPrincipal::~TfrmPrincipal()
{
    // The frames call the window as their host: they go while it is whole.
    delete m_painel;
    m_painel = nullptr;
    if (g_principal == this)
        g_principal = nullptr;
}

TfrmPrincipal* TfrmPrincipal::Instancia()
{
    return g_principal;
}

QAction* TfrmPrincipal::NovaAcao(const QString& nome, const QString& legenda, bool disponivel)
{
    auto* acao = new QAction(legenda, this);
    acao->setObjectName(nome);
    m_acoes.insert(nome, acao);
    if (disponivel)
        m_disponiveis.insert(acao);
    else
        acao->setEnabled(false);
    return acao;
}

void TfrmPrincipal::CriarAcoes()
{
    // "&Arquivo". The four editing commands work when the frame behind them does.
    NovaAcao(QStringLiteral("actEmpresa"), QStringLiteral("&Empresa"), true);
    NovaAcao(QStringLiteral("actTrabalhador"), QStringLiteral("&Trabalhador"), true);
    NovaAcao(QStringLiteral("actAlterar"), QStringLiteral("Al&terar"), true)->setShortcut(Qt::Key_F8);
    NovaAcao(QStringLiteral("actExcluir"), QStringLiteral("Excl&uir"), true)->setShortcut(Qt::Key_F9);
    NovaAcao(QStringLiteral("actImportarFolha"), QStringLiteral("&Importar Folha"), true);
    NovaAcao(QStringLiteral("actSair"), QStringLiteral("&Sair"), true);

    // "&Editar": the movement commands, on the selected node.
    connect(NovaAcao(QStringLiteral("actMarcar"), QStringLiteral("Marcar Participação"), true), &QAction::triggered,
            this, [this] { ExecutarMovimento([this](int no) { m_comandosMovimento->Marcar(no); }); });
    connect(NovaAcao(QStringLiteral("actDesmarcar"), QStringLiteral("Desmarcar Participação"), true),
            &QAction::triggered, this,
            [this] { ExecutarMovimento([this](int no) { m_comandosMovimento->Desmarcar(no); }); });
    connect(NovaAcao(QStringLiteral("actRetirar"), QStringLiteral("&Retirar Fechamento"), true), &QAction::triggered,
            this, [this] { ExecutarMovimento([this](int no) { m_comandosMovimento->Retirar(no); }); });
    NovaAcao(QStringLiteral("actLocalizar"), QStringLiteral("&Localizar"), true);

    // "E&xibir"
    // Another desk's changes show when the clerk asks for them.
    connect(NovaAcao(QStringLiteral("actAtualizar"), QStringLiteral("&Atualizar"), true), &QAction::triggered, this,
            [this] {
                if (!m_bloqueada)
                    AtualizarArvore();
            });
    m_acoes[QStringLiteral("actAtualizar")]->setShortcut(Qt::Key_F5);
    NovaAcao(QStringLiteral("actArquivosEnviados"), QStringLiteral("Arquivos &Enviados à TIRVA"), true);
    NovaAcao(QStringLiteral("actSaldoRescisorio"), QStringLiteral("&Saldo Rescisório"), true);
    NovaAcao(QStringLiteral("actReenvioRejeitado"), QStringLiteral("Arquivo &Reenvio Rejeitado"), false)
        ->setVisible(false);

    // "&Relatórios"
    NovaAcao(QStringLiteral("actRelEmpresa"), QStringLiteral("&Empresa"), true);
    NovaAcao(QStringLiteral("actRelTrabalhador"), QStringLiteral("&Trabalhador"), true);
    NovaAcao(QStringLiteral("actRelAlteracao"), QStringLiteral("&Alteração Cadastral"), true);
    NovaAcao(QStringLiteral("actIncFolha"), QStringLiteral("&Folha de Pagamento"), true);
    NovaAcao(QStringLiteral("actIncFechamento"), QStringLiteral("Fe&chamento"), true);
    NovaAcao(QStringLiteral("actIncSaldo"), QStringLiteral("&Arquivo de Saldo &Rescisório"), true);
    NovaAcao(QStringLiteral("actIncGuias"), QStringLiteral("Arquivo Guias &Processadas na TIRVA"), true);
    NovaAcao(QStringLiteral("actRelOcorrenciaSaldo"), QStringLiteral("&Ocorrência Arquivo Saldo Rescisório"), true);
    NovaAcao(QStringLiteral("actRelOcorrenciaChave"), QStringLiteral("Oco&rrência Chave Identificação"), true);
    NovaAcao(QStringLiteral("actRelGuias"), QStringLiteral("&Guias"), true);

    // "&Ferramentas"
    NovaAcao(QStringLiteral("actCargaGuias"), QStringLiteral("Guias &Processadas na TIRVA"), true);
    NovaAcao(QStringLiteral("actCargaSaldo"), QStringLiteral("&Saldo Rescisório"), true);
    NovaAcao(QStringLiteral("actCargaOcorrencia"), QStringLiteral("Ocorrência Chave Identificação"), true);
    NovaAcao(QStringLiteral("actCargaIndices"), QStringLiteral("&Índices do FGTS"), true);
    NovaAcao(QStringLiteral("actCargaInstituicao"), QStringLiteral("Instituição Consig&natária "), true);
    NovaAcao(QStringLiteral("actSolicitarSaldo"), QStringLiteral("&Arquivo de Saldo &Rescisório"), true);
    NovaAcao(QStringLiteral("actSolicitarReenvio"), QStringLiteral("&Reenvio de Guias &Processadas na TIRVA"),
             true);
    connect(NovaAcao(QStringLiteral("actBackup"), QStringLiteral("&Fazer Backup"), true), &QAction::triggered, this,
            [this] { ExecutarBloqueado([this] { TfrmBackup(this).exec(); }); });
    for (int modo : {0, 1}) {
        const QString nome = modo == 0 ? QStringLiteral("actRestaurar") : QStringLiteral("actRestaurarAntigo");
        const QString legenda = modo == 0 ? QStringLiteral("&Restaurar Backup") : QStringLiteral("Restaurar Backup versão 1.3.3");
        connect(NovaAcao(nome, legenda, true), &QAction::triggered, this, [this, modo] {
            ExecutarBloqueado([this, modo] {
                TfrmRestaurarBackup(modo, [this] { RecarregarArvore({}); }, this).exec();
            });
        });
    }

    // "Rece&ber Arquivos" is a command of the menu bar itself.
    NovaAcao(QStringLiteral("actReceber"), QStringLiteral("Rece&ber Arquivos"), true);

    // "A&juda": the help command does nothing, on purpose.
    NovaAcao(QStringLiteral("actAjuda"), QStringLiteral("&Ajuda"), true)->setShortcut(Qt::Key_F1);
    NovaAcao(QStringLiteral("actSite"), QStringLiteral("Site da &TIRVA"), true);
    NovaAcao(QStringLiteral("actSobre"), QStringLiteral("&Sobre ..."), true);

    connect(m_acoes[QStringLiteral("actEmpresa")], &QAction::triggered, this, &TfrmPrincipal::IniciarNovaEmpresa);
    connect(m_acoes[QStringLiteral("actTrabalhador")], &QAction::triggered, this,
            &TfrmPrincipal::IniciarNovoTrabalhador);
    connect(m_acoes[QStringLiteral("actAlterar")], &QAction::triggered, this, &TfrmPrincipal::IniciarAlteracao);
    connect(m_acoes[QStringLiteral("actExcluir")], &QAction::triggered, this, &TfrmPrincipal::ExcluirSelecao);
    connect(m_acoes[QStringLiteral("actImportarFolha")], &QAction::triggered, this, &TfrmPrincipal::ImportarFolha);
    connect(m_acoes[QStringLiteral("actSair")], &QAction::triggered, this, &TfrmPrincipal::Sair);
    connect(m_acoes[QStringLiteral("actSobre")], &QAction::triggered, this, &TfrmPrincipal::Sobre);
    connect(m_acoes[QStringLiteral("actSite")], &QAction::triggered, this, &TfrmPrincipal::AbrirSiteTirva);
    // Opens its screen without locking the window; the new edition (or the
    // deleted collection opening) shows on the right afterwards.
    connect(m_acoes[QStringLiteral("actCargaIndices")], &QAction::triggered, this, [this] {
        if (!TfrmImportacaoIndice::Executar(this).isEmpty())
            MostrarSelecao();
    });
    connect(m_acoes[QStringLiteral("actCargaInstituicao")], &QAction::triggered, this,
            [this] { AtualizarInstituicoes(false); });
    connect(m_acoes[QStringLiteral("actLocalizar")], &QAction::triggered, this, &TfrmPrincipal::Localizar);
    // The bank's files: the download, and the files waiting by kind.
    connect(m_acoes[QStringLiteral("actReceber")], &QAction::triggered, this, [this] {
        ExecutarBloqueado([this] {
            m_responsavel->CarregarResponsavel();
            ReceberArquivos(m_responsavel->TipoInscricao, m_responsavel->Inscricao.toLongLong());
        });
    });
    connect(m_acoes[QStringLiteral("actArquivosEnviados")], &QAction::triggered, this,
            [this] { ExecutarBloqueado([this] { AbrirArquivosEnviados(this); }); });
    const QList<QPair<const char*, int>> disponiveis{
        {"actCargaSaldo", ArquivosDisponiveis::Saldo},
        {"actCargaOcorrencia", ArquivosDisponiveis::ChaveIdentificacao},
        {"actCargaGuias", ArquivosDisponiveis::GuiasProcessadas},
        {"actReenvioRejeitado", ArquivosDisponiveis::ReenvioRejeitado},
    };
    for (const auto& [nome, tipo] : disponiveis)
        connect(m_acoes[QLatin1String(nome)], &QAction::triggered, this, [this, tipo = tipo] {
            ExecutarBloqueado([this, tipo] { AbrirArquivosDisponiveis(tipo, this, [this] { RecarregarArvore(); }); });
        });
    connect(m_acoes[QStringLiteral("actSolicitarSaldo")], &QAction::triggered, this,
            [this] { SolicitarSaldoRescisorio(this); });
    connect(m_acoes[QStringLiteral("actSolicitarReenvio")], &QAction::triggered, this,
            [this] { ExecutarBloqueado([this] { SolicitarReenvioGuias(this); }); });

    // The reports and consultations: the window stays locked while they are open.
    const QList<QPair<const char*, std::function<void(QWidget*)>>> relatorios{
        {"actSaldoRescisorio", &ComandosRelatorios::ConsultaSaldo},
        {"actRelEmpresa", &ComandosRelatorios::RelatorioEmpresas},
        {"actRelTrabalhador", &ComandosRelatorios::RelatorioTrabalhadores},
        {"actRelAlteracao", &ComandosRelatorios::RelatorioAlteracaoCadastral},
        {"actIncFolha", [](QWidget* dono) { ComandosRelatorios::RelatorioInconsistencia(1, dono); }},
        {"actIncFechamento", [](QWidget* dono) { ComandosRelatorios::RelatorioInconsistencia(3, dono); }},
        {"actIncSaldo", [](QWidget* dono) { ComandosRelatorios::RelatorioInconsistencia(2, dono); }},
        {"actIncGuias", [](QWidget* dono) { ComandosRelatorios::RelatorioInconsistencia(5, dono); }},
        {"actRelOcorrenciaSaldo", &ComandosRelatorios::RelatorioOcorrenciaSaldo},
        {"actRelOcorrenciaChave", &ComandosRelatorios::ConsultaOcorrenciaChave},
        {"actRelGuias", &ComandosRelatorios::ConsultaGuias},
    };
    for (const auto& [nome, comando] : relatorios)
        connect(m_acoes[QLatin1String(nome)], &QAction::triggered, this, [this, comando = comando] {
            if (m_bloqueada)
                return;
            Bloquear(false);
            comando(this);
            Bloquear(true);
            MostrarSelecao();
        });

    // The tool buttons follow the actions behind them.
    for (QAction* acao : std::as_const(m_acoes))
        connect(acao, &QAction::changed, this, &TfrmPrincipal::AtualizarBotoes);
}

void TfrmPrincipal::CriarMenus()
{
    auto acao = [this](const char* nome) { return m_acoes.value(QLatin1String(nome)); };
    auto menuTopo = [this](const QString& nome, const QString& legenda) {
        QMenu* menu = menuBar()->addMenu(legenda);
        menu->setObjectName(nome);
        m_menusTopo.append(menu);
        m_acoesTopo.append(menu->menuAction());
        return menu;
    };

    QMenu* arquivo = menuTopo(QStringLiteral("mnuArquivo"), QStringLiteral("&Arquivo"));
    QMenu* novo = arquivo->addMenu(QStringLiteral("&Novo"));
    novo->setObjectName(QStringLiteral("mnuNovo"));
    novo->addAction(acao("actEmpresa"));
    novo->addAction(acao("actTrabalhador"));
    arquivo->addAction(acao("actAlterar"));
    arquivo->addAction(acao("actExcluir"));
    arquivo->addSeparator();
    arquivo->addAction(acao("actImportarFolha"));
    arquivo->addSeparator();
    arquivo->addAction(acao("actSair"));

    QMenu* editar = menuTopo(QStringLiteral("mnuEditar"), QStringLiteral("&Editar"));
    editar->addAction(acao("actMarcar"));
    editar->addAction(acao("actDesmarcar"));
    editar->addAction(acao("actRetirar"));
    editar->addSeparator();
    editar->addAction(acao("actLocalizar"));
    connect(editar, &QMenu::aboutToShow, this, &TfrmPrincipal::AtualizarEditar);

    QMenu* exibir = menuTopo(QStringLiteral("mnuExibir"), QStringLiteral("E&xibir"));
    exibir->addAction(acao("actAtualizar"));
    exibir->addSeparator();
    exibir->addAction(acao("actArquivosEnviados"));
    exibir->addAction(acao("actSaldoRescisorio"));
    exibir->addAction(acao("actReenvioRejeitado"));

    QMenu* relatorios = menuTopo(QStringLiteral("mnuRelatorios"), QStringLiteral("&Relatórios"));
    QMenu* cadastro = relatorios->addMenu(QStringLiteral("&Cadastro"));
    cadastro->setObjectName(QStringLiteral("mnuRelCadastro"));
    cadastro->addAction(acao("actRelEmpresa"));
    cadastro->addAction(acao("actRelTrabalhador"));
    cadastro->addAction(acao("actRelAlteracao"));
    QMenu* inconsistencia = relatorios->addMenu(QStringLiteral("&Inconsistência"));
    inconsistencia->setObjectName(QStringLiteral("mnuRelInconsistencia"));
    inconsistencia->addAction(acao("actIncFolha"));
    inconsistencia->addAction(acao("actIncFechamento"));
    inconsistencia->addAction(acao("actIncSaldo"));
    inconsistencia->addAction(acao("actIncGuias"));
    relatorios->addAction(acao("actRelOcorrenciaSaldo"));
    relatorios->addAction(acao("actRelOcorrenciaChave"));
    relatorios->addAction(acao("actRelGuias"));

    QMenu* ferramentas = menuTopo(QStringLiteral("mnuFerramentas"), QStringLiteral("&Ferramentas"));
    QMenu* carga = ferramentas->addMenu(QStringLiteral("&Carga"));
    carga->setObjectName(QStringLiteral("mnuCarga"));
    carga->addAction(acao("actCargaGuias"));
    carga->addAction(acao("actCargaSaldo"));
    carga->addAction(acao("actCargaOcorrencia"));
    carga->addAction(acao("actCargaIndices"));
    carga->addAction(acao("actCargaInstituicao"));
    QMenu* solicitar = ferramentas->addMenu(QStringLiteral("&Solicitar"));
    solicitar->setObjectName(QStringLiteral("mnuSolicitar"));
    solicitar->addAction(acao("actSolicitarSaldo"));
    solicitar->addAction(acao("actSolicitarReenvio"));
    ferramentas->addSeparator();
    ferramentas->addAction(acao("actBackup"));
    ferramentas->addAction(acao("actRestaurar"));
    ferramentas->addAction(acao("actRestaurarAntigo"));

    menuBar()->addAction(acao("actReceber"));
    m_acoesTopo.append(acao("actReceber"));

    QMenu* ajuda = menuTopo(QStringLiteral("mnuAjuda"), QStringLiteral("A&juda"));
    ajuda->addAction(acao("actAjuda"));
    ajuda->addAction(acao("actSite"));
    ajuda->addSeparator();
    ajuda->addAction(acao("actSobre"));
}

void TfrmPrincipal::CriarBarraFerramentas()
{
    m_barra = addToolBar(QStringLiteral("Ferramentas"));
    m_barra->setObjectName(QStringLiteral("tbrPrincipal"));
    m_barra->setMovable(false);
    m_barra->setFloatable(false);
    m_barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_barra->setIconSize(QSize(20, 20));
    m_barra->setContextMenuPolicy(Qt::PreventContextMenu);

    auto botao = [this](const QString& nome, const QString& legenda, QStyle::StandardPixmap figura,
                        QAction* acao) {
        auto* b = new QToolButton(m_barra);
        b->setObjectName(nome);
        b->setText(legenda);
        b->setToolTip(legenda);
        b->setIcon(style()->standardIcon(figura));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        if (acao)
            connect(b, &QToolButton::clicked, acao, &QAction::trigger);
        m_barra->addWidget(b);
        m_botoes.append(b);
        m_botaoHabilitado.insert(b, true);
        return b;
    };
    auto acao = [this](const char* nome) { return m_acoes.value(QLatin1String(nome)); };

    QToolButton* novo = botao(QStringLiteral("btnNovo"), QStringLiteral("Novo"), QStyle::SP_FileIcon, nullptr);
    auto* menuNovo = new QMenu(novo);
    menuNovo->addAction(acao("actEmpresa"));
    menuNovo->addAction(acao("actTrabalhador"));
    novo->setMenu(menuNovo);
    novo->setPopupMode(QToolButton::InstantPopup);
    botao(QStringLiteral("btnAlterar"), QStringLiteral("Alterar"), QStyle::SP_FileDialogDetailedView,
          acao("actAlterar"));
    botao(QStringLiteral("btnExcluir"), QStringLiteral("Excluir"), QStyle::SP_TrashIcon, acao("actExcluir"));
    m_barra->addSeparator();
    botao(QStringLiteral("btnImportarFolha"), QStringLiteral("Importar Folha"), QStyle::SP_DialogOpenButton,
          acao("actImportarFolha"));
    QToolButton* relatorios = botao(QStringLiteral("btnRelatorios"), QStringLiteral("Relatórios"),
                                    QStyle::SP_FileDialogContentsView, nullptr);
    relatorios->setMenu(findChild<QMenu*>(QStringLiteral("mnuRelatorios")));
    relatorios->setPopupMode(QToolButton::InstantPopup);
    m_barra->addSeparator();
    botao(QStringLiteral("btnLocalizar"), QStringLiteral("Localizar"), QStyle::SP_FileDialogStart,
          acao("actLocalizar"));
    m_barra->addSeparator();
    botao(QStringLiteral("btnAjuda"), QStringLiteral("Ajuda"), QStyle::SP_DialogHelpButton, acao("actAjuda"));
    m_barra->addSeparator();
    botao(QStringLiteral("btnSair"), QStringLiteral("Sair"), QStyle::SP_DialogCloseButton, acao("actSair"));
}

void TfrmPrincipal::CriarPopup()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("popArvore"));
    auto item = [this](const QString& nome, const QString& legenda, const char* acaoMenu) {
        QAction* acao = NovaAcao(nome, legenda, acaoMenu != nullptr);
        if (acaoMenu)
            connect(acao, &QAction::triggered, m_acoes.value(QLatin1String(acaoMenu)), &QAction::trigger);
        return acao;
    };

    QMenu* novo = m_popup->addMenu(QStringLiteral("Novo"));
    novo->setObjectName(QStringLiteral("popNovoMenu"));
    QAction* popNovo = novo->menuAction();
    popNovo->setObjectName(QStringLiteral("popNovo"));
    m_acoes.insert(popNovo->objectName(), popNovo);
    m_disponiveis.insert(popNovo);
    novo->addAction(item(QStringLiteral("popNovoEmpresa"), QStringLiteral("&Empresa"), "actEmpresa"));
    novo->addAction(item(QStringLiteral("popNovoTrabalhador"), QStringLiteral("&Trabalhador"), "actTrabalhador"));
    m_popup->addAction(item(QStringLiteral("popAlterar"), QStringLiteral("Al&terar"), "actAlterar"));
    m_popup->addAction(item(QStringLiteral("popExcluir"), QStringLiteral("Excl&uir"), "actExcluir"));
    QAction* imprimirGuia = item(QStringLiteral("popImprimirGuia"), QStringLiteral("Imprimir Guia Processada"), nullptr);
    m_disponiveis.insert(imprimirGuia);
    connect(imprimirGuia, &QAction::triggered, this, [this] {
        const EntradaArvore* entrada = Arvore().EntradaDoNo(NoSelecionado());
        if (entrada && !m_bloqueada)
            ComandosRelatorios::ImprimirGuiaProcessada(entrada->Chave(), this);
    });
    m_popup->addAction(imprimirGuia);
    m_popup->addAction(item(QStringLiteral("popMarcar"), QStringLiteral("Marcar Participação"), "actMarcar"));
    m_popup->addAction(item(QStringLiteral("popDesmarcar"), QStringLiteral("Desmarcar Participação"), "actDesmarcar"));
    m_popup->addAction(item(QStringLiteral("popRetirar"), QStringLiteral("Retirar Fechamento"), "actRetirar"));
    QAction* simulacao = item(QStringLiteral("popSimulacao"), QStringLiteral("Simulação"), nullptr);
    m_disponiveis.insert(simulacao);
    connect(simulacao, &QAction::triggered, this,
            [this] { ExecutarMovimento([this](int no) { m_comandosMovimento->Simular(no); }); });
    m_popup->addAction(simulacao);
    m_popup->addSeparator();
    m_popup->addAction(item(QStringLiteral("popLocalizar"), QStringLiteral("&Localizar"), "actLocalizar"));
    for (QAction* acao : m_popup->actions())
        acao->setVisible(false);
}

void TfrmPrincipal::CriarArea()
{
    auto* esquerda = new QWidget(this);
    esquerda->setObjectName(QStringLiteral("pnlArvore"));
    esquerda->setMinimumWidth(50);
    m_abas = new QTabBar(esquerda);
    m_abas->setObjectName(QStringLiteral("tabPrincipal"));
    m_abas->addTab(QStringLiteral("&Cadastro"));
    m_abas->addTab(QStringLiteral("&Movimento"));
    m_abas->setExpanding(false);
    m_arvore = new TArvoreVisual(esquerda);
    auto* layout = new QVBoxLayout(esquerda);
    layout->setContentsMargins(2, 2, 0, 2);
    layout->setSpacing(0);
    layout->addWidget(m_abas);
    layout->addWidget(m_arvore, 1);

    // The frames keep their height; a frame taller than the window scrolls.
    auto* rolagem = new QScrollArea(this);
    rolagem->setObjectName(QStringLiteral("scrPainel"));
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_painel = new TPainelFrames(rolagem);
    rolagem->setWidget(m_painel);

    m_divisor = new QSplitter(Qt::Horizontal, this);
    m_divisor->setObjectName(QStringLiteral("splPrincipal"));
    m_divisor->addWidget(esquerda);
    m_divisor->addWidget(rolagem);
    m_divisor->setChildrenCollapsible(false);
    // A larger window gives the tree a quarter of what it gains.
    m_divisor->setStretchFactor(0, 1);
    m_divisor->setStretchFactor(1, 3);
    m_divisor->setSizes({250, 580});
    setCentralWidget(m_divisor);

    connect(m_abas, &QTabBar::currentChanged, this, [this] { AoMudarAba(); });
    connect(m_arvore, &TArvoreVisual::SelecaoAlterada, this, &TfrmPrincipal::AoSelecionar);
    connect(m_arvore, &TArvoreVisual::MenuSolicitado, this, &TfrmPrincipal::MostrarPopup);
}

// ---- Running and leaving ------------------------------------------------------------

void TfrmPrincipal::ExecutarModal()
{
    setWindowModality(Qt::ApplicationModal);
    show();
    if (isVisible())
        m_laco.exec();
}

void TfrmPrincipal::showEvent(QShowEvent* evento)
{
    QMainWindow::showEvent(evento);
    if (m_mostrada)
        return;
    m_mostrada = true;
    // Opens at 830 by 620, centred; the user may make it larger (or maximise
    // it), never smaller, and never larger than the screen lets it be.
    QSize tamanho(830, 620);
    if (QScreen* tela = screen())
        tamanho = tamanho.boundedTo(tela->availableGeometry().size());
    setMinimumSize(tamanho);
    resize(tamanho);
    if (QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());
    // The tree takes the width its names need, up to three tenths of the
    // window (the frames need the rest at the smallest size).
    const int arvore = std::clamp(m_arvore->LarguraNecessaria(), 250, std::max(250, width() * 3 / 10));
    // The splitter shares out what it is given by the stretch factors: give
    // it its own width, or the tree loses the rounding.
    layout()->activate();
    const int largura = m_divisor->width() - m_divisor->handleWidth();
    m_divisor->setSizes({arvore, std::max(0, largura - arvore)});
    // The institution table is brought up to date once the window has painted.
    QTimer::singleShot(0, this, [this] { AtualizarInstituicoes(true); });
}

void TfrmPrincipal::Sair()
{
    m_painel->OcultarTodos();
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

// ---- The tree --------------------------------------------------------------------------

bool TfrmPrincipal::MontarArvore(const TProgressoArvore& progresso, const EntradaArvore* manter)
{
    bool montada = false;
    {
        TAvisosSuspensos suspensos(*m_arvore);
        m_arvore->IniciarCarga();
        montada = Arvore().Montar(progresso);
        m_arvore->ConcluirCarga();
    }
    if (!montada) {
        m_painel->OcultarTodos();
        // A first run has no responsible party yet; a failure must not look like one.
        if (Arvore().Situacao() == TArvore::TSituacao::FalhaBanco)
            statusBar()->showMessage(QStringLiteral("Não foi possível ler o cadastro: a causa está em LogErro.log."));
        return false;
    }
    const int raiz = Arvore().NoRaiz();
    if (QTreeWidgetItem* item = m_arvore->ItemDoNo(raiz))
        item->setExpanded(true);
    // The first node (the root) or the one kept. Selecting it shows it.
    const int no = manter ? Arvore().NoDoMesmoRegistro(*manter) : raiz;
    if (m_arvore->NoSelecionado() == no)
        MostrarSelecao();
    else
        m_arvore->SelecionarNo(no);
    return true;
}

bool TfrmPrincipal::AtualizarArvore()
{
    // A copy: the entry goes with the tree it belongs to.
    const EntradaArvore* atual = Arvore().EntradaDoNo(NoSelecionado());
    const std::optional<EntradaArvore> anterior = atual ? std::optional<EntradaArvore>(*atual) : std::nullopt;
    Sistema::CarregarDataPagamento();
    return MontarArvore({}, anterior ? &*anterior : nullptr);
}

bool TfrmPrincipal::RecarregarArvore(const TProgressoArvore& progresso)
{
    Sistema::CarregarDataPagamento();
    return MontarArvore(progresso);
}

int TfrmPrincipal::NoSelecionado() const
{
    return m_arvore->NoSelecionado();
}

void TfrmPrincipal::SelecionarNo(int no, bool expandir)
{
    m_arvore->SelecionarNo(no, expandir);
}

void TfrmPrincipal::MostrarFrame(TFramePadrao* frame)
{
    m_painel->MostrarJanela(frame);
}

TAbaPrincipal TfrmPrincipal::Aba() const
{
    return m_abas->currentIndex() == 1 ? TAbaPrincipal::Movimento : TAbaPrincipal::Cadastro;
}

void TfrmPrincipal::MudarAba(TAbaPrincipal aba)
{
    m_abas->setCurrentIndex(aba == TAbaPrincipal::Movimento ? 1 : 0);
}

void TfrmPrincipal::AoSelecionar(int)
{
    try {
        MostrarSelecao();
    } catch (const std::exception& erro) {
        Utilitarios().TratarErro(erro);
    }
}

void TfrmPrincipal::AoMudarAba()
{
    const bool cadastro = Aba() == TAbaPrincipal::Cadastro;
    findChild<QMenu*>(QStringLiteral("mnuNovo"))->menuAction()->setEnabled(cadastro);
    Habilitar(m_acoes[QStringLiteral("actAlterar")], cadastro);
    Habilitar(m_acoes[QStringLiteral("actExcluir")], cadastro);
    if (cadastro)
        HabilitarBotoes(true);
    else
        HabilitarBotoes(true, BotoesDoMovimento);
    AoSelecionar(NoSelecionado());
}

// ---- Showing the selection -------------------------------------------------------------

void TfrmPrincipal::MostrarSelecao()
{
    if (m_mostrando)
        return;
    m_mostrando = true;
    struct TFim {
        bool& flag;
        ~TFim() { flag = false; }
    } fim{m_mostrando};

    const int no = NoSelecionado();
    if (no == 0 || !Arvore().EntradaDoNo(no)) {
        m_painel->OcultarTodos();
        return;
    }
    if (Aba() == TAbaPrincipal::Cadastro) {
        MostrarCadastro(no);
    } else {
        // A failure while showing the movement ends silently.
        try {
            MostrarMovimento(no);
        } catch (const std::exception&) {
        }
    }
    AtualizarMenus();
}

TFramePainel* TfrmPrincipal::FrameDoNivel(int nivel) const
{
    switch (nivel) {
    case NivelArvore::Raiz: return &m_painel->Frame(TFrameDireito::Responsavel);
    case NivelArvore::Empresa: return &m_painel->Frame(TFrameDireito::Empresa);
    case NivelArvore::Vinculo: return &m_painel->Frame(TFrameDireito::Trabalhador);
    default: return nullptr;
    }
}

void TfrmPrincipal::MostrarCadastro(int no)
{
    if (NivelNo(Arvore(), no) == NivelArvore::Alteracao)
        no = ResolverAlteracao(no);

    for (const char* nome : {"actMarcar", "actDesmarcar", "actRetirar"})
        m_acoes.value(QLatin1String(nome))->setVisible(false);

    const int nivel = NivelNo(Arvore(), no);
    const TFrameDireito qual = nivel == NivelArvore::Raiz      ? TFrameDireito::Responsavel
                               : nivel == NivelArvore::Empresa ? TFrameDireito::Empresa
                                                               : TFrameDireito::Trabalhador;
    m_painel->Mostrar(qual);
    TFramePainel& frame = m_painel->Frame(qual);

    Arvore().LocalizarNo(no);
    Sistema::ModoEdicao = 2;
    const EntradaArvore entrada = Arvore().Atual();
    if (nivel == NivelArvore::Raiz) {
        m_responsavel->CarregarResponsavel();
        TipoResponsavel = QString::number(m_responsavel->TipoInscricao);
        InscricaoResponsavel = m_responsavel->InscricaoFormatada();
        NomeResponsavel = m_responsavel->RazaoSocial;
        frame.Exibir(entrada);
    } else {
        TAmpulheta ampulheta;
        frame.Exibir(entrada);
    }
    // After the frame shows its object: showing may reset its buttons.
    frame.HabilitarComandos(CalcularRegras(SituacaoSelecao(Arvore(), no, TAbaPrincipal::Cadastro)).Frame);
    m_arvore->setFocus();
}

void TfrmPrincipal::MostrarMovimento(int no)
{
    const int nivel = NivelNo(Arvore(), no);
    Arvore().LocalizarNo(no);
    const EntradaArvore entrada = Arvore().Atual();
    const TComandosFrame comandos = CalcularRegras(SituacaoSelecao(Arvore(), no, TAbaPrincipal::Movimento)).Frame;
    TFrameDireito qual = TFrameDireito::DadosComplementares;
    if (nivel == NivelArvore::Raiz)
        qual = TFrameDireito::AberturaMovimento;
    else if (nivel == NivelArvore::Empresa)
        qual = TFrameDireito::Empresa;
    m_painel->Mostrar(qual);
    TFramePainel& frame = m_painel->Frame(qual);
    {
        TAmpulheta ampulheta;
        if (nivel != NivelArvore::Raiz && nivel != NivelArvore::Empresa)
            m_trabalhadorComplemento->CarregarPorVinculo(entrada.Chave());
        frame.Exibir(entrada);
    }
    frame.HabilitarComandos(comandos);
}

int TfrmPrincipal::ResolverAlteracao(int noAlteracao)
{
    const EntradaArvore alteracao = *Arvore().EntradaDoNo(noAlteracao);
    const int noVinculo = alteracao.Pai;
    TUtilitarios& u = Utilitarios();

    QString falha;   // the rule or storage number that stopped the resolution
    QString aviso;   // the information shown once the resolution is committed
    try {
        // The question is asked with the transaction already open; leaving
        // the scope without Confirmar (Cancel, a broken rule or a failed
        // resolution) rolls it back.
        TEscopoTransacao transacao(*Sistema::Conexao);
        const TBotao resposta = u.ShowMessage(QStringLiteral("990301"), TTipoMensagem::Confirmacao,
                                              TBotoes{TBotao::Sim, TBotao::Nao, TBotao::Cancelar}, TBotao::Nao);
        if (resposta == TBotao::Nao || resposta == TBotao::Sim) {
            const QString nome = alteracao.Texto;
            if (resposta == TBotao::Nao)
                falha = RegraNomeTrabalhador(nome);
            if (falha.isEmpty()) {
                TAlteracaoCadastral resolucao;
                resolucao.DefinirChave(alteracao.TipoInscricao, alteracao.Inscricao, alteracao.PIS,
                                       alteracao.Categoria, alteracao.DataAdmissao);
                const QString codigo = resposta == TBotao::Nao ? QStringLiteral("N") : QStringLiteral("S");
                if (resolucao.Resolver(codigo, nome)) {
                    transacao.Confirmar();
                    if (resposta == TBotao::Nao)
                        Arvore().RenomearNo(nome, QStringLiteral("F"), noVinculo);
                    else
                        aviso = QStringLiteral("990302");
                    RemoverAlteracoes(noVinculo);
                } else {
                    falha = resolucao.CodigoMensagem.isEmpty() ? CodigoErroBanco : resolucao.CodigoMensagem;
                }
            }
        }
    } catch (const EErro&) {
        falha = CodigoErroBanco;  // the access layer logged the cause
    }
    if (!falha.isEmpty())
        u.ShowMessage(QStringLiteral("99") + falha, TTipoMensagem::Erro, TBotoes{TBotao::OK}, TBotao::OK);
    if (!aviso.isEmpty())
        u.ShowMessage(aviso, TTipoMensagem::Informacao, TBotoes{TBotao::OK}, TBotao::OK);

    {
        TAvisosSuspensos suspensos(*m_arvore);
        m_arvore->SelecionarNo(noVinculo);
    }
    return noVinculo;
}

void TfrmPrincipal::RemoverAlteracoes(int noVinculo)
{
    TAvisosSuspensos suspensos(*m_arvore);
    for (int filho : Arvore().Filhos(noVinculo)) {
        const EntradaArvore* entrada = Arvore().EntradaDoNo(filho);
        if (entrada && entrada->Tipo == QLatin1String("C"))
            Arvore().ExcluirNo(filho);
    }
}

// ---- Enabling rules -----------------------------------------------------------------

bool TfrmPrincipal::Disponivel(const QAction* acao) const
{
    if (!m_disponiveis.contains(acao))
        return false;
    const QString nome = acao->objectName();
    const int nivel = NivelNo(Arvore(), NoSelecionado());
    // The editing commands work when the frame that carries them edits.
    if (nome == QLatin1String("actEmpresa") || nome == QLatin1String("popNovoEmpresa"))
        return m_painel->Frame(TFrameDireito::Empresa).Editavel();
    if (nome == QLatin1String("actTrabalhador") || nome == QLatin1String("popNovoTrabalhador"))
        return m_painel->Frame(TFrameDireito::Trabalhador).Editavel();
    if (nome == QLatin1String("actAlterar") || nome == QLatin1String("actExcluir")
        || nome == QLatin1String("popAlterar") || nome == QLatin1String("popExcluir")) {
        const TFramePainel* frame = FrameDoNivel(nivel);
        return frame && frame->Editavel();
    }
    return true;
}

void TfrmPrincipal::Habilitar(QAction* acao, bool habilitado)
{
    acao->setEnabled(habilitado && Disponivel(acao));
}

void TfrmPrincipal::Aplicar(QAction* acao, const TEstadoComando& estado)
{
    acao->setVisible(estado.Visivel);
    Habilitar(acao, estado.Habilitado);
}

void TfrmPrincipal::AtualizarMenus()
{
    const int no = NoSelecionado();
    if (no == 0 || !Arvore().EntradaDoNo(no))
        return;
    m_regras = CalcularRegras(SituacaoSelecao(Arvore(), no, Aba()));
    const TRegrasSelecao& r = m_regras;
    auto acao = [this](const char* nome) { return m_acoes.value(QLatin1String(nome)); };

    Aplicar(acao("popNovo"), r.PopNovo);
    Aplicar(acao("popNovoEmpresa"), r.PopNovoEmpresa);
    Aplicar(acao("popNovoTrabalhador"), r.PopNovoTrabalhador);
    Aplicar(acao("popAlterar"), r.PopAlterar);
    Aplicar(acao("popExcluir"), r.PopExcluir);
    Aplicar(acao("popImprimirGuia"), r.PopImprimirGuia);
    Aplicar(acao("popMarcar"), r.PopMarcar);
    Aplicar(acao("popDesmarcar"), r.PopDesmarcar);
    Aplicar(acao("popRetirar"), r.PopRetirar);
    Aplicar(acao("popSimulacao"), r.PopSimulacao);
    Aplicar(acao("popLocalizar"), r.PopLocalizar);

    findChild<QMenu*>(QStringLiteral("mnuNovo"))->menuAction()->setEnabled(r.Novo);
    Habilitar(acao("actEmpresa"), r.Empresa);
    Habilitar(acao("actTrabalhador"), r.Trabalhador);
    Habilitar(acao("actAlterar"), r.Alterar);
    Habilitar(acao("actExcluir"), r.Excluir);
    AtualizarEditar();
    AtualizarBotoes();
}

void TfrmPrincipal::AtualizarEditar()
{
    if (NoSelecionado() == 0)
        return;
    m_regras = CalcularRegras(SituacaoSelecao(Arvore(), NoSelecionado(), Aba()));
    Aplicar(m_acoes[QStringLiteral("actMarcar")], m_regras.EdMarcar);
    Aplicar(m_acoes[QStringLiteral("actDesmarcar")], m_regras.EdDesmarcar);
    Aplicar(m_acoes[QStringLiteral("actRetirar")], m_regras.EdRetirar);
}

void TfrmPrincipal::MostrarPopup(int no, const QPoint& posicao)
{
    if (no == 0)
        return;
    AtualizarMenus();
    m_popup->popup(posicao);
}

// ---- Locking -----------------------------------------------------------------------------

void TfrmPrincipal::Bloquear(bool habilitado, bool painelHabilitado)
{
    m_bloqueada = !habilitado;
    m_abas->setEnabled(habilitado);
    m_arvore->setEnabled(habilitado);
    for (QAction* topo : std::as_const(m_acoesTopo))
        topo->setEnabled(habilitado && (topo->menu() || Disponivel(topo)));
    m_barra->setEnabled(habilitado);
    if (habilitado) {
        m_painel->setEnabled(true);
        if (isVisible() && isEnabled())
            m_arvore->setFocus();
    } else {
        m_painel->setEnabled(painelHabilitado);
    }
}

void TfrmPrincipal::HabilitarBotoes(bool habilitado)
{
    for (QToolButton* b : std::as_const(m_botoes))
        m_botaoHabilitado[b] = habilitado;
    AtualizarBotoes();
}

void TfrmPrincipal::HabilitarBotoes(bool habilitado, const QStringList& excecoes)
{
    for (QToolButton* b : std::as_const(m_botoes))
        m_botaoHabilitado[b] = excecoes.contains(b->objectName()) ? habilitado : !habilitado;
    AtualizarBotoes();
}

void TfrmPrincipal::HabilitarBotaoExcluir(bool habilitado)
{
    if (auto* b = m_barra->findChild<QToolButton*>(QStringLiteral("btnExcluir")))
        m_botaoHabilitado[b] = habilitado;
    AtualizarBotoes();
}

void TfrmPrincipal::AtualizarBotoes()
{
    // A button works when the tool bar lets it and the command behind it does.
    static const QHash<QString, QString> acaoDoBotao{
        {QStringLiteral("btnAlterar"), QStringLiteral("actAlterar")},
        {QStringLiteral("btnExcluir"), QStringLiteral("actExcluir")},
        {QStringLiteral("btnImportarFolha"), QStringLiteral("actImportarFolha")},
        {QStringLiteral("btnLocalizar"), QStringLiteral("actLocalizar")},
        {QStringLiteral("btnAjuda"), QStringLiteral("actAjuda")},
        {QStringLiteral("btnSair"), QStringLiteral("actSair")},
    };
    for (QToolButton* b : std::as_const(m_botoes)) {
        bool habilitado = m_botaoHabilitado.value(b, true);
        const QString acao = acaoDoBotao.value(b->objectName());
        if (!acao.isEmpty())
            habilitado = habilitado && m_acoes.value(acao)->isEnabled();
        else if (b->objectName() == QLatin1String("btnNovo"))
            habilitado = habilitado && Aba() == TAbaPrincipal::Cadastro;
        b->setEnabled(habilitado);
    }
}

void TfrmPrincipal::ExecutarBloqueado(const std::function<void()>& comando)
{
    struct TDesbloqueio {
        TfrmPrincipal& janela;
        ~TDesbloqueio() { janela.Bloquear(true); }
    };
    TAmpulheta ampulheta;
    Bloquear(false);
    TDesbloqueio desbloqueio{*this};
    comando();
}

// ---- Commands ------------------------------------------------------------------------------

void TfrmPrincipal::IniciarNovaEmpresa()
{
    TFramePainel& frame = m_painel->Frame(TFrameDireito::Empresa);
    if (m_bloqueada || !frame.Editavel() || NivelNo(Arvore(), NoSelecionado()) != NivelArvore::Raiz)
        return;
    const EntradaArvore raiz = *Arvore().EntradaDoNo(NoSelecionado());
    Sistema::ModoEdicao = 0;
    m_painel->Mostrar(TFrameDireito::Empresa);
    Bloquear(false, true);
    frame.IniciarInclusao(raiz);
}

void TfrmPrincipal::HabilitarNovaEmpresa(bool habilitado)
{
    TComandosFrame comandos =
        CalcularRegras(SituacaoSelecao(Arvore(), Arvore().NoRaiz(), TAbaPrincipal::Cadastro)).Frame;
    comandos.Novo = comandos.Novo && habilitado;
    m_painel->Frame(TFrameDireito::Responsavel).HabilitarComandos(comandos);
}

void TfrmPrincipal::IniciarNovoTrabalhador()
{
    TFramePainel& frame = m_painel->Frame(TFrameDireito::Trabalhador);
    if (m_bloqueada || !frame.Editavel() || NivelNo(Arvore(), NoSelecionado()) != NivelArvore::Empresa)
        return;
    const EntradaArvore empresa = *Arvore().EntradaDoNo(NoSelecionado());
    Sistema::ModoEdicao = 0;
    m_painel->Mostrar(TFrameDireito::Trabalhador);
    Bloquear(false, true);
    frame.IniciarInclusao(empresa);
}

void TfrmPrincipal::IniciarAlteracao()
{
    TFramePainel* frame = FrameDoNivel(NivelNo(Arvore(), NoSelecionado()));
    if (m_bloqueada || !frame || !frame->Editavel() || !m_acoes[QStringLiteral("actAlterar")]->isEnabled())
        return;
    Sistema::ModoEdicao = 1;
    Bloquear(false, true);
    frame->IniciarAlteracao();
}

void TfrmPrincipal::ExcluirSelecao()
{
    const int nivel = NivelNo(Arvore(), NoSelecionado());
    if (nivel != NivelArvore::Empresa && nivel != NivelArvore::Vinculo)
        return;
    TFramePainel* frame = FrameDoNivel(nivel);
    if (m_bloqueada || !frame || !frame->Editavel() || !m_acoes[QStringLiteral("actExcluir")]->isEnabled())
        return;
    frame->ExcluirSelecao();
}

void TfrmPrincipal::ImportarFolha()
{
    // The import's screens are modal by themselves; the window is not locked.
    ::ImportarFolha(this,
                    {QStringLiteral("Selecione o arquivo de RUVO para importação"), QString(),
                     QStringLiteral("Arquivo de importação RUVO (RUVO.re)"), QStringLiteral("RUVO.re")},
                    [this](const TProgressoArvore& progresso) { return RecarregarArvore(progresso); });
}

QString TfrmPrincipal::AtualizarInstituicoes(bool silencioso)
{
    // Opens without locking the window: its own window is modal while it runs.
    return AtualizarInstituicoesConsignatarias(this, silencioso, [this] {
        if (auto* trabalhador = dynamic_cast<TFrameTrabalhadorPainel*>(&m_painel->Frame(TFrameDireito::Trabalhador)))
            trabalhador->Frame().PreencherInstituicoes();
        MostrarSelecao();
    });
}

void TfrmPrincipal::ExecutarMovimento(const std::function<void(int no)>& comando)
{
    const int no = NoSelecionado();
    if (m_bloqueada || no == 0 || Aba() != TAbaPrincipal::Movimento)
        return;
    try {
        ExecutarBloqueado([&] { comando(no); });
    } catch (const std::exception& erro) {
        Utilitarios().TratarErro(erro);
    }
    Arvore().LocalizarNo(NoSelecionado());
}

// The browser runs on its own; the window stays as it is.
void TfrmPrincipal::AbrirSiteTirva()
{
    if (!QDesktopServices::openUrl(QUrl(Sistema::SiteTirva)))
        Apresentador().MostrarCaixa(TituloSistema,
                                    QStringLiteral("Não foi possível abrir o endereço %1 no navegador.")
                                        .arg(Sistema::SiteTirva),
                                    TTipoMensagem::Aviso);
}

void TfrmPrincipal::Sobre()
{
    ExecutarBloqueado([this] {
        // The program's version, and the database's, which an older database keeps.
        Apresentador().MostrarCaixa(QStringLiteral("Sobre o RUVO"),
                                    TituloSistema + QStringLiteral("\nVersão ") + QLatin1String(VersaoPrograma)
                                        + QStringLiteral("\nBanco de dados: versão ") + TextoVersao.trimmed(),
                                    TTipoMensagem::Informacao);
    });
}
