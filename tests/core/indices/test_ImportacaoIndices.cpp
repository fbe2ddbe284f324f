// Index import: the control number of a data file, the file-name rule of the
// dialog, and whole imports of archives built here with libzip.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <sys/resource.h>
#include <zip.h>

#include "BancoTeste.h"
#include "Datas.h"
#include "PacoteIndices.h"
#include "base/unErros.h"
#include "base/unSistema.h"
#include "files/indices/unImportacaoIndices.h"
#include "indices/unTDiaUtil.h"
#include "persistence/unFBUtils.h"

namespace {

class ImportacaoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The edition already loaded, an open collection, and a rate row that
        // no index package may touch. The old calendar is one day long.
        banco.Exec(QStringLiteral("DELETE FROM SFGTBT15_DIA_UTIL"));
        banco.Exec(QStringLiteral("INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES ('2020-01-02')"));
        banco.Exec(QStringLiteral("INSERT INTO SFGTBT16_INDICE_GUIA_RESCISORIA (DT_EDITAL_GUIA, DT_VENCIMENTO, "
                                  "DT_RCLTO_INDICE_RESCISORIA, VR_INDICE) VALUES ('2020-01-01', '2019-12-06', '2020-01-10', 1)"));
        banco.Exec(QStringLiteral("INSERT INTO SFGTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, "
                                  "DT_COMPETENCIA_SIMPLIFICADO) VALUES ('2020-01-01', '2019-10-01')"));
        banco.Exec(QStringLiteral("INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, "
                                  "IN_ATRASO_MES) VALUES ('2020-01-01', '2020-01-10', 1)"));
        banco.Exec(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (DT_PAGAMENTO) VALUES ('2020-01-10')"));
        banco.Exec(QStringLiteral("INSERT INTO SFGTBT14_ALIQUOTA_CALCULO_DPSTO (NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, "
                                  "MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA) VALUES (99, 2000, 1, 8)"));
        Sistema::CarregarDataEdital();
        Sistema::CarregarDataPagamento();
        arquivoZip = banco.PastaHost() + QStringLiteral("IndicesRUVO.zip");
    }

    void TearDown() override
    {
        Sistema::DataEdital = DataNula;
        Sistema::DataPagamentoRecolhimento = DataNula;
    }

    // What the database and the process hold, to compare before and after.
    std::string Estado()
    {
        QStringList partes;
        for (const char* sql :
             {"SELECT COUNT(*) FROM SFGTBT15_DIA_UTIL", "SELECT MIN(DT_UTIL) FROM SFGTBT15_DIA_UTIL",
              "SELECT COUNT(*) FROM SFGTBT16_INDICE_GUIA_RESCISORIA", "SELECT COUNT(*) FROM SFGTBT17_INDICE_SIMPLIFICADO",
              "SELECT COUNT(*) FROM SFGTBT18_INDICE_PRORATA", "SELECT MIN(DT_EDITAL_PRORATA) FROM SFGTBT18_INDICE_PRORATA",
              "SELECT COUNT(*) FROM SFGTBG01_ABERTURA_RECOLHIMENTO",
              "SELECT COUNT(*) FROM SFGTBT14_ALIQUOTA_CALCULO_DPSTO WHERE NU_CATEGORIA IN (98, 99)"})
            partes << banco.Texto(QString::fromLatin1(sql));
        partes << Iso(Sistema::DataEdital) << Iso(Sistema::DataPagamentoRecolhimento);
        return partes.join(QLatin1Char('|')).toStdString();
    }

    QString Importar(const QList<Entrada>& pacote)
    {
        CriarZip(arquivoZip, pacote);
        TImportacaoIndices importacao;
        return importacao.Importar(arquivoZip);
    }

    BancoTeste banco;
    QString arquivoZip;
};

}  // namespace

TEST(ControleIndice, NumeroDaDataEHoraDeGravacao)
{
    // 15/03/24 14:37 -> d = 1 5 0 3 2 4, t = 1 4 3 7:
    // 1*0*3 + 5^2*2^3*4^5 + 7 + 3^2*4^3*3^5 = 0 + 204800 + 7 + 139968.
    EXPECT_EQ(ValorControleIndice(QDateTime(QDate(2024, 3, 15), QTime(14, 37))), 344775);
    // Seconds do not count.
    EXPECT_EQ(ValorControleIndice(QDateTime(QDate(2024, 3, 15), QTime(14, 37, 59))), 344775);
    // 29/09/99 23:59: 2*0*9 + 9^2*9^3*9^5 + 9 + 5^2*3^3*5^5 = 3488893785, above
    // 2^31: its low 32 bits read as a signed number.
    EXPECT_EQ(ValorControleIndice(QDateTime(QDate(1999, 9, 29), QTime(23, 59))), -806073511);
}

TEST(ControleIndice, VerificaODadoContraSeuArquivoDeControle)
{
    QTemporaryDir pasta;
    const QString dados = pasta.filePath(QStringLiteral("PRORATA"));
    auto escrever = [](const QString& caminho, const QByteArray& conteudo, const QDateTime& gravacao) {
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(conteudo);
        arquivo.flush();
        if (gravacao.isValid()) {
            ASSERT_TRUE(arquivo.setFileTime(gravacao, QFileDevice::FileModificationTime));
        }
    };
    escrever(dados, "INSERT INTO X\n", Gravacao);

    EXPECT_FALSE(VerificarArquivoIndice(dados)) << "without a control file";

    const struct {
        QByteArray controle;
        bool passa;
    } casos[] = {
        {Controle(Gravacao), true},
        {QByteArray::number(ValorControleIndice(Gravacao)) + "\nlixo\n", true},
        {QByteArray::number(ValorControleIndice(Gravacao) + 1), false},
        {"abc\n", false},
        {"", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.controle.toStdString());
        escrever(dados + QStringLiteral(".001"), c.controle, QDateTime());
        EXPECT_EQ(VerificarArquivoIndice(dados), c.passa);
    }

    // The data file written again after the control file was made.
    escrever(dados + QStringLiteral(".001"), Controle(Gravacao), QDateTime());
    escrever(dados, "INSERT INTO X\n", Gravacao.addSecs(60));
    EXPECT_FALSE(VerificarArquivoIndice(dados));
}

TEST(NomeArquivoIndice, SoOsDoisNomesDoPacote)
{
    QTemporaryDir pasta;
    const struct {
        const char* nome;
        bool aceito;
    } casos[] = {
        {"IndicesRUVO.zip", true}, {"IND_RUVO.ZIP", true},     {"ind_ruvo.zip", true},
        {"Ind_Ruvo.Zip", true},    {"indicesruvo.zip", false}, {"INDICESRUVO.ZIP", false},
        {"IND_RUVO.ZIP.bak", false}, {"outro.zip", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString caminho = pasta.filePath(QString::fromLatin1(c.nome));
        EXPECT_FALSE(NomeArquivoIndiceAceito(caminho)) << "missing file";
        ASSERT_TRUE(QFile(caminho).open(QIODevice::WriteOnly));
        EXPECT_EQ(NomeArquivoIndiceAceito(caminho), c.aceito);
        QFile::remove(caminho);
    }
}

TEST_F(ImportacaoTeste, PacoteBomSubstituiAEdicaoEFechaARecolhimentoAberta)
{
    TReservaCalendario calculadorAntigo;
    QList<Entrada> pacote = PacoteBom();
    // Names are compared upper-case.
    Achar(pacote, QStringLiteral("SIMPLIFICADO.001")).nome = QStringLiteral("simplificado.001");
    CriarZip(arquivoZip, pacote);

    TImportacaoIndices importacao;
    QStringList etapas;
    importacao.Progresso = [&etapas](const QString& etapa, int, int) { etapas << etapa; };
    TDateTime editalRecalculo = DataNula;
    bool emTransacao = false;
    importacao.RecalcularComplementos = [&](TDateTime edital) {
        editalRecalculo = edital;
        emTransacao = banco.Conexao().InTransaction();
        // What the recomputation sees is the new edition, not yet committed.
        EXPECT_EQ(banco.Texto(QStringLiteral("SELECT COUNT(*) FROM SFGTBT15_DIA_UTIL")), QStringLiteral("3"));
    };

    EXPECT_EQ(importacao.Importar(arquivoZip), QStringLiteral("0074")) << importacao.Detalhe.toStdString();
    EXPECT_EQ(importacao.MensagemResultado(), QStringLiteral("TI0074"));

    EXPECT_EQ(Estado(), "3|11/03/2024|1|1|2|01/03/2024|0|1|2024-03-01|nula");
    EXPECT_EQ(Iso(editalRecalculo), "2024-03-01");
    EXPECT_TRUE(emTransacao);
    EXPECT_FALSE(banco.Conexao().InTransaction());
    EXPECT_FALSE(etapas.isEmpty());

    // A calculator created from now on reads the new calendar.
    TReservaCalendario calculadorNovo;
    EXPECT_TRUE(calculadorNovo.Calendario().Listado(D("2024-03-12")));
    EXPECT_FALSE(calculadorAntigo.Calendario().Listado(D("2024-03-12")));
}

TEST_F(ImportacaoTeste, PacoteComEntradasErradasEhRecusadoSemTocarNoBanco)
{
    struct Caso {
        const char* por;
        std::function<void(QList<Entrada>&)> alterar;
    };
    const Caso casos[] = {
        {"a ninth entry", [](QList<Entrada>& p) { p.append({QStringLiteral("LEIAME.TXT"), "x"}); }},
        {"an entry of another name",
         [](QList<Entrada>& p) { Achar(p, QStringLiteral("PRORATA.001")).nome = QStringLiteral("PRORATA.002"); }},
        {"a missing entry", [](QList<Entrada>& p) { p.removeIf([](const Entrada& e) { return e.nome == "PRORATA.001"; }); }},
        {"a name twice, in two cases",
         [](QList<Entrada>& p) { Achar(p, QStringLiteral("PRORATA.001")).nome = QStringLiteral("diautil"); }},
        {"an entry in a folder",
         [](QList<Entrada>& p) { Achar(p, QStringLiteral("DIAUTIL")).nome = QStringLiteral("x/DIAUTIL"); }},
        {"a control file that does not match",
         [](QList<Entrada>& p) { Achar(p, QStringLiteral("SIMPLIFICADO.001")).conteudo = "12345\r\n"; }},
        {"a data file written after its control file",
         [](QList<Entrada>& p) { Achar(p, QStringLiteral("PRORATA")).gravacao = Gravacao.addSecs(120); }},
    };
    const std::string antes = Estado();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.por);
        QList<Entrada> pacote = PacoteBom();
        c.alterar(pacote);
        EXPECT_EQ(Importar(pacote), QStringLiteral("0192"));
        EXPECT_EQ(Estado(), antes);
    }
}

TEST_F(ImportacaoTeste, NomesComSubidaDePastaNaoSaemDaPastaTemporaria)
{
    QList<Entrada> pacote = PacoteBom();
    Achar(pacote, QStringLiteral("DIAUTIL")).nome = QStringLiteral("../DIAUTIL");
    Achar(pacote, QStringLiteral("PRORATA")).nome = QStringLiteral("../../PRORATA");
    const std::string antes = Estado();

    EXPECT_EQ(Importar(pacote), QStringLiteral("0192"));
    EXPECT_EQ(Estado(), antes);
    EXPECT_FALSE(QFileInfo::exists(Sistema::PastaDalk() + QStringLiteral("DIAUTIL")));
    EXPECT_FALSE(QFileInfo::exists(banco.PastaHost() + QStringLiteral("PRORATA")));
    EXPECT_TRUE(QDir(Sistema::PastaTemp()).entryList(QDir::Files).isEmpty()) << "nothing extracted";
}

TEST_F(ImportacaoTeste, CopiasDeUmaImportacaoAnteriorNaoSuprememEntradaQueFalta)
{
    ASSERT_EQ(Importar(PacoteBom()), QStringLiteral("0074"));
    // The run's extracted entries went with its folder: nothing is left to stand in.
    EXPECT_TRUE(QDir(Sistema::PastaTemp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    const std::string antes = Estado();

    // Eight entries again, but PRORATA.001 replaced by a second DIAUTIL.001.
    QList<Entrada> pacote = PacoteBom();
    Achar(pacote, QStringLiteral("PRORATA.001")).nome = QStringLiteral("diautil.001");
    EXPECT_EQ(Importar(pacote), QStringLiteral("0192"));
    EXPECT_EQ(Estado(), antes);
}

TEST_F(ImportacaoTeste, SoInsercoesNaTabelaDoArquivoSaoExecutadas)
{
    struct Caso {
        const char* entrada;
        const char* linha;
        const char* por;
    };
    const Caso casos[] = {
        {"PRORATA", "DELETE FROM SFGTBG02_EMPRESA", "a DELETE of the register"},
        {"PRORATA", "DELETE FROM SFGTBT14_ALIQUOTA_CALCULO_DPSTO", "a DELETE of the rates"},
        {"DIAUTIL",
         "INSERT INTO SFGTBT14_ALIQUOTA_CALCULO_DPSTO (NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA) "
         "VALUES (98, 2000, 1)",
         "an INSERT into another table"},
        {"GUIARESCISORIA", "INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES ('2024-03-14')",
         "an INSERT into another index table"},
        {"DIAUTIL", "INSERT INTO SFGTBT15_DIA_UTIL_COPIA (DT_UTIL) VALUES ('2024-03-14')",
         "a table whose name starts like it"},
        {"SIMPLIFICADO", "UPDATE SFGTBT14_ALIQUOTA_CALCULO_DPSTO SET PC_ALIQUOTA = 0", "an UPDATE"},
        {"PRORATA", "INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA) VALUES ('not a date')",
         "a statement the database refuses"},
    };
    const std::string antes = Estado();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.por);
        QList<Entrada> pacote = PacoteBom();
        // The forbidden line comes last, after good rows of the same file.
        Achar(pacote, QString::fromLatin1(c.entrada)).conteudo += QByteArray(c.linha) + "\r\n";
        EXPECT_EQ(Importar(pacote), QStringLiteral("0192"));
        EXPECT_EQ(Estado(), antes);
        EXPECT_FALSE(banco.Conexao().InTransaction());
    }
}

TEST_F(ImportacaoTeste, FalhaDoRecalculoDosComplementosDesfazTudo)
{
    CriarZip(arquivoZip, PacoteBom());
    const std::string antes = Estado();
    TImportacaoIndices importacao;
    importacao.RecalcularComplementos = [](TDateTime) { throw EBancoDados(QStringLiteral("lock conflict")); };
    EXPECT_EQ(importacao.Importar(arquivoZip), QStringLiteral("0192"));
    EXPECT_EQ(importacao.Detalhe, QStringLiteral("lock conflict"));
    EXPECT_EQ(Estado(), antes);
}

TEST_F(ImportacaoTeste, NaoEntraNaTransacaoDeOutraOperacao)
{
    CriarZip(arquivoZip, PacoteBom());
    banco.Conexao().StartTransaction();
    TImportacaoIndices importacao;
    EXPECT_EQ(importacao.Importar(arquivoZip), QStringLiteral("0192"));
    banco.Conexao().Rollback();
    EXPECT_EQ(Iso(Sistema::DataEdital), "2020-01-01");
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBT15_DIA_UTIL")), 1);
}

TEST_F(ImportacaoTeste, ArquivoQueNaoEhZipOuNaoExiste)
{
    const std::string antes = Estado();
    QFile lixo(arquivoZip);
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("isto não é um zip");
    lixo.close();
    TImportacaoIndices importacao;
    EXPECT_EQ(importacao.Importar(arquivoZip), QStringLiteral("0192"));
    EXPECT_EQ(importacao.Importar(banco.PastaHost() + QStringLiteral("nao-existe.zip")), QStringLiteral("0192"));
    EXPECT_EQ(Estado(), antes);
}

TEST_F(ImportacaoTeste, PastaTemporariaImpossivelDa0227)
{
    CriarZip(arquivoZip, PacoteBom());
    // A file where the temporary folder should be.
    ASSERT_TRUE(QDir(Sistema::PastaTemp()).removeRecursively());
    QFile bloqueio(Sistema::PastaDalk() + QStringLiteral("TEMP"));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    const std::string antes = Estado();

    TImportacaoIndices importacao;
    EXPECT_EQ(importacao.Importar(arquivoZip), QStringLiteral("0227"));
    EXPECT_EQ(importacao.MensagemResultado(), QStringLiteral("TI0227"));
    EXPECT_EQ(Estado(), antes);
}

TEST_F(ImportacaoTeste, PastaTemporariaAusenteEhCriada)
{
    ASSERT_TRUE(QDir(Sistema::PastaTemp()).removeRecursively());
    EXPECT_EQ(Importar(PacoteBom()), QStringLiteral("0074"));
    EXPECT_TRUE(QFileInfo(Sistema::PastaTemp()).isDir());
}

namespace {

// Two links of category 97 (8% from 2000), opted in 2010, each with one
// complement of May 2023 (1,000.00) whose stored deposit is a stale 999.00:
// one still open, one already closed.
class ImportacaoComComplementos : public ImportacaoTeste {
protected:
    void SetUp() override
    {
        ImportacaoTeste::SetUp();
        banco.Exec(QStringLiteral("INSERT INTO SFGTBT14_ALIQUOTA_CALCULO_DPSTO (NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, "
                                  "MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA) VALUES (97, 2000, 1, 8)"));
        for (const auto& [pis, estado] : {std::pair{Aberto, 0}, std::pair{Fechado, 2}}) {
            banco.Exec(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                      "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, "
                                      "DT_MOVIMENTACAO_VINCULO, DT_OPCAO, IC_AVISO_PREVIO, IC_ESTADO_MOVIMENTO) "
                                      "VALUES (1, 11222333000181, %1, 97, '2010-03-01', 'I1', '2024-02-15', "
                                      "'2010-03-01', 2, %2)")
                           .arg(pis)
                           .arg(estado));
            banco.Exec(QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                      "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, VR_DEPOSITO_CMPLO_SALDO) "
                                      "VALUES (1, 11222333000181, %1, 97, '2010-03-01', 999)")
                           .arg(pis));
            Complemento(pis, 5);
        }
    }

    void Complemento(qint64 pis, int mes)
    {
        banco.Exec(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                  "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, "
                                  "VR_REMUNERACAO, VR_DEPOSITO) VALUES (1, 11222333000181, %1, 97, '2010-03-01', 1, "
                                  "2023, %2, 1000, 999)")
                       .arg(pis)
                       .arg(mes));
    }

    // Each complement's deposit, then each link's sum.
    std::string Depositos()
    {
        QStringList valores;
        for (const qint64 pis : {Aberto, Fechado}) {
            valores << banco.Texto(QStringLiteral("SELECT LIST(VR_DEPOSITO, ' ') FROM SFGTBG07_COMPLEMENTO_SALDO "
                                                  "WHERE NU_PIS = %1")
                                       .arg(pis));
            valores << banco.Texto(
                QStringLiteral("SELECT CAST(VR_DEPOSITO_CMPLO_SALDO AS VARCHAR(20)) FROM SFGTBG06_INFORMACAO_RESCISAO "
                               "WHERE NU_PIS = %1")
                    .arg(pis));
        }
        return valores.join(QLatin1Char('|')).toStdString();
    }

    static constexpr qint64 Aberto = 12345678919;
    static constexpr qint64 Fechado = 10000000001;
};

}  // namespace

TEST_F(ImportacaoComComplementos, DepositosDosVinculosAbertosTomamOsJurosDaNovaEdicao)
{
    EXPECT_EQ(Importar(PacoteBom()), QStringLiteral("0074"));
    // 8% of 1,000.00 plus the new edition's interest 0.05 on it: 80.00 + 4.00.
    EXPECT_EQ(Depositos(), "84.00|84.00|999.00|999.00");
}

TEST_F(ImportacaoComComplementos, ComplementoSemJurosNaNovaEdicaoDesfazAImportacao)
{
    Complemento(Aberto, 7);  // the package has no interest row for July 2023
    const std::string antes = Estado();
    const std::string depositos = Depositos();
    EXPECT_EQ(Importar(PacoteBom()), QStringLiteral("0192"));
    EXPECT_EQ(Estado(), antes);
    EXPECT_EQ(Depositos(), depositos);
}

// ---- What an archive from outside may hold --------------------------------

TEST(ComandoIndice, SoInsercaoDeLiteraisNaPropriaTabela)
{
    const QString tabela = QStringLiteral("SFGTBT18_INDICE_PRORATA");
    const struct {
        const char* comando;
        bool aceito;
    } casos[] = {
        {"INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, IN_ATRASO_MES) VALUES ('2024-03-01', 1.05)", true},
        {"insert into sfgtbt18_indice_prorata(DT_EDITAL_PRORATA,IN_ATRASO_MES)values('2024-03-01',1.05);", true},
        {"INSERT INTO SFGTBT18_INDICE_PRORATA (A, B, C, D, E) VALUES (NULL, -1.5, +2, .5, 1e-3) ;", true},
        {"INSERT INTO SFGTBT18_INDICE_PRORATA (A) VALUES ('d''água; DELETE FROM SFGTBG02_EMPRESA')", true},
        {"INSERT INTO SFGTBT18_INDICE_PRORATA (A)\tVALUES\t(0)", true},
        // Function calls, expressions, sub-selects, other statements.
        {"INSERT INTO SFGTBT18_INDICE_PRORATA (A) VALUES (GEN_ID(GEN_SFGTBG18_ARQUIVO_ID, 1000))", false},
        {"INSERT INTO SFGTBT18_INDICE_PRORATA (A) VALUES (CURRENT_DATE)", false},
        {"INSERT INTO SFGTBT18_INDICE_PRORATA (A) VALUES (1 + 1)", false},
        {"INSERT INTO SFGTBT18_INDICE_PRORATA (A) VALUES ((SELECT MAX(NU_PIS) FROM SFGTBG03_EMPREGADO))", false},
        {"INSERT INTO SFGTBT18_INDICE_PRORATA (A) SELECT NU_INSCRICAO FROM SFGTBG02_EMPRESA", false},
        {"INSERT INTO SFGTBT18_INDICE_PRORATA SELECT * FROM SFGTBG02_EMPRESA", false},
        {"INSERT INTO SFGTBT18_INDICE_PRORATA (A) VALUES (1) RETURNING A", false},
        {"INSERT INTO SFGTBT18_INDICE_PRORATA (A) VALUES (1); DELETE FROM SFGTBG02_EMPRESA", false},
        {"INSERT INTO SFGTBT18_INDICE_PRORATA (A) VALUES (1) -- comentário", false},
        {"EXECUTE BLOCK AS BEGIN END", false},
        {"DELETE FROM SFGTBT18_INDICE_PRORATA", false},
        // Shape.
        {"INSERT INTO SFGTBT18_INDICE_PRORATA VALUES (1)", false},
        {"INSERT INTO SFGTBT18_INDICE_PRORATA (A, B) VALUES (1)", false},
        {"INSERT INTO SFGTBT18_INDICE_PRORATA (A) VALUES (1, 2)", false},
        {"INSERT INTO SFGTBT18_INDICE_PRORATA (A) VALUES ('aberto)", false},
        {"INSERT INTO SFGTBT18_INDICE_PRORATA (A) VALUES (1abc)", false},
        {"INSERT INTO SFGTBT18_INDICE_PRORATA () VALUES ()", false},
        {"INSERT INTO SFGTBT18_INDICE_PRORATA_X (A) VALUES (1)", false},
        {"INSERT INTO SFGTBT17_INDICE_SIMPLIFICADO (A) VALUES (1)", false},
        {"INSERT INTO \"SFGTBT18_INDICE_PRORATA\" (A) VALUES (1)", false},
        {"INSERTINTO SFGTBT18_INDICE_PRORATA (A) VALUES (1)", false},
        {"", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comando);
        EXPECT_EQ(ComandoIndicePermitido(QString::fromUtf8(c.comando), tabela), c.aceito);
    }
}

TEST_F(ImportacaoTeste, ChamadaDeFuncaoSubconsultaOuInsertSelectSaoRecusadosAntesDeExecutarQualquerCoisa)
{
    auto gerador = [this] {
        return banco.Numero(QStringLiteral("SELECT GEN_ID(GEN_SFGTBG18_ARQUIVO_ID, 0) FROM RDB$DATABASE"));
    };
    const struct {
        const char* entrada;
        const char* linha;
        const char* por;
    } casos[] = {
        {"DIAUTIL", "INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES (DATEADD(GEN_ID(GEN_SFGTBG18_ARQUIVO_ID, 1000) DAY TO DATE '2024-01-01'))",
         "a generator moved, which no roll-back undoes"},
        {"DIAUTIL", "INSERT INTO SFGTBT15_DIA_UTIL SELECT DATE '2030-01-01' + NU_INSCRICAO FROM SFGTBG02_EMPRESA",
         "an INSERT ... SELECT reading the register"},
        {"GUIARESCISORIA",
         "INSERT INTO SFGTBT16_INDICE_GUIA_RESCISORIA (DT_EDITAL_GUIA, DT_VENCIMENTO, DT_RCLTO_INDICE_RESCISORIA, "
         "VR_INDICE) VALUES ('2024-03-01', '2024-02-07', '2024-03-13', (SELECT COUNT(*) FROM SFGTBG03_EMPREGADO))",
         "a sub-select"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.por);
        const std::string antes = Estado();
        const qint64 geradorAntes = gerador();
        QList<Entrada> pacote = PacoteBom();
        // The forbidden line first; a line the database refuses comes later.
        Entrada& alvo = Achar(pacote, QString::fromLatin1(c.entrada));
        alvo.conteudo = QByteArray(c.linha) + "\r\n" + alvo.conteudo;
        Achar(pacote, QStringLiteral("PRORATA")).conteudo +=
            "INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA) VALUES ('not a date')\r\n";
        CriarZip(arquivoZip, pacote);
        TImportacaoIndices importacao;
        EXPECT_EQ(importacao.Importar(arquivoZip), QStringLiteral("0192"));
        EXPECT_TRUE(importacao.Detalhe.contains(QStringLiteral("linha 1: comando não permitido")))
            << importacao.Detalhe.toStdString();
        EXPECT_EQ(Estado(), antes);
        EXPECT_EQ(gerador(), geradorAntes);
    }
}

// The tables are emptied before the load: a file with no row would leave
// the system without indices (and the open collection deleted).
TEST_F(ImportacaoTeste, ArquivoSemRegistrosEhRecusadoSemEsvaziarAsTabelas)
{
    const struct {
        const char* por;
        QStringList vazios;
        QByteArray conteudo;
    } casos[] = {
        {"eight empty entries", {"DIAUTIL", "GUIARESCISORIA", "SIMPLIFICADO", "PRORATA"}, QByteArray()},
        {"one empty data file", {"SIMPLIFICADO"}, QByteArray()},
        {"only blank lines", {"PRORATA"}, QByteArray("\r\n\r\n   \r\n\n")},
    };
    const std::string antes = Estado();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.por);
        QList<Entrada> pacote = PacoteBom();
        for (const QString& nome : c.vazios)
            Achar(pacote, nome).conteudo = c.conteudo;
        if (c.vazios.size() == 4) {
            for (const QString nome : {"DIAUTIL", "GUIARESCISORIA", "SIMPLIFICADO", "PRORATA"})
                Achar(pacote, nome + QStringLiteral(".001")).conteudo = QByteArray();
            // Empty control files read as -1: give them the right number so
            // that only the emptiness is left to refuse.
            for (const QString nome : {"DIAUTIL", "GUIARESCISORIA", "SIMPLIFICADO", "PRORATA"})
                Achar(pacote, nome + QStringLiteral(".001")).conteudo = Controle(Gravacao);
        }
        CriarZip(arquivoZip, pacote);
        TImportacaoIndices importacao;
        EXPECT_EQ(importacao.Importar(arquivoZip), QStringLiteral("0192"));
        EXPECT_TRUE(importacao.Detalhe.endsWith(QStringLiteral("não tem registros"))) << importacao.Detalhe.toStdString();
        EXPECT_EQ(Estado(), antes);
    }
}

namespace {

// Peak resident memory of this process so far, in megabytes.
qint64 PicoMemoriaMb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024;
}

}  // namespace

// An archive of newlines inflates to millions of lines: they are read one
// at a time, and an entry above the limit is refused before it is extracted.
TEST_F(ImportacaoTeste, EntradaGrandeNaoEsgotaAMemoria)
{
    {
        QList<Entrada> pacote = PacoteBom();
        // Eight million lines: kept in memory they would take hundreds of megabytes.
        Achar(pacote, QStringLiteral("GUIARESCISORIA")).conteudo = QByteArray(8 * 1024 * 1024, '\n');
        CriarZip(arquivoZip, pacote);
    }
    QFileInfo zip(arquivoZip);
    ASSERT_LT(zip.size(), 1024 * 1024) << "a small archive";
    const std::string antes = Estado();
    const qint64 pico = PicoMemoriaMb();
    TImportacaoIndices importacao;
    EXPECT_EQ(importacao.Importar(arquivoZip), QStringLiteral("0192"));
    EXPECT_LT(PicoMemoriaMb() - pico, 64) << "megabytes more than before the import";
    EXPECT_EQ(Estado(), antes);

    {
        QList<Entrada> pacote = PacoteBom();
        Achar(pacote, QStringLiteral("DIAUTIL")).conteudo = QByteArray(TamanhoMaximoEntradaIndice + 1, '\n');
        CriarZip(arquivoZip, pacote);
    }
    ASSERT_TRUE(QDir(Sistema::PastaTemp()).removeRecursively());
    EXPECT_EQ(importacao.Importar(arquivoZip), QStringLiteral("0192"));
    EXPECT_TRUE(importacao.Detalhe.contains(QStringLiteral("acima do limite"))) << importacao.Detalhe.toStdString();
    EXPECT_TRUE(QDir(Sistema::PastaTemp()).entryList(QDir::Files).isEmpty()) << "nothing extracted";
    EXPECT_EQ(Estado(), antes);

    // A line longer than any statement.
    QList<Entrada> pacote = PacoteBom();
    Achar(pacote, QStringLiteral("PRORATA")).conteudo +=
        "INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA) VALUES ('" + QByteArray(TamanhoMaximoLinhaIndice, 'x') + "')\n";
    CriarZip(arquivoZip, pacote);
    EXPECT_EQ(importacao.Importar(arquivoZip), QStringLiteral("0192"));
    EXPECT_TRUE(importacao.Detalhe.contains(QStringLiteral("maior que o limite"))) << importacao.Detalhe.toStdString();
    EXPECT_EQ(Estado(), antes);
}

// ---- The same import from the command line ---------------------------------

namespace {

struct SaidaCli {
    int Codigo = -1;
    QString Padrao;
    QString Erro;
};

SaidaCli RuvoCli(const QStringList& argumentos)
{
    QProcess processo;
    processo.start(QStringLiteral(RUVO_TOOLS_DIR "/ruvo-cli"), argumentos);
    SaidaCli saida;
    if (!processo.waitForFinished(120000) || processo.exitStatus() != QProcess::NormalExit)
        return saida;
    saida.Codigo = processo.exitCode();
    saida.Padrao = QString::fromUtf8(processo.readAllStandardOutput());
    saida.Erro = QString::fromUtf8(processo.readAllStandardError());
    return saida;
}

// Rows of the day table of a closed database file.
QString DiasUteis(const QString& caminho, const QString& pastaLog)
{
    TIbxUtils conexao;
    conexao.DatabasePath = caminho;
    conexao.Account = QString::fromLatin1(ContaBanco);
    conexao.Password = QString::fromLatin1(SenhaBanco);
    conexao.PastaLog = pastaLog;
    conexao.Connect();
    const QString texto = conexao.OpenQuery(QStringLiteral("SELECT COUNT(*) || ' ' || MIN(DT_UTIL) FROM SFGTBT15_DIA_UTIL"))
                              ->Field(0)
                              .AsString();
    conexao.Disconnect();
    return texto;
}

}  // namespace

TEST(ImportacaoIndicesCli, ImportaRecusaEDizPorQue)
{
    QTemporaryDir pasta;
    const QString banco = pasta.filePath(QStringLiteral("RUVO.FDB"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(RUVO_TEMPLATE_DB), banco));
    QFile::setPermissions(banco, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString log = pasta.path() + QLatin1Char('/');
    const QString antes = DiasUteis(banco, log);

    // Refused: a package with a function call, then a name the dialog would not take.
    QList<Entrada> ruim = PacoteBom();
    Achar(ruim, QStringLiteral("PRORATA")).conteudo +=
        "INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA) VALUES (GEN_ID(GEN_SFGTBG18_ARQUIVO_ID, 1))\r\n";
    const QString zipRuim = pasta.filePath(QStringLiteral("ruim/IndicesRUVO.zip"));
    QDir().mkpath(pasta.filePath(QStringLiteral("ruim")));
    CriarZip(zipRuim, ruim);
    SaidaCli saida = RuvoCli({QStringLiteral("indices"), QStringLiteral("--db"), banco, zipRuim});
    EXPECT_EQ(saida.Codigo, 1);
    EXPECT_TRUE(saida.Erro.contains(QStringLiteral("TI0192 - Arquivo de índices inválido. Importação não realizada.")))
        << saida.Erro.toStdString();
    EXPECT_TRUE(saida.Erro.contains(QStringLiteral("PRORATA, linha 3: comando não permitido"))) << saida.Erro.toStdString();
    EXPECT_TRUE(saida.Padrao.isEmpty());
    EXPECT_EQ(DiasUteis(banco, log), antes);

    const QString outroNome = pasta.filePath(QStringLiteral("indices.zip"));
    ASSERT_TRUE(QFile::copy(zipRuim, outroNome));
    saida = RuvoCli({QStringLiteral("indices"), QStringLiteral("--db"), banco, outroNome});
    EXPECT_EQ(saida.Codigo, 1);
    EXPECT_TRUE(saida.Erro.contains(QStringLiteral("IndicesRUVO.zip ou IND_RUVO.ZIP"))) << saida.Erro.toStdString();

    // Imported.
    const QString zipBom = pasta.filePath(QStringLiteral("IND_RUVO.zip"));
    CriarZip(zipBom, PacoteBom());
    saida = RuvoCli({QStringLiteral("indices"), QStringLiteral("--db"), banco, zipBom});
    EXPECT_EQ(saida.Codigo, 0) << saida.Erro.toStdString();
    EXPECT_EQ(saida.Padrao, QStringLiteral("TI0074 - Importação realizada com sucesso.\nEdital: 01/03/2024\n"));
    EXPECT_EQ(DiasUteis(banco, log), QStringLiteral("3 2024-03-11"));
}
