/*
 * Builds the modal first-run dialog: an explanatory label above a single Cancelar button wired to
 * reject. The dialog has no accept path, so running it can only end as Rejected.
 */
#include "uEntrada.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "unConfiguracao.h"

TfrmEntrada::TfrmEntrada(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmEntrada"));
    setWindowTitle(TituloSistema);
    setModal(true);

    auto* texto = new QLabel(
        QStringLiteral("Esta é a primeira vez que o sistema está sendo executado. Para continuar\n"
                       "é necessário que os dados do responsável sejam cadastrados."),
        this);
    texto->setObjectName(QStringLiteral("lblTexto"));

    auto* botoes = new QDialogButtonBox(this);
    // The reject role lets the button box emit rejected, which is connected to QDialog::reject
    // below.
    auto* cancelar = botoes->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Passing this makes the layout the dialog's own; the label and button box are already its
    // children.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(texto);
    layout->addWidget(botoes);
}
