#include "uControlesEdicao.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCalendarWidget>
#include <QCompleter>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "unConfiguracao.h"
#include "unMensagem.h"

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
    // An editable list receives its keys in its line edit.
    QWidget* alvo = campo;
    if (auto* lista = qobject_cast<QComboBox*>(campo); lista && lista->lineEdit())
        alvo = lista->lineEdit();
    alvo->installEventFilter(new FiltroTeclas(alvo, std::move(aceito)));
}

void InstalarFiltroTeclas(QWidget* campo, TFiltroTeclas filtro)
{
    InstalarFiltroTeclas(campo, [filtro](QChar c) { return CaractereAceito(filtro, c); });
}

// ---- TEdicao ------------------------------------------------------------------------

namespace {
bool g_sobrescrever = false;
}

TEdicao::TEdicao(QWidget* pai) : QLineEdit(pai) {}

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

void TEdicao::focusOutEvent(QFocusEvent* evento)
{
    if (CompletarZerosDireita)
        CompletarZeros();
    QLineEdit::focusOutEvent(evento);
}

void TEdicao::keyPressEvent(QKeyEvent* evento)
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

TMaskEdicao::TMaskEdicao(QWidget* pai) : QLineEdit(pai) {}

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

void TMaskEdicao::keyPressEvent(QKeyEvent* evento)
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

void TMaskEdicao::mouseReleaseEvent(QMouseEvent* evento)
{
    QLineEdit::mouseReleaseEvent(evento);
    if (!hasSelectedText())
        setCursorPosition(FimDigitado());
}

// ---- TDataEdicao ----------------------------------------------------------------

TDataEdicao::TDataEdicao(QWidget* pai) : TMaskEdicao(pai)
{
    DefinirMascara(QStringLiteral("99/99/9999;1; "));
    QAction* abrir = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    abrir->setToolTip(QStringLiteral("Calendário"));
    connect(abrir, &QAction::triggered, this, &TDataEdicao::AbrirCalendario);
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

void TDataEdicao::keyPressEvent(QKeyEvent* evento)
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
    TMaskEdicao::keyPressEvent(evento);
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
    if (aceitar) {
        DefinirData(Datas::DeQDate(m_calendario->selectedDate()));
        emit textEdited(text());
        emit DataEscolhida();
    }
    setFocus(Qt::PopupFocusReason);
}

bool TDataEdicao::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && m_calendario) {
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
    }
    return TMaskEdicao::eventFilter(objeto, evento);
}

// ---- TComboBoxPesqRef -----------------------------------------------------------

TComboBoxPesqRef::TComboBoxPesqRef(QWidget* pai) : QComboBox(pai)
{
    setEditable(true);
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
