#include "uSimulaMovimento.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/unUtilitarios.h"
#include "uDetalhesRecolEmp.h"
#include "uSortStringGrid.h"

namespace {

enum ColunaEmpresa { EmpInscricao, EmpRazaoSocial, EmpPagamento, EmpValor, EmpTipo, EmpNumero };
enum ColunaTrabalhador { TrbPis, TrbNome, TrbAdmissao, TrbValor, TrbIndice };

QString Data(TDateTime data)
{
    return Utilitarios().FormatarData(QStringLiteral("dd/mm/yyyy"), true, data);
}

TSortStringGrid* NovaGrade(const QStringList& cabecalhos, const QString& nome, QWidget* pai)
{
    auto* grade = new TSortStringGrid(pai);
    grade->setObjectName(nome);
    grade->setColumnCount(static_cast<int>(cabecalhos.size()));
    grade->setHorizontalHeaderLabels(cabecalhos);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->hide();
    return grade;
}

}  // namespace

QString TfrmSimulaMovimento::Inscricao(int tipo, qint64 numero)
{
    const QString digitos = QString::number(numero);
    return tipo == 1 ? Utilitarios().FormatarCNPJ(digitos) : digitos.rightJustified(12, QLatin1Char('0'));
}

TfrmSimulaMovimento::TfrmSimulaMovimento(const TResultadoSimulacao& simulacao, QWidget* pai)
    : QDialog(pai), m_simulacao(simulacao)
{
    setObjectName(QStringLiteral("frmSimulaMovimento"));
    setWindowTitle(QStringLiteral("Simulação de Cálculo RUVO"));
    resize(640, 420);

    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("pgcSimulacao"));
    auto* abaEmpresa = new QWidget(m_abas);
    m_empresas = NovaGrade({QStringLiteral("Inscrição"), QStringLiteral("Razão Social"),
                            QStringLiteral("Data Prevista Pgto"), QStringLiteral("Valor a Recolher"),
                            QStringLiteral("Tipo"), QStringLiteral("Número")},
                           QStringLiteral("grdEmpresas"), abaEmpresa);
    m_empresas->setColumnHidden(EmpTipo, true);
    m_empresas->setColumnHidden(EmpNumero, true);
    m_empresas->DefinirEstilo(EmpInscricao, TEstiloOrdenacao::Alfabetica);
    // Only the registration sorts.
    m_empresas->AoClicarCabecalho = [this](int coluna) {
        if (coluna == EmpInscricao)
            m_empresas->OrdenarPorClique(coluna);
    };
    auto* layoutEmpresa = new QVBoxLayout(abaEmpresa);
    layoutEmpresa->addWidget(m_empresas);
    m_abas->addTab(abaEmpresa, QStringLiteral("Empresa"));

    auto* abaTrabalhador = new QWidget(m_abas);
    m_inscricao = new QLabel(abaTrabalhador);
    m_inscricao->setObjectName(QStringLiteral("lblInscricao"));
    m_razaoSocial = new QLabel(abaTrabalhador);
    m_razaoSocial->setObjectName(QStringLiteral("lblRazaoSocial"));
    m_trabalhadores = NovaGrade({QStringLiteral("PIS/PASEP"), QStringLiteral("Nome"), QStringLiteral("Admissão"),
                                 QStringLiteral("Valor"), QStringLiteral("Índice")},
                                QStringLiteral("grdTrabalhadores"), abaTrabalhador);
    m_trabalhadores->setColumnHidden(TrbIndice, true);
    m_trabalhadores->DefinirEstilo(TrbPis, TEstiloOrdenacao::Numerica);
    m_trabalhadores->DefinirEstilo(TrbAdmissao, TEstiloOrdenacao::DataHora);
    m_trabalhadores->DefinirEstilo(TrbValor, TEstiloOrdenacao::Numerica);
    auto* empresa = new QFormLayout;
    empresa->addRow(QStringLiteral("Inscrição:"), m_inscricao);
    empresa->addRow(QStringLiteral("Razão Social:"), m_razaoSocial);
    auto* layoutTrabalhador = new QVBoxLayout(abaTrabalhador);
    layoutTrabalhador->addLayout(empresa);
    layoutTrabalhador->addWidget(m_trabalhadores);
    m_abas->addTab(abaTrabalhador, QStringLiteral("Trabalhador"));

    auto* detalhes = new QPushButton(QStringLiteral("&Detalhes"), this);
    detalhes->setObjectName(QStringLiteral("btnDetalhes"));
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(detalhes);
    botoes->addWidget(fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_abas, 1);
    layout->addLayout(botoes);

    MontarEmpresas();
    connect(m_empresas, &QTableWidget::currentCellChanged, this, [this] { MostrarTrabalhadores(); });
    connect(m_empresas, &QTableWidget::cellDoubleClicked, this, [this] { m_abas->setCurrentIndex(1); });
    connect(detalhes, &QPushButton::clicked, this, [this] {
        if (m_abas->currentIndex() == 0)
            m_abas->setCurrentIndex(1);
        Detalhar(m_trabalhadores->currentRow() < 0 ? 0 : m_trabalhadores->currentRow());
    });
    connect(m_trabalhadores, &QTableWidget::cellDoubleClicked, this, [this](int linha) { Detalhar(linha); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    // The window opens on the employers' list (Enter there shows the details).
    m_empresas->setFocus();
}

void TfrmSimulaMovimento::MontarEmpresas()
{
    const TUtilitarios& u = Utilitarios();
    m_empresas->setRowCount(static_cast<int>(m_simulacao.Empresas.size()));
    for (int i = 0; i < m_simulacao.Empresas.size(); ++i) {
        const TSimulacaoEmpresa& e = m_simulacao.Empresas[i];
        m_empresas->DefinirCelula(EmpInscricao, i, Inscricao(e.TipoInscricao, e.Inscricao));
        m_empresas->DefinirCelula(EmpRazaoSocial, i, e.Nome.toUpper());
        m_empresas->DefinirCelula(EmpPagamento, i, Data(m_simulacao.Pagamento));
        m_empresas->DefinirCelula(EmpValor, i, u.FormatarMoeda(e.Total));
        m_empresas->item(i, EmpValor)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_empresas->DefinirCelula(EmpTipo, i, QString::number(e.TipoInscricao));
        m_empresas->DefinirCelula(EmpNumero, i, QString::number(e.Inscricao));
    }
    m_empresas->resizeColumnsToContents();
    m_empresas->horizontalHeader()->setSectionResizeMode(EmpRazaoSocial, QHeaderView::Stretch);
    if (m_empresas->rowCount() > 0)
        m_empresas->setCurrentCell(0, EmpInscricao);
    MostrarTrabalhadores();
}

int TfrmSimulaMovimento::EmpresaEscolhida() const
{
    const int linha = m_empresas->currentRow();
    if (linha < 0)
        return -1;
    const int tipo = m_empresas->Celula(EmpTipo, linha).toInt();
    const qint64 numero = m_empresas->Celula(EmpNumero, linha).toLongLong();
    for (int i = 0; i < m_simulacao.Empresas.size(); ++i)
        if (m_simulacao.Empresas[i].TipoInscricao == tipo && m_simulacao.Empresas[i].Inscricao == numero)
            return i;
    return -1;
}

void TfrmSimulaMovimento::MostrarTrabalhadores()
{
    const TUtilitarios& u = Utilitarios();
    const int indice = EmpresaEscolhida();
    m_trabalhadores->setRowCount(0);
    if (indice < 0) {
        m_inscricao->clear();
        m_razaoSocial->clear();
        return;
    }
    const TSimulacaoEmpresa& empresa = m_simulacao.Empresas[indice];
    m_inscricao->setText(Inscricao(empresa.TipoInscricao, empresa.Inscricao));
    m_razaoSocial->setText(empresa.Nome.toUpper());
    for (int i = 0; i < m_simulacao.Vinculos.size(); ++i) {
        const TSimulacaoVinculo& v = m_simulacao.Vinculos[i];
        if (v.Chave.TipoInscricao != empresa.TipoInscricao || v.Chave.Inscricao != empresa.Inscricao)
            continue;
        const int linha = m_trabalhadores->rowCount();
        m_trabalhadores->setRowCount(linha + 1);
        m_trabalhadores->DefinirCelula(TrbPis, linha, u.FormatarPIS(QString::number(v.Chave.PIS)));
        m_trabalhadores->DefinirCelula(TrbNome, linha, v.Nome);
        m_trabalhadores->DefinirCelula(TrbAdmissao, linha, Data(v.Chave.Admissao));
        m_trabalhadores->DefinirCelula(TrbValor, linha, u.FormatarMoeda(v.Total));
        m_trabalhadores->item(linha, TrbValor)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_trabalhadores->DefinirCelula(TrbIndice, linha, QString::number(i));
    }
    m_trabalhadores->resizeColumnsToContents();
    m_trabalhadores->horizontalHeader()->setSectionResizeMode(TrbNome, QHeaderView::Stretch);
    if (m_trabalhadores->rowCount() > 0)
        m_trabalhadores->setCurrentCell(0, TrbPis);
}

QList<TSimulacaoVinculo> TfrmSimulaMovimento::VinculosDaEmpresa() const
{
    QList<TSimulacaoVinculo> vinculos;
    for (int linha = 0; linha < m_trabalhadores->rowCount(); ++linha)
        vinculos.append(m_simulacao.Vinculos[m_trabalhadores->Celula(TrbIndice, linha).toInt()]);
    return vinculos;
}

void TfrmSimulaMovimento::Detalhar(int linha)
{
    const QList<TSimulacaoVinculo> vinculos = VinculosDaEmpresa();
    if (linha < 0 || linha >= vinculos.size())
        return;
    TfrmDetalhesRecolEmp::Abrir(vinculos, linha, m_simulacao.Pagamento, this);
}
