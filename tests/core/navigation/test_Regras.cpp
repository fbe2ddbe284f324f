// The enabling rules of the main window: tab x node kind x icon -> pop-up
// items, actions, "&Editar" movement items and the frame's commands; every
// command shown but disabled says why.

#include <gtest/gtest.h>

#include <QStringList>

#include "BancoTeste.h"
#include "CadastroTeste.h"
#include "navigation/UnArvore.h"
#include "navigation/unRegrasPrincipal.h"

namespace {

using A = TAbaPrincipal;

// Visible items in order; "-" in front marks a visible but disabled one.
QString Descrever(const QList<QPair<QString, TEstadoComando>>& itens)
{
    QStringList partes;
    for (const auto& [nome, estado] : itens) {
        if (estado.Visivel)
            partes << (estado.Habilitado ? nome : QLatin1Char('-') + nome);
        else
            EXPECT_FALSE(estado.Habilitado) << nome.toStdString() << " hidden but enabled";
        if (estado.Visivel && !estado.Habilitado)
            EXPECT_FALSE(estado.Motivo.isEmpty()) << nome.toStdString() << " disabled without a reason";
        if (estado.Habilitado)
            EXPECT_TRUE(estado.Motivo.isEmpty()) << nome.toStdString() << " enabled with a reason";
    }
    return partes.join(QLatin1Char(' '));
}

QString Popup(const TRegrasSelecao& r)
{
    return Descrever({{"Novo", r.PopNovo},
                      {"Novo>Empresa", r.PopNovoEmpresa},
                      {"Novo>Trabalhador", r.PopNovoTrabalhador},
                      {"Alterar", r.PopAlterar},
                      {"Excluir", r.PopExcluir},
                      {"ImprimirGuia", r.PopImprimirGuia},
                      {"Marcar", r.PopMarcar},
                      {"Desmarcar", r.PopDesmarcar},
                      {"Retirar", r.PopRetirar},
                      {"Simulacao", r.PopSimulacao},
                      {"Localizar", r.PopLocalizar}});
}

QString Editar(const TRegrasSelecao& r)
{
    return Descrever({{"Marcar", r.EdMarcar},
                      {"Desmarcar", r.EdDesmarcar},
                      {"Retirar", r.EdRetirar},
                      {"Simulacao", r.EdSimulacao}});
}

QString Acoes(const TRegrasSelecao& r)
{
    // Always shown: only the enabled ones are named (Descrever checks the reasons).
    Descrever({{"Novo", r.Novo},
               {"Empresa", r.Empresa},
               {"Trabalhador", r.Trabalhador},
               {"Alterar", r.Alterar},
               {"Excluir", r.Excluir}});
    QStringList partes;
    for (const auto& [nome, estado] : QList<QPair<QString, TEstadoComando>>{{"Novo", r.Novo},
                                                                            {"Empresa", r.Empresa},
                                                                            {"Trabalhador", r.Trabalhador},
                                                                            {"Alterar", r.Alterar},
                                                                            {"Excluir", r.Excluir}})
        if (estado.Habilitado)
            partes << nome;
    return partes.join(QLatin1Char(' '));
}

QString Frame(const TRegrasSelecao& r)
{
    QStringList partes;
    for (const auto& [nome, ligado] : QList<QPair<QString, bool>>{{"Alterar", r.Frame.Alterar},
                                                                  {"Excluir", r.Frame.Excluir},
                                                                  {"Novo", r.Frame.Novo},
                                                                  {"Ocorrencia", r.Frame.Ocorrencia}})
        if (ligado)
            partes << nome;
    return partes.join(QLatin1Char(' '));
}

struct Caso {
    const char* Nome;
    TSituacaoSelecao Situacao;
    const char* Popup;
    const char* Acoes;
    const char* Editar;
    const char* Frame;
};

// Situation: tab, level, icon, some link/change free, some participating, some closed, employer has entries.
TSituacaoSelecao S(A aba, int nivel, int icone, bool livre = false, bool participando = false, bool fechado = false,
                   bool trabalhadores = false)
{
    return TSituacaoSelecao{aba, nivel, icone, livre, participando, fechado, trabalhadores};
}

constexpr int R = NivelArvore::Raiz;
constexpr int E = NivelArvore::Empresa;
constexpr int V = NivelArvore::Vinculo;
constexpr int C = NivelArvore::Alteracao;

const Caso Casos[] = {
    // ---- Register tab --------------------------------------------------------------------------
    {"cadastro raiz", S(A::Cadastro, R, 0, true, true, true), "Novo Novo>Empresa Alterar -Excluir Localizar",
     "Novo Empresa Alterar", "-Marcar -Desmarcar -Retirar -Simulacao", "Alterar Novo"},
    {"cadastro empresa livre", S(A::Cadastro, E, 1, true, false, false, true),
     "Novo Novo>Trabalhador Alterar Excluir Localizar", "Novo Trabalhador Alterar Excluir",
     "-Marcar -Desmarcar -Retirar -Simulacao", "Alterar Excluir Novo"},
    {"cadastro empresa participando", S(A::Cadastro, E, 9, false, true, false, true),
     "Novo Novo>Trabalhador Alterar Excluir Localizar", "Novo Trabalhador Alterar Excluir",
     "-Marcar -Desmarcar -Retirar -Simulacao", "Alterar Excluir Novo"},
    {"cadastro empresa encerrada", S(A::Cadastro, E, 24, false, false, true, true),
     "Novo Novo>Trabalhador -Alterar Excluir Localizar", "Novo Trabalhador Excluir",
     "-Marcar -Desmarcar -Retirar -Simulacao", "Excluir Novo"},
    {"cadastro vinculo livre", S(A::Cadastro, V, 3), "-Novo Alterar Excluir -ImprimirGuia Localizar",
     "Novo Alterar Excluir", "-Marcar -Desmarcar -Retirar -Simulacao", "Alterar Excluir Ocorrencia"},
    {"cadastro vinculo participando", S(A::Cadastro, V, 11), "-Novo Alterar Excluir -ImprimirGuia Localizar",
     "Novo Alterar Excluir", "-Marcar -Desmarcar -Retirar -Simulacao", "Alterar Excluir Ocorrencia"},
    {"cadastro vinculo fechado", S(A::Cadastro, V, 23), "-Novo -Alterar Excluir -ImprimirGuia Localizar",
     "Novo Excluir", "-Marcar -Desmarcar -Retirar -Simulacao", "Excluir"},
    {"cadastro vinculo guia processada", S(A::Cadastro, V, 25), "-Novo -Alterar Excluir ImprimirGuia Localizar",
     "Novo Excluir", "-Marcar -Desmarcar -Retirar -Simulacao", "Excluir"},

    // ---- Movement tab: the root ------------------------------------------------------------------
    {"movimento raiz sem vinculos", S(A::Movimento, R, 0), "-Marcar -Retirar -Simulacao Localizar", "",
     "-Marcar -Desmarcar -Retirar -Simulacao", ""},
    {"movimento raiz so livres", S(A::Movimento, R, 0, true), "Marcar -Retirar -Simulacao Localizar", "",
     "Marcar -Desmarcar -Retirar -Simulacao", ""},
    {"movimento raiz todos os estados", S(A::Movimento, R, 0, true, true, true),
     "Marcar Desmarcar Retirar Simulacao Localizar", "", "Marcar Desmarcar Retirar Simulacao", ""},
    {"movimento raiz nenhum livre", S(A::Movimento, R, 0, false, true, false),
     "-Marcar Desmarcar -Retirar Simulacao Localizar", "", "-Marcar Desmarcar -Retirar Simulacao", ""},

    // ---- Movement tab: employers --------------------------------------------------------------------
    {"movimento empresa participando com fechado", S(A::Movimento, E, 9, true, true, true, true),
     "Desmarcar Retirar Simulacao Localizar", "", "Desmarcar Retirar Simulacao", ""},
    {"movimento empresa participando sem fechado", S(A::Movimento, E, 9, true, true, false, true),
     "Desmarcar -Retirar Simulacao Localizar", "", "Desmarcar -Retirar Simulacao", ""},
    {"movimento empresa livre com fechado", S(A::Movimento, E, 1, true, false, true, true),
     "Marcar Retirar Localizar", "", "-Marcar Retirar -Simulacao", ""},
    {"movimento empresa livre sem fechado", S(A::Movimento, E, 1, true, false, false, true),
     "Marcar -Retirar Localizar", "", "Marcar -Retirar -Simulacao", ""},
    {"movimento empresa sem vinculos", S(A::Movimento, E, 1), "-Marcar -Retirar Localizar", "",
     "-Marcar -Retirar -Simulacao", ""},
    {"movimento empresa encerrada", S(A::Movimento, E, 24, false, false, true, true),
     "-Marcar Retirar Localizar", "", "-Marcar Retirar -Simulacao", ""},

    // ---- Movement tab: links and changes ---------------------------------------------------------------
    {"movimento vinculo livre", S(A::Movimento, V, 3), "Marcar -Retirar Localizar", "",
     "Marcar -Retirar -Simulacao", "Novo"},
    {"movimento vinculo participando", S(A::Movimento, V, 11), "Desmarcar -Retirar Simulacao Localizar", "",
     "Desmarcar -Retirar Simulacao", "Novo"},
    {"movimento vinculo fechado", S(A::Movimento, V, 23), "-Marcar Retirar Localizar", "",
     "-Marcar Retirar -Simulacao", ""},
    {"movimento vinculo guia processada", S(A::Movimento, V, 25), "-Marcar Retirar Localizar", "",
     "-Marcar Retirar -Simulacao", ""},
    {"movimento alteracao pendente", S(A::Movimento, C, 16), "-Marcar -Retirar -Localizar", "",
     "-Marcar -Retirar -Simulacao", "Novo"},
};

void PrintTo(const Caso& caso, std::ostream* saida)
{
    *saida << caso.Nome;
}

class RegrasPorCaso : public ::testing::TestWithParam<Caso> {};

TEST_P(RegrasPorCaso, PopupAcoesEditarEFrame)
{
    const Caso& c = GetParam();
    const TRegrasSelecao r = CalcularRegras(c.Situacao);
    EXPECT_EQ(Popup(r), QString::fromUtf8(c.Popup));
    EXPECT_EQ(Acoes(r), QString::fromUtf8(c.Acoes));
    EXPECT_EQ(Editar(r), QString::fromUtf8(c.Editar));
    EXPECT_EQ(Frame(r), QString::fromUtf8(c.Frame));
}

INSTANTIATE_TEST_SUITE_P(Tabela, RegrasPorCaso, ::testing::ValuesIn(Casos),
                         [](const ::testing::TestParamInfo<Caso>& info) {
                             QString nome = QString::fromUtf8(info.param.Nome);
                             nome.replace(QLatin1Char(' '), QLatin1Char('_'));
                             return nome.toStdString();
                         });

// A closed record's frame says why it cannot be altered and what undoes it;
// an open one carries no reason.
TEST(Regras, RegistroFechadoDizPorQue)
{
    const struct {
        TSituacaoSelecao Situacao;
        bool Fechado;
    } casos[] = {
        {S(A::Cadastro, E, 24, false, false, true, true), true}, {S(A::Cadastro, V, 23), true},
        {S(A::Cadastro, V, 25), true},  {S(A::Movimento, V, 23), true},
        {S(A::Cadastro, E, 1, true, false, false, true), false}, {S(A::Cadastro, V, 11), false},
        {S(A::Movimento, V, 3), false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Situacao.Icone);
        const TRegrasSelecao r = CalcularRegras(caso.Situacao);
        if (caso.Fechado) {
            EXPECT_TRUE(r.Frame.Motivo.contains(QStringLiteral("Retirar Fechamento"))) << r.Frame.Motivo.toStdString();
            if (caso.Situacao.Aba == A::Cadastro)
                EXPECT_EQ(r.Alterar.Motivo, r.Frame.Motivo);
        } else {
            EXPECT_TRUE(r.Frame.Motivo.isEmpty());
        }
    }
    // The movement commands on the register tab point to the other tab.
    EXPECT_EQ(CalcularRegras(S(A::Cadastro, V, 3)).EdMarcar.Motivo, QStringLiteral("Disponível na aba Movimento."));
    EXPECT_EQ(CalcularRegras(S(A::Movimento, V, 3)).Alterar.Motivo, QStringLiteral("Disponível na aba Cadastro."));
}

TEST(Regras, SemSelecaoNadaEOferecido)
{
    for (A aba : {A::Cadastro, A::Movimento}) {
        const TRegrasSelecao r = CalcularRegras(S(aba, NivelArvore::Nenhum, 0, true, true, true, true));
        EXPECT_EQ(Popup(r), QString());
        EXPECT_EQ(Acoes(r), QString());
        EXPECT_EQ(Editar(r), QString());
    }
}

// The counts come from the right scope: the root looks at the whole tree, an
// employer at its own links only.
TEST(Regras, SituacaoContaNoEscopoDoNo)
{
    using namespace Inscricoes;
    BancoTeste banco;
    Cadastro c(banco);
    c.Empresa(1, Escritorio, "ESCRITORIO", "R");
    c.Empresa(1, Alfa, "ALFA", "E");
    c.Empresa(1, Beta, "BETA", "E");
    c.Empresa(1, Gama, "GAMA", "E");
    c.Empregado(12345678919, "ANA");
    c.Empregado(12345678927, "BIA");
    c.Vinculo({1, Alfa, 12345678919, 1, "2020-01-02"}, 2);
    c.Vinculo({1, Beta, 12345678927, 1, "2020-01-02"}, 0);

    TArvore arvore;
    ASSERT_TRUE(arvore.Montar());
    auto noDe = [&arvore](const QString& texto) {
        for (int i = 0; i < arvore.QuantidadeEntradas(); ++i)
            if (arvore.Entrada(i)->Texto == texto)
                return arvore.Entrada(i)->No;
        return 0;
    };

    const TSituacaoSelecao raiz = SituacaoSelecao(arvore, noDe("ESCRITORIO"), A::Movimento);
    EXPECT_EQ(raiz.Nivel, NivelArvore::Raiz);
    EXPECT_TRUE(raiz.AlgumLivre);
    EXPECT_TRUE(raiz.AlgumFechado);
    EXPECT_FALSE(raiz.AlgumParticipando);

    const TSituacaoSelecao alfa = SituacaoSelecao(arvore, noDe("ALFA"), A::Movimento);
    EXPECT_EQ(alfa.Nivel, NivelArvore::Empresa);
    EXPECT_EQ(alfa.Icone, IconeArvore::EmpresaEncerrada);
    EXPECT_TRUE(alfa.AlgumFechado);
    EXPECT_FALSE(alfa.AlgumLivre);
    EXPECT_TRUE(alfa.TemTrabalhadores);

    const TSituacaoSelecao beta = SituacaoSelecao(arvore, noDe("BETA"), A::Movimento);
    EXPECT_FALSE(beta.AlgumFechado);
    EXPECT_TRUE(beta.AlgumLivre);

    const TSituacaoSelecao gama = SituacaoSelecao(arvore, noDe("GAMA"), A::Movimento);
    EXPECT_FALSE(gama.TemTrabalhadores);

    const TSituacaoSelecao ana = SituacaoSelecao(arvore, noDe("ANA"), A::Cadastro);
    EXPECT_EQ(ana.Nivel, NivelArvore::Vinculo);
    EXPECT_EQ(ana.Icone, IconeArvore::VinculoFechado);

    EXPECT_EQ(SituacaoSelecao(arvore, 999999, A::Cadastro).Nivel, NivelArvore::Nenhum);
}

}  // namespace
