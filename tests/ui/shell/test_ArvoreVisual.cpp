// The tree view mirrors the tree object: texts, icons, parents and order,
// through builds, insertions, renames, state changes and removals.

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "CadastroTeste.h"
#include "navigation/UnArvore.h"
#include "uArvoreVisual.h"
#include "uIconesArvore.h"

namespace {

using namespace Inscricoes;

QImage Imagem(const QIcon& icone)
{
    return icone.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

class ArvoreVisual : public ::testing::Test {
protected:
    ArvoreVisual() : m_cadastro(m_banco) {}

    void Registrar()
    {
        m_cadastro.Empresa(1, Escritorio, "ESCRITORIO", "R");
        m_cadastro.Empresa(1, Alfa, "ALFA", "E");
        m_cadastro.Empresa(1, Beta, "BETA", "E");
        m_cadastro.Empregado(12345678919, "CAIO");
        m_cadastro.Empregado(12345678927, "ana");
        m_cadastro.Empregado(12345678935, "ÁLVARO");
        m_cadastro.Empregado(12345678943, "Bia");
        m_cadastro.Empregado(12345678951, "ZÉ");
        for (qint64 pis : {12345678919LL, 12345678927LL, 12345678935LL, 12345678943LL, 12345678951LL})
            m_cadastro.Vinculo({1, Alfa, pis, 1, "2020-01-02"}, 0);
        m_cadastro.Vinculo({1, Beta, 12345678919, 1, "2010-01-02"}, 2);
        m_cadastro.Conta({1, Beta, 12345678919, 1, "2010-01-02"}, 5, "CAIO DA SILVA");
        m_cadastro.Alteracao({1, Beta, 12345678919, 1, "2010-01-02"}, 5);
    }

    // Every entry of the tree object has its item: same text, icon and parent.
    void ConferirEspelho()
    {
        int itens = 0;
        for (int i = 0; i < m_arvore.QuantidadeEntradas(); ++i) {
            const EntradaArvore* e = m_arvore.Entrada(i);
            SCOPED_TRACE(e->Texto.toStdString());
            QTreeWidgetItem* item = m_vista.ItemDoNo(e->No);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->text(0), e->Texto);
            EXPECT_EQ(Imagem(item->icon(0)), Imagem(IconeNoArvore(e->Icone))) << "icon " << e->Icone;
            EXPECT_EQ(m_vista.NoDoItem(item->parent()), e->Pai);
            ++itens;
        }
        int naVista = 0;
        for (QTreeWidgetItemIterator it(&m_vista); *it; ++it)
            ++naVista;
        EXPECT_EQ(naVista, itens);
    }

    QStringList Filhos(int no)
    {
        QStringList textos;
        QTreeWidgetItem* item = m_vista.ItemDoNo(no);
        for (int i = 0; item && i < item->childCount(); ++i)
            textos << item->child(i)->text(0);
        return textos;
    }

    int No(const QString& texto)
    {
        for (int i = 0; i < m_arvore.QuantidadeEntradas(); ++i)
            if (m_arvore.Entrada(i)->Texto == texto)
                return m_arvore.Entrada(i)->No;
        ADD_FAILURE() << texto.toStdString();
        return 0;
    }

    BancoTeste m_banco;
    RoteiroInstalado m_roteiro;
    Cadastro m_cadastro;
    TArvore m_arvore;
    TArvoreVisual m_vista;
};

TEST_F(ArvoreVisual, IconesDistintosPorEstado)
{
    const int numeros[] = {0, 1, 9, 24, 3, 11, 23, 25, 16};
    for (int a : numeros) {
        EXPECT_FALSE(IconeNoArvore(a).isNull()) << a;
        for (int b : numeros) {
            if (a < b) {
                EXPECT_NE(Imagem(IconeNoArvore(a)), Imagem(IconeNoArvore(b))) << a << " x " << b;
            }
        }
    }
}

TEST_F(ArvoreVisual, MontagemEspelhadaEOrdenadaPorTexto)
{
    Registrar();
    m_vista.Observar(m_arvore);
    ASSERT_TRUE(m_arvore.Montar());
    ConferirEspelho();
    // Portuguese order, letter case ignored: an accent does not send a name to the end.
    EXPECT_EQ(Filhos(No("ALFA")), (QStringList{"ÁLVARO", "ana", "Bia", "CAIO", "ZÉ"}));
    EXPECT_EQ(Filhos(No("ESCRITORIO")), (QStringList{"ALFA", "BETA"}));
    EXPECT_EQ(Filhos(m_arvore.Entrada(m_arvore.QuantidadeEntradas() - 2)->No), QStringList{"CAIO DA SILVA"});
    // The tree object lists children in the same order as the view.
    QStringList doModelo;
    for (int no : m_arvore.Filhos(No("ALFA")))
        doModelo << m_arvore.EntradaDoNo(no)->Texto;
    EXPECT_EQ(doModelo, Filhos(No("ALFA")));
}

TEST_F(ArvoreVisual, MudancasDoModeloChegamAVista)
{
    Registrar();
    m_vista.Observar(m_arvore);
    ASSERT_TRUE(m_arvore.Montar());

    // A new employer and a link under it.
    EntradaArvore empresa;
    empresa.TipoInscricao = 1;
    empresa.Inscricao = Gama;
    const int gama = m_arvore.IncluirNo(empresa, IconeArvore::Empresa, No("ESCRITORIO"), "E", "AAA GAMA");
    EntradaArvore vinculo = empresa;
    vinculo.PIS = 12345678943;
    vinculo.Categoria = 1;
    vinculo.DataAdmissao = 40000;
    const int bia = m_arvore.IncluirNo(vinculo, IconeArvore::Vinculo, gama, "F", QString(), "BEATRIZ");
    m_arvore.Reordenar();
    EXPECT_EQ(Filhos(No("ESCRITORIO")), (QStringList{"AAA GAMA", "ALFA", "BETA"}));
    EXPECT_EQ(Filhos(gama), QStringList{"BEATRIZ"});
    // Every link of the same PIS took the new name.
    EXPECT_EQ(Filhos(No("ALFA")), (QStringList{"ÁLVARO", "ana", "BEATRIZ", "CAIO", "ZÉ"}));

    // States and icons.
    m_arvore.DefinirSituacao(bia, 1);
    m_arvore.AtualizarIconeEmpresa(gama);
    EXPECT_EQ(m_arvore.EntradaDoNo(gama)->Icone, IconeArvore::EmpresaParticipando);
    ConferirEspelho();

    // Removing a link recomputes its employer; removing an employer takes its links.
    m_arvore.ExcluirNo(bia);
    EXPECT_EQ(m_arvore.EntradaDoNo(gama)->Icone, IconeArvore::Empresa);
    const int alfa = No("ALFA");
    const QList<int> vinculosAlfa = m_arvore.Filhos(alfa);
    m_arvore.ExcluirNo(alfa);
    EXPECT_EQ(m_vista.ItemDoNo(alfa), nullptr);
    for (int no : vinculosAlfa)
        EXPECT_EQ(m_vista.ItemDoNo(no), nullptr);
    ConferirEspelho();
    EXPECT_EQ(Filhos(No("ESCRITORIO")), (QStringList{"AAA GAMA", "BETA"}));
}

// The build reads every employer's state from its own rows; it must agree
// with EstadoEmpresa, which asks the database, whatever the links' states.
TEST_F(ArvoreVisual, EstadoDaEmpresaNaMontagemIgualAoDoBanco)
{
    struct Caso {
        const char* Nome;
        QList<int> Estados;  // -1: a link without a movement state
        int Icone;
    };
    const Caso casos[] = {
        {"SEM VINCULOS", {}, IconeArvore::Empresa},
        {"UM LIVRE", {0}, IconeArvore::Empresa},
        {"LIVRE E FECHADO", {0, 2}, IconeArvore::Empresa},
        {"PARTICIPANDO", {3, 1, 2}, IconeArvore::EmpresaParticipando},
        {"TODOS FECHADOS", {2, 3}, IconeArvore::EmpresaEncerrada},
        {"FECHADO E SEM ESTADO", {-1, 2}, IconeArvore::EmpresaEncerrada},
        {"SO SEM ESTADO", {-1}, IconeArvore::Empresa},
    };
    m_cadastro.Empresa(1, Escritorio, "ESCRITORIO", "R");
    qint64 inscricao = 20000000000000;
    qint64 pis = 10000000000;
    for (const Caso& c : casos) {
        m_cadastro.Empresa(1, ++inscricao, c.Nome, "E");
        for (int estado : c.Estados) {
            m_cadastro.Empregado(++pis, "TRABALHADOR");
            const ChaveVinculo chave{1, inscricao, pis, 1, "2020-01-02"};
            m_cadastro.Vinculo(chave, estado < 0 ? 0 : estado);
            if (estado < 0)
                m_banco.Exec("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = NULL WHERE "
                             + chave.Condicao());
        }
    }
    ASSERT_TRUE(m_arvore.Montar());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        const EntradaArvore* e = m_arvore.EntradaDoNo(No(c.Nome));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Icone, c.Icone);
        EXPECT_EQ(e->Situacao, m_arvore.EstadoEmpresa(e->TipoInscricao, e->Inscricao));
    }
}

TEST_F(ArvoreVisual, ReconstrucaoSemResponsavelEsvaziaAVista)
{
    Registrar();
    m_vista.Observar(m_arvore);
    ASSERT_TRUE(m_arvore.Montar());
    const int alfa = No("ALFA");
    m_banco.Exec("UPDATE SFGTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'E'");
    EXPECT_FALSE(m_arvore.Montar());
    EXPECT_EQ(m_vista.topLevelItemCount(), 0);
    EXPECT_EQ(m_vista.ItemDoNo(alfa), nullptr);
}

// Observing a tree that holds entries already shows them; a destroyed view
// leaves the tree object without a listener.
TEST_F(ArvoreVisual, ObservarMostraOQueJaExiste)
{
    Registrar();
    ASSERT_TRUE(m_arvore.Montar());
    m_vista.Observar(m_arvore);
    ConferirEspelho();
    {
        TArvoreVisual outra;
        outra.Observar(m_arvore);
    }
    EXPECT_TRUE(m_arvore.Montar());  // must not call into the view that is gone
}

TEST_F(ArvoreVisual, SelecaoAvisadaSalvoSuspensa)
{
    Registrar();
    m_vista.Observar(m_arvore);
    ASSERT_TRUE(m_arvore.Montar());
    QSignalSpy avisos(&m_vista, &TArvoreVisual::SelecaoAlterada);

    m_vista.SelecionarNo(No("BETA"), true);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(avisos.takeFirst().at(0).toInt(), No("BETA"));
    EXPECT_TRUE(m_vista.ItemDoNo(No("BETA"))->isExpanded());
    EXPECT_EQ(m_vista.NoSelecionado(), No("BETA"));

    {
        TAvisosSuspensos suspensos(m_vista);
        m_vista.SelecionarNo(No("ALFA"));
        m_arvore.ExcluirNo(No("ALFA"));  // the selected node goes
    }
    EXPECT_TRUE(avisos.isEmpty());
    m_vista.SelecionarNo(No("ESCRITORIO"));
    EXPECT_EQ(avisos.size(), 1);
}

}  // namespace
