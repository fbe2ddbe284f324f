#include "uFramePadrao.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "persistence/unTDBUtils.h"
#include "uControlesEdicao.h"

namespace {

THospedeFrame& HospedeNulo()
{
    static THospedeFrameNulo nulo;
    return nulo;
}

QPushButton* NovoBotao(QWidget* pai, const QString& legenda, const QString& nome)
{
    auto* botao = new QPushButton(legenda, pai);
    botao->setObjectName(nome);
    botao->setAutoDefault(false);
    return botao;
}

// Clears the controls below a widget; composite controls (lists, date
// fields, spin boxes, calendars) are handled whole and not entered.
void LimparAbaixo(QWidget* pai)
{
    for (QWidget* filho : pai->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* data = qobject_cast<TDataEdicao*>(filho)) {
            data->clear();
        } else if (auto* moeda = qobject_cast<TEdicaoMoeda*>(filho)) {
            moeda->DefinirValor(0);
        } else if (auto* texto = qobject_cast<QLineEdit*>(filho)) {
            texto->clear();
        } else if (auto* pesquisa = qobject_cast<TComboBoxPesqRef*>(filho)) {
            pesquisa->Limpar();
        } else if (auto* lista = qobject_cast<QComboBox*>(filho)) {
            lista->setCurrentIndex(-1);
        } else if (!qobject_cast<QAbstractSpinBox*>(filho) && !qobject_cast<QCalendarWidget*>(filho)) {
            LimparAbaixo(filho);
        }
    }
}

// Tabs with narrower side margins, so that more captions fit a narrow
// frame, and as tall as a caption on two lines needs.
class EstiloAbas : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metrica, const QStyleOption* opcao, const QWidget* widget) const override
    {
        const int valor = QProxyStyle::pixelMetric(metrica, opcao, widget);
        return metrica == PM_TabBarTabHSpace ? std::min(valor, 12) : valor;
    }

    QSize sizeFromContents(ContentsType tipo, const QStyleOption* opcao, const QSize& tamanho,
                           const QWidget* widget) const override
    {
        QSize resultado = QProxyStyle::sizeFromContents(tipo, opcao, tamanho, widget);
        const auto* aba = tipo == CT_TabBarTab ? qstyleoption_cast<const QStyleOptionTab*>(opcao) : nullptr;
        if (aba && aba->text.contains(QLatin1Char('\n')))
            resultado.rheight() += aba->fontMetrics.lineSpacing();
        return resultado;
    }
};

}  // namespace

TFramePadrao::TFramePadrao(QWidget* pai) : QWidget(pai)
{
    m_titulo = new QLabel(QStringLiteral("Cadastro de ..."), this);
    m_titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont fonte = m_titulo->font();
    fonte.setBold(true);
    fonte.setPointSizeF(fonte.pointSizeF() * 1.3);
    m_titulo->setFont(fonte);
    m_titulo->setAutoFillBackground(true);
    m_titulo->setBackgroundRole(QPalette::Mid);
    m_titulo->setMargin(6);

    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("pgcCampos"));
    // Every tab in sight: a narrow frame writes the captions on two lines, or
    // shortens them (the full caption is the tab's hint), instead of
    // scrolling tabs out of view.
    m_abas->setUsesScrollButtons(false);
    auto* estilo = new EstiloAbas;
    estilo->setParent(this);  // made after the tabs, so it goes after them
    m_abas->tabBar()->setStyle(estilo);
    // The captions adapt to the width (AjustarLegendasAbas): they never set it.
    m_abas->setMinimumWidth(120);

    m_linhaBotoes = new QWidget(this);
    m_linhaBotoes->setObjectName(QStringLiteral("pnlBotoes"));
    auto* grade = new QGridLayout(m_linhaBotoes);
    grade->setContentsMargins(0, 0, 0, 0);
    m_botoesTela = new QHBoxLayout;
    grade->addLayout(m_botoesTela, 0, 0);
    grade->setColumnStretch(1, 1);
    m_alterar = NovoBotao(m_linhaBotoes, QStringLiteral("Al&terar"), QStringLiteral("btnAlterar"));
    m_excluir = NovoBotao(m_linhaBotoes, QStringLiteral("Excl&uir"), QStringLiteral("btnExcluir"));
    m_salvar = NovoBotao(m_linhaBotoes, QStringLiteral("&Salvar"), QStringLiteral("btnSalvar"));
    m_cancelar = NovoBotao(m_linhaBotoes, QStringLiteral("&Cancelar"), QStringLiteral("btnCancelar"));
    // "&Salvar" takes the place of "Al&terar", "&Cancelar" that of "Excl&uir".
    grade->addWidget(m_alterar, 0, 2);
    grade->addWidget(m_salvar, 0, 2);
    grade->addWidget(m_excluir, 0, 3);
    grade->addWidget(m_cancelar, 0, 3);
    for (QPushButton* edicao : {m_salvar, m_cancelar}) {
        edicao->setVisible(false);
        edicao->setEnabled(false);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);  // narrow margins: the fields need the width
    layout->addWidget(m_titulo);
    layout->addWidget(m_abas, 1);
    layout->addWidget(m_linhaBotoes);

    connect(m_alterar, &QPushButton::clicked, this, [this] { IniciarAlteracao(); });
    connect(m_excluir, &QPushButton::clicked, this, [this] { Excluir(); });
    connect(m_salvar, &QPushButton::clicked, this, [this] { Salvar(); });
    connect(m_cancelar, &QPushButton::clicked, this, [this] { Cancelar(); });
    m_foco = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* novo) { MostrarCampo(novo); });

    // The tabs from the keyboard, wherever in the frame it is. Shift+Tab
    // arrives as Backtab on some keyboards.
    const QList<std::pair<QKeySequence, int>> atalhos = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
        {QKeySequence(Qt::CTRL | Qt::Key_Backtab), -1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
    };
    for (const auto& [tecla, passo] : atalhos) {
        auto* atalho = new QShortcut(tecla, this);
        atalho->setContext(Qt::WidgetWithChildrenShortcut);
        connect(atalho, &QShortcut::activated, this, [this, passo = passo] { TrocarAba(passo); });
    }
}

TFramePadrao::~TFramePadrao()
{
    disconnect(m_foco);
}

void TFramePadrao::DefinirHospede(THospedeFrame* hospede)
{
    m_hospede = hospede;
}

THospedeFrame& TFramePadrao::Hospede() const
{
    return m_hospede ? *m_hospede : HospedeNulo();
}

void TFramePadrao::DefinirTitulo(const QString& titulo)
{
    m_titulo->setText(titulo);
}

QWidget* TFramePadrao::AdicionarAba(const QString& titulo, const QString& nome)
{
    auto* rolagem = new QScrollArea(m_abas);
    rolagem->setObjectName(nome + QStringLiteral("Rolagem"));
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    rolagem->setFocusPolicy(Qt::NoFocus);
    auto* aba = new QWidget;
    aba->setObjectName(nome);
    aba->setEnabled(EmEdicao());
    rolagem->setWidget(aba);
    // The page keeps the look of the tab it sits on.
    rolagem->viewport()->setAutoFillBackground(false);
    aba->setAutoFillBackground(false);
    m_abas->addTab(rolagem, titulo);
    m_abas->setTabToolTip(m_abas->count() - 1, QString(titulo).remove(QLatin1Char('&')));
    m_paginas.append(aba);
    m_legendas.append(titulo);
    return aba;
}

namespace {

// "Dados Cadastrais" -> "Dados\nCadastrais": broken at the space nearest the middle.
QString EmDuasLinhas(const QString& legenda)
{
    int quebra = -1;
    for (int i = 0; i < legenda.size(); ++i) {
        if (legenda.at(i) == QLatin1Char(' ')
            && (quebra < 0 || std::abs(i - legenda.size() / 2) < std::abs(quebra - legenda.size() / 2)))
            quebra = i;
    }
    return quebra < 0 ? legenda : legenda.left(quebra) + QLatin1Char('\n') + legenda.mid(quebra + 1);
}

}  // namespace

void TFramePadrao::AjustarLegendasAbas()
{
    // A caption on two lines cannot be shortened (the shortening reads it as
    // one line): shortened captions stay on one line.
    QTabBar* barra = m_abas->tabBar();
    auto escrever = [&](bool duasLinhas) {
        for (int i = 0; i < m_legendas.size(); ++i)
            barra->setTabText(i, duasLinhas ? EmDuasLinhas(m_legendas.at(i)) : m_legendas.at(i));
        return barra->sizeHint().width() <= m_abas->width();
    };
    const bool cabe = escrever(false) || escrever(true);
    if (!cabe)
        escrever(false);
    m_abas->setElideMode(cabe ? Qt::ElideNone : Qt::ElideRight);
}

void TFramePadrao::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    AjustarLegendasAbas();
}

QWidget* TFramePadrao::Pagina(int indice) const
{
    return m_paginas.value(indice, nullptr);
}

int TFramePadrao::IndicePagina(const QWidget* pagina) const
{
    for (int i = 0; i < m_paginas.size(); ++i) {
        if (m_paginas.at(i) == pagina)
            return i;
    }
    return -1;
}

void TFramePadrao::MostrarCampo(QWidget* campo)
{
    if (!campo)
        return;
    for (int i = 0; i < m_abas->count(); ++i) {
        auto* rolagem = qobject_cast<QScrollArea*>(m_abas->widget(i));
        if (rolagem && rolagem->widget() && rolagem->widget()->isAncestorOf(campo)) {
            rolagem->ensureWidgetVisible(campo);
            return;
        }
    }
}

QPushButton* TFramePadrao::AdicionarBotao(const QString& legenda, const QString& nome)
{
    QPushButton* botao = NovoBotao(m_linhaBotoes, legenda, nome);
    m_botoesTela->addWidget(botao);
    // Tab walks the row as the clerk sees it, left to right: the screen's own
    // buttons, made after the four, come first ("&Salvar" stands where
    // "Al&terar" is, "&Cancelar" where "Excl&uir" is).
    QWidget* anterior = botao;
    for (QPushButton* seguinte : {m_alterar, m_salvar, m_excluir, m_cancelar}) {
        QWidget::setTabOrder(anterior, seguinte);
        anterior = seguinte;
    }
    return botao;
}

void TFramePadrao::DefinirExclusaoDisponivel(bool disponivel)
{
    m_exclusaoDisponivel = disponivel;
    if (!disponivel) {
        m_excluir->setVisible(false);
        m_excluir->setEnabled(false);
    }
}

void TFramePadrao::OcultarBotoes()
{
    m_linhaBotoes->setVisible(false);
}

bool TFramePadrao::EmEdicao() const
{
    return Sistema::ModoEdicao == 0 || Sistema::ModoEdicao == 1;
}

void TFramePadrao::Bloquear(bool habilitado)
{
    if (!habilitado) {
        // An edit begins: nothing typed yet.
        VigiarAlteracoes();
        m_alterado = false;
    }
    Hospede().Bloquear(habilitado, true);
    m_alterar->setVisible(habilitado);
    m_alterar->setEnabled(habilitado);
    const bool excluir = habilitado && m_exclusaoDisponivel;
    m_excluir->setVisible(excluir);
    m_excluir->setEnabled(excluir);
    m_salvar->setVisible(!habilitado);
    m_salvar->setEnabled(!habilitado);
    m_cancelar->setVisible(!habilitado);
    m_cancelar->setEnabled(!habilitado);
    HabilitarCampos(!habilitado);
}

void TFramePadrao::HabilitarCampos(bool habilitado)
{
    for (QWidget* pagina : std::as_const(m_paginas))
        pagina->setEnabled(habilitado);
}

void TFramePadrao::VigiarAlteracoes()
{
    auto marcar = [this] { m_alterado = true; };
    for (QWidget* pagina : std::as_const(m_paginas)) {
        for (QWidget* campo : pagina->findChildren<QWidget*>()) {
            if (campo->property("ruvoVigiado").toBool())
                continue;
            if (auto* lista = qobject_cast<QComboBox*>(campo)) {
                connect(TEscolhaLista::De(lista), &TEscolhaLista::Escolhida, this, marcar);
            } else if (auto* texto = qobject_cast<QLineEdit*>(campo)) {
                // A searchable list's text is its list's business.
                if (!qobject_cast<QComboBox*>(texto->parentWidget()))
                    connect(texto, &QLineEdit::textEdited, this, marcar);
            } else {
                continue;
            }
            campo->setProperty("ruvoVigiado", true);
        }
    }
}

void TFramePadrao::keyPressEvent(QKeyEvent* evento)
{
    const bool enter = (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
                       && !(evento->modifiers() & ~Qt::KeypadModifier);
    if (auto* botao = qobject_cast<QPushButton*>(QApplication::focusWidget());
        enter && botao && isAncestorOf(botao) && botao->isEnabled()) {
        evento->accept();
        botao->click();
        return;
    }
    const bool cancela = evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier
                         && m_cancelar->isVisible() && m_cancelar->isEnabled();
    if (!cancela) {
        QWidget::keyPressEvent(evento);
        return;
    }
    evento->accept();
    if (m_alterado && Confirmar(QStringLiteral("0610"), TBotao::Nao) != TBotao::Sim)
        return;
    m_cancelar->click();
}

void TFramePadrao::IniciarAlteracao()
{
    if (Sistema::ModoEdicao != 0)
        Sistema::ModoEdicao = 1;
    else
        LimparCampos();
    Bloquear(false);
}

void TFramePadrao::Salvar()
{
    Sistema::ModoEdicao = 2;
    Bloquear(true);
}

void TFramePadrao::Cancelar()
{
    Sistema::ModoEdicao = 2;
    Bloquear(true);
    Hospede().MostrarSelecao();
}

void TFramePadrao::Excluir() {}

void TFramePadrao::LimparCampos()
{
    LimparAbaixo(m_abas);
}

// ---- The path of the keyboard --------------------------------------------------------

namespace {

// A widget the keyboard stops at: one that takes Tab, enabled, and not a
// field that only shows (a read-only text would swallow what is typed).
bool Alcancavel(const QWidget* campo, const QWidget* dentroDe)
{
    if (!(campo->focusPolicy() & Qt::TabFocus) || campo->focusProxy() || !campo->isEnabled()
        || !campo->isVisibleTo(dentroDe))
        return false;
    const auto* texto = qobject_cast<const QLineEdit*>(campo);
    return !texto || !texto->isReadOnly();
}

}  // namespace

int TFramePadrao::AbaDe(const QWidget* campo) const
{
    for (int i = 0; i < m_paginas.size(); ++i) {
        if (m_paginas.at(i)->isAncestorOf(campo))
            return i;
    }
    return -1;
}

QList<QWidget*> TFramePadrao::ParadasEm(QWidget* area) const
{
    // The window's focus chain holds every widget once, in tab order.
    QList<QWidget*> paradas;
    const auto total = window()->findChildren<QWidget*>().size() + 1;
    QWidget* campo = area;
    for (qsizetype passo = 0; passo < total; ++passo) {
        campo = campo->nextInFocusChain();
        if (!campo || campo == area)
            break;
        if (area->isAncestorOf(campo) && Alcancavel(campo, area))
            paradas.append(campo);
    }
    return paradas;
}

QList<QWidget*> TFramePadrao::ParadasDaAba(int aba) const
{
    if (aba < 0 || aba >= m_paginas.size() || !m_abas->isTabVisible(aba) || !m_abas->isTabEnabled(aba))
        return {};
    return ParadasEm(m_paginas.at(aba));
}

QList<QWidget*> TFramePadrao::Paradas() const
{
    QList<QWidget*> paradas;
    for (int aba = 0; aba < m_paginas.size(); ++aba) {
        if (AbasDeUmRegistro || aba == m_abas->currentIndex())
            paradas += ParadasDaAba(aba);
    }
    if (m_linhaBotoes->isVisibleTo(this))
        paradas += ParadasEm(m_linhaBotoes);
    return paradas;
}

QWidget* TFramePadrao::ProximaParada(QWidget* de, bool adiante) const
{
    const QList<QWidget*> paradas = Paradas();
    if (paradas.isEmpty())
        return nullptr;
    const auto n = paradas.size();
    // A frame without its buttons sits in a window of its own, which goes on
    // past its last field (and before its first).
    const bool embutido = !m_linhaBotoes->isVisibleTo(this);
    for (qsizetype i = 0; i < n; ++i) {
        // A searchable list's text stands for its list.
        if (paradas.at(i) != de && !paradas.at(i)->isAncestorOf(de))
            continue;
        if (embutido && (adiante ? i == n - 1 : i == 0))
            return nullptr;
        return paradas.at((i + (adiante ? 1 : n - 1)) % n);
    }
    // Not a stop (a read-only field clicked, the tabs themselves): the stops
    // of its tab (the current one for the tabs) come next, those before it
    // go back.
    int aba = AbaDe(de);
    if (aba < 0 && (de == m_abas || m_abas->isAncestorOf(de)))
        aba = m_abas->currentIndex();
    if (aba < 0)
        return adiante ? paradas.first() : paradas.last();
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype k = adiante ? i : n - 1 - i;
        const int abaParada = AbaDe(paradas.at(k));
        const bool depois = abaParada < 0 || abaParada >= aba;
        if (depois == adiante)
            return paradas.at(k);
    }
    return adiante ? paradas.first() : paradas.last();
}

void TFramePadrao::IrPara(QWidget* parada, Qt::FocusReason motivo)
{
    // The keyboard first, then the tab to the front: a tab that changes
    // while the keyboard is on the page that goes away would hand it to a
    // field of the new page on its own.
    parada->setFocus(motivo);
    const int aba = AbaDe(parada);
    if (aba >= 0 && aba != m_abas->currentIndex()) {
        m_abas->setCurrentIndex(aba);
        MostrarCampo(parada);
    }
}

bool TFramePadrao::focusNextPrevChild(bool proximo)
{
    // The frame leads the keyboard while some field of a tab can take it
    // (editing, or a frame whose tabs are for browsing); otherwise the window does.
    QWidget* atual = QApplication::focusWidget();
    // A page going out of sight as another tab comes to the front hands the
    // keyboard on by itself: the tab coming in takes it (a click on a tab).
    const int aba = atual ? AbaDe(atual) : -1;
    if (aba >= 0 && aba != m_abas->currentIndex())
        return true;
    const QList<QWidget*> paradas = Paradas();
    const bool comCampos = std::any_of(paradas.begin(), paradas.end(), [this](QWidget* p) { return AbaDe(p) >= 0; });
    if (!atual || !isAncestorOf(atual) || !comCampos || !isVisible())
        return QWidget::focusNextPrevChild(proximo);
    QWidget* destino = ProximaParada(atual, proximo);
    if (!destino)
        return QWidget::focusNextPrevChild(proximo);
    IrPara(destino, proximo ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void TFramePadrao::TrocarAba(int passo)
{
    const int n = m_abas->count();
    int aba = m_abas->currentIndex();
    for (int i = 0; i < n; ++i) {
        aba = (aba + passo + n) % n;
        if (m_abas->isTabVisible(aba) && m_abas->isTabEnabled(aba))
            break;
    }
    if (aba < 0 || aba == m_abas->currentIndex())
        return;
    if (const QList<QWidget*> campos = ParadasDaAba(aba); !campos.isEmpty()) {
        IrPara(campos.first(), Qt::TabFocusReason);
        return;
    }
    // A tab with nothing to type into: shown, the keyboard on the tabs
    // (never left on the page that went away).
    QWidget* atual = QApplication::focusWidget();
    const bool naPagina = atual && AbaDe(atual) >= 0;
    if (naPagina)
        m_abas->tabBar()->setFocus(Qt::TabFocusReason);
    m_abas->setCurrentIndex(aba);
}

// ---- Field helpers -----------------------------------------------------------------

void TFramePadrao::MoverFoco(QWidget* de)
{
    // A list of suggestions or a calendar still open would take the next key.
    if (QWidget* aberta = QApplication::activePopupWidget())
        aberta->hide();
    if (QWidget* proxima = ProximaParada(de))
        IrPara(proxima, Qt::TabFocusReason);
    else
        QWidget::focusNextPrevChild(true);  // out of a frame without buttons
}

void TFramePadrao::ProximoCampoSeCheio(TCampoTexto* campo)
{
    if (campo->hasFocus() && campo->Completo())
        MoverFoco(campo);
}

void TFramePadrao::ProximoCampoCombo(QComboBox* lista)
{
    if (lista->currentIndex() < 0)
        return;
    // On from the list itself, wherever a mouse choice left the focus.
    if (!lista->hasFocus())
        lista->setFocus(Qt::OtherFocusReason);
    MoverFoco(lista);
}

void TFramePadrao::ProximoCampoData(TDataEdicao* campo)
{
    ProximoCampoSeCheio(campo);
}

void TFramePadrao::LigarProximoCampo(TCampoTexto* campo)
{
    connect(campo, &TCampoTexto::Digitado, this, [this, campo] { ProximoCampoSeCheio(campo); });
}

void TFramePadrao::LigarProximoCampoCombo(QComboBox* lista)
{
    connect(TEscolhaLista::De(lista), &TEscolhaLista::Concluida, this, [this, lista] { ProximoCampoCombo(lista); });
}

void TFramePadrao::LigarProximoCampoData(TDataEdicao* campo)
{
    connect(campo, &TCampoTexto::Digitado, this, [this, campo] { ProximoCampoData(campo); });
    // A date chosen in the calendar moves on as a list's choice does.
    connect(campo, &TDataEdicao::DataEscolhida, this, [this, campo] {
        if (campo->hasFocus())
            MoverFoco(campo);
    });
}

void TFramePadrao::SomenteNumeros(QWidget* campo)
{
    InstalarFiltroTeclas(campo, TFiltroTeclas::SomenteNumeros);
}

void TFramePadrao::SomenteChr(QWidget* campo)
{
    InstalarFiltroTeclas(campo, TFiltroTeclas::SomenteChr);
}

void TFramePadrao::SomenteAlfaNumerico(QWidget* campo)
{
    InstalarFiltroTeclas(campo, TFiltroTeclas::SomenteAlfaNumerico);
}

// ---- Messages ---------------------------------------------------------------------

QString TFramePadrao::Codigo(const QString& numero) const
{
    bool ok = false;
    const int valor = numero.trimmed().toInt(&ok);
    return Prefixo + (ok ? QString::number(valor).rightJustified(4, QLatin1Char('0')) : numero.trimmed());
}

void TFramePadrao::MostrarErro(const QString& numero, QWidget* campo, const QString& argumento)
{
    const QString orientacao = campo ? Orientacao(campo) : QString();
    if (orientacao.isEmpty()) {
        Utilitarios().ShowMessage(Codigo(numero), TTipoMensagem::Erro, {TBotao::OK}, TBotao::OK, argumento);
    } else {
        TTipoMensagem tipo = TTipoMensagem::Erro;
        const QString texto = Utilitarios().TextoMensagem(Codigo(numero), {argumento}, tipo);
        Apresentador().Mostrar(texto + QLatin1Char('\n') + orientacao, tipo, {TBotao::OK}, TBotao::OK);
    }
    if (campo)
        FocarCampo(campo);
}

void TFramePadrao::DefinirOrientacao(QWidget* campo, const QString& orientacao)
{
    m_orientacoes.insert(campo, orientacao);
    campo->setToolTip(orientacao);
}

void TFramePadrao::Informar(const QString& numero)
{
    Utilitarios().ShowMessage(Codigo(numero), TTipoMensagem::Informacao, {TBotao::OK}, TBotao::OK);
}

TBotao TFramePadrao::Confirmar(const QString& numero, TBotao padrao)
{
    return Utilitarios().ShowMessage(Codigo(numero), TTipoMensagem::Confirmacao, {TBotao::Sim, TBotao::Nao}, padrao);
}

void TFramePadrao::FocarCampo(QWidget* campo)
{
    // Bring the tab that holds the field to the front first.
    for (int i = 0; i < m_abas->count(); ++i) {
        if (m_abas->widget(i)->isAncestorOf(campo)) {
            m_abas->setCurrentIndex(i);
            break;
        }
    }
    campo->setFocus(Qt::OtherFocusReason);
}

