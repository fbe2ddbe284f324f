#pragma once
// A string grid that sorts its rows by a click on a header. Equal keys keep
// their previous order, so repeated sorts never shuffle them; texts that do
// not read as a number, a date or a time sort together after those that do.

#include <QList>
#include <QStringList>
#include <QTableWidget>
#include <functional>

enum class TEstiloOrdenacao {
    Alfabetica,    // locale-aware, upper-cased first unless case-sensitive
    Numerica,      // "." and "," removed before reading the number
    DataHora,      // "dd/mm/yyyy", optionally followed by "hh:mm[:ss]"
    Hora,          // "hh:mm[:ss]"
    Personalizada, // the grid's ComparacaoPropria
};

// Negative, zero or positive, as a three-way comparison.
using TComparacaoTextos = std::function<int(const QString&, const QString&)>;

class TSortStringGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TSortStringGrid(QWidget* pai = nullptr);

    bool OrdenarAoClicar = true;
    bool DiferenciarMaiusculas = false;
    int LinhasRodape = 0;  // rows at the bottom that never move
    TComparacaoTextos ComparacaoPropria;
    // When set, a header click goes to the screen instead of sorting.
    std::function<void(int coluna)> AoClicarCabecalho;

    void DefinirEstilo(int coluna, TEstiloOrdenacao estilo);
    TEstiloOrdenacao Estilo(int coluna) const;

    QString Celula(int coluna, int linha) const;
    void DefinirCelula(int coluna, int linha, const QString& texto);
    // A tick box in the cell, clear.
    void DefinirCaixa(int coluna, int linha);

    // Sorts the rows above the footer by the columns given, in order.
    void Ordenar(const QList<int>& colunas, bool crescente);
    // What a click does: sorts by the column, flipping the direction when the
    // same column is clicked again.
    void OrdenarPorClique(int coluna);
    int ColunaOrdenada() const { return m_coluna; }
    bool OrdemCrescente() const { return m_crescente; }

    // The comparison of two keys of one column (a strict weak order).
    static int Comparar(const QString& a, const QString& b, TEstiloOrdenacao estilo, bool diferenciarMaiusculas,
                        const TComparacaoTextos& propria = {});
    // The new order of rows given their keys (one list of column texts per
    // row): entry i is the old position of the row that goes to position i.
    static QList<int> OrdemLinhas(const QList<QStringList>& chaves, const QList<TEstiloOrdenacao>& estilos,
                                  bool crescente, bool diferenciarMaiusculas, const TComparacaoTextos& propria = {});

private:
    void CliqueCabecalho(int coluna);

    QList<TEstiloOrdenacao> m_estilos;
    int m_coluna = -1;
    bool m_crescente = true;
};
