#pragma once
// The closing inconsistencies in a plain list: employer, worker, PIS,
// admission, category, the field's content and the message.

#include <QDialog>
#include <QList>

#include "unInconsistenciasFechamento.h"

class QTableWidget;

class TfrmListaInconsistencias : public QDialog {
    Q_OBJECT
public:
    explicit TfrmListaInconsistencias(const QList<TLinhaInconsistenciaFechamento>& linhas, QWidget* pai = nullptr);

    QTableWidget* Grade() const { return m_grade; }

private:
    QTableWidget* m_grade;
};
