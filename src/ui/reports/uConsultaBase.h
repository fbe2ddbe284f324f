#pragma once
// What the consultation windows share: pages from the higher level to the
// lower one, each a sortable grid with multi-row selection and a select-all
// box, the parent's identification repeated above the child grid, and the
// commands Localizar, Excluir, Imprimir and Fechar.

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>

class QCheckBox;
class QKeyEvent;
class QIcon;
class QTableWidgetItem;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TSortStringGrid;

class TPaginaConsulta : public QWidget {
    Q_OBJECT
public:
    TPaginaConsulta(const QStringList& colunas, const QList<int>& ocultas, const QStringList& identificacao,
                    QWidget* pai = nullptr);

    TSortStringGrid* Grade = nullptr;
    QCheckBox* SelecionarTodas = nullptr;
    QList<QLineEdit*> Identificacao;

    // Replaces the rows (each a list of column texts); the first row is selected.
    void Preencher(const QList<QStringList>& linhas);
    int Linhas() const;
    QList<int> Selecionadas() const;  // in grid order
    int Atual() const;                // the current row (-1 when none)
    QString Celula(int coluna, int linha) const;
    void SelecionarLinha(int linha);
    // Selects the first row that answers true; false when none does.
    bool SelecionarPrimeira(const std::function<bool(int linha)>& igual);
    // Sorts again by the column the user chose last, in the same direction.
    void ReaplicarOrdem();

private:
    void AoMarcarTodas(bool marcado);
    void AoMudarSelecao();
    bool m_atualizando = false;
};

class TfrmConsultaBase : public QDialog {
    Q_OBJECT
public:
    // How Localizar asks for its key: a tagged text ("INSCRICAO-123",
    // "RAZAO-NOME", "PIS/PASEP-123", "NOME-..."), empty when cancelled.
    std::function<QString(const QStringList& campos)> PerguntarChave;

    QTabWidget* Abas() const { return m_abas; }
    TPaginaConsulta* Pagina(int indice) const { return m_paginas.value(indice); }

protected:
    TfrmConsultaBase(const QString& legenda, const QString& prefixo, QWidget* pai);
    TPaginaConsulta* NovaPagina(const QString& titulo, const QStringList& colunas, const QList<int>& ocultas,
                                const QStringList& identificacao = {});
    // The selection window: only the first page, no Localizar nor Excluir,
    // and the print button says "&Selecionar".
    void ModoSelecao();
    bool EmModoSelecao() const { return m_selecao; }

    // Shows prefix + code as information; answers a Yes/No question (default No).
    void Informar(const QString& codigo);
    bool Confirmar(const QString& codigo);
    // The tagged key Localizar got, split at the first "-"; false when cancelled.
    bool LerChave(const QStringList& campos, QString& campo, QString& valor);

    virtual void Localizar() {}
    virtual void Excluir() {}
    virtual void Imprimir() {}
    // Whether the page may be entered (a selection of one row above it...).
    virtual bool PodeEntrar(int) { return true; }
    virtual void AoEntrar(int) {}
    virtual void Selecionar() {}
    void AtualizarComandos();
    // Enter on a button presses it; on a list it opens the next page (or
    // chooses, in a selection window), as a double click does.
    void keyPressEvent(QKeyEvent* evento) override;

    QPushButton* btnLocalizar = nullptr;
    QPushButton* btnExcluir = nullptr;
    QPushButton* btnImprimir = nullptr;
    QPushButton* btnFechar = nullptr;
    QString m_prefixo;

private:
    void AoTrocarAba(int indice);

    QTabWidget* m_abas = nullptr;
    QList<TPaginaConsulta*> m_paginas;
    int m_abaAtual = 0;
    bool m_selecao = false;
    bool m_trocando = false;
};

// The status icons of the consultation grids: 25 guide validated, 26 guide
// processed, 27 file accepted, 28 file rejected; none for any other number.
QIcon IconeConsulta(int numero);
// Shows the icon in place of the cell's status text, which stays for sorting.
void MostrarIcone(QTableWidgetItem* celula, int numero, const QString& dica);
