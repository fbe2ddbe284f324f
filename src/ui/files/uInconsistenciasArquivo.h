#pragma once
// The findings of the last run of an exchange file, one row each, in the
// order they were found. Shown where the printed inconsistency listing is not
// available yet.

#include <QDialog>

class TSortStringGrid;

class TfrmInconsistenciasArquivo : public QDialog {
    Q_OBJECT
public:
    // The rows of that file kind (NU_ARQUIVO).
    explicit TfrmInconsistenciasArquivo(int tipoArquivo, QWidget* pai = nullptr);

    TSortStringGrid& Grade() const { return *m_grade; }

private:
    void Carregar(int tipoArquivo);

    TSortStringGrid* m_grade = nullptr;
};

// Shows the findings of a file kind modally.
void MostrarInconsistencias(QWidget* pai, int tipoArquivo);
