#include "uLocalizar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/unUtilitarios.h"
#include "uControlesEdicao.h"
#include "uCursorEspera.h"
#include "uLocalizaPadrao.h"
#include "uSortStringGrid.h"

using namespace Localizacao;

TfrmLocalizar::TfrmLocalizar(QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmLocalizar"));
    setWindowTitle(QStringLiteral("Localizar Empresa/Trabalhador"));

    auto* abas = new QTabWidget(this);
    abas->setObjectName(QStringLiteral("pgcLocalizar"));
    auto* aba = new QWidget(abas);
    abas->addTab(aba, QStringLiteral("Localizar"));

    auto* grupoChave = new QGroupBox(QStringLiteral(" Chave de Pesquisa "), aba);
    grupoChave->setObjectName(QStringLiteral("grpChave"));
    rbNome = new QRadioButton(QStringLiteral("Nome"), grupoChave);
    rbNome->setObjectName(QStringLiteral("rbNome"));
    rbCNPJ = new QRadioButton(QStringLiteral("CNPJ"), grupoChave);
    rbCNPJ->setObjectName(QStringLiteral("rbCNPJ"));
    rbCEI = new QRadioButton(QStringLiteral("CEI"), grupoChave);
    rbCEI->setObjectName(QStringLiteral("rbCEI"));
    rbPIS = new QRadioButton(QStringLiteral("PIS/PASEP"), grupoChave);
    rbPIS->setObjectName(QStringLiteral("rbPIS"));
    auto* layoutChave = new QVBoxLayout(grupoChave);
    for (QRadioButton* opcao : {rbNome, rbCNPJ, rbCEI, rbPIS})
        layoutChave->addWidget(opcao);
    auto* chaves = new QButtonGroup(this);
    for (QRadioButton* opcao : {rbNome, rbCNPJ, rbCEI, rbPIS})
        chaves->addButton(opcao);
    rbNome->setChecked(true);

    auto* grupoDados = new QGroupBox(QStringLiteral(" Dados p/ Busca "), aba);
    grupoDados->setObjectName(QStringLiteral("grpDados"));
    rbEmpresa = new QRadioButton(QStringLiteral("Empresa"), grupoDados);
    rbEmpresa->setObjectName(QStringLiteral("rbEmpresa"));
    rbTrabalhador = new QRadioButton(QStringLiteral("Trabalhador"), grupoDados);
    rbTrabalhador->setObjectName(QStringLiteral("rbTrabalhador"));
    auto* procurar = new QButtonGroup(this);
    procurar->addButton(rbEmpresa);
    procurar->addButton(rbTrabalhador);
    rbEmpresa->setChecked(true);
    auto* opcoesProcurar = new QHBoxLayout;
    opcoesProcurar->addWidget(rbEmpresa);
    opcoesProcurar->addWidget(rbTrabalhador);
    opcoesProcurar->addStretch(1);
    edConteudo = new QLineEdit(grupoDados);
    edConteudo->setObjectName(QStringLiteral("edConteudo"));
    // A number key takes digits only; navigation and Tab always pass.
    InstalarFiltroTeclas(edConteudo, [this](QChar c) { return !m_somenteDigitos || c.isDigit(); });
    chkContem = new QCheckBox(QStringLiteral("Nome &contém o texto (em qualquer parte)"), grupoDados);
    chkContem->setObjectName(QStringLiteral("chkContem"));
    auto* layoutDados = new QFormLayout(grupoDados);
    layoutDados->addRow(QStringLiteral("Procurar Por:"), opcoesProcurar);
    layoutDados->addRow(QStringLiteral("Conteúdo:"), edConteudo);
    layoutDados->addRow(QString(), chkContem);

    grdResultado = new TSortStringGrid(aba);
    grdResultado->setObjectName(QStringLiteral("grdResultado"));
    grdResultado->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdResultado->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdResultado->setSelectionMode(QAbstractItemView::SingleSelection);
    grdResultado->verticalHeader()->setVisible(false);

    auto* topo = new QHBoxLayout;
    topo->addWidget(grupoChave);
    topo->addWidget(grupoDados, 1);
    auto* layoutAba = new QVBoxLayout(aba);
    layoutAba->addLayout(topo);
    layoutAba->addWidget(grdResultado, 1);

    auto* botoes = BotoesLocalizar(this, btnLocalizar, btnFechar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(abas, 1);
    layout->addLayout(botoes);
    resize(620, 440);

    connect(chaves, &QButtonGroup::buttonClicked, this, [this] { AoMudarChave(); });
    connect(procurar, &QButtonGroup::buttonClicked, this, [this] { AoMudarProcurarPor(); });
    connect(chkContem, &QCheckBox::clicked, this, [this](bool marcado) {
        m_contemTrabalhador = marcado;
        edConteudo->setFocus();
    });
    connect(edConteudo, &QLineEdit::textChanged, this,
            [this](const QString& texto) { btnLocalizar->setEnabled(!texto.isEmpty()); });
    // A text typed again is a new search: Enter runs it rather than choosing a row.
    connect(edConteudo, &QLineEdit::textEdited, this, [this] { btnLocalizar->setDefault(true); });
    connect(btnLocalizar, &QPushButton::clicked, this, [this] { Localizar(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(grdResultado, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);

    AoMudarChave();
    edConteudo->setFocus();
}

TChave TfrmLocalizar::Chave() const
{
    if (rbCNPJ->isChecked())
        return TChave::CNPJ;
    if (rbCEI->isChecked())
        return TChave::CEI;
    if (rbPIS->isChecked())
        return TChave::PIS;
    return TChave::Nome;
}

TProcurarPor TfrmLocalizar::ProcurarPor() const
{
    return rbTrabalhador->isChecked() ? TProcurarPor::Trabalhador : TProcurarPor::Empresa;
}

TComparacaoNome TfrmLocalizar::Comparacao() const
{
    return chkContem->isChecked() ? TComparacaoNome::Contem : TComparacaoNome::Inicio;
}

void TfrmLocalizar::AjustarContem()
{
    // An employer's name is always found anywhere; a worker's as the box says.
    const bool nome = Chave() == TChave::Nome;
    const bool empresa = ProcurarPor() == TProcurarPor::Empresa;
    chkContem->setEnabled(nome && !empresa);
    chkContem->setChecked(nome && (empresa || m_contemTrabalhador));
}

void TfrmLocalizar::AoMudarChave()
{
    const TRegraConteudo regra = RegraConteudo(Chave(), ProcurarPor());
    const bool mudou = regra.ProcurarPor != ProcurarPor();
    (regra.ProcurarPor == TProcurarPor::Empresa ? rbEmpresa : rbTrabalhador)->setChecked(true);
    rbEmpresa->setEnabled(regra.ProcurarPorLivre);
    rbTrabalhador->setEnabled(regra.ProcurarPorLivre);
    m_somenteDigitos = regra.SomenteDigitos;
    edConteudo->clear();
    edConteudo->setMaxLength(regra.TamanhoMaximo);
    AjustarContem();
    if (mudou || grdResultado->columnCount() == 0)
        PrepararGrade();
    edConteudo->setFocus();
}

void TfrmLocalizar::AoMudarProcurarPor()
{
    // The text typed stays (cut to what a worker's name holds) and so does
    // the cursor; the list starts again for the other kind.
    const TRegraConteudo regra = RegraConteudo(Chave(), ProcurarPor());
    edConteudo->setMaxLength(regra.TamanhoMaximo);
    AjustarContem();
    PrepararGrade();
    edConteudo->setFocus();
    edConteudo->end(false);
}

void TfrmLocalizar::PrepararGrade()
{
    const QStringList colunas = Colunas(ProcurarPor());
    grdResultado->setRowCount(0);
    // The last, hidden column keeps each row's place in the search, whatever the sort.
    grdResultado->setColumnCount(static_cast<int>(colunas.size()) + 1);
    grdResultado->setHorizontalHeaderLabels(colunas + QStringList{QString()});
    for (int c = 0; c < grdResultado->columnCount(); ++c)
        grdResultado->setColumnHidden(c, c == colunas.size());
    grdResultado->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdResultado->DefinirEstilo(2, ProcurarPor() == TProcurarPor::Trabalhador ? TEstiloOrdenacao::DataHora
                                                                               : TEstiloOrdenacao::Alfabetica);
    grdResultado->setRowCount(1);  // the spare empty row of a list without results
    m_linhas.clear();
    btnLocalizar->setDefault(true);
    edConteudo->setFocus();
}

void TfrmLocalizar::Informar(const QString& numero)
{
    Utilitarios().ShowMessage(PrefixoMensagens + numero, TTipoMensagem::Informacao, TBotoes{TBotao::OK}, TBotao::OK);
}

bool TfrmLocalizar::Localizar()
{
    if (edConteudo->text().trimmed().isEmpty()) {
        Informar(QStringLiteral("0405"));
        return false;
    }
    TPesquisa pesquisa;
    {
        CursorEspera espera;
        pesquisa = Pesquisar(Chave(), ProcurarPor(), edConteudo->text(), Comparacao());
    }
    if (!pesquisa.Codigo.isEmpty()) {
        PrepararGrade();
        Informar(pesquisa.Codigo);
        return false;
    }
    m_linhas = pesquisa.Linhas;
    const int colunaIndice = grdResultado->columnCount() - 1;
    grdResultado->setRowCount(0);
    grdResultado->setRowCount(static_cast<int>(m_linhas.size()));
    for (int l = 0; l < m_linhas.size(); ++l) {
        const QStringList& textos = m_linhas[l].Textos;
        for (int c = 0; c < textos.size() && c < colunaIndice; ++c)
            grdResultado->DefinirCelula(c, l, textos[c]);
        grdResultado->DefinirCelula(colunaIndice, l, QString::number(l));
    }
    grdResultado->selectRow(0);
    grdResultado->setFocus();
    btnLocalizar->setDefault(false);
    btnFechar->setDefault(true);
    return true;
}

void TfrmLocalizar::done(int resultado)
{
    // However the window closes, the row it stands on is the one found.
    m_resultado.reset();
    const int linha = grdResultado->currentRow();
    if (!m_linhas.isEmpty() && linha >= 0 && linha < grdResultado->rowCount()) {
        const int indice = grdResultado->Celula(grdResultado->columnCount() - 1, linha).toInt();
        if (indice >= 0 && indice < m_linhas.size())
            m_resultado = m_linhas[indice].Resultado;
    }
    QDialog::done(resultado);
}

std::optional<ResultadoLocalizar> LocalizarCadastro(QWidget* pai)
{
    TfrmLocalizar tela(pai);
    tela.exec();
    return tela.Resultado();
}
