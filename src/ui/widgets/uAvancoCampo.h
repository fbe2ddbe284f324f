#pragma once
// Moving on from a field that the clerk filled by typing, without ever
// carrying typing into another field.
//
// A watched text field moves on only when one key typed at its end fills its
// last free place: never on a paste nor on text set by the program. A key
// typed into a full field is refused with a beep. The field reached by a move
// takes a Tab typed right after it as already done (the clerk who did not see
// the move presses Tab once and lands in the field after, not two further).
// After a field of free text (a name, a street), the characters typed on
// without a pause are the rest of a text longer than its field: the field
// reached refuses them with a beep until the typing stops for a moment.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <functional>

class QLineEdit;
class QWidget;

class TAvancoCampo : public QObject {
    Q_OBJECT
public:
    // Typing on within this pause is one run of keys.
    static constexpr int PausaMs = 400;
    // A Tab within this time of a move is the clerk's own move, already made.
    static constexpr int TabMs = 2000;

    // mover: moves the focus to the next field of the screen.
    TAvancoCampo(std::function<void()> mover, QObject* pai);

    void Vigiar(QLineEdit* campo);
    // The field's last change was one key typed at its end into its last free place.
    bool PreenchidoPorTecla(const QLineEdit* campo) const;
    // Moves on from that field, minding the keys typed right after.
    void Avancar(QWidget* de);

    // Full for typing at the caret: a key typed there would be lost.
    static bool SemLugar(const QLineEdit* campo);
    // A field of free text, where a full field most likely cut a longer text
    // (not a code, a number or a masked field, which are complete when full).
    static bool TextoLivre(const QWidget* campo);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool FiltrarCampo(QLineEdit* campo, QEvent* evento);
    bool FiltrarAlvo(QEvent* evento);
    void Desarmar();

    std::function<void()> m_mover;
    // The key being typed into a watched field, and whether the field had
    // room for it.
    const QLineEdit* m_digitando = nullptr;
    bool m_cabia = false;
    // The field reached by the last move, while it minds the keys after it.
    QPointer<QWidget> m_alvo;
    bool m_depoisDeTextoLivre = false;
    QElapsedTimer m_desdeAvanco;
    QElapsedTimer m_desdeTecla;
};
