// Inconsistency records: what is stored, when nothing is, and that a record
// outlives the roll-back of the run that found it.
#include <gtest/gtest.h>

#include <functional>

#include "BancoTeste.h"
#include "FixtureVinculo.h"
#include "business/UnInconsistencia.h"
#include "unPrograma.h"

namespace {

qint64 Contar(BancoTeste& banco, const QString& filtro = QStringLiteral("1 = 1"))
{
    return banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE ") + filtro);
}

// A column of the most recent record.
QString Ultimo(BancoTeste& banco, const QString& coluna)
{
    return banco.Texto(QStringLiteral("SELECT %1 FROM SFGTBG18_INCONSISTENCIA_ARQUIVO ORDER BY NU_INCONSISTENCIA DESC "
                                      "ROWS 1")
                           .arg(coluna));
}

void Preencher(TInconsistencia& r)
{
    r.Limpar();
    r.Mensagem = 144;
    r.TipoArquivo = 1;
    r.Registro = QStringLiteral("40");
    r.LinhaErro = 7;
    r.Conteudo = QStringLiteral("Data Opção: 31022001");
    r.TipoInscricaoEmpresa = QStringLiteral("1");
    r.InscricaoEmpresa = QStringLiteral("11222333000181");
    r.NomeEmpresa = QStringLiteral("COMERCIO D'OESTE");
    r.PIS = QStringLiteral("12034567899");
    r.Admissao = QStringLiteral("01032010");
    r.Categoria = QStringLiteral("01");
    r.NomeEmpregado = QStringLiteral("MARIA DA SILVA");
}

}  // namespace

TEST(TInconsistencia, GravarGuardaCadaCampoComoDeve)
{
    BancoTeste banco;
    const QString setenta = QString(69, QLatin1Char('x')) + QLatin1Char('\'');
    struct Caso {
        const char* descricao;
        std::function<void(TInconsistencia&)> alterar;
        const char* coluna;
        QString esperado;
    };
    const Caso casos[] = {
        {"conteudo longo cortado em 70", [](TInconsistencia& r) { r.Conteudo = QString(80, QLatin1Char('a')) + QStringLiteral("FIM"); },
         "DE_CONTEUDO_CAMPO", QString(70, QLatin1Char('a'))},
        {"conteudo curto completado com brancos", [](TInconsistencia& r) { r.Conteudo = QStringLiteral("abc"); },
         "DE_CONTEUDO_CAMPO", QStringLiteral("abc").leftJustified(70, QLatin1Char(' '))},
        // The cut comes before the quotes are doubled: the 70th character is a quote.
        {"apostrofo na posicao 70", [setenta](TInconsistencia& r) { r.Conteudo = setenta + QStringLiteral("resto"); },
         "DE_CONTEUDO_CAMPO", setenta},
        {"conteudo com acentos", [](TInconsistencia& r) { r.Conteudo = QStringLiteral("Data Opção: ção"); },
         "TRIM(DE_CONTEUDO_CAMPO)", QStringLiteral("Data Opção: ção")},
        {"admissao vazia", [](TInconsistencia& r) { r.Admissao.clear(); }, "TRIM(CASE WHEN DT_ADMISSAO_INCONSISTENCIA IS NULL THEN 'NULA' ELSE 'DATA' END)",
         QStringLiteral("NULA")},
        {"admissao 01021999", [](TInconsistencia& r) { r.Admissao = QStringLiteral("01021999"); },
         "DT_ADMISSAO_INCONSISTENCIA", QStringLiteral("01/02/1999")},
        {"admissao ja formatada", [](TInconsistencia& r) { r.Admissao = QStringLiteral("01/02/1999"); },
         "DT_ADMISSAO_INCONSISTENCIA", QStringLiteral("01/02/1999")},
        {"admissao impossivel guarda o achado sem data", [](TInconsistencia& r) { r.Admissao = QStringLiteral("31021999"); },
         "TRIM(CASE WHEN DT_ADMISSAO_INCONSISTENCIA IS NULL THEN 'NULA' ELSE 'DATA' END)", QStringLiteral("NULA")},
        {"admissao com letras", [](TInconsistencia& r) { r.Admissao = QStringLiteral("0102199A"); },
         "TRIM(CASE WHEN DT_ADMISSAO_INCONSISTENCIA IS NULL THEN 'NULA' ELSE 'DATA' END)", QStringLiteral("NULA")},
        {"inscricao formatada", [](TInconsistencia& r) { r.InscricaoEmpresa = QStringLiteral("11.222.333/0001-81"); },
         "NU_INSCRICAO_EMPRESA", QStringLiteral("11222333000181")},
        {"inscricao com texto", [](TInconsistencia& r) { r.InscricaoEmpresa = QStringLiteral("1' OR '1"); },
         "COALESCE(NU_INSCRICAO_EMPRESA, -1)", QStringLiteral("-1")},
        {"nome longo cortado", [](TInconsistencia& r) { r.NomeEmpregado = QString(75, QLatin1Char('N')); },
         "NO_EMPREGADO", QString(70, QLatin1Char('N'))},
        {"nome com apostrofo", [](TInconsistencia&) {}, "NO_RAZAO_SOCIAL", QStringLiteral("COMERCIO D'OESTE")},
        {"linha e registro", [](TInconsistencia&) {}, "CO_REGISTRO || '/' || NU_LINHA_ERRO", QStringLiteral("40/7")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        TInconsistencia registro;
        Preencher(registro);
        caso.alterar(registro);
        const qint64 antes = Contar(banco);
        ASSERT_EQ(registro.Gravar(), TInconsistencia::GravadoComSucesso);
        EXPECT_EQ(Contar(banco), antes + 1);
        EXPECT_EQ(Ultimo(banco, QString::fromLatin1(caso.coluna)), caso.esperado);
    }
}

TEST(TInconsistencia, MensagemInexistenteNaoGravaEDevolve396)
{
    BancoTeste banco;
    TInconsistencia registro;
    Preencher(registro);
    registro.Mensagem = 999999;
    EXPECT_EQ(registro.Gravar(), TInconsistencia::MensagemInexistente);
    EXPECT_EQ(Contar(banco), 0);
}

TEST(TInconsistencia, RegistroSobreviveAoDesfazerDaConexaoCompartilhada)
{
    BancoTeste banco;
    banco.Conexao().StartTransaction();
    banco.Conexao().ExecSQL(QStringLiteral("UPDATE SFGTBT22_PARAMETRO_SISTEMA SET CO_VERSAO_SISTEMA = '9.9.9'"));
    TInconsistencia registro;
    Preencher(registro);
    ASSERT_EQ(registro.Gravar(), TInconsistencia::GravadoComSucesso);
    banco.Conexao().Rollback();
    EXPECT_EQ(Contar(banco), 1);
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT CO_VERSAO_SISTEMA FROM SFGTBT22_PARAMETRO_SISTEMA")),
              QLatin1String(VersaoPrograma));

    // Given a connection, the record joins that connection's transaction instead.
    banco.Conexao().StartTransaction();
    ASSERT_EQ(registro.Gravar(&banco.Conexao()), TInconsistencia::GravadoComSucesso);
    banco.Conexao().Rollback();
    EXPECT_EQ(Contar(banco), 1);
}

TEST(TInconsistencia, GravarValidacaoUsaOTipo3EONumeroDaMensagem)
{
    BancoTeste banco;
    TInconsistencia registro;
    EXPECT_TRUE(registro.GravarValidacao(QStringLiteral("0109"), QStringLiteral("1"), QStringLiteral("ANA"),
                                         QStringLiteral("15082001"), QStringLiteral("01"),
                                         QStringLiteral("12034567899"), QStringLiteral("EMPRESA"),
                                         QStringLiteral("11222333000181"), QStringLiteral("1"),
                                         QStringLiteral("ESCRITORIO"), QStringLiteral("33444555000181")));
    EXPECT_EQ(Contar(banco, QStringLiteral("NU_ARQUIVO = 3 AND NU_MENSAGEM = 109 AND NU_LINHA_ERRO = 0 "
                                           "AND DT_ADMISSAO_INCONSISTENCIA = '2001-08-15' "
                                           "AND NU_INSCRICAO_RSPNL_INCNA = 33444555000181")),
              1);
    EXPECT_FALSE(registro.GravarValidacao(QStringLiteral("999999"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}));
}

TEST(TInconsistencia, ListarPorTipoEExcluirSoOTipo)
{
    BancoTeste banco;
    TInconsistencia registro;
    for (int tipo : {3, 1, 3, 5}) {
        Preencher(registro);
        registro.TipoArquivo = tipo;
        registro.LinhaErro = tipo * 10;
        ASSERT_EQ(registro.Gravar(), TInconsistencia::GravadoComSucesso);
    }
    TInconsistencia lista;
    ASSERT_TRUE(lista.ListarFechamento());
    EXPECT_EQ(lista.QuantidadeRegistros(), 2);
    EXPECT_EQ(lista.TipoArquivo, 3);
    EXPECT_EQ(lista.Mensagem, 144);
    EXPECT_EQ(lista.NomeEmpresa, QStringLiteral("COMERCIO D'OESTE"));
    EXPECT_EQ(lista.Admissao, QStringLiteral("01/03/2010"));
    EXPECT_FALSE(lista.DescricaoMensagem.isEmpty());
    ASSERT_TRUE(lista.Listar());
    EXPECT_EQ(lista.QuantidadeRegistros(), 4);
    EXPECT_FALSE(lista.ListarCargaSaldo());

    ASSERT_TRUE(ExcluirInconsistencias(3));
    EXPECT_FALSE(lista.ListarFechamento());  // answers whether any remains
    EXPECT_EQ(Contar(banco), 2);
    EXPECT_TRUE(lista.ListarFolha());
    EXPECT_TRUE(lista.ListarGuias());
}
