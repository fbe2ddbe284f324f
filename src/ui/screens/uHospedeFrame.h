#pragma once
// What an entry frame needs from the window that hosts it: the main window
// implements it; the first-run window and the tests use the idle host. The
// frames reach the navigation tree through TArvore (Arvore()) directly.

class TFramePadrao;

class THospedeFrame {
public:
    virtual ~THospedeFrame() = default;

    // Enables or disables the tree, the tab control, the top menus and the
    // tool-bar area. Enabling also enables the right panel; disabling leaves
    // the panel in the state of the second argument (an edit goes on there).
    virtual void Bloquear(bool habilitado, bool painelHabilitado) = 0;
    // Every tool button, and the "Excluir" one alone.
    virtual void HabilitarBotoes(bool habilitado) = 0;
    virtual void HabilitarBotaoExcluir(bool habilitado) = 0;

    // Shows the selected node again by the current tab, then refreshes the menus.
    virtual void MostrarSelecao() = 0;
    virtual void AtualizarMenus() = 0;
    // The selected tree node (0 when none); selecting one also shows it.
    virtual int NoSelecionado() const = 0;
    virtual void SelecionarNo(int no, bool expandir) = 0;
    // Shows that frame alone on the right side.
    virtual void MostrarFrame(TFramePadrao* frame) = 0;

    // Commands that cross from one frame to another.
    virtual void IniciarNovaEmpresa() = 0;       // responsible party's "&Nova Empresa"
    virtual void IniciarNovoTrabalhador() = 0;   // employer's "&Novo Trabalhador"
    virtual void HabilitarNovaEmpresa(bool habilitado) = 0;
};

// A host without a main window: every request is ignored.
class THospedeFrameNulo : public THospedeFrame {
public:
    void Bloquear(bool, bool) override {}
    void HabilitarBotoes(bool) override {}
    void HabilitarBotaoExcluir(bool) override {}
    void MostrarSelecao() override {}
    void AtualizarMenus() override {}
    int NoSelecionado() const override { return 0; }
    void SelecionarNo(int, bool) override {}
    void MostrarFrame(TFramePadrao*) override {}
    void IniciarNovaEmpresa() override {}
    void IniciarNovoTrabalhador() override {}
    void HabilitarNovaEmpresa(bool) override {}
};
