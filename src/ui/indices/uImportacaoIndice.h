#pragma once
// "Ferramentas" > "Carga" > "Índices do FGTS": asks for the fund's index
// archive, shows the small "Aguarde. Importando Índices do FGTS..." window
// with the step under way while the import runs (on this thread, in one
// transaction), then the outcome as message "TI" + code. The import itself
// is TImportacaoIndices; this only asks and shows.

#include <QDialog>

class QLabel;
class QProgressBar;

class TfrmImportacaoIndice : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportacaoIndice(QWidget* pai = nullptr);

    // The whole command. Returns the outcome code ("0074", "0192", "0227"),
    // or an empty text when the user chose no file.
    static QString Executar(QWidget* pai);

    // Shows the step and, when it has a count, how far it went; paints at once.
    void DefinirEtapa(const QString& etapa, int atual, int total);

private:
    QLabel* m_etapa;
    QProgressBar* m_barra;
};
