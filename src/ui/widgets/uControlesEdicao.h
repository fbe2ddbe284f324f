#pragma once
// The edit controls of the entry screens: a text field that can pad numbers
// with zeros, a masked field, a date field, a money field, the searchable
// combo box, choosing in a list, and the key filters.
//
// How typing works, in every entry screen and at any typing speed
// ----------------------------------------------------------------
// The same keys give the same fields, typed in one burst or with pauses:
// nothing here looks at a clock. Every decision is taken on the key (or the
// focus change) that causes it, while that key is handled.
//
// * One owner per key. A key belongs to the field that has the keyboard when
//   the key is handled, and that field's own key handling (TCampoTexto, or
//   TEscolhaLista for a closed list) alone decides what it does: a character
//   the field does not take is discarded; a character that finds no room (the
//   field full at the caret) is refused with a beep and lands nowhere; any
//   other key edits as usual. No other filter sits on the field.
// * Moving on by itself. Codes, numbers, masked fields and dates are complete
//   when full (a date when it is also a valid date). A character typed that
//   leaves such a field complete with the caret at its end moves the focus on
//   to the next field, whether it was typed fresh, typed over the old text or
//   after any other correction. The move happens while that same key is
//   handled, so the next key already finds the focus in the next field: keys
//   typed while the focus moves go, in order, where it went. Free text (names,
//   addresses, e-mail, contracts: a field that takes more than digits) and
//   money never move on by themselves: Tab ends them. A key held down
//   (auto-repeat), a paste or text set by the program never moves on.
// * Lists. A closed list chooses by the characters typed in a row ("07" picks
//   "07 - ..."); the choice is complete, and the focus moves on, when one item
//   alone starts with them. A complete choice, leaving the list, a key that is
//   not a character, or a character with which no item continues (it then
//   starts a new row on its own) end the row. A searchable list moves on when
//   its text is an item that no other item continues. Arrows and the wheel
//   only choose; a choice made in the open list moves on.
// * Lists that open never keep a key from its field: the suggestions of a
//   searchable list are closed before the focus moves on, and a key typed while
//   a calendar is open (other than the calendar's own) closes it and goes to
//   the date field.
// * Tab always moves to the next field and Shift+Tab to the one before, also
//   right after an automatic move (a Tab there skips a field, at any speed).
//   The entry frame leads the keyboard from the last field of a tab into the
//   first field of the next one, and from the last tab to its "&Salvar".

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <functional>

class QKeyEvent;

#include "base/unDatas.h"

class QCalendarWidget;
class QFrame;

// ---- Key filters --------------------------------------------------------------

enum class TFiltroTeclas {
    SomenteNumeros,       // digits
    SomenteChr,           // letters A-Z, a-z and space
    SomenteAlfaNumerico,  // letters, digits and space
};

// The property a field with the digits-only filter carries (a code or a
// number, as opposed to free text).
inline constexpr char PropriedadeSoDigitos[] = "ruvoSoDigitos";

// Whether a typed character passes the filter (backspace always does).
bool CaractereAceito(TFiltroTeclas filtro, QChar caractere);
// The characters a field takes; every other typed character is discarded.
// Navigation and editing keys (arrows, Delete, Tab, shortcuts) are not typed
// characters and always pass; backspace passes too. Our own text fields (and
// the searchable lists, through their text) check it in their key handling;
// a field of another kind gets an event filter that does it.
void InstalarFiltroTeclas(QWidget* campo, std::function<bool(QChar)> aceito);
void InstalarFiltroTeclas(QWidget* campo, TFiltroTeclas filtro);

// A character typed by the clerk: printable text without Ctrl, Alt or Meta.
bool CaractereDigitado(const QKeyEvent* tecla);

// ---- Base of the text fields ----------------------------------------------------

// The one owner of the keys typed into a text field (see the rule above).
class TCampoTexto : public QLineEdit {
    Q_OBJECT
public:
    explicit TCampoTexto(QWidget* pai = nullptr);

    void DefinirCaracteresAceitos(std::function<bool(QChar)> aceito);
    bool AceitaCaractere(QChar caractere) const;
    // A character typed at the caret would find no room.
    virtual bool SemLugar() const;
    // Complete: filled as a code, a number, a mask or a date is when done,
    // with the caret at its end. Free text is never complete.
    virtual bool Completo() const;

signals:
    // A character typed by the clerk (not held down) went into the field;
    // sent once the field has handled the key.
    void Digitado();

protected:
    void keyPressEvent(QKeyEvent* evento) final;
    // A character that is a command of the field rather than text ("T" in a
    // date): it passes whatever the filter and the room.
    virtual bool Comando(const QKeyEvent* tecla) const;
    // The field's own editing of a key that passed the rule.
    virtual void Editar(QKeyEvent* evento);

private:
    std::function<bool(QChar)> m_aceito;
};

// ---- Text field -------------------------------------------------------------------

class TEdicao : public TCampoTexto {
    Q_OBJECT
public:
    explicit TEdicao(QWidget* pai = nullptr);

    // On leaving, a whole number above 0 is written with zeros in front up to
    // the maximum length (123 in a field of 7 becomes 0000123).
    bool CompletarZerosDireita = false;
    void CompletarZeros();
    // The value as leaving the field would leave it: with CompletarZerosDireita
    // a number above 0 comes with its zeros, whatever the field shows now.
    QString Texto() const;
    // Shows a value as it would stand after being typed and left.
    void DefinirTexto(const QString& texto);
    // A field of free text: it takes more than digits and pads no zeros. Such
    // a field is never complete and never moves on by itself.
    bool TextoLivre() const;

    bool SemLugar() const override;
    bool Completo() const override;

    // The keyboard's Insert toggle, shared by every field as the keyboard is.
    static bool Sobrescrever();
    static void DefinirSobrescrever(bool ligado);

protected:
    void focusOutEvent(QFocusEvent* evento) override;
    void Editar(QKeyEvent* evento) override;
};

// ---- Money field -------------------------------------------------------------------

// Reais with two decimals, written "1.234,56"; cleared to 0.
class TEdicaoMoeda : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdicaoMoeda(QWidget* pai = nullptr);

    double Valor() const;
    void DefinirValor(double valor);
    double ValorMaximo = 999999999999999.0;

protected:
    void focusOutEvent(QFocusEvent* evento) override;
};

// ---- Masked field -------------------------------------------------------------------

// The mask is written "pattern;keep;blank": in the pattern 0 is a required
// digit, 9 an optional one, L/l a letter, A/a a letter or digit, C/c any
// character (upper case: required), \ makes the next character literal, and
// every other character is a literal. With keep "0" the literals are not part
// of Texto(). Example: "99.999.999/9999-99;0; ".
class TMaskEdicao : public TCampoTexto {
    Q_OBJECT
public:
    explicit TMaskEdicao(QWidget* pai = nullptr);

    void DefinirMascara(const QString& mascara);
    const QString& Mascara() const { return m_mascara; }

    // The typed characters, without blanks (and without the literals when the
    // mask does not keep them). Without a mask: the text itself.
    QString Texto() const;
    // Fills the positions in order with the characters given (literals of the
    // mask in the text are skipped).
    void DefinirTexto(const QString& texto);
    int QuantidadeDigitada() const;
    int QuantidadeLiterais() const;
    // Typed characters plus literals fill the field.
    bool Cheio() const;

    // A masked field takes what its mask takes and is complete when full;
    // without a mask it is a plain field of free text.
    bool SemLugar() const override;
    bool Completo() const override;

protected:
    void Editar(QKeyEvent* evento) override;
    // Reached from the keyboard (Tab, Shift+Tab, a move on), a field that
    // holds something has it all selected, as a text field has: what is
    // typed then replaces it, where the caret at the end of a full mask
    // would refuse every key.
    void focusInEvent(QFocusEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    bool EhLiteral(int posicao) const;
    // Position after the last typed character.
    int FimDigitado() const;

    QString m_mascara;
    QList<bool> m_literal;  // per position of the displayed text
    bool m_manterLiterais = true;
    QChar m_branco = QLatin1Char(' ');
};

// ---- Date field ----------------------------------------------------------------------

// "dd/mm/yyyy" with a drop-down calendar. The value follows the system's
// sentinels: an empty field is the null date, text that is not a date the
// invalid date.
class TDataEdicao : public TMaskEdicao {
    Q_OBJECT
public:
    explicit TDataEdicao(QWidget* pai = nullptr);

    bool DefaultToday = false;  // an empty field reads as today
    bool CheckOnExit = false;   // leaving with text that is not a date is refused

    TDateTime Data() const;
    void DefinirData(TDateTime data);
    // The value of a text as the field reads it.
    static TDateTime LerTexto(const QString& texto, bool hojeSeVazio = false);
    // Complete: a whole date that reads as a date, the caret at its end.
    bool Completo() const override;

    void AbrirCalendario();
    bool CalendarioAberto() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QCalendarWidget* Calendario() const;

signals:
    // A date chosen in the calendar (the calendar closed, the field has the keyboard).
    void DataEscolhida();

protected:
    bool Comando(const QKeyEvent* tecla) const override;
    void Editar(QKeyEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void FecharCalendario(bool aceitar);

    QPointer<QFrame> m_popup;
    QCalendarWidget* m_calendario = nullptr;
};

// ---- Searchable combo box ------------------------------------------------------------

// An editable list: typing completes from the items; the text may stay
// outside the list, and then no item is selected (index -1). Its text is a
// TEdicao, which owns the keys typed into the list, whether they come through
// the list or through its open suggestions.
class TComboBoxPesqRef : public QComboBox {
    Q_OBJECT
public:
    explicit TComboBoxPesqRef(QWidget* pai = nullptr);

    void DefinirTamanhoMaximo(int tamanho);
    QString Texto() const;
    // Selects the item equal to the text (ignoring case and blanks around it);
    // otherwise leaves no item selected and shows the text as typed.
    void SelecionarTexto(const QString& texto);
    void Limpar();
};

// ---- Choosing in a list -------------------------------------------------------------------

// How a list is chosen from the keyboard, and when a choice is complete. In a
// closed list the characters typed in a row are the start of an item's text
// ("07" picks "07 - ..."); the choice is complete when one item alone starts
// with them. In a searchable list (one whose text is a TCampoTexto) the text
// typed is complete when it is an item that no other item continues; its
// suggestions are closed before that is told. A choice made in the open list,
// by mouse or keyboard, is complete too; moving through the items with the
// arrows or the wheel only chooses. No clock takes part (see the rule at the
// top of this file).
class TEscolhaLista : public QObject {
    Q_OBJECT
public:
    // The one attached to the list, made on first use (the list owns it).
    static TEscolhaLista* De(QComboBox* lista);

signals:
    void Escolhida();  // the user changed the item shown
    void Concluida();  // and the choice is complete

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    explicit TEscolhaLista(QComboBox* lista);
    bool Digitar(const QString& texto);
    // A character typed into a searchable list's text, once handled.
    void TextoDigitado();
    // Items whose text starts with the prefix (letter case ignored).
    QList<int> ItensComecandoPor(const QString& prefixo) const;

    QComboBox* m_lista;
    QString m_digitado;  // the characters typed in a row into a closed list
    bool m_navegando = false;
};

// Lists that are read by their items: the full text of the item shown as
// the list's hint, and the open list as wide as its longest item (within
// reason), so that long items are never only seen cut. Call it again after
// the items change.
void MostrarItensInteiros(QComboBox* lista);

// Items written as a code with its description: the list keeps the code as
// the item's text (what is typed, stored and compared) and shows
// "code - description" in the open list and in the hint.
void AdicionarItemDescrito(QComboBox* lista, const QString& codigo, const QString& descricao);
