#include "uDadosComplementares.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/unUtilitarios.h"
#include "uAdicionarCompetencia.h"
#include "uCursorEspera.h"
#include "uSortStringGrid.h"

using namespace DadosComplementares;

namespace {

enum Coluna { ColCompetencia = 0, ColRemuneracao = 1, ColDeposito = 2 };

// "MM/YYYY" as YYYYMM, so that competences sort by year first.
int ChaveCompetencia(const QString& texto)
{
    const QStringList partes = texto.trimmed().split(QLatin1Char('/'));
    if (partes.size() != 2)
        return -1;
    return partes[1].toInt() * 100 + partes[0].toInt();
}

QLineEdit* NovoValor(QWidget* pai, const QString& nome)
{
    auto* campo = new QLineEdit(pai);
    campo->setObjectName(nome);
    campo->setReadOnly(true);
    campo->setFocusPolicy(Qt::NoFocus);
    campo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    campo->setMaximumWidth(160);
    return campo;
}

QString Moeda(double valor)
{
    return Utilitarios().FormatarMoeda(valor);
}

}  // namespace

TfrmDadosComplementares::TfrmDadosComplementares(QWidget* pai) : TFramePadrao(pai)
{
    setObjectName(QStringLiteral("frmDadosComplementares"));
    DefinirTitulo(QStringLiteral("Complemento de Saldo do Trabalhador"));
    Prefixo = Tipos()[0].Prefixo;
    // A tab is the kind of complement "&Novo Complemento" adds: Tab never changes it.
    AbasDeUmRegistro = false;
    CriarCampos();
    PerguntarCompetencia = [this](int numero, const QString& prefixo, const TLinhaComplemento* linha) {
        return AbrirCompetencia(numero, prefixo, linha);
    };
}

void TfrmDadosComplementares::CriarCampos()
{
    // Who the complements belong to, above the tabs.
    auto* identificacao = new QWidget(this);
    identificacao->setObjectName(QStringLiteral("pnlIdentificacao"));
    auto* formIdentificacao = new QFormLayout(identificacao);
    formIdentificacao->setContentsMargins(0, 0, 0, 0);
    lblEmpresa = new QLabel(identificacao);
    lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
    lblTrabalhador = new QLabel(identificacao);
    lblTrabalhador->setObjectName(QStringLiteral("lblTrabalhador"));
    formIdentificacao->addRow(QStringLiteral("Empresa:"), lblEmpresa);
    formIdentificacao->addRow(QStringLiteral("Trabalhador:"), lblTrabalhador);

    for (int i = 0; i < 3; ++i) {
        const TTipoComplemento& tipo = Tipos()[i];
        QWidget* aba = AdicionarAba(tipo.Aba, QStringLiteral("tabComplemento%1").arg(tipo.Numero));
        auto* grade = new TSortStringGrid(aba);
        grade->setObjectName(QStringLiteral("grdComplemento%1").arg(tipo.Numero));
        grade->setColumnCount(3);
        grade->setHorizontalHeaderLabels({QStringLiteral("Mês da Competência"), QStringLiteral("Valor da Remuneração"),
                                          QStringLiteral("Valor FGTS Trabalhador")});
        grade->DefinirEstilo(ColCompetencia, TEstiloOrdenacao::Personalizada);
        grade->ComparacaoPropria = [](const QString& a, const QString& b) {
            const int x = ChaveCompetencia(a);
            const int y = ChaveCompetencia(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        };
        grade->DefinirEstilo(ColRemuneracao, TEstiloOrdenacao::Numerica);
        grade->DefinirEstilo(ColDeposito, TEstiloOrdenacao::Numerica);
        grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grade->setSelectionBehavior(QAbstractItemView::SelectRows);
        grade->setSelectionMode(QAbstractItemView::SingleSelection);
        grade->verticalHeader()->setVisible(false);
        grade->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        auto* layout = new QVBoxLayout(aba);
        layout->addWidget(grade);
        grades[i] = grade;
        // The frame never switches to editing: the tabs are for browsing.
        aba->setEnabled(true);
        connect(grade, &QTableWidget::cellDoubleClicked, this, [this] { AlterarDaGrade(); });
        grade->installEventFilter(this);
    }
    connect(Abas(), &QTabWidget::currentChanged, this, [this] { Prefixo = PrefixoAtual(); });

    auto* layout = qobject_cast<QVBoxLayout*>(this->layout());
    layout->insertWidget(1, identificacao);
    layout->insertWidget(3, CriarTotais());

    btnNovoComplemento = AdicionarBotao(QStringLiteral("&Novo Complemento"), QStringLiteral("btnNovoComplemento"));
    connect(btnNovoComplemento, &QPushButton::clicked, this, [this] { NovoComplemento(); });
}

void TfrmDadosComplementares::AlterarDaGrade()
{
    if (Abas()->isEnabled() && BotaoAlterar()->isEnabled())
        IniciarAlteracao();
}

bool TfrmDadosComplementares::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* grade = qobject_cast<TSortStringGrid*>(objeto);
    if (grade && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        const bool enter = (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
                           && !(tecla->modifiers() & ~Qt::KeypadModifier);
        if (enter && grade->currentRow() >= 0) {
            AlterarDaGrade();
            return true;
        }
    }
    return TFramePadrao::eventFilter(objeto, evento);
}

QWidget* TfrmDadosComplementares::CriarTotais()
{
    auto* totais = new QWidget(this);
    totais->setObjectName(QStringLiteral("pnlTotais"));
    auto* grade = new QGridLayout(totais);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->setColumnStretch(0, 1);
    int linha = 0;
    auto adicionar = [&](const QString& legenda, QLineEdit* campo, QLabel* rotulo = nullptr) {
        QLabel* texto = rotulo ? rotulo : new QLabel(legenda, totais);
        texto->setText(legenda);
        texto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        texto->setBuddy(campo);
        grade->addWidget(texto, linha, 0);
        grade->addWidget(campo, linha, 1);
        ++linha;
    };
    edSaldoBaseJam = NovoValor(totais, QStringLiteral("edSaldoBaseJam"));
    adicionar(QStringLiteral("Saldo Base para Fins Rescisórios + JAM atualizado:"), edSaldoBaseJam);
    for (int i = 0; i < 3; ++i) {
        edTotais[i] = NovoValor(totais, QStringLiteral("edTotal%1").arg(Tipos()[i].Numero));
        adicionar(Tipos()[i].LegendaTotal, edTotais[i]);
    }
    edDepositoJamRuvo = NovoValor(totais, QStringLiteral("edDepositoJamRuvo"));
    lblDepositoJamRuvo = new QLabel(totais);
    adicionar(QStringLiteral("Total Depósito + JAM da RUVO:"), edDepositoJamRuvo, lblDepositoJamRuvo);
    edTotalSaldoBase = NovoValor(totais, QStringLiteral("edTotalSaldoBase"));
    adicionar(QStringLiteral("Total do Saldo Base para Fins Rescisórios :"), edTotalSaldoBase);
    QFont negrito = edTotalSaldoBase->font();
    negrito.setBold(true);
    edTotalSaldoBase->setFont(negrito);

    lblNotaFechamento = new QLabel(
        QStringLiteral("Para o fechamento o valor do saldo base para fins rescisórios será corrigido até a data de "
                       "recolhimento e acrescido dos depósitos + JAM da RUVO"),
        totais);
    lblNotaFechamento->setObjectName(QStringLiteral("lblNotaFechamento"));
    lblNotaFechamento->setWordWrap(true);
    grade->addWidget(lblNotaFechamento, linha, 0, 1, 2);
    return totais;
}

// ---- Showing ---------------------------------------------------------------------------------

bool TfrmDadosComplementares::CarregarVinculo(const TChaveVinculo& chave)
{
    CursorEspera espera;
    m_resumo = Carregar(chave);
    m_carregado = m_resumo.Codigo.isEmpty();
    if (!m_carregado)
        m_resumo = TResumo{};
    return m_carregado;
}

void TfrmDadosComplementares::Exibir()
{
    lblEmpresa->setText(m_resumo.Empresa);
    lblTrabalhador->setText(m_resumo.Trabalhador);
    for (int i = 0; i < 3; ++i)
        PreencherGrade(i);
    MostrarTotais();
    HabilitarComandos(m_alteravel);
}

void TfrmDadosComplementares::PreencherGrade(int indice)
{
    TSortStringGrid* grade = grades[indice];
    const QList<TLinhaComplemento> linhas = m_resumo.LinhasDoTipo(Tipos()[indice].Numero);
    grade->setRowCount(0);
    grade->setRowCount(static_cast<int>(linhas.size()));
    for (int l = 0; l < linhas.size(); ++l) {
        grade->DefinirCelula(ColCompetencia, l, linhas[l].Competencia());
        grade->DefinirCelula(ColRemuneracao, l, Moeda(linhas[l].Remuneracao));
        grade->DefinirCelula(ColDeposito, l, Moeda(linhas[l].Deposito));
        for (int c = ColRemuneracao; c <= ColDeposito; ++c)
            grade->item(l, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (!linhas.isEmpty())
        grade->selectRow(0);
}

void TfrmDadosComplementares::MostrarTotais()
{
    edSaldoBaseJam->setText(Moeda(m_resumo.SaldoBaseJam));
    for (int i = 0; i < 3; ++i)
        edTotais[i]->setText(Moeda(m_resumo.Total(Tipos()[i].Numero)));
    edDepositoJamRuvo->setText(Moeda(m_resumo.DepositoJamRuvo));
    edTotalSaldoBase->setText(Moeda(m_resumo.TotalSaldoBase()));
    // A closed link shows the deposits it was closed with; an open one, how
    // the closing will add them.
    const bool fechado = m_carregado && m_resumo.Fechado();
    edDepositoJamRuvo->setVisible(fechado);
    lblDepositoJamRuvo->setVisible(fechado);
    lblNotaFechamento->setVisible(m_carregado && !fechado);
}

void TfrmDadosComplementares::HabilitarComandos(bool alteravel)
{
    m_alteravel = alteravel;
    const bool comVinculo = m_carregado && alteravel;
    btnNovoComplemento->setEnabled(comVinculo);
    for (QPushButton* botao : {BotaoAlterar(), BotaoExcluir()}) {
        botao->setVisible(true);
        botao->setEnabled(comVinculo);
    }
    // Every change is stored at once: the frame never edits in place.
    for (QPushButton* botao : {BotaoSalvar(), BotaoCancelar()}) {
        botao->setVisible(false);
        botao->setEnabled(false);
    }
}

void TfrmDadosComplementares::Bloquear(bool habilitado)
{
    Hospede().Bloquear(habilitado, true);
    HabilitarComandos(m_alteravel);
}

void TfrmDadosComplementares::DefinirCabecalhos(const QStringList& cabecalhos)
{
    for (TSortStringGrid* grade : grades)
        grade->setHorizontalHeaderLabels(cabecalhos);
}

int TfrmDadosComplementares::TipoAtual() const
{
    const int indice = Abas()->currentIndex();
    return Tipos()[indice < 0 ? 0 : indice].Numero;
}

QString TfrmDadosComplementares::PrefixoAtual() const
{
    return Tipo(TipoAtual())->Prefixo;
}

std::optional<TLinhaComplemento> TfrmDadosComplementares::LinhaSelecionada() const
{
    const int indice = Abas()->currentIndex();
    const TSortStringGrid* grade = grades[indice < 0 ? 0 : indice];
    const int linha = grade->currentRow();
    if (linha < 0 || linha >= grade->rowCount())
        return std::nullopt;
    const int competencia = ChaveCompetencia(grade->Celula(ColCompetencia, linha));
    for (const TLinhaComplemento& l : m_resumo.Linhas) {
        if (l.Numero == TipoAtual() && l.Ano * 100 + l.Mes == competencia)
            return l;
    }
    return std::nullopt;
}

// ---- Commands -----------------------------------------------------------------------------

void TfrmDadosComplementares::Mostrar(const QString& numero, TTipoMensagem tipo, const QStringList& argumentos)
{
    Utilitarios().ShowMessageArgs(PrefixoAtual() + numero, tipo, TBotoes{TBotao::OK}, argumentos, TBotao::OK);
}

std::optional<TCompetenciaDigitada> TfrmDadosComplementares::AbrirCompetencia(int numero, const QString& prefixo,
                                                                              const TLinhaComplemento* linha)
{
    TfrmAdicionarCompetencia tela(m_resumo.Chave, numero, prefixo, this);
    if (linha)
        tela.DefinirAlteracao(*linha);
    if (tela.exec() != QDialog::Accepted)
        return std::nullopt;
    return TCompetenciaDigitada{tela.Mes(), tela.Ano(), tela.Remuneracao()};
}

void TfrmDadosComplementares::NovoComplemento()
{
    if (!m_carregado)
        return;
    const QString impedimento = PodeIncluir(m_resumo.Chave);
    if (!impedimento.isEmpty()) {
        Mostrar(impedimento, TTipoMensagem::Erro);
        return;
    }
    const int numero = TipoAtual();
    Hospede().Bloquear(false, false);
    const std::optional<TCompetenciaDigitada> digitada = PerguntarCompetencia(numero, PrefixoAtual(), nullptr);
    Hospede().Bloquear(true, true);
    if (!digitada)
        return;
    TResultado resultado;
    {
        CursorEspera espera;
        resultado = Incluir(m_resumo.Chave, numero, digitada->Mes, digitada->Ano, digitada->Remuneracao);
    }
    Concluir(resultado, TResultadoGravacao::Inclusao, digitada->Mes + QLatin1Char('/') + digitada->Ano);
}

void TfrmDadosComplementares::IniciarAlteracao()
{
    if (!m_carregado)
        return;
    const std::optional<TLinhaComplemento> linha = LinhaSelecionada();
    if (!linha) {
        Mostrar(QStringLiteral("0290"), TTipoMensagem::Informacao);
        return;
    }
    const QString impedimento = PodeIncluir(m_resumo.Chave);
    if (!impedimento.isEmpty()) {
        Mostrar(impedimento, TTipoMensagem::Erro);
        return;
    }
    Hospede().Bloquear(false, false);
    const std::optional<TCompetenciaDigitada> digitada = PerguntarCompetencia(linha->Numero, PrefixoAtual(), &*linha);
    Hospede().Bloquear(true, true);
    if (!digitada)
        return;
    TResultado resultado;
    {
        CursorEspera espera;
        resultado = Alterar(m_resumo.Chave, *linha, digitada->Remuneracao);
    }
    Concluir(resultado, TResultadoGravacao::Alteracao, linha->Competencia());
}

void TfrmDadosComplementares::Excluir()
{
    if (!m_carregado)
        return;
    const std::optional<TLinhaComplemento> linha = LinhaSelecionada();
    if (!linha) {
        Mostrar(QStringLiteral("0290"), TTipoMensagem::Informacao);
        return;
    }
    const TBotao resposta = Utilitarios().ShowMessage(PrefixoAtual() + QStringLiteral("0036"),
                                                      TTipoMensagem::Confirmacao, TBotoes{TBotao::Sim, TBotao::Nao},
                                                      TBotao::Nao);
    if (resposta != TBotao::Sim)
        return;
    TResultado resultado;
    {
        CursorEspera espera;
        resultado = DadosComplementares::Excluir(m_resumo.Chave, *linha);
    }
    Concluir(resultado, TResultadoGravacao::Exclusao);
}

void TfrmDadosComplementares::Concluir(const TResultado& resultado, TResultadoGravacao sucesso,
                                       const QString& competencia)
{
    // What is stored is shown again, whatever happened, before the message
    // about it: the user sees the row behind it.
    const int aba = Abas()->currentIndex();
    const TChaveVinculo chave = m_resumo.Chave;
    CarregarVinculo(chave);
    Exibir();
    Abas()->setCurrentIndex(aba);
    if (!competencia.isEmpty()) {
        TSortStringGrid* grade = grades[aba];
        for (int l = 0; l < grade->rowCount(); ++l) {
            if (ChaveCompetencia(grade->Celula(ColCompetencia, l)) == ChaveCompetencia(competencia))
                grade->selectRow(l);
        }
    }
    if (!resultado.Ok())
        Mostrar(resultado.Codigo, TTipoMensagem::Erro, resultado.Argumentos);
    else
        Utilitarios().ShowSaveResult(PrefixoAtual(), sucesso);
    Hospede().AtualizarMenus();
}
