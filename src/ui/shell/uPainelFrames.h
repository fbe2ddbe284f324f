#pragma once
// The right side of the main window: one panel hosting the five entry
// frames, at most one of them visible. The window drives each frame through
// TFramePainel; a screen plugs in by implementing it (directly or through a
// small adapter). A slot without a screen of its own shows a placeholder that
// names the screen and offers no command.

#include <QLabel>
#include <QWidget>
#include <array>
#include <memory>

#include "navigation/UnArvore.h"
#include "navigation/unRegrasPrincipal.h"

class QStackedLayout;

enum class TFrameDireito {
    Responsavel,          // the responsible party (root, register tab)
    Empresa,              // an employer (both tabs)
    Trabalhador,          // a worker and its link (register tab)
    DadosComplementares,  // a link's balance complements (movement tab)
    AberturaMovimento,    // the movement opening (root, movement tab)
};
constexpr int QuantidadeFrames = 5;

// What the main window asks of a frame.
class TFramePainel {
public:
    virtual ~TFramePainel() = default;

    virtual QWidget* Janela() = 0;
    // Whether the frame edits for real: the window offers "Novo", "Alterar"
    // and "Excluir" only over a frame that does.
    virtual bool Editavel() const { return false; }

    // Filled once, the first time the frame is shown.
    virtual void PreencherListas() {}
    // Its own buttons, as the window's rules say for the node shown.
    virtual void HabilitarComandos(const TComandosFrame&) {}
    // Loads and shows the node's object, browsing (the window has already
    // made the node's entry the current one of the tree).
    virtual void Exibir(const EntradaArvore& entrada) = 0;
    // Edits: the alteration of what is shown, a new object under the node
    // shown (an employer under the root, a worker under an employer), the
    // deletion of what is shown.
    virtual void IniciarAlteracao() {}
    virtual void IniciarInclusao(const EntradaArvore&) {}
    virtual void ExcluirSelecao() {}
};

// The frame's buttons that are off tell the reason in their hint (the
// record's movement state); the ones that are on lose it.
void DizerPorQue(QWidget* frame, const QString& motivo);

// A slot whose screen is not there yet: its title and the node's name.
class TFrameProvisorio : public QWidget, public TFramePainel {
    Q_OBJECT
public:
    TFrameProvisorio(const QString& titulo, QWidget* pai = nullptr);

    QWidget* Janela() override { return this; }
    void Exibir(const EntradaArvore& entrada) override;

private:
    QLabel* m_titulo;
    QLabel* m_conteudo;
};

class TPainelFrames : public QWidget {
    Q_OBJECT
public:
    explicit TPainelFrames(QWidget* pai = nullptr);
    ~TPainelFrames() override;

    // Puts a frame in a slot (the panel owns it), replacing the one there.
    void Definir(TFrameDireito qual, std::unique_ptr<TFramePainel> frame);
    TFramePainel& Frame(TFrameDireito qual) const;

    // Shows that frame alone; the first time, its lists are filled.
    void Mostrar(TFrameDireito qual);
    // Shows the slot whose frame is that widget; false when none is.
    bool MostrarJanela(const QWidget* janela);
    void OcultarTodos();
    // The frame shown, or none.
    TFramePainel* Visivel() const;
    bool EstaVisivel(TFrameDireito qual) const;

    static QString Titulo(TFrameDireito qual);

private:
    static int Indice(TFrameDireito qual) { return static_cast<int>(qual); }

    QStackedLayout* m_pilha;
    QWidget* m_vazio;
    std::array<std::unique_ptr<TFramePainel>, QuantidadeFrames> m_frames;
    std::array<bool, QuantidadeFrames> m_listasPreenchidas{};
    int m_visivel = -1;
};
