#include "uControlesEdicao.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCompleter>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "base/unMensagem.h"
#include "navigation/unConfiguracao.h"

// ---- Key filters --------------------------------------------------------------

namespace {

bool LetraAscii(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool DigitoAscii(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

class FiltroTeclas : public QObject {
public:
    FiltroTeclas(QObject* dono, std::function<bool(QChar)> aceito) : QObject(dono), m_aceito(std::move(aceito)) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::KeyPress)
            return QObject::eventFilter(objeto, evento);
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Backspace)
            return false;
        // Shortcuts (copy, paste, menus) are not typing.
        if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        for (const QChar c : tecla->text()) {
            if (c.isPrint() && !m_aceito(c))
                return true;  // discarded
        }
        return false;
    }

private:
    std::function<bool(QChar)> m_aceito;
};

}  // namespace

bool CaractereAceito(TFiltroTeclas filtro, QChar c)
{
    if (c == QLatin1Char('\b'))
        return true;
    switch (filtro) {
    case TFiltroTeclas::SomenteNumeros:
        return DigitoAscii(c);
    case TFiltroTeclas::SomenteChr:
        return LetraAscii(c) || c == QLatin1Char(' ');
    case TFiltroTeclas::SomenteAlfaNumerico:
        return LetraAscii(c) || DigitoAscii(c) || c == QLatin1Char(' ');
    }
    return false;
}

void InstalarFiltroTeclas(QWidget* campo, std::function<bool(QChar)> aceito)
{
    // A searchable list takes its keys in its text.
    QWidget* alvo = campo;
    if (auto* lista = qobject_cast<QComboBox*>(campo); lista && lista->lineEdit())
        alvo = lista->lineEdit();
    if (auto* texto = qobject_cast<TCampoTexto*>(alvo)) {
        texto->DefinirCaracteresAceitos(std::move(aceito));
        return;
    }
    alvo->installEventFilter(new FiltroTeclas(alvo, std::move(aceito)));
}

void InstalarFiltroTeclas(QWidget* campo, TFiltroTeclas filtro)
{
    if (filtro == TFiltroTeclas::SomenteNumeros) {
        campo->setProperty(PropriedadeSoDigitos, true);
        if (auto* lista = qobject_cast<QComboBox*>(campo); lista && lista->lineEdit())
            lista->lineEdit()->setProperty(PropriedadeSoDigitos, true);
    }
    InstalarFiltroTeclas(campo, [filtro](QChar c) { return CaractereAceito(filtro, c); });
}

bool CaractereDigitado(const QKeyEvent* tecla)
{
    return !tecla->text().isEmpty() && tecla->text().at(0).isPrint()
           && !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// ---- TCampoTexto --------------------------------------------------------------------

TCampoTexto::TCampoTexto(QWidget* pai) : QLineEdit(pai) {}

void TCampoTexto::DefinirCaracteresAceitos(std::function<bool(QChar)> aceito)
{
    m_aceito = std::move(aceito);
}

bool TCampoTexto::AceitaCaractere(QChar caractere) const
{
    return !m_aceito || !caractere.isPrint() || m_aceito(caractere);
}

bool TCampoTexto::SemLugar() const
{
    return !hasSelectedText() && text().size() >= maxLength();
}

bool TCampoTexto::Completo() const
{
    return false;
}

bool TCampoTexto::Comando(const QKeyEvent*) const
{
    return false;
}

void TCampoTexto::keyPressEvent(QKeyEvent* evento)
{
    if (!CaractereDigitado(evento) || isReadOnly()) {
        Editar(evento);
        return;
    }
    if (!Comando(evento)) {
        for (const QChar c : evento->text()) {
            if (!AceitaCaractere(c)) {
                evento->accept();  // discarded
                return;
            }
        }
        if (SemLugar()) {
            // Refused here rather than carried into another field.
            QApplication::beep();
            evento->accept();
            return;
        }
    }
    const QString antes = displayText();
    const int cursor = cursorPosition();
    Editar(evento);
    // Typed over a character equal to it, the key still went in.
    if (!evento->isAutoRepeat() && (displayText() != antes || cursorPosition() != cursor))
        emit Digitado();
}

void TCampoTexto::Editar(QKeyEvent* evento)
{
    QLineEdit::keyPressEvent(evento);
}

// ---- TEdicao ------------------------------------------------------------------------

namespace {
bool g_sobrescrever = false;
}

TEdicao::TEdicao(QWidget* pai) : TCampoTexto(pai) {}

bool TEdicao::Sobrescrever()
{
    return g_sobrescrever;
}

void TEdicao::DefinirSobrescrever(bool ligado)
{
    g_sobrescrever = ligado;
}

void TEdicao::CompletarZeros()
{
    bool ok = false;
    const qint64 numero = text().trimmed().toLongLong(&ok);
    if (ok && numero > 0)
        setText(QString::number(numero).rightJustified(maxLength(), QLatin1Char('0')));
}

QString TEdicao::Texto() const
{
    const QString texto = text().trimmed();
    bool ok = false;
    const qint64 numero = texto.toLongLong(&ok);
    if (CompletarZerosDireita && ok && numero > 0)
        return QString::number(numero).rightJustified(maxLength(), QLatin1Char('0'));
    return texto;
}

void TEdicao::DefinirTexto(const QString& texto)
{
    setText(texto);
    if (CompletarZerosDireita)
        CompletarZeros();
}

void TEdicao::focusOutEvent(QFocusEvent* evento)
{
    if (CompletarZerosDireita)
        CompletarZeros();
    QLineEdit::focusOutEvent(evento);
}

bool TEdicao::TextoLivre() const
{
    return !CompletarZerosDireita && !property(PropriedadeSoDigitos).toBool();
}

bool TEdicao::SemLugar() const
{
    // Overwriting, a key typed before the end replaces a character.
    if (g_sobrescrever && cursorPosition() < text().size())
        return false;
    return TCampoTexto::SemLugar();
}

bool TEdicao::Completo() const
{
    return !TextoLivre() && text().size() == maxLength() && cursorPosition() == text().size();
}

void TEdicao::Editar(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Insert && evento->modifiers() == Qt::NoModifier) {
        g_sobrescrever = !g_sobrescrever;
        evento->accept();
        return;
    }
    const int tecla = evento->key();
    const bool edicao = tecla == Qt::Key_Backspace || tecla == Qt::Key_Left || tecla == Qt::Key_Right
                        || tecla == Qt::Key_Delete;
    const bool digitado = !evento->text().isEmpty() && evento->text().at(0).isPrint();
    // Overwrite: typing replaces the character at the caret instead of
    // inserting. A selection of the user's is replaced as it stands.
    if (g_sobrescrever && !edicao && digitado && !hasSelectedText() && cursorPosition() < text().size())
        setSelection(cursorPosition(), 1);
    QLineEdit::keyPressEvent(evento);
}

// ---- TEdicaoMoeda ----------------------------------------------------------------

TEdicaoMoeda::TEdicaoMoeda(QWidget* pai) : QLineEdit(pai)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9.]{0,21}(,[0-9]{0,2})?$")),
                                                 this));
    DefinirValor(0);
}

double TEdicaoMoeda::Valor() const
{
    QString texto = text().trimmed();
    texto.remove(QLatin1Char('.'));
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double valor = texto.toDouble(&ok);
    return ok ? valor : 0;
}

void TEdicaoMoeda::DefinirValor(double valor)
{
    if (valor > ValorMaximo)
        valor = ValorMaximo;
    setText(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor, 'f', 2));
}

void TEdicaoMoeda::focusOutEvent(QFocusEvent* evento)
{
    DefinirValor(Valor());
    QLineEdit::focusOutEvent(evento);
}

// ---- TMaskEdicao -------------------------------------------------------------------

namespace {

// Characters with a meaning in a Qt input mask; as literals they need a "\".
bool MetaQt(QChar c)
{
    return QStringLiteral("AaNnXx90DdHhBb#<>!\\[]{}").contains(c);
}

}  // namespace

TMaskEdicao::TMaskEdicao(QWidget* pai) : TCampoTexto(pai) {}

void TMaskEdicao::DefinirMascara(const QString& mascara)
{
    m_mascara = mascara;
    m_literal.clear();
    const QStringList partes = mascara.split(QLatin1Char(';'));
    const QString padrao = partes.value(0);
    m_manterLiterais = partes.size() < 2 || partes.at(1) != QLatin1String("0");
    m_branco = partes.size() > 2 && !partes.at(2).isEmpty() ? partes.at(2).at(0) : QLatin1Char(' ');
    if (padrao.isEmpty()) {
        setInputMask(QString());
        return;
    }

    QString qt;
    for (int i = 0; i < padrao.size(); ++i) {
        const QChar c = padrao.at(i);
        QChar equivalente;
        switch (c.unicode()) {
        case '0': equivalente = QLatin1Char('9'); break;
        case '9': equivalente = QLatin1Char('0'); break;
        case 'L': equivalente = QLatin1Char('A'); break;
        case 'l': equivalente = QLatin1Char('a'); break;
        case 'A': equivalente = QLatin1Char('N'); break;
        case 'a': equivalente = QLatin1Char('n'); break;
        case 'C': equivalente = QLatin1Char('X'); break;
        case 'c': equivalente = QLatin1Char('x'); break;
        case '#': equivalente = QLatin1Char('#'); break;
        default: break;
        }
        if (c == QLatin1Char('>') || c == QLatin1Char('<')) {
            qt += c;  // case switches take no position
            continue;
        }
        if (c == QLatin1Char('!'))
            continue;
        if (!equivalente.isNull()) {
            qt += equivalente;
            m_literal.append(false);
            continue;
        }
        const QChar literal = (c == QLatin1Char('\\') && i + 1 < padrao.size()) ? padrao.at(++i) : c;
        if (MetaQt(literal))
            qt += QLatin1Char('\\');
        qt += literal;
        m_literal.append(true);
    }
    setInputMask(qt + QLatin1Char(';') + m_branco);
}

bool TMaskEdicao::EhLiteral(int posicao) const
{
    return posicao >= 0 && posicao < m_literal.size() && m_literal.at(posicao);
}

QString TMaskEdicao::Texto() const
{
    if (m_literal.isEmpty())
        return text();
    if (QuantidadeDigitada() == 0)
        return QString();
    const QString mostrado = displayText();
    if (m_manterLiterais)
        return mostrado;
    QString digitado;
    for (int i = 0; i < mostrado.size(); ++i) {
        if (!EhLiteral(i) && mostrado.at(i) != m_branco)
            digitado += mostrado.at(i);
    }
    return digitado;
}

void TMaskEdicao::DefinirTexto(const QString& texto)
{
    setText(texto);
}

int TMaskEdicao::QuantidadeDigitada() const
{
    if (m_literal.isEmpty())
        return text().size();
    const QString mostrado = displayText();
    int quantidade = 0;
    for (int i = 0; i < mostrado.size(); ++i) {
        if (!EhLiteral(i) && mostrado.at(i) != m_branco)
            ++quantidade;
    }
    return quantidade;
}

int TMaskEdicao::QuantidadeLiterais() const
{
    return static_cast<int>(std::count(m_literal.begin(), m_literal.end(), true));
}

bool TMaskEdicao::Cheio() const
{
    return QuantidadeDigitada() + QuantidadeLiterais() == maxLength();
}

int TMaskEdicao::FimDigitado() const
{
    if (m_literal.isEmpty())
        return text().size();
    const QString mostrado = displayText();
    int fim = 0;
    for (int i = 0; i < mostrado.size(); ++i) {
        if (!EhLiteral(i) && mostrado.at(i) != m_branco)
            fim = i + 1;
    }
    return fim;
}

bool TMaskEdicao::SemLugar() const
{
    if (m_literal.isEmpty())
        return TCampoTexto::SemLugar();
    // A mask types over its places: only at its very end is there none.
    return !hasSelectedText() && cursorPosition() >= displayText().size();
}

bool TMaskEdicao::Completo() const
{
    return !m_literal.isEmpty() && Cheio() && cursorPosition() >= displayText().size();
}

void TMaskEdicao::Editar(QKeyEvent* evento)
{
    QLineEdit::keyPressEvent(evento);
    if (evento->key() != Qt::Key_Delete || m_literal.isEmpty())
        return;
    // Close the gap the deletion left, so the characters after it move left.
    const int posicao = cursorPosition();
    const QString mostrado = displayText();
    QString digitado;
    for (int i = 0; i < mostrado.size(); ++i) {
        if (!EhLiteral(i) && mostrado.at(i) != m_branco)
            digitado += mostrado.at(i);
    }
    setText(digitado);
    setCursorPosition(posicao);
    if (posicao < displayText().size())
        setSelection(posicao, 1);
}

void TMaskEdicao::focusInEvent(QFocusEvent* evento)
{
    TCampoTexto::focusInEvent(evento);
    const Qt::FocusReason motivo = evento->reason();
    const bool peloTeclado = motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason
                             || motivo == Qt::ShortcutFocusReason;
    if (peloTeclado && !m_literal.isEmpty() && QuantidadeDigitada() > 0)
        selectAll();
}

void TMaskEdicao::mouseReleaseEvent(QMouseEvent* evento)
{
    QLineEdit::mouseReleaseEvent(evento);
    if (!hasSelectedText())
        setCursorPosition(FimDigitado());
}

// ---- TDataEdicao ----------------------------------------------------------------

namespace {

// The keys that move through an open calendar.
bool TeclaDoCalendario(const QKeyEvent* tecla)
{
    switch (tecla->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        // Shift, Ctrl and the like come before a key of their own.
        return tecla->text().isEmpty() && tecla->key() != Qt::Key_Tab && tecla->key() != Qt::Key_Backtab;
    }
}

}  // namespace

TDataEdicao::TDataEdicao(QWidget* pai) : TMaskEdicao(pai)
{
    DefinirMascara(QStringLiteral("99/99/9999;1; "));
    QAction* abrir = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    abrir->setToolTip(QStringLiteral("Calendário"));
    connect(abrir, &QAction::triggered, this, &TDataEdicao::AbrirCalendario);
    // As wide as a date, wherever the screen puts it.
    setSizePolicy(QSizePolicy::Fixed, sizePolicy().verticalPolicy());
}

QSize TDataEdicao::sizeHint() const
{
    // A plain field is sized for 17 characters; a date needs its ten and a little room.
    QSize tamanho = QLineEdit::sizeHint();
    const QFontMetrics metricas = fontMetrics();
    tamanho.rwidth() += metricas.horizontalAdvance(QStringLiteral("00/00/00000")) - 17 * metricas.horizontalAdvance(QLatin1Char('x'));
    return tamanho;
}

QSize TDataEdicao::minimumSizeHint() const
{
    return sizeHint();
}

TDateTime TDataEdicao::LerTexto(const QString& texto, bool hojeSeVazio)
{
    auto parte = [&texto](int inicio, int tamanho) {
        return texto.mid(inicio, tamanho).remove(QLatin1Char(' '));
    };
    const QString dia = parte(0, 2);
    const QString mes = parte(3, 2);
    const QString ano = parte(6, 4);
    if (dia.isEmpty() && mes.isEmpty() && ano.isEmpty())
        return hojeSeVazio ? Datas::Hoje() : DataNula;
    const QString digitos = dia + mes + ano;
    bool numerico = false;
    digitos.toLongLong(&numerico);
    if (!numerico || digitos.size() < 8 || ano.toInt() < 1000)
        return DataInvalida;
    const QDate data(ano.toInt(), mes.toInt(), dia.toInt());
    return data.isValid() ? Datas::DeQDate(data) : DataInvalida;
}

TDateTime TDataEdicao::Data() const
{
    return LerTexto(displayText(), DefaultToday);
}

void TDataEdicao::DefinirData(TDateTime data)
{
    const TDateTime anterior = Data();
    if (data == DataInvalida || data == DataNula || data <= 0)
        data = DefaultToday ? Datas::Hoje() : DataNula;
    if (data == DataNula)
        clear();
    else
        setText(Datas::ParaQDate(data).toString(QStringLiteral("dd/MM/yyyy")));
    setModified(Data() != anterior);
}

bool TDataEdicao::Comando(const QKeyEvent* tecla) const
{
    const QString texto = tecla->text();
    return texto == QLatin1String("T") || texto == QLatin1String("t") || texto == QLatin1String("+")
           || texto == QLatin1String("-");
}

bool TDataEdicao::Completo() const
{
    const QString texto = displayText().trimmed();
    if (texto.size() != 10 || cursorPosition() != 10)
        return false;
    const TDateTime data = LerTexto(texto);
    return data != DataNula && data != DataInvalida;
}

void TDataEdicao::Editar(QKeyEvent* evento)
{
    const QString texto = evento->text();
    if (texto == QLatin1String("T") || texto == QLatin1String("t")) {
        DefinirData(Datas::Hoje());
        emit textEdited(text());
        return;
    }
    if (texto == QLatin1String("+") || texto == QLatin1String("-"))
        return;
    if ((evento->key() == Qt::Key_Down && evento->modifiers() & Qt::AltModifier) || evento->key() == Qt::Key_F4) {
        AbrirCalendario();
        return;
    }
    TMaskEdicao::Editar(evento);
}

void TDataEdicao::focusOutEvent(QFocusEvent* evento)
{
    TMaskEdicao::focusOutEvent(evento);
    if (!CheckOnExit || CalendarioAberto() || QuantidadeDigitada() == 0 || Data() != DataInvalida)
        return;
    Apresentador().MostrarCaixa(TituloSistema,
                                QStringLiteral("'%1' não é uma data válida.").arg(displayText()),
                                TTipoMensagem::Erro);
    // The field keeps the focus until it holds a date.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

void TDataEdicao::hideEvent(QHideEvent* evento)
{
    // A calendar never outlives the field on screen.
    if (CalendarioAberto())
        m_popup->hide();
    TMaskEdicao::hideEvent(evento);
}

QCalendarWidget* TDataEdicao::Calendario() const
{
    return m_calendario;
}

bool TDataEdicao::CalendarioAberto() const
{
    return m_popup && m_popup->isVisible();
}

void TDataEdicao::AbrirCalendario()
{
    if (!m_popup) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setFrameShape(QFrame::Box);
        auto* layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(1, 1, 1, 1);
        m_calendario = new QCalendarWidget(m_popup);
        m_calendario->setObjectName(QStringLiteral("calendario"));
        m_calendario->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        layout->addWidget(m_calendario);
        m_calendario->installEventFilter(this);
        for (QWidget* filho : m_calendario->findChildren<QWidget*>())
            filho->installEventFilter(this);
        connect(m_calendario, &QCalendarWidget::clicked, this, [this] { FecharCalendario(true); });
        connect(m_calendario, &QCalendarWidget::activated, this, [this] { FecharCalendario(true); });
    }
    const TDateTime atual = Data();
    m_calendario->setSelectedDate(atual > 0 ? Datas::ParaQDate(atual) : QDate::currentDate());
    m_popup->move(mapToGlobal(rect().bottomLeft()));
    m_popup->show();
    m_calendario->setFocus();
}

void TDataEdicao::FecharCalendario(bool aceitar)
{
    if (!m_popup)
        return;
    m_popup->hide();
    setFocus(Qt::PopupFocusReason);
    if (aceitar) {
        DefinirData(Datas::DeQDate(m_calendario->selectedDate()));
        emit textEdited(text());
        emit DataEscolhida();
    }
}

bool TDataEdicao::eventFilter(QObject* objeto, QEvent* evento)
{
    // Closed, the calendar has nothing to do with a key (see TRetornoFoco).
    if (evento->type() == QEvent::KeyPress && m_calendario && CalendarioAberto()) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        const QString texto = tecla->text();
        const QDate escolhida = m_calendario->selectedDate();
        if (texto == QLatin1String("+")) {
            m_calendario->setSelectedDate(escolhida.addDays(1));
            return true;
        }
        if (texto == QLatin1String("-")) {
            m_calendario->setSelectedDate(escolhida.addDays(-1));
            return true;
        }
        if (texto == QLatin1String("T") || texto == QLatin1String("t")) {
            m_calendario->setSelectedDate(QDate::currentDate());
            return true;
        }
        if (tecla->key() == Qt::Key_Escape) {
            FecharCalendario(false);
            return true;
        }
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            FecharCalendario(true);
            return true;
        }
        if (!TeclaDoCalendario(tecla)) {
            // Any other key is the field's: the calendar closes without a
            // choice and the key goes to the date, as typed there.
            QKeyEvent copia(QEvent::KeyPress, tecla->key(), tecla->modifiers(), tecla->text(), tecla->isAutoRepeat(),
                            tecla->count());
            FecharCalendario(false);
            QCoreApplication::sendEvent(this, &copia);
            return true;
        }
    }
    return TMaskEdicao::eventFilter(objeto, evento);
}

// ---- TComboBoxPesqRef -----------------------------------------------------------

TComboBoxPesqRef::TComboBoxPesqRef(QWidget* pai) : QComboBox(pai)
{
    setLineEdit(new TEdicao(this));
    setInsertPolicy(QComboBox::NoInsert);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    completer()->setCompletionMode(QCompleter::PopupCompletion);
    completer()->setFilterMode(Qt::MatchStartsWith);
    setCurrentIndex(-1);
    // Typing an item's text selects it; any other text leaves no selection.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& texto) {
        const int indice = findText(texto.trimmed(), Qt::MatchFixedString);
        if (indice == currentIndex())
            return;
        const int cursor = lineEdit()->cursorPosition();
        setCurrentIndex(indice);
        setEditText(texto);
        lineEdit()->setCursorPosition(cursor);
    });
}

void TComboBoxPesqRef::DefinirTamanhoMaximo(int tamanho)
{
    lineEdit()->setMaxLength(tamanho);
}

QString TComboBoxPesqRef::Texto() const
{
    return currentText();
}

void TComboBoxPesqRef::SelecionarTexto(const QString& texto)
{
    const int indice = texto.trimmed().isEmpty() ? -1 : findText(texto.trimmed(), Qt::MatchFixedString);
    setCurrentIndex(indice);
    if (indice < 0)
        setEditText(texto);
}

void TComboBoxPesqRef::Limpar()
{
    setCurrentIndex(-1);
    setEditText(QString());
}

// ---- TEscolhaLista ------------------------------------------------------------------------

namespace {

constexpr int PapelDescricao = Qt::UserRole + 40;

QString TextoInteiro(const QModelIndex& indice)
{
    const QString codigo = indice.data(Qt::DisplayRole).toString();
    const QString descricao = indice.data(PapelDescricao).toString();
    return descricao.isEmpty() ? codigo : codigo + QStringLiteral(" - ") + descricao;
}

// Draws an item of the open list as "code - description".
class DelegadoItemDescrito : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        opcao->text = TextoInteiro(indice);
    }
};

// A modifier alone (Shift before a capital letter): part of the typing.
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
        return true;
    default:
        return false;
    }
}

bool TeclaDeNavegacao(const QKeyEvent* tecla)
{
    switch (tecla->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return !(tecla->modifiers() & Qt::AltModifier);  // Alt+Down opens the list
    default:
        return false;
    }
}

}  // namespace

TEscolhaLista* TEscolhaLista::De(QComboBox* lista)
{
    if (auto* existente = lista->findChild<TEscolhaLista*>(QString(), Qt::FindDirectChildrenOnly))
        return existente;
    return new TEscolhaLista(lista);
}

TEscolhaLista::TEscolhaLista(QComboBox* lista) : QObject(lista), m_lista(lista)
{
    lista->installEventFilter(this);
    connect(lista, &QComboBox::activated, this, [this] {
        m_digitado.clear();
        emit Escolhida();
        if (!m_navegando)
            emit Concluida();
    });
    if (QLineEdit* texto = lista->lineEdit()) {
        connect(texto, &QLineEdit::textEdited, this, &TEscolhaLista::Escolhida);
        // Complete only once the key that typed it is through, suggestions
        // and all: the text's own key handling tells when that is.
        if (auto* campo = qobject_cast<TCampoTexto*>(texto))
            connect(campo, &TCampoTexto::Digitado, this, &TEscolhaLista::TextoDigitado);
    }
}

QList<int> TEscolhaLista::ItensComecandoPor(const QString& prefixo) const
{
    QList<int> itens;
    for (int i = 0; i < m_lista->count(); ++i) {
        if (m_lista->itemText(i).startsWith(prefixo, Qt::CaseInsensitive))
            itens.append(i);
    }
    return itens;
}

bool TEscolhaLista::Digitar(const QString& texto)
{
    // Characters typed in a row make one prefix, until the choice is complete,
    // the keyboard leaves the list, or another key comes (see eventFilter).
    m_digitado += texto;
    QList<int> itens = ItensComecandoPor(m_digitado);
    if (itens.isEmpty()) {
        m_digitado = texto;
        itens = ItensComecandoPor(m_digitado);
    }
    if (itens.isEmpty()) {
        m_digitado.clear();
        return true;  // nothing starts so: the key goes nowhere else
    }
    if (m_lista->currentIndex() != itens.first()) {
        m_lista->setCurrentIndex(itens.first());
        emit Escolhida();
    }
    if (itens.size() == 1) {
        m_digitado.clear();
        emit Concluida();
    }
    return true;
}

void TEscolhaLista::TextoDigitado()
{
    const QString digitado = m_lista->lineEdit()->text().trimmed();
    if (digitado.isEmpty())
        return;
    const QList<int> itens = ItensComecandoPor(digitado);
    if (itens.size() != 1 || m_lista->itemText(itens.first()).compare(digitado, Qt::CaseInsensitive) != 0)
        return;
    // The suggestions close first: open, they would take the next key.
    if (QCompleter* completar = m_lista->completer(); completar && completar->popup())
        completar->popup()->hide();
    // The item typed whole is the one chosen (the list would wait for Enter).
    if (m_lista->currentIndex() != itens.first()) {
        const QSignalBlocker bloqueio(m_lista->lineEdit());
        m_lista->setCurrentIndex(itens.first());
    }
    emit Concluida();
}

bool TEscolhaLista::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto != m_lista)
        return QObject::eventFilter(objeto, evento);
    // The wheel and the arrows go to the list here, marked as moving through
    // it; what the list leaves unhandled goes on as usual.
    auto navegar = [this](QEvent* movimento) {
        QObject* lista = m_lista;  // its event() is reached through QObject
        m_navegando = true;
        lista->event(movimento);
        m_navegando = false;
        return movimento->isAccepted();
    };
    if (evento->type() == QEvent::Wheel)
        return navegar(evento);
    if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut)
        m_digitado.clear();
    if (evento->type() != QEvent::KeyPress)
        return QObject::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (TeclaDeNavegacao(tecla)) {
        m_digitado.clear();
        return navegar(evento);
    }
    // A searchable list types into its text; a closed plain list searches here.
    const QString texto = tecla->text();
    const bool digitado = !texto.isEmpty() && texto.at(0).isPrint() && texto != QLatin1String(" ")
                          && !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (m_lista->isEditable())
        return QObject::eventFilter(objeto, evento);
    if (!digitado) {
        if (!SoModificador(tecla))
            m_digitado.clear();
        return QObject::eventFilter(objeto, evento);
    }
    return Digitar(texto);
}

void MostrarItensInteiros(QComboBox* lista)
{
    auto dica = [lista] {
        const int atual = lista->currentIndex();
        lista->setToolTip(atual < 0 ? QString() : TextoInteiro(lista->model()->index(atual, lista->modelColumn())));
    };
    // Once per list: called again after the items change, only the width is redone.
    if (!lista->property("ruvoItensInteiros").toBool()) {
        lista->setProperty("ruvoItensInteiros", true);
        QObject::connect(lista, &QComboBox::currentIndexChanged, lista, dica);
    }
    dica();
    // The open list: its longest item, up to about ninety characters.
    QAbstractItemView* vista = lista->view();
    int maior = 0;
    for (int i = 0; i < lista->count(); ++i)
        maior = std::max(maior, vista->fontMetrics().horizontalAdvance(
                                    TextoInteiro(lista->model()->index(i, lista->modelColumn()))));
    const int limite = vista->fontMetrics().averageCharWidth() * 90;
    const int margem = vista->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * vista->frameWidth() + 24;
    vista->setMinimumWidth(std::min(maior + margem, limite));
}

void AdicionarItemDescrito(QComboBox* lista, const QString& codigo, const QString& descricao)
{
    lista->addItem(codigo);
    lista->setItemData(lista->count() - 1, descricao, PapelDescricao);
    // The open list and, for a searchable list, the suggestions show the description.
    if (!dynamic_cast<DelegadoItemDescrito*>(lista->view()->itemDelegate())) {
        lista->view()->setItemDelegate(new DelegadoItemDescrito(lista->view()));
        if (QCompleter* completar = lista->completer(); completar && completar->popup())
            completar->popup()->setItemDelegate(new DelegadoItemDescrito(completar->popup()));
    }
}
