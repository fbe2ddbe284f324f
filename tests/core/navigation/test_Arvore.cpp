// The navigation tree's model over a small register.

#include <gtest/gtest.h>

#include <QMap>

#include "BancoTeste.h"
#include "CadastroTeste.h"
#include "GuiasTeste.h"
#include "base/unSistema.h"
#include "navigation/UnArvore.h"
#include "reports/unConsultas.h"

namespace {

using namespace Inscricoes;

constexpr qint64 PisAna = 12345678919;
constexpr qint64 PisBia = 12345678927;
constexpr qint64 PisCaio = 12345678935;
constexpr qint64 PisDora = 12345678943;

const ChaveVinculo AnaAlfa1{1, Alfa, PisAna, 1, QStringLiteral("2020-01-02")};
const ChaveVinculo AnaAlfa2{1, Alfa, PisAna, 1, QStringLiteral("2021-06-01")};
const ChaveVinculo BiaAlfa{1, Alfa, PisBia, 1, QStringLiteral("2019-03-04")};
const ChaveVinculo CaioBeta{1, Beta, PisCaio, 1, QStringLiteral("2018-01-01")};
const ChaveVinculo DoraBeta{1, Beta, PisDora, 1, QStringLiteral("2018-01-01")};
const ChaveVinculo AnaDelta{2, Delta, PisAna, 1, QStringLiteral("2017-02-03")};

// The register every test here starts from:
//   ESCRITORIO (responsible only)
//   ALFA: Ana twice (each link with two accounts, the first with a pending name change), Bia participating
//   BETA: Caio closed, Dora processed
//   DELTA (CEI): Ana with two accounts, each with a pending name change
//   GAMA: no links
void MontarCadastro(BancoTeste& banco)
{
    Cadastro c(banco);
    c.Empresa(1, Escritorio, QStringLiteral("ESCRITORIO"), QStringLiteral("R"));
    c.Empresa(1, Alfa, QStringLiteral("ALFA"), QStringLiteral("E"));
    c.Empresa(1, Beta, QStringLiteral("BETA"), QStringLiteral("E"));
    c.Empresa(2, Delta, QStringLiteral("DELTA"), QStringLiteral("E"));
    c.Empresa(1, Gama, QStringLiteral("GAMA"), QStringLiteral("E"));
    c.Empregado(PisAna, QStringLiteral("Ana d'Ávila"));
    c.Empregado(PisBia, QStringLiteral("BIA"));
    c.Empregado(PisCaio, QStringLiteral("CAIO"));
    c.Empregado(PisDora, QStringLiteral("DORA"));
    c.Vinculo(AnaAlfa1, 0);
    c.Vinculo(AnaAlfa2, 0);
    c.Vinculo(BiaAlfa, 1, QStringLiteral("S"));
    c.Vinculo(CaioBeta, 2);
    c.Vinculo(DoraBeta, 3);
    c.Vinculo(AnaDelta, 0);
    // The accounts of Ana's two links at ALFA share their situations, so
    // ordering by name and situation alone would interleave the two links.
    c.Conta(AnaAlfa1, 11, QStringLiteral("ANA DAVILA"), 0, 0, 1);
    c.Conta(AnaAlfa1, 12, QStringLiteral("ANA D AVILA"), 1, 0, 1);
    c.Conta(AnaAlfa2, 13, QStringLiteral("ANA DAVILA"), 0, 0, 1);
    c.Conta(AnaAlfa2, 14, QStringLiteral("ANA DAVILA"), 1, 0, 1);
    c.Alteracao(AnaAlfa1, 12, QStringLiteral("N"));
    c.Conta(DoraBeta, 31, QStringLiteral("DORA"), 0, 2, 1);
    c.Conta(AnaDelta, 21, QStringLiteral("ANA B"), 0, 1, 1);
    c.Conta(AnaDelta, 22, QStringLiteral("ANA C"), 1, 1, 1);
    c.Conta(AnaDelta, 23, QStringLiteral("ANA D"), 2, 1, 1);
    c.Alteracao(AnaDelta, 21, QStringLiteral("N"));
    c.Alteracao(AnaDelta, 22, QStringLiteral("N"));
    c.Alteracao(AnaDelta, 23, QStringLiteral("S"));       // confirmed: not shown
    c.Alteracao(AnaDelta, 23, QStringLiteral("N"), 405);  // another kind: not shown
    c.Alteracao(AnaDelta, 99, QStringLiteral("N"));       // no such account: not shown
}

// One line per entry: kind, text, icon, state, parent's text.
QStringList Descrever(const TArvore& arvore)
{
    QStringList linhas;
    for (int i = 0; i < arvore.QuantidadeEntradas(); ++i) {
        const EntradaArvore* e = arvore.Entrada(i);
        const EntradaArvore* pai = arvore.EntradaDoNo(e->Pai);
        linhas << QStringLiteral("%1 %2 [%3] s%4 <%5>")
                      .arg(e->Tipo, e->Texto)
                      .arg(e->Icone)
                      .arg(e->Situacao)
                      .arg(pai ? pai->Texto : QString());
    }
    return linhas;
}

TDateTime Data(const QString& iso)
{
    return Datas::DeQDate(QDate::fromString(iso, Qt::ISODate));
}

int No(TArvore& arvore, int indice)
{
    return arvore.Entrada(indice)->No;
}

class ArvoreNavegacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        MontarCadastro(banco);
        ASSERT_TRUE(arvore.Montar());
    }

    BancoTeste banco;
    TArvore arvore;
};

}  // namespace

TEST_F(ArvoreNavegacao, MontarDaRaizEmpresasVinculosEAlteracoesComSeusIcones)
{
    const QStringList esperado = {
        QStringLiteral("R ESCRITORIO [0] s0 <>"),
        QStringLiteral("E ALFA [9] s1 <ESCRITORIO>"),
        QStringLiteral("F Ana d'Ávila [3] s0 <ALFA>"),
        QStringLiteral("C ANA D AVILA [16] s0 <Ana d'Ávila>"),
        QStringLiteral("F Ana d'Ávila [3] s0 <ALFA>"),
        QStringLiteral("F BIA [11] s1 <ALFA>"),
        QStringLiteral("E BETA [24] s2 <ESCRITORIO>"),
        QStringLiteral("F CAIO [23] s2 <BETA>"),
        QStringLiteral("F DORA [25] s3 <BETA>"),
        QStringLiteral("E DELTA [1] s0 <ESCRITORIO>"),
        QStringLiteral("F Ana d'Ávila [3] s0 <DELTA>"),
        QStringLiteral("C ANA B [16] s0 <Ana d'Ávila>"),
        QStringLiteral("C ANA C [16] s0 <Ana d'Ávila>"),
        QStringLiteral("E GAMA [1] s0 <ESCRITORIO>"),
    };
    EXPECT_EQ(Descrever(arvore), esperado);
    // Each change hangs under its own link.
    EXPECT_EQ(arvore.Entrada(3)->Pai, No(arvore, 2));
    EXPECT_EQ(arvore.Entrada(11)->Pai, No(arvore, 10));
    EXPECT_EQ(arvore.Entrada(12)->Pai, No(arvore, 10));
}

TEST_F(ArvoreNavegacao, ValoresDasEntradas)
{
    const EntradaArvore& raiz = *arvore.Entrada(0);
    EXPECT_EQ(raiz.TipoInscricao, 1);
    EXPECT_EQ(raiz.Inscricao, Escritorio);
    EXPECT_EQ(raiz.PIS, 0);
    EXPECT_EQ(raiz.SituacaoConta, -1);

    const EntradaArvore& ana = *arvore.Entrada(2);
    EXPECT_EQ(ana.TipoInscricao, 1);
    EXPECT_EQ(ana.Inscricao, Alfa);
    EXPECT_EQ(ana.PIS, PisAna);
    EXPECT_EQ(ana.Categoria, 1);
    EXPECT_EQ(ana.DataAdmissao, Data(QStringLiteral("2020-01-02")));
    EXPECT_EQ(ana.SituacaoConta, 0);
    EXPECT_FALSE(ana.Revalidar);

    const EntradaArvore& mudanca = *arvore.Entrada(3);  // carries the key of its link
    EXPECT_EQ(mudanca.PIS, PisAna);
    EXPECT_EQ(mudanca.DataAdmissao, Data(QStringLiteral("2020-01-02")));
    EXPECT_EQ(mudanca.SituacaoConta, 1);

    EXPECT_TRUE(arvore.Entrada(5)->Revalidar);         // BIA's link asks for validation
    EXPECT_EQ(arvore.Entrada(5)->SituacaoConta, -1);   // no account
    EXPECT_EQ(arvore.Entrada(8)->SituacaoConta, 0);    // DORA: the worker account's situation
    EXPECT_EQ(arvore.Entrada(6)->SituacaoConta, -1);   // BETA's first row (CAIO) has no account
    EXPECT_EQ(arvore.Entrada(9)->SituacaoConta, 1);    // DELTA: the employer account's situation
    EXPECT_EQ(arvore.Entrada(9)->TipoInscricao, 2);
}

TEST_F(ArvoreNavegacao, Contagens)
{
    EXPECT_EQ(arvore.QuantidadeEntradas(), 14);
    EXPECT_EQ(arvore.ContarTrabalhadores(No(arvore, 1)), 4);   // ALFA: three links and a change
    EXPECT_EQ(arvore.ContarTrabalhadores(No(arvore, 6)), 2);   // BETA
    EXPECT_EQ(arvore.ContarTrabalhadores(No(arvore, 9)), 3);   // DELTA
    EXPECT_EQ(arvore.ContarTrabalhadores(No(arvore, 13)), 0);  // GAMA
    EXPECT_EQ(arvore.ContarTrabalhadores(No(arvore, 0)), 0);

    struct Caso {
        QSet<int> Estados;
        bool Parar;
        int Total;
    };
    const QList<Caso> casos = {
        {{0}, false, 6},  // three links in state 0 and three changes, which count as 0
        {{0}, true, 1},
        {{1}, false, 1},
        {{2, 3}, false, 2},
        {{2, 3}, true, 1},
        {{4}, false, 0},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(arvore.ContarEstados(caso.Estados, caso.Parar), caso.Total);
    }
    EXPECT_EQ(arvore.ContarEstadosEmpresa(No(arvore, 1), {0}), 3);
    EXPECT_EQ(arvore.ContarEstadosEmpresa(No(arvore, 1), {1}), 1);
    EXPECT_EQ(arvore.ContarEstadosEmpresa(No(arvore, 6), {2, 3}), 2);
    EXPECT_EQ(arvore.ContarEstadosEmpresa(No(arvore, 13), {0}), 0);
    EXPECT_EQ(arvore.ContarParticipantes(), 2);  // ALFA and BIA's link
}

TEST_F(ArvoreNavegacao, LocalizacoesTornamAEntradaAtual)
{
    EXPECT_TRUE(arvore.LocalizarEmpresa(Beta));
    EXPECT_EQ(arvore.Atual().Texto, QStringLiteral("BETA"));
    EXPECT_EQ(arvore.IndiceAtual(), 6);
    EXPECT_FALSE(arvore.LocalizarEmpresa(Escritorio));  // the root is not an employer
    EXPECT_EQ(arvore.Atual().Texto, QStringLiteral("BETA"));

    EXPECT_TRUE(arvore.LocalizarTrabalhador(2, Delta));
    EXPECT_EQ(arvore.IndiceAtual(), 10);
    EXPECT_FALSE(arvore.LocalizarTrabalhador(1, Gama));
    EXPECT_FALSE(arvore.LocalizarTrabalhador(1, Delta));  // the type counts

    EXPECT_TRUE(arvore.LocalizarVinculo(1, Alfa, PisAna, 1, Data(QStringLiteral("2021-06-01")), QStringLiteral("F")));
    EXPECT_EQ(arvore.IndiceAtual(), 4);
    EXPECT_TRUE(arvore.LocalizarVinculo(1, Alfa, PisAna, 1, Data(QStringLiteral("2020-01-02")), QStringLiteral("C")));
    EXPECT_EQ(arvore.IndiceAtual(), 3);
    EXPECT_FALSE(arvore.LocalizarVinculo(1, Alfa, PisAna, 2, Data(QStringLiteral("2020-01-02")), QStringLiteral("F")));
    EXPECT_FALSE(arvore.LocalizarVinculo(1, Alfa, PisAna, 1, Data(QStringLiteral("2020-01-03")), QStringLiteral("F")));

    EXPECT_TRUE(arvore.LocalizarNo(No(arvore, 8)));
    EXPECT_EQ(arvore.Atual().Texto, QStringLiteral("DORA"));
    EXPECT_FALSE(arvore.LocalizarNo(0));
    EXPECT_FALSE(arvore.LocalizarNo(987654));
}

TEST_F(ArvoreNavegacao, NomesDaEntradaAtualEmMaiusculas)
{
    ASSERT_TRUE(arvore.LocalizarTrabalhador(2, Delta));
    EXPECT_EQ(arvore.NomeEmpresa(), QStringLiteral("DELTA"));
    EXPECT_EQ(arvore.NomeTrabalhador(), QStringLiteral("ANA D'ÁVILA"));

    ASSERT_TRUE(arvore.LocalizarEmpresa(Gama));
    EXPECT_EQ(arvore.NomeTrabalhador(), QString());  // PIS 0
    arvore.PrimeiraEntrada();
    EXPECT_EQ(arvore.NomeEmpresa(), QStringLiteral("ESCRITORIO"));
}

TEST_F(ArvoreNavegacao, PercorrerAsEntradas)
{
    arvore.PrimeiraEntrada();
    int visitadas = 1;
    while (arvore.ProximaEntrada())
        ++visitadas;
    EXPECT_EQ(visitadas, arvore.QuantidadeEntradas());
    EXPECT_EQ(arvore.Atual().Texto, QStringLiteral("GAMA"));  // the last one stays current

    TArvore vazia;
    for (auto passo : {&TArvore::PrimeiraEntrada}) {
        try {
            (vazia.*passo)();
            ADD_FAILURE() << "an empty tree must refuse";
        } catch (const ENegocio& erro) {
            EXPECT_EQ(erro.Mensagem(), QStringLiteral("Árvore vazia."));
        }
    }
    EXPECT_THROW(vazia.ProximaEntrada(), ENegocio);
}

TEST_F(ArvoreNavegacao, FilhosOrdenadosPeloTexto)
{
    QStringList empresas;
    for (int no : arvore.Filhos(arvore.NoRaiz()))
        empresas << arvore.EntradaDoNo(no)->Texto;
    EXPECT_EQ(empresas, (QStringList{QStringLiteral("ALFA"), QStringLiteral("BETA"), QStringLiteral("DELTA"),
                                     QStringLiteral("GAMA")}));
    EXPECT_EQ(arvore.Filhos(No(arvore, 1)).size(), 3);
    EXPECT_EQ(arvore.NoEmpresaDe(No(arvore, 3)), No(arvore, 1));
    EXPECT_EQ(arvore.NoEmpresaDe(No(arvore, 1)), No(arvore, 1));
    EXPECT_EQ(arvore.NoEmpresaDe(arvore.NoRaiz()), 0);
}

TEST_F(ArvoreNavegacao, IconeDaEmpresaRecalculadoPelosVinculos)
{
    const int alfa = No(arvore, 1);
    const int beta = No(arvore, 6);
    const int delta = No(arvore, 9);

    arvore.DefinirSituacao(No(arvore, 5), 0);  // BIA leaves the movement
    EXPECT_EQ(arvore.EntradaDoNo(No(arvore, 5))->Icone, IconeArvore::Vinculo);
    arvore.AtualizarIconeEmpresa(alfa);
    EXPECT_EQ(arvore.EntradaDoNo(alfa)->Situacao, 0);
    EXPECT_EQ(arvore.EntradaDoNo(alfa)->Icone, IconeArvore::Empresa);

    arvore.DefinirSituacao(No(arvore, 7), 1);  // CAIO marked
    arvore.AtualizarIconeEmpresa(beta);
    EXPECT_EQ(arvore.EntradaDoNo(beta)->Icone, IconeArvore::EmpresaParticipando);
    arvore.DefinirSituacao(No(arvore, 7), 2);
    arvore.AtualizarIconeEmpresa(beta);
    EXPECT_EQ(arvore.EntradaDoNo(beta)->Icone, IconeArvore::EmpresaEncerrada);

    // A pending change has no movement state: DELTA's only link closed closes DELTA.
    arvore.DefinirSituacao(No(arvore, 10), 2);
    EXPECT_EQ(arvore.EntradaDoNo(No(arvore, 10))->Icone, IconeArvore::VinculoFechado);
    arvore.AtualizarIconeEmpresa(delta);
    EXPECT_EQ(arvore.EntradaDoNo(delta)->Situacao, 2);
    EXPECT_EQ(arvore.EntradaDoNo(delta)->Icone, IconeArvore::EmpresaEncerrada);

    // Without links an employer takes no part.
    const int gama = No(arvore, 13);
    arvore.DefinirSituacao(gama, 2);
    arvore.AtualizarIconeEmpresa(gama);
    EXPECT_EQ(arvore.EntradaDoNo(gama)->Icone, IconeArvore::Empresa);
}

TEST_F(ArvoreNavegacao, IncluirNoDeVinculoFicaComSuaEmpresaERenomeiaOMesmoPIS)
{
    EntradaArvore valores;
    valores.TipoInscricao = 1;
    valores.Inscricao = Alfa;
    valores.PIS = PisAna;
    valores.Categoria = 2;
    valores.DataAdmissao = Data(QStringLiteral("2023-01-01"));
    const int novo = arvore.IncluirNo(valores, IconeArvore::Vinculo, No(arvore, 1), QStringLiteral("F"),
                                      QStringLiteral("ALFA"), QStringLiteral("ANA NOVA"));
    EXPECT_EQ(arvore.Entrada(6)->No, novo);  // right after ALFA's entries, before BETA
    EXPECT_EQ(arvore.Entrada(7)->Texto, QStringLiteral("BETA"));
    EXPECT_EQ(arvore.ContarTrabalhadores(No(arvore, 1)), 5);
    // Every link of the same PIS shows the new name; the change keeps the bank's name.
    QStringList nomes;
    for (int i = 0; i < arvore.QuantidadeEntradas(); ++i) {
        if (arvore.Entrada(i)->PIS == PisAna)
            nomes << arvore.Entrada(i)->Tipo + QLatin1Char(' ') + arvore.Entrada(i)->Texto;
    }
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("F ANA NOVA"), QStringLiteral("C ANA D AVILA"),
                                  QStringLiteral("F ANA NOVA"), QStringLiteral("F ANA NOVA"),
                                  QStringLiteral("F ANA NOVA"), QStringLiteral("C ANA B"), QStringLiteral("C ANA C")}));

    // A new employer goes to the end; the current entry is not disturbed.
    ASSERT_TRUE(arvore.LocalizarEmpresa(Beta));
    EntradaArvore empresa;
    empresa.TipoInscricao = 1;
    empresa.Inscricao = 191;
    const int nova = arvore.IncluirNo(empresa, IconeArvore::Empresa, arvore.NoRaiz(), QStringLiteral("E"),
                                      QStringLiteral("AAA NOVA"));
    EXPECT_EQ(arvore.Entrada(arvore.QuantidadeEntradas() - 1)->No, nova);
    EXPECT_EQ(arvore.Atual().Texto, QStringLiteral("BETA"));
    EXPECT_EQ(arvore.Filhos(arvore.NoRaiz()).first(), nova);  // sorted by text

    EXPECT_THROW(arvore.IncluirNo(valores, 3, 987654, QStringLiteral("F"), QString(), QString()), ENegocio);
}

TEST_F(ArvoreNavegacao, RenomearNoDeVinculoEDeEmpresa)
{
    arvore.RenomearNo(QStringLiteral("ANA SOUZA"), QStringLiteral("F"), No(arvore, 4));
    EXPECT_EQ(arvore.Entrada(2)->Texto, QStringLiteral("ANA SOUZA"));
    EXPECT_EQ(arvore.Entrada(10)->Texto, QStringLiteral("ANA SOUZA"));
    EXPECT_EQ(arvore.Entrada(3)->Texto, QStringLiteral("ANA D AVILA"));

    arvore.RenomearNo(QStringLiteral("ALFA NOVA"), QStringLiteral("E"), No(arvore, 1));
    EXPECT_EQ(arvore.Entrada(1)->Texto, QStringLiteral("ALFA NOVA"));
    EXPECT_EQ(arvore.Entrada(0)->Texto, QStringLiteral("ESCRITORIO"));
}

TEST_F(ArvoreNavegacao, ExcluirNoLevaOsDeBaixoERecalculaAEmpresa)
{
    // Removing the participating link leaves ALFA with none.
    ASSERT_TRUE(arvore.LocalizarEmpresa(Delta));
    arvore.ExcluirNo(No(arvore, 5));
    EXPECT_EQ(arvore.Entrada(1)->Icone, IconeArvore::Empresa);
    EXPECT_EQ(arvore.Entrada(1)->Situacao, 0);
    EXPECT_EQ(arvore.Atual().Texto, QStringLiteral("DELTA"));  // the current entry follows the shift
    EXPECT_EQ(arvore.IndiceAtual(), 8);

    // A link goes with its change.
    arvore.ExcluirNo(No(arvore, 2));
    EXPECT_EQ(arvore.ContarTrabalhadores(No(arvore, 1)), 1);

    // An employer goes with all its links and changes.
    const int total = arvore.QuantidadeEntradas();
    arvore.ExcluirNo(arvore.Atual().No);
    EXPECT_EQ(arvore.QuantidadeEntradas(), total - 4);
    EXPECT_FALSE(arvore.LocalizarEmpresa(Delta));
    EXPECT_FALSE(arvore.LocalizarTrabalhador(2, Delta));
    EXPECT_EQ(arvore.IndiceAtual(), -1);
    EXPECT_EQ(arvore.Atual().No, 0);
}

TEST_F(ArvoreNavegacao, AVisaoEspelhaOModelo)
{
    // A view built only from the notifications ends equal to the model.
    struct NoVisao {
        int Pai;
        QString Texto;
        int Icone;
    };
    QMap<int, NoVisao> visao;
    int reordenacoes = 0;
    TOuvinteArvore ouvinte;
    ouvinte.Esvaziada = [&] { visao.clear(); };
    ouvinte.NoIncluido = [&](const EntradaArvore& e) {
        EXPECT_TRUE(e.Pai == 0 || visao.contains(e.Pai)) << "parent must exist first";
        visao.insert(e.No, {e.Pai, e.Texto, e.Icone});
    };
    ouvinte.NoRenomeado = [&](int no, const QString& texto) { visao[no].Texto = texto; };
    ouvinte.IconeAlterado = [&](int no, int icone) { visao[no].Icone = icone; };
    ouvinte.NoExcluido = [&](int no) {
        for (const NoVisao& outro : visao)
            EXPECT_NE(outro.Pai, no) << "children must go first";
        visao.remove(no);
    };
    ouvinte.Reordenada = [&] { ++reordenacoes; };
    arvore.DefinirOuvinte(ouvinte);

    ASSERT_TRUE(arvore.Montar());
    EntradaArvore valores;
    valores.TipoInscricao = 1;
    valores.Inscricao = Gama;
    valores.PIS = PisBia;
    valores.Categoria = 1;
    arvore.IncluirNo(valores, IconeArvore::Vinculo, No(arvore, 13), QStringLiteral("F"), QStringLiteral("GAMA"),
                     QStringLiteral("BIA SOUZA"));
    arvore.Reordenar();
    arvore.RenomearNo(QStringLiteral("ANA SOUZA"), QStringLiteral("F"), No(arvore, 2));
    arvore.ExcluirNo(No(arvore, 5));
    arvore.ExcluirNo(No(arvore, 8));  // DELTA
    arvore.DefinirSituacao(No(arvore, 6), 1);

    ASSERT_EQ(visao.size(), arvore.QuantidadeEntradas());
    for (int i = 0; i < arvore.QuantidadeEntradas(); ++i) {
        const EntradaArvore& e = *arvore.Entrada(i);
        SCOPED_TRACE(e.Texto.toStdString());
        ASSERT_TRUE(visao.contains(e.No));
        EXPECT_EQ(visao[e.No].Pai, e.Pai);
        EXPECT_EQ(visao[e.No].Texto, e.Texto);
        EXPECT_EQ(visao[e.No].Icone, e.Icone);
    }
    EXPECT_EQ(reordenacoes, 1);
}

TEST_F(ArvoreNavegacao, MontarInformaOProgressoPorLinha)
{
    QList<QPair<int, int>> passos;
    ASSERT_TRUE(arvore.Montar([&](int passo, int total) { passos.append({passo, total}); }));
    // One step per row of the main query (ALFA gives 5 rows, BETA 2, DELTA 3,
    // GAMA and ESCRITORIO 1 each), then the end.
    ASSERT_EQ(passos.size(), 13);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(passos[i], qMakePair(i + 1, 12));
    EXPECT_EQ(passos.last(), qMakePair(12, 12));
}

TEST_F(ArvoreNavegacao, ExcluirAberturaFechaARecolhimento)
{
    Cadastro(banco).Abertura(1, Escritorio, QStringLiteral("2024-03-15"));
    Sistema::DataPagamentoRecolhimento = Data(QStringLiteral("2024-03-15"));
    arvore.ExcluirAbertura();
    EXPECT_EQ(Cadastro(banco).Contar(QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO")), 0);
    EXPECT_EQ(Sistema::DataPagamentoRecolhimento, DataNula);
}

// ---- Other registers --------------------------------------------------------------

TEST(ArvoreResponsavel, ResponsavelQueTambemEmpregaApareceDuasVezesComOMesmoNome)
{
    BancoTeste banco;
    Cadastro c(banco);
    c.Empresa(1, Escritorio, QStringLiteral("ESCRITORIO"), QStringLiteral("A"));
    c.Empresa(1, Alfa, QStringLiteral("ALFA"), QStringLiteral("E"));
    c.Empregado(PisBia, QStringLiteral("BIA"));
    c.Vinculo({1, Escritorio, PisBia, 1, QStringLiteral("2020-01-01")}, 1);

    TArvore arvore;
    ASSERT_TRUE(arvore.Montar());
    EXPECT_EQ(Descrever(arvore), (QStringList{
                                     QStringLiteral("A ESCRITORIO [0] s0 <>"),
                                     QStringLiteral("E ALFA [1] s0 <ESCRITORIO>"),
                                     QStringLiteral("A ESCRITORIO [9] s1 <ESCRITORIO>"),
                                     QStringLiteral("F BIA [11] s1 <ESCRITORIO>"),
                                 }));
    ASSERT_TRUE(arvore.LocalizarEmpresa(Escritorio));
    EXPECT_EQ(arvore.IndiceAtual(), 2);  // the employer node, not the root

    // Renaming either twin renames both; the other employers keep their names.
    arvore.RenomearNo(QStringLiteral("ESCRITORIO NOVO"), QStringLiteral("A"), arvore.NoRaiz());
    EXPECT_EQ(arvore.Entrada(2)->Texto, QStringLiteral("ESCRITORIO NOVO"));
    arvore.RenomearNo(QStringLiteral("ESCRITORIO 2"), QStringLiteral("A"), arvore.Entrada(2)->No);
    EXPECT_EQ(arvore.Entrada(0)->Texto, QStringLiteral("ESCRITORIO 2"));
    EXPECT_EQ(arvore.Entrada(1)->Texto, QStringLiteral("ALFA"));

    arvore.DefinirResponsavel(2, Delta, QStringLiteral("R"));
    EXPECT_EQ(arvore.Entrada(0)->TipoInscricao, 2);
    EXPECT_EQ(arvore.Entrada(0)->Inscricao, Delta);
    EXPECT_EQ(arvore.Entrada(0)->Tipo, QStringLiteral("R"));
}

TEST(ArvoreResponsavel, SoOResponsavelDaUmNo)
{
    BancoTeste banco;
    Cadastro(banco).Empresa(1, Escritorio, QStringLiteral("ESCRITORIO"), QStringLiteral("R"));
    TArvore arvore;
    ASSERT_TRUE(arvore.Montar());
    EXPECT_EQ(arvore.QuantidadeEntradas(), 1);
    EXPECT_EQ(arvore.ContarEstados({0, 1, 2, 3}, false), 0);
}

TEST(ArvoreResponsavel, MontarFalhaDeixandoAArvoreVazia)
{
    using S = TArvore::TSituacao;
    struct Caso {
        const char* Nome;
        bool ComEmpregador;
        QString FalharEm;
        S Situacao;  // what the window tells apart: a first run, or a broken database
    };
    const QList<Caso> casos = {
        {"cadastro vazio", false, QString(), S::SemResponsavel},
        {"sem responsavel", true, QString(), S::SemResponsavel},
        {"erro de banco", true, QStringLiteral("LEFT OUTER JOIN"), S::FalhaBanco},
        {"erro de banco na contagem", true, QStringLiteral("TOTAL_EMPRESA"), S::FalhaBanco},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        BancoTeste banco;
        if (caso.ComEmpregador)
            Cadastro(banco).Empresa(1, Alfa, QStringLiteral("ALFA"), QStringLiteral("E"));
        ConexaoComFalha conexao(banco.Conexao());
        conexao.FalharEm = caso.FalharEm;
        TArvore arvore(&conexao);
        int esvaziada = 0;
        int incluidos = 0;
        TOuvinteArvore ouvinte;
        ouvinte.Esvaziada = [&] { ++esvaziada; };
        ouvinte.NoIncluido = [&](const EntradaArvore&) { ++incluidos; };
        arvore.DefinirOuvinte(ouvinte);
        EXPECT_FALSE(arvore.Montar());
        EXPECT_EQ(arvore.Situacao(), caso.Situacao);
        EXPECT_EQ(arvore.QuantidadeEntradas(), 0);
        EXPECT_GE(esvaziada, 1);
        EXPECT_EQ(incluidos, 0);
    }
}

TEST(ArvoreResponsavel, EstadoEmpresaPelosVinculosDoBanco)
{
    BancoTeste banco;
    Cadastro c(banco);
    c.Empregado(PisAna, QStringLiteral("ANA"));
    c.Empregado(PisBia, QStringLiteral("BIA"));
    struct Caso {
        qint64 Numero;
        QList<int> Estados;
        int Esperado;
    };
    const QList<Caso> casos = {
        {Alfa, {}, 0},
        {Beta, {0, 1}, 1},
        {Gama, {2, 3}, 2},
        {Escritorio, {0, 2}, 0},
        {191, {3}, 2},
        {272, {1, 2}, 1},
    };
    TArvore arvore;
    for (const Caso& caso : casos) {
        const QList<qint64> pis = {PisAna, PisBia};
        for (int i = 0; i < caso.Estados.size(); ++i)
            c.Vinculo({1, caso.Numero, pis[i], 1, QStringLiteral("2020-01-01")}, caso.Estados[i]);
        EXPECT_EQ(arvore.EstadoEmpresa(1, caso.Numero), caso.Esperado) << caso.Numero;
        EXPECT_EQ(arvore.EstadoEmpresa(2, caso.Numero), 0) << "the type counts";
    }
}

// The tree the screens show is the one the register's operations keep up to
// date: deleting a processed link's only paid guide shows the link closed again.
TEST(ArvoreDaAplicacao, MostraOQueAsOperacoesGravam)
{
    BancoTeste banco;
    MontarCadastro(banco);
    GuiasTeste::TDetalhe detalhe;
    detalhe.PIS = PisDora;
    detalhe.Admissao = QStringLiteral("2018-01-01");
    detalhe.Nome = QStringLiteral("DORA");
    detalhe.Deposito = 10;
    const QString linha =
        GuiasTeste::GuiaPaga(banco.Conexao(), QStringLiteral("1"), 1, Beta, QStringLiteral("BETA"), detalhe);
    ASSERT_TRUE(Arvore().Montar());
    ASSERT_TRUE(Arvore().LocalizarVinculo(1, Beta, PisDora, 1, Data("2018-01-01"), QStringLiteral("F")));
    ASSERT_EQ(Arvore().Atual().Situacao, 3);

    ASSERT_TRUE(ConsultaGuias::Excluir({{linha, 1, Beta}}));
    ASSERT_TRUE(Arvore().LocalizarVinculo(1, Beta, PisDora, 1, Data("2018-01-01"), QStringLiteral("F")));
    EXPECT_EQ(Arvore().Atual().Situacao, 2);
    EXPECT_EQ(Arvore().Atual().Icone, 23);
}
