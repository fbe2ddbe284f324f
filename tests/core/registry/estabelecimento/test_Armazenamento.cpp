// Loading queries and storage operations of the responsible party and the employers.

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "CadastroTeste.h"
#include "base/unSistema.h"
#include "navigation/UnArvore.h"
#include "registry/unEmpresa.h"
#include "registry/unTResponsavel.h"

namespace {

using namespace Inscricoes;

class ArmazenamentoEstabelecimento : public ::testing::Test {
protected:
    BancoTeste banco;
    Cadastro cadastro{banco};

    void PreencherEmpresa(TEmpresa& empresa, int tipo, qint64 numero, const QString& nome)
    {
        empresa.TipoInscricao = static_cast<quint8>(tipo);
        empresa.Inscricao = QString::number(numero);
        empresa.RazaoSocial = nome;
        empresa.Simples = 1;
        empresa.CNAE = QStringLiteral("4711302");
        empresa.FPAS = QStringLiteral("507");
        empresa.DDD = QStringLiteral("0061");
        empresa.Telefone = QStringLiteral("32255000");
        TEndereco& endereco = empresa.ObterEndereco();
        endereco.Logradouro = QStringLiteral("RUA D'ÁGUA 10");
        endereco.Bairro = QStringLiteral("SANTA LUZIA");
        endereco.Localidade = QStringLiteral("SÃO PAULO");
        endereco.CEP = QStringLiteral("01001000");
        endereco.UF = QStringLiteral("SP");
    }

    void PreencherResponsavel(TResponsavel& responsavel, int tipo, qint64 numero, const QString& nome)
    {
        responsavel.TipoInscricao = static_cast<quint8>(tipo);
        responsavel.Inscricao = QString::number(numero);
        responsavel.RazaoSocial = nome;
        responsavel.NomeContato = QStringLiteral("ANA D'ÁVILA");
        responsavel.Email = QStringLiteral("ana@davila.com.br");
        responsavel.DDD = QStringLiteral("61");
        responsavel.Telefone = QStringLiteral("3225500");
        TEndereco& endereco = responsavel.ObterEndereco();
        endereco.Logradouro = QStringLiteral("SQS 308");
        endereco.Bairro = QStringLiteral("ASA SUL");
        endereco.Localidade = QStringLiteral("BRASILIA");
        endereco.CEP = QStringLiteral("70355010");
        endereco.UF = QStringLiteral("DF");
    }

    QString Estado(int tipo, qint64 numero)
    {
        return banco.Texto(QStringLiteral("SELECT IC_ESTADO_EMPRESA FROM SFGTBG02_EMPRESA WHERE NU_TIPO_INSO_EMPRA = "
                                          "%1 AND NU_INSCRICAO = %2")
                               .arg(tipo)
                               .arg(numero))
            .trimmed();  // a CHAR(1) column comes back padded
    }
};

}  // namespace

TEST_F(ArmazenamentoEstabelecimento, ResponsavelComAspasEAcentosVoltaComoFoiGravado)
{
    TResponsavel novo;
    PreencherResponsavel(novo, 1, Escritorio, QStringLiteral("ESCRITÓRIO D'ÁVILA"));
    novo.Email.clear();
    ASSERT_TRUE(novo.IncluirResponsavel());
    EXPECT_EQ(novo.CodigoMensagem, QString());
    // An empty e-mail is kept as an empty text, not as Null.
    EXPECT_EQ(cadastro.Contar(QStringLiteral("SFGTBG02_EMPRESA"), QStringLiteral("CO_ENDERECO_VIRTUAL_CONTATO = ''")), 1);

    TResponsavel lido;
    lido.CarregarResponsavel();
    EXPECT_EQ(lido.TipoInscricao, 1);
    EXPECT_EQ(lido.Inscricao, QStringLiteral("11222333000181"));
    EXPECT_EQ(lido.Estado, QStringLiteral("R"));
    EXPECT_EQ(lido.RazaoSocial, QStringLiteral("ESCRITÓRIO D'ÁVILA"));
    EXPECT_EQ(lido.NomeContato, QStringLiteral("ANA D'ÁVILA"));
    EXPECT_EQ(lido.Email, QString());
    // Codes come back at their width: the area code in 4 digits, the telephone in 8.
    EXPECT_EQ(lido.DDD, QStringLiteral("0061"));
    EXPECT_EQ(lido.Telefone, QStringLiteral("03225500"));
    TEndereco& endereco = lido.ObterEndereco();
    EXPECT_EQ(endereco.Logradouro, QStringLiteral("SQS 308"));
    EXPECT_EQ(endereco.Bairro, QStringLiteral("ASA SUL"));
    EXPECT_EQ(endereco.Localidade, QStringLiteral("BRASILIA"));
    EXPECT_EQ(endereco.CEP, QStringLiteral("70355010"));
    EXPECT_EQ(endereco.UF, QStringLiteral("DF"));
}

TEST_F(ArmazenamentoEstabelecimento, IncluirResponsavelRepetidoLevanta0144)
{
    cadastro.Empresa(1, Escritorio, QStringLiteral("ESCRITORIO"), QStringLiteral("R"));
    TResponsavel responsavel;
    PreencherResponsavel(responsavel, 1, Escritorio, QStringLiteral("OUTRO"));
    EXPECT_THROW(responsavel.IncluirResponsavel(), EErro);
    EXPECT_EQ(responsavel.CodigoMensagem, QStringLiteral("0144"));
}

TEST_F(ArmazenamentoEstabelecimento, CarregarResponsavelSemLinhaDeixaCamposVazios)
{
    cadastro.Empresa(1, Alfa, QStringLiteral("ALFA"), QStringLiteral("E"));
    TResponsavel responsavel;
    PreencherResponsavel(responsavel, 1, Escritorio, QStringLiteral("RESTO"));
    responsavel.CarregarResponsavel();
    EXPECT_EQ(responsavel.QuantidadeRegistros(), 0);
    EXPECT_EQ(responsavel.TipoInscricao, 0);
    EXPECT_EQ(responsavel.Inscricao, QString());
    EXPECT_EQ(responsavel.RazaoSocial, QString());
    EXPECT_EQ(responsavel.NomeContato, QString());
    EXPECT_EQ(responsavel.ObterEndereco().Logradouro, QString());
}

TEST_F(ArmazenamentoEstabelecimento, NumerosVindosDeTextoViramDigitosOuNull)
{
    TEmpresa empresa;
    PreencherEmpresa(empresa, 1, Alfa, QStringLiteral("ALFA"));
    empresa.CNAE = QStringLiteral("4711302 ");  // as the combo list gives it
    empresa.Telefone = QStringLiteral("3225-5000");  // not a number: Null, never raw text
    empresa.ObterEndereco().CEP = QStringLiteral("01001000");
    ASSERT_TRUE(empresa.IncluirEmpresa()) << empresa.CodigoMensagem.toStdString();

    const QString condicao = QStringLiteral("NU_INSCRICAO = %1").arg(Alfa);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT NU_CEP FROM SFGTBG02_EMPRESA WHERE ") + condicao), 1001000);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT NU_DDD FROM SFGTBG02_EMPRESA WHERE ") + condicao), 61);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT NU_IBGE FROM SFGTBG02_EMPRESA WHERE ") + condicao), 4711302);
    EXPECT_EQ(cadastro.Contar(QStringLiteral("SFGTBG02_EMPRESA"), condicao + QStringLiteral(" AND NU_TELEFONE IS NULL")), 1);

    // The numeric column drops the CEP's leading zero; the register puts it back.
    TEmpresa lida;
    ASSERT_TRUE(lida.AbrirEmpresa(1, Alfa));
    EXPECT_EQ(lida.ObterEndereco().CEP, QStringLiteral("01001000"));
    EXPECT_TRUE(lida.ObterEndereco().ValidarCEP());
    EXPECT_EQ(lida.CNAE, QStringLiteral("4711302"));
    EXPECT_EQ(lida.FPAS, QStringLiteral("507"));
    EXPECT_EQ(lida.Simples, 1);
    EXPECT_EQ(lida.ObterEndereco().Logradouro, QStringLiteral("RUA D'ÁGUA 10"));
    EXPECT_EQ(lida.ObterEndereco().Localidade, QStringLiteral("SÃO PAULO"));
    EXPECT_EQ(lida.SaldoEmpresa, 0);
}

TEST_F(ArmazenamentoEstabelecimento, IncluirEmpresaNovaDoResponsavelERepetida)
{
    cadastro.Empresa(1, Escritorio, QStringLiteral("ESCRITORIO"), QStringLiteral("R"));

    // A new registration becomes an employer row.
    TEmpresa alfa;
    PreencherEmpresa(alfa, 1, Alfa, QStringLiteral("ALFA D'OESTE"));
    alfa.Email = QStringLiteral("alfa@alfa.com");
    ASSERT_TRUE(alfa.IncluirEmpresa());
    EXPECT_EQ(Estado(1, Alfa), QStringLiteral("E"));
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT CO_ENDERECO_VIRTUAL_CONTATO FROM SFGTBG02_EMPRESA WHERE "
                                         "NU_INSCRICAO = %1").arg(Alfa)),
              QStringLiteral("alfa@alfa.com"));
    EXPECT_EQ(cadastro.Contar(QStringLiteral("SFGTBG02_EMPRESA"),
                              QStringLiteral("NU_INSCRICAO = %1 AND NO_CONTATO IS NULL").arg(Alfa)),
              1);

    // The responsible party's own registration turns its row into "A" with the employer data.
    TEmpresa propria;
    PreencherEmpresa(propria, 1, Escritorio, QStringLiteral("ESCRITORIO EMPREGADOR"));
    ASSERT_TRUE(propria.IncluirEmpresa());
    EXPECT_EQ(Estado(1, Escritorio), QStringLiteral("A"));
    TEmpresa lida;
    ASSERT_TRUE(lida.AbrirEmpresa(1, Escritorio));
    EXPECT_EQ(lida.RazaoSocial, QStringLiteral("ESCRITORIO EMPREGADOR"));
    EXPECT_EQ(lida.CNAE, QStringLiteral("4711302"));
    EXPECT_EQ(lida.FPAS, QStringLiteral("507"));
    // Contact and e-mail are the responsible party's and stay.
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT NO_CONTATO FROM SFGTBG02_EMPRESA WHERE NU_INSCRICAO = %1").arg(Escritorio)),
              QStringLiteral("JOSE DA SILVA"));

    // Again, either of them: it exists already.
    for (TEmpresa* repetida : {&alfa, &propria}) {
        EXPECT_FALSE(repetida->IncluirEmpresa());
        EXPECT_EQ(repetida->CodigoMensagem, QStringLiteral("0207"));
    }
}

TEST_F(ArmazenamentoEstabelecimento, ErroDeBancoNasGravacoesDaEmpresaDa0144)
{
    ConexaoComFalha falha(banco.Conexao());
    falha.FalharEm = QStringLiteral("SFGTBG02_EMPRESA");
    TEmpresa empresa(&falha);
    PreencherEmpresa(empresa, 1, Alfa, QStringLiteral("ALFA"));
    EXPECT_FALSE(empresa.IncluirEmpresa());
    EXPECT_EQ(empresa.CodigoMensagem, QStringLiteral("0144"));
    EXPECT_FALSE(empresa.AlterarEmpresa());
    EXPECT_EQ(empresa.CodigoMensagem, QStringLiteral("0144"));
    EXPECT_FALSE(empresa.AbrirEmpresa(1, Alfa));
    EXPECT_EQ(empresa.CodigoMensagem, QStringLiteral("0144"));
    EXPECT_FALSE(empresa.AbrirPorChave(1, Alfa));
    EXPECT_EQ(empresa.CodigoMensagem, QStringLiteral("0144"));
    EXPECT_FALSE(empresa.ListarComSaldo(0, true, QString(), 0, 0));
    EXPECT_EQ(empresa.CodigoMensagem, QStringLiteral("0144"));
    EXPECT_FALSE(empresa.AssumirResponsavel());
    EXPECT_FALSE(empresa.LiberarResponsavel());
    EXPECT_THROW(empresa.ListarEmpresas(), EErro);
}

TEST_F(ArmazenamentoEstabelecimento, AlterarEmpresaNaoTocaEstadoContatoNemEmail)
{
    cadastro.Empresa(1, Escritorio, QStringLiteral("ESCRITORIO"), QStringLiteral("A"));
    TEmpresa empresa;
    ASSERT_TRUE(empresa.AbrirEmpresa(1, Escritorio));
    empresa.RazaoSocial = QStringLiteral("NOVO NOME D'ÁVILA");
    empresa.Simples = 5;
    empresa.FPAS = QStringLiteral("582");
    empresa.ObterEndereco().UF = QStringLiteral("SP");
    ASSERT_TRUE(empresa.AlterarEmpresa());

    TResponsavel lido;
    lido.CarregarResponsavel();
    EXPECT_EQ(lido.RazaoSocial, QStringLiteral("NOVO NOME D'ÁVILA"));
    EXPECT_EQ(lido.Estado, QStringLiteral("A"));
    EXPECT_EQ(lido.NomeContato, QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(lido.Email, QStringLiteral("jose@escritorio.com.br"));
    EXPECT_EQ(lido.ObterEndereco().UF, QStringLiteral("SP"));
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT NU_INSS FROM SFGTBG02_EMPRESA")), 582);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT NU_SIMPLES FROM SFGTBG02_EMPRESA")), 5);
}

TEST_F(ArmazenamentoEstabelecimento, AbrirPorChaveLeQualquerEstadoAbrirEmpresaSoEmpregadores)
{
    cadastro.Empresa(1, Escritorio, QStringLiteral("ESCRITORIO"), QStringLiteral("R"));
    TEmpresa empresa;
    ASSERT_TRUE(empresa.AbrirPorChave(1, Escritorio));
    EXPECT_EQ(empresa.QuantidadeRegistros(), 1);
    EXPECT_EQ(empresa.Estado, QStringLiteral("R"));

    ASSERT_TRUE(empresa.AbrirEmpresa(1, Escritorio));
    EXPECT_EQ(empresa.QuantidadeRegistros(), 0);

    // Not found is no error; the fields keep their values.
    ASSERT_TRUE(empresa.AbrirPorChave(1, Alfa));
    EXPECT_EQ(empresa.QuantidadeRegistros(), 0);
    EXPECT_EQ(empresa.CodigoMensagem, QString());
}

TEST_F(ArmazenamentoEstabelecimento, ListasDeEmpresas)
{
    cadastro.Empresa(1, Escritorio, QStringLiteral("ESCRITORIO"), QStringLiteral("R"));
    cadastro.Empresa(1, Beta, QStringLiteral("BETA D'ÁVILA"), QStringLiteral("E"));
    cadastro.Empresa(1, Alfa, QStringLiteral("ALFA"), QStringLiteral("A"));
    cadastro.Empresa(2, Delta, QStringLiteral("DELTA 100%"), QStringLiteral("E"));
    cadastro.Empregado(12345678919, QStringLiteral("ANA"));
    cadastro.Vinculo({1, Beta, 12345678919, 1, QStringLiteral("2020-01-02")}, 0);

    auto nomes = [](TEmpresa& empresa) {
        QStringList lista;
        for (empresa.Primeiro(); !empresa.FimDados(); empresa.Proximo())
            lista << empresa.RazaoSocial;
        return lista;
    };
    TEmpresa empresa;
    empresa.ListarEmpresas();
    EXPECT_EQ(empresa.RazaoSocial, QStringLiteral("ALFA"));  // the first row is loaded
    EXPECT_EQ(nomes(empresa), (QStringList{QStringLiteral("ALFA"), QStringLiteral("BETA D'ÁVILA"), QStringLiteral("DELTA 100%")}));

    empresa.ListarComVinculos();
    EXPECT_EQ(nomes(empresa), QStringList{QStringLiteral("BETA D'ÁVILA")});

    struct Caso {
        QString Parte;
        QStringList Esperados;
    };
    const QList<Caso> casos = {
        {QStringLiteral("D'Á"), {QStringLiteral("BETA D'ÁVILA")}},
        {QStringLiteral("A"), {QStringLiteral("ALFA"), QStringLiteral("BETA D'ÁVILA"), QStringLiteral("DELTA 100%")}},
        {QStringLiteral("ESCRITORIO"), {}},  // the responsible party only is no employer
        {QStringLiteral("' OR ''='"), {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Parte.toStdString());
        TEmpresa porNome;
        porNome.ListarPorNome(caso.Parte);
        EXPECT_EQ(nomes(porNome), caso.Esperados);
    }
}

TEST_F(ArmazenamentoEstabelecimento, LocalizarInscricaoNaLista)
{
    cadastro.Empresa(1, Alfa, QStringLiteral("ALFA"), QStringLiteral("E"));
    cadastro.Empresa(1, Beta, QStringLiteral("BETA"), QStringLiteral("E"));
    cadastro.Empresa(2, Delta, QStringLiteral("DELTA"), QStringLiteral("E"));
    TEmpresa empresa;
    empresa.ListarEmpresas();
    EXPECT_TRUE(empresa.LocalizarInscricao(QStringLiteral("98765432000198")));
    EXPECT_EQ(empresa.RazaoSocial, QStringLiteral("BETA"));
    EXPECT_TRUE(empresa.LocalizarInscricao(QStringLiteral("00123456789010")));  // the type is not compared
    EXPECT_EQ(empresa.RazaoSocial, QStringLiteral("DELTA"));
    EXPECT_FALSE(empresa.LocalizarInscricao(QString()));
    EXPECT_FALSE(empresa.LocalizarInscricao(QStringLiteral("12.345.678/0001-95")));
    EXPECT_FALSE(empresa.LocalizarInscricao(QStringLiteral("44555666000181")));
}

TEST_F(ArmazenamentoEstabelecimento, ContarVinculosPorCategoria)
{
    cadastro.Empresa(1, Alfa, QStringLiteral("ALFA"), QStringLiteral("E"));
    cadastro.Empregado(12345678919, QStringLiteral("ANA"));
    cadastro.Empregado(12345678927, QStringLiteral("BIA"));
    cadastro.Vinculo({1, Alfa, 12345678919, 6, QStringLiteral("2020-01-02")}, 0);
    cadastro.Vinculo({1, Alfa, 12345678927, 1, QStringLiteral("2020-01-02")}, 0);
    cadastro.Vinculo({1, Alfa, 12345678927, 1, QStringLiteral("2021-01-02")}, 0);

    TEmpresa empresa;
    EXPECT_EQ(empresa.ContarVinculosCategoria(1, 6, true, Alfa), 1);
    EXPECT_EQ(empresa.ContarVinculosCategoria(1, 6, false, Alfa), 2);
    EXPECT_EQ(empresa.ContarVinculosCategoria(1, 1, true, Alfa), 2);
    EXPECT_EQ(empresa.ContarVinculosCategoria(2, 1, true, Alfa), 0);  // the type counts
}

TEST_F(ArmazenamentoEstabelecimento, ListarComSaldoSomaContasForaDaSituacao3)
{
    cadastro.Empresa(1, Alfa, QStringLiteral("ALFA"), QStringLiteral("E"));
    cadastro.Empresa(1, Beta, QStringLiteral("BETA"), QStringLiteral("E"));
    cadastro.Empresa(1, Gama, QStringLiteral("GAMA"), QStringLiteral("E"));
    cadastro.Empresa(2, Delta, QStringLiteral("DELTA"), QStringLiteral("A"));
    cadastro.Empregado(12345678919, QStringLiteral("ANA"));
    cadastro.Empregado(12345678927, QStringLiteral("BIA"));
    const ChaveVinculo anaAlfa{1, Alfa, 12345678919, 1, QStringLiteral("2020-01-02")};
    const ChaveVinculo biaAlfa{1, Alfa, 12345678927, 1, QStringLiteral("2020-01-02")};
    const ChaveVinculo anaBeta{1, Beta, 12345678919, 1, QStringLiteral("2019-05-06")};
    const ChaveVinculo biaDelta{2, Delta, 12345678927, 1, QStringLiteral("2018-03-04")};
    for (const ChaveVinculo& chave : {anaAlfa, biaAlfa, anaBeta, biaDelta})
        cadastro.Vinculo(chave, 0);
    // A normal account written with its situation as Null still counts.
    cadastro.Conta(anaAlfa, 1, QStringLiteral("ANA"), -1, -1, 100.50);
    cadastro.Conta(anaAlfa, 2, QStringLiteral("ANA"), 0, 0, 10.25);
    cadastro.Conta(anaAlfa, 3, QStringLiteral("ANA"), 3, 0, 1000.00);  // left out
    cadastro.Conta(biaAlfa, 4, QStringLiteral("BIA"), 1, 0, 0.01);
    cadastro.Conta(anaBeta, 5, QStringLiteral("ANA"), 3, 0, 500.00);   // BETA has only situation 3
    cadastro.Conta(biaDelta, 6, QStringLiteral("BIA"), 2, 0, 7.00);
    // GAMA has no account at all.

    auto lista = [](TEmpresa& empresa) {
        QStringList linhas;
        for (empresa.Primeiro(); !empresa.FimDados(); empresa.Proximo())
            linhas << QStringLiteral("%1=%2").arg(empresa.RazaoSocial).arg(empresa.SaldoEmpresa, 0, 'f', 2);
        return linhas;
    };
    struct Caso {
        const char* Nome;
        int Tipo;
        bool Todos;
        QString Ordem;
        qint64 PIS;
        qint64 Numero;
        QStringList Esperado;
    };
    const QList<Caso> casos = {
        {"todas", 0, true, QStringLiteral("EMP.NO_RAZAO_SOCIAL"), 0, 0,
         {QStringLiteral("ALFA=110.76"), QStringLiteral("DELTA=7.00")}},
        {"todas ignora filtros", 2, true, QStringLiteral("EMP.NO_RAZAO_SOCIAL DESC"), 12345678919, Delta,
         {QStringLiteral("DELTA=7.00"), QStringLiteral("ALFA=110.76")}},
        {"por tipo", 2, false, QStringLiteral("EMP.NO_RAZAO_SOCIAL"), 0, 0, {QStringLiteral("DELTA=7.00")}},
        {"por numero", 0, false, QString(), 0, Alfa, {QStringLiteral("ALFA=110.76")}},
        {"por PIS", 0, false, QStringLiteral("EMP.NO_RAZAO_SOCIAL"), 12345678927, 0,
         {QStringLiteral("ALFA=0.01"), QStringLiteral("DELTA=7.00")}},
        {"so situacao 3", 0, false, QString(), 0, Beta, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        TEmpresa empresa;
        ASSERT_TRUE(empresa.ListarComSaldo(caso.Tipo, caso.Todos, caso.Ordem, caso.PIS, caso.Numero));
        EXPECT_EQ(lista(empresa), caso.Esperado);
    }
}

TEST_F(ArmazenamentoEstabelecimento, GravarAberturaIncluiDepoisAltera)
{
    cadastro.Empresa(1, Escritorio, QStringLiteral("ESCRITORIO"), QStringLiteral("R"));
    TResponsavel responsavel;
    responsavel.CarregarResponsavel();
    responsavel.DataPagamento = Datas::Codificar(2024, 3, 15);
    ASSERT_TRUE(responsavel.GravarAbertura());
    EXPECT_EQ(cadastro.Retrato().last(), QStringLiteral("abertura 1|11222333000181|15/03/2024"));

    responsavel.DataPagamento = Datas::Codificar(2024, 4, 1);
    ASSERT_TRUE(responsavel.GravarAbertura());
    EXPECT_EQ(cadastro.Contar(QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO")), 1);
    EXPECT_EQ(cadastro.Retrato().last(), QStringLiteral("abertura 1|11222333000181|01/04/2024"));

    ConexaoComFalha falha(banco.Conexao());
    falha.FalharEm = QStringLiteral("SFGTBG01");
    TResponsavel semBanco(&falha);
    EXPECT_FALSE(semBanco.GravarAbertura());
    EXPECT_EQ(semBanco.CodigoMensagem, QStringLiteral("0144"));
}

// ---- Deleting an employer ------------------------------------------------------

TEST_F(ArmazenamentoEstabelecimento, ExcluirEmpresaLevaVinculosETrabalhadoresSemOutroVinculo)
{
    cadastro.Empresa(1, Escritorio, QStringLiteral("ESCRITORIO"), QStringLiteral("R"));
    cadastro.Empresa(1, Alfa, QStringLiteral("ALFA"), QStringLiteral("E"));
    cadastro.Empresa(1, Beta, QStringLiteral("BETA"), QStringLiteral("E"));
    cadastro.Empregado(12345678919, QStringLiteral("ANA"));  // only at ALFA
    cadastro.Empregado(12345678927, QStringLiteral("BIA"));  // at ALFA and at BETA
    const ChaveVinculo anaAlfa{1, Alfa, 12345678919, 1, QStringLiteral("2020-01-02")};
    const ChaveVinculo biaAlfa{1, Alfa, 12345678927, 1, QStringLiteral("2020-01-02")};
    const ChaveVinculo biaBeta{1, Beta, 12345678927, 1, QStringLiteral("2021-01-02")};
    for (const ChaveVinculo& chave : {anaAlfa, biaAlfa, biaBeta})
        cadastro.Vinculo(chave, 0);
    cadastro.Conta(anaAlfa, 1, QStringLiteral("ANA"), 0, 0, 10);
    cadastro.Conta(biaBeta, 2, QStringLiteral("BIA"), 0, 0, 10);
    cadastro.Alteracao(anaAlfa, 1, QStringLiteral("N"));
    banco.Exec(QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                              "NU_CATEGORIA, DT_ADMISSAO_VINCULO) VALUES (") + anaAlfa.Valores() + QStringLiteral(")"));
    banco.Exec(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                              "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA) "
                              "VALUES (") + anaAlfa.Valores() + QStringLiteral(", 1, 2020, 1)"));

    TEmpresa alfa;
    ASSERT_TRUE(alfa.AbrirEmpresa(1, Alfa));
    ASSERT_TRUE(alfa.ExcluirEmpresa());
    const QString deAlfa = QStringLiteral("NU_INSCRICAO = %1").arg(Alfa);
    for (const QString& tabela : {QStringLiteral("SFGTBG02_EMPRESA"), QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO"),
                                  QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL"), QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO"),
                                  QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO"), QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS")}) {
        SCOPED_TRACE(tabela.toStdString());
        EXPECT_EQ(cadastro.Contar(tabela, deAlfa), 0);
    }
    EXPECT_EQ(cadastro.Contar(QStringLiteral("SFGTBG03_EMPREGADO")), 1);  // BIA still works at BETA
    EXPECT_EQ(cadastro.Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO")), 1);
    EXPECT_EQ(cadastro.Contar(QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS")), 1);
    EXPECT_EQ(Estado(1, Escritorio), QStringLiteral("R"));
}

// A failure on the employer row leaves its links, accounts and workers too.
TEST_F(ArmazenamentoEstabelecimento, ExcluirEmpresaComFalhaNaoApagaNada)
{
    cadastro.Empresa(1, Escritorio, QStringLiteral("ESCRITORIO"), QStringLiteral("R"));
    cadastro.Empresa(1, Alfa, QStringLiteral("ALFA"), QStringLiteral("E"));
    cadastro.Empregado(12345678919, QStringLiteral("ANA"));
    const ChaveVinculo anaAlfa{1, Alfa, 12345678919, 1, QStringLiteral("2020-01-02")};
    cadastro.Vinculo(anaAlfa, 0);
    cadastro.Conta(anaAlfa, 1, QStringLiteral("ANA"), 0, 0, 10);

    ConexaoComFalha falha(banco.Conexao());
    falha.FalharEm = QStringLiteral("DELETE FROM SFGTBG02_EMPRESA");
    TEmpresa alfa(&falha);
    ASSERT_TRUE(alfa.AbrirEmpresa(1, Alfa));
    EXPECT_THROW(alfa.ExcluirEmpresa(), EErro);
    EXPECT_EQ(alfa.CodigoMensagem, QStringLiteral("0144"));
    EXPECT_FALSE(banco.Conexao().InTransaction());
    EXPECT_EQ(Estado(1, Alfa), QStringLiteral("E"));
    const QString deAlfa = QStringLiteral("NU_INSCRICAO = %1").arg(Alfa);
    EXPECT_EQ(cadastro.Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO"), deAlfa), 1);
    EXPECT_EQ(cadastro.Contar(QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS"), deAlfa), 1);
    EXPECT_EQ(cadastro.Contar(QStringLiteral("SFGTBG03_EMPREGADO")), 1);
}

TEST_F(ArmazenamentoEstabelecimento, ExcluirEmpresaDoResponsavelDeixaSoOResponsavel)
{
    cadastro.Empresa(1, Escritorio, QStringLiteral("ESCRITORIO"), QStringLiteral("A"));
    ASSERT_TRUE(Arvore().Montar());

    TEmpresa empresa;
    ASSERT_TRUE(empresa.AbrirEmpresa(1, Escritorio));
    ASSERT_TRUE(empresa.ExcluirEmpresa());
    EXPECT_EQ(Estado(1, Escritorio), QStringLiteral("R"));
    EXPECT_EQ(cadastro.Contar(QStringLiteral("SFGTBG02_EMPRESA"),
                              QStringLiteral("NU_SIMPLES IS NULL AND NU_IBGE IS NULL AND NU_INSS IS NULL")),
              1);
    // The tree belongs to the screens, on their own thread: a business object never touches it.
    EXPECT_EQ(Arvore().Entrada(0)->Tipo, QStringLiteral("A"));

    // Only the responsible party: nothing more is deleted.
    TEmpresa responsavel;
    ASSERT_TRUE(responsavel.AbrirPorChave(1, Escritorio));
    ASSERT_TRUE(responsavel.ExcluirEmpresa());
    EXPECT_EQ(Estado(1, Escritorio), QStringLiteral("R"));
}

TEST_F(ArmazenamentoEstabelecimento, LiberacaoQueFalhaDeixaOResponsavelComoEstava)
{
    cadastro.Empresa(1, Escritorio, QStringLiteral("ESCRITORIO"), QStringLiteral("A"));

    ConexaoComFalha falha(banco.Conexao());
    falha.FalharEm = QStringLiteral("SET IC_ESTADO_EMPRESA = 'R'");
    TEmpresa empresa(&falha);
    ASSERT_TRUE(empresa.AbrirEmpresa(1, Escritorio));
    EXPECT_FALSE(empresa.LiberarResponsavel());
    EXPECT_EQ(Estado(1, Escritorio), QStringLiteral("A"));

    EXPECT_THROW(empresa.ExcluirEmpresa(), EErro);
    EXPECT_EQ(empresa.CodigoMensagem, QStringLiteral("0144"));
    EXPECT_EQ(Estado(1, Escritorio), QStringLiteral("A"));

    TEmpresa normal;
    ASSERT_TRUE(normal.AbrirEmpresa(1, Escritorio));
    EXPECT_TRUE(normal.LiberarResponsavel());
    EXPECT_EQ(Estado(1, Escritorio), QStringLiteral("R"));
}

TEST_F(ArmazenamentoEstabelecimento, AssumirResponsavelViraA)
{
    cadastro.Empresa(1, Escritorio, QStringLiteral("ESCRITORIO"), QStringLiteral("R"));
    cadastro.Empresa(1, Alfa, QStringLiteral("ALFA"), QStringLiteral("E"));
    TEmpresa empresa;
    EXPECT_TRUE(empresa.AssumirResponsavel());
    EXPECT_EQ(Estado(1, Escritorio), QStringLiteral("A"));
    EXPECT_EQ(Estado(1, Alfa), QStringLiteral("E"));
}

// ---- Storing the responsible party ------------------------------------------------

namespace {

struct CasoGravacao {
    const char* Nome;
    QString EstadoAnterior;     // of the responsible party's row, registration 1/Escritorio
    bool ExisteEmpregador;      // an employer row at the new registration
    int NovoTipo;
    qint64 NovoNumero;
    QStringList EstadosDepois;  // "type/number=state" of every row, in key order
    bool AberturaMovida;
};

QStringList Estados(BancoTeste& banco)
{
    QStringList estados;
    auto dados = banco.Conexao().OpenQuery(QStringLiteral(
        "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, IC_ESTADO_EMPRESA FROM SFGTBG02_EMPRESA ORDER BY 1, 2"));
    for (dados->First(); !dados->Eof(); dados->Next())
        estados << QStringLiteral("%1/%2=%3").arg(dados->Field(0).AsString(), dados->Field(1).AsString(),
                                                  dados->Field(2).AsString().trimmed());
    return estados;
}

const QString Esc = QString::number(Inscricoes::Escritorio);
const QString Alf = QString::number(Inscricoes::Alfa);

}  // namespace

TEST_F(ArmazenamentoEstabelecimento, GravarResponsavelMoveORegistroConformeOCaso)
{
    const QList<CasoGravacao> casos = {
        {"mesmo numero so reescreve", QStringLiteral("R"), false, 1, Escritorio, {QStringLiteral("1/") + Esc + QStringLiteral("=R")}, false},
        {"mesmo numero, tambem empregador", QStringLiteral("A"), false, 1, Escritorio, {QStringLiteral("1/") + Esc + QStringLiteral("=A")}, false},
        {"numero novo, anterior so responsavel", QStringLiteral("R"), false, 1, Alfa, {QStringLiteral("1/") + Alf + QStringLiteral("=R")}, true},
        {"numero novo, anterior tambem empregador", QStringLiteral("A"), false, 1, Alfa,
         {QStringLiteral("1/") + Esc + QStringLiteral("=E"), QStringLiteral("1/") + Alf + QStringLiteral("=R")}, true},
        {"empregador existente, anterior so responsavel", QStringLiteral("R"), true, 1, Alfa, {QStringLiteral("1/") + Alf + QStringLiteral("=A")}, true},
        {"empregador existente, anterior tambem empregador", QStringLiteral("A"), true, 1, Alfa,
         {QStringLiteral("1/") + Esc + QStringLiteral("=E"), QStringLiteral("1/") + Alf + QStringLiteral("=A")}, true},
        // Same digits, other type: another establishment, so the responsible party moves.
        {"so o tipo muda", QStringLiteral("R"), true, 2, Escritorio, {QStringLiteral("2/") + Esc + QStringLiteral("=A")}, true},
    };
    // The save reads the current responsible party from the database: the
    // outcome is the same whether or not a tree was built over the register.
    for (const bool comArvore : {true, false})
    for (const CasoGravacao& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        SCOPED_TRACE(comArvore ? "com arvore" : "sem arvore");
        BancoTeste local;
        Cadastro dados(local);
        dados.Empresa(1, Escritorio, QStringLiteral("ESCRITORIO"), caso.EstadoAnterior);
        if (caso.ExisteEmpregador)
            dados.Empresa(caso.NovoTipo, caso.NovoNumero, QStringLiteral("EMPREGADOR"), QStringLiteral("E"));
        dados.Abertura(1, Escritorio, QStringLiteral("2024-03-15"));
        if (comArvore)
            ASSERT_TRUE(Arvore().Montar());
        else
            Arvore().Limpar();

        TResponsavel responsavel;
        responsavel.CarregarResponsavel();
        responsavel.TipoInscricao = static_cast<quint8>(caso.NovoTipo);
        responsavel.Inscricao = QString::number(caso.NovoNumero);
        responsavel.RazaoSocial = QStringLiteral("ESCRITORIO D'ÁVILA");
        responsavel.NomeContato = QStringLiteral("MARIA");
        ASSERT_TRUE(responsavel.GravarResponsavel());
        EXPECT_FALSE(local.Conexao().InTransaction());

        EXPECT_EQ(Estados(local), caso.EstadosDepois);
        const qint64 numeroAbertura = caso.AberturaMovida ? caso.NovoNumero : Escritorio;
        EXPECT_EQ(local.Numero(QStringLiteral("SELECT NU_INSCRICAO FROM SFGTBG01_ABERTURA_RECOLHIMENTO")), numeroAbertura);
        EXPECT_EQ(local.Numero(QStringLiteral("SELECT NU_TIPO_INSO_EMPRA FROM SFGTBG01_ABERTURA_RECOLHIMENTO")),
                  caso.AberturaMovida ? caso.NovoTipo : 1);

        TResponsavel lido;
        lido.CarregarResponsavel();
        EXPECT_EQ(lido.QuantidadeRegistros(), 1);
        EXPECT_EQ(lido.TipoInscricao, caso.NovoTipo);
        EXPECT_EQ(lido.Inscricao.toLongLong(), caso.NovoNumero);
        EXPECT_EQ(lido.RazaoSocial, QStringLiteral("ESCRITORIO D'ÁVILA"));
        EXPECT_EQ(lido.NomeContato, QStringLiteral("MARIA"));
    }
}

namespace {

// Prepares the register of one moving case and a responsible party holding the new data.
void PrepararMudanca(Cadastro& dados, const QString& estadoAnterior, bool existeEmpregador, int novoTipo,
                     qint64 novoNumero, TResponsavel& responsavel)
{
    dados.Empresa(1, Inscricoes::Escritorio, QStringLiteral("ESCRITORIO"), estadoAnterior);
    if (existeEmpregador)
        dados.Empresa(novoTipo, novoNumero, QStringLiteral("EMPREGADOR"), QStringLiteral("E"));
    dados.Abertura(1, Inscricoes::Escritorio, QStringLiteral("2024-03-15"));
    ASSERT_TRUE(Arvore().Montar());
    responsavel.CarregarResponsavel();
    responsavel.TipoInscricao = static_cast<quint8>(novoTipo);
    responsavel.Inscricao = QString::number(novoNumero);
    responsavel.RazaoSocial = QStringLiteral("NOVO NOME");
}

}  // namespace

TEST_F(ArmazenamentoEstabelecimento, GravarResponsavelQueFalhaNoMeioNaoMudaNada)
{
    struct Caso {
        const char* Nome;
        QString EstadoAnterior;
        bool ExisteEmpregador;
        int NovoTipo;
        qint64 NovoNumero;
        QString FalharEm;
    };
    const QString incluir = QStringLiteral("INSERT INTO SFGTBG02");
    const QString abertura = QStringLiteral("UPDATE SFGTBG01_ABERTURA_RECOLHIMENTO");
    const QString excluirAnterior = QStringLiteral("DELETE FROM SFGTBG02");
    const QString paraEmpregador = QStringLiteral("SET IC_ESTADO_EMPRESA = 'E'");
    const QString paraAmbos = QStringLiteral("SET IC_ESTADO_EMPRESA = 'A'");
    const QString reescrever = QStringLiteral("UPDATE SFGTBG02_EMPRESA SET NU_TIPO_INSO_EMPRA");
    const QList<Caso> casos = {
        {"novo, R: inclusao", QStringLiteral("R"), false, 1, Alfa, incluir},
        {"novo, R: abertura", QStringLiteral("R"), false, 1, Alfa, abertura},
        {"novo, R: exclusao do anterior", QStringLiteral("R"), false, 1, Alfa, excluirAnterior},
        {"novo, A: anterior vira E", QStringLiteral("A"), false, 1, Alfa, paraEmpregador},
        {"existente, R: abertura", QStringLiteral("R"), true, 1, Alfa, abertura},
        {"existente, R: exclusao do anterior", QStringLiteral("R"), true, 1, Alfa, excluirAnterior},
        {"existente, R: novo vira A", QStringLiteral("R"), true, 1, Alfa, paraAmbos},
        {"existente, R: reescrita", QStringLiteral("R"), true, 1, Alfa, reescrever},
        {"existente, A: anterior vira E", QStringLiteral("A"), true, 1, Alfa, paraEmpregador},
        {"existente, A: reescrita", QStringLiteral("A"), true, 1, Alfa, reescrever},
        {"so o tipo muda: reescrita", QStringLiteral("R"), true, 2, Escritorio, reescrever},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        BancoTeste local;
        Cadastro dados(local);
        ConexaoComFalha falha(local.Conexao());
        TResponsavel responsavel(&falha);
        PrepararMudanca(dados, caso.EstadoAnterior, caso.ExisteEmpregador, caso.NovoTipo, caso.NovoNumero, responsavel);
        const QStringList antes = dados.Retrato();

        falha.FalharEm = caso.FalharEm;
        falha.Executados.clear();
        EXPECT_FALSE(responsavel.GravarResponsavel());
        ASSERT_TRUE(falha.Executados.filter(caso.FalharEm).size() == 1) << "the step was not reached";
        EXPECT_FALSE(local.Conexao().InTransaction());
        EXPECT_EQ(dados.Retrato(), antes);
    }
}

TEST_F(ArmazenamentoEstabelecimento, GravarResponsavelDesfazOsPassosQuandoOBancoRecusaOUltimo)
{
    // The last statement fails in the database itself (a contact longer than
    // its column) after the rows already changed state.
    TResponsavel responsavel;
    PrepararMudanca(cadastro, QStringLiteral("A"), true, 1, Alfa, responsavel);
    const QStringList antes = cadastro.Retrato();
    responsavel.NomeContato = QString(2000, QLatin1Char('X'));
    EXPECT_FALSE(responsavel.GravarResponsavel());
    EXPECT_EQ(cadastro.Retrato(), antes);
    EXPECT_FALSE(banco.Conexao().InTransaction());
}

TEST_F(ArmazenamentoEstabelecimento, GravarResponsavelDentroDaTransacaoDeQuemChama)
{
    TResponsavel responsavel;
    PrepararMudanca(cadastro, QStringLiteral("R"), true, 1, Alfa, responsavel);

    // A failure undoes only its own steps; the caller's work and transaction stay.
    banco.Conexao().StartTransaction();
    cadastro.Empresa(1, Gama, QStringLiteral("GAMA"), QStringLiteral("E"));
    responsavel.NomeContato = QString(2000, QLatin1Char('X'));
    EXPECT_FALSE(responsavel.GravarResponsavel());
    ASSERT_TRUE(banco.Conexao().InTransaction());
    banco.Conexao().Commit();
    const QStringList esperado = cadastro.Retrato();
    EXPECT_EQ(Estado(1, Gama), QStringLiteral("E"));
    EXPECT_EQ(Estado(1, Escritorio), QStringLiteral("R"));
    EXPECT_EQ(Estado(1, Alfa), QStringLiteral("E"));

    // A success belongs to the caller's transaction: its roll-back undoes it.
    banco.Conexao().StartTransaction();
    responsavel.NomeContato = QStringLiteral("MARIA");
    EXPECT_TRUE(responsavel.GravarResponsavel());
    ASSERT_TRUE(banco.Conexao().InTransaction());
    EXPECT_EQ(Estado(1, Alfa), QStringLiteral("A"));
    banco.Conexao().Rollback();
    EXPECT_EQ(cadastro.Retrato(), esperado);
}
