// Listings and consultations as spreadsheets, read back with an independent
// reader (openpyxl): every cell typed as a spreadsheet user needs it, the
// identifiers' leading zeros kept, the CSV as a Brazilian spreadsheet opens
// it, the files owner-only whatever the umask; and each report through
// ruvo-cli compared with what the database holds.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "BancoTeste.h"
#include "CadastroTeste.h"
#include "GuiasTeste.h"
#include "ImpressaoQt.h"
#include "PlanilhaTeste.h"
#include "base/unDatas.h"
#include "reports/unPlanilha.h"

namespace {

using namespace Inscricoes;

#define EXIGIR_LEITOR()                                   \
    do {                                                  \
        QString motivo;                                   \
        if (!LeitorXlsxDisponivel(&motivo))               \
            GTEST_SKIP() << motivo.toStdString();         \
    } while (false)

// The process's umask for a scope.
class Umask {
public:
    explicit Umask(mode_t mascara) : m_anterior(::umask(mascara)) {}
    ~Umask() { ::umask(m_anterior); }

private:
    mode_t m_anterior;
};

// The file's mode bits, as ls shows them.
int Modo(const QString& caminho)
{
    struct stat info {};
    return ::stat(QFile::encodeName(caminho).constData(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

// A table with every kind of cell a listing has, at the awkward edges.
TPlanilha TabelaDeTipos()
{
    TPlanilha p(QStringLiteral("Saldo rescisório: teste [1]"),
                {{QStringLiteral("NOME")}, {QStringLiteral("INSCRIÇÃO")}, {QStringLiteral("PIS/PASEP")},
                 {QStringLiteral("CEP")}, {QStringLiteral("AGÊNCIA")}, {QStringLiteral("CÓDIGO TIRVA")},
                 {QStringLiteral("COMPETÊNCIA")}, {QStringLiteral("SALDO"), TTipoColuna::Valor},
                 {QStringLiteral("ADMISSÃO"), TTipoColuna::Data}, {QStringLiteral("QTDE"), TTipoColuna::Inteiro}});
    p.Adicionar({TPlanilha::Texto(QStringLiteral("PADARIA D'ÁVILA; \"FILIAL\"")),
                 TPlanilha::Texto(QStringLiteral("01.234.567/0001-90")), TPlanilha::Texto(QStringLiteral("012.34567.89-0")),
                 TPlanilha::Texto(QStringLiteral("01.310-100")), TPlanilha::Texto(QStringLiteral("0123-4")),
                 TPlanilha::Texto(QStringLiteral("00012345678")), TPlanilha::Texto(QStringLiteral("05/2023")),
                 TPlanilha::Valor(1234567.891), TPlanilha::Data(Datas::Codificar(2024, 2, 29)), TPlanilha::Inteiro(3)});
    // Blank fields, a negative amount, a line break inside a name.
    p.Adicionar({TPlanilha::Texto(QStringLiteral("JOSÉ\nSEGUNDA LINHA")), TPlanilha::Texto(QString()), QVariant(),
                 TPlanilha::Texto(QStringLiteral("   ")), QVariant(), QVariant(), QVariant(), TPlanilha::Valor(-0.5),
                 TPlanilha::Data(DataNula), TPlanilha::Inteiro(0)});
    return p;
}

TEST(Planilha, XlsxLidoDeVoltaComTiposEZerosAEsquerda)
{
    EXIGIR_LEITOR();
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("tipos.xlsx"));
    QString erro;
    ASSERT_TRUE(Planilha::GravarXlsx(TabelaDeTipos(), caminho, &erro)) << erro.toStdString();
    const TPlanilhaLida lida = LerXlsx(caminho);
    ASSERT_TRUE(lida.Lida) << lida.Erro.toStdString();
    // A sheet name holds none of []:*?/\ and at most 31 characters.
    EXPECT_EQ(lida.Folhas, QStringList{QStringLiteral("Saldo rescisório- teste -1-")});
    EXPECT_EQ(lida.Titulos(), (QStringList{"NOME", "INSCRIÇÃO", "PIS/PASEP", "CEP", "AGÊNCIA", "CÓDIGO TIRVA",
                                           "COMPETÊNCIA", "SALDO", "ADMISSÃO", "QTDE"}));
    ASSERT_EQ(lida.Linhas.size(), 3);

    struct TCaso {
        int Linha;
        const char* Titulo;
        QVariant Valor;
        const char* Tipo;
        const char* Formato;
    };
    const QList<TCaso> casos{
        {1, "NOME", QStringLiteral("PADARIA D'ÁVILA; \"FILIAL\""), "s", "@"},
        {1, "INSCRIÇÃO", QStringLiteral("01.234.567/0001-90"), "s", "@"},
        {1, "PIS/PASEP", QStringLiteral("012.34567.89-0"), "s", "@"},
        {1, "CEP", QStringLiteral("01.310-100"), "s", "@"},
        {1, "AGÊNCIA", QStringLiteral("0123-4"), "s", "@"},
        {1, "CÓDIGO TIRVA", QStringLiteral("00012345678"), "s", "@"},
        {1, "COMPETÊNCIA", QStringLiteral("05/2023"), "s", "@"},
        {1, "SALDO", 1234567.89, "n", "#,##0.00"},
        {1, "ADMISSÃO", QStringLiteral("29/02/2024"), "d", "dd/mm/yyyy"},
        {1, "QTDE", 3.0, "n", "0"},
        {2, "NOME", QStringLiteral("JOSÉ\nSEGUNDA LINHA"), "s", "@"},
        {2, "INSCRIÇÃO", QVariant(), "n", "@"},
        {2, "CEP", QVariant(), "n", "@"},
        {2, "SALDO", -0.5, "n", "#,##0.00"},
        {2, "ADMISSÃO", QVariant(), "n", "dd/mm/yyyy"},
        {2, "QTDE", 0.0, "n", "0"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(std::string(c.Titulo) + " linha " + std::to_string(c.Linha));
        const TCelulaLida celula = lida.Celula(c.Linha, QString::fromUtf8(c.Titulo));
        if (c.Valor.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(celula.Valor.toDouble(), c.Valor.toDouble());
        else
            EXPECT_EQ(celula.Valor.toString(), c.Valor.toString());
        EXPECT_EQ(celula.Valor.isValid(), c.Valor.isValid());
        EXPECT_EQ(celula.Tipo, QLatin1String(c.Tipo));
        // An empty cell is not written at all: its column keeps the format.
        if (c.Valor.isValid())
            EXPECT_EQ(celula.Formato, QLatin1String(c.Formato));
    }
}

TEST(Planilha, CsvComoAPlanilhaBrasileiraAbre)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("tipos.csv"));
    QString erro;
    ASSERT_TRUE(Planilha::GravarCsv(TabelaDeTipos(), caminho, &erro)) << erro.toStdString();
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray bytes = arquivo.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFNOME;INSCRI\xC3\x87\xC3\x83O;"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    const TCsvLido lido = LerCsv(caminho);
    EXPECT_TRUE(lido.Bom);
    ASSERT_EQ(lido.Linhas.size(), 3);
    // Digits alone, or what reads as a date ("0123-4" would be one), stay
    // text through the ="..." guard;
    // masked identifiers need none; amounts with a decimal comma and no
    // thousands separator; dates as the day reads.
    EXPECT_EQ(lido.Linhas[1],
              (QStringList{"PADARIA D'ÁVILA; \"FILIAL\"", "01.234.567/0001-90", "012.34567.89-0", "01.310-100", "=\"0123-4\"",
                           "=\"00012345678\"", "=\"05/2023\"", "1234567,89", "29/02/2024", "3"}));
    EXPECT_EQ(lido.Linhas[2], (QStringList{"JOSÉ\nSEGUNDA LINHA", "", "", "", "", "", "", "-0,50", "", "0"}));
    EXPECT_EQ(Planilha::CelulaCsv(-0.001, TTipoColuna::Valor), QStringLiteral("0,00"));
}

// Texts a spreadsheet would run or convert, as a payroll file may bring them
// in a name: the CSV field, and the field once the CSV's quoting is undone.
TEST(Planilha, CsvNaoDeixaTextoVirarFormulaNemNumero)
{
    struct TCaso {
        const char* Texto;
        const char* Campo;
    };
    const TCaso casos[] = {
        {"MARIA", "MARIA"},
        {"0123", "=\"0123\""},
        {"1.234,56", "=\"1.234,56\""},
        {"=1+1", "=\"=1+1\""},
        {"+55 61 3225", "=\"+55 61 3225\""},
        {"-SEM NOME", "=\"-SEM NOME\""},
        {"@SOMA(A1)", "=\"@SOMA(A1)\""},
        {"=HIPERLINK(\"http://x\";\"y\")", "\"=\"\"=HIPERLINK(\"\"\"\"http://x\"\"\"\";\"\"\"\"y\"\"\"\")\"\"\""},
    };
    QTemporaryDir pasta;
    TPlanilha p(QStringLiteral("Nomes"), {{QStringLiteral("NOME")}});
    for (const TCaso& c : casos) {
        EXPECT_EQ(Planilha::CelulaCsv(QString::fromUtf8(c.Texto), TTipoColuna::Texto), QString::fromUtf8(c.Campo))
            << c.Texto;
        p.Adicionar({TPlanilha::Texto(QString::fromUtf8(c.Texto))});
    }
    const QString caminho = pasta.filePath(QStringLiteral("nomes.csv"));
    ASSERT_TRUE(Planilha::GravarCsv(p, caminho));
    const TCsvLido lido = LerCsv(caminho);
    ASSERT_EQ(lido.Linhas.size(), 1 + int(std::size(casos)));
    // Read as a spreadsheet reads the field: the quoted one is the formula
    // ="=HIPERLINK(""http://x"";""y"")", whose value is the name as it was.
    EXPECT_EQ(lido.Linhas.last().value(0), QStringLiteral("=\"=HIPERLINK(\"\"http://x\"\";\"\"y\"\")\""));
}

// A small file system of its own, full after a few kilobytes (mounting
// needs root; without it the full disk is left out).
class DiscoPequeno {
public:
    DiscoPequeno()
    {
        m_montado = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                               QStringLiteral("-o"), QStringLiteral("size=12k"),
                                                               QStringLiteral("tmpfs"), m_pasta.path()}) == 0;
    }
    ~DiscoPequeno()
    {
        if (m_montado)
            QProcess::execute(QStringLiteral("umount"), {m_pasta.path()});
    }
    bool Montado() const { return m_montado; }
    QString Caminho(const QString& nome) const { return m_pasta.path() + QLatin1Char('/') + nome; }

private:
    QTemporaryDir m_pasta;
    bool m_montado = false;
};

// A table larger than the disk: said to be a full disk, and nothing is left.
TEST(Planilha, DiscoCheioDizQueEstaCheio)
{
    DiscoPequeno disco;
    if (!disco.Montado())
        GTEST_SKIP() << "a small file system cannot be mounted here (needs root)";
    TPlanilha grande(QStringLiteral("Grande"), {{QStringLiteral("NOME")}, {QStringLiteral("VALOR"), TTipoColuna::Valor}});
    for (int i = 0; i < 5000; ++i)
        grande.Adicionar({TPlanilha::Texto(QStringLiteral("TRABALHADOR %1 DE NOME COMPRIDO").arg(i)), TPlanilha::Valor(i)});
    for (const Planilha::TFormato formato : {Planilha::TFormato::Xlsx, Planilha::TFormato::Csv}) {
        const QString caminho = disco.Caminho(QStringLiteral("cheio") + Planilha::Extensao(formato));
        QString erro;
        EXPECT_FALSE(Planilha::Gravar(grande, formato, caminho, &erro)) << caminho.toStdString();
        EXPECT_TRUE(erro.contains(QStringLiteral("disco cheio"), Qt::CaseInsensitive)) << erro.toStdString();
        EXPECT_TRUE(QDir(disco.Caminho(QString())).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST(Planilha, ArquivosSoDoDonoESubstituidosSoQuandoCompletos)
{
    QTemporaryDir pasta;
    const Umask aberta(0);
    for (const Planilha::TFormato formato : {Planilha::TFormato::Xlsx, Planilha::TFormato::Csv}) {
        const QString caminho = pasta.filePath(QStringLiteral("saida") + Planilha::Extensao(formato));
        QFile antigo(caminho);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo");
        antigo.close();
        QFile::setPermissions(caminho, QFileDevice::Permissions(0x7777));
        QString erro;
        ASSERT_TRUE(Planilha::Gravar(TabelaDeTipos(), formato, caminho, &erro)) << erro.toStdString();
        EXPECT_EQ(Modo(caminho), 0600) << caminho.toStdString();
        EXPECT_GT(QFileInfo(caminho).size(), 6);

        // Where it cannot be written it says why, and leaves nothing behind.
        for (const QString& ruim : {QString(), QStringLiteral("/nao/existe/x") + Planilha::Extensao(formato),
                                    caminho + QStringLiteral("/dentro") + Planilha::Extensao(formato)}) {
            erro.clear();
            EXPECT_FALSE(Planilha::Gravar(TabelaDeTipos(), formato, ruim, &erro)) << ruim.toStdString();
            EXPECT_FALSE(erro.isEmpty()) << ruim.toStdString();
        }
    }
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("saida.csv"), QStringLiteral("saida.xlsx")}));
}

// ---- Every report through ruvo-cli ------------------------------------------------------------

constexpr qint64 ZeroCnpj = 1234567000190;   // 01.234.567/0001-90
constexpr qint64 ZeroCei = 12345678901;      // 012345678901
constexpr qint64 PisZero = 1234567890;       // 012.34567.89-0
constexpr qint64 PisJoao = 17098765439;

QString Cnpj(qint64 numero)
{
    const QString d = QString::number(numero).rightJustified(14, QLatin1Char('0'));
    return d.left(2) + '.' + d.mid(2, 3) + '.' + d.mid(5, 3) + '/' + d.mid(8, 4) + '-' + d.mid(12);
}

QString Pis(qint64 numero)
{
    const QString d = QString::number(numero).rightJustified(11, QLatin1Char('0'));
    return d.left(3) + '.' + d.mid(3, 5) + '.' + d.mid(8, 2) + '-' + d.mid(10);
}

class PlanilhasDosRelatorios : public ::testing::Test {
protected:
    PlanilhasDosRelatorios() : m_cadastro(m_banco)
    {
        m_cadastro.Empresa(1, Escritorio, QStringLiteral("ESCRITORIO CONTABIL LTDA"), QStringLiteral("R"));
        m_cadastro.Empresa(1, ZeroCnpj, QStringLiteral("PADARIA D'ÁVILA LTDA"), QStringLiteral("E"), 1310100);
        m_cadastro.Empresa(2, ZeroCei, QStringLiteral("OBRAS SÃO JOÃO"), QStringLiteral("E"), 70040010);
        m_cadastro.Empregado(PisZero, QStringLiteral("ANA D'ÁVILA"));
        m_cadastro.Empregado(PisJoao, QStringLiteral("JOÃO DA SILVA"));
        m_cadastro.Vinculo({1, ZeroCnpj, PisZero, 1, QStringLiteral("2020-01-02")}, 0);
        m_cadastro.Vinculo({2, ZeroCei, PisJoao, 1, QStringLiteral("2019-03-04")}, 0);
        // The bank's accounts of the first employer: codes with zeros in front, a balance in the millions.
        m_banco.Exec(QStringLiteral(
            "INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
            "DT_ADMISSAO_VINCULO, NU_EMPREGADO_TIRVA, NO_EMPREGADO, NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, "
            "NU_SITUACAO_CONTA_EMPRESA, NU_EMPRESA_TIRVA, VR_SALDO_RESCISORIO, DT_CREDITO_JUROS) VALUES "
            "(1, %1, %2, 1, '2020-01-02', 55, 'ANA D''AVILA', 0, 2, 0, 7, 1234567.89, '2024-04-10')")
                         .arg(ZeroCnpj)
                         .arg(PisZero));
        m_banco.Exec(QStringLiteral(
            "INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
            "DT_ADMISSAO_VINCULO, NU_EMPREGADO_TIRVA, NO_EMPREGADO, NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, "
            "NU_SITUACAO_CONTA_EMPRESA, NU_EMPRESA_TIRVA, VR_SALDO_RESCISORIO, DT_CREDITO_JUROS) VALUES "
            "(2, %1, %2, 1, '2019-03-04', 66, 'JOAO DA SILVA', 0, 2, 0, 8, 10.00, '2024-04-10')")
                         .arg(ZeroCei)
                         .arg(PisJoao));
        // A sent termination file with one employer and one worker.
        m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG13_PROTOCOLO (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, NU_ARQUIVO) "
                                    "VALUES ('00112233445566778899001122334455', '2024-05-02', 3)"));
        m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG15_ENVIO_EMPRESA (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, "
                                    "NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NO_RAZAO_SOCIAL, VR_TOTAL_RECOLHIDO) "
                                    "VALUES ('00112233445566778899001122334455', '2024-05-02', 1, %1, "
                                    "'PADARIA D''ÁVILA LTDA', 2345.67)")
                         .arg(ZeroCnpj));
        m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG16_ENVIO_EMPREGADO (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, "
                                    "NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NU_PIS_ENVIO, NU_CATEGORIA_ENVIO, "
                                    "DT_ADMISSAO_ENVIO, NO_EMPREGADO, VR_TOTAL_RECOLHIDO, CO_MOVIMENTACAO, DT_MOVIMENTACAO) "
                                    "VALUES ('00112233445566778899001122334455', '2024-05-02', 1, %1, %2, 1, "
                                    "'2020-01-02', 'ANA D''ÁVILA', 2345.67, 'I1', '2024-04-30')")
                         .arg(ZeroCnpj)
                         .arg(PisZero));
        // A payroll finding on the CEI employer.
        m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, "
                                    "NU_ARQUIVO, CO_REGISTRO, NU_LINHA_ERRO, DE_CONTEUDO_CAMPO, "
                                    "NU_TIPO_INSCRICAO_RSPNL_INCNA, NU_INSCRICAO_RSPNL_INCNA, NO_RAZAO_SOCIAL_RSPNL_INCNA, "
                                    "NU_TIPO_INSCRICAO_EMPRESA, NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL, "
                                    "CO_PIS_INCONSISTENCIA, DT_ADMISSAO_INCONSISTENCIA, CO_CATEGORIA_INCONSISTENCIA, "
                                    "NO_EMPREGADO) VALUES (GEN_ID(GEN_SFGTBG18_ARQUIVO_ID, 1), 14, 1, '30', 7, '0012', "
                                    "1, %1, 'ESCRITORIO CONTABIL LTDA', 2, %2, 'OBRAS SÃO JOÃO', '%3', '2019-03-04', "
                                    "'01', 'JOÃO DA SILVA')")
                         .arg(Escritorio)
                         .arg(ZeroCei)
                         .arg(PisJoao));
        // Accepted identification keys for the first employer's worker.
        m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG19_RESPONSAVEL_HMLGO (NU_IDENTIFICADOR_ARQUIVO, "
                                    "NU_TIPO_INSCRICAO_RESPONSA, NU_INSCRICAO_RESPONSAVEL, NO_RAZAO_SOCIAL, "
                                    "TS_RETORNO_ARQUIVO, IC_ESTADO_HMLGO, CO_MENSAGEM, DE_MENSAGEM) VALUES (9, 1, %1, "
                                    "'ESCRITORIO CONTABIL LTDA', '2024-05-20 10:00:00', '1', '0', 'PROCESSADO')")
                         .arg(Escritorio));
        m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG20_EMPRESA_HMLGO (NU_IDENTIFICADOR_ARQUIVO, "
                                    "NU_LINHA_ARQUIVO_EMPRESA, NU_IDENTIFICADOR_GUIA, NU_ESTABELECIMENTO, "
                                    "NU_TIPO_INSCRICAO_EMPRESA, NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL, CO_MENSAGEM, "
                                    "DE_MENSAGEM) VALUES (9, 2, 778899, 1, 1, %1, 'PADARIA D''ÁVILA LTDA', '', '')")
                         .arg(ZeroCnpj));
        m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG21_EMPREGADO_HMLGO (NU_IDENTIFICADOR_ARQUIVO, "
                                    "NU_LINHA_ARQUIVO_EMPRESA, NU_LINHA_ARQUIVO_EMPREGADO, NU_PIS, DT_ADMISSAO, "
                                    "NU_CATEGORIA, NU_EMPREGADO, NO_EMPREGADO, CO_SAQUE, DT_VALIDADE_GUIA, "
                                    "CO_HOMOLOGACAO_TIRVA, SG_BASE_DADOS, CO_MENSAGEM, DE_MENSAGEM, CO_MOVIMENTACAO, "
                                    "DT_MOVIMENTACAO) VALUES (9, 2, 3, %1, '2020-01-02', 1, 55, 'ANA D''ÁVILA', '01', "
                                    "'2024-06-10', '0234567890123456789012', 'DF', '0100', 'MOVIMENTO ACEITO', 'I1', "
                                    "'2024-04-30')")
                         .arg(PisZero));
        // A guide of 1,234.56 for the first employer.
        m_linha = GuiasTeste::LinhaDigitavel(GuiasTeste::CodigoBarras(123456, QStringLiteral("20240520"),
                                                                       QStringLiteral("01234567000190001")));
        GuiasTeste::Cabecalho(m_banco.Conexao(), {m_linha, 1, ZeroCnpj, QStringLiteral("PADARIA D'ÁVILA LTDA")});
        GuiasTeste::Detalhe(m_banco.Conexao(), {m_linha, PisZero, QStringLiteral("2020-01-02"), 1,
                                                QStringLiteral("ANA D'ÁVILA"), 300.00, 8.64});
        m_caminhoBanco = m_banco.CaminhoBanco();
    }

    // ruvo-cli COMANDO ARGS --xlsx F --csv F on this database; the two files.
    QPair<QString, QString> Exportar(const QStringList& argumentos, const QString& nome)
    {
        const QString xlsx = m_pasta.filePath(nome + QStringLiteral(".xlsx"));
        const QString csv = m_pasta.filePath(nome + QStringLiteral(".csv"));
        QProcess processo;
        processo.start(QStringLiteral(RUVO_TOOLS_DIR "/ruvo-cli"),
                       argumentos + QStringList{QStringLiteral("--db"), m_caminhoBanco, QStringLiteral("--xlsx"), xlsx,
                                                QStringLiteral("--csv"), csv});
        EXPECT_TRUE(processo.waitForFinished(120000));
        EXPECT_EQ(processo.exitCode(), 0) << processo.readAllStandardError().toStdString();
        return {xlsx, csv};
    }

    BancoTeste m_banco;
    Cadastro m_cadastro;
    QTemporaryDir m_pasta;
    QString m_linha;
    QString m_caminhoBanco;
};

TEST_F(PlanilhasDosRelatorios, CadaRelatorioComSeusValoresETipos)
{
    EXIGIR_LEITOR();
    // What the database holds, as the cells should show it.
    const double saldo = m_banco.Texto(QStringLiteral("SELECT VR_SALDO_RESCISORIO FROM SFGTBG10_CONTA_EMPREGADO_FGTS "
                                                      "WHERE NU_TIPO_INSO_EMPRA = 1"))
                             .replace(',', '.')
                             .toDouble();
    const double totalGuia = 4 * (300.00 + 8.64);
    struct TValor {
        const char* Titulo;
        QVariant Valor;
        const char* Tipo;
    };
    struct TCaso {
        QStringList Argumentos;
        const char* Folha;
        int Linhas;
        QList<TValor> PrimeiraLinha;
    };
    const QString cnpj = Cnpj(ZeroCnpj);
    const QList<TCaso> casos{
        {{"relatorio", "empresa"}, "Empresas", 2,
         {{"EMPRESA", QStringLiteral("OBRAS SÃO JOÃO"), "s"}, {"INSCRIÇÃO", QStringLiteral("012345678901"), "s"},
          {"CEP", QStringLiteral("70.040-010"), "s"}, {"SIMPLES", 1.0, "n"}, {"TELEFONE", QStringLiteral("(0061)32255000"), "s"}}},
        {{"relatorio", "trabalhador"}, "Trabalhadores", 2,
         {{"INSCRIÇÃO", QStringLiteral("012345678901"), "s"}, {"NOME TRABALHADOR", QStringLiteral("JOÃO DA SILVA"), "s"},
          {"PIS/PASEP", Pis(PisJoao), "s"}, {"ADMISSÃO", QStringLiteral("04/03/2019"), "d"}, {"CATEGORIA", QStringLiteral("01"), "s"}}},
        {{"relatorio", "saldo-empresa", "--empresa", QStringLiteral("1:%1").arg(ZeroCnpj)}, "Saldo rescisório", 1,
         {{"INSCRIÇÃO", cnpj, "s"}, {"EMPRESA", QStringLiteral("PADARIA D'ÁVILA LTDA"), "s"},
          {"CÓDIGO EMPRESA TIRVA", QStringLiteral("00000000000007"), "s"},
          {"CÓDIGO TRABALHADOR TIRVA", QStringLiteral("00000000055"), "s"}, {"PIS/PASEP", Pis(PisZero), "s"},
          {"CRED. JUROS", QStringLiteral("10/04/2024"), "d"}, {"SALDO PARA FINS RESCISÓRIOS", saldo, "n"}}},
        // Without an employer: the balances of all of them, by name.
        {{"relatorio", "saldo-empresa"}, "Saldo rescisório", 2,
         {{"INSCRIÇÃO", QStringLiteral("012345678901"), "s"}, {"EMPRESA", QStringLiteral("OBRAS SÃO JOÃO"), "s"},
          {"CÓDIGO EMPRESA TIRVA", QStringLiteral("00000000000008"), "s"}, {"SALDO PARA FINS RESCISÓRIOS", 10.0, "n"}}},
        {{"relatorio", "arquivos-enviados", "--protocolo", "00112233445566778899001122334455"}, "Arquivos enviados", 1,
         {{"DATA ENVIO", QStringLiteral("02/05/2024"), "d"}, {"INSCRIÇÃO", cnpj, "s"},
          {"TOTAL RECOLHIDO EMPRESA", 2345.67, "n"}, {"PIS/PASEP", Pis(PisZero), "s"},
          {"MOVIMENTAÇÃO", QStringLiteral("30/04/2024"), "d"}, {"CÓD. MOVIMENTAÇÃO", QStringLiteral("I1"), "s"},
          {"TOTAL RECOLHIDO", 2345.67, "n"}}},
        {{"relatorio", "inconsistencia-folha"}, "Inconsistências carga", 1,
         {{"INSCRIÇÃO", QStringLiteral("012345678901"), "s"}, {"TRABALHADOR", QStringLiteral("JOÃO DA SILVA"), "s"},
          {"CONTEÚDO DO CAMPO", QStringLiteral("0012"), "s"}, {"LINHA DO ERRO", 7.0, "n"},
          {"ADMISSÃO", QStringLiteral("04/03/2019"), "d"}}},
        {{"relatorio", "ocorrencia-chave", "--arquivo", "9"}, "Movimentações acatadas", 1,
         {{"CNPJ/CEI", cnpj, "s"}, {"PIS /PASEP/NIT", Pis(PisZero), "s"}, {"COD. SAQUE", QStringLiteral("01"), "s"},
          {"CHAVE IDENTIFICAÇÃO", QStringLiteral("0-23456789012-34567890-12"), "s"},
          {"DATA PREV. PAGTO", QStringLiteral("10/06/2024"), "d"}}},
        {{"guias"}, "Guias", 1,
         {{"Inscrição", cnpj, "s"}, {"Identificador", QStringLiteral("01234567000190001"), "s"},
          {"Valor", totalGuia, "n"}, {"Qtde Trabalhadores", 1.0, "n"}, {"Vencimento", QStringLiteral("20/05/2024"), "d"}}},
    };
    m_banco.Desconectar();
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Argumentos.join(' ').toStdString());
        const auto [xlsx, csv] = Exportar(caso.Argumentos, caso.Argumentos.value(1, caso.Argumentos.first()));
        const TPlanilhaLida lida = LerXlsx(xlsx);
        ASSERT_TRUE(lida.Lida) << lida.Erro.toStdString();
        EXPECT_EQ(lida.Folhas, QStringList{QString::fromUtf8(caso.Folha)});
        EXPECT_EQ(lida.Linhas.size(), caso.Linhas + 1);
        const TCsvLido lido = LerCsv(csv);
        EXPECT_TRUE(lido.Bom);
        ASSERT_EQ(lido.Linhas.size(), caso.Linhas + 1);
        EXPECT_EQ(lido.Linhas.first(), lida.Titulos());
        for (const TValor& v : caso.PrimeiraLinha) {
            SCOPED_TRACE(v.Titulo);
            const QString titulo = QString::fromUtf8(v.Titulo);
            const TCelulaLida celula = lida.Celula(1, titulo);
            EXPECT_EQ(celula.Tipo, QLatin1String(v.Tipo));
            const QString noCsv = lido.Linhas[1].value(lida.Titulos().indexOf(titulo));
            if (v.Valor.typeId() == QMetaType::Double) {
                EXPECT_NEAR(celula.Valor.toDouble(), v.Valor.toDouble(), 0.001);
                EXPECT_EQ(noCsv.toStdString(),
                          QString::number(v.Valor.toDouble(), 'f', celula.Formato == QLatin1String("0") ? 0 : 2)
                              .replace('.', ',').toStdString());
            } else {
                EXPECT_EQ(celula.Valor.toString(), v.Valor.toString());
                // Only digits: kept text by the guard.
                const bool digitos = !v.Valor.toString().isEmpty()
                                     && v.Valor.toString().indexOf(QRegularExpression(QStringLiteral("[^0-9]"))) < 0;
                EXPECT_EQ(noCsv, digitos ? QStringLiteral("=\"%1\"").arg(v.Valor.toString()) : v.Valor.toString());
            }
        }
        EXPECT_EQ(Modo(xlsx), 0600);
        EXPECT_EQ(Modo(csv), 0600);
    }
}

// The PDF written by the command line holds names, PIS numbers and birth
// dates: owner-only, also under a process umask of 000.
TEST_F(PlanilhasDosRelatorios, PdfDaLinhaDeComandoSoDoDono)
{
    m_banco.Desconectar();
    const Umask aberta(0);
    for (const QStringList& argumentos : {QStringList{"relatorio", "empresa"}, QStringList{"guias"}}) {
        const QString pdf = m_pasta.filePath(argumentos.last() + QStringLiteral(".pdf"));
        QProcess processo;
        processo.start(QStringLiteral(RUVO_TOOLS_DIR "/ruvo-cli"),
                       argumentos + QStringList{QStringLiteral("--db"), m_caminhoBanco, QStringLiteral("--pdf"), pdf});
        ASSERT_TRUE(processo.waitForFinished(120000));
        EXPECT_EQ(processo.exitCode(), 0) << processo.readAllStandardError().toStdString();
        EXPECT_EQ(Modo(pdf), 0600) << pdf.toStdString();
    }
}

}  // namespace
