#include "uConfAtualSaldoRescisorio.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/unMensagem.h"
#include "base/unUtilitarios.h"
#include "navigation/UnArvore.h"
#include "uCursorEspera.h"
#include "uIconesArvore.h"
#include "uSortStringGrid.h"

namespace {

enum Coluna {
    ColSelecao = 0, ColEstado, ColInscricao, ColPIS, ColNome, ColAdmissao, ColCategoria, ColEfeito,
    ColTipo, ColSituacao, ColConta, QuantidadeColunas
};

// A long list in a message box is cut after this many lines.
constexpr int LinhasNaMensagem = 15;

QString TextoPIS(qint64 pis)
{
    return Utilitarios().FormatarPIS(QString::number(pis).rightJustified(11, QLatin1Char('0')));
}

QString TextoInscricao(int tipo, qint64 numero)
{
    const QString digitos = QString::number(numero).rightJustified(14, QLatin1Char('0'));
    return tipo == 1 ? Utilitarios().FormatarCNPJ(digitos) : QString::number(numero);
}

}  // namespace

TfrmConfAtualSaldoRescisorio::TfrmConfAtualSaldoRescisorio(const QList<TContaCarga>& contas, int contasGravadas,
                                                           QWidget* pai)
    : QDialog(pai), m_contas(contas), m_contasGravadas(contasGravadas)
{
    setObjectName(QStringLiteral("frmConfAtualSaldoRescisorio"));
    setWindowTitle(QStringLiteral("Confirmação de Atualização de Saldo Rescisório"));
    resize(980, 420);
    MontarTela();
    Preencher();
}

void TfrmConfAtualSaldoRescisorio::MontarTela()
{
    auto* layout = new QVBoxLayout(this);
    auto* atencao = new QLabel(QStringLiteral("Atenção:"), this);
    QFont negrito = atencao->font();
    negrito.setBold(true);
    atencao->setFont(negrito);
    layout->addWidget(atencao);
    layout->addWidget(new QLabel(QStringLiteral("Os trabalhadores relacionados abaixo encontram-se com movimento "
                                                "Fechado ou Participando."),
                                 this));
    layout->addWidget(
        new QLabel(QStringLiteral("Selecione o(s) trabalhador(es) para atualizar o saldo rescisório."), this));
    // A closed termination is at the bank already: marking it again would collect it twice.
    auto* fechados = new QLabel(QStringLiteral("Vínculos com movimento Fechado ou com guia processada já foram enviados "
                                               "à TIRVA: não voltam ao movimento, e o novo saldo fica guardado apenas "
                                               "como informação (coluna \"Ao salvar\")."),
                                this);
    fechados->setObjectName(QStringLiteral("lblFechados"));
    fechados->setWordWrap(true);
    layout->addWidget(fechados);
    // Alt+S is "&Salvar" here: the box takes Alt+T.
    m_todas = new QCheckBox(QStringLiteral("Selecionar &Todas"), this);
    m_todas->setObjectName(QStringLiteral("chkSelecionarTodas"));
    layout->addWidget(m_todas);
    m_grade = new TSortStringGrid(this);
    m_grade->setObjectName(QStringLiteral("grdTrabalhadores"));
    m_grade->setColumnCount(QuantidadeColunas);
    m_grade->setHorizontalHeaderLabels({QString(), QString(), QStringLiteral("Inscrição"), QStringLiteral("PIS/PASEP"),
                                        QStringLiteral("Nome"), QStringLiteral("Admissão"), QStringLiteral("Categoria"),
                                        QStringLiteral("Ao salvar"), QStringLiteral("Tipo"), QStringLiteral("Situação"),
                                        QStringLiteral("Conta")});
    m_grade->OrdenarAoClicar = false;
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setTabKeyNavigation(false);  // Tab goes on to the buttons, never cell by cell
    m_grade->verticalHeader()->hide();
    for (int c : {ColTipo, ColSituacao, ColConta})
        m_grade->setColumnHidden(c, true);
    m_grade->setColumnWidth(ColSelecao, 28);
    m_grade->setColumnWidth(ColEstado, 28);
    m_grade->setColumnWidth(ColInscricao, 140);
    m_grade->setColumnWidth(ColPIS, 115);
    m_grade->setColumnWidth(ColAdmissao, 80);
    m_grade->setColumnWidth(ColCategoria, 70);
    m_grade->horizontalHeader()->setSectionResizeMode(ColNome, QHeaderView::Stretch);
    m_grade->setColumnWidth(ColEfeito, 330);
    m_grade->setWordWrap(false);
    layout->addWidget(m_grade, 1);
    connect(m_todas, &QCheckBox::toggled, this, [this](bool marcado) {
        for (int i = 0; i < m_grade->rowCount(); ++i)
            m_grade->item(i, ColSelecao)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    });
    // A double click on a row ticks its box; Space and Enter do it from the
    // keyboard (eventFilter).
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, [this](int linha, int coluna) {
        if (coluna != ColSelecao)  // a click on the box itself has ticked it already
            InverterMarca(linha);
    });
    m_grade->installEventFilter(this);

    auto* barra = new QHBoxLayout;
    barra->addStretch();
    auto* salvar = new QPushButton(QStringLiteral("&Salvar"), this);
    salvar->setObjectName(QStringLiteral("btnSalvar"));
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    // Saving is asked for on purpose: no button is the window's default.
    for (QPushButton* botao : {salvar, cancelar})
        botao->setAutoDefault(false);
    connect(salvar, &QPushButton::clicked, this, &TfrmConfAtualSaldoRescisorio::Salvar);
    connect(cancelar, &QPushButton::clicked, this, &TfrmConfAtualSaldoRescisorio::reject);
    barra->addWidget(salvar);
    barra->addWidget(cancelar);
    layout->addLayout(barra);
    // The window opens on the list (a box has no visible focus until Tab is used).
    m_grade->setFocus();
}

void TfrmConfAtualSaldoRescisorio::InverterMarca(int linha)
{
    QTableWidgetItem* caixa = m_grade->item(linha, ColSelecao);
    if (caixa)
        caixa->setCheckState(caixa->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

bool TfrmConfAtualSaldoRescisorio::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_grade && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        const bool marca = tecla->key() == Qt::Key_Space || tecla->key() == Qt::Key_Return
                           || tecla->key() == Qt::Key_Enter;
        if (marca && !(tecla->modifiers() & ~Qt::KeypadModifier)) {
            if (m_grade->currentRow() >= 0)
                InverterMarca(m_grade->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmConfAtualSaldoRescisorio::keyPressEvent(QKeyEvent* evento)
{
    const bool enter = (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
                       && !(evento->modifiers() & ~Qt::KeypadModifier);
    if (enter) {
        auto* botao = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (botao && isAncestorOf(botao) && botao->isEnabled())
            botao->click();
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TfrmConfAtualSaldoRescisorio::Preencher()
{
    // A link with several pending accounts is listed once.
    for (const TContaCarga& conta : m_contas) {
        if (m_vinculos.contains(conta.Chave))
            continue;
        m_vinculos << conta.Chave;
        const int linha = m_grade->rowCount();
        m_grade->insertRow(linha);
        m_grade->DefinirCaixa(ColSelecao, linha);
        m_grade->setItem(linha, ColEstado,
                         new QTableWidgetItem(IconeNoArvore(IconeArvore::DoVinculo(conta.EstadoMovimento)), QString()));
        const TChaveVinculo& k = conta.Chave;
        m_grade->DefinirCelula(ColInscricao, linha, TextoInscricao(k.TipoInscricao, k.Inscricao));
        m_grade->DefinirCelula(ColPIS, linha, TextoPIS(k.PIS));
        m_grade->DefinirCelula(ColNome, linha, conta.NomeRegistrado.toUpper());
        m_grade->DefinirCelula(ColAdmissao, linha, Datas::ParaQDate(k.Admissao).toString(QStringLiteral("dd/MM/yyyy")));
        m_grade->DefinirCelula(ColCategoria, linha, QString::number(k.Categoria).rightJustified(2, QLatin1Char('0')));
        m_grade->DefinirCelula(ColEfeito, linha, Efeito(conta.EstadoMovimento));
        m_grade->DefinirCelula(ColTipo, linha, QString::number(k.TipoInscricao));
        m_grade->DefinirCelula(ColSituacao, linha, QString::number(conta.SituacaoConta));
        m_grade->DefinirCelula(ColConta, linha, QString::number(conta.NumeroEmpregadoTirva));
    }
    if (m_grade->rowCount() > 0)
        m_grade->setCurrentCell(0, ColSelecao);
}

QString TfrmConfAtualSaldoRescisorio::Efeito(int estadoMovimento)
{
    switch (estadoMovimento) {
    case 2:
        return QStringLiteral("Continua fechado; saldo só como informação");
    case 3:
        return QStringLiteral("Guia processada; saldo só como informação");
    default:
        return QStringLiteral("Sai do movimento e recebe o novo saldo");
    }
}

QString TfrmConfAtualSaldoRescisorio::Descricao(const TChaveVinculo& chave) const
{
    for (const TContaCarga& conta : m_contas)
        if (conta.Chave == chave)
            return conta.NomeRegistrado.toUpper() + QStringLiteral(" (PIS ") + TextoPIS(chave.PIS) + QLatin1Char(')');
    return TextoPIS(chave.PIS);
}

void TfrmConfAtualSaldoRescisorio::Salvar()
{
    QList<TContaCarga> escolhidas;
    int marcados = 0;  // one row per link
    for (int i = 0; i < m_grade->rowCount(); ++i) {
        if (m_grade->item(i, ColSelecao)->checkState() != Qt::Checked)
            continue;
        ++marcados;
        for (const TContaCarga& conta : m_contas)
            if (conta.Chave == m_vinculos[i])
                escolhidas << conta;
    }
    if (escolhidas.isEmpty()) {
        if (Utilitarios().ShowMessage(QStringLiteral("CT0723"), TTipoMensagem::Confirmacao,
                                      {TBotao::Sim, TBotao::Nao}, TBotao::Nao)
            != TBotao::Sim)
            return;
        SemAtualizar = true;
        QDialog::accept();
        return;
    }
    if (Utilitarios().ShowMessage(QStringLiteral("CT0721"), TTipoMensagem::Confirmacao, {TBotao::Sim, TBotao::Nao},
                                  TBotao::Sim, QString::number(marcados))
        != TBotao::Sim)
        return;
    {
        const CursorEspera cursor;
        Resultado = TArqCargaSaldo::SalvarPendentes(escolhidas);
    }
    Salvou = Resultado.Sucesso;
    Completas = Resultado.Sucesso ? Resultado.Completas : true;
    FalhaBanco = !Salvou;
    if (Salvou)
        InformarResultado();
    QDialog::accept();
}

void TfrmConfAtualSaldoRescisorio::InformarResultado()
{
    QStringList partes;
    if (!Resultado.Atualizados.isEmpty())
        partes << QStringLiteral("Saldo rescisório atualizado em %1 vínculo(s), que saíram do movimento.")
                      .arg(Resultado.Atualizados.size());
    if (!Resultado.Preservados.isEmpty()) {
        QStringList linhas{QStringLiteral("Continuam como estavam, porque o arquivo rescisório já foi enviado à TIRVA "
                                          "(não voltam ao movimento; o novo saldo ficou guardado apenas como "
                                          "informação):")};
        for (const TVinculoPreservado& p : Resultado.Preservados) {
            if (linhas.size() > LinhasNaMensagem) {
                linhas << QStringLiteral("... e mais %1 vínculo(s).").arg(Resultado.Preservados.size() - LinhasNaMensagem);
                break;
            }
            linhas << QStringLiteral("- ") + Descricao(p.Chave) + QStringLiteral(": ")
                          + (p.Estado == 3 ? QStringLiteral("guia processada") : QStringLiteral("fechado"));
        }
        partes << linhas.join(QLatin1Char('\n'));
    }
    if (!partes.isEmpty())
        Apresentador().Mostrar(partes.join(QStringLiteral("\n\n")), TTipoMensagem::Informacao, {TBotao::OK}, TBotao::OK);
}

void TfrmConfAtualSaldoRescisorio::reject()
{
    Cancelado = true;
    QString texto = QStringLiteral("Nenhum saldo dos trabalhadores relacionados foi carregado: os vínculos continuam "
                                   "como estavam.");
    if (m_contasGravadas > 0)
        texto += QStringLiteral("\n\nOs %1 saldo(s) de vínculos fora do movimento já foram gravados pela carga.")
                     .arg(m_contasGravadas);
    Apresentador().Mostrar(texto, TTipoMensagem::Informacao, {TBotao::OK}, TBotao::OK);
    QDialog::reject();
}
