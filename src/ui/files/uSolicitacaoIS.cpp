#include "uSolicitacaoIS.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "base/unMensagem.h"
#include "base/unUtilitarios.h"
#include "navigation/UnArvore.h"
#include "registry/unEmpresa.h"
#include "uCursorEspera.h"
#include "uIconesArvore.h"
#include "uProgImporta.h"
#include "uSortStringGrid.h"

namespace {

enum ColunaEmpresa { ColInscricao = 0, ColRazaoSocial = 1, ColTipo = 2, ColNumero = 3 };
enum ColunaTrabalhador { ColEstado = 0, ColPIS = 1, ColNome = 2, ColAdmissao = 3, ColCategoria = 4 };

void Informar(const QString& codigo)
{
    Utilitarios().ShowMessage(codigo, TTipoMensagem::Informacao, {TBotao::OK}, TBotao::OK);
}

TSortStringGrid* NovaGrade(const QStringList& titulos, QWidget* pai)
{
    auto* grade = new TSortStringGrid(pai);
    grade->setColumnCount(static_cast<int>(titulos.size()));
    grade->setHorizontalHeaderLabels(titulos);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grade->setTabKeyNavigation(false);  // Tab goes on to the buttons, never cell by cell
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setStretchLastSection(false);
    return grade;
}

QString TextoInscricao(int tipo, qint64 numero)
{
    const QString digitos = QString::number(numero).rightJustified(14, QLatin1Char('0'));
    return tipo == 1 ? Utilitarios().FormatarCNPJ(digitos) : QString::number(numero);
}

QString TextoAdmissao(const QString& ddmmyyyy)
{
    return ddmmyyyy.left(2) + QLatin1Char('/') + ddmmyyyy.mid(2, 2) + QLatin1Char('/') + ddmmyyyy.mid(4, 4);
}

void AcrescentarEmpresa(TSortStringGrid* grade, int tipo, qint64 numero, const QString& nome)
{
    const int linha = grade->rowCount();
    grade->insertRow(linha);
    grade->DefinirCelula(ColInscricao, linha, TextoInscricao(tipo, numero));
    grade->DefinirCelula(ColRazaoSocial, linha, nome);
    grade->DefinirCelula(ColTipo, linha, QString::number(tipo));
    grade->DefinirCelula(ColNumero, linha, QString::number(numero));
}

QList<int> LinhasMarcadas(const TSortStringGrid* grade, bool todas)
{
    QList<int> linhas;
    for (int i = 0; i < grade->rowCount(); ++i)
        if (todas || (grade->item(i, 0) && grade->item(i, 0)->isSelected()))
            linhas << i;
    return linhas;
}

int IconeEstado(int estado)
{
    switch (estado) {
    case 1: return IconeArvore::VinculoParticipando;
    case 2: return IconeArvore::VinculoFechado;
    case 3: return IconeArvore::VinculoGuiaProcessada;
    default: return IconeArvore::Vinculo;
    }
}

void MostrarVinculos(TSortStringGrid* grade, const QList<TSolicitacaoSaldoRecisorio::TVinculoSolicitacao>& vinculos)
{
    grade->setRowCount(0);
    for (const auto& v : vinculos) {
        const int linha = grade->rowCount();
        grade->insertRow(linha);
        auto* icone = new QTableWidgetItem(IconeNoArvore(IconeEstado(v.EstadoMovimento)), QString());
        grade->setItem(linha, ColEstado, icone);
        grade->DefinirCelula(ColPIS, linha, Utilitarios().FormatarPIS(v.Registro.PIS));
        grade->DefinirCelula(ColNome, linha, v.Registro.NomeEmpregado);
        grade->DefinirCelula(ColAdmissao, linha, TextoAdmissao(v.Registro.Admissao));
        grade->DefinirCelula(ColCategoria, linha, v.Registro.Categoria);
    }
}

}  // namespace

TfrmSolicitacaoIS::TfrmSolicitacaoIS(QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmSolicitacaoIS"));
    setWindowTitle(QStringLiteral("Solicitação de Arquivo de Saldo Rescisório"));
    resize(795, 332);
    Executor = ExecutorProgresso(this);
    MontarTela();
}

TfrmSolicitacaoIS::~TfrmSolicitacaoIS() = default;

void TfrmSolicitacaoIS::MontarTela()
{
    auto* layout = new QVBoxLayout(this);
    m_abas = new QTabWidget(this);
    m_abas->addTab(MontarAbaEmpresa(), QStringLiteral("Empresa"));
    m_abas->addTab(MontarAbaTrabalhador(), QStringLiteral("Trabalhador"));
    connect(m_abas, &QTabWidget::currentChanged, this, &TfrmSolicitacaoIS::AoTrocarAba);
    layout->addWidget(m_abas);
    auto* barra = new QHBoxLayout;
    barra->addStretch();
    m_btnSolicitar = new QPushButton(QStringLiteral("&Solicitar"), this);
    m_btnSolicitar->setObjectName(QStringLiteral("btnSolicitar"));
    m_btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    m_btnFechar->setObjectName(QStringLiteral("btnFechar"));
    connect(m_btnSolicitar, &QPushButton::clicked, this, &TfrmSolicitacaoIS::Solicitar);
    connect(m_btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton* botao : {m_btnSolicitar, m_btnFechar})
        botao->setAutoDefault(false);
    barra->addWidget(m_btnSolicitar);
    barra->addWidget(m_btnFechar);
    layout->addLayout(barra);
    for (TSortStringGrid* grade : {m_empDisponiveis, m_empSelecionadas, m_trabDisponiveis, m_trabSelecionados})
        grade->installEventFilter(this);
    // The window opens on its first list, not on the tabs.
    m_empDisponiveis->setFocus();
}

namespace {

// Four buttons between two grids, as the screen uses them twice.
QVBoxLayout* BotoesMover(QWidget* pai, const QString& objeto, const QStringList& dicas,
                         const QList<std::function<void()>>& acoes)
{
    auto* coluna = new QVBoxLayout;
    coluna->addStretch();
    const QStringList textos{QStringLiteral(">"), QStringLiteral(">>"), QStringLiteral("<"), QStringLiteral("<<")};
    const QStringList nomes{QStringLiteral("btnSeleciona"), QStringLiteral("btnSelecionaTodos"),
                            QStringLiteral("btnDesfaz"), QStringLiteral("btnDesfazTodos")};
    for (int i = 0; i < 4; ++i) {
        auto* botao = new QPushButton(textos[i], pai);
        botao->setObjectName(nomes[i] + objeto);
        botao->setToolTip(dicas[i]);
        botao->setFixedWidth(40);
        // Pressed only on purpose (Space or Enter on it, a click), never as
        // the window's default by an Enter typed in a list.
        botao->setAutoDefault(false);
        QObject::connect(botao, &QPushButton::clicked, pai, acoes[i]);
        coluna->addWidget(botao);
    }
    coluna->addStretch();
    return coluna;
}

// Rows dragged from one grid of a pair and dropped on the other move as the
// buttons move them; the grids never take the dragged cells themselves.
class TArrastoEntreGrades : public QObject {
public:
    TArrastoEntreGrades(TSortStringGrid* disponiveis, TSortStringGrid* selecionadas, std::function<void(bool)> mover)
        : QObject(disponiveis), m_disponiveis(disponiveis), m_selecionadas(selecionadas), m_mover(std::move(mover))
    {
        for (TSortStringGrid* g : {disponiveis, selecionadas}) {
            g->setDragEnabled(true);
            g->setDragDropMode(QAbstractItemView::DragDrop);
            g->setDefaultDropAction(Qt::MoveAction);
            g->viewport()->setAcceptDrops(true);
            g->viewport()->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        const bool paraSelecionadas = alvo == m_selecionadas->viewport();
        TSortStringGrid* origemEsperada = paraSelecionadas ? m_disponiveis : m_selecionadas;
        switch (evento->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* arrasto = static_cast<QDropEvent*>(evento);
            if (arrasto->source() == origemEsperada)
                arrasto->acceptProposedAction();
            else
                arrasto->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* soltura = static_cast<QDropEvent*>(evento);
            if (soltura->source() == origemEsperada) {
                m_mover(paraSelecionadas);
                soltura->setDropAction(Qt::IgnoreAction);
                soltura->accept();
            }
            return true;
        }
        default:
            return false;
        }
    }

private:
    TSortStringGrid* m_disponiveis;
    TSortStringGrid* m_selecionadas;
    std::function<void(bool)> m_mover;
};

// Tab walks the pair as it stands on screen: the left grid, the four
// buttons between, then the right grid.
void OrdemDeTabulacao(QWidget* pai, TSortStringGrid* disponiveis, const QString& objeto, TSortStringGrid* selecionadas)
{
    QWidget* anterior = disponiveis;
    for (const char* nome : {"btnSeleciona", "btnSelecionaTodos", "btnDesfaz", "btnDesfazTodos"}) {
        if (auto* botao = pai->findChild<QPushButton*>(QString::fromLatin1(nome) + objeto)) {
            QWidget::setTabOrder(anterior, botao);
            anterior = botao;
        }
    }
    QWidget::setTabOrder(anterior, selecionadas);
}

void PermitirArrastar(TSortStringGrid* disponiveis, TSortStringGrid* selecionadas, std::function<void(bool)> mover)
{
    new TArrastoEntreGrades(disponiveis, selecionadas, std::move(mover));  // owned by the grid
}

QVBoxLayout* Lista(const QString& titulo, TSortStringGrid* grade)
{
    auto* caixa = new QVBoxLayout;
    caixa->addWidget(new QLabel(titulo));
    caixa->addWidget(grade);
    return caixa;
}

}  // namespace

QWidget* TfrmSolicitacaoIS::MontarAbaEmpresa()
{
    auto* pagina = new QWidget(this);
    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(new QLabel(QStringLiteral("Para selecionar, clique na empresa desejada e arraste-a para a lista "
                                                "ao lado ou utilize os botões."),
                                 pagina));
    const QStringList titulos{QStringLiteral("Inscrição"), QStringLiteral("Razão Social"), QStringLiteral("Tipo"),
                              QStringLiteral("Número")};
    m_empDisponiveis = NovaGrade(titulos, pagina);
    m_empDisponiveis->setObjectName(QStringLiteral("grdEmpDisponiveis"));
    m_empSelecionadas = NovaGrade(titulos, pagina);
    m_empSelecionadas->setObjectName(QStringLiteral("grdEmpSelecionadas"));
    for (TSortStringGrid* g : {m_empDisponiveis, m_empSelecionadas}) {
        g->setColumnHidden(ColTipo, true);
        g->setColumnHidden(ColNumero, true);
        g->setColumnWidth(ColInscricao, 140);
        g->horizontalHeader()->setSectionResizeMode(ColRazaoSocial, QHeaderView::Stretch);
    }
    auto* linha = new QHBoxLayout;
    linha->addLayout(Lista(QStringLiteral("Disponíveis"), m_empDisponiveis));
    linha->addLayout(BotoesMover(pagina, QStringLiteral("Empresa"),
                                 {QStringLiteral("Seleciona Empresa"), QStringLiteral("Seleciona todas as empresas"),
                                  QStringLiteral("Desfaz a seleção da empresa"),
                                  QStringLiteral("Desfaz a seleção de todas as empresas")},
                                 {[this] { MoverEmpresas(false, true); }, [this] { MoverEmpresas(true, true); },
                                  [this] { MoverEmpresas(false, false); }, [this] { MoverEmpresas(true, false); }}));
    linha->addLayout(Lista(QStringLiteral("Selecionadas"), m_empSelecionadas));
    layout->addLayout(linha);
    OrdemDeTabulacao(pagina, m_empDisponiveis, QStringLiteral("Empresa"), m_empSelecionadas);
    PermitirArrastar(m_empDisponiveis, m_empSelecionadas, [this](bool selecionar) { MoverEmpresas(false, selecionar); });
    connect(m_empDisponiveis, &QTableWidget::cellDoubleClicked, this, [this] { MoverEmpresas(false, true); });
    connect(m_empSelecionadas, &QTableWidget::cellDoubleClicked, this, [this] { MoverEmpresas(false, false); });
    return pagina;
}

QWidget* TfrmSolicitacaoIS::MontarAbaTrabalhador()
{
    auto* pagina = new QWidget(this);
    auto* layout = new QVBoxLayout(pagina);
    auto* dados = new QGroupBox(QStringLiteral(" Dados da Empresa "), pagina);
    auto* campos = new QHBoxLayout(dados);
    m_edtInscricao = new QLineEdit(dados);
    m_edtInscricao->setObjectName(QStringLiteral("edtInscricao"));
    m_edtRazaoSocial = new QLineEdit(dados);
    m_edtRazaoSocial->setObjectName(QStringLiteral("edtRazaoSocial"));
    for (QLineEdit* e : {m_edtInscricao, m_edtRazaoSocial}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);  // shown, not typed in: Tab passes them by
    }
    campos->addWidget(new QLabel(QStringLiteral("Inscrição"), dados));
    campos->addWidget(m_edtInscricao, 1);
    campos->addWidget(new QLabel(QStringLiteral("Razão Social"), dados));
    campos->addWidget(m_edtRazaoSocial, 3);
    layout->addWidget(dados);
    layout->addWidget(new QLabel(QStringLiteral("Para selecionar, clique no trabalhador desejado e arraste-o para a "
                                                "lista ao lado ou utilize os botões."),
                                 pagina));
    const QStringList titulos{QString(), QStringLiteral("PIS/PASEP"), QStringLiteral("Nome"), QStringLiteral("Admissão"),
                              QStringLiteral("Categoria")};
    m_trabDisponiveis = NovaGrade(titulos, pagina);
    m_trabDisponiveis->setObjectName(QStringLiteral("grdTrabDisponiveis"));
    m_trabSelecionados = NovaGrade(titulos, pagina);
    m_trabSelecionados->setObjectName(QStringLiteral("grdTrabSelecionados"));
    for (TSortStringGrid* g : {m_trabDisponiveis, m_trabSelecionados}) {
        g->OrdenarAoClicar = false;  // the lists keep the order of the selected employer's data
        g->setColumnHidden(ColCategoria, true);
        g->setColumnWidth(ColEstado, 24);
        g->setColumnWidth(ColPIS, 115);
        g->setColumnWidth(ColAdmissao, 80);
        g->horizontalHeader()->setSectionResizeMode(ColNome, QHeaderView::Stretch);
    }
    auto* linha = new QHBoxLayout;
    linha->addLayout(Lista(QStringLiteral("Disponíveis"), m_trabDisponiveis));
    linha->addLayout(BotoesMover(pagina, QStringLiteral("Trabalhador"),
                                 {QStringLiteral("Seleciona Trabalhador"),
                                  QStringLiteral("Seleciona todos os trabalhadores"),
                                  QStringLiteral("Desfaz a seleção do trabalhador"),
                                  QStringLiteral("Desfaz a seleção de todos os trabalhadores")},
                                 {[this] { MoverTrabalhadores(false, true); }, [this] { MoverTrabalhadores(true, true); },
                                  [this] { MoverTrabalhadores(false, false); },
                                  [this] { MoverTrabalhadores(true, false); }}));
    linha->addLayout(Lista(QStringLiteral("Selecionados"), m_trabSelecionados));
    layout->addLayout(linha);
    OrdemDeTabulacao(pagina, m_trabDisponiveis, QStringLiteral("Trabalhador"), m_trabSelecionados);
    PermitirArrastar(m_trabDisponiveis, m_trabSelecionados,
                     [this](bool selecionar) { MoverTrabalhadores(false, selecionar); });
    connect(m_trabDisponiveis, &QTableWidget::cellDoubleClicked, this, [this] { MoverTrabalhadores(false, true); });
    connect(m_trabSelecionados, &QTableWidget::cellDoubleClicked, this, [this] { MoverTrabalhadores(false, false); });
    return pagina;
}

bool TfrmSolicitacaoIS::Preparar()
{
    TEmpresa empresas;
    empresas.ListarComVinculos();
    m_empDisponiveis->setRowCount(0);
    for (empresas.Primeiro(); !empresas.FimDados(); empresas.Proximo()) {
        empresas.CarregarAtual();
        AcrescentarEmpresa(m_empDisponiveis, empresas.ObterTipoInscricao(), empresas.Inscricao.toLongLong(),
                           empresas.RazaoSocial.trimmed());
    }
    Realcar(m_empDisponiveis, 0);
    return m_empDisponiveis->rowCount() > 0;
}

TfrmSolicitacaoIS::TEmpresaSelecionada* TfrmSolicitacaoIS::EmpresaSelecionada(int tipo, qint64 numero)
{
    for (TEmpresaSelecionada& e : TarrEmpresa)
        if (e.Tipo == tipo && e.Numero == numero)
            return &e;
    return nullptr;
}

void TfrmSolicitacaoIS::MoverEmpresas(bool todas, bool selecionar)
{
    TSortStringGrid* origem = selecionar ? m_empDisponiveis : m_empSelecionadas;
    TSortStringGrid* destino = selecionar ? m_empSelecionadas : m_empDisponiveis;
    const QList<int> linhas = LinhasMarcadas(origem, todas);
    for (const int linha : linhas)
        AcrescentarEmpresa(destino, origem->Celula(ColTipo, linha).toInt(),
                           origem->Celula(ColNumero, linha).toLongLong(), origem->Celula(ColRazaoSocial, linha));
    for (auto it = linhas.crbegin(); it != linhas.crend(); ++it)
        origem->removeRow(*it);
    destino->clearSelection();
    if (!linhas.isEmpty())
        Realcar(origem, linhas.first());
    SincronizarEmpresas();
}

void TfrmSolicitacaoIS::SincronizarEmpresas()
{
    // The list follows the grid: new employers come in, released ones go (with their workers).
    QList<TEmpresaSelecionada> novas;
    for (int i = 0; i < m_empSelecionadas->rowCount(); ++i) {
        const int tipo = m_empSelecionadas->Celula(ColTipo, i).toInt();
        const qint64 numero = m_empSelecionadas->Celula(ColNumero, i).toLongLong();
        if (TEmpresaSelecionada* existente = EmpresaSelecionada(tipo, numero)) {
            novas << *existente;
        } else {
            TEmpresaSelecionada e;
            e.Tipo = tipo;
            e.Numero = numero;
            e.Nome = m_empSelecionadas->Celula(ColRazaoSocial, i);
            novas << e;
        }
    }
    TarrEmpresa = novas;
    m_empresaEditada = -1;
}

void TfrmSolicitacaoIS::CriarTrabalhadores(TEmpresaSelecionada& empresa)
{
    if (empresa.Criada)
        return;
    empresa.Selecionados = TSolicitacaoSaldoRecisorio::VinculosEmpresa(empresa.Tipo, empresa.Numero);
    empresa.Disponiveis.clear();
    empresa.Criada = true;
}

void TfrmSolicitacaoIS::AoTrocarAba(int indice)
{
    if (indice == m_abaAtual)
        return;
    if (m_abaAtual == 0) {
        const QList<int> marcadas = LinhasMarcadas(m_empSelecionadas, false);
        QString recusa;
        int empresa = -1;
        if (marcadas.isEmpty())
            recusa = QStringLiteral("SS0116");
        else if (marcadas.size() > 1)
            recusa = QStringLiteral("SS0403");
        else {
            const int tipo = m_empSelecionadas->Celula(ColTipo, marcadas.first()).toInt();
            const qint64 numero = m_empSelecionadas->Celula(ColNumero, marcadas.first()).toLongLong();
            for (int i = 0; i < TarrEmpresa.size(); ++i)
                if (TarrEmpresa[i].Tipo == tipo && TarrEmpresa[i].Numero == numero)
                    empresa = i;
            if (empresa >= 0) {
                const CursorEspera cursor;
                CriarTrabalhadores(TarrEmpresa[empresa]);
            }
            if (empresa < 0 || (TarrEmpresa[empresa].Selecionados.isEmpty() && TarrEmpresa[empresa].Disponiveis.isEmpty()))
                recusa = QStringLiteral("SS0350");
        }
        if (!recusa.isEmpty()) {
            const QSignalBlocker bloqueio(m_abas);
            m_abas->setCurrentIndex(0);
            Informar(recusa);
            return;
        }
        m_empresaEditada = empresa;
        MostrarTrabalhadores();
    }
    m_abaAtual = indice;
    // The keyboard on the tab's list that has rows (an empty list shows
    // nothing of it): the left one, else the right one.
    TSortStringGrid* esquerda = indice == 0 ? m_empDisponiveis : m_trabDisponiveis;
    TSortStringGrid* direita = indice == 0 ? m_empSelecionadas : m_trabSelecionados;
    (esquerda->rowCount() > 0 || direita->rowCount() == 0 ? esquerda : direita)->setFocus(Qt::TabFocusReason);
}

void TfrmSolicitacaoIS::MostrarTrabalhadores()
{
    if (m_empresaEditada < 0 || m_empresaEditada >= TarrEmpresa.size())
        return;
    const TEmpresaSelecionada& e = TarrEmpresa[m_empresaEditada];
    m_edtInscricao->setText(TextoInscricao(e.Tipo, e.Numero));
    m_edtRazaoSocial->setText(e.Nome);
    MostrarVinculos(m_trabDisponiveis, e.Disponiveis);
    MostrarVinculos(m_trabSelecionados, e.Selecionados);
}

void TfrmSolicitacaoIS::MoverTrabalhadores(bool todos, bool selecionar)
{
    if (m_empresaEditada < 0 || m_empresaEditada >= TarrEmpresa.size())
        return;
    TEmpresaSelecionada& e = TarrEmpresa[m_empresaEditada];
    auto& origem = selecionar ? e.Disponiveis : e.Selecionados;
    auto& destino = selecionar ? e.Selecionados : e.Disponiveis;
    const QList<int> linhas = LinhasMarcadas(selecionar ? m_trabDisponiveis : m_trabSelecionados, todos);
    for (const int linha : linhas)
        if (linha < origem.size())
            destino << origem[linha];
    for (auto it = linhas.crbegin(); it != linhas.crend(); ++it)
        if (*it < origem.size())
            origem.removeAt(*it);
    MostrarTrabalhadores();
    if (!linhas.isEmpty())
        Realcar(selecionar ? m_trabDisponiveis : m_trabSelecionados, linhas.first());
}

void TfrmSolicitacaoIS::Realcar(TSortStringGrid* grade, int linha)
{
    const int linhas = grade->rowCount();
    if (linhas == 0)
        return;
    linha = std::clamp(linha, 0, linhas - 1);
    // The row alone, whatever keys are held (Ctrl held for Ctrl+Tab would
    // otherwise add to the selection or take the row out of it).
    grade->setCurrentCell(linha, grade->currentColumn() >= 0 ? grade->currentColumn() : 1,
                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool TfrmSolicitacaoIS::MoverDaGrade(const TSortStringGrid* grade)
{
    if (grade == m_empDisponiveis || grade == m_empSelecionadas)
        MoverEmpresas(false, grade == m_empDisponiveis);
    else if (grade == m_trabDisponiveis || grade == m_trabSelecionados)
        MoverTrabalhadores(false, grade == m_trabDisponiveis);
    else
        return false;
    return true;
}

bool TfrmSolicitacaoIS::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* grade = qobject_cast<TSortStringGrid*>(objeto);
    if (grade && evento->type() == QEvent::FocusIn && grade->selectedItems().isEmpty()) {
        // Reached from the keyboard, a list shows which row the buttons take.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        if (motivo != Qt::MouseFocusReason && motivo != Qt::PopupFocusReason)
            Realcar(grade, grade->currentRow());
    } else if (grade && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        const bool enter = (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
                           && !(tecla->modifiers() & ~Qt::KeypadModifier);
        if (enter && MoverDaGrade(grade))
            return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmSolicitacaoIS::keyPressEvent(QKeyEvent* evento)
{
    // Enter on a button presses that button; on anything else it does nothing
    // (the window has no default button).
    const bool enter = (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
                       && !(evento->modifiers() & ~Qt::KeypadModifier);
    if (enter) {
        auto* botao = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (botao && isAncestorOf(botao) && botao->isEnabled())
            botao->click();
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TfrmSolicitacaoIS::Solicitar()
{
    if (TarrEmpresa.isEmpty()) {
        Informar(QStringLiteral("SS0116"));
        return;
    }
    TArrRegRegistro indice;
    {
        const CursorEspera cursor;
        for (TEmpresaSelecionada& e : TarrEmpresa)
            CriarTrabalhadores(e);
        std::stable_sort(TarrEmpresa.begin(), TarrEmpresa.end(),
                         [](const TEmpresaSelecionada& a, const TEmpresaSelecionada& b) { return a.Tipo < b.Tipo; });
        m_empresaEditada = -1;
    }
    for (TEmpresaSelecionada& e : TarrEmpresa) {
        if (e.Selecionados.isEmpty()) {
            Informar(QStringLiteral("SS0228"));
            return;
        }
        auto selecionados = e.Selecionados;
        std::stable_sort(selecionados.begin(), selecionados.end(), [](const auto& a, const auto& b) {
            return a.Registro.PIS < b.Registro.PIS;
        });
        for (const auto& v : selecionados) {
            TRegRegistro r = v.Registro;
            r.TipoInscricao = QString::number(e.Tipo);
            r.Inscricao = QString::number(e.Numero).rightJustified(14, QLatin1Char('0'));
            r.Nome = e.Nome;
            indice << r;
        }
    }
    m_btnSolicitar->setEnabled(false);
    m_btnFechar->setEnabled(false);
    bool enviado = false;
    {
        const CursorEspera cursor;
        TSolicitacaoSaldoRecisorio solicitacao;
        enviado = solicitacao.Solicitar(indice, Executor);
    }
    m_btnSolicitar->setEnabled(true);
    m_btnFechar->setEnabled(true);
    if (enviado)
        accept();
}

TExecutorTrabalho ExecutorProgresso(QWidget* pai)
{
    return [pai](TTrabalhoArquivo& trabalho) {
        // The screen owns its job: hand it one that forwards to the caller's.
        class TEncaminhar : public TTrabalhoArquivo {
        public:
            explicit TEncaminhar(TTrabalhoArquivo& real) : m_real(real) {}
            bool Executar(TProgresso& progresso) override { return m_real.Executar(progresso); }
            QString CodigoMensagem() const override { return m_real.CodigoMensagem(); }

        private:
            TTrabalhoArquivo& m_real;
        };
        TfrmProgImporta tela(pai);
        tela.IniciarProgresso(TModoExecucao::Nenhum, QStringLiteral("Solicitação de Arquivo de Saldo Rescisório"),
                              {QStringLiteral("Registrando o protocolo de envio")});
        tela.DefinirTrabalho(std::make_unique<TEncaminhar>(trabalho));
        tela.exec();
        return tela.Sucesso;
    };
}

void SolicitarSaldoRescisorio(QWidget* pai)
{
    TfrmSolicitacaoIS tela(pai);
    if (Arvore().QuantidadeEntradas() <= 1 || !tela.Preparar()) {
        Informar(QStringLiteral("SS0088"));
        return;
    }
    tela.exec();
}

bool SolicitarSaldoDaFolha(QWidget* pai, const TArrRegRegistro& indice)
{
    TSolicitacaoSaldoRecisorio solicitacao;
    return solicitacao.Solicitar(indice, ExecutorProgresso(pai));
}
