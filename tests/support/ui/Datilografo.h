#pragma once
// A clerk at the keyboard. The keys of a script go, one after the other, to
// the widget that has the keyboard when each key's turn comes (or to the open
// popup), as the window system hands them out.
//
// In a script a character stands for itself; a capital letter comes with
// Shift pressed before it and released after it, as on a real keyboard.
// Braces name a key: {Tab}, {S-Tab} (Shift+Tab), {Enter}, {Esc}, {BS}, {Del},
// {Home}, {End}, {Left}, {Right}, {Up}, {Down}, {Ins}, {F4}, {Space}, {C-Tab},
// {C-S-Tab}, {C-PgDn}, {C-PgUp}, {C-V}. {pausa} is where a slow clerk stops
// to look at the screen.

#include <QString>
#include <QStringList>
#include <Qt>

enum class TRitmo {
    // Every key right after the one before: nothing the program left for
    // later (queued calls, posted events) runs between two keys.
    DeUmaVez,
    // After each key the program's pending work is done, and at each
    // {pausa} the clerk stops longer than any timer the typing ever had.
    ComPausas,
};

// Longer than any pause the typing rules once measured (2 s for a Tab).
inline constexpr int PausaLongaMs = 2500;

const char* NomeRitmo(TRitmo ritmo);
void Datilografar(const QString& roteiro, TRitmo ritmo);
// One key, to where the keyboard is (or the open popup).
void Pressionar(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier);

// What a typed record came to be in the database: the first row of the
// query, one "COLUMN=value" per column (dates "dd/mm/yyyy", decimals with a
// comma, NULL as nothing), on the shared connection.
QStringList LinhaGravada(const QString& sql);
