#include "uRelEmpregados.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "base/unUtilitarios.h"
#include "registry/unEmpresa.h"
#include "reports/unDadosListagens.h"
#include "uConsultaBase.h"
#include "uCursorEspera.h"
#include "uRelCadastro.h"
#include "uSortStringGrid.h"

TfrmRelEmpregados::TfrmRelEmpregados(QList<qint64> empresas, bool todas, QString ordemSelecao, QWidget* pai)
    : QDialog(pai), m_empresas(std::move(empresas)), m_todas(todas), m_ordemSelecao(std::move(ordemSelecao))
{
    setObjectName(QStringLiteral("frmRelEmpregados"));
    setWindowTitle(QStringLiteral("Relatório de Trabalhadores"));
    auto* layout = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(QStringLiteral(" Ordenado por "), this);
    auto* opcoes = new QVBoxLayout(grupo);
    for (const char* legenda : {"PIS/PASEP", "Nome do Trabalhador", "Data de Admissão", "Categoria"}) {
        auto* opcao = new QRadioButton(QString::fromUtf8(legenda), grupo);
        opcoes->addWidget(opcao);
        Opcoes << opcao;
    }
    Opcoes.first()->setChecked(true);
    layout->addWidget(grupo);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    m_imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    m_imprimir->setObjectName(QStringLiteral("btnImprimir"));
    m_imprimir->setDefault(true);
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    m_fechar->setObjectName(QStringLiteral("btnFechar"));
    botoes->addWidget(m_imprimir);
    botoes->addWidget(m_fechar);
    layout->addLayout(botoes);
    connect(m_imprimir, &QPushButton::clicked, this, &TfrmRelEmpregados::Imprimir);
    connect(m_fechar, &QPushButton::clicked, this, &QDialog::reject);
    // Wide enough for its title beside the title bar's buttons.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 160);
}

QString TfrmRelEmpregados::Ordem() const
{
    static const QStringList colunas{QStringLiteral("PIS_EMPREGADO"), QStringLiteral("NO_EMPREGADO"),
                                     QStringLiteral("DT_ADMISSAO"), QStringLiteral("CATEGORIA")};
    QString coluna;
    for (int i = 0; i < Opcoes.size(); ++i)
        if (Opcoes[i]->isChecked())
            coluna = colunas[i];
    return Listagem::OrdemTrabalhadores(m_ordemSelecao, coluna);
}

void TfrmRelEmpregados::Imprimir()
{
    // While the listing runs the window cannot be closed.
    m_imprimir->setEnabled(false);
    m_fechar->setEnabled(false);
    TRelTrabalhadores relatorio(m_empresas, m_todas);
    relatorio.Imprimir(Ordem(), this);
    m_imprimir->setEnabled(true);
    m_fechar->setEnabled(true);
}

TfrmSelecionarEmpresas::TfrmSelecionarEmpresas(QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmSelecionarEmpresas"));
    setWindowTitle(QStringLiteral("Selecionar Empresas"));
    resize(620, 420);
    auto* layout = new QVBoxLayout(this);
    Pagina = new TPaginaConsulta({QStringLiteral("Inscrição"), QStringLiteral("Razão Social"), QString()}, {2}, {}, this);
    layout->addWidget(Pagina, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    auto* imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("btnImprimir"));
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    botoes->addWidget(imprimir);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    connect(imprimir, &QPushButton::clicked, this, &TfrmSelecionarEmpresas::Imprimir);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(Pagina->Grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        m_ordem = coluna == 1 ? QStringLiteral("NO_RAZAO_SOCIAL") : QStringLiteral("NU_TIPO_INSO_EMPRA,NU_INSCRICAO");
        Pagina->SelecionarTodas->setChecked(false);
    });
}

int TfrmSelecionarEmpresas::Carregar()
{
    TEmpresa empresas;
    empresas.ListarEmpresas();
    QList<QStringList> linhas;
    for (empresas.Primeiro(); !empresas.FimDados(); empresas.Proximo()) {
        empresas.CarregarAtual();
        linhas << QStringList{Listagem::InscricaoPorTipo(empresas.TipoInscricao, empresas.Inscricao), empresas.RazaoSocial,
                              QString::number(empresas.TipoInscricao)};
    }
    Pagina->Preencher(linhas);
    return Pagina->Linhas();
}

void TfrmSelecionarEmpresas::Imprimir()
{
    if (Pagina->Linhas() == 0)
        return;
    const bool todas = Pagina->SelecionarTodas->isChecked();
    QList<qint64> numeros;
    for (int l : Pagina->Selecionadas())
        numeros << Utilitarios().SomenteDigitos(Pagina->Celula(0, l)).toLongLong();
    TfrmRelEmpregados janela(numeros, todas, m_ordem, this);
    janela.exec();
}
