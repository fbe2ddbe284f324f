#include "uArvoreVisual.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>

#include "navigation/UnArvore.h"
#include "navigation/unRegrasPrincipal.h"
#include "uIconesArvore.h"

namespace {

constexpr int PapelNo = Qt::UserRole;

// Sorted by text as the tree object orders its children; equal texts keep
// the order in which the nodes were made.
class TItemArvore : public QTreeWidgetItem {
public:
    TItemArvore(const TArvore* arvore, int no, const QString& texto, int icone) : m_arvore(arvore)
    {
        setData(0, PapelNo, no);
        setText(0, texto);
        setIcon(0, IconeNoArvore(icone));
    }

    // The hint tells the node apart (registration, PIS, admission), made
    // when it is asked for rather than for every node of a large register.
    QVariant data(int coluna, int papel) const override
    {
        if (papel == Qt::ToolTipRole && m_arvore) {
            const QString descricao = DescricaoNo(*m_arvore, QTreeWidgetItem::data(0, PapelNo).toInt());
            if (!descricao.isEmpty())
                return descricao;
        }
        return QTreeWidgetItem::data(coluna, papel);
    }

    bool operator<(const QTreeWidgetItem& outro) const override
    {
        const int ordem = CompararTextoArvore(text(0), outro.text(0));
        if (ordem != 0)
            return ordem < 0;
        return data(0, PapelNo).toInt() < outro.data(0, PapelNo).toInt();
    }

private:
    const TArvore* m_arvore;
};

}  // namespace

TArvoreVisual::TArvoreVisual(QWidget* pai) : QTreeWidget(pai)
{
    setObjectName(QStringLiteral("tvwArvore"));
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // Names are never cut: the column is as wide as the longest one and the
    // tree scrolls sideways when it is narrower.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setTextElideMode(Qt::ElideNone);

    // The selection stays as visible without the focus as with it.
    QPalette cores = palette();
    for (QPalette::ColorRole papel : {QPalette::Highlight, QPalette::HighlightedText})
        cores.setColor(QPalette::Inactive, papel, cores.color(QPalette::Active, papel));
    setPalette(cores);

    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* atual, QTreeWidgetItem*) { AoMudarItem(atual); });
}

TArvoreVisual::~TArvoreVisual()
{
    // The tree object outlives the view: it must not call into a dead one.
    if (m_arvore)
        m_arvore->DefinirOuvinte({});
}

void TArvoreVisual::Observar(TArvore& arvore)
{
    if (m_arvore && m_arvore != &arvore)
        m_arvore->DefinirOuvinte({});
    m_arvore = &arvore;

    TOuvinteArvore ouvinte;
    ouvinte.Esvaziada = [this] {
        TAvisosSuspensos suspensos(*this);
        m_itens.clear();
        clear();
    };
    ouvinte.NoIncluido = [this](const EntradaArvore& e) {
        Incluir(e.No, e.Pai, e.Texto, e.Icone);
        if (EhEmpresa(e.No))
            MostrarHomonimos();
    };
    ouvinte.NoRenomeado = [this](int no, const QString& texto) {
        if (QTreeWidgetItem* item = ItemDoNo(no))
            item->setText(0, texto);
        if (EhEmpresa(no))
            MostrarHomonimos();
    };
    ouvinte.NoExcluido = [this](int no) {
        const bool empresa = EhEmpresa(no);
        Excluir(no);
        if (empresa)
            MostrarHomonimos();
    };
    ouvinte.IconeAlterado = [this](int no, int icone) {
        if (QTreeWidgetItem* item = ItemDoNo(no))
            item->setIcon(0, IconeNoArvore(icone));
    };
    ouvinte.Reordenada = [this] {
        if (!m_carregando)
            sortItems(0, Qt::AscendingOrder);
    };
    arvore.DefinirOuvinte(std::move(ouvinte));

    // What the tree holds already: its list puts every parent before its children.
    {
        TAvisosSuspensos suspensos(*this);
        m_itens.clear();
        clear();
    }
    IniciarCarga();
    for (int i = 0; i < arvore.QuantidadeEntradas(); ++i) {
        const EntradaArvore* e = arvore.Entrada(i);
        Incluir(e->No, e->Pai, e->Texto, e->Icone);
    }
    ConcluirCarga();
}

void TArvoreVisual::IniciarCarga()
{
    m_carregando = true;
    setUpdatesEnabled(false);
    setSortingEnabled(false);
}

void TArvoreVisual::ConcluirCarga()
{
    m_carregando = false;
    MostrarHomonimos();
    setSortingEnabled(true);  // sorts every level once
    sortByColumn(0, Qt::AscendingOrder);
    setUpdatesEnabled(true);
}

void TArvoreVisual::Incluir(int no, int pai, const QString& texto, int icone)
{
    auto* item = new TItemArvore(m_arvore, no, texto, icone);
    QTreeWidgetItem* mae = pai == 0 ? nullptr : ItemDoNo(pai);
    if (mae)
        mae->addChild(item);
    else
        addTopLevelItem(item);
    m_itens.insert(no, item);
}

void TArvoreVisual::Excluir(int no)
{
    QTreeWidgetItem* item = m_itens.take(no);
    if (!item)
        return;
    // The tree object reports the children first; any left go with the item.
    QList<QTreeWidgetItem*> pendentes{item};
    while (!pendentes.isEmpty()) {
        QTreeWidgetItem* atual = pendentes.takeLast();
        for (int i = 0; i < atual->childCount(); ++i) {
            pendentes.append(atual->child(i));
            m_itens.remove(NoDoItem(atual->child(i)));
        }
    }
    delete item;
}

bool TArvoreVisual::EhEmpresa(int no) const
{
    // By the view's own item: the tree object may have let the entry go already.
    const QTreeWidgetItem* item = ItemDoNo(no);
    return item && item->parent() && !item->parent()->parent();
}

void TArvoreVisual::MostrarHomonimos()
{
    if (!m_arvore || m_carregando || topLevelItemCount() == 0)
        return;
    // The employers under the root, by the name they are on file with.
    QTreeWidgetItem* raiz = topLevelItem(0);
    QHash<QString, int> vezes;
    for (int i = 0; i < raiz->childCount(); ++i)
        if (const EntradaArvore* e = m_arvore->EntradaDoNo(NoDoItem(raiz->child(i))))
            ++vezes[e->Texto];
    for (int i = 0; i < raiz->childCount(); ++i) {
        QTreeWidgetItem* item = raiz->child(i);
        const EntradaArvore* e = m_arvore->EntradaDoNo(NoDoItem(item));
        if (!e)
            continue;
        const QString texto = vezes.value(e->Texto) > 1
                                  ? e->Texto + QStringLiteral("  (") + InscricaoLegivel(e->TipoInscricao, e->Inscricao)
                                        + QLatin1Char(')')
                                  : e->Texto;
        if (item->text(0) != texto)
            item->setText(0, texto);
    }
}

int TArvoreVisual::LarguraNecessaria() const
{
    return sizeHintForColumn(0) + 2 * frameWidth() + verticalScrollBar()->sizeHint().width() + 4;
}

int TArvoreVisual::NoDoItem(const QTreeWidgetItem* item) const
{
    return item ? item->data(0, PapelNo).toInt() : 0;
}

QTreeWidgetItem* TArvoreVisual::ItemDoNo(int no) const
{
    return m_itens.value(no, nullptr);
}

int TArvoreVisual::NoSelecionado() const
{
    return NoDoItem(currentItem());
}

void TArvoreVisual::SelecionarNo(int no, bool expandir)
{
    QTreeWidgetItem* item = ItemDoNo(no);
    if (!item) {
        setCurrentItem(nullptr);
        return;
    }
    if (expandir)
        item->setExpanded(true);
    // Announcing the selection may remove the node (a resolved change): look it up again.
    setCurrentItem(item);
    if (QTreeWidgetItem* ainda = ItemDoNo(no))
        scrollToItem(ainda);
}

void TArvoreVisual::SuspenderAvisos()
{
    ++m_suspensoes;
}

void TArvoreVisual::RetomarAvisos()
{
    if (m_suspensoes > 0)
        --m_suspensoes;
}

void TArvoreVisual::AoMudarItem(QTreeWidgetItem* atual)
{
    if (m_suspensoes == 0)
        emit SelecaoAlterada(NoDoItem(atual));
}

QPushButton* TArvoreVisual::BotaoPadrao() const
{
    for (QPushButton* botao : window()->findChildren<QPushButton*>()) {
        if (botao->window() == window() && botao->isDefault() && botao->isVisible())
            return botao;
    }
    return nullptr;
}

// Shift+F10 opens the pop-up as the Menu key does (keyboards without one).
// Enter on a node presses the window's default button, as a dialog does.
void TArvoreVisual::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F10 && evento->modifiers() == Qt::ShiftModifier) {
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint());
        contextMenuEvent(&menu);
        return;
    }
    const bool enter = (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
                       && !(evento->modifiers() & ~Qt::KeypadModifier);
    if (enter && currentItem()) {
        if (QPushButton* padrao = BotaoPadrao()) {
            evento->accept();
            if (padrao->isEnabled())
                padrao->click();
            return;
        }
    }
    QTreeWidget::keyPressEvent(evento);
}

void TArvoreVisual::contextMenuEvent(QContextMenuEvent* evento)
{
    QTreeWidgetItem* item = evento->reason() == QContextMenuEvent::Mouse ? itemAt(evento->pos()) : currentItem();
    if (!item)
        return;
    if (item != currentItem())
        setCurrentItem(item);
    const QPoint posicao = evento->reason() == QContextMenuEvent::Mouse
                               ? evento->globalPos()
                               : viewport()->mapToGlobal(visualItemRect(item).bottomLeft());
    emit MenuSolicitado(NoDoItem(item), posicao, evento->reason() != QContextMenuEvent::Mouse);
}
