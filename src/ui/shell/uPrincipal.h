#pragma once
// The main window: menus, tool bar, the two tabs over the navigation tree,
// the right panel with the entry frames, and the status bar. Creating it
// applies the start-up upgrades of the database under the splash and builds
// the tree; it runs modally until closed. "&Sair" empties the scratch folder
// and ends the connection before closing; closing by the title bar does
// neither.
//
// Selecting a node shows it on the right according to the tab; the enabling
// rules of the pop-up, the actions and the frame's commands come from
// CalcularRegras. Every command is a row of one table (uAcoesPrincipal.h):
// its menus, tool buttons and pop-up items are made from it.

#include <QEventLoop>
#include <array>
#include <QHash>
#include <QSet>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>

#include "navigation/UnArvore.h"
#include "navigation/unRegrasPrincipal.h"
#include "uAcoesPrincipal.h"
#include "uHospedeFrame.h"
#include "uPainelFrames.h"

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QTabBar;
class QToolBar;
class QToolButton;
class TArvoreVisual;
class TComandosMovimento;
class TResponsavel;
class TTrabalhador;

class TfrmPrincipal : public QMainWindow, public THospedeFrame {
    Q_OBJECT
public:
    explicit TfrmPrincipal(QWidget* pai = nullptr);
    ~TfrmPrincipal() override;

    // The main window while it exists (nullptr otherwise).
    static TfrmPrincipal* Instancia();

    // Shows the window application-modal and returns when it closes.
    void ExecutarModal();
    // The exit command.
    void Sair();

    // ---- Operations used by the frames and the other screens ------------------------
    // Enables or disables the tab control, the tree, the seven top menus and
    // the tool-bar area. Enabling also enables the right panel and gives the
    // tree the focus; disabling leaves the panel as the second argument says.
    void Bloquear(bool habilitado, bool painelHabilitado = false) override;
    // Every tool button at once; or all of them the other way round except
    // the ones named (object names of the buttons), which take the state.
    void HabilitarBotoes(bool habilitado) override;
    void HabilitarBotoes(bool habilitado, const QStringList& excecoes);
    void HabilitarBotaoExcluir(bool habilitado) override;
    // Shows the selected node according to the tab, then refreshes the menus.
    void MostrarSelecao() override;
    // The enabling rules for the selected node (nothing without one).
    void AtualizarMenus() override;
    // Reads the payment date again, empties the tree and builds it anew,
    // then selects the first node. False when the build failed.
    bool RecarregarArvore(const TProgressoArvore& progresso = {});
    // "&Atualizar" (F5): the same rebuild, keeping the place: the record that
    // was selected is selected again (or its employer, when it is gone).
    bool AtualizarArvore();

    int NoSelecionado() const override;
    void SelecionarNo(int no, bool expandir = false) override;
    // Shows alone the frame hosted on the right that is that widget.
    void MostrarFrame(TFramePadrao* frame) override;
    TAbaPrincipal Aba() const;
    void MudarAba(TAbaPrincipal aba);

    // Commands that cross from one frame to another.
    void IniciarNovaEmpresa() override;      // "&Arquivo" > "&Novo" > "&Empresa"
    void IniciarNovoTrabalhador() override;  // "&Arquivo" > "&Novo" > "&Trabalhador"
    // The responsible party's frame offers "&Nova Empresa" only while browsing.
    void HabilitarNovaEmpresa(bool habilitado) override;
    void ImportarFolha();           // "&Arquivo" > "&Importar Folha"
    // "&Ferramentas" > "&Carga" > "Instituição Consig&natária " (not silent),
    // and once, silently, when the window is first shown.
    QString AtualizarInstituicoes(bool silencioso);
    void IniciarAlteracao();        // "Al&terar" (F8)
    void ExcluirSelecao();          // "Excl&uir" (F9)
    // "&Localizar": the register search; the node found is selected and expanded.
    void Localizar();
    // The complementary data of a link: the movement tab with the link's
    // node selected. False when the link has no node in the tree.
    bool AbrirDadosComplementares(const TChaveVinculo& chave);

    // Runs a command that opens another window: hourglass, the window
    // locked while it runs and unlocked afterwards, whatever happens inside.
    void ExecutarBloqueado(const std::function<void()>& comando);

    // A command of the window, by its identifier.
    QAction& Acao(TAcao acao) const;
    QMenu& Menu(TMenu menu) const;

    TArvoreVisual& ArvoreVisual() const { return *m_arvore; }
    TPainelFrames& Painel() const { return *m_painel; }
    // The responsible party behind the window state, and the link whose
    // complementary data the movement tab shows.
    TResponsavel& Responsavel() const { return *m_responsavel; }
    TTrabalhador& TrabalhadorComplemento() const { return *m_trabalhadorComplemento; }

    // ---- Window state --------------------------------------------------------------
    QString TextoVersao;           // schema version with its date, for the reports
    QString TipoResponsavel;       // refreshed whenever the root is shown
    QString InscricaoResponsavel;
    QString NomeResponsavel;

protected:
    void closeEvent(QCloseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    // The tables of the commands, the menus and the tool bar.
    static const TDefinicaoAcao* TabelaAcoes();
    static const TDefinicaoMenu* TabelaMenus();
    static const TDefinicaoBotao* TabelaBotoes(int& quantidade);
    static const TDefinicaoAcao& Definicao(TAcao acao);

    void CriarMenus();
    void CriarAcoes();
    void CriarBarraFerramentas();
    void CriarArea();

    // Builds the tree and selects its first node, or the node of the record
    // an entry of the earlier tree showed.
    bool MontarArvore(const TProgressoArvore& progresso, const EntradaArvore* manter = nullptr);
    void AoSelecionar(int no);
    void AoMudarAba();
    void MostrarCadastro(int no);
    void MostrarMovimento(int no);
    // The 990301 question on a pending change; answers the link node to show.
    int ResolverAlteracao(int noAlteracao);
    void RemoverAlteracoes(int noVinculo);
    void MostrarPopup(int no, const QPoint& posicao, bool porTeclado);
    void AtualizarBotoes();
    void Aplicar(TAcao acao, const TEstadoComando& estado);
    void Habilitar(TAcao acao, bool habilitado, const QString& motivo = {});
    bool Disponivel(TAcao acao) const;
    TFramePainel* FrameDoNivel(int nivel) const;
    void Sobre();
    void AbrirSiteTirva();
    void AbrirAjuda();
    // A report or consultation, with the window locked while it is open.
    void AbrirRelatorio(void (*comando)(QWidget*));
    // The files of a kind waiting at the bank.
    void AbrirDisponiveis(int tipo);
    void RestaurarBackup(int modo);
    void ReceberDaTirva();
    void ImprimirGuiaProcessada();
    // A movement command on the selected node, with the window locked meanwhile.
    void ExecutarMovimento(const std::function<void(int no)>& comando);

    QTabBar* m_abas = nullptr;
    TArvoreVisual* m_arvore = nullptr;
    TPainelFrames* m_painel = nullptr;
    QLabel* m_descricao = nullptr;  // the selected node told apart, in the status bar
    QSplitter* m_divisor = nullptr;
    QToolBar* m_barra = nullptr;
    QList<QAction*> m_acoesTopo;  // the seven top menus, by their menu actions
    std::array<QAction*, QuantidadeAcoes> m_acoes{};
    std::array<QMenu*, QuantidadeMenus> m_menus{};
    struct TBotaoBarra {
        QToolButton* Botao;
        TAcao Acao;  // TAcao::Quantidade: a drop-down
    };
    QList<TBotaoBarra> m_botoes;
    QHash<QToolButton*, bool> m_botaoHabilitado;  // HabilitarBotoes' own state
    TRegrasSelecao m_regras;

    std::unique_ptr<TResponsavel> m_responsavel;
    std::unique_ptr<TTrabalhador> m_trabalhadorComplemento;
    std::unique_ptr<TComandosMovimento> m_comandosMovimento;

    QEventLoop m_laco;
    bool m_mostrando = false;  // guards MostrarSelecao against itself
    // Locked: an edit or another window is under way. The shortcuts of the
    // editing commands (F8, F9) still reach their actions, so the commands
    // themselves refuse to start.
    bool m_bloqueada = false;
    bool m_mostrada = false;
};
