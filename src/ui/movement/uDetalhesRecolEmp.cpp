#include "uDetalhesRecolEmp.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/unUtilitarios.h"
#include "calculation/unTCalculo.h"
#include "indices/unIndices.h"
#include "registry/unEmpresa.h"
#include "registry/unVinculo.h"
#include "uSimulaMovimento.h"

namespace {

struct TComponente {
    int Codigo;
    const char* Titulo;
    const char* Remuneracao;
};

const TComponente Componentes[] = {
    {ParcelaAnterior, "Mês Anterior à Rescisão", "Remuneração:"},
    {ParcelaRescisao, "Mês de Rescisão", "Remuneração:"},
    {ParcelaAvisoPrevio, " Aviso Prévio Indenizado ", "Remuneração:"},
    {ParcelaMulta, "Multa Rescisória", "Saldo Base p/ Fins Rescisório:"},
};

QString Moeda(double valor)
{
    return Utilitarios().FormatarMoeda(valor);
}

QString Data(TDateTime data)
{
    return Utilitarios().FormatarData(QStringLiteral("dd/mm/yyyy"), true, data);
}

}  // namespace

TfrmDetalhesRecolEmp::TfrmDetalhesRecolEmp(const QList<TSimulacaoVinculo>& vinculos, TDateTime pagamento,
                                           QWidget* pai)
    : QDialog(pai), m_vinculos(vinculos), m_pagamento(pagamento), m_calculo(std::make_unique<TCalculo>())
{
    setObjectName(QStringLiteral("frmDetalhesRecolEmp"));
    setWindowTitle(QStringLiteral("Detalhes do Recolhimento por Empregado"));

    auto* dados = new QFormLayout;
    dados->addRow(QStringLiteral("Empresa:"), Valor(QStringLiteral("lblEmpresa")));
    dados->addRow(QStringLiteral("PIS/PASEP:"), Valor(QStringLiteral("lblPis")));
    dados->addRow(QStringLiteral("Nome:"), Valor(QStringLiteral("lblNome")));
    dados->addRow(QStringLiteral("Movimentação:"), Valor(QStringLiteral("lblMovimentacao")));
    dados->addRow(QStringLiteral("Tipo de Aviso Prévio:"), Valor(QStringLiteral("lblAviso")));
    dados->addRow(QStringLiteral("Categoria:"), Valor(QStringLiteral("lblCategoria")));
    dados->addRow(QStringLiteral("Data Prevista Pagto:"), Valor(QStringLiteral("lblPagamento")));

    auto* grade = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        const TComponente& c = Componentes[i];
        const QString codigo = QString::number(c.Codigo);
        auto* grupo = new QGroupBox(QString::fromUtf8(c.Titulo), this);
        auto* campos = new QFormLayout(grupo);
        campos->addRow(QString::fromUtf8(c.Remuneracao), Valor(QStringLiteral("lblBase") + codigo));
        campos->addRow(QStringLiteral("Depósito:"), Valor(QStringLiteral("lblDeposito") + codigo));
        campos->addRow(QStringLiteral("Jam:"), Valor(QStringLiteral("lblJam") + codigo));
        campos->addRow(QStringLiteral("Contrib. Social:"), Valor(QStringLiteral("lblContribuicao") + codigo));
        campos->addRow(QStringLiteral("Multa:"), Valor(QStringLiteral("lblMulta") + codigo));
        campos->addRow(QStringLiteral("Multa Contrib. Social:"), Valor(QStringLiteral("lblMultaContribuicao") + codigo));
        campos->addRow(QStringLiteral("Data Devida:"), Valor(QStringLiteral("lblDataDevida") + codigo));
        grade->addWidget(grupo, i / 2, i % 2);
    }
    auto* totais = new QFormLayout;
    totais->addRow(QStringLiteral(" Total do Trabalhador"), Valor(QStringLiteral("lblTotalTrabalhador")));
    totais->addRow(QStringLiteral(" Total a Recolher"), Valor(QStringLiteral("lblTotalRecolher")));

    m_anterior = new QPushButton(QStringLiteral("&Anterior"), this);
    m_anterior->setObjectName(QStringLiteral("btnAnterior"));
    m_proximo = new QPushButton(QStringLiteral("&Próximo"), this);
    m_proximo->setObjectName(QStringLiteral("btnProximo"));
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(m_anterior);
    botoes->addWidget(m_proximo);
    botoes->addStretch(1);
    botoes->addWidget(fechar);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dados);
    layout->addLayout(grade);
    layout->addLayout(totais);
    layout->addLayout(botoes);

    connect(m_anterior, &QPushButton::clicked, this, [this] { Mostrar(m_atual - 1); });
    connect(m_proximo, &QPushButton::clicked, this, [this] { Mostrar(m_atual + 1); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmDetalhesRecolEmp::~TfrmDetalhesRecolEmp() = default;

bool TfrmDetalhesRecolEmp::Abrir(const QList<TSimulacaoVinculo>& vinculos, int indice, TDateTime pagamento,
                                 QWidget* pai)
{
    TfrmDetalhesRecolEmp detalhes(vinculos, pagamento, pai);
    if (!detalhes.Mostrar(indice))
        return false;
    detalhes.exec();
    return true;
}

QLabel* TfrmDetalhesRecolEmp::Valor(const QString& nome)
{
    auto* rotulo = new QLabel(this);
    rotulo->setObjectName(nome);
    m_valores.insert(nome, rotulo);
    return rotulo;
}

QString TfrmDetalhesRecolEmp::Texto(const QString& nome) const
{
    const QLabel* rotulo = m_valores.value(nome);
    return rotulo ? rotulo->text() : QString();
}

bool TfrmDetalhesRecolEmp::Mostrar(int indice)
{
    if (indice < 0 || indice >= m_vinculos.size())
        return false;
    if (!m_calculo->Preparar(m_vinculos[indice].Chave)) {
        // A failure other than the missing index or a negative amount is an
        // index the edition lacks as well.
        const int codigo = m_calculo->CodigoErro() == ErroValorNegativo ? ErroValorNegativo : ErroIndiceCorrecao;
        Utilitarios().ShowMessageArgs(QStringLiteral("FE%1").arg(codigo, 4, 10, QLatin1Char('0')), TTipoMensagem::Erro,
                                      {TBotao::OK},
                                      codigo == ErroIndiceCorrecao ? ArgumentosIndiceAusente() : QStringList(),
                                      TBotao::OK);
        return false;
    }
    m_atual = indice;
    Preencher(m_vinculos[indice]);
    // A button put out of use under the keyboard would hand it to "&Fechar",
    // and the clerk paging with Space would close the window: the keyboard
    // stays with the paging.
    QPushButton* comTeclado = m_anterior->hasFocus() ? m_anterior : m_proximo->hasFocus() ? m_proximo : nullptr;
    m_anterior->setEnabled(m_atual > 0);
    m_proximo->setEnabled(m_atual + 1 < m_vinculos.size());
    if (comTeclado && !comTeclado->isEnabled()) {
        QPushButton* outro = comTeclado == m_anterior ? m_proximo : m_anterior;
        if (outro->isEnabled())
            outro->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

void TfrmDetalhesRecolEmp::Preencher(const TSimulacaoVinculo& v)
{
    const TUtilitarios& u = Utilitarios();
    TVinculo vinculo;
    vinculo.CarregarPorChave(v.Chave);
    const QString empresa = vinculo.Empresa().RazaoSocial;
    m_valores[QStringLiteral("lblEmpresa")]->setText(
        TfrmSimulaMovimento::Inscricao(v.Chave.TipoInscricao, v.Chave.Inscricao) + QStringLiteral(" - ")
        + empresa.toUpper());
    m_valores[QStringLiteral("lblPis")]->setText(u.FormatarPIS(QString::number(v.Chave.PIS)));
    m_valores[QStringLiteral("lblNome")]->setText(v.Nome);
    m_valores[QStringLiteral("lblMovimentacao")]->setText(Data(vinculo.DataMovimentacao) + QStringLiteral(" - ")
                                                          + vinculo.CodigoMovimentacao.trimmed());
    m_valores[QStringLiteral("lblAviso")]->setText(vinculo.AvisoPrevioTexto());
    m_valores[QStringLiteral("lblCategoria")]->setText(QString::number(v.Chave.Categoria).rightJustified(2, QLatin1Char('0')));
    m_valores[QStringLiteral("lblPagamento")]->setText(Data(m_pagamento));

    double totalTrabalhador = 0;
    for (const TComponente& c : Componentes) {
        const TParcelaCalculo& p = m_calculo->Parcela(c.Codigo);
        const QString codigo = QString::number(c.Codigo);
        const double base = c.Codigo == ParcelaMulta ? p.BaseMulta : p.Base;
        m_valores[QStringLiteral("lblBase") + codigo]->setText(Moeda(base));
        m_valores[QStringLiteral("lblDeposito") + codigo]->setText(Moeda(p.Deposito));
        m_valores[QStringLiteral("lblJam") + codigo]->setText(Moeda(p.Jam));
        m_valores[QStringLiteral("lblContribuicao") + codigo]->setText(Moeda(p.Contribuicao));
        m_valores[QStringLiteral("lblMulta") + codigo]->setText(Moeda(p.Multa));
        m_valores[QStringLiteral("lblMultaContribuicao") + codigo]->setText(Moeda(p.MultaContribuicao));
        m_valores[QStringLiteral("lblDataDevida") + codigo]->setText(Data(p.DataDevida));
        totalTrabalhador += p.Deposito + p.Jam;
    }
    m_valores[QStringLiteral("lblTotalTrabalhador")]->setText(Moeda(totalTrabalhador));
    m_valores[QStringLiteral("lblTotalRecolher")]->setText(Moeda(m_calculo->ValorTotal()));
}
