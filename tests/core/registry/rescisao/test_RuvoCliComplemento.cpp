// The complementary-data and search operations as ruvo-cli commands, run as
// a process on a database file of their own: the same rules and messages as
// the screens, a refusal on standard error with exit 1.
#include <QProcess>

#include "CadastroTeste.h"
#include "FixtureRescisao.h"

namespace {

struct TSaida {
    int Codigo = -1;
    QStringList Linhas;
    QString Erros;
};

class RuvoCliComplemento : public FixtureRescisao {
protected:
    RuvoCliComplemento()
    {
        Cadastro cadastro(banco);
        cadastro.Empresa(1, Inscricoes::Escritorio, QStringLiteral("COMERCIO D'OESTE LTDA"), QStringLiteral("A"));
        InserirTrabalhador(base.PIS, QStringLiteral("D'AVILA MARIA"));
        InserirVinculo(base);
        InserirRescisao(base, QStringLiteral("VR_SALDO_RESCISORIO"), QStringLiteral("1000"));
        InserirJuros(Dt(2024, 5, 1), Dt(2023, 5, 1), 0, 0, 0, 0, 0, 0.5);
        banco.Exec(QStringLiteral("INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA) "
                                  "VALUES ('2024-05-01', '2024-05-20')"));
        cadastro.Abertura(1, Inscricoes::Escritorio, QStringLiteral("2024-05-20"));
        banco.Exec(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                  "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_TIRVA, NU_SITUACAO_CONTA_EMPREGADO, "
                                  "NU_SITUACAO_PIS, VR_SALDO_RESCISORIO) VALUES (")
                   + base.Valores() + QStringLiteral(", 77, 0, 2, 250.5)"));
        banco.Desconectar();
    }

    TSaida Executar(const QStringList& argumentos)
    {
        QProcess processo;
        processo.start(QStringLiteral(RUVO_TOOLS_DIR "/ruvo-cli"), QStringList{argumentos.first(), QStringLiteral("--db"),
                                                                             banco.CaminhoConexao()}
                                                                   + argumentos.mid(1));
        EXPECT_TRUE(processo.waitForFinished(60000));
        TSaida saida;
        saida.Codigo = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
        saida.Linhas = QString::fromUtf8(processo.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        saida.Erros = QString::fromUtf8(processo.readAllStandardError());
        return saida;
    }

    const QString Vinculo = QStringLiteral("1:11222333000181:12345678919:1:01/03/2010");
    TChaveTeste base;
};

}  // namespace

TEST_F(RuvoCliComplemento, IncluirListarEExcluirComoATela)
{
    TSaida r = Executar({QStringLiteral("complemento"), QStringLiteral("--vinculo"), Vinculo, QStringLiteral("incluir"),
                         QStringLiteral("--tipo"), QStringLiteral("2"), QStringLiteral("--competencia"),
                         QStringLiteral("5/2023"), QStringLiteral("--remuneracao"), QStringLiteral("1000")});
    EXPECT_EQ(r.Codigo, 0) << r.Erros.toStdString();
    EXPECT_EQ(r.Linhas, QStringList{QStringLiteral("deposito;120.00")});

    // The index edition has nothing for 06/2023: the screen's message, nothing stored.
    r = Executar({QStringLiteral("complemento"), QStringLiteral("--vinculo"), Vinculo, QStringLiteral("incluir"),
                  QStringLiteral("--tipo"), QStringLiteral("2"), QStringLiteral("--competencia"),
                  QStringLiteral("06/2023"), QStringLiteral("--remuneracao"), QStringLiteral("1000")});
    EXPECT_EQ(r.Codigo, 1);
    EXPECT_TRUE(r.Erros.contains(QStringLiteral("440372"))) << r.Erros.toStdString();
    EXPECT_TRUE(r.Erros.contains(QStringLiteral("06/2023 - edital 01/05/2024"))) << r.Erros.toStdString();

    r = Executar({QStringLiteral("complemento"), QStringLiteral("--vinculo"), Vinculo});
    EXPECT_EQ(r.Codigo, 0) << r.Erros.toStdString();
    EXPECT_EQ(r.Linhas, (QStringList{QStringLiteral("tipo;competencia;remuneracao;deposito"),
                                     QStringLiteral("2;05/2023;1000.00;120.00"),
                                     QStringLiteral("saldo_base_jam;total_1;total_2;total_3;deposito_jam_ruvo;"
                                                    "total_saldo_base"),
                                     QStringLiteral("1000.00;0.00;120.00;0.00;0.00;1120.00")}));

    r = Executar({QStringLiteral("complemento"), QStringLiteral("--vinculo"), Vinculo, QStringLiteral("excluir"),
                  QStringLiteral("--tipo"), QStringLiteral("2"), QStringLiteral("--competencia"),
                  QStringLiteral("05/2023")});
    EXPECT_EQ(r.Codigo, 0) << r.Erros.toStdString();
    auto conexao = banco.NovaConexao();
    EXPECT_EQ(conexao->OpenQuery(QStringLiteral("SELECT COUNT(*) FROM SFGTBG07_COMPLEMENTO_SALDO"))->Field(0).AsInteger(),
              0);
    EXPECT_TRUE(conexao->OpenQuery(QStringLiteral("SELECT VR_DEPOSITO_CMPLO_SALDO FROM SFGTBG06_INFORMACAO_RESCISAO"))
                    ->Field(0)
                    .IsNull());
    conexao->Disconnect();

    // Usage errors exit with 2.
    EXPECT_EQ(Executar({QStringLiteral("complemento"), QStringLiteral("--vinculo"), QStringLiteral("1:2:3")}).Codigo, 2);
    EXPECT_EQ(Executar({QStringLiteral("complemento"), QStringLiteral("--vinculo"), Vinculo, QStringLiteral("incluir"),
                        QStringLiteral("--tipo"), QStringLiteral("4"), QStringLiteral("--competencia"),
                        QStringLiteral("05/2023"), QStringLiteral("--remuneracao"), QStringLiteral("1")})
                  .Codigo,
              2);
}

TEST_F(RuvoCliComplemento, ContasELocalizar)
{
    TSaida r = Executar({QStringLiteral("contas"), QStringLiteral("--vinculo"), Vinculo, QStringLiteral("--escolher"),
                         QStringLiteral("77")});
    EXPECT_EQ(r.Codigo, 0) << r.Erros.toStdString();
    EXPECT_EQ(r.Linhas, (QStringList{QStringLiteral("conta;batida;saldo"), QStringLiteral("77;N;250.50"),
                                     QStringLiteral("saldo_escolhido;250.50")}));
    r = Executar({QStringLiteral("contas"), QStringLiteral("--vinculo"), Vinculo, QStringLiteral("--escolher"),
                  QStringLiteral("")});
    EXPECT_EQ(r.Codigo, 1);
    EXPECT_TRUE(r.Erros.contains(QStringLiteral("400290"))) << r.Erros.toStdString();

    r = Executar({QStringLiteral("localizar"), QStringLiteral("--nome"), QStringLiteral("d'av"),
                  QStringLiteral("--trabalhador")});
    EXPECT_EQ(r.Codigo, 0) << r.Erros.toStdString();
    ASSERT_EQ(r.Linhas.size(), 2);
    EXPECT_EQ(r.Linhas[1], QStringLiteral("1;1;11222333000181;12345678919;1;01/03/2010;D'AVILA MARIA;123.45678.91-9;"
                                          "01/03/2010"));
    // The screen's "Nome contém": a part that is not the name's start.
    r = Executar({QStringLiteral("localizar"), QStringLiteral("--nome"), QStringLiteral("maria"),
                  QStringLiteral("--trabalhador")});
    EXPECT_EQ(r.Codigo, 1);
    r = Executar({QStringLiteral("localizar"), QStringLiteral("--nome"), QStringLiteral("maria"),
                  QStringLiteral("--trabalhador"), QStringLiteral("--contem")});
    EXPECT_EQ(r.Codigo, 0) << r.Erros.toStdString();
    ASSERT_EQ(r.Linhas.size(), 2);
    EXPECT_TRUE(r.Linhas[1].contains(QStringLiteral(";D'AVILA MARIA;")));
    r = Executar({QStringLiteral("localizar"), QStringLiteral("--nome"), QStringLiteral("%")});
    EXPECT_EQ(r.Codigo, 1);
    EXPECT_TRUE(r.Erros.contains(QStringLiteral("990092"))) << r.Erros.toStdString();
    EXPECT_EQ(Executar({QStringLiteral("localizar"), QStringLiteral("--nome"), QStringLiteral("X"),
                        QStringLiteral("--pis"), QStringLiteral("1")})
                  .Codigo,
              2);
}
