#include "uReenvioArqProcessado.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "uControlesEdicao.h"
#include "uSortStringGrid.h"
#include "unUtilitarios.h"

namespace {

enum Coluna { ColInscricao = 0, ColPagamento, ColCodigo, ColTipo, ColBarras, Colunas };

const QString Prefixo = QStringLiteral("SP");
const QString MascaraCNPJ = QStringLiteral("99.999.999/9999-99;0; ");
const QString MascaraCEI = QStringLiteral("999999999999;0; ");
constexpr int TamanhoBloco = 11;

void MostrarErro(const QString& codigo)
{
    Utilitarios().ShowMessage(Prefixo + codigo, TTipoMensagem::Erro, {TBotao::OK}, TBotao::OK);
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
    auto* grupo = new QGroupBox(QStringLiteral("Guia"), this);
    grupo->setLayout(campos);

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

    btnSolicitar = new QPushButton(QStringLiteral("&Solicitar"), this);
    btnSolicitar->setObjectName(QStringLiteral("btnSolicitar"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSolicitar);
    botoes->addWidget(btnFechar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    layout->addWidget(grdGuias, 1);
    layout->addLayout(botoes);
    resize(760, 460);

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
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    cbTipo->setFocus();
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
    m_guias << v.Guia;
    const int linha = grdGuias->rowCount();
    grdGuias->setRowCount(linha + 1);
    grdGuias->DefinirCelula(ColInscricao, linha, edInscricao->text());
    grdGuias->DefinirCelula(ColPagamento, linha, edPagamento->text());
    grdGuias->DefinirCelula(ColCodigo, linha, LinhaFormatada(v.Guia.LinhaDigitavel));
    grdGuias->DefinirCelula(ColTipo, linha, QString::number(v.Guia.TipoInscricao));
    grdGuias->DefinirCelula(ColBarras, linha, v.Guia.CodigoBarras());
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
