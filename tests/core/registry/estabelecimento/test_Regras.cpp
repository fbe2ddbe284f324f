// Field rules of the establishments, each with the message number it reports.

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "CadastroTeste.h"
#include "registry/unEmpresa.h"
#include "registry/unTResponsavel.h"

namespace {

struct CasoTexto {
    QString Texto;
    bool Valido;
};

// Shared by the company name and the three address texts.
const QList<CasoTexto> CasosTexto = {
    {QStringLiteral("ABC 111 LTDA"), true},         // digits may repeat
    {QStringLiteral("Comercio de Pecas 2"), true},  // lower case is read upper-cased
    {QStringLiteral("AA BB"), true},
    {QStringLiteral("ABC LTDA  "), true},           // trailing spaces are trimmed away
    {QStringLiteral(""), false},
    {QStringLiteral(" ABC"), false},                // leading space
    {QStringLiteral("AAA COMERCIO"), false},        // three equal letters
    {QStringLiteral("aAa COMERCIO"), false},        // case does not matter
    {QStringLiteral("ABC  LTDA"), false},           // two spaces
    {QStringLiteral("CAFÉ LTDA"), false},           // accented letter
    {QStringLiteral("D'AVILA LTDA"), false},        // punctuation
    {QStringLiteral("ABC-LTDA"), false},
};

class RegrasEstabelecimento : public ::testing::Test {
protected:
    BancoTeste banco;
};

}  // namespace

TEST_F(RegrasEstabelecimento, TextosDoNomeEDoEnderecoComSeusNumeros)
{
    for (const CasoTexto& caso : CasosTexto) {
        SCOPED_TRACE(caso.Texto.toStdString());
        TEmpresa empresa;
        empresa.RazaoSocial = caso.Texto;
        EXPECT_EQ(empresa.ValidarRazaoSocial(), caso.Valido);
        EXPECT_EQ(empresa.CodigoMensagem, caso.Valido ? QString() : QStringLiteral("0177"));
        EXPECT_EQ(empresa.RazaoSocial, caso.Texto.trimmed());

        TEndereco& endereco = empresa.ObterEndereco();
        endereco.Logradouro = caso.Texto;
        endereco.Bairro = caso.Texto;
        endereco.Localidade = caso.Texto;
        EXPECT_EQ(endereco.ValidarLogradouro(), caso.Valido);
        EXPECT_EQ(endereco.CodigoMensagem, caso.Valido ? QString() : QStringLiteral("96"));
        EXPECT_EQ(endereco.ValidarBairro(), caso.Valido);
        EXPECT_EQ(endereco.CodigoMensagem, caso.Valido ? QString() : QStringLiteral("95"));
        EXPECT_EQ(endereco.ValidarLocalidade(), caso.Valido);
        EXPECT_EQ(endereco.CodigoMensagem, caso.Valido ? QString() : QStringLiteral("94"));
        EXPECT_EQ(endereco.Logradouro, caso.Texto.trimmed());
    }
}

TEST_F(RegrasEstabelecimento, TipoENumeroDeInscricao)
{
    struct Caso {
        int Tipo;
        QString Numero;
        bool TipoValido;
        QString CodigoNumero;
    };
    const QList<Caso> casos = {
        {1, QStringLiteral("11222333000181"), true, QString()},
        {1, QStringLiteral("11222333000180"), true, QStringLiteral("0021")},
        {1, QStringLiteral("0"), true, QStringLiteral("0021")},
        {2, QStringLiteral("123456789010"), true, QString()},
        {2, QStringLiteral("000123456789010"), true, QString()},  // zeros in front do not matter
        {2, QStringLiteral("123456789011"), true, QStringLiteral("0018")},
        {2, QStringLiteral("11222333000181"), true, QStringLiteral("0018")},  // a CNPJ is not a CEI
        {0, QStringLiteral("11222333000181"), false, QString()},  // other types are not checked
        {3, QStringLiteral("123"), false, QString()},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(caso.Tipo).arg(caso.Numero).toStdString());
        TEmpresa empresa;
        empresa.TipoInscricao = static_cast<quint8>(caso.Tipo);
        empresa.Inscricao = caso.Numero;
        EXPECT_EQ(empresa.ValidarTipoInscricao(), caso.TipoValido);
        EXPECT_EQ(empresa.CodigoMensagem, caso.TipoValido ? QString() : QStringLiteral("0129"));
        EXPECT_EQ(empresa.ValidarInscricao(), caso.CodigoNumero.isEmpty());
        EXPECT_EQ(empresa.CodigoMensagem, caso.CodigoNumero);
    }
}

TEST_F(RegrasEstabelecimento, DDDGuardadoComQuatroDigitos)
{
    struct Caso {
        QString DDD;
        QString Guardado;
        bool Valido;
    };
    const QList<Caso> casos = {
        {QStringLiteral("61"), QStringLiteral("0061"), true},
        {QStringLiteral("11"), QStringLiteral("0011"), true},
        {QStringLiteral(" 61 "), QStringLiteral("0061"), true},
        {QStringLiteral("0061"), QStringLiteral("0061"), true},
        {QStringLiteral("0"), QStringLiteral("0000"), false},
        {QStringLiteral(""), QStringLiteral("0000"), false},
        {QStringLiteral("AB"), QStringLiteral("0000"), false},
        {QStringLiteral("1"), QStringLiteral("0001"), false},
        {QStringLiteral("10"), QStringLiteral("0010"), false},
        {QStringLiteral("20"), QStringLiteral("0020"), false},
        {QStringLiteral("100"), QStringLiteral("0100"), false},
        {QStringLiteral("1000"), QStringLiteral("1000"), false},
        {QStringLiteral("-61"), QStringLiteral("0-61"), false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.DDD.toStdString());
        TResponsavel responsavel;
        responsavel.DDD = caso.DDD;
        EXPECT_EQ(responsavel.ValidarDDD(), caso.Valido);
        EXPECT_EQ(responsavel.DDD, caso.Guardado);
        EXPECT_EQ(responsavel.CodigoMensagem, caso.Valido ? QString() : QStringLiteral("0024"));
    }
}

TEST_F(RegrasEstabelecimento, Telefone)
{
    const QList<CasoTexto> casos = {
        {QStringLiteral("3225500"), true},     // seven digits not starting with 0
        {QStringLiteral("32255000"), true},    // eight digits
        {QStringLiteral(" 32255000 "), true},  // trimmed
        {QStringLiteral("01234567"), true},    // eight digits reading as seven
        {QStringLiteral("2147483647"), true},  // the largest 32-bit number
        {QStringLiteral("0322550"), false},    // seven digits starting with 0
        {QStringLiteral("322550"), false},     // six digits
        {QStringLiteral(""), false},
        {QStringLiteral("3225-5000"), false},  // not all digits
        {QStringLiteral("32000000"), false},   // zeros from the third digit on
        {QStringLiteral("00123456"), false},   // reads as six digits
        {QStringLiteral("61999999999"), false},  // above 2147483647
        {QStringLiteral("2147483648"), false},
    };
    for (const CasoTexto& caso : casos) {
        SCOPED_TRACE(caso.Texto.toStdString());
        TResponsavel responsavel;
        responsavel.Telefone = caso.Texto;
        EXPECT_EQ(responsavel.ValidarTelefone(), caso.Valido);
        EXPECT_EQ(responsavel.CodigoMensagem, caso.Valido ? QString() : QStringLiteral("0128"));
        EXPECT_EQ(responsavel.Telefone, caso.Texto.trimmed());
    }
}

TEST_F(RegrasEstabelecimento, Email)
{
    const QList<CasoTexto> casos = {
        {QStringLiteral(""), true},  // optional
        {QStringLiteral("   "), true},
        {QStringLiteral("jose@escritorio.com.br"), true},
        {QStringLiteral("JOSE_SILVA-2@ESCRITORIO.COM"), true},
        {QStringLiteral("jose@escritorio.com   "), true},  // trailing spaces ignored
        {QStringLiteral("jose@escritorio"), false},        // no dot
        {QStringLiteral("jose@@escritorio.com"), false},
        {QStringLiteral("jose@silva@escritorio.com"), false},
        {QStringLiteral("jose.escritorio.com"), false},    // no at sign
        {QStringLiteral(" jose@escritorio.com"), false},   // leading space
        {QStringLiteral("jose silva@escritorio.com"), false},
        {QStringLiteral("josé@escritorio.com"), false},
        {QStringLiteral("jose+1@escritorio.com"), false},
    };
    for (const CasoTexto& caso : casos) {
        SCOPED_TRACE(caso.Texto.toStdString());
        TResponsavel responsavel;
        responsavel.Email = caso.Texto;
        EXPECT_EQ(responsavel.ValidarEmail(), caso.Valido);
        EXPECT_EQ(responsavel.CodigoMensagem, caso.Valido ? QString() : QStringLiteral("0065"));
    }
}

TEST_F(RegrasEstabelecimento, CEP)
{
    const QList<CasoTexto> casos = {
        {QStringLiteral("01001000"), true},
        {QStringLiteral("70040010"), true},
        {QStringLiteral("010010001"), true},   // more than eight digits is not refused
        {QStringLiteral("00999000"), false},   // first five digits below 1000
        {QStringLiteral("70000000"), false},
        {QStringLiteral("20000000"), false},
        {QStringLiteral("30000000"), false},
        {QStringLiteral("80000000"), false},
        {QStringLiteral("1001000"), false},    // seven digits, as a numeric column loads it
        {QStringLiteral("11111111"), false},   // one digit repeated
        {QStringLiteral("7004-010"), false},
        {QStringLiteral(""), false},
    };
    for (const CasoTexto& caso : casos) {
        SCOPED_TRACE(caso.Texto.toStdString());
        TEndereco endereco;
        endereco.CEP = caso.Texto;
        EXPECT_EQ(endereco.ValidarCEP(), caso.Valido);
        EXPECT_EQ(endereco.CodigoMensagem, caso.Valido ? QString() : QStringLiteral("101"));
    }
}

TEST_F(RegrasEstabelecimento, UFVaziaOuForaDaTabela)
{
    struct Caso {
        QString UF;
        QString Codigo;
    };
    const QList<Caso> casos = {
        {QStringLiteral("DF"), QString()},
        {QStringLiteral("SP"), QString()},
        {QStringLiteral(""), QStringLiteral("132")},
        {QStringLiteral("  "), QStringLiteral("132")},
        {QStringLiteral("XX"), QStringLiteral("133")},
        {QStringLiteral("D'"), QStringLiteral("133")},  // a quote reaches SQL doubled
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.UF.toStdString());
        TEndereco endereco;
        endereco.UF = caso.UF;
        EXPECT_EQ(endereco.ValidarUF(), caso.Codigo.isEmpty());
        EXPECT_EQ(endereco.CodigoMensagem, caso.Codigo);
    }
}

TEST_F(RegrasEstabelecimento, NomeDoContato)
{
    struct Caso {
        QString Nome;
        QString Codigo;
    };
    const QList<Caso> casos = {
        {QStringLiteral("JOSE DA SILVA"), QString()},
        {QStringLiteral("Maria Souza "), QString()},  // a trailing space is trimmed away
        {QStringLiteral(""), QStringLiteral("0097")},
        {QStringLiteral(" JOSE"), QStringLiteral("0097")},
        {QStringLiteral("JOSE 2"), QStringLiteral("0097")},    // letters only
        {QStringLiteral("JOSÉ"), QStringLiteral("0097")},
        {QStringLiteral("A"), QStringLiteral("0097")},         // one letter repeated throughout
        {QStringLiteral("JOSE  SILVA"), QStringLiteral("0097")},
        {QStringLiteral("JOSEEE SILVA"), QStringLiteral("0177")},
        {QStringLiteral("Joseee Silva"), QStringLiteral("0177")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Nome.toStdString());
        TResponsavel responsavel;
        responsavel.NomeContato = caso.Nome;
        EXPECT_EQ(responsavel.ValidarContato(), caso.Codigo.isEmpty());
        EXPECT_EQ(responsavel.CodigoMensagem, caso.Codigo);
        if (caso.Codigo.isEmpty()) {
            EXPECT_EQ(responsavel.NomeContato, caso.Nome.trimmed());
        }
    }
}

TEST_F(RegrasEstabelecimento, OpcaoPeloSimples)
{
    struct Caso {
        int Simples;
        QString FPAS;
        int Tipo;
        QString Codigo;
    };
    const QList<Caso> casos = {
        {1, QStringLiteral("507"), 1, QString()},
        {1, QStringLiteral("868"), 2, QString()},
        {2, QStringLiteral("868"), 2, QStringLiteral("0123")},
        {5, QStringLiteral("582"), 1, QString()},
        {1, QStringLiteral("639"), 1, QString()},
        {2, QStringLiteral("582"), 1, QStringLiteral("0124")},
        {2, QStringLiteral(" 639 "), 1, QStringLiteral("0124")},
        {99, QStringLiteral("507"), 1, QStringLiteral("0213")},
        {4, QStringLiteral("604"), 2, QString()},
        {4, QStringLiteral("604"), 1, QStringLiteral("0126")},   // a CNPJ employer
        {4, QStringLiteral("507"), 2, QStringLiteral("0126")},
        {4, QStringLiteral("868"), 1, QStringLiteral("0126")},  // the last failing check decides
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(caso.Simples).arg(caso.FPAS).arg(caso.Tipo).toStdString());
        TEmpresa empresa;
        empresa.Simples = static_cast<qint16>(caso.Simples);
        empresa.FPAS = caso.FPAS;
        empresa.TipoInscricao = static_cast<quint8>(caso.Tipo);
        EXPECT_EQ(empresa.ValidarSimples(), caso.Codigo.isEmpty());
        EXPECT_EQ(empresa.CodigoMensagem, caso.Codigo);
    }
}

TEST_F(RegrasEstabelecimento, CNAE)
{
    struct Caso {
        QString CNAE;
        QString Codigo;
    };
    const QList<Caso> casos = {
        {QStringLiteral("4711302"), QString()},
        {QStringLiteral("4711302 "), QString()},  // as a CHAR(7) combo item gives it
        {QStringLiteral(""), QStringLiteral("0019")},
        {QStringLiteral("   "), QStringLiteral("0019")},
        {QStringLiteral("10111-1"), QStringLiteral("0140")},
        {QStringLiteral("4711302 OR 1=1"), QStringLiteral("0140")},
        {QStringLiteral("9999999"), QStringLiteral("0140")},
        {QStringLiteral("99999999999999999999"), QStringLiteral("0140")},  // beyond any column
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.CNAE.toStdString());
        TEmpresa empresa;
        empresa.CNAE = caso.CNAE;
        EXPECT_EQ(empresa.ValidarCNAE(), caso.Codigo.isEmpty());
        EXPECT_EQ(empresa.CodigoMensagem, caso.Codigo);
    }
}

TEST_F(RegrasEstabelecimento, FPASComOsVinculosDaEmpresa)
{
    // An employer with a category 6 link and one with a link of another category.
    Cadastro cadastro(banco);
    cadastro.Empresa(2, Inscricoes::Delta, QStringLiteral("DELTA RURAL"), QStringLiteral("E"));
    cadastro.Empresa(1, Inscricoes::Alfa, QStringLiteral("ALFA"), QStringLiteral("E"));
    cadastro.Empregado(12345678919, QStringLiteral("ANA"));
    cadastro.Vinculo({2, Inscricoes::Delta, 12345678919, 6, QStringLiteral("2020-01-02")}, 0);
    cadastro.Vinculo({1, Inscricoes::Alfa, 12345678919, 1, QStringLiteral("2020-01-02")}, 0);

    struct Caso {
        QString FPAS;
        int Tipo;
        qint64 Numero;
        QString Codigo;
    };
    const QList<Caso> casos = {
        {QStringLiteral("507"), 1, Inscricoes::Gama, QString()},
        {QStringLiteral("868"), 2, Inscricoes::Gama, QString()},
        {QStringLiteral(""), 1, Inscricoes::Gama, QStringLiteral("0070")},
        {QStringLiteral("50A"), 1, Inscricoes::Gama, QStringLiteral("0244")},
        {QStringLiteral("5'07"), 1, Inscricoes::Gama, QStringLiteral("0244")},
        {QStringLiteral("999"), 1, Inscricoes::Gama, QStringLiteral("0244")},
        {QStringLiteral("868"), 1, Inscricoes::Gama, QStringLiteral("0226")},  // rural FPAS on a CNPJ
        {QStringLiteral("507"), 2, Inscricoes::Delta, QStringLiteral("0429")}, // category 6 outside 868
        {QStringLiteral("999"), 2, Inscricoes::Delta, QStringLiteral("0429")}, // stops at once, last
        {QStringLiteral("868"), 2, Inscricoes::Delta, QString()},
        {QStringLiteral("868"), 1, Inscricoes::Alfa, QStringLiteral("0432")},  // 868 with another category
        {QStringLiteral("507"), 1, Inscricoes::Alfa, QString()},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(caso.FPAS).arg(caso.Tipo).arg(caso.Numero).toStdString());
        TEmpresa empresa;
        empresa.FPAS = caso.FPAS;
        empresa.TipoInscricao = static_cast<quint8>(caso.Tipo);
        empresa.Inscricao = QString::number(caso.Numero);
        EXPECT_EQ(empresa.ValidarFPAS(), caso.Codigo.isEmpty());
        EXPECT_EQ(empresa.CodigoMensagem, caso.Codigo);
    }
}

TEST_F(RegrasEstabelecimento, InscricaoFormatadaPeloTipo)
{
    Cadastro cadastro(banco);
    cadastro.Empresa(2, Inscricoes::Delta, QStringLiteral("DELTA"), QStringLiteral("E"));
    cadastro.Empresa(1, 191, QStringLiteral("PEQUENA"), QStringLiteral("E"));

    TEmpresa empresa;
    ASSERT_TRUE(empresa.AbrirPorChave(2, Inscricoes::Delta));
    EXPECT_EQ(empresa.Inscricao, QStringLiteral("00123456789010"));  // 14 digits after a load
    EXPECT_EQ(empresa.InscricaoFormatada(), QStringLiteral("123456789010"));

    ASSERT_TRUE(empresa.AbrirPorChave(1, 191));
    EXPECT_EQ(empresa.InscricaoFormatada(), QStringLiteral("00000000000191"));

    empresa.TipoInscricao = 3;
    EXPECT_EQ(empresa.InscricaoFormatada(), QStringLiteral("0"));
}

TEST_F(RegrasEstabelecimento, TodoNumeroDasRegrasTemTexto)
{
    // A number without a text would reach the user as a lookup error.
    const QStringList numeros = {
        QStringLiteral("0129"), QStringLiteral("0021"), QStringLiteral("0018"), QStringLiteral("0177"),
        QStringLiteral("0024"), QStringLiteral("0128"), QStringLiteral("0065"), QStringLiteral("96"),
        QStringLiteral("95"),   QStringLiteral("94"),   QStringLiteral("101"),  QStringLiteral("132"),
        QStringLiteral("133"),  QStringLiteral("0097"), QStringLiteral("0123"), QStringLiteral("0124"),
        QStringLiteral("0213"), QStringLiteral("0126"), QStringLiteral("0019"), QStringLiteral("0140"),
        QStringLiteral("0070"), QStringLiteral("0244"), QStringLiteral("0226"), QStringLiteral("0429"),
        QStringLiteral("0432"), QStringLiteral("0144"), QStringLiteral("0207"),
    };
    for (const QString& numero : numeros) {
        EXPECT_FALSE(banco.Texto(QStringLiteral("SELECT DE_MENSAGEM FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = ")
                                 + QString::number(numero.toInt()))
                         .isEmpty())
            << numero.toStdString();
    }
}
