// Worker rules, loading and the worker's save with its link.
#include <gtest/gtest.h>

#include <functional>

#include "FixtureVinculo.h"
#include "registry/UnRescisao.h"
#include "registry/unTrabalhador.h"
#include "registry/unVinculo.h"

using namespace Fixture;

namespace {

// The code a rule left: empty when it held. A rule that holds must not leave a code.
QString Resultado(bool valido, const TNegocio& objeto)
{
    if (valido) {
        EXPECT_TRUE(objeto.CodigoMensagem.isEmpty()) << objeto.CodigoMensagem.toStdString();
        return QString();
    }
    EXPECT_FALSE(objeto.CodigoMensagem.isEmpty());
    return objeto.CodigoMensagem;
}

struct CasoTrabalhador {
    const char* descricao;
    std::function<void(TTrabalhador&)> alterar;
    std::function<bool(TTrabalhador&)> regra;
    const char* codigo;  // "" = valid
};

auto Pis(const char* valor) { return [valor](TTrabalhador& t) { t.PIS = QString::fromLatin1(valor); }; }
auto Nome(const char* valor) { return [valor](TTrabalhador& t) { t.Nome = QString::fromLatin1(valor); }; }

bool RegraPIS(TTrabalhador& t) { return t.ValidarPIS(); }
bool RegraNome(TTrabalhador& t) { return t.ValidarNome(); }
bool RegraGrau(TTrabalhador& t) { return t.ValidarGrauInstrucao(); }
bool RegraCTPS(TTrabalhador& t) { return t.ValidarCTPS(t.Vinculo().Categoria, true); }
bool RegraCTPSParcial(TTrabalhador& t) { return t.ValidarCTPS(t.Vinculo().Categoria, false); }
bool RegraSerie(TTrabalhador& t) { return t.ValidarSerieCTPS(t.Vinculo().Categoria, true); }
bool RegraSerieParcial(TTrabalhador& t) { return t.ValidarSerieCTPS(t.Vinculo().Categoria, false); }
bool RegraCelular(TTrabalhador& t) { return t.ValidarCelular(); }
bool RegraSexo(TTrabalhador& t) { return t.ValidarSexo(); }
bool RegraNascimento(TTrabalhador& t) { return t.ValidarNascimento(); }
bool RegraCPF(TTrabalhador& t) { return t.ValidarCPF(); }

}  // namespace

TEST(TTrabalhadorRegras, CadaRegraComSeuCodigo)
{
    BancoTeste banco;
    PrepararBanco(banco);
    const auto semMudanca = [](TTrabalhador&) {};
    const CasoTrabalhador casos[] = {
        {"PIS valido", semMudanca, RegraPIS, ""},
        {"PIS no limite inferior", Pis("10000000016"), RegraPIS, ""},
        {"PIS 12345678900 recusado antes do digito", Pis("12345678900"), RegraPIS, "0109"},
        {"PIS 19999999991", Pis("19999999991"), RegraPIS, "0109"},
        {"PIS de um digito repetido", Pis("11111111111"), RegraPIS, "0109"},
        {"PIS curto", Pis("1203456789"), RegraPIS, "0109"},
        {"PIS com letra", Pis("1203456789A"), RegraPIS, "0109"},
        {"PIS abaixo da faixa", Pis("09999999999"), RegraPIS, "0109"},
        {"PIS acima da faixa", Pis("30012345670"), RegraPIS, "0109"},
        {"PIS com digito errado", Pis("12034567898"), RegraPIS, "109"},

        {"grau vazio", [](TTrabalhador& t) { t.GrauInstrucao.clear(); }, RegraGrau, "0071"},
        {"grau fora da tabela", [](TTrabalhador& t) { t.GrauInstrucao = QStringLiteral("99"); }, RegraGrau, "0072"},
        {"grau nao numerico", [](TTrabalhador& t) { t.GrauInstrucao = QStringLiteral("X"); }, RegraGrau, "0072"},
        {"grau valido", semMudanca, RegraGrau, ""},

        {"nome de uma palavra", Nome("MARIA"), RegraNome, ""},
        {"nome com ultima palavra de uma letra", Nome("MARIA S"), RegraNome, ""},
        {"nome com digito", Nome("MARIA 2"), RegraNome, "0093"},
        {"nome com espaco duplo", Nome("MARIA  SILVA"), RegraNome, "0093"},
        {"nome com espaco inicial", Nome(" MARIA"), RegraNome, "0093"},
        {"nome vazio", Nome(""), RegraNome, "0093"},
        {"nome de uma letra repetida", Nome("AAAA"), RegraNome, "0093"},
        {"nome com apostrofo", Nome("JOANA D'ARC"), RegraNome, "0093"},

        {"CTPS valida", semMudanca, RegraCTPS, ""},
        {"CTPS vazia", [](TTrabalhador& t) { t.CTPS.clear(); }, RegraCTPS, "0098"},
        {"CTPS zero no modo completo", [](TTrabalhador& t) { t.CTPS = QStringLiteral("0000000"); }, RegraCTPS, "0098"},
        {"CTPS zero fora do modo completo", [](TTrabalhador& t) { t.CTPS = QStringLiteral("0000000"); },
         RegraCTPSParcial, ""},
        {"CTPS com letra", [](TTrabalhador& t) { t.CTPS = QStringLiteral("12A4567"); }, RegraCTPS, "0099"},
        {"CTPS de um digito repetido", [](TTrabalhador& t) { t.CTPS = QStringLiteral("7777777"); }, RegraCTPS, "0099"},
        {"CTPS na categoria 5", [](TTrabalhador& t) { t.Vinculo().Categoria = 5; }, RegraCTPS, "0100"},
        {"categoria 5 sem CTPS", [](TTrabalhador& t) { t.Vinculo().Categoria = 5; t.CTPS.clear(); }, RegraCTPS, ""},

        {"serie valida", semMudanca, RegraSerie, ""},
        {"serie na categoria 5", [](TTrabalhador& t) { t.Vinculo().Categoria = 5; }, RegraSerie, "0120"},
        {"serie vazia", [](TTrabalhador& t) { t.SerieCTPS.clear(); }, RegraSerie, "0118"},
        {"serie zero no modo completo", [](TTrabalhador& t) { t.SerieCTPS = QStringLiteral("00000"); }, RegraSerie, "0118"},
        {"serie zero fora do modo completo", [](TTrabalhador& t) { t.SerieCTPS = QStringLiteral("00000"); },
         RegraSerieParcial, ""},
        {"serie com letra", [](TTrabalhador& t) { t.SerieCTPS = QStringLiteral("1A345"); }, RegraSerie, "0119"},
        {"serie de um digito repetido", [](TTrabalhador& t) { t.SerieCTPS = QStringLiteral("22222"); }, RegraSerie, "0119"},

        {"celular completo", semMudanca, RegraCelular, ""},
        {"sem celular", [](TTrabalhador& t) { t.DDDCelular.clear(); t.TelCelular.clear(); }, RegraCelular, ""},
        {"numero de 7 digitos", [](TTrabalhador& t) { t.TelCelular = QStringLiteral("1234567"); }, RegraCelular, "0502"},
        {"DDD sem numero", [](TTrabalhador& t) { t.TelCelular.clear(); }, RegraCelular, "0502"},
        {"numero sem DDD", [](TTrabalhador& t) { t.DDDCelular.clear(); }, RegraCelular, "0502"},
        {"DDD de um digito", [](TTrabalhador& t) { t.DDDCelular = QStringLiteral("6"); }, RegraCelular, "0502"},
        {"DDD com letra", [](TTrabalhador& t) { t.DDDCelular = QStringLiteral("6A"); }, RegraCelular, "0502"},

        {"sexo ausente", [](TTrabalhador& t) { t.Sexo = 0; }, RegraSexo, "0121"},
        {"sexo 3", [](TTrabalhador& t) { t.Sexo = 3; }, RegraSexo, "0122"},
        {"sexo 1", [](TTrabalhador& t) { t.Sexo = 1; }, RegraSexo, ""},

        {"nascimento ausente", [](TTrabalhador& t) { t.DataNascimento = DataNula; }, RegraNascimento, "0329"},
        {"nascimento invalido", [](TTrabalhador& t) { t.DataNascimento = DataInvalida; }, RegraNascimento, "0055"},
        {"nascimento em 1899", [](TTrabalhador& t) { t.DataNascimento = Dia(1899, 5, 1); }, RegraNascimento, "0053"},
        {"nascimento em 01/01/1900", [](TTrabalhador& t) { t.DataNascimento = Dia(1900, 1, 1); }, RegraNascimento, "0053"},
        {"nascimento em 02/01/1900", [](TTrabalhador& t) { t.DataNascimento = Dia(1900, 1, 2); }, RegraNascimento, ""},

        {"CPF valido", semMudanca, RegraCPF, ""},
        {"CPF com zero inicial", [](TTrabalhador& t) { t.CPF = QStringLiteral("01234567890"); }, RegraCPF, ""},
        {"sem CPF", [](TTrabalhador& t) { t.CPF.clear(); }, RegraCPF, ""},
        {"CPF com digito errado", [](TTrabalhador& t) { t.CPF = QStringLiteral("12345678900"); }, RegraCPF, "0038"},
        {"CPF zerado", [](TTrabalhador& t) { t.CPF = QStringLiteral("00000000000"); }, RegraCPF, "0038"},
        {"CPF curto", [](TTrabalhador& t) { t.CPF = QStringLiteral("123"); }, RegraCPF, "0038"},
    };
    for (const CasoTrabalhador& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        TTrabalhador trabalhador;
        PreencherValido(trabalhador);
        caso.alterar(trabalhador);
        EXPECT_EQ(Resultado(caso.regra(trabalhador), trabalhador), QString::fromLatin1(caso.codigo));
    }
}

// ---- Saving ------------------------------------------------------------------------

TEST(TTrabalhadorGravacao, IncluiTrabalhadorVinculoERescisaoEReleTudo)
{
    BancoTeste banco;
    PrepararBanco(banco);
    TTrabalhador novo;
    PreencherValido(novo);
    novo.Nome = QStringLiteral("JOANA D'ÁVILA");  // stored as typed, whatever the name rule says
    novo.Vinculo().TipoTomador = 1;
    novo.Vinculo().InscricaoTomador = Cnpj;
    novo.Vinculo().InicioAviso = DataNula;
    novo.Vinculo().Rescisao().RemuneracaoAnterior = 2500.35;
    ASSERT_TRUE(novo.Incluir());
    EXPECT_TRUE(novo.CodigoMensagem.isEmpty());
    const TChaveVinculo chave = novo.Vinculo().Chave();

    // New links start outside the movement with state 0 (a number, not Null).
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO "
                                          "WHERE IC_ESTADO_MOVIMENTO = 0 AND IC_REPOSICAO_VAGAS = 'N' "
                                          "AND IC_CONSIGNADO = 'N' AND ")
                           + chave.Condicao()),
              1);
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT VR_REMUNERACAO_ANTERIOR_RSCSO FROM SFGTBG06_INFORMACAO_RESCISAO WHERE ")
                          + chave.Condicao()),
              QStringLiteral("2500,35"));

    TTrabalhador lido;
    ASSERT_TRUE(lido.CarregarPorVinculo(chave));
    EXPECT_EQ(lido.PIS, Pis1);
    EXPECT_EQ(lido.Nome, QStringLiteral("JOANA D'ÁVILA"));
    EXPECT_EQ(lido.GrauInstrucao, QStringLiteral("07"));
    EXPECT_EQ(lido.CTPS, QStringLiteral("1234567"));
    EXPECT_EQ(lido.SerieCTPS, QStringLiteral("12345"));
    EXPECT_EQ(lido.Sexo, 2);
    EXPECT_EQ(lido.DataNascimento, Dia(1985, 6, 15));
    EXPECT_EQ(lido.CPF, QStringLiteral("12345678909"));
    EXPECT_EQ(lido.DDDCelular, QStringLiteral("61"));
    EXPECT_EQ(lido.TelCelular, QStringLiteral("912345678"));
    TVinculo& v = lido.Vinculo();
    EXPECT_EQ(v.Chave(), chave);
    EXPECT_EQ(v.CodigoMovimentacao, QStringLiteral("I1"));
    EXPECT_EQ(v.DescricaoMovimentacao, QStringLiteral("Sem justa causa"));
    EXPECT_EQ(v.CodigoSaque, QStringLiteral("01"));
    EXPECT_EQ(v.CBO, QStringLiteral("004110"));
    EXPECT_EQ(v.DataOpcao, Dia(2010, 3, 1));
    EXPECT_EQ(v.DataMovimentacao, Dia(2023, 5, 10));
    EXPECT_EQ(v.InicioAviso, DataNula);
    EXPECT_EQ(v.AvisoPrevio, 2);
    EXPECT_EQ(v.AvisoPrevioTexto(), QStringLiteral("2 - Indenizado"));
    EXPECT_EQ(v.HorasSemanais, 44);
    EXPECT_EQ(v.TipoTomador, 1);
    EXPECT_EQ(v.InscricaoTomador, Cnpj);
    EXPECT_EQ(v.Banco, QStringLiteral("001"));
    EXPECT_EQ(v.Agencia, QStringLiteral("1234"));
    EXPECT_EQ(v.Conta, QStringLiteral("0000000567890"));
    EXPECT_EQ(v.Consignado, QStringLiteral("N"));
    EXPECT_EQ(v.EstadoMovimento, 0);
    EXPECT_EQ(v.Validacao, QStringLiteral("N"));
}

TEST(TTrabalhadorGravacao, VinculoRepetidoRecusadoCom0208SemMudarNada)
{
    BancoTeste banco;
    PrepararBanco(banco);
    const TChaveVinculo chave = IncluirValido();
    TTrabalhador repetido;
    PreencherValido(repetido);
    repetido.Nome = QStringLiteral("OUTRO NOME");
    repetido.Vinculo().Rescisao().SaldoRescisorio = 1;
    EXPECT_FALSE(repetido.Incluir());
    EXPECT_EQ(repetido.CodigoMensagem, QStringLiteral("0208"));
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ") + Pis1),
              QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(Linhas(banco, QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO"), Pis1), 1);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT VR_SALDO_RESCISORIO FROM SFGTBG06_INFORMACAO_RESCISAO WHERE ")
                           + chave.Condicao()),
              10000);
}

TEST(TTrabalhadorGravacao, SegundoVinculoAtualizaOTrabalhadorECategoria5PreservaACTPS)
{
    BancoTeste banco;
    PrepararBanco(banco);
    IncluirValido();
    // A director link (category 5) of the same worker at another employer.
    TTrabalhador diretor;
    PreencherValido(diretor);
    diretor.Nome = QStringLiteral("MARIA DA SILVA SOUZA");
    diretor.CTPS.clear();
    diretor.SerieCTPS.clear();
    diretor.Vinculo().Inscricao = CeiObra;
    diretor.Vinculo().TipoInscricao = 2;
    diretor.Vinculo().Categoria = 5;
    ASSERT_TRUE(diretor.Incluir());
    EXPECT_EQ(Linhas(banco, QStringLiteral("SFGTBG03_EMPREGADO"), Pis1), 1);
    EXPECT_EQ(Linhas(banco, QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO"), Pis1), 2);
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ") + Pis1),
              QStringLiteral("MARIA DA SILVA SOUZA"));
    // The work card of the first link is not wiped by the director's save...
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT NU_CTPS FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ") + Pis1), 1234567);
    // ...and a worker shown through the director link never shows one.
    TTrabalhador lido;
    ASSERT_TRUE(lido.CarregarPorVinculo(diretor.Vinculo().Chave()));
    EXPECT_TRUE(lido.CTPS.isEmpty());
    EXPECT_TRUE(lido.SerieCTPS.isEmpty());
}

TEST(TTrabalhadorGravacao, AlteracaoGravaVinculoEmprestimosEReposicao)
{
    BancoTeste banco;
    PrepararBanco(banco);
    const TChaveVinculo chave = IncluirValido();
    banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_VALIDACAO_VINCULO = 'S' WHERE ")
               + chave.Condicao());

    TTrabalhador t;
    ASSERT_TRUE(t.CarregarPorVinculo(chave));
    TVinculo& v = t.Vinculo();
    v.HorasSemanais = 40;
    v.Consignado = QStringLiteral("S");
    v.Consignados = {TConsignado{QStringLiteral("90001"), QStringLiteral("CTR-77"), Dia(2021, 4, 5)},
                     TConsignado{QStringLiteral("90001"), QStringLiteral("CTR-78"), Dia(2022, 1, 9)},
                     TConsignado{}};  // the blank row the grid keeps
    v.ReposicaoVagas = QStringLiteral("S");
    v.Email = QStringLiteral("rh@empresa.com.br");
    v.DDDRecrutador = QStringLiteral("61");
    v.TelRecrutador = QStringLiteral("33334444");
    v.Rescisao().SaldoRescisorio = 1234.56;
    t.Alterar();
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT QT_HORAS_TRBS_SMNA FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ")
                           + chave.Condicao()),
              40);
    // Saving marks the link as valid again and never stores the replacement flag.
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT IC_VALIDACAO_VINCULO || IC_REPOSICAO_VAGAS || IC_CONSIGNADO "
                                         "FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ")
                          + chave.Condicao()),
              QStringLiteral("NNS"));
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT LIST(NU_CONTRATO, ',') FROM (SELECT NU_CONTRATO FROM "
                                         "SFGTBG22_EMPREGADO_CNSGTRA WHERE ")
                          + chave.Condicao() + QStringLiteral(" ORDER BY NU_CONTRATO)")),
              QStringLiteral("CTR-77,CTR-78"));
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT END_EMAIL FROM SFGTBG30_REPOSICAO_VAGA WHERE NU_REPOSICAO_VAGA = 1 AND ")
                          + chave.Condicao()),
              QStringLiteral("rh@empresa.com.br"));
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT VR_SALDO_RESCISORIO FROM SFGTBG06_INFORMACAO_RESCISAO WHERE ")
                          + chave.Condicao()),
              QStringLiteral("1234,56"));

    // Reloaded, the replacement data and the loans come back.
    TTrabalhador relido;
    ASSERT_TRUE(relido.CarregarPorVinculo(chave));
    EXPECT_EQ(relido.Vinculo().Email, QStringLiteral("rh@empresa.com.br"));
    EXPECT_EQ(relido.Vinculo().TelRecrutador, QStringLiteral("33334444"));
    ASSERT_EQ(relido.Vinculo().Consignados.size(), 2);
    EXPECT_EQ(relido.Vinculo().Consignados[0].Contrato, QStringLiteral("CTR-77"));
    EXPECT_EQ(relido.Vinculo().Consignados[0].Data, Dia(2021, 4, 5));

    // Turning both flags off removes the annex rows.
    relido.Vinculo().Consignado = QStringLiteral("N");
    relido.Vinculo().ReposicaoVagas = QStringLiteral("N");
    relido.Alterar();
    EXPECT_EQ(Linhas(banco, QStringLiteral("SFGTBG22_EMPREGADO_CNSGTRA"), chave), 0);
    EXPECT_EQ(Linhas(banco, QStringLiteral("SFGTBG30_REPOSICAO_VAGA"), chave), 0);
}

TEST(TTrabalhadorGravacao, SomenteTrabalhadorNaoTocaNoVinculo)
{
    BancoTeste banco;
    PrepararBanco(banco);
    const TChaveVinculo chave = IncluirValido();
    TTrabalhador t;
    ASSERT_TRUE(t.CarregarPorVinculo(chave));
    t.Nome = QStringLiteral("MARIA SOUZA");
    t.Vinculo().HorasSemanais = 12;
    t.Alterar(true);
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ") + Pis1),
              QStringLiteral("MARIA SOUZA"));
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT QT_HORAS_TRBS_SMNA FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ")
                           + chave.Condicao()),
              44);
}

TEST(TTrabalhadorGravacao, ErroDeBancoDeixa0144ELevantaSemGravarNada)
{
    BancoTeste banco;
    PrepararBanco(banco);
    TTrabalhador t;
    PreencherValido(t);
    t.Vinculo().Admissao = DataNula;  // a key column cannot be empty
    EXPECT_THROW(t.Incluir(), EErro);
    EXPECT_EQ(t.CodigoMensagem, QStringLiteral("0144"));
    // The worker row written before the failing link insert is gone with it.
    EXPECT_EQ(Linhas(banco, QStringLiteral("SFGTBG03_EMPREGADO"), Pis1), 0);
}

// ---- Loading -----------------------------------------------------------------------

TEST(TTrabalhadorCarga, PorPisPorNomeEPorEmpresa)
{
    BancoTeste banco;
    PrepararBanco(banco);
    {
        TTrabalhador t;
        PreencherValido(t, Pis2);
        t.Nome = QStringLiteral("JOANA D'ARC");
        ASSERT_TRUE(t.Incluir());
    }
    IncluirValido(Pis1);
    IncluirValido(Pis1, Dia(2012, 1, 2));
    {
        TTrabalhador t;
        PreencherValido(t, Pis3);
        t.Nome = QStringLiteral("ANA LIMA");
        t.Vinculo().TipoInscricao = 2;
        t.Vinculo().Inscricao = CeiObra;
        ASSERT_TRUE(t.Incluir());
    }

    TTrabalhador t;
    ASSERT_TRUE(t.CarregarPorPIS(Pis1.toLongLong()));
    EXPECT_EQ(t.QuantidadeRegistros(), 2);  // one row per link

    // A quote typed in the search text is part of the name, not of the statement.
    ASSERT_TRUE(t.CarregarPorNome(QStringLiteral("JOANA D'")));
    EXPECT_EQ(t.QuantidadeRegistros(), 1);
    EXPECT_EQ(t.PIS, Pis2);
    EXPECT_FALSE(t.CarregarPorNome(QStringLiteral("X' OR '1'='1")));
    EXPECT_TRUE(t.CodigoMensagem.isEmpty());

    ASSERT_TRUE(t.CarregarPorEmpresa(1, Cnpj));
    QStringList nomes;
    for (t.Primeiro(); !t.FimDados(); t.Proximo())
        nomes << t.Nome;
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("JOANA D'ARC"), QStringLiteral("MARIA DA SILVA"),
                                  QStringLiteral("MARIA DA SILVA")}));
    EXPECT_EQ(t.NomeTrabalhador(QStringLiteral("120.34567.89-9")), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(t.Campo(QStringLiteral("NO_RAZAO_SOCIAL")).AsString(), QStringLiteral("COMERCIO D'OESTE LTDA"));
    EXPECT_TRUE(t.NomeTrabalhador(Pis3).isEmpty());  // at the other employer
}
