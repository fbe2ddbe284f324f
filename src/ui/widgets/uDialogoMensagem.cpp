#include "uDialogoMensagem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "navigation/unConfiguracao.h"

namespace {

constexpr int LarguraMinimaBotao = 75;
constexpr int LarguraMaximaTexto = 420;

QStyle::StandardPixmap IconeDoTipo(TTipoMensagem tipo, bool& temIcone)
{
    temIcone = true;
    switch (tipo) {
    case TTipoMensagem::Aviso: return QStyle::SP_MessageBoxWarning;
    case TTipoMensagem::Erro: return QStyle::SP_MessageBoxCritical;
    case TTipoMensagem::Informacao: return QStyle::SP_MessageBoxInformation;
    case TTipoMensagem::Confirmacao: return QStyle::SP_MessageBoxQuestion;
    case TTipoMensagem::Personalizado: break;
    }
    temIcone = false;
    return QStyle::SP_MessageBoxInformation;
}

QString NomeObjetoBotao(TBotao botao)
{
    static const char* const nomes[] = {"btnSim",   "btnNao",   "btnOK",    "btnCancelar",
                                        "btnAbortar", "btnRepetir", "btnIgnorar", "btnTodos",
                                        "btnNaoParaTodos", "btnSimParaTodos", "btnAjuda"};
    const int indice = static_cast<int>(botao);
    return indice >= 0 && indice < int(std::size(nomes)) ? QString::fromLatin1(nomes[indice]) : QString();
}

}  // namespace

TDialogoMensagem::TDialogoMensagem(const QString& texto, TTipoMensagem tipo, const TBotoes& botoes,
                                   TBotao padrao, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("dlgMensagem"));
    setModal(true);
    const QString legenda = LegendaTipo(tipo);
    setWindowTitle(legenda.isEmpty() ? TituloSistema : legenda);

    // Icon beside the text.
    auto* linhaTexto = new QHBoxLayout;
    bool temIcone = false;
    const QStyle::StandardPixmap pixmap = IconeDoTipo(tipo, temIcone);
    if (temIcone) {
        m_icone = new QLabel(this);
        m_icone->setObjectName(QStringLiteral("lblIcone"));
        const int lado = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        m_icone->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(lado, lado));
        m_icone->setAlignment(Qt::AlignTop);
        linhaTexto->addWidget(m_icone, 0, Qt::AlignTop);
    }
    m_texto = new QLabel(texto, this);
    m_texto->setObjectName(QStringLiteral("lblTexto"));
    m_texto->setTextFormat(Qt::PlainText);
    m_texto->setWordWrap(true);
    // A word-wrapped label needs a width to wrap at: its natural width, capped.
    const int larguraTexto = m_texto->fontMetrics().horizontalAdvance(texto) + 8;
    m_texto->setMinimumWidth(qMin(larguraTexto, LarguraMaximaTexto));
    m_texto->setMaximumWidth(LarguraMaximaTexto);
    linhaTexto->addWidget(m_texto, 1);

    // Buttons in the fixed order, equal widths, centred as a group.
    auto* linhaBotoes = new QHBoxLayout;
    linhaBotoes->addStretch(1);
    int largura = LarguraMinimaBotao;
    // A dialog without buttons could never be closed: it gets OK.
    const TBotoes mostrados = botoes.Vazio() ? TBotoes{TBotao::OK} : botoes;
    for (TBotao botao : mostrados.EmOrdem()) {
        auto* pb = new QPushButton(LegendaBotao(botao), this);
        pb->setObjectName(NomeObjetoBotao(botao));
        // The default is set by hand below; a focused button must not become it by itself.
        pb->setAutoDefault(false);
        connect(pb, &QPushButton::clicked, this, [this, botao] { Escolher(botao); });
        largura = qMax(largura, pb->sizeHint().width());
        m_botoes << pb;
        m_tipos << botao;
        linhaBotoes->addWidget(pb);
    }
    linhaBotoes->addStretch(1);
    for (QPushButton* pb : m_botoes)
        pb->setFixedWidth(largura);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(linhaTexto);
    layout->addSpacing(8);
    layout->addLayout(linhaBotoes);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    if (QPushButton* escolhido = Botao(padrao)) {
        escolhido->setDefault(true);
        escolhido->setFocus(Qt::OtherFocusReason);
    } else if (!m_botoes.isEmpty()) {
        m_botoes.first()->setFocus(Qt::OtherFocusReason);
    }
}

QPushButton* TDialogoMensagem::Botao(TBotao botao) const
{
    const int indice = m_tipos.indexOf(botao);
    return indice >= 0 ? m_botoes.at(indice) : nullptr;
}

TBotao TDialogoMensagem::Executar()
{
    Centralizar();
    exec();
    return m_resultado;
}

void TDialogoMensagem::Escolher(TBotao botao)
{
    m_resultado = botao;
    m_escolhido = true;
    done(static_cast<int>(botao) + 1);
}

void TDialogoMensagem::Centralizar()
{
    adjustSize();
    QScreen* tela = QGuiApplication::primaryScreen();
    if (!tela)
        return;
    const QRect area = tela->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void TDialogoMensagem::keyPressEvent(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Escape:
        evento->accept();  // no button answers to Escape
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // The focused button, as the platform's message boxes do; otherwise the default.
        auto* alvo = qobject_cast<QPushButton*>(focusWidget());
        if (!alvo || !m_botoes.contains(alvo)) {
            alvo = nullptr;
            for (QPushButton* pb : m_botoes)
                if (pb->isDefault())
                    alvo = pb;
        }
        if (alvo && alvo->isEnabled())
            alvo->click();
        evento->accept();
        return;
    }
    default:
        QDialog::keyPressEvent(evento);
    }
}

void TDialogoMensagem::closeEvent(QCloseEvent* evento)
{
    // Only a button ends the dialog.
    if (m_escolhido)
        QDialog::closeEvent(evento);
    else
        evento->ignore();
}

void TDialogoMensagem::reject()
{
    // Reached through Escape shortcuts or the window manager: ignored.
    if (m_escolhido)
        QDialog::reject();
}
