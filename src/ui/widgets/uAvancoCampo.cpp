#include "uAvancoCampo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "uControlesEdicao.h"

namespace {

// A character typed (not a shortcut, not an editing or moving key).
bool Caractere(const QKeyEvent* tecla)
{
    return !tecla->text().isEmpty() && tecla->text().at(0).isPrint()
           && !(tecla->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

// A modifier alone (Shift before a capital letter, Caps Lock): part of the
// typing, not a key of its own.
bool SoModificador(const QKeyEvent* tecla)
{
    switch (tecla->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

bool TabSimples(const QKeyEvent* tecla)
{
    return tecla->key() == Qt::Key_Tab && !(tecla->modifiers() & ~Qt::KeypadModifier);
}

}  // namespace

TAvancoCampo::TAvancoCampo(std::function<void()> mover, QObject* pai) : QObject(pai), m_mover(std::move(mover)) {}

void TAvancoCampo::Vigiar(QLineEdit* campo)
{
    campo->installEventFilter(this);
}

bool TAvancoCampo::SemLugar(const QLineEdit* campo)
{
    if (campo->hasSelectedText())
        return false;
    if (const auto* mascara = qobject_cast<const TMaskEdicao*>(campo); mascara && !mascara->Mascara().isEmpty())
        return mascara->Cheio() && campo->cursorPosition() >= campo->displayText().size();
    if (campo->text().size() < campo->maxLength())
        return false;
    // Overwriting, a key typed before the end replaces a character.
    if (qobject_cast<const TEdicao*>(campo) && TEdicao::Sobrescrever())
        return campo->cursorPosition() >= campo->text().size();
    return true;
}

bool TAvancoCampo::TextoLivre(const QWidget* campo)
{
    const auto* texto = qobject_cast<const QLineEdit*>(campo);
    if (!texto || texto->validator() || !texto->inputMask().isEmpty())
        return false;
    if (const auto* edicao = qobject_cast<const TEdicao*>(campo); edicao && edicao->CompletarZerosDireita)
        return false;
    return !campo->property(PropriedadeSoDigitos).toBool();
}

bool TAvancoCampo::PreenchidoPorTecla(const QLineEdit* campo) const
{
    return m_digitando == campo && m_cabia;
}

void TAvancoCampo::Avancar(QWidget* de)
{
    m_digitando = nullptr;
    m_mover();
    QWidget* alvo = QApplication::focusWidget();
    if (!alvo || alvo == de) {
        Desarmar();
        return;
    }
    m_alvo = alvo;
    m_depoisDeTextoLivre = TextoLivre(de);
    m_desdeAvanco.start();
    m_desdeTecla.start();
    alvo->installEventFilter(this);
}

void TAvancoCampo::Desarmar()
{
    m_alvo = nullptr;
}

bool TAvancoCampo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (m_alvo && objeto == m_alvo && FiltrarAlvo(evento))
        return true;
    if (auto* campo = qobject_cast<QLineEdit*>(objeto))
        return FiltrarCampo(campo, evento);
    return false;
}

bool TAvancoCampo::FiltrarCampo(QLineEdit* campo, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress: {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (SoModificador(tecla))
            return false;
        m_digitando = nullptr;
        if (!Caractere(tecla) || campo->isReadOnly())
            return false;
        if (SemLugar(campo)) {
            QApplication::beep();
            return true;
        }
        // Filled by this key only when it goes at the end of the text.
        const qsizetype fim = qobject_cast<const TMaskEdicao*>(campo) ? campo->displayText().trimmed().size()
                                                                     : campo->text().size();
        m_digitando = campo;
        m_cabia = campo->cursorPosition() >= fim;
        return false;
    }
    case QEvent::KeyRelease:
        if (m_digitando == campo && !SoModificador(static_cast<QKeyEvent*>(evento)))
            m_digitando = nullptr;
        return false;
    case QEvent::FocusOut:
    case QEvent::MouseButtonPress:
        if (m_digitando == campo)
            m_digitando = nullptr;
        return false;
    default:
        return false;
    }
}

bool TAvancoCampo::FiltrarAlvo(QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress: {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (SoModificador(tecla))
            return false;
        if (TabSimples(tecla) && m_desdeAvanco.elapsed() < TabMs) {
            Desarmar();
            return true;
        }
        if (Caractere(tecla) && m_depoisDeTextoLivre && m_desdeTecla.elapsed() < PausaMs) {
            QApplication::beep();
            m_desdeTecla.start();
            return true;
        }
        Desarmar();
        return false;
    }
    case QEvent::FocusOut:
    case QEvent::MouseButtonPress:
        Desarmar();
        return false;
    default:
        return false;
    }
}
