#include "uAbreMovimento.h"

#include <QApplication>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "movement/unAberturaMovimento.h"
#include "navigation/UnArvore.h"
#include "registry/unTResponsavel.h"
#include "uComandosMovimento.h"
#include "uControlesEdicao.h"
#include "uHospedeFrame.h"

namespace {

QPushButton* NovoBotao(const QString& legenda, const QString& nome, QWidget* pai)
{
    auto* botao = new QPushButton(legenda, pai);
    botao->setObjectName(nome);
    botao->setAutoDefault(false);
    return botao;
}

}  // namespace

TfrmAbreMovimento::TfrmAbreMovimento(THospedeFrame& hospede, TComandosMovimento& comandos, QWidget* pai)
    : QWidget(pai), m_hospede(hospede), m_comandos(comandos)
{
    setObjectName(QStringLiteral("frmAbreMovimento"));
    auto* titulo = new QLabel(QStringLiteral("Abertura de Movimento"), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont fonte = titulo->font();
    fonte.setBold(true);
    fonte.setPointSizeF(fonte.pointSizeF() * 1.3);
    titulo->setFont(fonte);
    // The title band of the other entry frames.
    titulo->setAutoFillBackground(true);
    titulo->setBackgroundRole(QPalette::Mid);
    titulo->setMargin(6);

    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("pgcAbertura"));
    auto* aba = new QWidget(m_abas);
    m_data = new TDataEdicao(aba);
    m_data->setObjectName(QStringLiteral("edDataRecolhimento"));
    m_data->setMaximumWidth(120);
    auto* campos = new QFormLayout(aba);
    campos->addRow(QStringLiteral("Data de Recolhimento :"), m_data);
    m_abas->addTab(aba, QStringLiteral("Informações Gerais"));

    m_nova = NovoBotao(QStringLiteral("&Nova Abertura"), QStringLiteral("btnNovaAbertura"), this);
    m_simulacao = NovoBotao(QStringLiteral("&Simulação"), QStringLiteral("btnSimulacao"), this);
    m_fechamento = NovoBotao(QStringLiteral("Fec&hamento"), QStringLiteral("btnFechamento"), this);
    m_salvar = NovoBotao(QStringLiteral("&Salvar"), QStringLiteral("btnSalvar"), this);
    m_cancelar = NovoBotao(QStringLiteral("&Cancelar"), QStringLiteral("btnCancelar"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    for (QPushButton* b : {m_nova, m_simulacao, m_fechamento, m_salvar, m_cancelar})
        botoes->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(m_abas, 1);
    layout->addLayout(botoes);

    connect(m_nova, &QPushButton::clicked, this, &TfrmAbreMovimento::NovaAbertura);
    connect(m_salvar, &QPushButton::clicked, this, &TfrmAbreMovimento::Salvar);
    connect(m_cancelar, &QPushButton::clicked, this, &TfrmAbreMovimento::Cancelar);
    connect(m_simulacao, &QPushButton::clicked, this, [this] { m_comandos.Simular(Arvore().NoRaiz()); });
    connect(m_fechamento, &QPushButton::clicked, this, [this] { m_comandos.Fechar(); });
    // A date typed whole moves on to "&Salvar", as the dates of the entry
    // frames move on to their next field: Enter or Space then saves.
    connect(m_data, &TCampoTexto::Digitado, this, [this] {
        if (m_emEdicao && m_data->hasFocus() && m_data->Completo())
            m_salvar->setFocus(Qt::TabFocusReason);
    });
    Editar(false);
    MostrarData(DataNula);
}

void TfrmAbreMovimento::Exibir(const EntradaArvore&)
{
    if (m_emEdicao)
        return;
    MostrarData(Sistema::DataPagamentoRecolhimento);
}

void TfrmAbreMovimento::MostrarData(TDateTime data)
{
    m_data->DefinirData(data > 0 ? data : DataNula);
    const bool aberto = data > 0 && !m_emEdicao;
    m_simulacao->setEnabled(aberto);
    m_fechamento->setEnabled(aberto);
}

void TfrmAbreMovimento::Editar(bool editando)
{
    m_emEdicao = editando;
    m_data->setEnabled(editando);
    m_nova->setVisible(!editando);
    m_simulacao->setVisible(!editando);
    m_fechamento->setVisible(!editando);
    m_salvar->setVisible(editando);
    m_cancelar->setVisible(editando);
}

void TfrmAbreMovimento::NovaAbertura()
{
    m_dataAnterior = m_data->Data();
    Editar(true);
    // The tree, the first seven menus and the tool bar wait for the save or cancel.
    m_hospede.Bloquear(false, true);
    m_data->setFocus();
    m_data->selectAll();
}

void TfrmAbreMovimento::Salvar()
{
    if (!m_emEdicao)
        return;
    TResponsavel responsavel;
    responsavel.CarregarResponsavel();
    const TResultadoAbertura resultado =
        GravarAbertura(m_data->Data(), responsavel.TipoInscricao, responsavel.Inscricao.toLongLong());
    if (resultado == TResultadoAbertura::AbertaPorOutro) {
        // Another desk's opening stands; this desk now shows it.
        Editar(false);
        MostrarData(Sistema::DataPagamentoRecolhimento);
        m_hospede.Bloquear(true, true);
        m_hospede.AtualizarMenus();
        return;
    }
    if (resultado != TResultadoAbertura::Gravada) {
        // Still editing: the date can be corrected or the opening cancelled.
        m_data->setFocus();
        return;
    }
    Editar(false);
    MostrarData(Sistema::DataPagamentoRecolhimento);
    OferecerComplemento();
    m_hospede.Bloquear(true, true);
    m_hospede.AtualizarMenus();
}

void TfrmAbreMovimento::Cancelar()
{
    if (!m_emEdicao)
        return;
    Editar(false);
    MostrarData(m_dataAnterior);
    m_hospede.Bloquear(true, true);
}

void TfrmAbreMovimento::OferecerComplemento()
{
    TArvore& arvore = Arvore();
    if (arvore.QuantidadeEntradas() <= 1 || arvore.ContarEstados({0, 1}, true) == 0)
        return;
    // The first link not closed: the question names it, Yes goes to it.
    const EntradaArvore* vinculo = nullptr;
    for (int i = 0; i < arvore.QuantidadeEntradas() && !vinculo; ++i) {
        const EntradaArvore* e = arvore.Entrada(i);
        if (e->Tipo == QLatin1String("F") && e->Situacao != 2 && e->Situacao != 3)
            vinculo = e;
    }
    if (!vinculo)
        return;
    TUtilitarios& u = Utilitarios();
    const QString pis = u.FormatarPIS(u.ZerosEsquerda(QString::number(vinculo->PIS), 11));
    const int no = vinculo->No;
    if (u.ShowMessageArgs(QStringLiteral("FE0720"), TTipoMensagem::Confirmacao, {TBotao::Sim, TBotao::Nao},
                          {vinculo->Texto, pis}, TBotao::Sim)
        != TBotao::Sim)
        return;
    m_hospede.Bloquear(true, true);
    m_hospede.SelecionarNo(no, true);
}

void TfrmAbreMovimento::keyPressEvent(QKeyEvent* evento)
{
    if (m_emEdicao && evento->key() == Qt::Key_Escape) {
        Cancelar();
        return;
    }
    // Enter on a button of the frame presses it (they are no window's default).
    const bool enter = (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
                       && !(evento->modifiers() & ~Qt::KeypadModifier);
    auto* botao = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (enter && botao && isAncestorOf(botao) && botao->isEnabled()) {
        evento->accept();
        botao->click();
        return;
    }
    QWidget::keyPressEvent(evento);
}
