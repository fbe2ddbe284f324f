#include "Datilografo.h"

#include <QApplication>
#include <QHash>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "base/unSistema.h"
#include "persistence/unTDBUtils.h"
#include "persistence/unTResultSet.h"

namespace {

struct Tecla {
    Qt::Key Codigo;
    Qt::KeyboardModifiers Modificadores;
};

const QHash<QString, Tecla>& TeclasNomeadas()
{
    static const QHash<QString, Tecla> teclas = {
        {QStringLiteral("Tab"), {Qt::Key_Tab, Qt::NoModifier}},
        {QStringLiteral("S-Tab"), {Qt::Key_Backtab, Qt::ShiftModifier}},
        {QStringLiteral("Enter"), {Qt::Key_Return, Qt::NoModifier}},
        {QStringLiteral("Esc"), {Qt::Key_Escape, Qt::NoModifier}},
        {QStringLiteral("BS"), {Qt::Key_Backspace, Qt::NoModifier}},
        {QStringLiteral("Del"), {Qt::Key_Delete, Qt::NoModifier}},
        {QStringLiteral("Home"), {Qt::Key_Home, Qt::NoModifier}},
        {QStringLiteral("End"), {Qt::Key_End, Qt::NoModifier}},
        {QStringLiteral("Left"), {Qt::Key_Left, Qt::NoModifier}},
        {QStringLiteral("Right"), {Qt::Key_Right, Qt::NoModifier}},
        {QStringLiteral("Up"), {Qt::Key_Up, Qt::NoModifier}},
        {QStringLiteral("Down"), {Qt::Key_Down, Qt::NoModifier}},
        {QStringLiteral("Ins"), {Qt::Key_Insert, Qt::NoModifier}},
        {QStringLiteral("F4"), {Qt::Key_F4, Qt::NoModifier}},
        {QStringLiteral("Space"), {Qt::Key_Space, Qt::NoModifier}},
        {QStringLiteral("C-Tab"), {Qt::Key_Tab, Qt::ControlModifier}},
        {QStringLiteral("C-S-Tab"), {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier}},
        {QStringLiteral("C-PgDn"), {Qt::Key_PageDown, Qt::ControlModifier}},
        {QStringLiteral("C-PgUp"), {Qt::Key_PageUp, Qt::ControlModifier}},
        {QStringLiteral("C-V"), {Qt::Key_V, Qt::ControlModifier}},
    };
    return teclas;
}

// The window that has the keyboard when no widget is told to have it: the
// headless platform reports a window's activation (after a popup closes, for
// one) only once the event loop runs, where a real desktop hands the keys to
// the window under the popup at once.
QWidget* JanelaComTeclado()
{
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    if (QWidget* ativa = QApplication::activeWindow(); ativa && ativa->isVisible() && ativa->windowType() != Qt::Popup)
        return ativa;
    const QWidgetList janelas = QApplication::topLevelWidgets();
    for (auto i = janelas.size(); i-- > 0;) {
        QWidget* janela = janelas.at(i);
        if (janela->isVisible() && janela->windowType() != Qt::Popup && janela->windowType() != Qt::ToolTip
            && janela->focusWidget())
            return janela;
    }
    return nullptr;
}

// The widget a key goes to, as the window that receives it hands it on: a
// widget that grabbed the keyboard, else the open popup (its focused child),
// else the widget with the keyboard. Decided here, key by key, rather than
// left to the platform's window activation.
QWidget* Destino()
{
    if (QWidget* agarrou = QWidget::keyboardGrabber())
        return agarrou;
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget* foco = QApplication::focusWidget())
        return foco;
    QWidget* janela = JanelaComTeclado();
    return janela ? (janela->focusWidget() ? janela->focusWidget() : janela) : nullptr;
}

void Enviar(Qt::Key codigo, Qt::KeyboardModifiers modificadores)
{
    QWidget* destino = Destino();
    ASSERT_NE(destino, nullptr) << "no widget has the keyboard";
    QTest::keyClick(destino, codigo, modificadores);
}

void Caractere(QChar c)
{
    const bool maiuscula = c.isUpper();
    if (maiuscula)
        QTest::keyPress(Destino(), Qt::Key_Shift);
    QWidget* destino = Destino();
    ASSERT_NE(destino, nullptr) << "no widget has the keyboard";
    QTest::keyClicks(destino, QString(c), maiuscula ? Qt::ShiftModifier : Qt::NoModifier);
    if (maiuscula)
        QTest::keyRelease(Destino(), Qt::Key_Shift, Qt::ShiftModifier);
}

// The program's pending work (queued calls, posted events), then the
// platform's. The headless platform activates a popup when it is shown and
// reports it late: once the popup has closed, that report would hand the
// keyboard to the hidden popup (or to the field it stands for) where a
// desktop never moves its keyboard focus to a popup at all. The window under
// it then gets the keyboard back, on the field that had it.
void Processar()
{
    QCoreApplication::sendPostedEvents();
    QWidget* foco = QApplication::focusWidget();
    QCoreApplication::processEvents();
    QWidget* ativa = QApplication::activeWindow();
    const bool popupAtrasado = ativa && ativa->windowType() == Qt::Popup && !ativa->isVisible();
    if (!popupAtrasado)
        return;
    if (QWidget* janela = JanelaComTeclado()) {
        janela->activateWindow();
        QCoreApplication::processEvents();
    }
    if (foco && foco->isVisible() && foco->isEnabled() && QApplication::focusWidget() != foco)
        foco->setFocus(Qt::ActiveWindowFocusReason);
}

void DepoisDaTecla(TRitmo ritmo)
{
    if (ritmo == TRitmo::ComPausas)
        Processar();
}

}  // namespace

void Pressionar(Qt::Key tecla, Qt::KeyboardModifiers modificadores)
{
    Enviar(tecla, modificadores);
}

const char* NomeRitmo(TRitmo ritmo)
{
    return ritmo == TRitmo::DeUmaVez ? "de uma vez" : "com pausas";
}

void Datilografar(const QString& roteiro, TRitmo ritmo)
{
    for (qsizetype i = 0; i < roteiro.size(); ++i) {
        if (roteiro.at(i) != QLatin1Char('{')) {
            Caractere(roteiro.at(i));
            DepoisDaTecla(ritmo);
            continue;
        }
        const qsizetype fim = roteiro.indexOf(QLatin1Char('}'), i);
        ASSERT_GT(fim, i) << "script without a closing brace: " << roteiro.toStdString();
        const QString nome = roteiro.mid(i + 1, fim - i - 1);
        i = fim;
        if (nome == QLatin1String("pausa")) {
            if (ritmo == TRitmo::ComPausas)
                QTest::qWait(PausaLongaMs);
            continue;
        }
        const auto tecla = TeclasNomeadas().constFind(nome);
        ASSERT_NE(tecla, TeclasNomeadas().constEnd()) << "unknown key {" << nome.toStdString() << "}";
        Enviar(tecla->Codigo, tecla->Modificadores);
        DepoisDaTecla(ritmo);
    }
    // What the last key left for later, before anyone looks.
    Processar();
}

QStringList LinhaGravada(const QString& sql)
{
    auto linha = Sistema::Conexao->OpenQuery(sql);
    QStringList campos;
    if (linha->IsEmpty())
        return {QStringLiteral("(nenhuma linha)")};
    linha->First();
    for (int i = 0; i < linha->Colunas().size(); ++i)
        campos << linha->Colunas().at(i) + QLatin1Char('=') + linha->Field(i).AsString().trimmed();
    return campos;
}
