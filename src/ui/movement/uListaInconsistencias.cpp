#include "uListaInconsistencias.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmListaInconsistencias::TfrmListaInconsistencias(const QList<TLinhaInconsistenciaFechamento>& linhas, QWidget* pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("frmListaInconsistencias"));
    setWindowTitle(QStringLiteral("Inconsistências de Validação de Fechamento"));
    resize(820, 420);
    const QStringList cabecalhos = {QStringLiteral("Empresa"),   QStringLiteral("Trabalhador"),
                                    QStringLiteral("PIS/PASEP"), QStringLiteral("Admissão"),
                                    QStringLiteral("Cat"),       QStringLiteral("Conteúdo do Campo"),
                                    QStringLiteral("Código - Descrição do Erro")};
    m_grade = new QTableWidget(static_cast<int>(linhas.size()), static_cast<int>(cabecalhos.size()), this);
    m_grade->setObjectName(QStringLiteral("grdInconsistencias"));
    m_grade->setHorizontalHeaderLabels(cabecalhos);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->verticalHeader()->hide();
    m_grade->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < linhas.size(); ++i) {
        const TLinhaInconsistenciaFechamento& l = linhas[i];
        const QString empresa = l.InscricaoEmpresa.isEmpty() ? QString()
                                                             : l.InscricaoEmpresa + QStringLiteral(" - ") + l.NomeEmpresa;
        const QStringList celulas = {empresa, l.NomeEmpregado, l.PIS, l.Admissao, l.Categoria, l.Conteudo, l.Descricao};
        for (int c = 0; c < celulas.size(); ++c)
            m_grade->setItem(i, c, new QTableWidgetItem(celulas[c]));
    }
    m_grade->resizeColumnsToContents();
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grade, 1);
    layout->addWidget(fechar, 0, Qt::AlignRight);
}
