#include "uConsultaBase.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/unUtilitarios.h"
#include "uLocalizaPadrao.h"
#include "uSortStringGrid.h"

// ---- A page -------------------------------------------------------------------------------

TPaginaConsulta::TPaginaConsulta(const QStringList& colunas, const QList<int>& ocultas,
                                 const QStringList& identificacao, QWidget* pai)
    : QWidget(pai)
{
    auto* layout = new QVBoxLayout(this);
    if (!identificacao.isEmpty()) {
        auto* linha = new QHBoxLayout;
        for (const QString& legenda : identificacao) {
            linha->addWidget(new QLabel(legenda, this));
            auto* campo = new QLineEdit(this);
            campo->setReadOnly(true);
            campo->setFocusPolicy(Qt::ClickFocus);  // shown, not typed in: the page opens on its list
            campo->setObjectName(QStringLiteral("edt") + QString(legenda).remove(QLatin1Char(' ')).remove(QLatin1Char(':')));
            linha->addWidget(campo, legenda.contains(QStringLiteral("Raz")) ? 3 : 1);
            Identificacao << campo;
        }
        layout->addLayout(linha);
    }
    Grade = new TSortStringGrid(this);
    Grade->setObjectName(QStringLiteral("grdConsulta"));
    Grade->setColumnCount(colunas.size());
    Grade->setHorizontalHeaderLabels(colunas);
    Grade->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Grade->horizontalHeader()->setStretchLastSection(false);
    for (int c : ocultas)
        Grade->setColumnHidden(c, true);
    layout->addWidget(Grade, 1);
    SelecionarTodas = new QCheckBox(QStringLiteral("&Selecionar Todas"), this);
    SelecionarTodas->setObjectName(QStringLiteral("chkSelecionarTodas"));
    layout->addWidget(SelecionarTodas);
    connect(SelecionarTodas, &QCheckBox::clicked, this, &TPaginaConsulta::AoMarcarTodas);
    connect(Grade, &QTableWidget::itemSelectionChanged, this, &TPaginaConsulta::AoMudarSelecao);
}

void TPaginaConsulta::Preencher(const QList<QStringList>& linhas)
{
    m_atualizando = true;
    Grade->clearContents();
    Grade->setRowCount(linhas.size());
    for (int l = 0; l < linhas.size(); ++l)
        for (int c = 0; c < linhas[l].size() && c < Grade->columnCount(); ++c)
            Grade->DefinirCelula(c, l, linhas[l][c]);
    Grade->resizeColumnsToContents();
    m_atualizando = false;
    SelecionarTodas->setChecked(false);
    if (!linhas.isEmpty())
        SelecionarLinha(0);
}

int TPaginaConsulta::Linhas() const
{
    return Grade->rowCount();
}

QList<int> TPaginaConsulta::Selecionadas() const
{
    QList<int> linhas;
    for (const QModelIndex& indice : Grade->selectionModel()->selectedRows())
        linhas << indice.row();
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

int TPaginaConsulta::Atual() const
{
    const QList<int> linhas = Selecionadas();
    if (linhas.contains(Grade->currentRow()))
        return Grade->currentRow();
    return linhas.isEmpty() ? -1 : linhas.first();
}

QString TPaginaConsulta::Celula(int coluna, int linha) const
{
    return Grade->Celula(coluna, linha);
}

void TPaginaConsulta::SelecionarLinha(int linha)
{
    if (linha < 0 || linha >= Linhas())
        return;
    Grade->clearSelection();
    Grade->setCurrentCell(linha, 1);
    Grade->selectRow(linha);
}

bool TPaginaConsulta::SelecionarPrimeira(const std::function<bool(int linha)>& igual)
{
    for (int l = 0; l < Linhas(); ++l)
        if (igual(l)) {
            SelecionarLinha(l);
            return true;
        }
    return false;
}

void TPaginaConsulta::ReaplicarOrdem()
{
    if (Grade->ColunaOrdenada() >= 0)
        Grade->Ordenar({Grade->ColunaOrdenada()}, Grade->OrdemCrescente());
}

void TPaginaConsulta::AoMarcarTodas(bool marcado)
{
    m_atualizando = true;
    if (marcado)
        Grade->selectAll();
    else
        SelecionarLinha(0);
    m_atualizando = false;
    SelecionarTodas->setChecked(marcado && Linhas() > 0);
}

void TPaginaConsulta::AoMudarSelecao()
{
    if (m_atualizando)
        return;
    SelecionarTodas->setChecked(Linhas() > 0 && Selecionadas().size() == Linhas());
}

// ---- The window ---------------------------------------------------------------------------

TfrmConsultaBase::TfrmConsultaBase(const QString& legenda, const QString& prefixo, QWidget* pai)
    : QDialog(pai), m_prefixo(prefixo)
{
    setWindowTitle(legenda);
    resize(760, 480);
    auto* layout = new QVBoxLayout(this);
    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("pgcConsulta"));
    layout->addWidget(m_abas, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    auto botao = [&](const QString& nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        b->setAutoDefault(false);
        botoes->addWidget(b);
        return b;
    };
    btnLocalizar = botao(QStringLiteral("btnLocalizar"), QStringLiteral("&Localizar"));
    btnExcluir = botao(QStringLiteral("btnExcluir"), QStringLiteral("Excl&uir"));
    btnImprimir = botao(QStringLiteral("btnImprimir"), QStringLiteral("&Imprimir"));
    btnFechar = botao(QStringLiteral("btnFechar"), QStringLiteral("&Fechar"));
    layout->addLayout(botoes);
    connect(btnLocalizar, &QPushButton::clicked, this, [this] { Localizar(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { Excluir(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        if (m_selecao)
            Selecionar();
        else
            Imprimir();
    });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_abas, &QTabWidget::currentChanged, this, &TfrmConsultaBase::AoTrocarAba);
    PerguntarChave = [this](const QStringList& campos) { return PerguntarChaveLocalizacao(this, campos); };
}

TPaginaConsulta* TfrmConsultaBase::NovaPagina(const QString& titulo, const QStringList& colunas,
                                              const QList<int>& ocultas, const QStringList& identificacao)
{
    auto* pagina = new TPaginaConsulta(colunas, ocultas, identificacao, m_abas);
    pagina->setObjectName(QStringLiteral("pag") + QString(titulo).remove(QLatin1Char('&')));
    m_abas->addTab(pagina, titulo);
    m_paginas << pagina;
    // Tab walks the window as it is seen: the page (made after the buttons),
    // then the buttons below it, left to right.
    QWidget* anterior = pagina->SelecionarTodas;
    for (QPushButton* botao : {btnLocalizar, btnExcluir, btnImprimir, btnFechar}) {
        QWidget::setTabOrder(anterior, botao);
        anterior = botao;
    }
    // The window opens on the first page's list, not on the tabs.
    if (m_paginas.size() == 1)
        pagina->Grade->setFocus();
    connect(pagina->Grade, &QTableWidget::itemSelectionChanged, this, &TfrmConsultaBase::AtualizarComandos);
    connect(pagina->Grade, &QTableWidget::cellDoubleClicked, this, [this, pagina] {
        if (m_selecao) {
            Selecionar();
            return;
        }
        const int indice = static_cast<int>(m_paginas.indexOf(pagina));
        if (indice + 1 < m_paginas.size())
            m_abas->setCurrentIndex(indice + 1);
    });
    return pagina;
}

void TfrmConsultaBase::ModoSelecao()
{
    m_selecao = true;
    for (int i = 1; i < m_abas->count(); ++i)
        m_abas->setTabVisible(i, false);
    btnLocalizar->hide();
    btnExcluir->hide();
    btnImprimir->setText(QStringLiteral("&Selecionar"));
    // Alt+S is the button's here: the box takes Alt+T. From the keyboard the
    // clerk moves in the list and chooses with Enter.
    Pagina(0)->SelecionarTodas->setText(QStringLiteral("Selecionar &Todas"));
    btnImprimir->setDefault(true);
    Pagina(0)->Grade->setFocus();
}

void TfrmConsultaBase::keyPressEvent(QKeyEvent* evento)
{
    const bool enter = (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
                       && !(evento->modifiers() & ~Qt::KeypadModifier);
    QWidget* foco = QApplication::focusWidget();
    if (enter && foco && isAncestorOf(foco)) {
        // Enter on a button presses it (the buttons are no default, so that
        // an Enter in a list never prints nor deletes).
        if (auto* botao = qobject_cast<QPushButton*>(foco)) {
            if (botao->isEnabled())
                botao->click();
            evento->accept();
            return;
        }
        // Enter on a list does what a double click does: the next page
        // (or the choice, in a selection window).
        const int indice = m_abas->currentIndex();
        TPaginaConsulta* pagina = Pagina(indice);
        if (pagina && foco == pagina->Grade && pagina->Atual() >= 0) {
            evento->accept();
            if (m_selecao)
                Selecionar();
            else if (indice + 1 < m_paginas.size())
                m_abas->setCurrentIndex(indice + 1);
            return;
        }
    }
    QDialog::keyPressEvent(evento);
}

void TfrmConsultaBase::Informar(const QString& codigo)
{
    Utilitarios().ShowMessage(m_prefixo + codigo, TTipoMensagem::Informacao, TBotoes{TBotao::OK}, TBotao::OK);
}

bool TfrmConsultaBase::Confirmar(const QString& codigo)
{
    return Utilitarios().ShowMessage(m_prefixo + codigo, TTipoMensagem::Confirmacao, TBotoes{TBotao::Sim, TBotao::Nao},
                                     TBotao::Nao)
           == TBotao::Sim;
}

bool TfrmConsultaBase::LerChave(const QStringList& campos, QString& campo, QString& valor)
{
    const QString chave = PerguntarChave ? PerguntarChave(campos) : QString();
    const qsizetype traco = chave.indexOf(QLatin1Char('-'));
    if (traco <= 0)
        return false;
    campo = chave.left(traco);
    valor = chave.mid(traco + 1).trimmed();
    return !valor.isEmpty();
}

void TfrmConsultaBase::AtualizarComandos()
{
    const int aba = m_abas->currentIndex();
    TPaginaConsulta* pagina = Pagina(aba);
    const bool temLinhas = pagina && pagina->Linhas() > 0;
    btnImprimir->setEnabled(temLinhas);
    btnLocalizar->setEnabled(temLinhas);
    btnExcluir->setEnabled(temLinhas);
}

void TfrmConsultaBase::AoTrocarAba(int indice)
{
    if (m_trocando)
        return;
    if (indice > m_abaAtual && !PodeEntrar(indice)) {
        m_trocando = true;
        m_abas->setCurrentIndex(m_abaAtual);
        m_trocando = false;
        return;
    }
    m_abaAtual = indice;
    AoEntrar(indice);
    AtualizarComandos();
}

// ---- Status icons ---------------------------------------------------------------------------

QIcon IconeConsulta(int numero)
{
    QColor cor;
    QString letra;
    switch (numero) {
    case 25: cor = QColor(0xf0, 0xa2, 0x0c); letra = QStringLiteral("V"); break;
    case 26: cor = QColor(0x1e, 0x6f, 0xd9); letra = QStringLiteral("P"); break;
    case 27: cor = QColor(0x23, 0x9a, 0x3b); letra = QStringLiteral("A"); break;
    case 28: cor = QColor(0xc6, 0x28, 0x28); letra = QStringLiteral("R"); break;
    default: return QIcon();
    }
    QPixmap imagem(16, 16);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(cor);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(Qt::white);
    QFont fonte = p.font();
    fonte.setPixelSize(10);
    fonte.setBold(true);
    p.setFont(fonte);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, letra);
    return QIcon(imagem);
}

void MostrarIcone(QTableWidgetItem* celula, int numero, const QString& dica)
{
    if (!celula)
        return;
    celula->setIcon(IconeConsulta(numero));
    celula->setToolTip(dica);
    celula->setForeground(Qt::transparent);
}
