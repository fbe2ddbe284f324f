#include "uAjuda.h"
#include "uBackup.h"
#include "uPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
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

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "channel/unCanal.h"
#include "channel/unComponenteTransferencia.h"
#include "navigation/unConfiguracao.h"
#include "persistence/unAtualizacaoBanco.h"
#include "persistence/unTransacao.h"
#include "registry/unAlteracaoCadastral.h"
#include "registry/unTResponsavel.h"
#include "registry/unTrabalhador.h"
#include "registry/unVinculo.h"
#include "uAbreMovimento.h"
#include "uAplicacao.h"
#include "uArquivosDisponiveis.h"
#include "uArquivosEnviados.h"
#include "uArvoreVisual.h"
#include "uCertificadoDemonstracao.h"
#include "uCertificadoDigital.h"
#include "uComandosMovimento.h"
#include "uComandosRelatorios.h"
#include "uFrameComplementosPainel.h"
#include "uFramePadrao.h"
#include "uFramesPrincipal.h"
#include "uFuncionarios.h"
#include "uImportInstConsig.h"
#include "uImportacaoFolha.h"
#include "uImportacaoIndice.h"
#include "uReenvioArqProcessado.h"
#include "uSolicitacaoIS.h"
#include "uSplash.h"
#include "unPrograma.h"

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
                                    QStringLiteral("btnRelatorios"), QStringLiteral("btnReceber")};

}  // namespace

// ---- Creation --------------------------------------------------------------------------

TfrmPrincipal::TfrmPrincipal(QWidget* pai) : QMainWindow(pai)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(TituloSistema);
    TAplicacao::PrepararInterface();

    CriarMenus();
    CriarAcoes();
    CriarBarraFerramentas();
    CriarArea();
    statusBar()->setObjectName(QStringLiteral("stbPrincipal"));
    // What tells the selected node apart (a passing message covers it for a while).
    m_descricao = new QLabel(statusBar());
    m_descricao->setObjectName(QStringLiteral("lblSelecao"));
    statusBar()->addWidget(m_descricao, 1);
    // Which bank the files go to, always in sight: the one on this machine.
    const bool demonstracao = NuxDALK().Demonstracao();
    if (demonstracao) {
        auto* banco = new QLabel(QStringLiteral("TIRVA de demonstração"), statusBar());
        banco->setObjectName(QStringLiteral("lblTirvaDemonstracao"));
        banco->setToolTip(QStringLiteral("Os arquivos vão para a TIRVA de demonstração, neste computador, que os "
                                         "responde em Receber Arquivos. Veja Ajuda > A conexão com a TIRVA."));
        statusBar()->addPermanentWidget(banco);
    }
    Menu(TMenu::Demonstracao).menuAction()->setVisible(demonstracao);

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

// ---- The commands ---------------------------------------------------------------------------

namespace {

constexpr QKeyCombination SemAtalho{Qt::Key_unknown};

// Rules of the commands, by the part of the selection's rules they follow.
TEstadoComando RegraNovo(const TRegrasSelecao& r) { return r.Novo; }
TEstadoComando RegraEmpresa(const TRegrasSelecao& r) { return r.Empresa; }
TEstadoComando RegraTrabalhador(const TRegrasSelecao& r) { return r.Trabalhador; }
TEstadoComando RegraAlterar(const TRegrasSelecao& r) { return r.Alterar; }
TEstadoComando RegraExcluir(const TRegrasSelecao& r) { return r.Excluir; }
TEstadoComando RegraEdMarcar(const TRegrasSelecao& r) { return r.EdMarcar; }
TEstadoComando RegraEdDesmarcar(const TRegrasSelecao& r) { return r.EdDesmarcar; }
TEstadoComando RegraEdRetirar(const TRegrasSelecao& r) { return r.EdRetirar; }
TEstadoComando RegraEdSimulacao(const TRegrasSelecao& r) { return r.EdSimulacao; }
TEstadoComando RegraPopNovo(const TRegrasSelecao& r) { return r.PopNovo; }
TEstadoComando RegraPopNovoEmpresa(const TRegrasSelecao& r) { return r.PopNovoEmpresa; }
TEstadoComando RegraPopNovoTrabalhador(const TRegrasSelecao& r) { return r.PopNovoTrabalhador; }
TEstadoComando RegraPopAlterar(const TRegrasSelecao& r) { return r.PopAlterar; }
TEstadoComando RegraPopExcluir(const TRegrasSelecao& r) { return r.PopExcluir; }
TEstadoComando RegraPopImprimirGuia(const TRegrasSelecao& r) { return r.PopImprimirGuia; }
TEstadoComando RegraPopMarcar(const TRegrasSelecao& r) { return r.PopMarcar; }
TEstadoComando RegraPopDesmarcar(const TRegrasSelecao& r) { return r.PopDesmarcar; }
TEstadoComando RegraPopRetirar(const TRegrasSelecao& r) { return r.PopRetirar; }
TEstadoComando RegraPopSimulacao(const TRegrasSelecao& r) { return r.PopSimulacao; }
TEstadoComando RegraPopLocalizar(const TRegrasSelecao& r) { return r.PopLocalizar; }

// The caption as a hint shows it.
QString SemAtalhoDeLetra(const char* legenda)
{
    return QString::fromUtf8(legenda).remove(QLatin1Char('&')).trimmed();
}

}  // namespace

const TDefinicaoMenu* TfrmPrincipal::TabelaMenus()
{
    using M = TMenu;
    constexpr M Barra = M::Quantidade;
    static constexpr TDefinicaoMenu tabela[] = {
        {M::Arquivo, Barra, "mnuArquivo", nullptr, "&Arquivo", nullptr},
        {M::Novo, M::Arquivo, "mnuNovo", nullptr, "&Novo", &RegraNovo},
        {M::Editar, Barra, "mnuEditar", nullptr, "&Editar", nullptr},
        {M::Exibir, Barra, "mnuExibir", nullptr, "E&xibir", nullptr},
        {M::Relatorios, Barra, "mnuRelatorios", nullptr, "&Relatórios", nullptr},
        {M::RelCadastro, M::Relatorios, "mnuRelCadastro", nullptr, "&Cadastro", nullptr},
        {M::RelInconsistencia, M::Relatorios, "mnuRelInconsistencia", nullptr, "&Inconsistência", nullptr},
        {M::Ferramentas, Barra, "mnuFerramentas", nullptr, "&Ferramentas", nullptr},
        {M::Carga, M::Ferramentas, "mnuCarga", nullptr, "&Carga", nullptr},
        {M::Solicitar, M::Ferramentas, "mnuSolicitar", nullptr, "&Solicitar", nullptr},
        {M::Demonstracao, M::Ferramentas, "mnuDemonstracao", "actMenuDemonstracao", "TIRVA de &demonstração", nullptr},
        {M::Receber, Barra, "mnuReceber", nullptr, "Rece&ber Arquivos", nullptr},
        {M::Ajuda, Barra, "mnuAjuda", nullptr, "A&juda", nullptr},
        {M::Popup, Barra, "popArvore", nullptr, "", nullptr},
        {M::PopupNovo, M::Popup, "popNovoMenu", "popNovo", "Novo", &RegraPopNovo},
    };
    static_assert(TabelaEmOrdem(tabela, TMenu{}));
    return tabela;
}

const TDefinicaoAcao* TfrmPrincipal::TabelaAcoes()
{
    using A = TAcao;
    using M = TMenu;
    using O = TOferta;
    using J = TfrmPrincipal;
    constexpr bool Sep = true;
    static constexpr TDefinicaoAcao tabela[] = {
        // "&Arquivo". The four editing commands work when the frame behind them does.
        {A::NovaEmpresa, "actEmpresa", "&Empresa", SemAtalho, M::Novo, false,
         [](J& j) { j.IniciarNovaEmpresa(); }, &RegraEmpresa, O::FrameEmpresa},
        {A::NovoTrabalhador, "actTrabalhador", "&Trabalhador", SemAtalho, M::Novo, false,
         [](J& j) { j.IniciarNovoTrabalhador(); }, &RegraTrabalhador, O::FrameTrabalhador},
        {A::Alterar, "actAlterar", "Al&terar", Qt::Key_F8, M::Arquivo, false, [](J& j) { j.IniciarAlteracao(); },
         &RegraAlterar, O::FrameDoNivel},
        {A::Excluir, "actExcluir", "Excl&uir", Qt::Key_F9, M::Arquivo, false, [](J& j) { j.ExcluirSelecao(); },
         &RegraExcluir, O::FrameDoNivel},
        {A::ImportarFolha, "actImportarFolha", "&Importar Folha", SemAtalho, M::Arquivo, Sep,
         [](J& j) { j.ImportarFolha(); }, nullptr, O::Sempre},
        {A::Sair, "actSair", "&Sair", SemAtalho, M::Arquivo, Sep, [](J& j) { j.Sair(); }, nullptr, O::Sempre},

        // "&Editar": the movement commands, on the selected node.
        {A::Marcar, "actMarcar", "&Marcar Participação", Qt::CTRL | Qt::Key_M, M::Editar, false,
         [](J& j) { j.ExecutarMovimento([&j](int no) { j.m_comandosMovimento->Marcar(no); }); }, &RegraEdMarcar,
         O::Sempre},
        {A::Desmarcar, "actDesmarcar", "&Desmarcar Participação", Qt::CTRL | Qt::SHIFT | Qt::Key_M, M::Editar, false,
         [](J& j) { j.ExecutarMovimento([&j](int no) { j.m_comandosMovimento->Desmarcar(no); }); },
         &RegraEdDesmarcar, O::Sempre},
        {A::Retirar, "actRetirar", "&Retirar Fechamento", Qt::CTRL | Qt::SHIFT | Qt::Key_R, M::Editar, false,
         [](J& j) { j.ExecutarMovimento([&j](int no) { j.m_comandosMovimento->Retirar(no); }); }, &RegraEdRetirar,
         O::Sempre},
        {A::Simulacao, "actSimulacao", "&Simulação", Qt::Key_F6, M::Editar, false,
         [](J& j) { j.ExecutarMovimento([&j](int no) { j.m_comandosMovimento->Simular(no); }); },
         &RegraEdSimulacao, O::Sempre},
        {A::Localizar, "actLocalizar", "&Localizar", Qt::CTRL | Qt::Key_L, M::Editar, Sep,
         [](J& j) { j.Localizar(); }, nullptr, O::Sempre},

        // "E&xibir". Another desk's changes show when the clerk asks for them.
        {A::Atualizar, "actAtualizar", "&Atualizar", Qt::Key_F5, M::Exibir, false,
         [](J& j) {
             if (!j.m_bloqueada)
                 j.AtualizarArvore();
         },
         nullptr, O::Sempre},
        {A::ArquivosEnviados, "actArquivosEnviados", "Arquivos &Enviados à TIRVA", SemAtalho, M::Exibir, Sep,
         [](J& j) { j.ExecutarBloqueado([&j] { AbrirArquivosEnviados(&j); }); }, nullptr, O::Sempre},
        {A::SaldoRescisorio, "actSaldoRescisorio", "&Saldo Rescisório", SemAtalho, M::Exibir, false,
         [](J& j) { j.AbrirRelatorio(&ComandosRelatorios::ConsultaSaldo); }, nullptr, O::Sempre},
        {A::ReenvioRejeitado, "actReenvioRejeitado", "Arquivo &Reenvio Rejeitado", SemAtalho, M::Exibir, false,
         [](J& j) { j.AbrirDisponiveis(ArquivosDisponiveis::ReenvioRejeitado); }, nullptr, O::Oculta},

        // "&Relatórios": the window stays locked while they are open.
        {A::RelEmpresa, "actRelEmpresa", "&Empresa", SemAtalho, M::RelCadastro, false,
         [](J& j) { j.AbrirRelatorio(&ComandosRelatorios::RelatorioEmpresas); }, nullptr, O::Sempre},
        {A::RelTrabalhador, "actRelTrabalhador", "&Trabalhador", SemAtalho, M::RelCadastro, false,
         [](J& j) { j.AbrirRelatorio(&ComandosRelatorios::RelatorioTrabalhadores); }, nullptr, O::Sempre},
        {A::RelAlteracao, "actRelAlteracao", "&Alteração Cadastral", SemAtalho, M::RelCadastro, false,
         [](J& j) { j.AbrirRelatorio(&ComandosRelatorios::RelatorioAlteracaoCadastral); }, nullptr, O::Sempre},
        {A::IncFolha, "actIncFolha", "&Folha de Pagamento", SemAtalho, M::RelInconsistencia, false,
         [](J& j) { j.AbrirRelatorio([](QWidget* d) { ComandosRelatorios::RelatorioInconsistencia(1, d); }); },
         nullptr, O::Sempre},
        {A::IncFechamento, "actIncFechamento", "Fe&chamento", SemAtalho, M::RelInconsistencia, false,
         [](J& j) { j.AbrirRelatorio([](QWidget* d) { ComandosRelatorios::RelatorioInconsistencia(3, d); }); },
         nullptr, O::Sempre},
        {A::IncSaldo, "actIncSaldo", "&Arquivo de Saldo &Rescisório", SemAtalho, M::RelInconsistencia, false,
         [](J& j) { j.AbrirRelatorio([](QWidget* d) { ComandosRelatorios::RelatorioInconsistencia(2, d); }); },
         nullptr, O::Sempre},
        {A::IncGuias, "actIncGuias", "Arquivo Guias &Processadas na TIRVA", SemAtalho, M::RelInconsistencia, false,
         [](J& j) { j.AbrirRelatorio([](QWidget* d) { ComandosRelatorios::RelatorioInconsistencia(5, d); }); },
         nullptr, O::Sempre},
        {A::RelOcorrenciaSaldo, "actRelOcorrenciaSaldo", "&Ocorrência Arquivo Saldo Rescisório", SemAtalho,
         M::Relatorios, false, [](J& j) { j.AbrirRelatorio(&ComandosRelatorios::RelatorioOcorrenciaSaldo); },
         nullptr, O::Sempre},
        {A::RelOcorrenciaChave, "actRelOcorrenciaChave", "Oco&rrência Chave Identificação", SemAtalho,
         M::Relatorios, false, [](J& j) { j.AbrirRelatorio(&ComandosRelatorios::ConsultaOcorrenciaChave); },
         nullptr, O::Sempre},
        {A::RelGuias, "actRelGuias", "&Guias", SemAtalho, M::Relatorios, false,
         [](J& j) { j.AbrirRelatorio(&ComandosRelatorios::ConsultaGuias); }, nullptr, O::Sempre},

        // "&Ferramentas": the files waiting at the bank by kind, the loads and requests.
        {A::CargaGuias, "actCargaGuias", "Guias &Processadas na TIRVA", SemAtalho, M::Carga, false,
         [](J& j) { j.AbrirDisponiveis(ArquivosDisponiveis::GuiasProcessadas); }, nullptr, O::Sempre},
        {A::CargaSaldo, "actCargaSaldo", "&Saldo Rescisório", SemAtalho, M::Carga, false,
         [](J& j) { j.AbrirDisponiveis(ArquivosDisponiveis::Saldo); }, nullptr, O::Sempre},
        {A::CargaOcorrencia, "actCargaOcorrencia", "Ocorrência Chave Identificação", SemAtalho, M::Carga, false,
         [](J& j) { j.AbrirDisponiveis(ArquivosDisponiveis::ChaveIdentificacao); }, nullptr, O::Sempre},
        // Opens its screen without locking the window; the new edition (or the
        // deleted collection opening) shows on the right afterwards.
        {A::CargaIndices, "actCargaIndices", "&Índices do FGTS", SemAtalho, M::Carga, false,
         [](J& j) {
             if (!TfrmImportacaoIndice::Executar(&j).isEmpty())
                 j.MostrarSelecao();
         },
         nullptr, O::Sempre},
        {A::CargaInstituicao, "actCargaInstituicao", "Instituição Consig&natária ", SemAtalho, M::Carga, false,
         [](J& j) { j.AtualizarInstituicoes(false); }, nullptr, O::Sempre},
        {A::SolicitarSaldo, "actSolicitarSaldo", "&Arquivo de Saldo &Rescisório", SemAtalho, M::Solicitar, false,
         [](J& j) { SolicitarSaldoRescisorio(&j); }, nullptr, O::Sempre},
        {A::SolicitarReenvio, "actSolicitarReenvio", "&Reenvio de Guias &Processadas na TIRVA", SemAtalho,
         M::Solicitar, false, [](J& j) { j.ExecutarBloqueado([&j] { SolicitarReenvioGuias(&j); }); }, nullptr,
         O::Sempre},
        {A::Backup, "actBackup", "&Fazer Backup", SemAtalho, M::Ferramentas, Sep,
         [](J& j) { j.ExecutarBloqueado([&j] { TfrmBackup(&j).exec(); }); }, nullptr, O::Sempre},
        {A::Restaurar, "actRestaurar", "&Restaurar Backup", SemAtalho, M::Ferramentas, false,
         [](J& j) { j.RestaurarBackup(0); }, nullptr, O::Sempre},
        {A::RestaurarAntigo, "actRestaurarAntigo", "Restaurar Backup versão 1.3.3", SemAtalho, M::Ferramentas,
         false, [](J& j) { j.RestaurarBackup(1); }, nullptr, O::Sempre},
        // What signs the files sent to the bank; the demonstration bank makes one.
        {A::CertificadoDigital, "actCertificadoDigital", "Cer&tificado Digital...", SemAtalho, M::Ferramentas, Sep,
         [](J& j) { j.ExecutarBloqueado([&j] { AbrirCertificadoDigital(&j); }); }, nullptr, O::Sempre},
        {A::CertificadoDemonstracao, "actCertificadoDemonstracao", "&Criar certificado de demonstração...", SemAtalho,
         M::Demonstracao, false, [](J& j) { j.ExecutarBloqueado([&j] { TfrmCertificadoDemonstracao::Executar(&j); }); },
         nullptr, O::Sempre},

        // "Rece&ber Arquivos": only this deliberate choice calls the bank.
        {A::Receber, "actReceber", "&Receber Arquivos da TIRVA", Qt::CTRL | Qt::Key_R, M::Receber, false,
         [](J& j) { j.ReceberDaTirva(); }, nullptr, O::Sempre},

        // "A&juda"
        {A::Ajuda, "actAjuda", "&Ajuda", Qt::Key_F1, M::Ajuda, false, [](J& j) { j.AbrirAjuda(); }, nullptr,
         O::Sempre},
        {A::Site, "actSite", "Site da &TIRVA", SemAtalho, M::Ajuda, false, [](J& j) { j.AbrirSiteTirva(); },
         nullptr, O::Sempre},
        {A::Sobre, "actSobre", "&Sobre ...", SemAtalho, M::Ajuda, Sep, [](J& j) { j.Sobre(); }, nullptr,
         O::Sempre},

        // The tree's pop-up: the same commands, by the pop-up's own rules.
        {A::PopNovoEmpresa, "popNovoEmpresa", "&Empresa", SemAtalho, M::PopupNovo, false,
         [](J& j) { j.IniciarNovaEmpresa(); }, &RegraPopNovoEmpresa, O::FrameEmpresa},
        {A::PopNovoTrabalhador, "popNovoTrabalhador", "&Trabalhador", SemAtalho, M::PopupNovo, false,
         [](J& j) { j.IniciarNovoTrabalhador(); }, &RegraPopNovoTrabalhador, O::FrameTrabalhador},
        {A::PopAlterar, "popAlterar", "Al&terar", SemAtalho, M::Popup, false, [](J& j) { j.IniciarAlteracao(); },
         &RegraPopAlterar, O::FrameDoNivel},
        {A::PopExcluir, "popExcluir", "Excl&uir", SemAtalho, M::Popup, false, [](J& j) { j.ExcluirSelecao(); },
         &RegraPopExcluir, O::FrameDoNivel},
        {A::PopImprimirGuia, "popImprimirGuia", "Imprimir &Guia Processada", SemAtalho, M::Popup, false,
         [](J& j) { j.ImprimirGuiaProcessada(); }, &RegraPopImprimirGuia, O::Sempre},
        {A::PopMarcar, "popMarcar", "&Marcar Participação", SemAtalho, M::Popup, false,
         [](J& j) { j.Acao(TAcao::Marcar).trigger(); }, &RegraPopMarcar, O::Sempre},
        {A::PopDesmarcar, "popDesmarcar", "&Desmarcar Participação", SemAtalho, M::Popup, false,
         [](J& j) { j.Acao(TAcao::Desmarcar).trigger(); }, &RegraPopDesmarcar, O::Sempre},
        {A::PopRetirar, "popRetirar", "&Retirar Fechamento", SemAtalho, M::Popup, false,
         [](J& j) { j.Acao(TAcao::Retirar).trigger(); }, &RegraPopRetirar, O::Sempre},
        {A::PopSimulacao, "popSimulacao", "&Simulação", SemAtalho, M::Popup, false,
         [](J& j) { j.ExecutarMovimento([&j](int no) { j.m_comandosMovimento->Simular(no); }); },
         &RegraPopSimulacao, O::Sempre},
        {A::PopLocalizar, "popLocalizar", "&Localizar", SemAtalho, M::Popup, Sep, [](J& j) { j.Localizar(); },
         &RegraPopLocalizar, O::Sempre},
    };
    static_assert(TabelaEmOrdem(tabela, TAcao{}));
    return tabela;
}

const TDefinicaoAcao& TfrmPrincipal::Definicao(TAcao acao)
{
    return TabelaAcoes()[static_cast<int>(acao)];
}

QAction& TfrmPrincipal::Acao(TAcao acao) const
{
    return *m_acoes[static_cast<int>(acao)];
}

QMenu& TfrmPrincipal::Menu(TMenu menu) const
{
    return *m_menus[static_cast<int>(menu)];
}

void TfrmPrincipal::CriarMenus()
{
    const TDefinicaoMenu* menus = TabelaMenus();
    for (int i = 0; i < QuantidadeMenus; ++i) {
        const TDefinicaoMenu& d = menus[i];
        QMenu* menu = nullptr;
        if (d.Id == TMenu::Popup) {
            menu = new QMenu(this);
        } else if (d.Pai == TMenu::Quantidade) {
            menu = menuBar()->addMenu(QString::fromUtf8(d.Legenda));
            m_acoesTopo.append(menu->menuAction());
        } else {
            menu = Menu(d.Pai).addMenu(QString::fromUtf8(d.Legenda));
        }
        menu->setObjectName(QString::fromLatin1(d.Nome));
        if (d.NomeAcao)
            menu->menuAction()->setObjectName(QString::fromLatin1(d.NomeAcao));
        // A disabled command tells why in its hint.
        menu->setToolTipsVisible(true);
        m_menus[i] = menu;
    }
    // "&Editar" follows the selection each time it opens.
    connect(&Menu(TMenu::Editar), &QMenu::aboutToShow, this, &TfrmPrincipal::AtualizarMenus);
}

void TfrmPrincipal::CriarAcoes()
{
    const TDefinicaoAcao* acoes = TabelaAcoes();
    for (int i = 0; i < QuantidadeAcoes; ++i) {
        const TDefinicaoAcao& d = acoes[i];
        auto* acao = new QAction(QString::fromUtf8(d.Legenda), this);
        acao->setObjectName(QString::fromLatin1(d.Nome));
        if (d.Atalho.key() != Qt::Key_unknown)
            acao->setShortcut(QKeySequence(d.Atalho));
        if (d.Oferta == TOferta::Oculta) {
            acao->setVisible(false);
            acao->setEnabled(false);
        }
        QMenu& menu = Menu(d.Menu);
        if (d.SeparadorAntes)
            menu.addSeparator();
        menu.addAction(acao);
        connect(acao, &QAction::triggered, this, [this, executar = d.Executar] { executar(*this); });
        // The tool buttons follow the actions behind them.
        connect(acao, &QAction::changed, this, &TfrmPrincipal::AtualizarBotoes);
        m_acoes[i] = acao;
    }
    // The pop-up shows only what the selection offers.
    for (QAction* acao : Menu(TMenu::Popup).actions())
        acao->setVisible(false);
}

const TDefinicaoBotao* TfrmPrincipal::TabelaBotoes(int& quantidade)
{
    using A = TAcao;
    using M = TMenu;
    constexpr A SemAcao = A::Quantidade;
    constexpr M SemMenu = M::Quantidade;
    constexpr TDefinicaoBotao Separador{nullptr, nullptr, QStyle::SP_CustomBase, SemAcao, SemMenu};
    static constexpr TDefinicaoBotao tabela[] = {
        {"btnNovo", "Novo", QStyle::SP_FileIcon, SemAcao, M::Novo},
        {"btnAlterar", "Alterar", QStyle::SP_FileDialogDetailedView, A::Alterar, SemMenu},
        {"btnExcluir", "Excluir", QStyle::SP_TrashIcon, A::Excluir, SemMenu},
        Separador,
        {"btnImportarFolha", "Importar Folha", QStyle::SP_DialogOpenButton, A::ImportarFolha, SemMenu},
        {"btnReceber", "Receber", QStyle::SP_ArrowDown, A::Receber, SemMenu},
        {"btnRelatorios", "Relatórios", QStyle::SP_FileDialogContentsView, SemAcao, M::Relatorios},
        Separador,
        {"btnLocalizar", "Localizar", QStyle::SP_FileDialogStart, A::Localizar, SemMenu},
        Separador,
        {"btnAjuda", "Ajuda", QStyle::SP_DialogHelpButton, A::Ajuda, SemMenu},
        Separador,
        {"btnSair", "Sair", QStyle::SP_DialogCloseButton, A::Sair, SemMenu},
    };
    quantidade = static_cast<int>(std::size(tabela));
    return tabela;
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

    int quantidade = 0;
    const TDefinicaoBotao* botoes = TabelaBotoes(quantidade);
    for (int i = 0; i < quantidade; ++i) {
        const TDefinicaoBotao& d = botoes[i];
        if (!d.Nome) {
            m_barra->addSeparator();
            continue;
        }
        auto* b = new QToolButton(m_barra);
        b->setObjectName(QString::fromLatin1(d.Nome));
        b->setText(QString::fromUtf8(d.Legenda));
        b->setToolTip(b->text());
        b->setIcon(style()->standardIcon(d.Figura));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        if (d.Acao != TAcao::Quantidade) {
            QAction& acao = Acao(d.Acao);
            connect(b, &QToolButton::clicked, &acao, &QAction::trigger);
        } else {
            b->setMenu(&Menu(d.Menu));
            b->setPopupMode(QToolButton::InstantPopup);
        }
        m_barra->addWidget(b);
        m_botoes.append({b, d.Acao});
        m_botaoHabilitado.insert(b, true);
    }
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
    rolagem->setFocusPolicy(Qt::NoFocus);  // no Tab stop that shows nothing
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
    // A certificate near its end (or past it) is announced once the window is up.
    QTimer::singleShot(0, this, [] { AvisarValidadeCertificado(); });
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
    Menu(TMenu::Novo).menuAction()->setEnabled(cadastro);
    Habilitar(TAcao::Alterar, cadastro);
    Habilitar(TAcao::Excluir, cadastro);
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
    m_descricao->setText(DescricaoNo(Arvore(), no));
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
    // The node shown (a resolved change shows its link).
    m_descricao->setText(DescricaoNo(Arvore(), NoSelecionado()));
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

bool TfrmPrincipal::Disponivel(TAcao acao) const
{
    switch (Definicao(acao).Oferta) {
    case TOferta::Sempre: return true;
    case TOferta::Oculta: return false;
    // The editing commands work when the frame that carries them edits.
    case TOferta::FrameEmpresa: return m_painel->Frame(TFrameDireito::Empresa).Editavel();
    case TOferta::FrameTrabalhador: return m_painel->Frame(TFrameDireito::Trabalhador).Editavel();
    case TOferta::FrameDoNivel: {
        const TFramePainel* frame = FrameDoNivel(NivelNo(Arvore(), NoSelecionado()));
        return frame && frame->Editavel();
    }
    }
    return false;
}

void TfrmPrincipal::Habilitar(TAcao acao, bool habilitado, const QString& motivo)
{
    QAction& a = Acao(acao);
    const bool ligado = habilitado && Disponivel(acao);
    a.setEnabled(ligado);
    // Off: the hint says why (in the menus, on the tool button and, for its
    // shortcut, in the status bar). On: the caption.
    const QString porque = ligado ? QString() : motivo;
    a.setStatusTip(porque);
    a.setToolTip(porque.isEmpty() ? SemAtalhoDeLetra(Definicao(acao).Legenda) : porque);
}

void TfrmPrincipal::Aplicar(TAcao acao, const TEstadoComando& estado)
{
    Acao(acao).setVisible(estado.Visivel);
    Habilitar(acao, estado.Habilitado, estado.Motivo);
}

void TfrmPrincipal::AtualizarMenus()
{
    const int no = NoSelecionado();
    if (no == 0 || !Arvore().EntradaDoNo(no))
        return;
    m_regras = CalcularRegras(SituacaoSelecao(Arvore(), no, Aba()));
    for (int i = 0; i < QuantidadeAcoes; ++i)
        if (const TRegraAcao regra = TabelaAcoes()[i].Regra)
            Aplicar(static_cast<TAcao>(i), regra(m_regras));
    const TDefinicaoMenu* menus = TabelaMenus();
    for (int i = 0; i < QuantidadeMenus; ++i) {
        if (!menus[i].Regra)
            continue;
        QAction* item = m_menus[i]->menuAction();
        const TEstadoComando estado = menus[i].Regra(m_regras);
        // The pop-up's own "Novo" also shows or hides; the one of "&Arquivo" stays.
        if (menus[i].Pai == TMenu::Popup)
            item->setVisible(estado.Visivel);
        item->setEnabled(estado.Habilitado);
        item->setToolTip(estado.Motivo);
        item->setStatusTip(estado.Motivo);
    }
    AtualizarBotoes();
}

void TfrmPrincipal::MostrarPopup(int no, const QPoint& posicao, bool porTeclado)
{
    if (no == 0)
        return;
    AtualizarMenus();
    QMenu& popup = Menu(TMenu::Popup);
    // Opened from the keyboard, the first command that works is highlighted,
    // so that Return runs it at once.
    QAction* primeira = nullptr;
    if (porTeclado) {
        for (QAction* acao : popup.actions()) {
            if (acao->isVisible() && acao->isEnabled() && !acao->isSeparator()) {
                primeira = acao;
                break;
            }
        }
    }
    popup.popup(posicao, primeira);
    if (primeira)
        popup.setActiveAction(primeira);
}

// ---- Locking -----------------------------------------------------------------------------

void TfrmPrincipal::Bloquear(bool habilitado, bool painelHabilitado)
{
    m_bloqueada = !habilitado;
    m_abas->setEnabled(habilitado);
    m_arvore->setEnabled(habilitado);
    for (QAction* topo : std::as_const(m_acoesTopo))
        topo->setEnabled(habilitado);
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
    for (const TBotaoBarra& b : std::as_const(m_botoes))
        m_botaoHabilitado[b.Botao] = habilitado;
    AtualizarBotoes();
}

void TfrmPrincipal::HabilitarBotoes(bool habilitado, const QStringList& excecoes)
{
    for (const TBotaoBarra& b : std::as_const(m_botoes))
        m_botaoHabilitado[b.Botao] = excecoes.contains(b.Botao->objectName()) ? habilitado : !habilitado;
    AtualizarBotoes();
}

void TfrmPrincipal::HabilitarBotaoExcluir(bool habilitado)
{
    for (const TBotaoBarra& b : std::as_const(m_botoes))
        if (b.Acao == TAcao::Excluir)
            m_botaoHabilitado[b.Botao] = habilitado;
    AtualizarBotoes();
}

void TfrmPrincipal::AtualizarBotoes()
{
    // A button works when the tool bar lets it and the command behind it does;
    // its hint is the command's (the reason, when the command is off).
    for (const TBotaoBarra& b : std::as_const(m_botoes)) {
        bool habilitado = m_botaoHabilitado.value(b.Botao, true);
        QString dica = b.Botao->text();
        if (b.Acao != TAcao::Quantidade) {
            const QAction& acao = Acao(b.Acao);
            habilitado = habilitado && acao.isEnabled();
            if (!acao.isEnabled() && !acao.statusTip().isEmpty())
                dica = acao.statusTip();
        } else if (b.Botao->menu() == &Menu(TMenu::Novo)) {
            habilitado = habilitado && Aba() == TAbaPrincipal::Cadastro;
        }
        b.Botao->setEnabled(habilitado);
        b.Botao->setToolTip(dica);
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
    if (m_bloqueada || !frame || !frame->Editavel() || !Acao(TAcao::Alterar).isEnabled())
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
    if (m_bloqueada || !frame || !frame->Editavel() || !Acao(TAcao::Excluir).isEnabled())
        return;
    frame->ExcluirSelecao();
}

void TfrmPrincipal::ImportarFolha()
{
    // The import's screens are modal by themselves; the window is not locked.
    ::ImportarFolha(this, PedidoArquivoFolha(),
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

void TfrmPrincipal::AbrirRelatorio(void (*comando)(QWidget*))
{
    if (m_bloqueada)
        return;
    Bloquear(false);
    comando(this);
    Bloquear(true);
    MostrarSelecao();
}

void TfrmPrincipal::AbrirDisponiveis(int tipo)
{
    ExecutarBloqueado([this, tipo] { AbrirArquivosDisponiveis(tipo, this, [this] { RecarregarArvore(); }); });
}

void TfrmPrincipal::RestaurarBackup(int modo)
{
    ExecutarBloqueado([this, modo] { TfrmRestaurarBackup(modo, [this] { RecarregarArvore({}); }, this).exec(); });
}

void TfrmPrincipal::ReceberDaTirva()
{
    ExecutarBloqueado([this] {
        m_responsavel->CarregarResponsavel();
        // RA0706 counts what Ferramentas > Carga still offers: not what was imported already.
        ReceberArquivos(m_responsavel->TipoInscricao, m_responsavel->Inscricao.toLongLong(),
                        &ArquivosDisponiveis::Aguardando);
    });
}

void TfrmPrincipal::ImprimirGuiaProcessada()
{
    const EntradaArvore* entrada = Arvore().EntradaDoNo(NoSelecionado());
    if (entrada && !m_bloqueada)
        ComandosRelatorios::ImprimirGuiaProcessada(entrada->Chave(), this);
}

void TfrmPrincipal::AbrirAjuda()
{
    // The page of what the clerk is in: the tab, or a window of this one's.
    QWidget* foco = QApplication::focusWidget();
    Ajuda::Abrir(Ajuda::PaginaDe(foco && foco->window() == this ? foco : this), this);
}

// A shortcut of a command that is off reaches the window: the status bar says why.
void TfrmPrincipal::keyPressEvent(QKeyEvent* evento)
{
    const QKeySequence tecla(evento->keyCombination());
    for (int i = 0; i < QuantidadeAcoes; ++i) {
        const QAction& acao = *m_acoes[i];
        if (acao.shortcut() == tecla && !acao.isEnabled() && !acao.statusTip().isEmpty()) {
            statusBar()->showMessage(SemAtalhoDeLetra(TabelaAcoes()[i].Legenda) + QStringLiteral(": ")
                                         + acao.statusTip(),
                                     10000);
            evento->accept();
            return;
        }
    }
    QMainWindow::keyPressEvent(evento);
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
