#include "uFuncionarios.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "navigation/UnArvore.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTDBUtils.h"
#include "persistence/unTransacao.h"
#include "registry/UnRescisao.h"
#include "registry/UnTComplementoSaldo.h"
#include "registry/unEmpresa.h"
#include "registry/unTContaSaldoTrabalhador.h"
#include "registry/unTrabalhador.h"
#include "uControlesEdicao.h"
#include "uCursorEspera.h"
#include "uSortStringGrid.h"

namespace {


TDateTime Dia(int ano, int mes, int dia) { return Datas::Codificar(ano, mes, dia); }

bool DataValida(TDateTime data) { return data > DataNula && data != DataInvalida; }

TEdicao* NovoTexto(QWidget* pai, const QString& nome, int tamanho, bool digitos = false)
{
    auto* campo = new TEdicao(pai);
    campo->setObjectName(nome);
    campo->setMaxLength(tamanho);
    if (digitos)
        TFramePadrao::SomenteNumeros(campo);
    return campo;
}

TDataEdicao* NovaData(QWidget* pai, const QString& nome)
{
    auto* campo = new TDataEdicao(pai);
    campo->setObjectName(nome);
    return campo;
}

TEdicaoMoeda* NovoValor(QWidget* pai, const QString& nome)
{
    auto* campo = new TEdicaoMoeda(pai);
    campo->setObjectName(nome);
    return campo;
}

// A list takes the width of its row: its items are long texts.
QComboBox* NovaLista(QWidget* pai, const QString& nome, const QStringList& itens = {})
{
    auto* lista = new QComboBox(pai);
    lista->setObjectName(nome);
    lista->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lista->setMinimumContentsLength(20);
    lista->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    lista->addItems(itens);
    lista->setCurrentIndex(-1);
    MostrarItensInteiros(lista);
    return lista;
}

TComboBoxPesqRef* NovaPesquisa(QWidget* pai, const QString& nome, int tamanho)
{
    auto* lista = new TComboBoxPesqRef(pai);
    lista->setObjectName(nome);
    if (tamanho > 0)
        lista->DefinirTamanhoMaximo(tamanho);
    MostrarItensInteiros(lista);
    return lista;
}

// Several fields side by side in one row of a form.
QWidget* Lado(QWidget* pai, const QList<QWidget*>& campos)
{
    auto* linha = new QWidget(pai);
    auto* layout = new QHBoxLayout(linha);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* campo : campos)
        layout->addWidget(campo);
    layout->addStretch(1);
    return linha;
}

QGroupBox* Grupo(QWidget* pai, const QString& titulo, const QList<std::pair<QString, QWidget*>>& linhas)
{
    auto* grupo = new QGroupBox(titulo, pai);
    auto* form = new QFormLayout(grupo);
    for (const auto& [legenda, campo] : linhas)
        form->addRow(legenda, campo);
    return grupo;
}

QString SemZeros(const QString& texto)
{
    const QString limpo = texto.trimmed();
    return Utilitarios().EhNumerico(limpo) && Utilitarios().StrParaInteiro64(limpo) == 0 ? QString() : limpo;
}

QString TextoData(TDateTime data)
{
    return DataValida(data) ? Datas::ParaQDate(data).toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

qint64 Centavos(double valor) { return std::llround(valor * 100.0); }

QString TextoEmpresa(TEmpresa& empresa)
{
    if (empresa.RazaoSocial.isEmpty() && empresa.Inscricao.isEmpty())
        return QString();
    const QString numero = empresa.TipoInscricao == 1 ? Utilitarios().FormatarCNPJ(empresa.InscricaoFormatada())
                                                      : empresa.InscricaoFormatada();
    return numero + QStringLiteral(" - ") + empresa.RazaoSocial.trimmed();
}

// The column of each part of a consigned loan in the grid.
enum ColunaConsignado { ColInstituicao = 0, ColContrato = 1, ColData = 2 };

}  // namespace

// ---- Rules of the fields -------------------------------------------------------------

bool TfrmFuncionarios::ConsignadoPossivel(const TSituacaoTrabalhador& s)
{
    const QString movimento = s.Movimentacao.trimmed().toUpper();
    const QString saque = s.Saque.trimmed();
    return DataValida(s.Desligamento) && s.Desligamento >= Dia(2016, 7, 14) && s.Categoria == 1
        && movimento != QLatin1String("I3") && movimento != QLatin1String("I5") && movimento != QLatin1String("I6")
        && (saque == QLatin1String("01") || saque == QLatin1String("02"));
}

THabilitacaoTrabalhador TfrmFuncionarios::CalcularHabilitacao(const TSituacaoTrabalhador& s)
{
    THabilitacaoTrabalhador h;
    h.CBO = s.Categoria != 6;
    h.CTPS = s.Categoria != 5;
    h.TipoAviso = s.Categoria != 5;
    h.Dissidio = s.Categoria != 5;
    h.Opcao = !(DataValida(s.Admissao) && s.Admissao >= Dia(1988, 10, 5));
    h.RemuneracaoAnterior = !(DataValida(s.Admissao) && DataValida(s.Desligamento)
                              && Datas::Ano(s.Admissao) == Datas::Ano(s.Desligamento)
                              && Datas::Mes(s.Admissao) == Datas::Mes(s.Desligamento));
    // The notice type decides between a start date (worked, absence) and a value (indemnified).
    const int aviso = s.Categoria == 5 ? 3 : s.TipoAviso;
    h.ValorAviso = aviso != 1 && aviso != 3;
    h.InicioAviso = aviso != 2;
    h.Consignado = ConsignadoPossivel(s) && !s.SemInstituicoes;
    h.Emprestimos = h.Consignado && s.ConsignadoSim;
    const QString origem = s.OrigemSaldo.trimmed().isEmpty() ? QStringLiteral("N") : s.OrigemSaldo.trimmed();
    h.SelecionarContas = s.ContasComSaldo && !s.ComDissidio;
    h.SaldoDigitado = !s.ContasComSaldo && (origem == QLatin1String("N") || origem == QLatin1String("E"))
                      && !s.ComDissidio;
    h.NumeroTomador = s.TipoTomador == 1 || s.TipoTomador == 2;
    return h;
}

QString TfrmFuncionarios::CodigoItem(const QString& item)
{
    const int separador = item.indexOf(QStringLiteral(" - "));
    return (separador >= 0 ? item.left(separador) : item).trimmed();
}

// ---- Construction ----------------------------------------------------------------------

TfrmFuncionarios::TfrmFuncionarios(std::unique_ptr<TTrabalhador> trabalhador, QWidget* pai)
    : TFramePadrao(pai), m_trabalhador(trabalhador ? std::move(trabalhador) : std::make_unique<TTrabalhador>())
{
    setObjectName(QStringLiteral("frmFuncionarios"));
    DefinirTitulo(QStringLiteral("Cadastro de Trabalhador"));
    Prefixo = QStringLiteral("40");
    CriarCampos();
}

TfrmFuncionarios::~TfrmFuncionarios() = default;

void TfrmFuncionarios::CriarCampos()
{
    CriarAbaCadastrais();
    CriarAbasDatas();
    CriarAbaFinanceiros();
    CriarAbaConsignado();
    CriarAbaReposicao();
    btnOcorrencia = AdicionarBotao(QStringLiteral("&Ocorrência Saldo"), QStringLiteral("btnOcorrencia"));
    btnOcorrencia->setEnabled(false);
    LigarCampos();
    AtualizarLegendaPensao();
    // The frame starts browsing, with nothing shown.
    TFramePadrao::Bloquear(true);
    AplicarComandos();
}

void TfrmFuncionarios::CriarAbaCadastrais()
{
    QWidget* cadastrais = AdicionarAba(QStringLiteral("Dados Cadastrais"), QStringLiteral("tabCadastrais"));
    lblEmpresa = new QLabel(cadastrais);
    lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
    lblEmpresa->setWordWrap(true);  // a long name never widens the page
    edPIS = new TMaskEdicao(cadastrais);
    edPIS->setObjectName(QStringLiteral("edPIS"));
    edPIS->DefinirMascara(MascaraPIS);
    cbCategoria = NovaLista(cadastrais, QStringLiteral("cbCategoria"),
                            {QStringLiteral("01 - Empregado"),
                             QStringLiteral("03 - Trabalhador não vinculado ao RGPS, mas com direito ao FGTS"),
                             QStringLiteral("04 - Empregado sob contrato de trabalho por prazo determinado (Lei nº 9.601/98)"),
                             QStringLiteral("05 - Diretor não empregado beneficiário FGTS "),
                             QStringLiteral("06 - Empregado doméstico"),
                             QStringLiteral("07 - Menor aprendiz (Lei nº 10.097/00)")});
    edNome = NovoTexto(cadastrais, QStringLiteral("edNome"), 70);
    cbSexo = NovaLista(cadastrais, QStringLiteral("cbSexo"),
                       {QStringLiteral("1 - Masculino"), QStringLiteral("2 - Feminino")});
    cbGrauInstrucao = NovaLista(cadastrais, QStringLiteral("cbGrauInstrucao"));
    edCPF = new TMaskEdicao(cadastrais);
    edCPF->setObjectName(QStringLiteral("edCPF"));
    edCPF->DefinirMascara(MascaraCPF);
    cbCBO = NovaPesquisa(cadastrais, QStringLiteral("cbCBO"), 6);
    SomenteNumeros(cbCBO);
    edCTPS = NovoTexto(cadastrais, QStringLiteral("edCTPS"), 7, true);
    edCTPS->CompletarZerosDireita = true;
    edSerie = NovoTexto(cadastrais, QStringLiteral("edSerie"), 5, true);
    edSerie->CompletarZerosDireita = true;
    auto* formCadastrais = new QFormLayout(cadastrais);
    formCadastrais->addRow(QStringLiteral("Empresa"), lblEmpresa);
    formCadastrais->addRow(QStringLiteral("PIS/PASEP"), edPIS);
    formCadastrais->addRow(QStringLiteral("Categoria"), cbCategoria);
    formCadastrais->addRow(QStringLiteral("Nome"), edNome);
    formCadastrais->addRow(QStringLiteral("Sexo"), cbSexo);
    formCadastrais->addRow(QStringLiteral("Grau de Instrução"), cbGrauInstrucao);
    formCadastrais->addRow(QStringLiteral("CPF"), edCPF);
    formCadastrais->addRow(QStringLiteral("CBO"), cbCBO);
    formCadastrais->addRow(QStringLiteral("CTPS / Série"), Lado(cadastrais, {edCTPS, edSerie}));
}

void TfrmFuncionarios::CriarAbasDatas()
{
    QWidget* datas = AdicionarAba(QStringLiteral("Datas"), QStringLiteral("tabDatas"));
    edNascimento = NovaData(datas, QStringLiteral("edNascimento"));
    edAdmissao = NovaData(datas, QStringLiteral("edAdmissao"));
    edOpcao = NovaData(datas, QStringLiteral("edOpcao"));
    auto* formDatas = new QFormLayout(datas);
    formDatas->addRow(QStringLiteral("Nascimento"), edNascimento);
    formDatas->addRow(QStringLiteral("Admissão"), edAdmissao);
    formDatas->addRow(QStringLiteral("Opção"), edOpcao);

    QWidget* movimentacao = AdicionarAba(QStringLiteral("Movimentação"), QStringLiteral("tabMovimentacao"));
    edDataMovimentacao = NovaData(movimentacao, QStringLiteral("edDataMovimentacao"));
    cbMovimentacao = NovaPesquisa(movimentacao, QStringLiteral("cbMovimentacao"), 2);
    SomenteAlfaNumerico(cbMovimentacao);
    auto* formMovimentacao = new QFormLayout(movimentacao);
    formMovimentacao->addRow(QStringLiteral("Data"), edDataMovimentacao);
    formMovimentacao->addRow(QStringLiteral("Código"), cbMovimentacao);

    QWidget* aviso = AdicionarAba(QStringLiteral("Aviso Prévio"), QStringLiteral("tabAvisoPrevio"));
    edInicioAviso = NovaData(aviso, QStringLiteral("edInicioAviso"));
    cbTipoAviso = NovaLista(aviso, QStringLiteral("cbTipoAviso"),
                            {QStringLiteral("1 - Trabalhado"), QStringLiteral("2 - Indenizado"),
                             QStringLiteral("3 - Ausência/Dispensa")});
    auto* formAviso = new QFormLayout(aviso);
    formAviso->addRow(QStringLiteral("Data Início"), edInicioAviso);
    formAviso->addRow(QStringLiteral("Tipo"), cbTipoAviso);

    QWidget* outros = AdicionarAba(QStringLiteral("Outros"), QStringLiteral("tabOutros"));
    edHoras = NovoTexto(outros, QStringLiteral("edHoras"), 2, true);
    cbSaque = NovaLista(outros, QStringLiteral("cbSaque"));
    cbConsignado = NovaLista(outros, QStringLiteral("cbConsignado"), {QStringLiteral("Sim"), QStringLiteral("Não")});
    edDDDCelular = NovoTexto(outros, QStringLiteral("edDDDCelular"), 2, true);
    edCelular = NovoTexto(outros, QStringLiteral("edCelular"), 9, true);
    cbReposicao = NovaLista(outros, QStringLiteral("cbReposicao"), {QStringLiteral("Sim"), QStringLiteral("Não")});
    cbReposicao->setVisible(false);
    cbReposicao->setEnabled(false);
    auto* formOutros = new QFormLayout(outros);
    formOutros->addRow(QStringLiteral("Horas Trabalhadas (por semana)"), edHoras);
    formOutros->addRow(QStringLiteral("Código de Saque"), cbSaque);
    formOutros->addRow(QStringLiteral("Trabalhador possui Consignado FGTS"), cbConsignado);
    formOutros->addRow(QStringLiteral("Telefone do Trabalhador"), Lado(outros, {edDDDCelular, edCelular}));
}

void TfrmFuncionarios::CriarAbaFinanceiros()
{
    QWidget* financeiros = AdicionarAba(QStringLiteral("Dados Financeiros"), QStringLiteral("tabFinanceiros"));
    edDataDissidio = NovaData(financeiros, QStringLiteral("edDataDissidio"));
    edValorDissidio = NovoValor(financeiros, QStringLiteral("edValorDissidio"));
    edRemuneracaoAnterior = NovoValor(financeiros, QStringLiteral("edRemuneracaoAnterior"));
    edRemuneracaoRescisao = NovoValor(financeiros, QStringLiteral("edRemuneracaoRescisao"));
    edValorAviso = NovoValor(financeiros, QStringLiteral("edValorAviso"));
    cbPensao = NovaLista(financeiros, QStringLiteral("cbPensao"),
                         {QStringLiteral("Não existe"), QStringLiteral("Percentual"), QStringLiteral("Valor")});
    lblValorPensao = new QLabel(QStringLiteral("Valor:"), financeiros);
    lblValorPensao->setObjectName(QStringLiteral("lblValorPensao"));
    edValorPensao = NovoValor(financeiros, QStringLiteral("edValorPensao"));
    edSaldoTirva = NovoValor(financeiros, QStringLiteral("edSaldoTirva"));
    edSaldoTirva->setReadOnly(true);
    // Only shown: "..." is how it changes, and the keyboard passes it by.
    edSaldoTirva->setFocusPolicy(Qt::NoFocus);
    btnContas = new QToolButton(financeiros);
    btnContas->setObjectName(QStringLiteral("btnContas"));
    btnContas->setText(QStringLiteral("..."));
    btnContas->setToolTip(QStringLiteral("Selecionar conta(s) para compor saldo."));
    btnContas->setEnabled(false);
    edSaldoEmpresa = NovoValor(financeiros, QStringLiteral("edSaldoEmpresa"));
    edBanco = NovoTexto(financeiros, QStringLiteral("edBanco"), 3, true);
    edAgencia = NovoTexto(financeiros, QStringLiteral("edAgencia"), 4, true);
    edConta = NovoTexto(financeiros, QStringLiteral("edConta"), 13, true);
    for (TEdicao* campo : {edBanco, edAgencia, edConta})
        campo->CompletarZerosDireita = true;
    cbTipoTomador = NovaLista(financeiros, QStringLiteral("cbTipoTomador"),
                              {QStringLiteral("   "), QStringLiteral("1 - CNPJ"), QStringLiteral("2 - CEI")});
    edTomador = new TMaskEdicao(financeiros);
    edTomador->setObjectName(QStringLiteral("edTomador"));
    edTomador->DefinirMascara(MascaraCNPJ);

    auto* pensao = new QGroupBox(QStringLiteral("Pensão Alimentícia"), financeiros);
    auto* formPensao = new QFormLayout(pensao);
    formPensao->addRow(QStringLiteral("Indicativo"), cbPensao);
    formPensao->addRow(lblValorPensao, edValorPensao);
    auto* layoutFinanceiros = new QVBoxLayout(financeiros);
    auto* linha1 = new QHBoxLayout;
    linha1->addWidget(Grupo(financeiros, QStringLiteral("Dissídio"),
                            {{QStringLiteral("Data"), edDataDissidio}, {QStringLiteral("Valor FGTS"), edValorDissidio}}));
    linha1->addWidget(Grupo(financeiros, QStringLiteral("Remuneração"),
                            {{QStringLiteral("Mês Anterior à Rescisão"), edRemuneracaoAnterior},
                             {QStringLiteral("Mês de Rescisão"), edRemuneracaoRescisao},
                             {QStringLiteral("Aviso Prévio Indenizado"), edValorAviso}}));
    layoutFinanceiros->addLayout(linha1);
    auto* linha2 = new QHBoxLayout;
    linha2->addWidget(pensao);
    linha2->addWidget(Grupo(financeiros, QStringLiteral("Saldo Base para Fins Rescisórios"),
                            {{QStringLiteral("Valor Informado\npela TIRVA:"), Lado(financeiros, {edSaldoTirva, btnContas})},
                             {QStringLiteral("Valor Informado\npela Empresa:"), edSaldoEmpresa}}));
    layoutFinanceiros->addLayout(linha2);
    auto* linha3 = new QHBoxLayout;
    linha3->addWidget(Grupo(financeiros, QStringLiteral("Dados Bancários"),
                            {{QStringLiteral("Banco"), edBanco},
                             {QStringLiteral("Agência"), edAgencia},
                             {QStringLiteral("Conta Corrente"), edConta}}));
    linha3->addWidget(Grupo(financeiros, QStringLiteral("Inscrição Tomador"),
                            {{QStringLiteral("Tipo"), cbTipoTomador}, {QStringLiteral("Número"), edTomador}}));
    layoutFinanceiros->addLayout(linha3);
    layoutFinanceiros->addStretch(1);
}

void TfrmFuncionarios::CriarAbaConsignado()
{
    QWidget* consignado = AdicionarAba(QStringLiteral("Dados Consignado"), QStringLiteral("tabConsignado"));
    cbInstituicao = NovaPesquisa(consignado, QStringLiteral("cbInstituicao"), 0);
    cbInstituicao->setMinimumContentsLength(30);
    edContrato = NovoTexto(consignado, QStringLiteral("edContrato"), 40);
    edDataContrato = NovaData(consignado, QStringLiteral("edDataContrato"));
    btnIncluirConsignado = new QPushButton(QStringLiteral("&Incluir"), consignado);
    btnIncluirConsignado->setObjectName(QStringLiteral("btnIncluirConsignado"));
    btnExcluirConsignado = new QPushButton(QStringLiteral("E&xcluir"), consignado);
    btnExcluirConsignado->setObjectName(QStringLiteral("btnExcluirConsignado"));
    grdConsignados = new TSortStringGrid(consignado);
    grdConsignados->setObjectName(QStringLiteral("grdConsignados"));
    grdConsignados->setColumnCount(3);
    grdConsignados->setHorizontalHeaderLabels(
        {QStringLiteral("Inst. Consignatária"), QStringLiteral("Número Contrato"), QStringLiteral("Data Assinatura")});
    grdConsignados->DefinirEstilo(ColData, TEstiloOrdenacao::DataHora);
    grdConsignados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdConsignados->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdConsignados->setSelectionMode(QAbstractItemView::SingleSelection);
    // Each heading whole; the contract takes what is left.
    QHeaderView* cabecalho = grdConsignados->horizontalHeader();
    cabecalho->setStretchLastSection(false);
    cabecalho->setSectionResizeMode(ColInstituicao, QHeaderView::ResizeToContents);
    cabecalho->setSectionResizeMode(ColContrato, QHeaderView::Stretch);
    cabecalho->setSectionResizeMode(ColData, QHeaderView::ResizeToContents);
    auto* layoutConsignado = new QVBoxLayout(consignado);
    auto* formConsignado = new QFormLayout;
    formConsignado->addRow(QStringLiteral("Instituição Consignatária"), cbInstituicao);
    formConsignado->addRow(QStringLiteral("Número do Contrato"), edContrato);
    formConsignado->addRow(QStringLiteral("Data Assinatura Contrato"), edDataContrato);
    layoutConsignado->addLayout(formConsignado);
    layoutConsignado->addWidget(Lado(consignado, {btnIncluirConsignado, btnExcluirConsignado}));
    layoutConsignado->addWidget(new QLabel(QStringLiteral("Consignados Incluídos"), consignado));
    layoutConsignado->addWidget(grdConsignados, 1);
}

void TfrmFuncionarios::CriarAbaReposicao()
{
    // Vacancy replacement: part of the register, not offered.
    QWidget* reposicao = AdicionarAba(QStringLiteral("Reposição &Vagas"), QStringLiteral("tabReposicao"));
    auto* formReposicao = new QFormLayout(reposicao);
    formReposicao->addRow(QStringLiteral("Disponibilizar Vaga APP"), NovaLista(reposicao, QStringLiteral("cbVagaApp")));
    formReposicao->addRow(QStringLiteral("CBO"), NovoTexto(reposicao, QStringLiteral("edCBOReposicao"), 6));
    formReposicao->addRow(QStringLiteral("Vaga para PNE"), NovaLista(reposicao, QStringLiteral("cbVagaPNE")));
    formReposicao->addRow(QStringLiteral("Telefone"), NovoTexto(reposicao, QStringLiteral("edTelReposicao"), 9));
    formReposicao->addRow(QStringLiteral("e-mail"), NovoTexto(reposicao, QStringLiteral("edEmailReposicao"), 60));
    // Disabled one by one: the page itself follows the editing switch.
    for (QWidget* campo : reposicao->findChildren<QWidget*>())
        campo->setEnabled(false);
    Abas()->setTabVisible(IndicePagina(reposicao), false);
    Abas()->setTabEnabled(IndicePagina(reposicao), false);
}

void TfrmFuncionarios::LigarCampos()
{
    // Moving on when a field is full.
    for (TCampoTexto* campo : std::initializer_list<TCampoTexto*>{edPIS, edNome, edCPF, edCTPS, edSerie, edHoras,
                                                                   edDDDCelular, edCelular, edBanco, edAgencia,
                                                                   edConta, edTomador, edContrato})
        LigarProximoCampo(campo);
    for (TDataEdicao* campo : {edNascimento, edAdmissao, edOpcao, edDataMovimentacao, edInicioAviso, edDataDissidio,
                               edDataContrato})
        LigarProximoCampoData(campo);
    for (QComboBox* lista : std::initializer_list<QComboBox*>{cbCategoria, cbSexo, cbGrauInstrucao, cbCBO,
                                                                cbMovimentacao, cbTipoAviso, cbSaque, cbConsignado,
                                                                cbPensao, cbTipoTomador, cbInstituicao})
        LigarProximoCampoCombo(lista);
    DefinirOrientacao(edNome, TTrabalhador::RegraNome());

    // Contracts are written in upper case.
    connect(edContrato, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const int posicao = edContrato->cursorPosition();
        edContrato->setText(texto.toUpper());
        edContrato->setCursorPosition(posicao);
    });

    // The reactions: every field the enabling rules read.
    auto reagir = [this] { Reagir(); };
    connect(cbCategoria, &QComboBox::currentIndexChanged, this, reagir);
    connect(cbTipoAviso, &QComboBox::currentIndexChanged, this, reagir);
    connect(cbSaque, &QComboBox::currentIndexChanged, this, reagir);
    connect(cbConsignado, &QComboBox::currentIndexChanged, this, reagir);
    connect(cbMovimentacao, &QComboBox::currentTextChanged, this, reagir);
    for (QLineEdit* campo : std::initializer_list<QLineEdit*>{edAdmissao, edDataMovimentacao, edDataDissidio,
                                                               edValorDissidio})
        connect(campo, &QLineEdit::textChanged, this, reagir);
    connect(cbTipoTomador, &QComboBox::currentIndexChanged, this, [this] {
        AplicarMascaraTomador();
        Reagir();
    });
    connect(cbPensao, &QComboBox::currentIndexChanged, this, [this] { AtualizarLegendaPensao(); });
    connect(cbConsignado, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_exibindo && EmEdicao())
            EscolherConsignado();
    });

    edPIS->installEventFilter(this);
    connect(btnContas, &QToolButton::clicked, this, [this] { SelecionarContas(); });
    connect(btnOcorrencia, &QPushButton::clicked, this, [this] { OcorrenciaSaldo(); });
    connect(btnIncluirConsignado, &QPushButton::clicked, this, [this] { IncluirConsignado(); });
    connect(btnExcluirConsignado, &QPushButton::clicked, this, [this] { ExcluirConsignado(); });
}

bool TfrmFuncionarios::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == edPIS && evento->type() == QEvent::FocusOut) {
        // Leaving for another window (a message box) is not leaving the field;
        // nor is pressing "&Cancelar" or going to another tab.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        QWidget* destino = QApplication::focusWidget();
        const bool saindo = motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason
                            && destino != BotaoCancelar() && destino != Abas()->tabBar();
        if (saindo)
            SairPIS();
    }
    return TFramePadrao::eventFilter(objeto, evento);
}

// ---- Lists -------------------------------------------------------------------------------

void TfrmFuncionarios::PrepararListas()
{
    if (!m_listasPreenchidas)
        PreencherListas();
}

void TfrmFuncionarios::PreencherListas()
{
    TDBUtils& banco = *Sistema::Conexao;
    const bool exibindo = m_exibindo;
    m_exibindo = true;

    const int grau = NumeroItem(cbGrauInstrucao);
    cbGrauInstrucao->clear();
    auto graus = banco.OpenQuery(
        QStringLiteral("SELECT NU_GRAU_INSTRUCAO, DE_GRAU_INSTRUCAO FROM SFGTBT09_TIPO_GRAU_INSTRUCAO ORDER BY 1"));
    for (graus->First(); !graus->Eof(); graus->Next()) {
        const int numero = graus->FieldByName(QStringLiteral("NU_GRAU_INSTRUCAO")).AsInteger();
        cbGrauInstrucao->addItem(QString::number(numero).rightJustified(2, QLatin1Char('0')) + QStringLiteral(" - ")
                                 + graus->FieldByName(QStringLiteral("DE_GRAU_INSTRUCAO")).AsString().trimmed());
    }
    SelecionarCodigo(cbGrauInstrucao, grau > 0 ? QString::number(grau) : QString());

    // The household occupation is set by the category, never chosen.
    // The occupation and the movement are typed by their codes; the lists
    // tell what each code stands for.
    const QString cbo = cbCBO->Texto();
    cbCBO->clear();
    auto ocupacoes = banco.OpenQuery(
        QStringLiteral("SELECT CO_CBO, DE_OCUPACAO FROM SFGTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO <> ")
        + Sql::TextoOuNulo(CboDomestico) + QStringLiteral(" ORDER BY 1"));
    for (ocupacoes->First(); !ocupacoes->Eof(); ocupacoes->Next())
        AdicionarItemDescrito(cbCBO, ocupacoes->FieldByName(QStringLiteral("CO_CBO")).AsString().trimmed(),
                              ocupacoes->FieldByName(QStringLiteral("DE_OCUPACAO")).AsString().trimmed());
    cbCBO->SelecionarTexto(cbo);

    const QString movimento = cbMovimentacao->Texto();
    cbMovimentacao->clear();
    auto movimentos = banco.OpenQuery(QStringLiteral("SELECT CO_MOVIMENTACAO, DE_MOVIMENTACAO FROM "
                                                     "SFGTBT07_TIPO_MOVIMENTACAO WHERE CO_MOVIMENTACAO <> 'I6' ORDER BY 1"));
    for (movimentos->First(); !movimentos->Eof(); movimentos->Next())
        AdicionarItemDescrito(cbMovimentacao,
                              movimentos->FieldByName(QStringLiteral("CO_MOVIMENTACAO")).AsString().trimmed(),
                              movimentos->FieldByName(QStringLiteral("DE_MOVIMENTACAO")).AsString().trimmed());
    cbMovimentacao->SelecionarTexto(movimento);

    const QString saque = cbSaque->currentIndex() >= 0 ? CodigoItem(cbSaque->currentText()) : QString();
    cbSaque->clear();
    auto saques = banco.OpenQuery(QStringLiteral("SELECT CO_SAQUE, DE_SAQUE FROM SFGTBT06_MOTIVO_SAQUE ORDER BY 1"));
    for (saques->First(); !saques->Eof(); saques->Next())
        cbSaque->addItem(saques->FieldByName(QStringLiteral("CO_SAQUE")).AsString().trimmed() + QStringLiteral(" - ")
                         + saques->FieldByName(QStringLiteral("DE_SAQUE")).AsString().trimmed());
    SelecionarCodigo(cbSaque, saque);

    PreencherInstituicoes();
    for (QComboBox* lista : std::initializer_list<QComboBox*>{cbGrauInstrucao, cbCBO, cbMovimentacao, cbSaque})
        MostrarItensInteiros(lista);

    m_exibindo = exibindo;
    m_listasPreenchidas = true;
}

void TfrmFuncionarios::PreencherInstituicoes()
{
    const bool exibindo = m_exibindo;
    m_exibindo = true;
    const QString instituicao = cbInstituicao->Texto();
    cbInstituicao->clear();
    auto instituicoes = Sistema::Conexao->OpenQuery(QStringLiteral(
        "SELECT CO_INSTITUICAO_CNSGTRA || ' - ' || DE_INSTITUICAO_CNSGTRA AS ITEM FROM SFGTBT24_INSTITUICAO_CNSGTRA "
        "ORDER BY 1"));
    for (instituicoes->First(); !instituicoes->Eof(); instituicoes->Next())
        cbInstituicao->addItem(instituicoes->FieldByName(QStringLiteral("ITEM")).AsString().trimmed());
    cbInstituicao->SelecionarTexto(instituicao);
    m_temInstituicoes = cbInstituicao->count() > 0;
    if (m_temInstituicoes)
        m_semInstituicoesAvisado = false;
    MostrarItensInteiros(cbInstituicao);
    m_exibindo = exibindo;
}

void TfrmFuncionarios::SelecionarCodigo(QComboBox* lista, const QString& codigo)
{
    int indice = -1;
    const QString procurado = codigo.trimmed();
    bool numerico = false;
    const int numero = procurado.toInt(&numerico);
    for (int i = 0; i < lista->count() && indice < 0 && !procurado.isEmpty(); ++i) {
        const QString item = CodigoItem(lista->itemText(i));
        bool itemNumerico = false;
        const int valor = item.toInt(&itemNumerico);
        if (numerico && itemNumerico ? valor == numero : item.compare(procurado, Qt::CaseInsensitive) == 0)
            indice = i;
    }
    lista->setCurrentIndex(indice);
}

int TfrmFuncionarios::NumeroItem(const QComboBox* lista)
{
    if (lista->currentIndex() < 0)
        return 0;
    return Utilitarios().StrParaInteiro(CodigoItem(lista->currentText()));
}

TDateTime TfrmFuncionarios::DataCampo(const TDataEdicao* campo) const
{
    return campo->Data();
}

// ---- Commands of the frame --------------------------------------------------------------

void TfrmFuncionarios::HabilitarComandos(bool alterar, bool excluir, bool ocorrencia)
{
    m_podeAlterar = alterar;
    m_podeExcluir = excluir;
    m_podeOcorrencia = ocorrencia;
    AplicarComandos();
}

void TfrmFuncionarios::Bloquear(bool habilitado)
{
    TFramePadrao::Bloquear(habilitado);
    AplicarComandos();
}

void TfrmFuncionarios::AplicarComandos()
{
    // While editing the frame's own switch decides; browsing, the node shown does.
    if (BotaoSalvar()->isVisible()) {
        btnOcorrencia->setEnabled(false);
        return;
    }
    BotaoAlterar()->setEnabled(m_carregado && m_podeAlterar);
    BotaoExcluir()->setEnabled(m_carregado && m_podeExcluir);
    btnOcorrencia->setEnabled(m_carregado && m_podeOcorrencia && static_cast<bool>(ImprimirOcorrenciasSaldo));
}

// ---- Showing -------------------------------------------------------------------------------

bool TfrmFuncionarios::CarregarVinculo(const TChaveVinculo& chave)
{
    Prefixo = QStringLiteral("40");
    PrepararListas();
    bool achou = false;
    {
        CursorEspera espera;
        achou = m_trabalhador->CarregarPorVinculo(chave);
    }
    m_carregado = achou;
    if (!achou) {
        m_exibindo = true;
        LimparCampos();
        grdConsignados->setRowCount(0);
        lblEmpresa->clear();
        m_exibindo = false;
        AplicarComandos();
        return false;
    }
    m_chave = chave;
    const QString origem = m_trabalhador->Vinculo().Rescisao().OrigemSaldo.trimmed();
    m_origemSaldo = origem.isEmpty() ? QStringLiteral("N") : origem;
    LerContas();
    Exibir();
    AplicarComandos();
    return true;
}

void TfrmFuncionarios::LerContas()
{
    TContaSaldoTrabalhador contas;
    contas.DefinirChave(m_chave.TipoInscricao, m_chave.Inscricao, m_chave.PIS, m_chave.Categoria, m_chave.Admissao);
    m_contasComSaldo = m_carregado && contas.PossuiSaldoPositivo(false);
}

void TfrmFuncionarios::Exibir()
{
    Prefixo = QStringLiteral("40");
    TTrabalhador& t = *m_trabalhador;
    TVinculo& v = t.Vinculo();
    TRescisao& r = v.Rescisao();
    TUtilitarios& u = Utilitarios();
    m_exibindo = true;

    if (m_carregado)
        lblEmpresa->setText(TextoEmpresa(v.Empresa()));
    edPIS->DefinirTexto(SemZeros(t.PIS).isEmpty() ? QString() : t.PIS);
    SelecionarCodigo(cbCategoria, v.Categoria > 0 ? QString::number(v.Categoria) : QString());
    edNome->setText(t.Nome);
    SelecionarCodigo(cbSexo, t.Sexo > 0 ? QString::number(t.Sexo) : QString());
    SelecionarCodigo(cbGrauInstrucao, t.GrauInstrucao);
    edCPF->DefinirTexto(t.CPF);
    cbCBO->SelecionarTexto(v.CBO);
    edCTPS->DefinirTexto(SemZeros(t.CTPS));
    edSerie->DefinirTexto(SemZeros(t.SerieCTPS));
    edNascimento->DefinirData(t.DataNascimento);
    edAdmissao->DefinirData(v.Admissao);
    edOpcao->DefinirData(v.DataOpcao);
    edDataMovimentacao->DefinirData(v.DataMovimentacao);
    cbMovimentacao->SelecionarTexto(v.CodigoMovimentacao);
    edInicioAviso->DefinirData(v.InicioAviso);
    SelecionarCodigo(cbTipoAviso, v.AvisoPrevio > 0 ? QString::number(v.AvisoPrevio) : QString());
    edHoras->setText(v.HorasSemanais > 0 ? QString::number(v.HorasSemanais) : QString());
    SelecionarCodigo(cbSaque, v.CodigoSaque);
    cbConsignado->setCurrentIndex(v.Consignado.trimmed() == QLatin1String("S") ? 0 : 1);
    edDDDCelular->setText(SemZeros(t.DDDCelular));
    edCelular->setText(SemZeros(t.TelCelular));

    edDataDissidio->DefinirData(r.DataDissidio);
    edValorDissidio->DefinirValor(r.ValorDissidio);
    edRemuneracaoAnterior->DefinirValor(r.RemuneracaoAnterior);
    edRemuneracaoRescisao->DefinirValor(r.RemuneracaoRescisao);
    edValorAviso->DefinirValor(r.AvisoPrevio);
    const QString pensao = r.TipoPensao.trimmed();
    cbPensao->setCurrentIndex(pensao == QLatin1String("N")   ? 0
                              : pensao == QLatin1String("P") ? 1
                              : pensao == QLatin1String("V") ? 2
                                                             : -1);
    edValorPensao->DefinirValor(r.ValorPensao);
    // A balance loaded from the bank shows on its own line; a typed one on the employer's.
    const bool doBanco = r.OrigemSaldo.trimmed() == QLatin1String("C");
    edSaldoTirva->DefinirValor(doBanco ? r.SaldoRescisorio : 0);
    edSaldoEmpresa->DefinirValor(doBanco ? 0 : r.SaldoRescisorio);
    edBanco->DefinirTexto(SemZeros(v.Banco));
    edAgencia->DefinirTexto(SemZeros(v.Agencia));
    edConta->DefinirTexto(SemZeros(v.Conta));
    cbTipoTomador->setCurrentIndex(v.TipoTomador >= 0 && v.TipoTomador <= 2 ? v.TipoTomador : 0);
    AplicarMascaraTomador();
    edTomador->DefinirTexto(v.InscricaoTomador > 0
                                ? u.ZerosEsquerda(QString::number(v.InscricaoTomador), v.TipoTomador == 2 ? 12 : 14)
                                : QString());
    cbInstituicao->Limpar();
    edContrato->clear();
    edDataContrato->clear();
    grdConsignados->setRowCount(0);
    for (const TConsignado& linha : v.Consignados) {
        const int row = grdConsignados->rowCount();
        grdConsignados->setRowCount(row + 1);
        grdConsignados->DefinirCelula(ColInstituicao, row, linha.Instituicao);
        grdConsignados->DefinirCelula(ColContrato, row, linha.Contrato);
        grdConsignados->DefinirCelula(ColData, row, TextoData(linha.Data));
    }

    m_exibindo = false;
    AtualizarLegendaPensao();
    AplicarHabilitacao();
}

// ---- Starting an edit ------------------------------------------------------------------

void TfrmFuncionarios::IniciarInclusao(int tipoInscricao, qint64 inscricao)
{
    Sistema::ModoEdicao = 0;
    Prefixo = QStringLiteral("40");
    PrepararListas();
    // A fresh worker: no row loaded, so the link is a new one too.
    m_trabalhador->DefinirDataSet(nullptr);
    m_trabalhador->Limpar();
    m_carregado = false;
    m_contasComSaldo = false;
    m_origemSaldo = QStringLiteral("N");
    TVinculo& v = m_trabalhador->Vinculo();
    v.TipoInscricao = tipoInscricao;
    v.Inscricao = inscricao;
    m_chave = TChaveVinculo{tipoInscricao, inscricao, 0, 0, DataNula};

    m_exibindo = true;
    LimparCampos();
    grdConsignados->setRowCount(0);
    TEmpresa empresa;
    empresa.AbrirPorChave(tipoInscricao, inscricao);
    lblEmpresa->setText(TextoEmpresa(empresa));
    cbConsignado->setCurrentIndex(1);
    cbTipoTomador->setCurrentIndex(0);
    AplicarMascaraTomador();
    m_exibindo = false;

    Hospede().HabilitarBotoes(false);
    Bloquear(false);
    CamposChave(true);
    AtualizarLegendaPensao();
    AplicarHabilitacao();
    Hospede().MostrarFrame(this);
    FocarCampo(edPIS);
}

void TfrmFuncionarios::IniciarAlteracao()
{
    if (!m_carregado)
        return;
    Prefixo = QStringLiteral("40");
    Hospede().HabilitarBotoes(false);
    Hospede().MostrarFrame(this);
    TFramePadrao::IniciarAlteracao();
    // The link's key (PIS, category, admission) never changes: every table of
    // the link and the bank's accounts are filed under it.
    CamposChave(false);
    AplicarHabilitacao();
    FocarCampo(edNome);
}

void TfrmFuncionarios::CamposChave(bool habilitados)
{
    for (QWidget* campo : std::initializer_list<QWidget*>{edPIS, cbCategoria, edAdmissao})
        campo->setEnabled(habilitados);
}

// ---- Reactions ---------------------------------------------------------------------------

TSituacaoTrabalhador TfrmFuncionarios::Situacao() const
{
    TSituacaoTrabalhador s;
    s.Categoria = NumeroItem(cbCategoria);
    s.Admissao = DataCampo(edAdmissao);
    s.Desligamento = DataCampo(edDataMovimentacao);
    s.TipoAviso = NumeroItem(cbTipoAviso);
    s.Movimentacao = cbMovimentacao->Texto().trimmed().toUpper();
    s.Saque = cbSaque->currentIndex() >= 0 ? CodigoItem(cbSaque->currentText()) : QString();
    s.ConsignadoSim = cbConsignado->currentIndex() == 0;
    s.SemInstituicoes = m_semInstituicoesAvisado;
    s.ContasComSaldo = m_contasComSaldo;
    s.OrigemSaldo = m_origemSaldo;
    s.ComDissidio = DataCampo(edDataDissidio) != DataNula || edValorDissidio->Valor() != 0;
    s.TipoTomador = cbTipoTomador->currentIndex() > 0 ? cbTipoTomador->currentIndex() : 0;
    return s;
}

void TfrmFuncionarios::Reagir()
{
    if (m_exibindo || m_reagindo)
        return;
    m_reagindo = true;
    if (EmEdicao())
        ForcarValores(Situacao());
    m_reagindo = false;
    AplicarHabilitacao();
}

void TfrmFuncionarios::ForcarValores(const TSituacaoTrabalhador& s)
{
    if (s.Categoria == 6) {
        cbCBO->SelecionarTexto(CboDomestico);
    } else if (cbCBO->Texto().trimmed() == CboDomestico) {
        cbCBO->Limpar();
    }
    if (s.Categoria == 5) {
        edCTPS->clear();
        edSerie->clear();
        cbTipoAviso->setCurrentIndex(2);
        edDataDissidio->clear();
        edValorDissidio->DefinirValor(0);
    }
    if (DataValida(s.Admissao) && s.Admissao >= Dia(1988, 10, 5))
        edOpcao->DefinirData(s.Admissao);
    const THabilitacaoTrabalhador h = CalcularHabilitacao(Situacao());
    if (!h.RemuneracaoAnterior)
        edRemuneracaoAnterior->DefinirValor(0);
    if (!h.InicioAviso)
        edInicioAviso->clear();
    if (!h.ValorAviso)
        edValorAviso->DefinirValor(0);
    if (!ConsignadoPossivel(Situacao()) && cbConsignado->currentIndex() != 1) {
        cbConsignado->setCurrentIndex(1);
        LimparEmprestimos();
    }
    if (!h.NumeroTomador)
        edTomador->clear();
}

void TfrmFuncionarios::AplicarHabilitacao()
{
    const THabilitacaoTrabalhador h = CalcularHabilitacao(Situacao());
    cbCBO->setEnabled(h.CBO);
    edCTPS->setEnabled(h.CTPS);
    edSerie->setEnabled(h.CTPS);
    cbTipoAviso->setEnabled(h.TipoAviso);
    edDataDissidio->setEnabled(h.Dissidio);
    edValorDissidio->setEnabled(h.Dissidio);
    edOpcao->setEnabled(h.Opcao);
    edRemuneracaoAnterior->setEnabled(h.RemuneracaoAnterior);
    edValorAviso->setEnabled(h.ValorAviso);
    edInicioAviso->setEnabled(h.InicioAviso);
    cbConsignado->setEnabled(h.Consignado);
    for (QWidget* campo : std::initializer_list<QWidget*>{cbInstituicao, edContrato, edDataContrato,
                                                           btnIncluirConsignado, btnExcluirConsignado, grdConsignados})
        campo->setEnabled(h.Emprestimos);
    btnContas->setEnabled(h.SelecionarContas && static_cast<bool>(EscolherContasSaldo));
    edSaldoEmpresa->setEnabled(h.SaldoDigitado);
    edTomador->setEnabled(h.NumeroTomador);
}

void TfrmFuncionarios::AplicarMascaraTomador()
{
    const QString mascara = cbTipoTomador->currentIndex() == 2 ? MascaraCEI : MascaraCNPJ;
    if (edTomador->Mascara() == mascara)
        return;
    edTomador->clear();
    edTomador->DefinirMascara(mascara);
}

void TfrmFuncionarios::AtualizarLegendaPensao()
{
    const bool percentual = cbPensao->currentIndex() == 1;
    lblValorPensao->setText(percentual ? QStringLiteral("Percentual:") : QStringLiteral("Valor:"));
    // Without alimony there is no value to give.
    const bool semPensao = cbPensao->currentIndex() == 0;
    if (semPensao && !m_exibindo && EmEdicao())
        edValorPensao->DefinirValor(0);
    edValorPensao->setEnabled(!semPensao);
}

void TfrmFuncionarios::EscolherConsignado()
{
    if (cbConsignado->currentIndex() != 0 || m_temInstituicoes)
        return;
    m_semInstituicoesAvisado = true;
    MostrarErro(QStringLiteral("0508"));
    m_exibindo = true;
    cbConsignado->setCurrentIndex(1);
    m_exibindo = false;
    AplicarHabilitacao();
}

void TfrmFuncionarios::LimparEmprestimos()
{
    cbInstituicao->Limpar();
    edContrato->clear();
    edDataContrato->clear();
    grdConsignados->setRowCount(0);
}

// ---- Balance, occurrences and loans ---------------------------------------------------------

bool TfrmFuncionarios::SelecionarContas()
{
    Prefixo = QStringLiteral("40");
    TContaSaldoTrabalhador contas;
    contas.DefinirChave(m_chave.TipoInscricao, m_chave.Inscricao, m_chave.PIS, m_chave.Categoria, m_chave.Admissao);
    // Only the accounts the bank did not match yet can be chosen.
    if (!contas.PossuiSaldoPositivo(true)) {
        Informar(QStringLiteral("0408"));
        return false;
    }
    if (!EscolherContasSaldo)
        return false;
    const std::optional<double> soma = EscolherContasSaldo(m_chave);
    if (!soma)
        return false;
    edSaldoTirva->DefinirValor(*soma);
    return true;
}

void TfrmFuncionarios::OcorrenciaSaldo()
{
    Prefixo = QStringLiteral("40");
    if (!m_carregado || !ImprimirOcorrenciasSaldo)
        return;
    if (!ImprimirOcorrenciasSaldo(m_chave))
        Informar(QStringLiteral("0419"));
}

void TfrmFuncionarios::IncluirConsignado()
{
    Prefixo = QStringLiteral("40");
    const QString instituicao = CodigoItem(cbInstituicao->Texto());
    const QString contrato = edContrato->text().trimmed();
    const TDateTime data = edDataContrato->Data();
    if (instituicao.isEmpty() && contrato.isEmpty() && data == DataNula) {
        MostrarErro(QStringLiteral("0517"), cbInstituicao);
        return;
    }
    for (int linha = 0; linha < grdConsignados->rowCount(); ++linha) {
        if (grdConsignados->Celula(ColInstituicao, linha) == instituicao
            && grdConsignados->Celula(ColContrato, linha) == contrato) {
            MostrarErro(QStringLiteral("0515"), edContrato);
            return;
        }
    }
    bool cadastrada = false;
    try {
        cadastrada = !Sistema::Conexao
                          ->OpenQuery(QStringLiteral("SELECT CO_INSTITUICAO_CNSGTRA FROM SFGTBT24_INSTITUICAO_CNSGTRA "
                                                     "WHERE CO_INSTITUICAO_CNSGTRA = ")
                                      + Sql::TextoOuNulo(instituicao))
                          ->IsEmpty();
    } catch (const EErro&) {
        MostrarErro(CodigoErroBanco);
        return;
    }
    if (!cadastrada) {
        MostrarErro(QStringLiteral("0491"), cbInstituicao);
        return;
    }
    if (!Utilitarios().SemRepeticaoTotal(contrato)) {
        MostrarErro(QStringLiteral("0490"), edContrato);
        return;
    }
    // A row without a contract would only be refused later, at the save.
    if (contrato.isEmpty()) {
        MostrarErro(QStringLiteral("0494"), edContrato);
        return;
    }
    if (!DataValida(data) || data < Dia(1900, 1, 1) || data > Dia(2999, 12, 12)) {
        MostrarErro(QStringLiteral("0516"), edDataContrato);
        return;
    }
    const int linha = grdConsignados->rowCount();
    grdConsignados->setRowCount(linha + 1);
    grdConsignados->DefinirCelula(ColInstituicao, linha, instituicao);
    grdConsignados->DefinirCelula(ColContrato, linha, contrato);
    grdConsignados->DefinirCelula(ColData, linha, TextoData(data));
    MarcarAlterado();
    cbInstituicao->Limpar();
    edContrato->clear();
    edDataContrato->clear();
}

void TfrmFuncionarios::ExcluirConsignado()
{
    Prefixo = QStringLiteral("40");
    const int linha = grdConsignados->currentRow();
    if (linha < 0 || linha >= grdConsignados->rowCount()) {
        MostrarErro(QStringLiteral("0290"));
        return;
    }
    if (Confirmar(QStringLiteral("0036"), TBotao::Nao) == TBotao::Sim) {
        grdConsignados->removeRow(linha);
        MarcarAlterado();
    }
}

// ---- The typed PIS ----------------------------------------------------------------------------

void TfrmFuncionarios::SairPIS()
{
    // The key of a stored link never changes; only a new link looks the PIS up.
    if (Sistema::ModoEdicao != 0)
        return;
    const QString digitos = edPIS->Texto();
    const qint64 pis = Utilitarios().StrParaInteiro64(digitos);
    if (digitos.size() != 11 || pis <= 0)
        return;
    TTrabalhador achado;
    if (!achado.CarregarPorPIS(pis))
        return;
    edNome->setText(achado.Nome);
    edCTPS->DefinirTexto(SemZeros(achado.CTPS));
    edSerie->DefinirTexto(SemZeros(achado.SerieCTPS));
    edNascimento->DefinirData(achado.DataNascimento);
    SelecionarCodigo(cbSexo, achado.Sexo > 0 ? QString::number(achado.Sexo) : QString());
    SelecionarCodigo(cbGrauInstrucao, achado.GrauInstrucao);
    // A new link of a known worker: its own data start empty.
    cbCategoria->setCurrentIndex(-1);
    cbTipoAviso->setCurrentIndex(-1);
    cbSaque->setCurrentIndex(-1);
}

// ---- Validation -------------------------------------------------------------------------------

void TfrmFuncionarios::PreencherObjetos()
{
    TUtilitarios& u = Utilitarios();
    TTrabalhador& t = *m_trabalhador;
    TVinculo& v = t.Vinculo();

    t.PIS = edPIS->Texto();
    QString nome = edNome->text();
    while (nome.endsWith(QLatin1Char(' ')))
        nome.chop(1);
    t.Nome = nome;
    t.Sexo = NumeroItem(cbSexo);
    const int grau = NumeroItem(cbGrauInstrucao);
    t.GrauInstrucao = grau > 0 ? QString::number(grau) : QString();
    t.CPF = edCPF->Texto();
    // The values as leaving the fields writes them, whether left or not.
    t.CTPS = edCTPS->Texto();
    t.SerieCTPS = edSerie->Texto();
    t.DataNascimento = DataCampo(edNascimento);
    t.DDDCelular = edDDDCelular->text().trimmed();
    t.TelCelular = edCelular->text().trimmed();

    if (Sistema::ModoEdicao == 0) {
        v.PIS = u.StrParaInteiro64(t.PIS);
        v.Categoria = NumeroItem(cbCategoria);
        v.Admissao = DataCampo(edAdmissao);
    } else {
        v.DefinirChave(m_chave);
    }
    v.CBO = cbCBO->Texto().trimmed();
    v.DataOpcao = DataCampo(edOpcao);
    v.DataMovimentacao = DataCampo(edDataMovimentacao);
    v.CodigoMovimentacao = cbMovimentacao->Texto().trimmed().toUpper();
    v.InicioAviso = DataCampo(edInicioAviso);
    v.AvisoPrevio = NumeroItem(cbTipoAviso);
    v.HorasSemanais = u.StrParaInteiro(edHoras->text().trimmed());
    v.CodigoSaque = cbSaque->currentIndex() >= 0 ? CodigoItem(cbSaque->currentText()) : QString();
    v.Consignado = cbConsignado->currentIndex() == 0 ? QStringLiteral("S") : QStringLiteral("N");
    v.ReposicaoVagas = QStringLiteral("N");
    v.Banco = edBanco->Texto();
    v.Agencia = edAgencia->Texto();
    v.Conta = edConta->Texto();
    v.TipoTomador = cbTipoTomador->currentIndex() > 0 ? cbTipoTomador->currentIndex() : 0;
    v.InscricaoTomador = u.StrParaInteiro64(edTomador->Texto());
    v.Consignados.clear();
    for (int linha = 0; linha < grdConsignados->rowCount(); ++linha)
        v.Consignados.append(TConsignado{grdConsignados->Celula(ColInstituicao, linha),
                                         grdConsignados->Celula(ColContrato, linha),
                                         TDataEdicao::LerTexto(grdConsignados->Celula(ColData, linha))});

    TRescisao& r = v.Rescisao();
    r.TipoInscricao = v.TipoInscricao;
    r.Inscricao = v.Inscricao;
    r.PIS = v.PIS;
    r.Categoria = v.Categoria;
    r.Admissao = v.Admissao;
    r.CodigoMovimentacao = v.CodigoMovimentacao;
    r.DataMovimentacao = v.DataMovimentacao;
    r.TipoAvisoPrevio = v.AvisoPrevio;
    r.DataDissidio = DataCampo(edDataDissidio);
    r.ValorDissidio = edValorDissidio->Valor();
    r.RemuneracaoAnterior = edRemuneracaoAnterior->Valor();
    r.RemuneracaoRescisao = edRemuneracaoRescisao->Valor();
    r.AvisoPrevio = edValorAviso->Valor();
    const int pensao = cbPensao->currentIndex();
    r.TipoPensao = pensao >= 0 && pensao < 3 ? QString(QStringLiteral("NPV").at(pensao)) : QString();
    r.ValorPensao = edValorPensao->Valor();
    // A link with accounts at the bank takes their balance; otherwise the typed one.
    r.OrigemSaldo = SaldoDoBanco() ? QStringLiteral("C") : QStringLiteral("N");
    r.SaldoRescisorio = SaldoInformado();
}

bool TfrmFuncionarios::SaldoDoBanco() const
{
    // A balance once loaded from the bank stays the bank's even when its
    // accounts no longer hold anything to choose.
    return m_contasComSaldo || m_origemSaldo == QLatin1String("C");
}

double TfrmFuncionarios::SaldoInformado() const
{
    return SaldoDoBanco() ? edSaldoTirva->Valor() : edSaldoEmpresa->Valor();
}

bool TfrmFuncionarios::Validar()
{
    Prefixo = QStringLiteral("40");
    PreencherObjetos();
    return ValidarCampos();
}

bool TfrmFuncionarios::ValidarCampos()
{
    TTrabalhador& t = *m_trabalhador;
    TVinculo& v = t.Vinculo();
    TRescisao& r = v.Rescisao();
    const int categoria = v.Categoria;
    auto falha = [](TNegocio& objeto, bool valido) { return valido ? QString() : objeto.CodigoMensagem; };
    auto se = [](bool falhou, const char* codigo) { return falhou ? QString::fromLatin1(codigo) : QString(); };

    struct Regra {
        std::function<QString()> Verificar;
        QWidget* Campo;
        bool ComDetalhe = false;
    };
    const QList<Regra> regras = {
        {[&] { return falha(t, t.ValidarPIS()); }, edPIS},
        {[&] { return falha(t, t.ValidarCPF()); }, edCPF},
        {[&] { return falha(v, v.ValidarCategoria(true)); }, cbCategoria},
        {[&] { return falha(v, v.ValidarReforma()); }, cbMovimentacao, true},
        {[&] { return falha(t, t.ValidarNome()); }, edNome},
        {[&] { return falha(t, t.ValidarSexo()); }, cbSexo},
        {[&] { return falha(t, t.ValidarGrauInstrucao()); }, cbGrauInstrucao},
        {[&] { return falha(v, v.ValidarCBO()); }, cbCBO},
        {[&] { return falha(t, t.ValidarCTPS(categoria, true)); }, edCTPS},
        {[&] { return falha(t, t.ValidarSerieCTPS(categoria, true)); }, edSerie},
        {[&] { return falha(t, t.ValidarNascimento()); }, edNascimento},
        {[&] { return falha(v, v.ValidarAdmissao(true)); }, edAdmissao},
        {[&] { return falha(v, v.ValidarOpcao()); }, edOpcao},
        {[&] { return falha(v, v.ValidarDataMovimentacao(false)); }, edDataMovimentacao},
        {[&] { return falha(v, v.ValidarMovimentacao()); }, cbMovimentacao},
        {[&] { return falha(v, v.ValidarAviso()); }, cbTipoAviso},
        {[&] { return falha(v, v.ValidarInicioAviso()); }, edInicioAviso},
        {[&] { return falha(v, v.ValidarHoras()); }, edHoras},
        {[&] { return falha(v, v.ValidarReposicao()); }, nullptr},
        {[&] { return falha(v, v.ValidarSaque()); }, cbSaque},
        {[&] { return falha(v, v.ValidarTipoTomador()); }, cbTipoTomador},
        {[&] { return falha(v, v.ValidarInscricaoTomador()); }, edTomador},
        {[&] { return falha(v, v.ValidarBanco()); }, edBanco},
        {[&] { return falha(v, v.ValidarAgencia()); }, edAgencia},
        {[&] { return falha(v, v.ValidarConta()); }, edConta},
        {[&] { return se(r.DataDissidio == DataInvalida, "0048"); }, edDataDissidio},
        {[&] { return r.DataDissidio == DataNula ? QString() : falha(r, r.ValidarDataDissidio()); }, edDataDissidio},
        {[&] { return falha(r, r.ValidarValorDissidio()); }, edValorDissidio},
        {[&] { return falha(r, r.ValidarSomaValores(false)); }, edRemuneracaoRescisao},
        {[&] { return falha(r, r.ValidarRemuneracaoAnterior()); }, edRemuneracaoAnterior},
        {[&] { return falha(r, r.ValidarRemuneracaoRescisao()); }, edRemuneracaoRescisao},
        {[&] { return falha(r, r.ValidarAvisoPrevio()); }, edValorAviso},
        {[&] { return falha(r, r.ValidarTipoPensao()); }, cbPensao},
        {[&] { return falha(r, r.ValidarPercentualPensao()); }, edValorPensao},
        {[&] { return falha(r, r.ValidarValorPensao()); }, edValorPensao},
        {[&] { return v.Consignado == QLatin1String("S") ? falha(v, v.ValidarConsignados()) : QString(); },
         cbInstituicao},
        {[&] { return falha(t, t.ValidarCelular()); }, edDDDCelular},
        {[&] { return falha(v, v.ValidarEmail()); }, nullptr},
    };
    for (const Regra& regra : regras) {
        const QString codigo = regra.Verificar();
        if (codigo.isEmpty())
            continue;
        MostrarErro(codigo, regra.Campo, regra.ComDetalhe ? v.DetalheMensagem : QString());
        return false;
    }
    return true;
}

// ---- Saving -------------------------------------------------------------------------------------

void TfrmFuncionarios::Salvar()
{
    Prefixo = QStringLiteral("40");
    if (!Validar())
        return;
    if (Sistema::ModoEdicao == 0)
        SalvarInclusao();
    else
        SalvarAlteracao();
}

void TfrmFuncionarios::SalvarInclusao()
{
    if (Confirmar(QStringLiteral("0146"), TBotao::Sim) != TBotao::Sim)
        return;
    TTrabalhador& t = *m_trabalhador;
    bool gravou = false;
    {
        CursorEspera espera;
        gravou = TudoOuNada(*Sistema::Conexao, [&] { return t.Incluir(); });
    }
    if (!gravou) {
        // Nothing was kept: the frame stays in its edit with the user's input.
        const QString numero = t.CodigoMensagem.isEmpty() ? CodigoErroBanco : t.CodigoMensagem;
        MostrarErro(numero, numero == QLatin1String("0208") ? edPIS : nullptr);
        return;
    }
    m_chave = t.Vinculo().Chave();
    m_carregado = true;
    TFramePadrao::Salvar();
    VoltarANavegacao();
    DesbloquearJanela();
    IncluirNaArvore();
    Utilitarios().ShowSaveResult(Prefixo, TResultadoGravacao::Inclusao);
}

bool TfrmFuncionarios::SaldoDifereDasContas()
{
    TContaSaldoTrabalhador contas;
    contas.DefinirChave(m_chave.TipoInscricao, m_chave.Inscricao, m_chave.PIS, m_chave.Categoria, m_chave.Admissao);
    return Centavos(SaldoInformado()) != Centavos(contas.SomaSaldos());
}

bool TfrmFuncionarios::PossuiComplementos()
{
    TComplementoSaldo complementos;
    complementos.DefinirChave(m_chave.TipoInscricao, m_chave.Inscricao, m_chave.PIS, m_chave.Categoria,
                              m_chave.Admissao);
    return complementos.PossuiComplemento();
}

void TfrmFuncionarios::SalvarAlteracao()
{
    // The balance may still be made of the accounts the bank returned.
    if (btnContas->isEnabled() && SaldoDifereDasContas()
        && Confirmar(QStringLiteral("0414"), TBotao::Sim) == TBotao::Sim) {
        // Without a choice the save waits for the user.
        if (!SelecionarContas() || !Validar())
            return;
    }
    // Every question comes before anything is written.
    bool excluirComplementos = false;
    if (DataValida(DataCampo(edDataDissidio)) && PossuiComplementos()) {
        if (Confirmar(QStringLiteral("0371"), TBotao::Nao) != TBotao::Sim)
            return;
        excluirComplementos = true;
    } else if (Confirmar(QStringLiteral("0147"), TBotao::Sim) != TBotao::Sim) {
        return;
    }

    TTrabalhador& t = *m_trabalhador;
    bool gravou = false;
    QString falha;
    {
        CursorEspera espera;
        gravou = TudoOuNada(*Sistema::Conexao, [&] {
            if (excluirComplementos) {
                TComplementoSaldo complementos;
                complementos.DefinirChave(m_chave.TipoInscricao, m_chave.Inscricao, m_chave.PIS, m_chave.Categoria,
                                          m_chave.Admissao);
                complementos.Excluir(true);
            }
            t.Alterar();
            return true;
        }, &falha);
    }
    if (!gravou) {
        // Rolled back as a whole: complements and link as they were, the edit
        // goes on (another desk's change is named as such).
        MostrarErro(falha.isEmpty() ? CodigoErroBanco : falha);
        return;
    }
    if (excluirComplementos)
        t.Vinculo().Rescisao().DepositoComplementoSaldo = 0;
    TFramePadrao::Salvar();
    VoltarANavegacao();
    DesbloquearJanela();
    if (const int no = NoDoVinculo())
        Arvore().RenomearNo(t.Nome.trimmed(), QStringLiteral("F"), no);
    Utilitarios().ShowSaveResult(Prefixo, TResultadoGravacao::Alteracao);
}

void TfrmFuncionarios::IncluirNaArvore()
{
    const TVinculo& v = m_trabalhador->Vinculo();
    TArvore& arvore = Arvore();
    const int raiz = arvore.NoRaiz();
    int noEmpresa = 0;
    for (int i = 0; i < arvore.QuantidadeEntradas() && noEmpresa == 0; ++i) {
        const EntradaArvore* e = arvore.Entrada(i);
        const bool empregador = e->Tipo == QLatin1String("E") || e->Tipo == QLatin1String("A");
        if (e->Pai == raiz && raiz != 0 && empregador && e->TipoInscricao == v.TipoInscricao
            && e->Inscricao == v.Inscricao)
            noEmpresa = e->No;
    }
    if (noEmpresa == 0)
        return;
    EntradaArvore valores;
    valores.TipoInscricao = static_cast<qint16>(v.TipoInscricao);
    valores.Inscricao = v.Inscricao;
    valores.PIS = v.PIS;
    valores.Categoria = static_cast<qint16>(v.Categoria);
    valores.DataAdmissao = v.Admissao;
    valores.Situacao = 0;
    const int no = arvore.IncluirNo(valores, IconeArvore::Vinculo, noEmpresa, QStringLiteral("F"), QString(),
                                    m_trabalhador->Nome.trimmed());
    arvore.AtualizarIconeEmpresa(noEmpresa);
    arvore.Reordenar();
    Hospede().SelecionarNo(no, true);
}

int TfrmFuncionarios::NoDoVinculo() const
{
    const TChaveVinculo& c = m_chave;
    if (!Arvore().LocalizarVinculo(c.TipoInscricao, c.Inscricao, c.PIS, c.Categoria, c.Admissao, QStringLiteral("F")))
        return 0;
    return Arvore().Atual().No;
}

void TfrmFuncionarios::VoltarANavegacao()
{
    CamposChave(true);
    AplicarHabilitacao();
}

void TfrmFuncionarios::DesbloquearJanela()
{
    Hospede().HabilitarBotoes(true);
    Hospede().Bloquear(true, true);
}

void TfrmFuncionarios::Cancelar()
{
    const bool inclusao = Sistema::ModoEdicao == 0;
    Prefixo = QStringLiteral("40");
    if (inclusao) {
        m_exibindo = true;
        LimparCampos();
        grdConsignados->setRowCount(0);
        m_exibindo = false;
    } else if (m_carregado) {
        // What was typed is dropped: the stored link is shown again.
        const TChaveVinculo chave = m_chave;
        CarregarVinculo(chave);
    }
    TFramePadrao::Cancelar();
    VoltarANavegacao();
    DesbloquearJanela();
    Hospede().AtualizarMenus();
}

// ---- Deletion ----------------------------------------------------------------------------------

void TfrmFuncionarios::Excluir()
{
    ExcluirSelecao();
}

void TfrmFuncionarios::ExcluirSelecao()
{
    Prefixo = QStringLiteral("40");
    if (!m_carregado)
        return;
    if (Confirmar(QStringLiteral("0036"), TBotao::Nao) == TBotao::Sim) {
        TVinculo& v = m_trabalhador->Vinculo();
        v.DefinirChave(m_chave);
        bool excluiu = false;
        {
            CursorEspera espera;
            excluiu = TudoOuNada(*Sistema::Conexao, [&] {
                v.Excluir();
                return true;
            });
        }
        if (excluiu) {
            const int no = NoDoVinculo();
            m_carregado = false;
            m_exibindo = true;
            LimparCampos();
            grdConsignados->setRowCount(0);
            lblEmpresa->clear();
            m_exibindo = false;
            if (no != 0)
                Arvore().ExcluirNo(no);
            Bloquear(true);
            Utilitarios().ShowSaveResult(Prefixo, TResultadoGravacao::Exclusao);
            Hospede().MostrarSelecao();
        } else {
            MostrarErro(CodigoErroBanco);
        }
    }
    Hospede().Bloquear(true, true);
}
