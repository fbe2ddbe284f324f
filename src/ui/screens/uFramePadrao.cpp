#include "uFramePadrao.h"

#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "uControlesEdicao.h"
#include "unSistema.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"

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
    layout->addWidget(m_titulo);
    layout->addWidget(m_abas, 1);
    layout->addWidget(m_linhaBotoes);

    connect(m_alterar, &QPushButton::clicked, this, [this] { IniciarAlteracao(); });
    connect(m_excluir, &QPushButton::clicked, this, [this] { Excluir(); });
    connect(m_salvar, &QPushButton::clicked, this, [this] { Salvar(); });
    connect(m_cancelar, &QPushButton::clicked, this, [this] { Cancelar(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (m_cancelar->isVisible() && m_cancelar->isEnabled())
            m_cancelar->click();
    });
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
    auto* aba = new QWidget(m_abas);
    aba->setObjectName(nome);
    aba->setEnabled(EmEdicao());
    m_abas->addTab(aba, titulo);
    return aba;
}

QPushButton* TFramePadrao::AdicionarBotao(const QString& legenda, const QString& nome)
{
    QPushButton* botao = NovoBotao(m_linhaBotoes, legenda, nome);
    m_botoesTela->addWidget(botao);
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
    for (int i = 0; i < m_abas->count(); ++i)
        m_abas->widget(i)->setEnabled(habilitado);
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

// ---- Field helpers -----------------------------------------------------------------

bool TFramePadrao::CampoCheio(const QLineEdit* campo)
{
    if (const auto* mascara = qobject_cast<const TMaskEdicao*>(campo); mascara && !mascara->Mascara().isEmpty())
        return mascara->Cheio();
    const QString texto = campo->text();
    return texto.size() == campo->maxLength() && campo->cursorPosition() == texto.trimmed().size();
}

void TFramePadrao::MoverFoco()
{
    focusNextChild();
}

void TFramePadrao::ProximoCampoSeCheio(QLineEdit* campo)
{
    if (campo->hasFocus() && CampoCheio(campo))
        MoverFoco();
}

void TFramePadrao::ProximoCampoCombo(QComboBox* lista)
{
    if (lista->currentIndex() >= 0)
        MoverFoco();
}

void TFramePadrao::ProximoCampoData(TDataEdicao* campo)
{
    if (!campo->hasFocus())
        return;
    const QString texto = campo->displayText().trimmed();
    if (texto.size() != 10 || campo->cursorPosition() != 10)
        return;
    const TDateTime data = TDataEdicao::LerTexto(texto);
    if (data != DataNula && data != DataInvalida)
        MoverFoco();
}

void TFramePadrao::LigarProximoCampo(QLineEdit* campo)
{
    connect(campo, &QLineEdit::textEdited, this, [this, campo] { ProximoCampoSeCheio(campo); });
}

void TFramePadrao::LigarProximoCampoCombo(QComboBox* lista)
{
    connect(lista, &QComboBox::activated, this, [this, lista] { ProximoCampoCombo(lista); });
}

void TFramePadrao::LigarProximoCampoData(TDataEdicao* campo)
{
    connect(campo, &QLineEdit::textEdited, this, [this, campo] { ProximoCampoData(campo); });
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

void TFramePadrao::MostrarErro(const QString& numero, QWidget* campo)
{
    Utilitarios().ShowMessage(Codigo(numero), TTipoMensagem::Erro, {TBotao::OK}, TBotao::OK);
    if (campo)
        FocarCampo(campo);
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

