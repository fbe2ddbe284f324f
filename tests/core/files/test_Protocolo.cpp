// Protocols of the files handed to the bank: the provisional key of a
// generated file and its confirmation, the send rows and their totals, the
// stored lines, the bank's answers, the queries of the sent-files screen and
// the ".GR1" control file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BancoTeste.h"
#include "ImpressaoQt.h"
#include "base/unUtilitarios.h"
#include "files/unProtocolo.h"

namespace {

QString T(const char* texto) { return QString::fromUtf8(texto); }

TDateTime D(int ano, int mes, int dia) { return Datas::Codificar(ano, mes, dia); }

TDateTime Momento(int ano, int mes, int dia, int hora, int minuto, int segundo)
{
    return D(ano, mes, dia) + (hora * 3600 + minuto * 60 + segundo) / 86400.0;
}

const QString Digitavel = QStringLiteral("858200000012345602392004122535905300012341000000");  // 48 digits

class Protocolos : public ::testing::Test {
protected:
    BancoTeste banco;
    const TDateTime pagamento = D(2024, 5, 10);
    const TDateTime envio = Momento(2024, 5, 2, 14, 37, 5);

    qint64 Contar(const QString& tabela, const QString& condicao)
    {
        return banco.Numero(QStringLiteral("SELECT COUNT(*) FROM ") + tabela + QStringLiteral(" WHERE ") + condicao);
    }

    qint64 Provisorias()
    {
        const QString chave = QStringLiteral("CO_PROTOCOLO = 'XX' AND DT_ENVIO_PROTOCOLO = '2004-01-01'");
        return Contar(QStringLiteral("SFGTBG13_PROTOCOLO"), chave) + Contar(QStringLiteral("SFGTBG14_OCORRENCIA_GUIA"), chave)
            + Contar(QStringLiteral("SFGTBG15_ENVIO_EMPRESA"), chave) + Contar(QStringLiteral("SFGTBG16_ENVIO_EMPREGADO"), chave);
    }

    // What a termination-file run writes before sending: the provisional
    // protocol, two employers with their links, the totals and three lines.
    void GerarProvisorio(TProtocolo& protocolo)
    {
        protocolo.NU_ARQUIVO = 3;
        protocolo.CO_CERTIFICADO_DIGITAL = QStringLiteral("CN=RESPONSAVEL:12345678000195");
        ASSERT_TRUE(protocolo.IncluirProvisorio());
        const QString xx = TProtocolo::ProtocoloProvisorio;
        const TDateTime chave = TProtocolo::DataProvisoria();
        ASSERT_TRUE(protocolo.IncluirEnvioEmpresa(xx, 1, pagamento, QString(), 0, T("PADARIA D'OURO LTDA"), 12345678000195, chave));
        ASSERT_TRUE(protocolo.IncluirEnvioEmpresa(xx, 2, pagamento, QString(), 0, T("OBRA SÃO JOSÉ"), 123456789012, chave));
        ASSERT_TRUE(protocolo.IncluirEnvioEmpregado(xx, 1, 1234.56, QStringLiteral("I1"), D(2024, 4, 30), T("JOÃO D'ÁVILA"),
                                                    12345678000195, 12345678901, 1, D(2010, 3, 1), chave));
        ASSERT_TRUE(protocolo.IncluirEnvioEmpregado(xx, 1, 0.29, QStringLiteral("I2"), D(2024, 4, 29), T("MARIA"),
                                                    12345678000195, 10987654321, 1, D(2015, 7, 1), chave));
        ASSERT_TRUE(protocolo.IncluirEnvioEmpregado(xx, 2, 100, QStringLiteral("I1"), D(2024, 4, 30), T("PEDRO"),
                                                    123456789012, 11111111111, 1, D(2020, 1, 2), chave));
        ASSERT_TRUE(protocolo.TotalizarEmpresas());
        ASSERT_TRUE(protocolo.AlterarEnvioEmpresa(xx, 1, pagamento, Digitavel, 0, QString(), 12345678000195, chave));
        ASSERT_TRUE(protocolo.GravarLinha(1, QStringLiteral("00") + QString(531, QLatin1Char(' '))));
        ASSERT_TRUE(protocolo.GravarLinha(2, T("10PADARIA D'OURO AÇÃO €")));
        ASSERT_TRUE(protocolo.GravarLinha(3, T("90 → fim")));
    }
};

}  // namespace

TEST_F(Protocolos, ConfirmarProvisorioMoveProtocoloLinhasEEnviosJuntos)
{
    TProtocolo protocolo;
    banco.Conexao().StartTransaction();
    GerarProvisorio(protocolo);
    protocolo.CO_PROTOCOLO = QStringLiteral("2024050214370512345");
    protocolo.DT_ENVIO_PROTOCOLO = envio;
    protocolo.NU_IDENTIFICADOR_ARQUIVO = QStringLiteral("202405021437051230000000033154");
    ASSERT_TRUE(protocolo.ConfirmarProvisorio());
    EXPECT_TRUE(banco.Conexao().InTransaction());  // the caller's transaction, still open
    banco.Conexao().Commit();

    EXPECT_EQ(Provisorias(), 0);
    const QString chave = QStringLiteral("CO_PROTOCOLO = '2024050214370512345' AND DT_ENVIO_PROTOCOLO = '2024-05-02 14:37:05'");
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG13_PROTOCOLO"), chave), 1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG14_OCORRENCIA_GUIA"), chave), 3);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG15_ENVIO_EMPRESA"), chave), 2);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG16_ENVIO_EMPREGADO"), chave), 3);
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT NU_IDENTIFICADOR_ARQUIVO || '|' || IC_ARQUIVO_VALIDO || '|' || NU_ARQUIVO || '|' "
                                         "|| CO_CERTIFICADO_DIGITAL FROM SFGTBG13_PROTOCOLO")),
              "202405021437051230000000033154|S|3|CN=RESPONSAVEL:12345678000195");

    // Totals summed per employer, exactly; the bar code is the 48-digit line.
    auto empresas = protocolo.ConsultarEmpresas(protocolo.CO_PROTOCOLO);
    ASSERT_EQ(empresas->RecordCount(), 2);
    EXPECT_EQ(empresas->FieldByName("NU_INSCRICAO_ENVIO").AsInt64(), 12345678000195);
    EXPECT_EQ(empresas->FieldByName("VR_TOTAL_RECOLHIDO").AsString(), "1234,85");
    EXPECT_EQ(empresas->FieldByName("CO_BARRAS_ENVIO_EMPRESA").AsString(), Digitavel);
    EXPECT_EQ(empresas->FieldByName("DT_RECOLHIMENTO_ENVIO_EMPRESA").AsString(), "10/05/2024");
    EXPECT_EQ(empresas->FieldByName("NO_RAZAO_SOCIAL").AsString(), T("PADARIA D'OURO LTDA"));
    empresas->Next();
    EXPECT_EQ(empresas->FieldByName("NU_TIPO_INSCRICAO_ENVIO").AsInteger(), 2);
    EXPECT_EQ(empresas->FieldByName("VR_TOTAL_RECOLHIDO").AsString(), "100");
    EXPECT_TRUE(empresas->FieldByName("CO_BARRAS_ENVIO_EMPRESA").IsNull());

    // Lines kept as they went to disk: a character the file cannot hold is '?'.
    auto linhas = banco.Conexao().OpenQuery(
        QStringLiteral("SELECT NU_LINHA, DE_LINHA_ARQUIVO FROM SFGTBG14_OCORRENCIA_GUIA ORDER BY NU_LINHA"));
    ASSERT_EQ(linhas->RecordCount(), 3);
    EXPECT_EQ(linhas->FieldByName("DE_LINHA_ARQUIVO").AsString().size(), 533);  // trailing blanks kept
    linhas->Next();
    EXPECT_EQ(linhas->FieldByName("DE_LINHA_ARQUIVO").AsString(), T("10PADARIA D'OURO AÇÃO €"));
    linhas->Next();
    EXPECT_EQ(linhas->FieldByName("DE_LINHA_ARQUIVO").AsString(), T("90 ? fim"));
}

TEST_F(Protocolos, ConfirmarProvisorioSemTransacaoDeQuemChamaUsaAPropria)
{
    TProtocolo protocolo;
    GerarProvisorio(protocolo);  // each statement committed by itself
    protocolo.CO_PROTOCOLO = QStringLiteral("P1");
    protocolo.DT_ENVIO_PROTOCOLO = envio;
    ASSERT_TRUE(protocolo.ConfirmarProvisorio());
    EXPECT_FALSE(banco.Conexao().InTransaction());
    EXPECT_EQ(Provisorias(), 0);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG16_ENVIO_EMPREGADO"), QStringLiteral("CO_PROTOCOLO = 'P1'")), 3);
}

TEST_F(Protocolos, ConfirmarProvisorioFalhaSemNadaPelaMetade)
{
    struct Caso {
        const char* nome;
        const char* codigo;  // the bank's code given to the object
        bool existeChave;    // the final key is already taken
        bool gerar;          // a provisional protocol exists
    };
    const Caso casos[] = {
        {"sem protocolo provisorio", "P2", false, false},
        {"chave final ja usada", "P2", true, true},
        {"codigo vazio", "", false, true},
        {"chave final igual a provisoria", "XX", false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        banco.Exec(QStringLiteral("DELETE FROM SFGTBG14_OCORRENCIA_GUIA"));
        banco.Exec(QStringLiteral("DELETE FROM SFGTBG15_ENVIO_EMPRESA"));
        banco.Exec(QStringLiteral("DELETE FROM SFGTBG16_ENVIO_EMPREGADO"));
        banco.Exec(QStringLiteral("DELETE FROM SFGTBG13_PROTOCOLO"));
        if (c.existeChave)
            banco.Exec(QStringLiteral("INSERT INTO SFGTBG13_PROTOCOLO (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO) VALUES ('P2', '2024-05-02 14:37:05')"));
        TProtocolo protocolo;
        if (c.gerar)
            GerarProvisorio(protocolo);
        const qint64 antes = Provisorias();
        protocolo.CO_PROTOCOLO = QString::fromLatin1(c.codigo);
        protocolo.DT_ENVIO_PROTOCOLO = c.codigo == QStringLiteral("XX") ? TProtocolo::DataProvisoria() : envio;
        EXPECT_FALSE(protocolo.ConfirmarProvisorio());
        EXPECT_FALSE(banco.Conexao().InTransaction());
        EXPECT_EQ(Provisorias(), antes);  // its own transaction rolled back: nothing moved
    }
}

TEST_F(Protocolos, GeracaoDesfeitaNaoDeixaProvisorioEProvisorioQueSobrouImpedeONovo)
{
    {
        TProtocolo protocolo;
        banco.Conexao().StartTransaction();
        GerarProvisorio(protocolo);
        banco.Conexao().Rollback();  // the run failed before sending
    }
    EXPECT_EQ(Provisorias(), 0);
    {
        TProtocolo protocolo;
        GerarProvisorio(protocolo);  // starts cleanly over the rolled-back one
    }

    // Any row still under the provisional key would be taken into the next
    // file's protocol: the next run cannot start.
    banco.Exec(QStringLiteral("DELETE FROM SFGTBG13_PROTOCOLO"));
    banco.Exec(QStringLiteral("DELETE FROM SFGTBG14_OCORRENCIA_GUIA"));
    banco.Exec(QStringLiteral("DELETE FROM SFGTBG15_ENVIO_EMPRESA"));
    ASSERT_EQ(Provisorias(), 3);  // only the worker rows are left
    TProtocolo protocolo;
    EXPECT_FALSE(protocolo.IncluirProvisorio());
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG13_PROTOCOLO"), QStringLiteral("1 = 1")), 0);
}

TEST_F(Protocolos, EnvioEmpresaSoComAsColunasInformadas)
{
    TProtocolo protocolo;
    ASSERT_TRUE(protocolo.IncluirEnvioEmpresa(QStringLiteral("P3"), 1, DataNula, QString(), 0, QString(), 12345678000195, envio));
    EXPECT_EQ(banco.Texto(QStringLiteral(
                  "SELECT IIF(NO_RAZAO_SOCIAL IS NULL, 'n', 'v') || IIF(VR_TOTAL_RECOLHIDO IS NULL, 'n', 'v') || "
                  "IIF(CO_BARRAS_ENVIO_EMPRESA IS NULL, 'n', 'v') || IIF(DT_RECOLHIMENTO_ENVIO_EMPRESA IS NULL, 'n', 'v') || "
                  "IIF(DT_PROCESSAMENTO IS NULL, 'n', 'v') || '|' || NU_ENVIO_EMPRESA || '|' || NU_INSCRICAO_ENVIO "
                  "FROM SFGTBG15_ENVIO_EMPRESA WHERE CO_PROTOCOLO = 'P3'")),
              "nnnnn|1|12345678000195");

    // Given later, column by column; a total is a number with "." (never text).
    ASSERT_TRUE(protocolo.AlterarEnvioEmpresa(QStringLiteral("P3"), 1, 0, QString(), 98765.43, QString(), 12345678000195, envio));
    ASSERT_TRUE(protocolo.AlterarEnvioEmpresa(QStringLiteral("P3"), 1, pagamento, QString(), 0, T("NOME D'ÁGUA"), 12345678000195, envio));
    ASSERT_TRUE(protocolo.AlterarEnvioEmpresa(QStringLiteral("P3"), 1, 0, QString(), 0, QString(), 12345678000195, envio));  // nothing given
    auto linha = protocolo.ConsultarEmpresas(QStringLiteral("P3"));
    EXPECT_DOUBLE_EQ(linha->FieldByName("VR_TOTAL_RECOLHIDO").AsFloat(), 98765.43);
    EXPECT_EQ(linha->FieldByName("DT_RECOLHIMENTO_ENVIO_EMPRESA").AsString(), "10/05/2024");
    EXPECT_EQ(linha->FieldByName("NO_RAZAO_SOCIAL").AsString(), T("NOME D'ÁGUA"));
    EXPECT_TRUE(linha->FieldByName("CO_BARRAS_ENVIO_EMPRESA").IsNull());

    // The same employer twice in one protocol is refused by its key: false, no raise.
    EXPECT_FALSE(protocolo.IncluirEnvioEmpresa(QStringLiteral("P3"), 1, DataNula, QString(), 0, QString(), 12345678000195, envio));
}

TEST_F(Protocolos, EnvioEmpregadoETotalizacao)
{
    TProtocolo protocolo;
    protocolo.CO_PROTOCOLO = QStringLiteral("P4");
    protocolo.DT_ENVIO_PROTOCOLO = envio;
    EXPECT_FALSE(protocolo.TotalizarEmpresas());  // no employer: nothing updated

    ASSERT_TRUE(protocolo.IncluirEnvioEmpresa(QStringLiteral("P4"), 1, pagamento, QString(), 0, QString(), 11, envio));
    ASSERT_TRUE(protocolo.IncluirEnvioEmpresa(QStringLiteral("P4"), 1, pagamento, QString(), 0, QString(), 22, envio));
    ASSERT_TRUE(protocolo.IncluirEnvioEmpregado(QStringLiteral("P4"), 1, 0, QString(), DataNula, QString(), 11,
                                                12345678901, 1, D(2010, 3, 1), envio));
    ASSERT_TRUE(protocolo.IncluirEnvioEmpregado(QStringLiteral("P4"), 1, 0.1, QStringLiteral("I1"), D(2024, 4, 30),
                                                QStringLiteral("ANA"), 22, 12345678901, 1, D(2010, 3, 1), envio));
    ASSERT_TRUE(protocolo.IncluirEnvioEmpregado(QStringLiteral("P4"), 1, 0.2, QString(), DataNula, QString(), 22,
                                                10987654321, 1, D(2010, 3, 1), envio));
    // Another protocol's links never count.
    ASSERT_TRUE(protocolo.IncluirEnvioEmpregado(QStringLiteral("P5"), 1, 500, QString(), DataNula, QString(), 22,
                                                10987654321, 1, D(2010, 3, 1), envio));
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT IIF(NO_EMPREGADO IS NULL, 'n', 'v') || IIF(VR_TOTAL_RECOLHIDO IS NULL, 'n', 'v') || "
                                         "IIF(CO_MOVIMENTACAO IS NULL, 'n', 'v') || IIF(DT_MOVIMENTACAO IS NULL, 'n', 'v') || NU_ENVIO_EMPRESA "
                                         "FROM SFGTBG16_ENVIO_EMPREGADO WHERE NU_INSCRICAO_ENVIO = 11")),
              "nnnn1");

    ASSERT_TRUE(protocolo.TotalizarEmpresas());
    auto empresas = protocolo.ConsultarEmpresas(QStringLiteral("P4"));
    EXPECT_EQ(empresas->FieldByName("VR_TOTAL_RECOLHIDO").AsString(), "0");  // links without a total
    empresas->Next();
    EXPECT_EQ(empresas->FieldByName("VR_TOTAL_RECOLHIDO").AsString(), "0,3");  // 0.1 + 0.2, exact

    auto empregados = protocolo.ConsultarEmpregados(QStringLiteral("P4"), 22);
    ASSERT_EQ(empregados->RecordCount(), 2);
    EXPECT_EQ(empregados->FieldByName("NO_EMPREGADO").AsString(), "ANA");
    EXPECT_EQ(empregados->FieldByName("DT_ADMISSAO_ENVIO").AsString(), "01/03/2010");
}

TEST_F(Protocolos, RespostaDoBancoPorIdentificadorEPorCodigoDeBarras)
{
    const QString hoje = banco.Texto(QStringLiteral("SELECT CAST(CURRENT_DATE AS VARCHAR(10)) FROM RDB$DATABASE"));
    TProtocolo protocolo;
    protocolo.NU_ARQUIVO = 7;
    protocolo.NU_IDENTIFICADOR_ARQUIVO = QStringLiteral("ID-1");
    protocolo.CO_PROTOCOLO = QStringLiteral("P6");
    protocolo.DT_ENVIO_PROTOCOLO = envio;
    ASSERT_TRUE(protocolo.Incluir());
    // Same code, another send moment: a different protocol that must not be touched.
    protocolo.NU_IDENTIFICADOR_ARQUIVO = QStringLiteral("ID-2");
    protocolo.DT_ENVIO_PROTOCOLO = envio + 1;
    ASSERT_TRUE(protocolo.Incluir());
    ASSERT_TRUE(protocolo.IncluirEnvioEmpresa(QStringLiteral("P6"), 1, pagamento, Digitavel, 0, QString(), 11, envio));

    const auto estado = [&](const char* identificador) {
        return banco.Texto(QStringLiteral("SELECT COALESCE(IC_ARQUIVO_VALIDO, '-') || ' ' || COALESCE(CAST(CAST(DT_RETORNO_PROTOCOLO AS DATE) AS VARCHAR(10)), '-') "
                                          "FROM SFGTBG13_PROTOCOLO WHERE NU_IDENTIFICADOR_ARQUIVO = '%1'")
                               .arg(QLatin1String(identificador)));
    };

    TProtocolo resposta;
    resposta.NU_IDENTIFICADOR_ARQUIVO = QStringLiteral("ID-1");
    ASSERT_TRUE(resposta.ValidarPorIdentificador(false, D(2024, 6, 1)));
    EXPECT_EQ(estado("ID-1"), "N 2024-06-01");
    ASSERT_TRUE(resposta.ValidarPorIdentificador(true));  // no date: the server's
    EXPECT_EQ(estado("ID-1"), QStringLiteral("S ") + hoje);
    resposta.NU_IDENTIFICADOR_ARQUIVO = QStringLiteral("ID-9");
    EXPECT_FALSE(resposta.ValidarPorIdentificador(true));

    // A bar code no employer row carries: nothing changes, and that is no failure.
    EXPECT_TRUE(resposta.ValidarPorCodigoBarras(QStringLiteral("1234'5")));
    EXPECT_EQ(estado("ID-2"), "S -");

    banco.Exec(QStringLiteral("UPDATE SFGTBG13_PROTOCOLO SET IC_ARQUIVO_VALIDO = 'N', DT_RETORNO_PROTOCOLO = NULL"));
    TProtocolo guias;
    ASSERT_TRUE(guias.ValidarPorCodigoBarras(Digitavel));
    EXPECT_EQ(estado("ID-1"), QStringLiteral("S ") + hoje);
    EXPECT_EQ(estado("ID-2"), "N -");

    ASSERT_TRUE(guias.GravarDataProcessamento(Digitavel, D(2024, 6, 3)));
    EXPECT_EQ(protocolo.ConsultarEmpresas(QStringLiteral("P6"))->FieldByName("DT_PROCESSAMENTO").AsString(), "03/06/2024");
}

TEST_F(Protocolos, ListarPorTiposOrdenadoPorDescricaoEEnvio)
{
    struct Linha {
        const char* codigo;
        int tipo;
        TDateTime momento;
    };
    const Linha linhas[] = {
        {"A", 9, Momento(2024, 1, 1, 8, 0, 0)},
        {"B", 3, Momento(2024, 3, 1, 8, 0, 0)},
        {"C", 3, Momento(2024, 2, 1, 8, 0, 0)},
        {"D", 1, Momento(2024, 2, 1, 8, 0, 0)},  // not listed
        {"E", 7, Momento(2024, 1, 5, 8, 0, 0)},
    };
    for (const Linha& l : linhas) {
        TProtocolo novo;
        novo.CO_PROTOCOLO = QString::fromLatin1(l.codigo);
        novo.NU_ARQUIVO = l.tipo;
        novo.DT_ENVIO_PROTOCOLO = l.momento;
        ASSERT_TRUE(novo.Incluir());
    }
    TProtocolo lista;
    lista.ListarPorTipos({3, 6, 7, 9});
    // "Arquivo RUVO", "Arquivo RUVO - Nova Transmissão", "Solicitação de Saldo Rescisório".
    QStringList ordem;
    for (lista.Primeiro(); !lista.FimDados(); lista.Proximo())
        ordem << lista.CO_PROTOCOLO;
    EXPECT_EQ(ordem, (QStringList{"C", "B", "A", "E"}));
    lista.Primeiro();
    EXPECT_EQ(lista.DE_ARQUIVO, "Arquivo RUVO");
    EXPECT_EQ(lista.NU_IDENTIFICADOR_ARQUIVO, "1");
    EXPECT_EQ(lista.IC_ARQUIVO_VALIDO, "S");
    EXPECT_EQ(lista.DT_ENVIO_PROTOCOLO, Momento(2024, 2, 1, 8, 0, 0));
    EXPECT_EQ(lista.DT_RETORNO_PROTOCOLO, DataNula);

    lista.ListarPorTipos({});
    EXPECT_EQ(lista.QuantidadeRegistros(), 0);

    // The type looked up by its description when the number is not known.
    TProtocolo pedido;
    pedido.DE_ARQUIVO = T("Solicitação de Saldo Rescisório");
    pedido.CO_PROTOCOLO = QStringLiteral("F");
    pedido.DT_ENVIO_PROTOCOLO = envio;
    ASSERT_TRUE(pedido.Incluir());
    EXPECT_EQ(pedido.NU_ARQUIVO, 7);
    pedido.CO_PROTOCOLO = QStringLiteral("F");
    ASSERT_TRUE(pedido.CarregarPorProtocolo());
    EXPECT_EQ(pedido.DE_ARQUIVO, T("Solicitação de Saldo Rescisório"));

    pedido.Excluir();
    EXPECT_FALSE(pedido.CarregarPorProtocolo());
}

TEST(CodigoControle, ValoresCalculados)
{
    struct Caso {
        QDateTime momento;
        const char* codigo;
    };
    const Caso casos[] = {
        {QDateTime(QDate(2004, 12, 25), QTime(14, 37)), "0000139979"},
        {QDateTime(QDate(2004, 12, 25), QTime(4, 37, 59)), "0000139979"},  // first hour digit and seconds unused
        {QDateTime(QDate(1999, 9, 29), QTime(19, 59)), "3543737535"},      // 9^10 needs more than 32 bits
        {QDateTime(QDate(2000, 1, 1), QTime(0, 0)), "0000000000"},
        {QDateTime(QDate(2031, 12, 31), QTime(23, 58)), "0002109416"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TProtocolo::CodigoControle(c.momento), c.codigo) << c.momento.toString().toStdString();
    EXPECT_EQ(TProtocolo::CodigoControle(QDateTime()), "");
}

TEST(CodigoControle, ArquivoGr1PelaUltimaGravacaoDoGrf)
{
    QTemporaryDir pasta;
    const QString nome = pasta.filePath(QStringLiteral("DALK20041225143700"));
    const QByteArray conteudo("00linha\r\n90fim\r\n");
    {
        QFile grf(nome + QStringLiteral(".GRF"));
        ASSERT_TRUE(grf.open(QIODevice::WriteOnly));
        grf.write(conteudo);
        grf.close();
        ASSERT_TRUE(grf.open(QIODevice::ReadWrite));
        ASSERT_TRUE(grf.setFileTime(QDateTime(QDate(2004, 12, 25), QTime(14, 37, 12)), QFileDevice::FileModificationTime));
    }
    TProtocolo protocolo(nullptr);
    ASSERT_TRUE(protocolo.GravarArquivoControle(nome));
    QFile gr1(nome + QStringLiteral(".GR1"));
    ASSERT_TRUE(gr1.open(QIODevice::ReadOnly));
    EXPECT_EQ(gr1.readAll(), QByteArray("0000139979\r\n"));

    // The ".GRF" is left as it was; another file of the same minute has the same code.
    QFile grf(nome + QStringLiteral(".GRF"));
    ASSERT_TRUE(grf.open(QIODevice::ReadOnly));
    EXPECT_EQ(grf.readAll(), conteudo);
    EXPECT_EQ(QFileInfo(grf).lastModified(), QDateTime(QDate(2004, 12, 25), QTime(14, 37, 12)));
    const QString outro = pasta.filePath(QStringLiteral("outro.GRF"));
    {
        QFile arquivo(outro);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write("x");
        arquivo.flush();  // a later flush would move the time again
        ASSERT_TRUE(arquivo.setFileTime(QDateTime(QDate(2004, 12, 25), QTime(14, 37, 58)), QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(TProtocolo::CodigoControleArquivo(outro), "0000139979");

    // No ".GRF": no control file either.
    const QString ausente = pasta.filePath(QStringLiteral("ausente"));
    EXPECT_FALSE(protocolo.GravarArquivoControle(ausente));
    EXPECT_FALSE(QFile::exists(ausente + QStringLiteral(".GR1")));
}
