#pragma once
// The window of the files waiting at the bank, one kind at a time (balances,
// key occurrences, processed guides, rejected resends): it lists them, and
// for the processed guides also the kept copies whose import failed, and
// imports the chosen one under the progress screen; balance files can also
// be deleted from the mailbox.

#include <QDialog>
#include <QList>
#include <functional>

#include "movement/unArquivosDisponiveis.h"

class QPushButton;
class TSortStringGrid;

class TfrmArquivosDisponiveis : public QDialog {
    Q_OBJECT
public:
    TfrmArquivosDisponiveis(int tipo, QWidget* pai = nullptr);

    // Loads the list; false when it could not (the caller shows its message).
    bool CarregarLista();
    void Importar();
    void Excluir();

    // Runs after an import, whatever its outcome (the main window refreshes its tree).
    std::function<void()> AoImportar;

    TSortStringGrid* Grade() const { return m_grade; }
    QPushButton* BotaoImportar() const { return m_importar; }
    QPushButton* BotaoExcluir() const { return m_excluir; }

private:
    int LinhaSelecionada() const;
    // The file a grid row stands for (a mailbox file or a kept copy).
    ArquivosDisponiveis::TArquivo Arquivo(int linha) const;
    // Reloads after a change; closes the window when the list is gone.
    void Recarregar();

    int m_tipo;
    QList<ArquivosDisponiveis::TArquivo> m_arquivos;
    TSortStringGrid* m_grade;
    QPushButton* m_importar;
    QPushButton* m_excluir;
    QPushButton* m_fechar;
};

// The menu command: loads the list first and shows the window only when it
// loaded; otherwise CT0260 with the kind's name (CT0484 for key occurrences).
void AbrirArquivosDisponiveis(int tipo, QWidget* pai, const std::function<void()>& aoImportar = {});
