// Registration changes: storage per link and bank account, narrowing of the
// deletes, the name questions, the recording during a balance load and the
// user's resolution.
#include <functional>

#include "FixtureRescisao.h"
#include "persistence/unSqlLiteral.h"
#include "registry/unAlteracaoCadastral.h"
#include "registry/unTContaSaldoTrabalhador.h"

namespace {

class AlteracaoCadastral : public FixtureRescisao {
protected:
    void GravarAlteracao(const TChaveTeste& chave, int tipo, qint64 conta, const QString& texto,
                         const QString& confirmacao = QStringLiteral("N"))
    {
        TAlteracaoCadastral alteracao;
        alteracao.DefinirChave(chave.Tipo, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao);
        alteracao.TipoAlteracao = tipo;
        alteracao.NumeroEmpregadoTirva = conta;
        alteracao.NumeroEmpresaTirva = 4455;
        alteracao.ConteudoAnterior = texto;
        alteracao.Confirmacao = confirmacao;
        ASSERT_TRUE(alteracao.Incluir()) << alteracao.CodigoMensagem.toStdString();
    }

    // "conta:texto:confirmação" of each change of the link, by account.
    QStringList Alteracoes(const TChaveTeste& chave)
    {
        QStringList linhas;
        TAlteracaoCadastral alteracao;
        if (!alteracao.CarregarVinculo(chave.Tipo, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao))
            return linhas;
        for (alteracao.Primeiro(); !alteracao.FimDados(); alteracao.Proximo()) {
            linhas << QStringLiteral("%1:%2:%3")
                          .arg(alteracao.NumeroEmpregadoTirva)
                          .arg(alteracao.ConteudoAnterior, alteracao.Confirmacao);
        }
        return linhas;
    }

    void GravarConta(const TChaveTeste& chave, qint64 numero, const QString& nome)
    {
        banco.Exec(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                  "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_TIRVA, NO_EMPREGADO) VALUES (")
                   + chave.Valores() + QStringLiteral(", ") + QString::number(numero) + QStringLiteral(", ")
                   + Sql::TextoOuNulo(nome) + QLatin1Char(')'));
    }

    QString NomeCadastrado(qint64 pis)
    {
        return banco.Texto(QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ")
                           + QString::number(pis));
    }
};

TChaveTeste Variante(std::function<void(TChaveTeste&)> ajuste)
{
    TChaveTeste chave;
    ajuste(chave);
    return chave;
}

}  // namespace

TEST_F(AlteracaoCadastral, GravaPorContaEAlteraSoAQueleConta)
{
    const TChaveTeste chave;
    GravarAlteracao(chave, 406, 0, QStringLiteral("MARIA SANTOS"));
    GravarAlteracao(chave, 406, 7, QStringLiteral("MARIA S SANTOS"));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL"),
                     QStringLiteral("NU_EMPREGADO_TIRVA_ALT_CDSTL = 0 AND NU_EMPRESA_TIRVA_ALT_CADASTRAL = 4455")),
              1);

    TAlteracaoCadastral alteracao;
    alteracao.DefinirChave(chave.Tipo, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao);
    alteracao.NumeroEmpregadoTirva = 7;
    alteracao.NumeroEmpresaTirva = 8899;
    alteracao.ConteudoAnterior = QStringLiteral("MARIA D'SANTOS");
    alteracao.Confirmacao = QStringLiteral("S");
    ASSERT_TRUE(alteracao.Alterar());
    EXPECT_EQ(Alteracoes(chave), QStringList({"0:MARIA SANTOS:N", "7:MARIA D'SANTOS:S"}));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL"),
                     QStringLiteral("NU_EMPREGADO_TIRVA_ALT_CDSTL = 7 AND NU_EMPRESA_TIRVA_ALT_CADASTRAL = 8899")),
              1);

    // The same change twice is refused by the key.
    TAlteracaoCadastral repetida;
    repetida.DefinirChave(chave.Tipo, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao);
    repetida.NumeroEmpregadoTirva = 0;
    EXPECT_FALSE(repetida.Incluir());
    EXPECT_EQ(repetida.CodigoMensagem, QStringLiteral("0144"));
}

TEST_F(AlteracaoCadastral, ExclusaoNarradaPeloQueForDado)
{
    const TChaveTeste base;
    const TChaveTeste outroPis = Variante([](TChaveTeste& c) { c.PIS = 10000000001; });
    const TChaveTeste outraCategoria = Variante([](TChaveTeste& c) { c.Categoria = 3; });
    const TChaveTeste outraAdmissao = Variante([](TChaveTeste& c) { c.Admissao = Dt(2012, 1, 2); });
    const TChaveTeste outraEmpresa = Variante([](TChaveTeste& c) { c.Inscricao = 99888777000166; });
    struct Linha {
        const char* nome;
        TChaveTeste chave;
        int tipo;
    } linhas[] = {
        {"base", base, 406},          {"base 407", base, 407},
        {"outro PIS", outroPis, 406}, {"outra categoria", outraCategoria, 406},
        {"outra admissão", outraAdmissao, 406}, {"outra empresa", outraEmpresa, 406},
    };
    auto preparar = [&] {
        banco.Exec(QStringLiteral("DELETE FROM SFGTBG05_ALTERACAO_CADASTRAL"));
        for (const Linha& l : linhas)
            GravarAlteracao(l.chave, l.tipo, 0, QString::fromUtf8(l.nome));
    };
    auto restantes = [&] {
        QStringList nomes;
        auto dados = banco.Conexao().OpenQuery(
            QStringLiteral("SELECT DE_CONTEUDO_ANTERIOR FROM SFGTBG05_ALTERACAO_CADASTRAL ORDER BY 1"));
        for (dados->First(); !dados->Eof(); dados->Next())
            nomes << dados->Field(0).AsString();
        return nomes;
    };
    struct Caso {
        const char* nome;
        std::function<bool(TAlteracaoCadastral&)> excluir;
        QStringList restantes;
    } casos[] = {
        {"todas", [](TAlteracaoCadastral& a) { return a.ExcluirTodas(); }, {}},
        {"da empresa", [&](TAlteracaoCadastral& a) { return a.Excluir(base.Tipo, base.Inscricao); }, {"outra empresa"}},
        {"do PIS",
         [&](TAlteracaoCadastral& a) { return a.Excluir(base.Tipo, base.Inscricao, base.PIS); },
         {"outra empresa", "outro PIS"}},
        {"da categoria",
         [&](TAlteracaoCadastral& a) { return a.Excluir(base.Tipo, base.Inscricao, base.PIS, base.Categoria); },
         {"outra categoria", "outra empresa", "outro PIS"}},
        {"do vínculo",
         [&](TAlteracaoCadastral& a) {
             return a.Excluir(base.Tipo, base.Inscricao, base.PIS, base.Categoria, base.Admissao);
         },
         {"outra admissão", "outra categoria", "outra empresa", "outro PIS"}},
        {"do tipo",
         [&](TAlteracaoCadastral& a) {
             return a.Excluir(base.Tipo, base.Inscricao, base.PIS, base.Categoria, base.Admissao, 407);
         },
         {"base", "outra admissão", "outra categoria", "outra empresa", "outro PIS"}},
        {"do tipo em toda a empresa",
         [&](TAlteracaoCadastral& a) { return a.Excluir(base.Tipo, base.Inscricao, 0, 0, DataNula, 406); },
         {"base 407", "outra empresa"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        preparar();
        TAlteracaoCadastral alteracao;
        EXPECT_TRUE(caso.excluir(alteracao));
        EXPECT_EQ(restantes(), caso.restantes);
    }
}

TEST_F(AlteracaoCadastral, PerguntasSobreONome)
{
    const TChaveTeste chave;
    InserirTrabalhador(chave.PIS, QStringLiteral("MARIA DA SILVA"));
    InserirTrabalhador(10000000001, QStringLiteral("JOANA D'ARC"));
    struct CasoNome {
        const char* nome;
        qint64 pis;
        QString texto;
        bool mesmo;
    } nomes[] = {
        {"igual", chave.PIS, QStringLiteral("MARIA DA SILVA"), true},
        {"em minúsculas", chave.PIS, QStringLiteral("maria da silva"), true},
        {"com brancos do arquivo", chave.PIS, QStringLiteral("MARIA DA SILVA     "), true},
        {"outro nome", chave.PIS, QStringLiteral("MARIA DA SILVA JR"), false},
        {"com apóstrofo", 10000000001, QStringLiteral("joana d'arc"), true},
        {"PIS sem cadastro", 10000000009, QStringLiteral("MARIA DA SILVA"), false},
    };
    TAlteracaoCadastral alteracao;
    for (const CasoNome& caso : nomes) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(alteracao.MesmoNome(caso.pis, caso.texto), caso.mesmo);
    }

    GravarAlteracao(chave, 406, 7, QStringLiteral("MARIA S"));
    const TChaveTeste soOutroTipo = Variante([](TChaveTeste& c) { c.Categoria = 3; });
    GravarAlteracao(soOutroTipo, 407, 7, QStringLiteral("X"));
    struct CasoAlteracao {
        const char* nome;
        TChaveTeste chave;
        std::optional<qint64> conta;
        bool possui;
    } alteracoes[] = {
        {"qualquer conta", chave, std::nullopt, true},
        {"a conta da alteração", chave, 7, true},
        {"outra conta", chave, 0, false},
        {"só alteração de outro tipo", soOutroTipo, std::nullopt, false},
        {"outro vínculo", Variante([](TChaveTeste& c) { c.PIS = 10000000001; }), std::nullopt, false},
    };
    for (const CasoAlteracao& caso : alteracoes) {
        SCOPED_TRACE(caso.nome);
        alteracao.DefinirChave(caso.chave.Tipo, caso.chave.Inscricao, caso.chave.PIS, caso.chave.Categoria,
                               caso.chave.Admissao);
        EXPECT_EQ(alteracao.PossuiAlteracaoNome(caso.conta), caso.possui);
    }
}

TEST_F(AlteracaoCadastral, RegistraONomeDoBancoQuandoDifere)
{
    const TChaveTeste chave;
    InserirTrabalhador(chave.PIS, QStringLiteral("MARIA DA SILVA"));
    TContaSaldoTrabalhador conta;
    conta.DefinirChave(chave.Tipo, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao);
    conta.NumeroEmpresaTirva = 4455;

    struct Passo {
        const char* nome;
        int situacaoPis;
        qint64 numero;
        const char* nomeBanco;
        bool registrada;
        QStringList alteracoes;
    } passos[] = {
        {"PIS na situação 1 não registra", 1, 0, "MARIA SANTOS", false, {}},
        {"mesmo nome em outra caixa", 2, 0, "Maria da Silva", false, {}},
        {"nome diferente: inclui", 2, 0, "MARIA SANTOS", true, {"0:MARIA SANTOS:N"}},
        {"de novo: altera", 2, 0, "MARIA S SANTOS", true, {"0:MARIA S SANTOS:N"}},
        {"outra conta: inclui", 2, 8, "MARIA D'SANTOS", true, {"0:MARIA S SANTOS:N", "8:MARIA D'SANTOS:N"}},
    };
    for (const Passo& passo : passos) {
        SCOPED_TRACE(passo.nome);
        conta.SituacaoPIS = passo.situacaoPis;
        conta.NumeroEmpregadoTirva = passo.numero;
        conta.NomeEmpregado = QString::fromUtf8(passo.nomeBanco);
        TAlteracaoCadastral alteracao;
        bool registrada = !passo.registrada;
        ASSERT_TRUE(alteracao.RegistrarAlteracaoNome(conta, registrada));
        EXPECT_EQ(registrada, passo.registrada);
        EXPECT_EQ(Alteracoes(chave), passo.alteracoes);
    }
}

TEST_F(AlteracaoCadastral, ResolucaoPeloUsuario)
{
    const TChaveTeste chave;
    const TChaveTeste outroVinculo = Variante([](TChaveTeste& c) { c.Categoria = 3; });
    auto preparar = [&] {
        banco.Exec(QStringLiteral("DELETE FROM SFGTBG03_EMPREGADO"));
        banco.Exec(QStringLiteral("DELETE FROM SFGTBG05_ALTERACAO_CADASTRAL"));
        banco.Exec(QStringLiteral("DELETE FROM SFGTBG10_CONTA_EMPREGADO_FGTS"));
        InserirTrabalhador(chave.PIS, QStringLiteral("MARIA DA SILVA"));
        GravarConta(chave, 0, QStringLiteral("MARIA SANTOS"));
        GravarConta(chave, 8, QStringLiteral("MARIA S SANTOS"));
        GravarAlteracao(chave, 406, 0, QStringLiteral("MARIA SANTOS"));
        GravarAlteracao(chave, 406, 8, QStringLiteral("MARIA S SANTOS"));
        GravarAlteracao(outroVinculo, 406, 0, QStringLiteral("MARIA SANTOS"));
    };
    struct Caso {
        const char* nome;
        const char* resposta;
        const char* nomeEscolhido;
        const char* cadastrado;
        QStringList alteracoes;
    } casos[] = {
        {"não: o nome vai para o cadastro", "N", "MARIA D'SILVA", "MARIA D'SILVA", {}},
        {"sim: confirma a conta do nome escolhido", "S", "MARIA S SANTOS", "MARIA DA SILVA", {"8:MARIA S SANTOS:S"}},
        {"sim com nome de nenhuma conta: só limpa as pendentes", "S", "OUTRA", "MARIA DA SILVA", {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        preparar();
        TAlteracaoCadastral alteracao;
        alteracao.DefinirChave(chave.Tipo, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao);
        ASSERT_TRUE(alteracao.Resolver(QString::fromLatin1(caso.resposta), QString::fromLatin1(caso.nomeEscolhido)));
        EXPECT_EQ(NomeCadastrado(chave.PIS), QString::fromLatin1(caso.cadastrado));
        EXPECT_EQ(Alteracoes(chave), caso.alteracoes);
        EXPECT_EQ(Alteracoes(outroVinculo), QStringList({"0:MARIA SANTOS:N"}));
    }

    // Inside the caller's transaction the caller decides: a roll-back undoes it all.
    preparar();
    banco.Conexao().StartTransaction();
    TAlteracaoCadastral alteracao;
    alteracao.DefinirChave(chave.Tipo, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao);
    ASSERT_TRUE(alteracao.Resolver(QStringLiteral("N"), QStringLiteral("OUTRO NOME")));
    EXPECT_TRUE(banco.Conexao().InTransaction());
    banco.Conexao().Rollback();
    EXPECT_EQ(NomeCadastrado(chave.PIS), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(Alteracoes(chave).size(), 2);

    auto fechada = banco.NovaConexao();
    fechada->Disconnect();
    TAlteracaoCadastral semBanco(fechada.get());
    semBanco.DefinirChave(chave.Tipo, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao);
    EXPECT_FALSE(semBanco.Resolver(QStringLiteral("N"), QStringLiteral("OUTRO NOME")));
    EXPECT_EQ(semBanco.CodigoMensagem, QStringLiteral("0144"));
    EXPECT_FALSE(semBanco.Incluir());
    EXPECT_FALSE(semBanco.ExcluirTodas());
}
