#include "uSortStringGrid.h"

#include <QCollator>
#include <QDateTime>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <optional>

namespace {

std::optional<double> LerNumero(QString texto)
{
    texto.remove(QLatin1Char('.'));
    texto.remove(QLatin1Char(','));
    bool ok = false;
    const double valor = texto.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(valor) : std::nullopt;
}

std::optional<QDateTime> LerDataHora(const QString& texto)
{
    const QString limpo = texto.trimmed();
    for (const char* formato : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"}) {
        const QDateTime momento = QDateTime::fromString(limpo, QLatin1String(formato));
        if (momento.isValid())
            return momento;
    }
    return std::nullopt;
}

std::optional<QTime> LerHora(const QString& texto)
{
    const QString limpo = texto.trimmed();
    for (const char* formato : {"HH:mm:ss", "HH:mm"}) {
        const QTime hora = QTime::fromString(limpo, QLatin1String(formato));
        if (hora.isValid())
            return hora;
    }
    return std::nullopt;
}

template <typename T>
int TresVias(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Values that read compare by value; all texts that do not read form one
// class placed after them. Every comparison is then consistent.
template <typename T>
int CompararLidos(const std::optional<T>& a, const std::optional<T>& b)
{
    if (a && b)
        return TresVias(*a, *b);
    if (a)
        return -1;
    if (b)
        return 1;
    return 0;
}

int Alfabetica(const QString& a, const QString& b, bool diferenciar)
{
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Portuguese, QLocale::Brazil)};
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    const int ordem = diferenciar ? collator.compare(a, b) : collator.compare(a.toUpper(), b.toUpper());
    return ordem < 0 ? -1 : (ordem > 0 ? 1 : 0);
}

}  // namespace

TSortStringGrid::TSortStringGrid(QWidget* pai) : QTableWidget(pai)
{
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->setVisible(false);
    // Tab leaves the grid for the next field, as from any field; the arrows
    // move through the rows.
    setTabKeyNavigation(false);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TSortStringGrid::CliqueCabecalho);
}

void TSortStringGrid::DefinirEstilo(int coluna, TEstiloOrdenacao estilo)
{
    while (m_estilos.size() <= coluna)
        m_estilos.append(TEstiloOrdenacao::Alfabetica);
    m_estilos[coluna] = estilo;
}

TEstiloOrdenacao TSortStringGrid::Estilo(int coluna) const
{
    return m_estilos.value(coluna, TEstiloOrdenacao::Alfabetica);
}

QString TSortStringGrid::Celula(int coluna, int linha) const
{
    const QTableWidgetItem* celula = item(linha, coluna);
    return celula ? celula->text() : QString();
}

void TSortStringGrid::DefinirCelula(int coluna, int linha, const QString& texto)
{
    if (QTableWidgetItem* celula = item(linha, coluna))
        celula->setText(texto);
    else
        setItem(linha, coluna, new QTableWidgetItem(texto));
}

void TSortStringGrid::DefinirCaixa(int coluna, int linha)
{
    auto* caixa = new QTableWidgetItem;
    caixa->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    caixa->setCheckState(Qt::Unchecked);
    setItem(linha, coluna, caixa);
}

int TSortStringGrid::Comparar(const QString& a, const QString& b, TEstiloOrdenacao estilo, bool diferenciarMaiusculas,
                              const TComparacaoTextos& propria)
{
    switch (estilo) {
    case TEstiloOrdenacao::Numerica:
        return CompararLidos(LerNumero(a), LerNumero(b));
    case TEstiloOrdenacao::DataHora:
        return CompararLidos(LerDataHora(a), LerDataHora(b));
    case TEstiloOrdenacao::Hora:
        return CompararLidos(LerHora(a), LerHora(b));
    case TEstiloOrdenacao::Personalizada:
        if (propria) {
            const int ordem = propria(a, b);
            return ordem < 0 ? -1 : (ordem > 0 ? 1 : 0);
        }
        break;
    case TEstiloOrdenacao::Alfabetica:
        break;
    }
    return Alfabetica(a, b, diferenciarMaiusculas);
}

QList<int> TSortStringGrid::OrdemLinhas(const QList<QStringList>& chaves, const QList<TEstiloOrdenacao>& estilos,
                                        bool crescente, bool diferenciarMaiusculas, const TComparacaoTextos& propria)
{
    // A key of several columns that holds a date-and-time is compared as one
    // text; otherwise column by column, each by its own style.
    const bool comoTexto = estilos.size() > 1 && estilos.contains(TEstiloOrdenacao::DataHora);
    auto comparar = [&](const QStringList& a, const QStringList& b) {
        if (comoTexto)
            return Alfabetica(a.join(QString()), b.join(QString()), diferenciarMaiusculas);
        for (int i = 0; i < estilos.size(); ++i) {
            const int ordem = Comparar(a.value(i), b.value(i), estilos.at(i), diferenciarMaiusculas, propria);
            if (ordem != 0)
                return ordem;
        }
        return 0;
    };

    QList<int> ordem(chaves.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    // Ties fall back on the position before the sort, in both directions.
    std::sort(ordem.begin(), ordem.end(), [&](int x, int y) {
        int resultado = comparar(chaves.at(x), chaves.at(y));
        if (!crescente)
            resultado = -resultado;
        return resultado != 0 ? resultado < 0 : x < y;
    });
    return ordem;
}

void TSortStringGrid::Ordenar(const QList<int>& colunas, bool crescente)
{
    const int quantidade = rowCount() - LinhasRodape;
    if (quantidade < 2 || colunas.isEmpty())
        return;
    QList<TEstiloOrdenacao> estilos;
    for (int coluna : colunas)
        estilos.append(Estilo(coluna));
    QList<QStringList> chaves;
    for (int linha = 0; linha < quantidade; ++linha) {
        QStringList chave;
        for (int coluna : colunas)
            chave.append(Celula(coluna, linha));
        chaves.append(chave);
    }
    const QList<int> ordem = OrdemLinhas(chaves, estilos, crescente, DiferenciarMaiusculas, ComparacaoPropria);

    // Take every item out, then put the rows back in their new places.
    QList<QList<QTableWidgetItem*>> linhas;
    for (int linha = 0; linha < quantidade; ++linha) {
        QList<QTableWidgetItem*> celulas;
        for (int coluna = 0; coluna < columnCount(); ++coluna)
            celulas.append(takeItem(linha, coluna));
        linhas.append(celulas);
    }
    for (int destino = 0; destino < quantidade; ++destino) {
        const QList<QTableWidgetItem*>& celulas = linhas.at(ordem.at(destino));
        for (int coluna = 0; coluna < celulas.size(); ++coluna) {
            if (celulas.at(coluna))
                setItem(destino, coluna, celulas.at(coluna));
        }
    }
}

void TSortStringGrid::OrdenarPorClique(int coluna)
{
    m_crescente = coluna == m_coluna ? !m_crescente : true;
    m_coluna = coluna;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(coluna, m_crescente ? Qt::AscendingOrder : Qt::DescendingOrder);
    Ordenar({coluna}, m_crescente);
}

void TSortStringGrid::CliqueCabecalho(int coluna)
{
    if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)
        return;
    if (AoClicarCabecalho) {
        AoClicarCabecalho(coluna);
        return;
    }
    if (OrdenarAoClicar)
        OrdenarPorClique(coluna);
}
