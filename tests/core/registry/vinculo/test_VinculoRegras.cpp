// Link rules: each check with its message number, valid and invalid.
#include <gtest/gtest.h>

#include <functional>

#include "FixtureVinculo.h"
#include "base/unUtilitarios.h"
#include "persistence/unSqlLiteral.h"
#include "registry/UnRescisao.h"

using namespace Fixture;

namespace {

using Alteracao = std::function<void(TVinculo&, BancoTeste&)>;
using Regra = std::function<bool(TVinculo&)>;

struct CasoVinculo {
    const char* descricao;
    Alteracao alterar;
    Regra regra;
    const char* codigo;  // "" = valid
    const char* detalhe = "";
};

const Alteracao nada = [](TVinculo&, BancoTeste&) {};

Alteracao Categoria(int categoria, int tipo = 1, qint64 inscricao = Cnpj)
{
    return [=](TVinculo& v, BancoTeste&) {
        v.Categoria = categoria;
        v.TipoInscricao = tipo;
        v.Inscricao = inscricao;
    };
}

// Admission, option and termination together.
Alteracao Datas3(int categoria, TDateTime admissao, TDateTime opcao, TDateTime desligamento = Dia(2023, 5, 10))
{
    return [=](TVinculo& v, BancoTeste&) {
        v.Categoria = categoria;
        v.Admissao = admissao;
        v.DataOpcao = opcao;
        v.DataMovimentacao = desligamento;
    };
}

QString ChaveSql(const TVinculo& v)
{
    return QStringLiteral("%1, %2, %3, %4, ").arg(v.TipoInscricao).arg(v.Inscricao).arg(v.PIS).arg(v.Categoria)
        + Sql::Data(v.Admissao);
}

const Regra categoriaCompleta = [](TVinculo& v) { return v.ValidarCategoria(true); };
const Regra categoriaSimples = [](TVinculo& v) { return v.ValidarCategoria(false); };
const Regra tipoTomador = [](TVinculo& v) { return v.ValidarTipoTomador(); };
const Regra inscricaoTomador = [](TVinculo& v) { return v.ValidarInscricaoTomador(); };
const Regra cbo = [](TVinculo& v) { return v.ValidarCBO(); };
const Regra movimentacao = [](TVinculo& v) { return v.ValidarMovimentacao(); };
const Regra admissaoCompleta = [](TVinculo& v) { return v.ValidarAdmissao(true); };
const Regra opcao = [](TVinculo& v) { return v.ValidarOpcao(); };
const Regra desligamento = [](TVinculo& v) { return v.ValidarDataMovimentacao(); };
const Regra aviso = [](TVinculo& v) { return v.ValidarAviso(); };
const Regra inicioAviso = [](TVinculo& v) { return v.ValidarInicioAviso(); };
const Regra horas = [](TVinculo& v) { return v.ValidarHoras(); };
const Regra reposicao = [](TVinculo& v) { return v.ValidarReposicao(); };
const Regra saque = [](TVinculo& v) { return v.ValidarSaque(); };
const Regra banco = [](TVinculo& v) { return v.ValidarBanco(); };
const Regra agencia = [](TVinculo& v) { return v.ValidarAgencia(); };
const Regra conta = [](TVinculo& v) { return v.ValidarConta(); };
const Regra email = [](TVinculo& v) { return v.ValidarEmail(); };
const Regra consignados = [](TVinculo& v) { return v.ValidarConsignados(); };

Alteracao Emprestimo(const char* instituicao, const char* contrato, TDateTime data)
{
    return [=](TVinculo& v, BancoTeste&) {
        v.Consignados = {TConsignado{QString::fromLatin1(instituicao), QString::fromLatin1(contrato), data}};
    };
}

}  // namespace

TEST(TVinculoRegras, CadaRegraComSeuCodigo)
{
    BancoTeste bd;
    PrepararBanco(bd);
    const CasoVinculo casos[] = {
        // Category.
        {"categoria valida", nada, categoriaCompleta, ""},
        {"categoria nao escolhida", Categoria(-1), categoriaCompleta, "14"},
        {"categoria zero", Categoria(0), categoriaCompleta, "15"},
        {"categoria fora da tabela", Categoria(9), categoriaCompleta, "0336"},
        {"domestico de empresa com CNPJ", Categoria(6), categoriaCompleta, "0412"},
        {"domestico de CNPJ fora do modo completo", Categoria(6), categoriaSimples, ""},
        {"I4 fora da categoria 6",
         [](TVinculo& v, BancoTeste&) { v.CodigoMovimentacao = QStringLiteral("I4"); }, categoriaCompleta, "0406"},
        {"FPAS 868 com categoria 1", Categoria(1, 2, CeiDomestico), categoriaCompleta, "0431"},
        {"FPAS 868, categoria 6 e I1", Categoria(6, 2, CeiDomestico), categoriaCompleta, "0433"},
        {"categoria 6 sem FPAS 868", Categoria(6, 2, CeiObra), categoriaCompleta, "0424"},
        {"domestico com I4",
         [](TVinculo& v, BancoTeste& b) {
             Categoria(6, 2, CeiDomestico)(v, b);
             v.CodigoMovimentacao = QStringLiteral("I4");
         },
         categoriaCompleta, ""},

        // Service taker.
        {"sem tomador", nada, tipoTomador, ""},
        {"tipo de tomador 3", [](TVinculo& v, BancoTeste&) { v.TipoTomador = 3; }, tipoTomador, "0148"},
        {"tipo 0 com numero", [](TVinculo& v, BancoTeste&) { v.InscricaoTomador = 5; }, tipoTomador, "0148"},
        {"tomador CNPJ valido",
         [](TVinculo& v, BancoTeste&) { v.TipoTomador = 1; v.InscricaoTomador = Cnpj; }, inscricaoTomador, ""},
        {"tomador CNPJ invalido",
         [](TVinculo& v, BancoTeste&) { v.TipoTomador = 1; v.InscricaoTomador = 11222333000180LL; },
         inscricaoTomador, "0069"},
        {"tomador CEI invalido",
         [](TVinculo& v, BancoTeste&) { v.TipoTomador = 2; v.InscricaoTomador = 123456789011LL; },
         inscricaoTomador, "0054"},
        {"tomador CEI valido",
         [](TVinculo& v, BancoTeste&) { v.TipoTomador = 2; v.InscricaoTomador = CeiObra; }, inscricaoTomador, ""},

        // Occupation.
        {"CBO valido", nada, cbo, ""},
        {"domestico com outro CBO", Categoria(6), cbo, "0016"},
        {"CBO domestico na categoria 1",
         [](TVinculo& v, BancoTeste&) { v.CBO = QStringLiteral("005121"); }, cbo, "0390"},
        {"CBO vazio", [](TVinculo& v, BancoTeste&) { v.CBO.clear(); }, cbo, "0017"},
        {"CBO zerado", [](TVinculo& v, BancoTeste&) { v.CBO = QStringLiteral("000000"); }, cbo, "0017"},
        {"CBO fora da tabela", [](TVinculo& v, BancoTeste&) { v.CBO = QStringLiteral("999999"); }, cbo, "0337"},

        // Movement code.
        {"movimento valido", nada, movimentacao, ""},
        {"movimento vazio", [](TVinculo& v, BancoTeste&) { v.CodigoMovimentacao.clear(); }, movimentacao, "0027"},
        {"movimento fora da tabela",
         [](TVinculo& v, BancoTeste&) { v.CodigoMovimentacao = QStringLiteral("ZZ"); }, movimentacao, "0338"},
        {"I3 sem valor de dissidio",
         [](TVinculo& v, BancoTeste&) { v.CodigoMovimentacao = QStringLiteral("I3"); }, movimentacao, ""},
        {"I3 com valor de dissidio",
         [](TVinculo& v, BancoTeste&) {
             v.CodigoMovimentacao = QStringLiteral("I3");
             v.Rescisao().ValorDissidio = 150.10;
         },
         movimentacao, "0483"},

        // Admission.
        {"admissao valida", nada, admissaoCompleta, ""},
        {"admissao antes de 1900",
         [](TVinculo& v, BancoTeste&) { v.Admissao = Dia(1899, 1, 1); }, admissaoCompleta, "0043"},
        {"admissao invalida", [](TVinculo& v, BancoTeste&) { v.Admissao = DataInvalida; }, admissaoCompleta, "0046"},
        {"admissao ausente", [](TVinculo& v, BancoTeste&) { v.Admissao = DataNula; }, admissaoCompleta, "0039"},
        {"categoria 4 antes de 22/01/1998", Datas3(4, Dia(1998, 1, 21), Dia(1998, 1, 21)), admissaoCompleta, "0041"},
        {"categoria 4 em 22/01/1998", Datas3(4, Dia(1998, 1, 22), Dia(1998, 1, 22)), admissaoCompleta, ""},
        {"categoria 7 antes de 20/12/2000", Datas3(7, Dia(2000, 12, 19), Dia(2000, 12, 19)), admissaoCompleta, "0040"},
        {"nascimento no dia da admissao",
         [](TVinculo& v, BancoTeste&) { v.Trabalhador().DataNascimento = v.Admissao; }, admissaoCompleta, "0044"},
        {"nascimento no dia da admissao fora do modo completo",
         [](TVinculo& v, BancoTeste&) { v.Trabalhador().DataNascimento = v.Admissao; },
         [](TVinculo& v) { return v.ValidarAdmissao(false); }, ""},
        {"outro vinculo do PIS admitido antes do nascimento",
         [](TVinculo& v, BancoTeste& b) {
             b.Exec(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                   "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO) VALUES (2, %1, %2, 1, '1980-01-01')")
                        .arg(CeiObra)
                        .arg(v.PIS));
         },
         admissaoCompleta, "0443"},
        {"registro do arquivo do mesmo PIS antes do nascimento", nada,
         [](TVinculo& v) {
             const QList<TDateTime> outras = {Dia(2011, 1, 1), Dia(1984, 12, 31)};
             return v.ValidarAdmissao(true, &outras);
         },
         "0443"},

        // Option date.
        {"opcao valida", nada, opcao, ""},
        {"opcao invalida", [](TVinculo& v, BancoTeste&) { v.DataOpcao = DataInvalida; }, opcao, "0060"},
        {"opcao em 01/01/1900", [](TVinculo& v, BancoTeste&) { v.DataOpcao = Dia(1900, 1, 1); }, opcao, "0382"},
        {"opcao em 01/01/1900 com hora", [](TVinculo& v, BancoTeste&) { v.DataOpcao = Dia(1900, 1, 1) + 0.5; }, opcao,
         "0382"},
        {"opcao ausente", [](TVinculo& v, BancoTeste&) { v.DataOpcao = DataNula; }, opcao, "0057"},
        {"opcao antes da admissao", Datas3(1, Dia(1980, 5, 1), Dia(1980, 4, 30)), opcao, "0059"},
        {"categoria 1 optando antes de 1967", Datas3(1, Dia(1960, 1, 1), Dia(1966, 12, 31)), opcao, "0061"},
        {"categoria 5 optando antes de 02/06/1981", Datas3(5, Dia(1980, 1, 1), Dia(1981, 6, 1)), opcao, "0394"},
        {"admitido antes de 05/10/1988 optando depois", Datas3(3, Dia(1980, 1, 1), Dia(1990, 1, 1)), opcao, "0058"},
        {"admitido antes de 05/10/1988 optando antes", Datas3(1, Dia(1980, 1, 1), Dia(1980, 1, 1)), opcao, ""},
        {"categoria 4 optando antes de 22/01/1998", Datas3(4, Dia(1997, 1, 1), Dia(1998, 1, 21)), opcao, "0180"},
        {"categoria 6 optando antes de 01/03/2000", Datas3(6, Dia(1999, 1, 1), Dia(2000, 2, 29)), opcao, "0182"},
        {"categoria 7 optando antes de 20/12/2000", Datas3(7, Dia(2000, 1, 1), Dia(2000, 12, 19)), opcao, "0181"},
        {"admitido depois de 1988 com opcao diferente", Datas3(1, Dia(2010, 3, 1), Dia(2010, 3, 2)), opcao, "0056"},
        {"domestico com opcao posterior a admissao", Datas3(6, Dia(2010, 3, 1), Dia(2011, 3, 1)), opcao, ""},

        // Termination date and the labour-reform movements.
        {"desligamento valido", nada, desligamento, ""},
        {"desligamento invalido",
         [](TVinculo& v, BancoTeste&) { v.DataMovimentacao = DataInvalida; }, desligamento, "0051"},
        {"desligamento antes de 1900",
         [](TVinculo& v, BancoTeste&) { v.DataMovimentacao = Dia(1899, 12, 31); }, desligamento, "0383"},
        {"desligamento ausente", [](TVinculo& v, BancoTeste&) { v.DataMovimentacao = DataNula; }, desligamento, "0050"},
        {"desligamento antes da opcao", Datas3(1, Dia(2010, 3, 1), Dia(2010, 3, 1), Dia(2010, 2, 1)), desligamento,
         "0426"},
        {"desligamento antes da admissao", Datas3(1, Dia(2010, 3, 1), Dia(2005, 1, 1), Dia(2008, 1, 1)), desligamento,
         "0175"},
        {"desligamento antes de 16/02/1998", Datas3(1, Dia(1990, 1, 1), Dia(1990, 1, 1), Dia(1998, 2, 15)),
         desligamento, "0393"},
        {"complemento depois do mes do desligamento",
         [](TVinculo& v, BancoTeste& b) {
             b.Exec(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                   "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, "
                                   "VR_REMUNERACAO) VALUES (")
                    + ChaveSql(v) + QStringLiteral(", 1, 2023, 6, 100)"));
         },
         desligamento, "0441"},
        {"complemento no mes do desligamento",
         [](TVinculo& v, BancoTeste& b) {
             b.Exec(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                   "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, "
                                   "VR_REMUNERACAO) VALUES (")
                    + ChaveSql(v) + QStringLiteral(", 1, 2023, 5, 100)"));
         },
         desligamento, ""},
        {"I5 antes de 11/11/2017",
         [](TVinculo& v, BancoTeste&) {
             v.CodigoMovimentacao = QStringLiteral("I5");
             v.CodigoSaque = QStringLiteral("07");
             v.DataMovimentacao = Dia(2017, 11, 10);
         },
         desligamento, "0509", "10/11/2017  -  I5"},
        {"I6 fora da categoria 4",
         [](TVinculo& v, BancoTeste&) {
             v.CodigoMovimentacao = QStringLiteral("I6");
             v.CodigoSaque = QStringLiteral("07");
         },
         desligamento, "0510", "I6  -  01"},
        {"I5 sem o saque 07", [](TVinculo& v, BancoTeste&) { v.CodigoMovimentacao = QStringLiteral("I5"); },
         [](TVinculo& v) { return v.ValidarReforma(); }, "0511", "I5  -  01"},
        {"I5 com saque 07 depois da reforma",
         [](TVinculo& v, BancoTeste&) {
             v.CodigoMovimentacao = QStringLiteral("I5");
             v.CodigoSaque = QStringLiteral("07");
         },
         desligamento, ""},
        {"I5 antes da reforma sem a verificacao da reforma",
         [](TVinculo& v, BancoTeste&) {
             v.CodigoMovimentacao = QStringLiteral("I5");
             v.DataMovimentacao = Dia(2017, 1, 10);
         },
         [](TVinculo& v) { return v.ValidarDataMovimentacao(false); }, ""},

        // Notice.
        {"aviso indenizado", nada, aviso, ""},
        {"categoria 5 com aviso indenizado", Categoria(5), aviso, "0512"},
        {"categoria 5 com ausencia", [](TVinculo& v, BancoTeste&) { v.Categoria = 5; v.AvisoPrevio = 3; }, aviso, ""},
        {"I3 com aviso indenizado",
         [](TVinculo& v, BancoTeste&) { v.CodigoMovimentacao = QStringLiteral("I3"); }, aviso, "0423"},
        {"aviso 0", [](TVinculo& v, BancoTeste&) { v.AvisoPrevio = 0; }, aviso, "0080"},
        {"aviso 4", [](TVinculo& v, BancoTeste&) { v.AvisoPrevio = 4; }, aviso, "0080"},

        // Notice start.
        {"sem inicio de aviso", nada, inicioAviso, ""},
        {"inicio invalido", [](TVinculo& v, BancoTeste&) { v.InicioAviso = DataInvalida; }, inicioAviso, "0331"},
        {"inicio antes de 1900", [](TVinculo& v, BancoTeste&) { v.InicioAviso = Dia(1800, 1, 1); }, inicioAviso, "0384"},
        {"inicio com aviso indenizado",
         [](TVinculo& v, BancoTeste&) { v.InicioAviso = Dia(2023, 4, 10); }, inicioAviso, "0145"},
        {"inicio antes da admissao",
         [](TVinculo& v, BancoTeste&) { v.AvisoPrevio = 1; v.InicioAviso = Dia(2010, 2, 28); }, inicioAviso, "0399"},
        {"inicio depois do desligamento",
         [](TVinculo& v, BancoTeste&) { v.AvisoPrevio = 1; v.InicioAviso = Dia(2023, 5, 11); }, inicioAviso, "0399"},
        {"inicio de aviso trabalhado",
         [](TVinculo& v, BancoTeste&) { v.AvisoPrevio = 1; v.InicioAviso = Dia(2023, 4, 10); }, inicioAviso, ""},

        // Hours, replacement flag, withdrawal.
        {"horas 44", nada, horas, ""},
        {"horas 0", [](TVinculo& v, BancoTeste&) { v.HorasSemanais = 0; }, horas, "0111"},
        {"reposicao N", nada, reposicao, ""},
        {"reposicao vazia", [](TVinculo& v, BancoTeste&) { v.ReposicaoVagas.clear(); }, reposicao, "0114"},
        {"reposicao X", [](TVinculo& v, BancoTeste&) { v.ReposicaoVagas = QStringLiteral("X"); }, reposicao, "0115"},
        {"saque valido", nada, saque, ""},
        {"saque vazio", [](TVinculo& v, BancoTeste&) { v.CodigoSaque.clear(); }, saque, "0029"},
        {"saque fora da tabela", [](TVinculo& v, BancoTeste&) { v.CodigoSaque = QStringLiteral("99"); }, saque, "0030"},
        {"saque nao permitido para o movimento e a categoria",
         [](TVinculo& v, BancoTeste&) { v.CodigoSaque = QStringLiteral("04"); }, saque, "0480"},

        // Bank account.
        {"conta completa", nada, banco, ""},
        {"sem dados bancarios",
         [](TVinculo& v, BancoTeste&) { v.Banco.clear(); v.Agencia.clear(); v.Conta.clear(); }, conta, ""},
        {"banco de dois digitos", [](TVinculo& v, BancoTeste&) { v.Banco = QStringLiteral("01"); }, banco, "0032"},
        {"banco 000", [](TVinculo& v, BancoTeste&) { v.Banco = QStringLiteral("000"); }, banco, "0032"},
        {"agencia sem banco", [](TVinculo& v, BancoTeste&) { v.Banco.clear(); }, banco, "0031"},
        {"agencia com letra", [](TVinculo& v, BancoTeste&) { v.Agencia = QStringLiteral("12A4"); }, agencia, "0023"},
        {"agencia zero", [](TVinculo& v, BancoTeste&) { v.Agencia = QStringLiteral("0"); }, agencia, "0023"},
        {"banco sem agencia", [](TVinculo& v, BancoTeste&) { v.Agencia.clear(); }, agencia, "0022"},
        {"conta zero", [](TVinculo& v, BancoTeste&) { v.Conta = QStringLiteral("0"); }, conta, "0150"},
        {"banco sem conta", [](TVinculo& v, BancoTeste&) { v.Conta.clear(); }, conta, "0150"},
        {"conta sem banco nem agencia",
         [](TVinculo& v, BancoTeste&) { v.Banco.clear(); v.Agencia.clear(); }, conta, "0032"},
        {"conta sem agencia", [](TVinculo& v, BancoTeste&) { v.Agencia.clear(); }, conta, "0023"},

        // Replacement e-mail.
        {"sem e-mail", nada, email, ""},
        {"e-mail valido", [](TVinculo& v, BancoTeste&) { v.Email = QStringLiteral("rh_1@empresa-x.com.br"); }, email, ""},
        {"e-mail sem ponto", [](TVinculo& v, BancoTeste&) { v.Email = QStringLiteral("rh@empresa"); }, email, "0065"},
        {"e-mail com duas arrobas", [](TVinculo& v, BancoTeste&) { v.Email = QStringLiteral("a@b@c.com"); }, email, "0065"},
        {"e-mail com espaco", [](TVinculo& v, BancoTeste&) { v.Email = QStringLiteral("a b@c.com"); }, email, "0065"},

        // Consigned loans.
        {"emprestimo valido", Emprestimo("90001", "CTR-1", Dia(2020, 1, 2)), consignados, ""},
        {"sem linha de emprestimo", nada, consignados, "514"},
        {"linha sem instituicao", Emprestimo("", "CTR-1", Dia(2020, 1, 2)), consignados, "514"},
        {"contrato de um caractere repetido", Emprestimo("90001", "AAAA", Dia(2020, 1, 2)), consignados, "490"},
        {"contrato vazio", Emprestimo("90001", "", Dia(2020, 1, 2)), consignados, "494"},
        // The only row still has its institution looked up.
        {"unica linha com instituicao desconhecida", Emprestimo("999", "CTR-1", Dia(2020, 1, 2)), consignados, "491"},
        {"contrato sem data", Emprestimo("90001", "CTR-1", DataNula), consignados, "516"},
        {"segunda linha invalida",
         [](TVinculo& v, BancoTeste&) {
             v.Consignados = {TConsignado{QStringLiteral("90001"), QStringLiteral("CTR-1"), Dia(2020, 1, 2)},
                              TConsignado{QStringLiteral("90001"), QStringLiteral("CTR-2"), DataNula}};
         },
         consignados, "516"},
    };
    for (const CasoVinculo& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        // Each case starts from a clean set of link rows.
        bd.Exec(QStringLiteral("DELETE FROM SFGTBG04_VINCULO_EMPREGATICIO"));
        bd.Exec(QStringLiteral("DELETE FROM SFGTBG06_INFORMACAO_RESCISAO"));
        bd.Exec(QStringLiteral("DELETE FROM SFGTBG07_COMPLEMENTO_SALDO"));
        TTrabalhador trabalhador;
        PreencherValido(trabalhador);
        TVinculo& vinculo = trabalhador.Vinculo();
        caso.alterar(vinculo, bd);
        const bool valido = caso.regra(vinculo);
        EXPECT_EQ(valido ? QString() : vinculo.CodigoMensagem, QString::fromLatin1(caso.codigo));
        if (valido) {
            EXPECT_TRUE(vinculo.CodigoMensagem.isEmpty());
        }
        EXPECT_EQ(vinculo.DetalheMensagem, QString::fromLatin1(caso.detalhe));
    }
}

TEST(TVinculoRegras, ValidacaoCompletaParaNaPrimeiraFalhaNaOrdemDaExecucao)
{
    BancoTeste bd;
    PrepararBanco(bd);
    struct Caso {
        const char* descricao;
        std::function<void(TTrabalhador&)> alterar;
        const char* codigo;
    };
    const Caso casos[] = {
        {"vinculo valido", [](TTrabalhador&) {}, ""},
        {"PIS antes do CPF",
         [](TTrabalhador& t) { t.PIS = QStringLiteral("12034567898"); t.CPF = QStringLiteral("1"); }, "109"},
        {"CPF antes da categoria",
         [](TTrabalhador& t) { t.CPF = QStringLiteral("1"); t.Vinculo().Categoria = 9; }, "0038"},
        {"categoria antes do nome",
         [](TTrabalhador& t) { t.Vinculo().Categoria = 9; t.Nome.clear(); }, "0336"},
        {"ocupacao antes da CTPS",
         [](TTrabalhador& t) { t.Vinculo().CBO.clear(); t.CTPS = QStringLiteral("7777777"); }, "0017"},
        // The run pads the work card and series with zeros: a short number is fine...
        {"CTPS curta completada com zeros", [](TTrabalhador& t) { t.CTPS = QStringLiteral("55"); }, ""},
        // ...and an empty one becomes all zeros, which the full check refuses.
        {"CTPS vazia vira zeros", [](TTrabalhador& t) { t.CTPS.clear(); }, "0098"},
        {"categoria 5 descarta CTPS e serie",
         [](TTrabalhador& t) {
             t.Vinculo().Categoria = 5;
             t.Vinculo().AvisoPrevio = 3;
             t.Vinculo().Rescisao().AvisoPrevio = 0;
             t.Vinculo().CodigoSaque = QStringLiteral("01");
             t.Vinculo().DataOpcao = Dia(2010, 3, 1);
         },
         ""},
        {"horas antes do saque",
         [](TTrabalhador& t) { t.Vinculo().HorasSemanais = 0; t.Vinculo().CodigoSaque.clear(); }, "0111"},
        {"conta antes da rescisao",
         [](TTrabalhador& t) {
             t.Vinculo().Conta = QStringLiteral("0");
             t.Vinculo().Rescisao().TipoPensao = QStringLiteral("X");
         },
         "0150"},
        // The termination information closes the run, with the link as typed.
        {"rescisao por ultimo",
         [](TTrabalhador& t) {
             t.Vinculo().Rescisao().TipoPensao = QStringLiteral("P");
             t.Vinculo().Rescisao().ValorPensao = 0;
         },
         "0183"},
        {"aviso indenizado sem valor",
         [](TTrabalhador& t) { t.Vinculo().Rescisao().AvisoPrevio = 0; }, "0391"},
        {"o mesmo aviso sem valor quando trabalhado",
         [](TTrabalhador& t) {
             t.Vinculo().Rescisao().AvisoPrevio = 0;
             t.Vinculo().AvisoPrevio = 1;
         },
         ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        TTrabalhador trabalhador;
        PreencherValido(trabalhador);
        caso.alterar(trabalhador);
        TVinculo& vinculo = trabalhador.Vinculo();
        const bool valido = vinculo.ValidarVinculo();
        EXPECT_EQ(valido, QString::fromLatin1(caso.codigo).isEmpty());
        EXPECT_EQ(vinculo.CodigoMensagem, QString::fromLatin1(caso.codigo));
    }
}
