#include "uReenvioArqProcessado.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "base/unErros.h"
#include "base/unMensagem.h"
#include "base/unUtilitarios.h"
#include "uControlesEdicao.h"
#include "uSortStringGrid.h"

namespace {

enum Coluna { ColInscricao = 0, ColPagamento, ColCodigo, ColTipo, ColBarras, Colunas };
// The stored guides: the tick, what identifies the guide, and its index in m_armazenadas.
enum ColunaArmazenada {
    ArmMarca = 0, ArmInscricao, ArmRazao, ArmPagamento, ArmCodigo, ArmProcessada, ArmIndice, ColunasArmazenadas
};

const QString Prefixo = QStringLiteral("SP");
const QString MascaraCNPJ = QStringLiteral("99.999.999/9999-99;0; ");
const QString MascaraCEI = QStringLiteral("999999999999;0; ");
constexpr int TamanhoBloco = 11;

void MostrarErro(const QString& codigo)
{
    Utilitarios().ShowMessage(Prefixo + codigo, TTipoMensagem::Erro, {TBotao::OK}, TBotao::OK);
}

QString InscricaoFormatada(int tipo, qint64 numero)
{
    return tipo == 1 ? Utilitarios().FormatarCNPJ(QString::number(numero).rightJustified(14, QLatin1Char('0')))
                     : QString::number(numero).rightJustified(12, QLatin1Char('0'));
}

QString Data(TDateTime data)
{
    return data > 0 ? Datas::ParaQDate(data).toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The typable line as the list shows it: the eight parts separated by blanks.
QString LinhaFormatada(const QString& digitos)
{
    QStringList partes;
    for (int b = 0; b < 4; ++b)
        partes << digitos.mid(b * (TamanhoBloco + 1), TamanhoBloco) << digitos.mid(b * (TamanhoBloco + 1) + TamanhoBloco, 1);
    return partes.join(QLatin1Char(' '));
}

}  // namespace

TfrmReenvioArqProcessado::TfrmReenvioArqProcessado(QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmReenvioArqProcessado"));
    setWindowTitle(QStringLiteral("Solicitação de Reenvio de Guias Processadas na TIRVA"));

    cbTipo = new QComboBox(this);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->addItems({QStringLiteral("1 - CNPJ"), QStringLiteral("2 - CEI")});
    cbTipo->setCurrentIndex(-1);
    edInscricao = new TMaskEdicao(this);
    edInscricao->setObjectName(QStringLiteral("edInscricao"));
    edInscricao->DefinirMascara(MascaraCNPJ);
    edPagamento = new TDataEdicao(this);
    edPagamento->setObjectName(QStringLiteral("edPagamento"));
    const int digito = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    cbTipo->setMaximumWidth(digito * 12 + 40);
    edInscricao->setMaximumWidth(digito * 20 + 16);
    edPagamento->setMaximumWidth(digito * 12 + 16);

    auto* linha = new QHBoxLayout;
    for (int p = 0; p < 8; ++p) {
        auto* parte = new QLineEdit(this);
        const int tamanho = p % 2 == 0 ? TamanhoBloco : 1;
        parte->setObjectName(QStringLiteral("edParte%1").arg(p + 1));
        parte->setMaxLength(tamanho);
        parte->setFixedWidth(digito * (tamanho + 1) + 16);
        InstalarFiltroTeclas(parte, TFiltroTeclas::SomenteNumeros);
        connect(parte, &QLineEdit::textEdited, this, [this, parte, tamanho] { AvancarSeCheio(parte, tamanho); });
        edPartes << parte;
        linha->addWidget(parte);
    }
    linha->addStretch();

    btnIncluir = new QPushButton(QStringLiteral("&Incluir"), this);
    btnIncluir->setObjectName(QStringLiteral("btnIncluir"));
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Tipo Inscrição"), cbTipo);
    campos->addRow(QStringLiteral("Inscrição"), edInscricao);
    campos->addRow(QStringLiteral("Data de Pagamento"), edPagamento);
    campos->addRow(QStringLiteral("Código de Barras"), linha);
    auto* incluir = new QHBoxLayout;
    incluir->addStretch();
    incluir->addWidget(btnIncluir);
    campos->addRow(incluir);
    auto* digitar = new QWidget(this);
    digitar->setLayout(campos);
    auto* armazenadas = new QWidget(this);
    MontarArmazenadas(armazenadas);
    tabEntrada = new QTabWidget(this);
    tabEntrada->setObjectName(QStringLiteral("tabEntrada"));
    tabEntrada->addTab(armazenadas, QStringLiteral("Guias &Armazenadas"));
    tabEntrada->addTab(digitar, QStringLiteral("&Digitar Guia"));

    grdGuias = new TSortStringGrid(this);
    grdGuias->setObjectName(QStringLiteral("grdGuias"));
    grdGuias->setColumnCount(Colunas);
    grdGuias->setHorizontalHeaderLabels({QStringLiteral("Inscrição"), QStringLiteral("Data de Pagamento"),
                                         QStringLiteral("Código de Barras"), QStringLiteral("Tipo Inscrição"),
                                         QString()});
    grdGuias->setColumnHidden(ColTipo, true);
    grdGuias->setColumnHidden(ColBarras, true);
    grdGuias->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdGuias->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdGuias->verticalHeader()->hide();
    grdGuias->horizontalHeader()->setSectionResizeMode(ColInscricao, QHeaderView::ResizeToContents);
    grdGuias->horizontalHeader()->setSectionResizeMode(ColPagamento, QHeaderView::ResizeToContents);
    grdGuias->horizontalHeader()->setSectionResizeMode(ColCodigo, QHeaderView::Stretch);
    grdGuias->setContextMenuPolicy(Qt::ActionsContextMenu);
    actRemover = new QAction(QStringLiteral("&Remover da lista"), grdGuias);
    actRemover->setObjectName(QStringLiteral("actRemover"));
    actRemover->setShortcut(QKeySequence::Delete);
    actRemover->setShortcutContext(Qt::WidgetShortcut);
    grdGuias->addAction(actRemover);
    connect(actRemover, &QAction::triggered, this, &TfrmReenvioArqProcessado::RemoverSelecionadas);

    btnSolicitar = new QPushButton(QStringLiteral("&Solicitar"), this);
    btnSolicitar->setObjectName(QStringLiteral("btnSolicitar"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSolicitar);
    botoes->addWidget(btnFechar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabEntrada, 3);
    layout->addWidget(new QLabel(QStringLiteral("Guias da solicitação (Delete retira a guia selecionada):"), this));
    layout->addWidget(grdGuias, 2);
    layout->addLayout(botoes);
    resize(960, 640);

    setTabOrder(cbTipo, edInscricao);
    setTabOrder(edInscricao, edPagamento);
    setTabOrder(edPagamento, edPartes.first());
    for (int p = 0; p + 1 < edPartes.size(); ++p)
        setTabOrder(edPartes[p], edPartes[p + 1]);
    setTabOrder(edPartes.last(), btnIncluir);

    connect(cbTipo, &QComboBox::currentIndexChanged, this, [this] { AplicarMascaraTipo(); });
    connect(TEscolhaLista::De(cbTipo), &TEscolhaLista::Concluida, this, [this] { edInscricao->setFocus(); });
    connect(edInscricao, &QLineEdit::textEdited, this, [this] {
        if (edInscricao->Cheio())
            edPagamento->setFocus();
    });
    connect(edPagamento, &QLineEdit::textEdited, this, [this] {
        if (edPagamento->Cheio())
            edPartes.first()->setFocus();
    });
    connect(btnIncluir, &QPushButton::clicked, this, &TfrmReenvioArqProcessado::Incluir);
    connect(btnSolicitar, &QPushButton::clicked, this, &TfrmReenvioArqProcessado::Solicitar);
    connect(btnFechar, &QPushButton::clicked, this, &TfrmReenvioArqProcessado::reject);
    // Without stored guides the clerk starts typing one.
    if (m_armazenadas.isEmpty()) {
        tabEntrada->setCurrentIndex(1);
        cbTipo->setFocus();
    } else {
        cbEmpresa->setFocus();
    }
}

void TfrmReenvioArqProcessado::MontarArmazenadas(QWidget* aba)
{
    try {
        m_armazenadas = TSolicitacaoReenvio::GuiasArmazenadas();
    } catch (const EErro& erro) {
        Utilitarios().RegistrarErro(erro);
    }
    cbEmpresa = new QComboBox(aba);
    cbEmpresa->setObjectName(QStringLiteral("cbEmpresa"));
    cbEmpresa->addItem(QStringLiteral("Todas as empresas"), QString());
    QStringList vistas;
    for (const TGuiaArmazenada& g : std::as_const(m_armazenadas)) {
        const QString chave = QStringLiteral("%1:%2").arg(g.Guia.TipoInscricao).arg(g.Guia.Inscricao);
        if (vistas.contains(chave))
            continue;
        vistas << chave;
        cbEmpresa->addItem(InscricaoFormatada(g.Guia.TipoInscricao, g.Guia.Inscricao) + QStringLiteral(" - ")
                               + g.RazaoSocial,
                           chave);
    }
    grdArmazenadas = new TSortStringGrid(aba);
    grdArmazenadas->setObjectName(QStringLiteral("grdArmazenadas"));
    grdArmazenadas->setColumnCount(ColunasArmazenadas);
    grdArmazenadas->setHorizontalHeaderLabels({QStringLiteral("Incluir"), QStringLiteral("Inscrição"),
                                               QStringLiteral("Razão Social"), QStringLiteral("Data de Pagamento"),
                                               QStringLiteral("Código de Barras"), QStringLiteral("Processada em"),
                                               QString()});
    grdArmazenadas->setColumnHidden(ArmIndice, true);
    grdArmazenadas->OrdenarAoClicar = false;
    grdArmazenadas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdArmazenadas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdArmazenadas->setTabKeyNavigation(false);
    grdArmazenadas->verticalHeader()->hide();
    grdArmazenadas->setWordWrap(false);
    grdArmazenadas->horizontalHeader()->setSectionResizeMode(ArmRazao, QHeaderView::Stretch);
    // Space or Enter on a row ticks it, as a clerk expects from the keyboard.
    // Space reaches only the current cell's box: a row clicked on its name
    // keeps the box column current.
    connect(grdArmazenadas, &QTableWidget::currentCellChanged, this, [this](int linha, int coluna) {
        if (linha >= 0 && coluna != ArmMarca)
            grdArmazenadas->setCurrentCell(linha, ArmMarca);
    });
    connect(grdArmazenadas, &QTableWidget::cellActivated, this, [this](int linha) {
        QTableWidgetItem* marca = grdArmazenadas->item(linha, ArmMarca);
        marca->setCheckState(marca->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    btnIncluirMarcadas = new QPushButton(QStringLiteral("Incluir &Marcadas"), aba);
    btnIncluirMarcadas->setObjectName(QStringLiteral("btnIncluirMarcadas"));
    connect(btnIncluirMarcadas, &QPushButton::clicked, this, &TfrmReenvioArqProcessado::IncluirMarcadas);
    connect(cbEmpresa, &QComboBox::currentIndexChanged, this, [this] { FiltrarArmazenadas(); });

    auto* filtro = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("&Empresa:"), aba);
    rotulo->setBuddy(cbEmpresa);
    filtro->addWidget(rotulo);
    filtro->addWidget(cbEmpresa, 1);
    auto* incluir = new QHBoxLayout;
    incluir->addWidget(new QLabel(m_armazenadas.isEmpty()
                                      ? QStringLiteral("Nenhuma guia de arquivo rescisório enviado está guardada.")
                                      : QStringLiteral("Marque as guias (Espaço) e inclua-as na solicitação."),
                                  aba));
    incluir->addStretch();
    incluir->addWidget(btnIncluirMarcadas);
    auto* layout = new QVBoxLayout(aba);
    layout->addLayout(filtro);
    layout->addWidget(grdArmazenadas, 1);
    layout->addLayout(incluir);
    FiltrarArmazenadas();
}

void TfrmReenvioArqProcessado::FiltrarArmazenadas()
{
    const QString empresa = cbEmpresa->currentData().toString();
    grdArmazenadas->setRowCount(0);
    for (int i = 0; i < m_armazenadas.size(); ++i) {
        const TGuiaArmazenada& g = m_armazenadas[i];
        if (!empresa.isEmpty() && QStringLiteral("%1:%2").arg(g.Guia.TipoInscricao).arg(g.Guia.Inscricao) != empresa)
            continue;
        const int linha = grdArmazenadas->rowCount();
        grdArmazenadas->insertRow(linha);
        grdArmazenadas->DefinirCaixa(ArmMarca, linha);
        grdArmazenadas->DefinirCelula(ArmInscricao, linha, InscricaoFormatada(g.Guia.TipoInscricao, g.Guia.Inscricao));
        grdArmazenadas->DefinirCelula(ArmRazao, linha, g.RazaoSocial);
        grdArmazenadas->DefinirCelula(ArmPagamento, linha, Data(g.Guia.Pagamento));
        grdArmazenadas->DefinirCelula(ArmCodigo, linha, LinhaFormatada(g.Guia.LinhaDigitavel));
        grdArmazenadas->DefinirCelula(ArmProcessada, linha, Data(g.Processamento));
        grdArmazenadas->DefinirCelula(ArmIndice, linha, QString::number(i));
    }
    // Every column as wide as its heading and its texts; the name takes what is left.
    for (int coluna : {ArmMarca, ArmInscricao, ArmPagamento, ArmCodigo, ArmProcessada})
        grdArmazenadas->resizeColumnToContents(coluna);
    if (grdArmazenadas->rowCount() > 0)
        grdArmazenadas->setCurrentCell(0, ArmMarca);
}

void TfrmReenvioArqProcessado::IncluirMarcadas()
{
    int repetidas = 0;
    int incluidas = 0;
    for (int linha = 0; linha < grdArmazenadas->rowCount(); ++linha) {
        QTableWidgetItem* marca = grdArmazenadas->item(linha, ArmMarca);
        if (marca->checkState() != Qt::Checked)
            continue;
        const TGuiaReenvio& guia = m_armazenadas[grdArmazenadas->Celula(ArmIndice, linha).toInt()].Guia;
        // A stored guide goes through the same checks as a typed one.
        const TVerificacaoGuia v =
            TSolicitacaoReenvio::VerificarGuia(guia.TipoInscricao, QString::number(guia.Inscricao), guia.Pagamento,
                                               TSolicitacaoReenvio::PartesLinhaDigitavel(guia.LinhaDigitavel), m_guias);
        if (v.Codigo.isEmpty()) {
            Acrescentar(v.Guia, grdArmazenadas->Celula(ArmInscricao, linha), grdArmazenadas->Celula(ArmPagamento, linha));
            marca->setCheckState(Qt::Unchecked);
            ++incluidas;
        } else if (v.Codigo == QLatin1String("0471")) {
            marca->setCheckState(Qt::Unchecked);
            ++repetidas;
        } else {
            MostrarErro(v.Codigo);
            grdArmazenadas->setCurrentCell(linha, ArmMarca);
            return;
        }
    }
    // Guides already in the list are left out; the clerk hears of it only when nothing else went in.
    if (incluidas == 0 && repetidas > 0)
        MostrarErro(QStringLiteral("0471"));
}

void TfrmReenvioArqProcessado::Acrescentar(const TGuiaReenvio& guia, const QString& inscricao, const QString& pagamento)
{
    m_guias << guia;
    const int linha = grdGuias->rowCount();
    grdGuias->setRowCount(linha + 1);
    grdGuias->DefinirCelula(ColInscricao, linha, inscricao);
    grdGuias->DefinirCelula(ColPagamento, linha, pagamento);
    grdGuias->DefinirCelula(ColCodigo, linha, LinhaFormatada(guia.LinhaDigitavel));
    grdGuias->DefinirCelula(ColTipo, linha, QString::number(guia.TipoInscricao));
    grdGuias->DefinirCelula(ColBarras, linha, guia.CodigoBarras());
}

void TfrmReenvioArqProcessado::RemoverSelecionadas()
{
    QList<int> linhas;
    for (const QTableWidgetSelectionRange& faixa : grdGuias->selectedRanges())
        for (int l = faixa.topRow(); l <= faixa.bottomRow(); ++l)
            linhas << l;
    if (linhas.isEmpty() && grdGuias->currentRow() >= 0)
        linhas << grdGuias->currentRow();
    std::sort(linhas.begin(), linhas.end(), std::greater<int>());
    linhas.erase(std::unique(linhas.begin(), linhas.end()), linhas.end());
    for (int l : std::as_const(linhas)) {
        if (l < 0 || l >= m_guias.size())
            continue;
        m_guias.removeAt(l);
        grdGuias->removeRow(l);
    }
}

void TfrmReenvioArqProcessado::reject()
{
    if (!m_guias.isEmpty()
        && Apresentador().Mostrar(QStringLiteral("Há %1 guia(s) na lista que ainda não foram solicitadas.\n\n"
                                                 "Deseja fechar e descartar a lista?")
                                      .arg(m_guias.size()),
                                  TTipoMensagem::Confirmacao, {TBotao::Sim, TBotao::Nao}, TBotao::Nao)
               != TBotao::Sim)
        return;
    QDialog::reject();
}

TfrmReenvioArqProcessado::~TfrmReenvioArqProcessado() = default;

void TfrmReenvioArqProcessado::AplicarMascaraTipo()
{
    const QString mascara = cbTipo->currentIndex() == 1 ? MascaraCEI : MascaraCNPJ;
    if (edInscricao->Mascara() == mascara)
        return;
    edInscricao->clear();
    edInscricao->DefinirMascara(mascara);
}

void TfrmReenvioArqProcessado::AvancarSeCheio(QLineEdit* campo, int tamanho)
{
    if (campo->text().size() < tamanho)
        return;
    const int indice = static_cast<int>(edPartes.indexOf(campo));
    if (indice + 1 < edPartes.size())
        edPartes[indice + 1]->setFocus();
    else
        btnIncluir->setFocus();
}

void TfrmReenvioArqProcessado::Incluir()
{
    QStringList partes;
    for (QLineEdit* parte : std::as_const(edPartes))
        partes << parte->text();
    const int tipo = cbTipo->currentIndex() + 1;
    const TVerificacaoGuia v =
        TSolicitacaoReenvio::VerificarGuia(tipo, edInscricao->Texto(), edPagamento->Data(), partes, m_guias);
    if (!v.Codigo.isEmpty()) {
        MostrarErro(v.Codigo);
        switch (v.Foco) {
        case TVerificacaoGuia::TipoInscricao: cbTipo->setFocus(); break;
        case TVerificacaoGuia::Inscricao: edInscricao->setFocus(); break;
        case TVerificacaoGuia::Pagamento: edPagamento->setFocus(); break;
        case TVerificacaoGuia::LinhaDigitavel: edPartes[v.Parte]->setFocus(); break;
        case TVerificacaoGuia::Nenhum: break;
        }
        return;
    }
    Acrescentar(v.Guia, edInscricao->text(), edPagamento->text());
    LimparCampos();
}

void TfrmReenvioArqProcessado::LimparCampos()
{
    cbTipo->setCurrentIndex(-1);
    edInscricao->clear();
    edPagamento->clear();
    for (QLineEdit* parte : std::as_const(edPartes))
        parte->clear();
    cbTipo->setFocus();
}

void TfrmReenvioArqProcessado::Solicitar()
{
    for (QPushButton* b : {btnIncluir, btnSolicitar, btnFechar})
        b->setEnabled(false);
    bool enviado = false;
    {
        TSolicitacaoReenvio solicitacao;
        enviado = solicitacao.Solicitar(m_guias);
    }
    if (enviado) {
        m_guias.clear();
        grdGuias->setRowCount(0);
        LimparCampos();
    }
    for (QPushButton* b : {btnIncluir, btnSolicitar, btnFechar})
        b->setEnabled(true);
}

void SolicitarReenvioGuias(QWidget* pai)
{
    TfrmReenvioArqProcessado janela(pai);
    janela.exec();
}
