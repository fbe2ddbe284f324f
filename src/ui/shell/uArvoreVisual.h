#pragma once
// The tree view of the main window. It mirrors the tree object (TArvore)
// through its notifications: every node added, renamed, removed or given
// another icon there shows here. Read-only, sorted by text at every level,
// the selection stays visible without the focus, and a right click selects
// the node under the mouse before the pop-up opens. Each node's hint tells
// it apart from another of the same name; two employers with one name show
// their registrations after it.
//
// Enter on a node presses the default button of the window, the one drawn as
// such, when one is shown: that of the frame the node shows on the right
// ("&Nova Empresa" for the responsible party, "&Novo Trabalhador" for an
// employer, the natural next step from there). A node whose frame has none
// (a link, or the movement tab) takes no Enter; Enter never starts an
// alteration (F8 does).

#include <QHash>
#include <QTreeWidget>

class QPushButton;
class TArvore;

class TArvoreVisual : public QTreeWidget {
    Q_OBJECT
public:
    explicit TArvoreVisual(QWidget* pai = nullptr);
    ~TArvoreVisual() override;

    // Starts mirroring the tree object (and shows what it holds already).
    void Observar(TArvore& arvore);

    // A whole build: neither sorting nor painting until ConcluirCarga, which
    // sorts once.
    void IniciarCarga();
    void ConcluirCarga();

    // The width that shows every name of the expanded nodes whole.
    int LarguraNecessaria() const;

    int NoSelecionado() const;
    int NoDoItem(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* ItemDoNo(int no) const;
    // Makes the node the selected one (0 clears the selection), optionally
    // expanded, and keeps it in sight.
    void SelecionarNo(int no, bool expandir = false);

    // While suspended, a change of the selection is not announced (nodes
    // removed in the middle of an operation). Nested calls add up.
    void SuspenderAvisos();
    void RetomarAvisos();

signals:
    // The selected node changed (0: none).
    void SelecaoAlterada(int no);
    // A right click (the node under the mouse is already selected) or the
    // Menu key (on the selected node).
    void MenuSolicitado(int no, const QPoint& posicaoGlobal, bool porTeclado);

protected:
    void contextMenuEvent(QContextMenuEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void Incluir(int no, int pai, const QString& texto, int icone);
    void Excluir(int no);
    void AoMudarItem(QTreeWidgetItem* atual);
    bool EhEmpresa(int no) const;
    // The default button shown in the window (nullptr when none is).
    QPushButton* BotaoPadrao() const;
    // Employers that share a name show their registration after it.
    void MostrarHomonimos();

    QHash<int, QTreeWidgetItem*> m_itens;
    TArvore* m_arvore = nullptr;
    int m_suspensoes = 0;
    bool m_carregando = false;
};

// Holds the view's announcements for the lifetime of the object.
class TAvisosSuspensos {
public:
    explicit TAvisosSuspensos(TArvoreVisual& arvore) : m_arvore(arvore) { m_arvore.SuspenderAvisos(); }
    ~TAvisosSuspensos() { m_arvore.RetomarAvisos(); }
    TAvisosSuspensos(const TAvisosSuspensos&) = delete;
    TAvisosSuspensos& operator=(const TAvisosSuspensos&) = delete;

private:
    TArvoreVisual& m_arvore;
};
