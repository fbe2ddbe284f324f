#include "uArquivosDisponiveis.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "channel/unComponenteTransferencia.h"
#include "files/worker/UThread.h"
#include "uCargaSaldo.h"
#include "uCursorEspera.h"
#include "uProgImporta.h"
#include "uSortStringGrid.h"

namespace AD = ArquivosDisponiveis;

namespace {

enum Coluna { ColunaArquivo = 0, ColunaData = 1, ColunaIdentificador = 2 };

void Mostrar(const QString& codigo, TTipoMensagem tipo = TTipoMensagem::Informacao,
             const QString& argumento = QString())
{
    Utilitarios().ShowMessage(codigo, tipo, TBotoes{TBotao::OK}, TBotao::OK, argumento);
}

TModoExecucao Modo(int tipo)
{
    switch (tipo) {
    case AD::Saldo: return TModoExecucao::CargaSaldo;
    case AD::ChaveIdentificacao: return TModoExecucao::ChaveIdentificacao;
    default: return TModoExecucao::RetornoGuia;
    }
}

QStringList Etapas(int tipo)
{
    const QString primeira = tipo == AD::Saldo ? QStringLiteral("Acessando Quorvel") : QStringLiteral("Validando arquivo");
    return {primeira, QStringLiteral("Validando Informações"), QStringLiteral("Incluindo informações na base")};
}

}  // namespace

TfrmArquivosDisponiveis::TfrmArquivosDisponiveis(int tipo, QWidget* pai)
    : QDialog(pai)
    , m_tipo(tipo)
    , m_grade(new TSortStringGrid(this))
    , m_importar(new QPushButton(QStringLiteral("&Importar"), this))
    , m_excluir(new QPushButton(QStringLiteral("&Excluir"), this))
    , m_fechar(new QPushButton(QStringLiteral("&Fechar"), this))
{
    setWindowTitle(AD::Titulo(tipo));
    setObjectName(QStringLiteral("frmArquivosDisponiveis"));
    m_grade->setObjectName(QStringLiteral("grdArquivos"));
    m_grade->setColumnCount(3);
    m_grade->setHorizontalHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Data de Geração"), QString()});
    m_grade->setColumnHidden(ColunaIdentificador, true);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setTabKeyNavigation(false);  // Tab goes on to the buttons, never cell by cell
    m_grade->horizontalHeader()->setSectionResizeMode(ColunaArquivo, QHeaderView::Stretch);
    m_grade->verticalHeader()->hide();
    m_excluir->setVisible(false);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(m_importar);
    botoes->addWidget(m_excluir);
    botoes->addWidget(m_fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grade);
    layout->addLayout(botoes);
    resize(520, 320);

    connect(m_importar, &QPushButton::clicked, this, &TfrmArquivosDisponiveis::Importar);
    connect(m_excluir, &QPushButton::clicked, this, &TfrmArquivosDisponiveis::Excluir);
    connect(m_fechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, &TfrmArquivosDisponiveis::Importar);
}

bool TfrmArquivosDisponiveis::CarregarLista()
{
    if (m_tipo == AD::Saldo)
        m_excluir->setVisible(Sistema::CanalArquivo == QLatin1String("S"));
    const int resultado = AD::Listar(m_tipo, m_arquivos);
    if (resultado == 1) {
        Mostrar(QStringLiteral("CT0259"));
        return true;
    }
    // Below the mailbox's files, the kept copies whose import failed: they
    // left the mailbox, and this is where they are imported again.
    const QList<AD::TArquivo> copias = AD::CopiasNaoImportadas(m_tipo);
    m_grade->setRowCount(0);
    if (resultado != 0 && copias.isEmpty())
        return false;
    m_arquivos << copias;
    m_grade->setRowCount(static_cast<int>(m_arquivos.size()));
    for (int i = 0; i < m_arquivos.size(); ++i) {
        const AD::TArquivo& arquivo = m_arquivos[i];
        m_grade->DefinirCelula(ColunaArquivo, i,
                               arquivo.Copia.isEmpty() ? arquivo.Nome
                                                       : arquivo.Nome + QStringLiteral(" (cópia guardada, não importada)"));
        m_grade->DefinirCelula(ColunaData, i, arquivo.DataGeracao);
        m_grade->DefinirCelula(ColunaIdentificador, i, QString::number(i));
    }
    m_grade->resizeColumnToContents(ColunaData);
    if (!m_arquivos.isEmpty())
        m_grade->selectRow(0);
    return true;
}

AD::TArquivo TfrmArquivosDisponiveis::Arquivo(int linha) const
{
    // The hidden column holds the row's place in the list, whatever the grid's order.
    const int indice = m_grade->Celula(ColunaIdentificador, linha).toInt();
    return indice >= 0 && indice < m_arquivos.size() ? m_arquivos[indice] : AD::TArquivo{};
}

int TfrmArquivosDisponiveis::LinhaSelecionada() const
{
    const QList<QTableWidgetSelectionRange> faixas = m_grade->selectedRanges();
    return faixas.isEmpty() ? -1 : faixas.first().topRow();
}

void TfrmArquivosDisponiveis::Importar()
{
    const int linha = LinhaSelecionada();
    // Never act on a row the user did not choose.
    if (m_grade->rowCount() == 0 || m_grade->Celula(ColunaArquivo, 0).trimmed().isEmpty() || linha < 0) {
        Mostrar(QStringLiteral("CT0263"));
        return;
    }
    const AD::TArquivo arquivo = Arquivo(linha);
    // Every button out of use while the file is read: the keyboard, which
    // was on "&Importar", is not left on "&Excluir" for the clerk's next key.
    for (QPushButton* botao : {m_importar, m_excluir, m_fechar})
        botao->setEnabled(false);
    AD::TBusca busca;
    {
        CursorEspera cursor;
        busca = AD::Buscar(m_tipo, arquivo);
    }
    if (busca.Resultado == 0 && m_tipo == AD::Saldo) {
        // The balance load has its own confirmation screen after the worker.
        const TResultadoExecucao carga = CarregarSaldoRescisorio(
            this, busca.Conteudo,
            Datas::DeQDate(QDate::fromString(arquivo.DataGeracao, QStringLiteral("dd/MM/yyyy"))));
        AD::Remover(m_tipo, arquivo, busca, carga.Sucesso ? QString() : QStringLiteral("0209"));
        // The file stays in the mailbox (the clerk removes it with Excluir),
        // but once loaded it no longer waits: not listed, nor counted by RA0706.
        if (CargaSaldoConcluida(carga) && !busca.Copia.isEmpty())
            AD::MarcarImportada(busca.Copia);
        if (AoImportar)
            AoImportar();
        Recarregar();
    } else if (busca.Resultado == 0) {
        QString codigo;
        if (auto leitor = AD::Leitor(m_tipo, busca.Conteudo,
                                     QDate::fromString(arquivo.DataGeracao, QStringLiteral("dd/MM/yyyy")))) {
            TfrmProgImporta progresso(this);
            progresso.IniciarProgresso(Modo(m_tipo), AD::TituloImportacao(m_tipo), Etapas(m_tipo));
            progresso.DefinirTrabalho(std::move(leitor));
            progresso.exec();
            codigo = progresso.Sucesso ? QString() : progresso.CodigoResultado;
            AD::Remover(m_tipo, arquivo, busca, progresso.Sucesso ? QString() : QStringLiteral("0209"));
            if (progresso.Sucesso && !busca.Copia.isEmpty())
                AD::MarcarImportada(busca.Copia);
            // The processed guides have left the mailbox: say where they are kept.
            const bool recusado = !progresso.Sucesso && !progresso.Cancelado;
            if (recusado && m_tipo == AD::GuiasProcessadas && !busca.Copia.isEmpty())
                Utilitarios().ShowMessageArgs(QStringLiteral("CT0705"), TTipoMensagem::Informacao,
                                              TBotoes{TBotao::OK}, {arquivo.Nome, busca.Copia}, TBotao::OK);
            if (AoImportar)
                AoImportar();
        }
        Recarregar();
    } else if (busca.Resultado == 1) {
        Mostrar(QStringLiteral("CT0261"), TTipoMensagem::Erro);
    } else {
        Mostrar(QStringLiteral("CT0262"), TTipoMensagem::Erro);
    }
    for (QPushButton* botao : {m_importar, m_excluir, m_fechar})
        botao->setEnabled(true);
    // Back on the list of what is left to import.
    if (isVisible())
        m_grade->setFocus(Qt::OtherFocusReason);
}

void TfrmArquivosDisponiveis::Excluir()
{
    const int linha = LinhaSelecionada();
    if (linha < 0) {
        Mostrar(QStringLiteral("CT0263"));
        return;
    }
    if (Utilitarios().ShowMessage(QStringLiteral("CT0036"), TTipoMensagem::Confirmacao,
                                  TBotoes{TBotao::Sim, TBotao::Nao}, TBotao::Nao) != TBotao::Sim)
        return;
    const AD::TArquivo arquivo = Arquivo(linha);
    if (arquivo.Copia.isEmpty())
        NuxDALK().ExcluirDALK(arquivo.Identificador.toLongLong(), QStringLiteral("INBOX"));
    Recarregar();
}

void TfrmArquivosDisponiveis::Recarregar()
{
    if (!CarregarLista())
        reject();
}

void AbrirArquivosDisponiveis(int tipo, QWidget* pai, const std::function<void()>& aoImportar)
{
    TfrmArquivosDisponiveis janela(tipo, pai);
    janela.AoImportar = aoImportar;
    bool carregada = false;
    {
        CursorEspera cursor;
        carregada = janela.CarregarLista();
    }
    if (!carregada) {
        if (tipo == AD::ChaveIdentificacao)
            Mostrar(QStringLiteral("CT0484"));
        else
            Mostrar(QStringLiteral("CT0260"), TTipoMensagem::Informacao, AD::NomeTipo(tipo));
        return;
    }
    janela.exec();
}
