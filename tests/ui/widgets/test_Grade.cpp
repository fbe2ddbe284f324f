// The sortable grid: its comparison must be a strict weak order for every
// style (std::sort is undefined otherwise), equal keys keep their previous
// order, and the header click sorts and flips the direction.

#include <gtest/gtest.h>

#include <QHeaderView>

#include "uSortStringGrid.h"

namespace {

using Estilo = TEstiloOrdenacao;

bool Menor(const QString& a, const QString& b, Estilo estilo)
{
    return TSortStringGrid::Comparar(a, b, estilo, false) < 0;
}

struct Amostra {
    const char* nome;
    Estilo estilo;
    QStringList chaves;
};

}  // namespace

// Irreflexive, asymmetric, transitive, and "neither is less" is transitive
// too; texts that are not numbers, dates or times are where a careless
// comparison breaks these.
TEST(GradeOrdenacao, ComparacaoEhOrdemFracaEstrita)
{
    const QList<Amostra> amostras = {
        {"numerica", Estilo::Numerica, {"1.234,56", "999,00", "10", "2", "x", "", "abc", "-5", "2,0", "1.0"}},
        {"data", Estilo::DataHora,
         {"01/02/2024", "31/12/2023 10:00", "31/12/2023", "lixo", "", "01/02/2024 00:00:01", "32/01/2024"}},
        {"hora", Estilo::Hora, {"10:00", "09:59:59", "x", "", "23:00", "25:00", "10:00:00"}},
        {"alfabetica", Estilo::Alfabetica, {"b", "B", "á", "a", "", "Z", "ação", "acao"}},
    };
    for (const Amostra& amostra : amostras) {
        SCOPED_TRACE(amostra.nome);
        const QStringList& k = amostra.chaves;
        for (const QString& a : k) {
            EXPECT_FALSE(Menor(a, a, amostra.estilo)) << a.toStdString();
            for (const QString& b : k) {
                if (Menor(a, b, amostra.estilo)) {
                    EXPECT_FALSE(Menor(b, a, amostra.estilo)) << a.toStdString() << " " << b.toStdString();
                }
                for (const QString& c : k) {
                    if (Menor(a, b, amostra.estilo) && Menor(b, c, amostra.estilo)) {
                        EXPECT_TRUE(Menor(a, c, amostra.estilo)) << a.toStdString() << b.toStdString() << c.toStdString();
                    }
                    auto equivalentes = [&](const QString& x, const QString& y) {
                        return !Menor(x, y, amostra.estilo) && !Menor(y, x, amostra.estilo);
                    };
                    if (equivalentes(a, b) && equivalentes(b, c)) {
                        EXPECT_TRUE(equivalentes(a, c)) << a.toStdString() << b.toStdString() << c.toStdString();
                    }
                }
            }
        }
    }
}

TEST(GradeOrdenacao, OrdemDasLinhas)
{
    struct Caso {
        const char* nome;
        QList<QStringList> chaves;
        QList<Estilo> estilos;
        bool crescente;
        QList<int> esperada;  // old positions, in the new order
    };
    const QList<Caso> casos = {
        {"milhar antes da virgula", {{"1.234,56"}, {"999,00"}}, {Estilo::Numerica}, true, {1, 0}},
        {"textos depois dos numeros, empates na ordem anterior",
         {{"10"}, {"x"}, {"2"}, {"y"}, {"1"}, {"x"}}, {Estilo::Numerica}, true, {4, 2, 0, 1, 3, 5}},
        {"decrescente inverte, empates seguem na ordem anterior",
         {{"10"}, {"x"}, {"2"}, {"y"}, {"1"}, {"x"}}, {Estilo::Numerica}, false, {1, 3, 5, 0, 2, 4}},
        {"maiusculas e minusculas empatam", {{"b"}, {"A"}, {"a"}, {"B"}}, {Estilo::Alfabetica}, true, {1, 2, 0, 3}},
        {"datas pelo calendario", {{"31/12/2023"}, {"01/02/2024"}, {"15/01/2024"}}, {Estilo::DataHora}, true,
         {0, 2, 1}},
        {"horas, o que nao e hora depois", {{"10:00"}, {"x"}, {"09:30"}}, {Estilo::Hora}, true, {2, 0, 1}},
        {"varias colunas, cada uma pelo seu estilo", {{"a", "10"}, {"a", "9"}, {"A", "9"}},
         {Estilo::Alfabetica, Estilo::Numerica}, true, {1, 2, 0}},
        {"chave com data e hora em varias colunas vira texto", {{"02/01/2024", "a"}, {"01/02/2024", "a"}},
         {Estilo::DataHora, Estilo::Alfabetica}, true, {1, 0}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(TSortStringGrid::OrdemLinhas(caso.chaves, caso.estilos, caso.crescente, false), caso.esperada);
    }
}

TEST(GradeOrdenacao, ComparacaoPropriaDaTela)
{
    // By length, as a screen might.
    const TComparacaoTextos porTamanho = [](const QString& a, const QString& b) {
        return static_cast<int>(a.size() - b.size());
    };
    EXPECT_EQ(TSortStringGrid::OrdemLinhas({{"ccc"}, {"a"}, {"bb"}, {"d"}}, {Estilo::Personalizada}, true, false,
                                           porTamanho),
              (QList<int>{1, 3, 2, 0}));
}

namespace {

QStringList Coluna(const TSortStringGrid& grade, int coluna)
{
    QStringList textos;
    for (int linha = 0; linha < grade.rowCount(); ++linha)
        textos << grade.Celula(coluna, linha);
    return textos;
}

void Preencher(TSortStringGrid& grade, const QList<QStringList>& linhas)
{
    grade.setColumnCount(linhas.first().size());
    grade.setRowCount(linhas.size());
    for (int linha = 0; linha < linhas.size(); ++linha)
        for (int coluna = 0; coluna < linhas.at(linha).size(); ++coluna)
            grade.DefinirCelula(coluna, linha, linhas.at(linha).at(coluna));
}

}  // namespace

TEST(GradeOrdenacao, EmpatesNaoSeMexemEmOrdenacoesRepetidas)
{
    TSortStringGrid grade;
    Preencher(grade, {{"1", "a"}, {"2", "b"}, {"1", "c"}, {"2", "d"}, {"1", "e"}});
    grade.DefinirEstilo(0, Estilo::Numerica);
    for (int vez = 0; vez < 3; ++vez) {
        grade.Ordenar({0}, true);
        EXPECT_EQ(Coluna(grade, 1), (QStringList{"a", "c", "e", "b", "d"})) << "vez " << vez;
    }
}

TEST(GradeOrdenacao, CliqueNoCabecalhoOrdenaEInverteERodapeFica)
{
    TSortStringGrid grade;
    Preencher(grade, {{"b", "2"}, {"c", "10"}, {"a", "1"}, {"Total", "13"}});
    grade.LinhasRodape = 1;
    grade.DefinirEstilo(1, Estilo::Numerica);

    emit grade.horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(Coluna(grade, 0), (QStringList{"a", "b", "c", "Total"}));
    EXPECT_TRUE(grade.OrdemCrescente());

    emit grade.horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(Coluna(grade, 0), (QStringList{"c", "b", "a", "Total"}));
    EXPECT_FALSE(grade.OrdemCrescente());

    // Another column starts ascending again.
    emit grade.horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(Coluna(grade, 0), (QStringList{"a", "b", "c", "Total"}));

    // A screen may take the click over; the grid then leaves the rows alone.
    int colunaRecebida = -1;
    grade.AoClicarCabecalho = [&](int coluna) { colunaRecebida = coluna; };
    emit grade.horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(colunaRecebida, 1);
    EXPECT_EQ(Coluna(grade, 0), (QStringList{"a", "b", "c", "Total"}));
}
