#include "uBackup.h"
#include "uEntrada.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "navigation/unConfiguracao.h"
#include "registry/unTResponsavel.h"
#include "uAplicacao.h"
#include "uControlesEdicao.h"
#include "uImportacaoFolha.h"
#include "uImportacaoIndice.h"
#include "uResponsavel.h"

namespace {

// One option of the window, in a group a clerk works as a group of choices:
// the arrows choose the option before or after it (round the group), Tab
// enters the group at the chosen option alone, and Enter takes the chosen
// option (it reaches "&Avançar", the default button). Qt's own arrows only
// move the keyboard, and choose only when they start from the chosen option.
class TOpcao : public QRadioButton {
public:
    TOpcao(const QString& texto, const QString& nome, QWidget* pai) : QRadioButton(texto, pai)
    {
        setObjectName(nome);
        AjustarParada(false);
        connect(this, &QAbstractButton::toggled, this, &TOpcao::AjustarParada);
    }

protected:
    void keyPressEvent(QKeyEvent* evento) override
    {
        const int passo = Passo(evento);
        if (passo == 0) {
            QRadioButton::keyPressEvent(evento);
            return;
        }
        evento->accept();
        if (QRadioButton* vizinha = Vizinha(passo)) {
            vizinha->setChecked(true);
            vizinha->setFocus(passo > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        }
    }

private:
    static int Passo(const QKeyEvent* evento)
    {
        if (evento->modifiers() & ~Qt::KeypadModifier)
            return 0;
        switch (evento->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left: return -1;
        case Qt::Key_Down:
        case Qt::Key_Right: return 1;
        default: return 0;
        }
    }

    // The next option that can be chosen, in the order they are shown.
    QRadioButton* Vizinha(int passo) const
    {
        QList<QRadioButton*> opcoes;
        for (QRadioButton* opcao : parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            if (opcao == this || (opcao->isEnabled() && opcao->isVisibleTo(parentWidget())))
                opcoes << opcao;
        const qsizetype n = opcoes.size();
        if (n < 2)
            return nullptr;
        return opcoes.at((opcoes.indexOf(this) + passo + n) % n);
    }

    // Only the chosen option is a stop of Tab; a click reaches any.
    void AjustarParada(bool escolhida) { setFocusPolicy(escolhida ? Qt::StrongFocus : Qt::ClickFocus); }
};

}  // namespace

TfrmEntrada::TfrmEntrada(QWidget* pai) : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmEntrada"));
    setWindowTitle(TituloSistema);
    setModal(true);
    TAplicacao::PrepararInterface();

    auto* figura = new QLabel(this);
    figura->setObjectName(QStringLiteral("imgEntrada"));
    figura->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    figura->setAlignment(Qt::AlignTop);
    auto* texto1 = new QLabel(
        QStringLiteral("Esta é a primeira vez que o sistema está sendo executado. Para continuar\n"
                       "é necessário que os dados do responsável sejam cadastrados."),
        this);
    texto1->setObjectName(QStringLiteral("lblTexto"));
    auto* texto2 = new QLabel(QStringLiteral("Você pode optar por importar os dados de uma folha de pagamento ou\n"
                                             "cadastrá-los através de formulário, ou restaurar Backup da base.\n"
                                             "Para importar a folha, carregue antes o pacote de índices do FGTS."),
                              this);
    texto2->setObjectName(QStringLiteral("lblTexto2"));

    m_opcoes = new QGroupBox(QStringLiteral("Escolha uma das Opções"), this);
    QGroupBox* opcoes = m_opcoes;
    opcoes->setObjectName(QStringLiteral("grpOpcoes"));
    rbCarregarIndices =
        new TOpcao(QStringLiteral("Carregar Pacote de Índices"), QStringLiteral("rbCarregarIndices"), opcoes);
    rbImportarFolha =
        new TOpcao(QStringLiteral("Importar Folha de Pagamento"), QStringLiteral("rbImportarFolha"), opcoes);
    rbCadastrarResponsavel =
        new TOpcao(QStringLiteral("Cadastrar Responsável"), QStringLiteral("rbCadastrarResponsavel"), opcoes);
    rbRestaurarBackup = new TOpcao(QStringLiteral("Restaurar Backup"), QStringLiteral("rbRestaurarBackup"), opcoes);
    rbRestaurarBackupAntigo =
        new TOpcao(QStringLiteral("Restaurar Backup versão 1.3.3"), QStringLiteral("rbRestaurarBackupAntigo"), opcoes);
    EscolherOpcaoInicial();
    auto* listaOpcoes = new QVBoxLayout(opcoes);
    for (QRadioButton* opcao :
         {rbCarregarIndices, rbImportarFolha, rbCadastrarResponsavel, rbRestaurarBackup, rbRestaurarBackupAntigo})
        listaOpcoes->addWidget(opcao);

    // "&Avançar" is the default button: Enter from an option or a field
    // takes it. A button that has the keyboard takes Enter itself and is
    // drawn as the default meanwhile, so Enter presses the button drawn so.
    m_voltar = new QPushButton(QStringLiteral("&Voltar"), this);
    m_voltar->setObjectName(QStringLiteral("btnVoltar"));
    m_voltar->setAutoDefault(true);
    m_voltar->setVisible(false);
    m_avancar = new QPushButton(QStringLiteral("&Avançar"), this);
    m_avancar->setObjectName(QStringLiteral("btnAvancar"));
    m_avancar->setDefault(true);
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cancelar->setObjectName(QStringLiteral("btnCancelar"));
    m_cancelar->setAutoDefault(true);
    connect(m_voltar, &QPushButton::clicked, this, &TfrmEntrada::Voltar);
    connect(m_avancar, &QPushButton::clicked, this, &TfrmEntrada::Avancar);
    connect(m_cancelar, &QPushButton::clicked, this, &TfrmEntrada::reject);

    auto* textos = new QVBoxLayout;
    textos->addWidget(texto1);
    textos->addWidget(texto2);
    auto* topo = new QHBoxLayout;
    topo->addWidget(figura);
    topo->addLayout(textos, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_voltar);
    botoes->addWidget(m_avancar);
    botoes->addWidget(m_cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("layoutEntrada"));
    layout->addLayout(topo);
    layout->addWidget(opcoes);
    layout->addLayout(botoes);
}

TfrmEntrada::~TfrmEntrada() = default;

namespace {

// No index edition is loaded (the date the program holds follows the database).
bool SemEdicaoIndices()
{
    return !(Sistema::DataEdital > 0);
}

}  // namespace

void TfrmEntrada::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (m_frame)
        m_frame->setVisible(false);
    m_opcoes->setVisible(true);
    m_voltar->setVisible(false);
    Dimensionar(AlturaOpcoes);
    m_avancar->setFocus(Qt::OtherFocusReason);
}

void TfrmEntrada::Dimensionar(int altura)
{
    // Never shorter than its contents need: with larger fonts every option
    // stays whole in sight.
    QSize tamanho(sizeHint().width(), std::max(altura, minimumSizeHint().height()));
    if (const QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen())
        tamanho = tamanho.boundedTo(tela->availableGeometry().size());
    setFixedSize(tamanho);
    Centralizar();
}

void TfrmEntrada::Centralizar()
{
    if (const QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

void TfrmEntrada::keyPressEvent(QKeyEvent* evento)
{
    // Escape closes the window, but never silently over a typed responsible party.
    const bool digitado = m_frame && m_frame->isVisible() && m_frame->Alterado();
    if (evento->key() == Qt::Key_Escape && digitado) {
        if (m_frame->Confirmar(QStringLiteral("0610"), TBotao::Nao) != TBotao::Sim) {
            evento->accept();
            return;
        }
        m_saidaConfirmada = true;  // one question is enough
    }
    QDialog::keyPressEvent(evento);
    m_saidaConfirmada = false;
}

void TfrmEntrada::reject()
{
    // Closing this window ends the program: never on a slip of the hand.
    if (!m_saidaConfirmada
        && Utilitarios().ShowMessage(QStringLiteral("000702"), TTipoMensagem::Confirmacao,
                                     TBotoes{TBotao::Sim, TBotao::Nao}, TBotao::Nao)
               != TBotao::Sim)
        return;
    QDialog::reject();
}

void TfrmEntrada::EscolherOpcaoInicial()
{
    if (SemEdicaoIndices())
        rbCarregarIndices->setChecked(true);
    else
        rbImportarFolha->setChecked(true);
}

void TfrmEntrada::CarregarIndices()
{
    setEnabled(false);
    TfrmImportacaoIndice::Executar(this);
    setEnabled(true);
    // Loaded: the payroll is the next step.
    if (!SemEdicaoIndices())
        rbImportarFolha->setChecked(true);
    m_avancar->setFocus(Qt::OtherFocusReason);
}

void TfrmEntrada::Avancar()
{
    if (rbCarregarIndices->isChecked()) {
        CarregarIndices();
        return;
    }
    if (rbImportarFolha->isChecked()) {
        ImportarFolha();
        return;
    }
    if (rbRestaurarBackup->isChecked() || rbRestaurarBackupAntigo->isChecked()) {
        // No main window yet: the restore rebuilds only the tree model it will show.
        TfrmRestaurarBackup restaurar(rbRestaurarBackup->isChecked() ? 0 : 1, [] { Arvore().Montar(); }, this);
        if (restaurar.exec() == QDialog::Accepted)
            accept();
        return;
    }
    if (!rbCadastrarResponsavel->isChecked())
        return;
    if (m_frame && !m_frame->isHidden())
        SalvarResponsavel();
    else
        MostrarFrame();
}

void TfrmEntrada::ImportarFolha()
{
    // Without an index edition every collection date is refused: say so
    // before the file is chosen, and point to the option that loads it.
    if (SemEdicaoIndices()) {
        Utilitarios().ShowMessage(QStringLiteral("000701"), TTipoMensagem::Informacao, TBotoes{TBotao::OK},
                                  TBotao::OK);
        rbCarregarIndices->setChecked(true);
        m_avancar->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The register the import fills is the one the main window builds its tree from.
    setEnabled(false);
    const bool importou = ::ImportarFolha(
        this, PedidoArquivoFolha(),
        [](const TProgressoArvore& progresso) { return Arvore().Montar(progresso); });
    setEnabled(true);
    if (importou)
        accept();
}

void TfrmEntrada::MostrarFrame()
{
    const bool primeiraVez = !m_frame;
    if (primeiraVez) {
        m_frame = new TfrmResponsavel(std::make_unique<TResponsavel>(), this);
        m_frame->OcultarBotoes();
        m_frame->PreencherUF();
        static_cast<QVBoxLayout*>(layout())->insertWidget(2, m_frame, 1);
        // From the last field on to the buttons, "&Avançar" first.
        QWidget::setTabOrder(m_frame->edEmail, m_avancar);
        QWidget::setTabOrder(m_avancar, m_cancelar);
        QWidget::setTabOrder(m_cancelar, m_voltar);
        // The frame's own default ("&Nova Empresa", hidden here) made itself
        // the window's when it was made: Enter belongs to "&Avançar".
        m_avancar->setDefault(true);
    }
    // The frame takes the place of the options ("&Voltar" brings them back).
    m_opcoes->setVisible(false);
    m_voltar->setVisible(true);
    m_frame->setVisible(true);
    // What was typed before "&Voltar" stays for the next try; the keyboard
    // goes back to the form's first field either way.
    if (primeiraVez) {
        Sistema::ModoEdicao = 0;
        m_frame->IniciarAlteracao();
    } else {
        m_frame->FocarCampo(m_frame->cbTipo);
    }
    Dimensionar(AlturaFormulario);
}

void TfrmEntrada::Voltar()
{
    if (m_frame)
        m_frame->setVisible(false);
    m_opcoes->setVisible(true);
    m_voltar->setVisible(false);
    Dimensionar(AlturaOpcoes);
    m_avancar->setFocus(Qt::OtherFocusReason);
}

void TfrmEntrada::SalvarResponsavel()
{
    // Nothing is stored before every rule holds.
    if (!m_frame->Validar())
        return;
    if (m_frame->Confirmar(QStringLiteral("0035"), TBotao::Sim) != TBotao::Sim)
        return;
    Sistema::ModoEdicao = 0;
    if (!m_frame->Gravar()) {
        m_frame->MostrarErro(CodigoErroBanco);
        return;
    }
    Sistema::ModoEdicao = 2;
    Utilitarios().ShowSaveResult(m_frame->Prefixo, TResultadoGravacao::Inclusao);
    accept();
}
