#pragma once
// The edit controls of the entry screens: a text field that can pad numbers
// with zeros, a masked field, a date field, a money field, the searchable
// combo box, and the key filters.

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <functional>

#include "unDatas.h"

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
// Discards, in that field, every typed character the predicate refuses.
// Navigation and editing keys (arrows, Delete, Tab, shortcuts) are not typed
// characters and always pass; backspace passes too.
void InstalarFiltroTeclas(QWidget* campo, std::function<bool(QChar)> aceito);
void InstalarFiltroTeclas(QWidget* campo, TFiltroTeclas filtro);

// ---- Text field -------------------------------------------------------------------

class TEdicao : public QLineEdit {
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

    // The keyboard's Insert toggle, shared by every field as the keyboard is.
    static bool Sobrescrever();
    static void DefinirSobrescrever(bool ligado);

protected:
    void focusOutEvent(QFocusEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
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
class TMaskEdicao : public QLineEdit {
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

protected:
    void keyPressEvent(QKeyEvent* evento) override;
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

    void AbrirCalendario();
    bool CalendarioAberto() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QCalendarWidget* Calendario() const;

signals:
    void DataEscolhida();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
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
// outside the list, and then no item is selected (index -1).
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
// with them. In a searchable list the text typed is complete when it is an
// item that no other item continues. A choice made in the open list, by mouse
// or keyboard, is complete too; moving through the items with the arrows or
// the wheel only chooses.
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
    void TextoEditado(const QString& texto);
    // Items whose text starts with the prefix (letter case ignored).
    QList<int> ItensComecandoPor(const QString& prefixo) const;

    QComboBox* m_lista;
    QString m_digitado;
    qint64 m_ultimaTecla = 0;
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
