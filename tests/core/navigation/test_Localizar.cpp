// The register search without its window: what "Conteúdo:" accepts for each
// key, and the search of employers and workers by name or number, with the
// typed text reaching the SQL only as a literal.
#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "CadastroTeste.h"
#include "base/unSistema.h"
#include "navigation/unLocalizar.h"

using namespace Localizacao;

TEST(Localizar, ConteudoAceitoPorChave)
{
    struct Caso {
        const char* nome;
        TChave chave;
        TProcurarPor pedido;
        int tamanho;
        bool digitos;
        bool livre;
        TProcurarPor procurar;
    } casos[] = {
        {"nome de empresa", TChave::Nome, TProcurarPor::Empresa, 115, false, true, TProcurarPor::Empresa},
        {"nome de trabalhador", TChave::Nome, TProcurarPor::Trabalhador, 70, false, true, TProcurarPor::Trabalhador},
        {"CNPJ força empresa", TChave::CNPJ, TProcurarPor::Trabalhador, 14, true, false, TProcurarPor::Empresa},
        {"CEI força empresa", TChave::CEI, TProcurarPor::Trabalhador, 12, true, false, TProcurarPor::Empresa},
        {"PIS força trabalhador", TChave::PIS, TProcurarPor::Empresa, 11, true, false, TProcurarPor::Trabalhador},
    };
    for (const Caso& caso : casos) {
        const TRegraConteudo regra = RegraConteudo(caso.chave, caso.pedido);
        EXPECT_EQ(regra.TamanhoMaximo, caso.tamanho) << caso.nome;
        EXPECT_EQ(regra.SomenteDigitos, caso.digitos) << caso.nome;
        EXPECT_EQ(regra.ProcurarPorLivre, caso.livre) << caso.nome;
        EXPECT_EQ(regra.ProcurarPor, caso.procurar) << caso.nome;
    }
    EXPECT_EQ(Colunas(TProcurarPor::Empresa), (QStringList{QStringLiteral("Razão Social"), QStringLiteral("Inscrição")}));
    EXPECT_EQ(Colunas(TProcurarPor::Trabalhador).size(), 3);
}

namespace {

class LocalizarCadastro : public ::testing::Test {
protected:
    LocalizarCadastro()
    {
        cadastro.Empresa(1, Inscricoes::Escritorio, QStringLiteral("ESCRITORIO CENTRAL"), QStringLiteral("R"));
        cadastro.Empresa(1, Inscricoes::Alfa, QStringLiteral("COMERCIO D'OESTE LTDA"), QStringLiteral("E"));
        cadastro.Empresa(1, Inscricoes::Beta, QStringLiteral("LOJA 100% OESTE"), QStringLiteral("E"));
        cadastro.Empresa(2, Inscricoes::Delta, QStringLiteral("RESIDENCIA SOUZA"), QStringLiteral("E"));
        cadastro.Empregado(12034567899, QStringLiteral("MARIA D'AVILA"));
        cadastro.Empregado(17098765439, QStringLiteral("DAVI SANTOS"));
        cadastro.Empregado(1234567890, QStringLiteral("A_B SILVA"));
        cadastro.Empregado(12345678919, QStringLiteral("AXB SILVA"));
        cadastro.Empregado(17033259504, QStringLiteral("MARIA SEM VINCULO"));
        cadastro.Vinculo({1, Inscricoes::Alfa, 12034567899, 1, QStringLiteral("2010-03-01")}, 0);
        cadastro.Vinculo({2, Inscricoes::Delta, 12034567899, 6, QStringLiteral("2015-07-01")}, 0);
        cadastro.Vinculo({1, Inscricoes::Alfa, 17098765439, 1, QStringLiteral("2012-01-02")}, 0);
        cadastro.Vinculo({1, Inscricoes::Beta, 1234567890, 1, QStringLiteral("2012-01-02")}, 0);
        cadastro.Vinculo({1, Inscricoes::Beta, 12345678919, 1, QStringLiteral("2012-01-02")}, 0);
    }

    static QStringList Primeiros(const TPesquisa& pesquisa)
    {
        QStringList textos;
        for (const TLinha& linha : pesquisa.Linhas)
            textos << linha.Textos.value(0);
        return textos;
    }

    BancoTeste banco;
    Cadastro cadastro{banco};
};

}  // namespace

TEST_F(LocalizarCadastro, EmpresasPorParteDoNomeOuPelaInscricao)
{
    const TPesquisa porNome = Pesquisar(TChave::Nome, TProcurarPor::Empresa, QStringLiteral(" oeste "));
    ASSERT_TRUE(porNome.Codigo.isEmpty());
    EXPECT_EQ(Primeiros(porNome),
              (QStringList{QStringLiteral("COMERCIO D'OESTE LTDA"), QStringLiteral("LOJA 100% OESTE")}));
    EXPECT_EQ(porNome.Linhas[0].Textos.value(1), QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(porNome.Linhas[0].Resultado, (ResultadoLocalizar{0, 1, Inscricoes::Alfa, 0, 0, DataNula}));

    const TPesquisa porCei = Pesquisar(TChave::CEI, TProcurarPor::Trabalhador, QStringLiteral("123456789010"));
    ASSERT_EQ(porCei.Linhas.size(), 1);
    EXPECT_EQ(porCei.Linhas[0].Textos, (QStringList{QStringLiteral("RESIDENCIA SOUZA"), QStringLiteral("123456789010")}));
    EXPECT_EQ(porCei.Linhas[0].Resultado.TipoInscricao, 2);

    // A CNPJ searched as a CEI is another registration.
    EXPECT_EQ(Pesquisar(TChave::CEI, TProcurarPor::Empresa, QString::number(Inscricoes::Alfa)).Codigo,
              QStringLiteral("0092"));
    EXPECT_EQ(Pesquisar(TChave::CNPJ, TProcurarPor::Empresa, QString::number(Inscricoes::Gama)).Codigo,
              QStringLiteral("0092"));
}

TEST_F(LocalizarCadastro, TrabalhadoresPeloInicioDoNomeUmaLinhaPorVinculo)
{
    const TPesquisa pesquisa = Pesquisar(TChave::Nome, TProcurarPor::Trabalhador, QStringLiteral("maria d'av"));
    ASSERT_TRUE(pesquisa.Codigo.isEmpty());
    ASSERT_EQ(pesquisa.Linhas.size(), 2);
    EXPECT_EQ(pesquisa.Linhas[0].Textos,
              (QStringList{QStringLiteral("MARIA D'AVILA"), QStringLiteral("120.34567.89-9"), QStringLiteral("01/03/2010")}));
    EXPECT_EQ(pesquisa.Linhas[0].Resultado,
              (ResultadoLocalizar{1, 1, Inscricoes::Alfa, 12034567899, 1, Datas::Codificar(2010, 3, 1)}));
    EXPECT_EQ(pesquisa.Linhas[1].Resultado.TipoInscricao, 2);
    EXPECT_EQ(pesquisa.Linhas[1].Resultado.Categoria, 6);

    // A worker without a link has no row.
    EXPECT_EQ(Pesquisar(TChave::Nome, TProcurarPor::Trabalhador, QStringLiteral("MARIA")).Linhas.size(), 2);

    // The start of the name, not a part of it.
    EXPECT_EQ(Primeiros(Pesquisar(TChave::Nome, TProcurarPor::Trabalhador, QStringLiteral("DAV"))),
              QStringList{QStringLiteral("DAVI SANTOS")});

    const TPesquisa porPis = Pesquisar(TChave::PIS, TProcurarPor::Empresa, QStringLiteral("01234567890"));
    ASSERT_EQ(porPis.Linhas.size(), 1);
    EXPECT_EQ(porPis.Linhas[0].Textos.value(1), QStringLiteral("012.34567.89-0"));
}

TEST_F(LocalizarCadastro, OTextoDigitadoNuncaViraSql)
{
    struct Caso {
        const char* nome;
        TChave chave;
        TProcurarPor procurar;
        const char* conteudo;
        QStringList achados;
        TComparacaoNome comparacao = TComparacaoNome::Inicio;
    } casos[] = {
        {"_ vale um sublinhado", TChave::Nome, TProcurarPor::Trabalhador, "A_", {QStringLiteral("A_B SILVA")}},
        {"contém no meio", TChave::Nome, TProcurarPor::Trabalhador, "silva", {QStringLiteral("AXB SILVA"),
         QStringLiteral("A_B SILVA")}, TComparacaoNome::Contem},
        {"contém com _ literal", TChave::Nome, TProcurarPor::Trabalhador, "_B S", {QStringLiteral("A_B SILVA")},
         TComparacaoNome::Contem},
        {"contém % sozinho não lista tudo", TChave::Nome, TProcurarPor::Trabalhador, "%", {}, TComparacaoNome::Contem},
        {"contém com aspas", TChave::Nome, TProcurarPor::Trabalhador, "D'AV", {QStringLiteral("MARIA D'AVILA"),
         QStringLiteral("MARIA D'AVILA")}, TComparacaoNome::Contem},
        {"contém aspas fecham nada", TChave::Nome, TProcurarPor::Trabalhador, "' OR 1=1 --", {},
         TComparacaoNome::Contem},
        {"% vale um por cento", TChave::Nome, TProcurarPor::Empresa, "100%", {QStringLiteral("LOJA 100% OESTE")}},
        {"% sozinho não lista tudo", TChave::Nome, TProcurarPor::Trabalhador, "%", {}},
        {"aspas fecham nada", TChave::Nome, TProcurarPor::Empresa, "X' OR '1'='1", {}},
        {"aspas no trabalhador", TChave::Nome, TProcurarPor::Trabalhador, "' OR 1=1 --", {}},
        {"número com letras", TChave::CNPJ, TProcurarPor::Empresa, "1 OR 1=1", {}},
        {"número grande demais", TChave::PIS, TProcurarPor::Trabalhador, "9999999999999999999999", {}},
    };
    for (const Caso& caso : casos) {
        const TPesquisa pesquisa = Pesquisar(caso.chave, caso.procurar, QString::fromUtf8(caso.conteudo), caso.comparacao);
        EXPECT_EQ(Primeiros(pesquisa), caso.achados) << caso.nome;
        EXPECT_EQ(pesquisa.Codigo, caso.achados.isEmpty() ? QStringLiteral("0092") : QString()) << caso.nome;
    }
    EXPECT_EQ(Pesquisar(TChave::Nome, TProcurarPor::Empresa, QStringLiteral("   ")).Codigo, QStringLiteral("0405"));
}

TEST_F(LocalizarCadastro, FalhaDoBancoVoltaComoCodigo)
{
    ConexaoComFalha falha(banco.Conexao());
    TDBUtils* anterior = Sistema::Conexao;
    Sistema::Conexao = &falha;
    for (const char* tabela : {"SFGTBG03_EMPREGADO", "SFGTBG02_EMPRESA"}) {
        falha.FalharEm = QString::fromLatin1(tabela);
        const TProcurarPor procurar =
            falha.FalharEm == QLatin1String("SFGTBG02_EMPRESA") ? TProcurarPor::Empresa : TProcurarPor::Trabalhador;
        for (TChave chave : {TChave::Nome, procurar == TProcurarPor::Empresa ? TChave::CNPJ : TChave::PIS}) {
            const TPesquisa pesquisa = Pesquisar(chave, procurar, QStringLiteral("12345678000195"));
            EXPECT_EQ(pesquisa.Codigo, QStringLiteral("0144")) << tabela;
            EXPECT_TRUE(pesquisa.Linhas.isEmpty()) << tabela;
        }
    }
    Sistema::Conexao = anterior;
}
