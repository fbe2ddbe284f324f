// The business-object base: its cursor over a held result set, the loading of
// the current row, and the misuse error when no result set is held.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "BancoTeste.h"
#include "business/unNegocio.h"
#include "unPrograma.h"

namespace {

// A small business object that records what the base asked of it.
class TPessoaTeste : public TNegocio {
public:
    TPessoaTeste() { Inicializar(); }
    explicit TPessoaTeste(TDBUtils* conexao) : TNegocio(conexao) { Inicializar(); }

    void Inicializar() override
    {
        Nome.clear();
        Codigo = 0;
        SqlSelect = QStringLiteral("SELECT P.CO_VERSAO_SISTEMA AS NOME ");
        SqlFrom = QStringLiteral("FROM SFGTBT22_PARAMETRO_SISTEMA P ");
    }
    void Limpar() override
    {
        ++Limpezas;
        Nome.clear();
        Codigo = 0;
    }
    void CarregarAtual() override
    {
        TNegocio::CarregarAtual();
        ++Cargas;
        Nome = Campo(QStringLiteral("NOME")).AsString();
        if (ExisteCampo(QStringLiteral("CODIGO")))
            Codigo = Campo(QStringLiteral("CODIGO")).AsInteger();
    }
    bool CarregarTudo() { return Carregar(SqlSelect + SqlFrom); }
    using TNegocio::CarregarOuFalhar;
    using TNegocio::ExecutarOuFalhar;

    QString Nome;
    int Codigo = 0;
    int Limpezas = 0;
    int Cargas = 0;
};

std::unique_ptr<TResultSet> Pessoas(int quantas)
{
    QList<QVector<QVariant>> linhas;
    const char* nomes[] = {"ANA", "BRUNO", "CARLA", "DAVI"};
    for (int i = 0; i < quantas; ++i)
        linhas.append({QString::fromLatin1(nomes[i]), 10 * (i + 1)});
    return std::make_unique<TResultSet>(QStringList{QStringLiteral("NOME"), QStringLiteral("codigo")}, linhas);
}

}  // namespace

TEST(TNegocio, SemDataSetOCursorAcusaUsoIndevido)
{
    TPessoaTeste pessoa;
    const std::pair<const char*, std::function<void()>> operacoes[] = {
        {"ObterDataSet", [&] { pessoa.ObterDataSet(); }},
        {"Campo", [&] { pessoa.Campo(QStringLiteral("NOME")); }},
        {"ExisteCampo", [&] { pessoa.ExisteCampo(QStringLiteral("NOME")); }},
        {"FimDados", [&] { pessoa.FimDados(); }},
        {"QuantidadeRegistros", [&] { pessoa.QuantidadeRegistros(); }},
        {"Primeiro", [&] { pessoa.Primeiro(); }},
        {"Proximo", [&] { pessoa.Proximo(); }},
        {"Localizar", [&] { pessoa.Localizar(QStringLiteral("NOME"), QStringLiteral("ANA")); }},
    };
    for (const auto& [nome, operacao] : operacoes) {
        try {
            operacao();
            ADD_FAILURE() << nome << " did not raise";
        } catch (const ENegocio& erro) {
            EXPECT_EQ(erro.Mensagem(), QStringLiteral("DataSet não inicializado")) << nome;
        }
    }
    // Handing over a set is the one operation allowed without one; it clears nothing yet.
    pessoa.DefinirDataSet(Pessoas(1));
    EXPECT_EQ(pessoa.Limpezas, 0);
    EXPECT_EQ(pessoa.QuantidadeRegistros(), 1);
}

TEST(TNegocio, PrimeiroEProximoCarregamCadaLinhaELimpamNoFim)
{
    TPessoaTeste pessoa;
    pessoa.DefinirDataSet(Pessoas(3));
    EXPECT_TRUE(pessoa.ExisteCampo(QStringLiteral("Codigo")));  // names are matched without case
    EXPECT_FALSE(pessoa.ExisteCampo(QStringLiteral("IDADE")));

    pessoa.Primeiro();
    EXPECT_EQ(pessoa.Nome, QStringLiteral("ANA"));
    EXPECT_EQ(pessoa.Codigo, 10);
    QStringList vistos;
    for (; !pessoa.FimDados(); pessoa.Proximo())
        vistos << pessoa.Nome;
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("ANA"), QStringLiteral("BRUNO"), QStringLiteral("CARLA")}));
    // Past the last row the object holds nothing from any row.
    EXPECT_TRUE(pessoa.Nome.isEmpty());
    EXPECT_EQ(pessoa.Codigo, 0);
    EXPECT_EQ(pessoa.Cargas, 3);

    // Back to the first row after reaching the end.
    pessoa.Primeiro();
    EXPECT_FALSE(pessoa.FimDados());
    EXPECT_EQ(pessoa.Nome, QStringLiteral("ANA"));
}

TEST(TNegocio, ConjuntoVazioSoLimpa)
{
    TPessoaTeste pessoa;
    pessoa.Nome = QStringLiteral("ANTIGO");
    pessoa.DefinirDataSet(Pessoas(0));
    pessoa.Primeiro();
    EXPECT_TRUE(pessoa.FimDados());
    EXPECT_EQ(pessoa.QuantidadeRegistros(), 0);
    EXPECT_EQ(pessoa.Cargas, 0);
    EXPECT_TRUE(pessoa.Nome.isEmpty());
    pessoa.Proximo();
    EXPECT_EQ(pessoa.Cargas, 0);
    EXPECT_FALSE(pessoa.Localizar(QStringLiteral("NOME"), QStringLiteral("ANA")));
}

TEST(TNegocio, DefinirDataSetLimpaOObjetoETrocaAsLinhas)
{
    TPessoaTeste pessoa;
    pessoa.DefinirDataSet(Pessoas(2));
    pessoa.Primeiro();
    const int limpezasAntes = pessoa.Limpezas;
    pessoa.DefinirDataSet(Pessoas(4));
    EXPECT_EQ(pessoa.Limpezas, limpezasAntes + 1);
    EXPECT_TRUE(pessoa.Nome.isEmpty());
    EXPECT_EQ(pessoa.QuantidadeRegistros(), 4);
    pessoa.Primeiro();
    EXPECT_EQ(pessoa.Nome, QStringLiteral("ANA"));
}

TEST(TNegocio, LocalizarCarregaALinhaEncontrada)
{
    TPessoaTeste pessoa;
    pessoa.DefinirDataSet(Pessoas(4));
    pessoa.Primeiro();

    // A row in the middle, then one before the cursor: the search starts at the first row.
    ASSERT_TRUE(pessoa.Localizar(QStringLiteral("NOME"), QStringLiteral("CARLA")));
    EXPECT_EQ(pessoa.Nome, QStringLiteral("CARLA"));
    EXPECT_EQ(pessoa.Codigo, 30);
    pessoa.Proximo();  // the cursor stays on the found row
    EXPECT_EQ(pessoa.Nome, QStringLiteral("DAVI"));
    ASSERT_TRUE(pessoa.Localizar(QStringLiteral("codigo"), QStringLiteral("20")));  // compared as text
    EXPECT_EQ(pessoa.Nome, QStringLiteral("BRUNO"));

    EXPECT_FALSE(pessoa.Localizar(QStringLiteral("NOME"), QStringLiteral("ana")));  // exact text
    EXPECT_FALSE(pessoa.Localizar(QStringLiteral("CODIGO"), QStringLiteral("020")));
    EXPECT_THROW(pessoa.Localizar(QStringLiteral("IDADE"), QStringLiteral("1")), ENegocio);
}

TEST(TNegocio, CarregarPeloBancoUsaAConexaoCompartilhada)
{
    BancoTeste banco;
    TPessoaTeste pessoa(&banco.Conexao());
    ASSERT_TRUE(pessoa.CarregarTudo());
    EXPECT_EQ(pessoa.Nome, QLatin1String(VersaoPrograma));
    EXPECT_EQ(pessoa.QuantidadeRegistros(), 1);

    TPessoaTeste compartilhada;  // the default constructor takes the shared connection
    compartilhada.SqlFrom += QStringLiteral("WHERE P.CO_VERSAO_SISTEMA = 'X'");
    EXPECT_FALSE(compartilhada.CarregarTudo());
    EXPECT_EQ(compartilhada.Cargas, 0);
    EXPECT_TRUE(compartilhada.FimDados());
}

// A database error inside the helpers becomes "0144" and false, whatever the
// work was; "not found" is false without a code, and nothing else is caught.
TEST(TNegocio, OuFalharTrocaOErroDoBancoPor0144)
{
    BancoTeste banco;
    const QString comLinha = QStringLiteral("SELECT CO_VERSAO_SISTEMA AS NOME FROM SFGTBT22_PARAMETRO_SISTEMA");
    const QString vazia = comLinha + QStringLiteral(" WHERE 1 = 0");
    const QString semTabela = QStringLiteral("SELECT 1 FROM TABELA_QUE_NAO_EXISTE");
    const QString comando = QStringLiteral("UPDATE SFGTBT22_PARAMETRO_SISTEMA SET CO_VERSAO_SISTEMA = CO_VERSAO_SISTEMA");
    const QString comandoSemTabela = QStringLiteral("DELETE FROM TABELA_QUE_NAO_EXISTE");
    const auto consulta = [&](const QString& sql) { return [&banco, sql] { banco.Conexao().OpenQuery(sql); }; };
    struct Caso {
        const char* nome;
        std::function<bool(TPessoaTeste&)> chamada;
        bool esperado;
        const char* codigo;
    };
    const Caso casos[] = {
        {"carga com linha", [&](TPessoaTeste& p) { return p.CarregarOuFalhar(comLinha); }, true, ""},
        {"carga vazia", [&](TPessoaTeste& p) { return p.CarregarOuFalhar(vazia); }, false, ""},
        {"carga com erro", [&](TPessoaTeste& p) { return p.CarregarOuFalhar(semTabela); }, false, "0144"},
        {"comando", [&](TPessoaTeste& p) { return p.ExecutarOuFalhar(comando); }, true, ""},
        {"comando com erro", [&](TPessoaTeste& p) { return p.ExecutarOuFalhar(comandoSemTabela); }, false, "0144"},
        {"trabalho", [&](TPessoaTeste& p) { return p.ExecutarOuFalhar(consulta(comLinha)); }, true, ""},
        {"trabalho com erro", [&](TPessoaTeste& p) { return p.ExecutarOuFalhar(consulta(semTabela)); }, false, "0144"},
    };
    for (const Caso& caso : casos) {
        TPessoaTeste pessoa(&banco.Conexao());
        EXPECT_EQ(caso.chamada(pessoa), caso.esperado) << caso.nome;
        EXPECT_EQ(pessoa.CodigoMensagem, QString::fromLatin1(caso.codigo)) << caso.nome;
    }
    // The work stops at the error: what follows it never runs.
    TPessoaTeste pessoa(&banco.Conexao());
    bool depois = false;
    EXPECT_FALSE(pessoa.ExecutarOuFalhar([&] {
        banco.Conexao().OpenQuery(semTabela);
        depois = true;
    }));
    EXPECT_FALSE(depois);
    // Anything but a database or business error travels on.
    EXPECT_THROW(pessoa.ExecutarOuFalhar([] { throw std::logic_error("falha do programa"); }), std::logic_error);
}
