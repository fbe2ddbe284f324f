#pragma once
// The standard entry frame: a title band, the screen's tabs of fields, and a
// bottom row with "Al&terar", "Excl&uir", "&Salvar" and "&Cancelar". It owns
// the switch between browsing and editing (Sistema::ModoEdicao: 0 inclusion,
// 1 alteration, 2 browsing) and the field helpers every screen shares.
//
// The keyboard in the frame (the typing rule itself is in uControlesEdicao.h):
// Tab, Shift+Tab and a field that moves on by itself all walk one path: the
// fields of each tab in turn (those shown, enabled and not read-only, in the
// tab order of the page), then the buttons of the bottom row as they stand,
// left to right (the screen's own first: while editing those are put away,
// so "&Salvar" comes first), and round again. The last field of a tab leads into the
// first field of the next tab, which is brought to the front; a tab without a
// field it can reach is passed over (a screen whose tabs are views of their
// own keeps Tab on the tab shown: AbasDeUmRegistro). A frame without its buttons (embedded in
// a window of its own) hands the keyboard on to that window after its last
// field. Enter on a button of the frame presses it. Ctrl+Tab and
// Ctrl+PageDown go to the next tab, Ctrl+Shift+Tab and Ctrl+PageUp to the one
// before, from any control of the frame (lists and grids too), with the
// keyboard on the tab's first field.

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "base/unMensagem.h"
#include "uHospedeFrame.h"

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TCampoTexto;
class TDataEdicao;

class TFramePadrao : public QWidget {
    Q_OBJECT
public:
    explicit TFramePadrao(QWidget* pai = nullptr);
    ~TFramePadrao() override;

    // Without a host (or with nullptr) the frame talks to an idle one.
    void DefinirHospede(THospedeFrame* hospede);
    THospedeFrame& Hospede() const;

    void DefinirTitulo(const QString& titulo);
    QLabel* Titulo() const { return m_titulo; }
    QTabWidget* Abas() const { return m_abas; }
    // A new tab of fields, enabled only while editing. The page returned is
    // where the fields go; the tab holds it in a scrolling area of its own,
    // so a page taller than the frame scrolls while the tabs and the buttons
    // stay in sight.
    QWidget* AdicionarAba(const QString& titulo, const QString& nome);
    // The page of fields of a tab, and the tab of a page (-1 when none).
    QWidget* Pagina(int indice) const;
    int IndicePagina(const QWidget* pagina) const;

    QPushButton* BotaoAlterar() const { return m_alterar; }
    QPushButton* BotaoExcluir() const { return m_excluir; }
    QPushButton* BotaoSalvar() const { return m_salvar; }
    QPushButton* BotaoCancelar() const { return m_cancelar; }
    // A screen's own button, placed left of the four.
    QPushButton* AdicionarBotao(const QString& legenda, const QString& nome);
    // A screen without deletion keeps "Excl&uir" hidden and disabled.
    void DefinirExclusaoDisponivel(bool disponivel);
    // Hides the whole button row (a frame embedded in a window of its own).
    void OcultarBotoes();

    // Browsing (true): the host's tree, tabs, menus and tool bar usable,
    // "Al&terar"/"Excl&uir" shown, the fields locked. Editing (false): the
    // opposite, with "&Salvar" and "&Cancelar" where the other two were.
    virtual void Bloquear(bool habilitado);
    bool EmEdicao() const;

    // The commands of the four buttons. A screen extends them: its own save
    // runs first and calls TFramePadrao::Salvar at the end.
    virtual void IniciarAlteracao();  // "Al&terar"
    virtual void Salvar();            // "&Salvar"
    virtual void Cancelar();          // "&Cancelar" (also Escape)
    virtual void Excluir();           // "Excl&uir"

    // Whether the user typed or chose something since the edit began.
    bool Alterado() const { return m_alterado; }
    // For changes made through the screen's own buttons (a row of a grid).
    void MarcarAlterado() { m_alterado = true; }

    virtual bool Validar() { return true; }
    // Empties every text, masked and date field, sets money fields to 0 and
    // leaves every list without a selection (and searchable lists without text).
    virtual void LimparCampos();

    // Field helpers. A field moves on only when a character the clerk typed
    // completed it: never on a paste or text the program set.
    void ProximoCampoSeCheio(TCampoTexto* campo);
    void ProximoCampoCombo(QComboBox* lista);
    void ProximoCampoData(TDataEdicao* campo);
    // Attach the helpers above to the typing of the fields.
    void LigarProximoCampo(TCampoTexto* campo);
    void LigarProximoCampoCombo(QComboBox* lista);
    void LigarProximoCampoData(TDataEdicao* campo);
    // The tabs hold the fields of one record, which Tab walks through one
    // tab after the other (the default). A screen whose tabs are views of
    // their own (the kind of complement a new one goes to) keeps Tab on the
    // tab shown; Ctrl+Tab still changes tabs.
    bool AbasDeUmRegistro = true;
    // The path of the keyboard (see above), and the next stop on it after a
    // widget of the frame (the previous one going back); none when the path
    // leaves a frame without buttons (embedded in a window of its own).
    QList<QWidget*> Paradas() const;
    // The index of the tab that holds the widget (-1 when none).
    int AbaDe(const QWidget* campo) const;
    // The stops of one tab (none when it is hidden or disabled), in order.
    QList<QWidget*> ParadasDaAba(int aba) const;
    QWidget* ProximaParada(QWidget* de, bool adiante = true) const;
    // The tab before or after the current one that holds something the
    // keyboard can reach (or is shown at all, while browsing).
    void TrocarAba(int passo);
    static void SomenteNumeros(QWidget* campo);
    static void SomenteChr(QWidget* campo);
    static void SomenteAlfaNumerico(QWidget* campo);

    // The screen's two-character prefix of its system messages.
    QString Prefixo;
    // Prefix + the number in four digits ("10" and "96" give "100096").
    QString Codigo(const QString& numero) const;
    // Error message of a rule; the focus goes to the field (switching tabs) when
    // given. The argument fills the message's placeholder; a field with an
    // orientation adds it as a second line.
    void MostrarErro(const QString& numero, QWidget* campo = nullptr, const QString& argumento = QString());
    // What a field accepts, told as its hint and after a refusal of it.
    void DefinirOrientacao(QWidget* campo, const QString& orientacao);
    QString Orientacao(const QWidget* campo) const { return m_orientacoes.value(campo); }
    void Informar(const QString& numero);
    TBotao Confirmar(const QString& numero, TBotao padrao);
    void FocarCampo(QWidget* campo);


protected:
    void HabilitarCampos(bool habilitado);
    // Moves on from that field to the next one of the screen.
    void MoverFoco(QWidget* de);
    // Escape closes an open list or calendar by itself; reaching the frame it
    // is "&Cancelar", asked first when something was typed. Enter on a
    // button of the frame presses it.
    void keyPressEvent(QKeyEvent* evento) override;
    // Tab and Shift+Tab from any field of the frame follow Paradas().
    bool focusNextPrevChild(bool proximo) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    // The tab captions on one line when they fit the frame's width, else
    // each on two lines (and shortened only when even that does not fit).
    void AjustarLegendasAbas();
    // Every field reports the user's changes (wired once per field).
    void VigiarAlteracoes();
    // Brings a field that took the focus into sight within its page.
    void MostrarCampo(QWidget* campo);

    // Puts the keyboard on a stop, its tab brought to the front first.
    void IrPara(QWidget* parada, Qt::FocusReason motivo);
    // The widgets below that the keyboard stops at, in the window's tab order.
    QList<QWidget*> ParadasEm(QWidget* area) const;
    THospedeFrame* m_hospede = nullptr;
    QLabel* m_titulo = nullptr;
    QTabWidget* m_abas = nullptr;
    QWidget* m_linhaBotoes = nullptr;
    QHBoxLayout* m_botoesTela = nullptr;
    QPushButton* m_alterar = nullptr;
    QPushButton* m_excluir = nullptr;
    QPushButton* m_salvar = nullptr;
    QPushButton* m_cancelar = nullptr;
    bool m_exclusaoDisponivel = true;
    QList<QWidget*> m_paginas;
    QStringList m_legendas;  // the tabs' captions as given
    QHash<const QWidget*, QString> m_orientacoes;
    bool m_alterado = false;
    // The application's focus signal: cut when the frame starts to die, as
    // hiding a dying frame moves the focus while it is no longer a frame.
    QMetaObject::Connection m_foco;
};
