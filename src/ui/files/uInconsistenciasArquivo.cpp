#include "uInconsistenciasArquivo.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "UnInconsistencia.h"
#include "uSortStringGrid.h"
#include "unUtilitarios.h"

namespace {

QString NomeTipo(int tipoArquivo)
{
    switch (tipoArquivo) {
    case 1: return QStringLiteral("Folha de Pagamento");
    case 2: return QStringLiteral("Arquivo de Saldo Rescisório");
    case 3: return QStringLiteral("Fechamento");
    case 4: return QStringLiteral("Ocorrência Chave Identificação");
    case 5: return QStringLiteral("Arquivo Guias Processadas na TIRVA");
    default: return QString();
    }
}

const QStringList Colunas = {
    QStringLiteral("Linha"),   QStringLiteral("Registro"), QStringLiteral("Mensagem"),   QStringLiteral("Conteúdo"),
    QStringLiteral("Empresa"), QStringLiteral("PIS"),      QStringLiteral("Trabalhador"),
};

}  // namespace

TfrmInconsistenciasArquivo::TfrmInconsistenciasArquivo(int tipoArquivo, QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmInconsistenciasArquivo"));
    setWindowTitle(QStringLiteral("Inconsistências - ") + NomeTipo(tipoArquivo));
    m_grade = new TSortStringGrid(this);
    m_grade->setObjectName(QStringLiteral("grdInconsistencias"));
    m_grade->setColumnCount(Colunas.size());
    m_grade->setHorizontalHeaderLabels(Colunas);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->verticalHeader()->setVisible(false);
    m_grade->DefinirEstilo(0, TEstiloOrdenacao::Numerica);
    auto* botoes = new QDialogButtonBox(this);
    QPushButton* fechar = botoes->addButton(QStringLiteral("&Fechar"), QDialogButtonBox::RejectRole);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grade, 1);
    layout->addWidget(botoes);
    resize(900, 480);
    Carregar(tipoArquivo);
}

void TfrmInconsistenciasArquivo::Carregar(int tipoArquivo)
{
    TInconsistencia inconsistencias;
    if (!inconsistencias.Listar(tipoArquivo))
        return;
    m_grade->setRowCount(inconsistencias.QuantidadeRegistros());
    int linha = 0;
    for (inconsistencias.Primeiro(); !inconsistencias.FimDados(); inconsistencias.Proximo(), ++linha) {
        const QString mensagem = QString::number(inconsistencias.Mensagem).rightJustified(4, QLatin1Char('0'))
                                 + QStringLiteral(" - ") + inconsistencias.DescricaoMensagem.trimmed();
        const QStringList celulas = {
            QString::number(inconsistencias.LinhaErro),
            inconsistencias.Registro.trimmed(),
            mensagem,
            inconsistencias.Conteudo.trimmed(),
            inconsistencias.NomeEmpresa.trimmed(),
            Utilitarios().FormatarPIS(inconsistencias.PIS.trimmed()),
            inconsistencias.NomeEmpregado.trimmed(),
        };
        for (int coluna = 0; coluna < celulas.size(); ++coluna)
            m_grade->DefinirCelula(coluna, linha, celulas[coluna]);
    }
    m_grade->resizeColumnsToContents();
}

void MostrarInconsistencias(QWidget* pai, int tipoArquivo)
{
    TfrmInconsistenciasArquivo tela(tipoArquivo, pai);
    tela.exec();
}
