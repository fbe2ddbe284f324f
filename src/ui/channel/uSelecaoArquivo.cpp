#include "uSelecaoArquivo.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "uSortStringGrid.h"

namespace {

enum Coluna { ColTipo, ColData, ColProtocolo, ColIndice };

QString Pontuado(const QString& codigo)
{
    QStringList grupos;
    for (int i = 0; i < codigo.size(); i += 8)
        grupos << codigo.mid(i, 8);
    return grupos.join(QLatin1Char('.'));
}

}  // namespace

TfrmSelecaoArquivo::TfrmSelecaoArquivo(const QList<LocalizarEnvio::TEnvioLocalizado>& envios, QWidget* pai)
    : QDialog(pai)
    , m_grade(new TSortStringGrid(this))
    , m_selecionar(new QPushButton(QStringLiteral("&Selecionar"), this))
    , m_fechar(new QPushButton(QStringLiteral("&Fechar"), this))
{
    setWindowTitle(QStringLiteral("Seleção de Arquivo"));
    setObjectName(QStringLiteral("frmSelecaoArquivo"));
    m_grade->setColumnCount(4);
    m_grade->setHorizontalHeaderLabels({QStringLiteral("Tipo Arquivo"), QStringLiteral("Data"),
                                        QStringLiteral("Protocolo"), QString()});
    m_grade->setColumnHidden(ColIndice, true);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setTabKeyNavigation(false);  // Tab goes on to the buttons, never cell by cell
    m_grade->verticalHeader()->hide();
    m_grade->setRowCount(static_cast<int>(envios.size()));
    for (int i = 0; i < envios.size(); ++i) {
        const LocalizarEnvio::TEnvioLocalizado& e = envios[i];
        m_grade->DefinirCelula(ColTipo, i, e.TipoArquivo);
        m_grade->DefinirCelula(ColData, i,
                               Datas::ParaQDateTime(e.Envio).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        m_grade->DefinirCelula(ColProtocolo, i, Pontuado(e.Protocolo));
        m_grade->DefinirCelula(ColIndice, i, QString::number(i));
    }
    m_grade->resizeColumnsToContents();
    m_grade->horizontalHeader()->setStretchLastSection(true);
    if (!envios.isEmpty())
        m_grade->selectRow(0);
    m_selecionar->setDefault(true);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(m_selecionar);
    botoes->addWidget(m_fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grade);
    layout->addLayout(botoes);
    resize(620, 260);

    connect(m_selecionar, &QPushButton::clicked, this, &TfrmSelecaoArquivo::Selecionar);
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, &TfrmSelecaoArquivo::Selecionar);
    connect(m_fechar, &QPushButton::clicked, this, &QDialog::reject);
}

int TfrmSelecaoArquivo::Escolhido() const
{
    return m_escolhido;
}

void TfrmSelecaoArquivo::Selecionar()
{
    const QList<QTableWidgetSelectionRange> faixas = m_grade->selectedRanges();
    if (faixas.isEmpty())
        return;
    m_escolhido = m_grade->Celula(ColIndice, faixas.first().topRow()).toInt();
    accept();
}

int EscolherArquivoEnviado(const QList<LocalizarEnvio::TEnvioLocalizado>& envios, QWidget* pai)
{
    TfrmSelecaoArquivo dialogo(envios, pai);
    return dialogo.exec() == QDialog::Accepted ? dialogo.Escolhido() : -1;
}
