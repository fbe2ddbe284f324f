#include "uSaldoRecisorio.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/unUtilitarios.h"
#include "uSortStringGrid.h"

using namespace DadosComplementares;

namespace {

enum Coluna { ColBatida = 0, ColConta = 1, ColValor = 2, ColIndice = 3 };

}  // namespace

TfrmSaldoRecisorio::TfrmSaldoRecisorio(const TChaveVinculo& chave, QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmSaldoRecisorio"));
    setWindowTitle(QStringLiteral("Saldo Base para Fins Rescisórios"));

    auto* instrucoes = new QLabel(
        QStringLiteral("Para selecionar mais de um item pressione CTRL\n"
                       "e clique sobre os ítens.\n\n"
                       "As contas batidas já compõem o Saldo Base para Fins Rescisório e não permitem seleção.\n"
                       "As contas não batidas permitem seleção e poderão ser acrescentadas ao Saldo Base para Fins "
                       "Rescisórios."),
        this);
    instrucoes->setObjectName(QStringLiteral("lblInstrucoes"));
    instrucoes->setWordWrap(true);

    // The fourth, hidden column keeps each row's account after a sort.
    grdContas = new TSortStringGrid(this);
    grdContas->setObjectName(QStringLiteral("grdContas"));
    grdContas->setColumnCount(4);
    grdContas->setHorizontalHeaderLabels({QStringLiteral("Batida"), QStringLiteral("Código do Trabalhador na Tirva"),
                                          QStringLiteral("Valor"), QString()});
    grdContas->setColumnHidden(ColIndice, true);
    grdContas->DefinirEstilo(ColConta, TEstiloOrdenacao::Numerica);
    grdContas->DefinirEstilo(ColValor, TEstiloOrdenacao::Numerica);
    grdContas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdContas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdContas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdContas->verticalHeader()->setVisible(false);
    grdContas->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdContas->horizontalHeader()->setSectionResizeMode(ColValor, QHeaderView::Stretch);

    m_contas = DadosComplementares::Contas(chave);
    grdContas->setRowCount(static_cast<int>(m_contas.size()));
    TUtilitarios& u = Utilitarios();
    for (int l = 0; l < m_contas.size(); ++l) {
        const TContaSaldo& conta = m_contas[l];
        grdContas->DefinirCelula(ColBatida, l, conta.Batida ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
        grdContas->DefinirCelula(ColConta, l, u.ZerosEsquerda(QString::number(conta.NumeroConta), 11));
        grdContas->DefinirCelula(ColValor, l, u.FormatarMoeda(conta.Saldo));
        grdContas->DefinirCelula(ColIndice, l, QString::number(l));
        grdContas->item(l, ColValor)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    grdContas->clearSelection();

    btnSelecionar = new QPushButton(QStringLiteral("&Selecionar"), this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnSelecionar->setDefault(true);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnSelecionar);
    botoes->addWidget(btnFechar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(instrucoes);
    layout->addWidget(grdContas, 1);
    layout->addLayout(botoes);
    resize(600, 380);

    connect(btnSelecionar, &QPushButton::clicked, this, [this] { Selecionar(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<double> TfrmSaldoRecisorio::Escolher(const TChaveVinculo& chave, QWidget* pai)
{
    TfrmSaldoRecisorio tela(chave, pai);
    if (tela.exec() != QDialog::Accepted)
        return std::nullopt;
    return tela.Resultado();
}

QList<int> TfrmSaldoRecisorio::Escolhidas() const
{
    QList<int> escolhidas;
    const QModelIndexList linhas = grdContas->selectionModel()->selectedRows();
    for (const QModelIndex& linha : linhas)
        escolhidas.append(grdContas->Celula(ColIndice, linha.row()).toInt());
    std::sort(escolhidas.begin(), escolhidas.end());
    return escolhidas;
}

bool TfrmSaldoRecisorio::Selecionar()
{
    const TSomaContas soma = SomarContas(m_contas, Escolhidas());
    if (!soma.Codigo.isEmpty()) {
        const TTipoMensagem tipo =
            soma.Codigo == QLatin1String("0290") ? TTipoMensagem::Informacao : TTipoMensagem::Erro;
        Utilitarios().ShowMessage(PrefixoMensagens + soma.Codigo, tipo, TBotoes{TBotao::OK}, TBotao::OK);
        return false;
    }
    m_resultado = soma.Valor;
    accept();
    return true;
}
