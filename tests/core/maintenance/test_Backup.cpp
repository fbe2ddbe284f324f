// Backup and restore on a real database and real zip archives: the round trip
// of awkward values, the refusal of hostile archives before anything is
// written, the all-or-nothing restore, the version rules and the older layout.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <functional>
#include <sys/stat.h>
#include <zip.h>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "RetratoBackup.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "base/unWindows1252.h"
#include "maintenance/unArquivoZip.h"
#include "maintenance/unBackup.h"
#include "maintenance/unLeituraBackup.h"

namespace {

using Backup::TValor;

// ---- Parsing ------------------------------------------------------------------

TEST(LeituraBackup, InstrucoesValidasDevolvemOsValoresExatos)
{
    const QString texto = QStringLiteral(
        "INSERT INTO T (A, b, \"C\") VALUES ('it''s; -- not a comment', NULL, -12.50);\r\n"
        "insert into T (A) values ('linha1\nlinha2,)');\n\n");
    Backup::TLeitorInsercoes leitor(texto);
    Backup::TInsercao i;
    ASSERT_TRUE(leitor.Proxima(i)) << leitor.Erro().toStdString();
    EXPECT_EQ(i.Tabela, QStringLiteral("T"));
    EXPECT_EQ(i.Colunas, (QStringList{"A", "B", "C"}));
    ASSERT_EQ(i.Valores.size(), 3);
    EXPECT_EQ(i.Valores[0], TValor::Texto(QStringLiteral("it's; -- not a comment")));
    EXPECT_EQ(i.Valores[1], TValor::Nulo());
    EXPECT_EQ(i.Valores[2], TValor::Numero(QStringLiteral("-12.50")));
    EXPECT_EQ(Backup::Literal(i.Valores[0]), QStringLiteral("'it''s; -- not a comment'"));
    ASSERT_TRUE(leitor.Proxima(i));
    EXPECT_EQ(i.Valores[0], TValor::Texto(QStringLiteral("linha1\nlinha2,)")));
    EXPECT_FALSE(leitor.Proxima(i));
    EXPECT_TRUE(leitor.Erro().isEmpty());
}

TEST(LeituraBackup, QualquerOutraInstrucaoERecusada)
{
    const char* casos[] = {
        "DELETE FROM T;",
        "INSERT INTO T (A) VALUES (1); DROP TABLE T;",
        "INSERT INTO T (A) SELECT A FROM U;",
        "INSERT INTO T (A) VALUES (GEN_ID(G, 1));",
        "INSERT INTO T (A) VALUES ((SELECT 1 FROM RDB$DATABASE));",
        "INSERT INTO T (A, B) VALUES (1);",
        "INSERT INTO T (A) VALUES ('sem fim);",
        "INSERT INTO T (A) VALUES (1)",
        "INSERT INTO T (A) VALUES (1) -- x;",
        "INSERT INTO T (A) VALUES (1.2.3);",
        "EXECUTE BLOCK AS BEGIN END;",
        "INSERT INTO T (A) VALUES ('a' || 'b');",
    };
    for (const char* caso : casos) {
        Backup::TLeitorInsercoes leitor(QString::fromUtf8(caso));
        Backup::TInsercao i;
        bool todas = true;
        while (leitor.Proxima(i)) {
        }
        todas = leitor.Erro().isEmpty();
        EXPECT_FALSE(todas) << caso;
    }
}

// A table file read as a stream gives the same statements whatever the
// blocks it arrives in: quotes, ";" and line breaks across block boundaries.
TEST(LeituraBackup, ArquivoLidoEmBlocosDaAsMesmasInstrucoes)
{
    QByteArray texto;
    QList<QString> esperados;
    for (int n = 0; n < 3000; ++n) {
        // Texts of varying length, so that every kind of character falls on a boundary.
        const QString valor = QStringLiteral("D'AVILA; (x) ").repeated(n % 7) + QStringLiteral("ç\nfim");
        esperados << valor;
        QString escapado = valor;
        escapado.replace(QLatin1Char('\''), QStringLiteral("''"));
        texto += Windows1252::Codificar(QStringLiteral("INSERT INTO T (A, \"B;C\") VALUES ('") + escapado
                                        + QStringLiteral("', ") + QString::number(n) + QStringLiteral(");\r\n"));
        if (n % 500 == 0)
            texto += "\r\n\r\n";  // blank lines between statements
    }
    QBuffer buffer(&texto);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    Backup::TLeitorArquivoInsercoes leitor(buffer);
    Backup::TInsercao i;
    int n = 0;
    while (leitor.Proxima(i)) {
        ASSERT_LT(n, esperados.size());
        ASSERT_EQ(i.Colunas, (QStringList{"A", "B;C"}));
        ASSERT_EQ(i.Valores.value(0), TValor::Texto(esperados.at(n))) << n;
        ASSERT_EQ(i.Valores.value(1), TValor::Numero(QString::number(n))) << n;
        ++n;
    }
    EXPECT_TRUE(leitor.Erro().isEmpty()) << leitor.Erro().toStdString();
    EXPECT_EQ(n, esperados.size());
}

TEST(LeituraBackup, ArquivoEmBlocosRecusaInstrucaoLongaEFimSemPontoEVirgula)
{
    struct Caso {
        const char* Nome;
        QByteArray Texto;
        const char* Erro;
    };
    const QList<Caso> casos = {
        {"texto sem fim maior que o limite",
         "INSERT INTO T (A) VALUES (1);\r\nINSERT INTO T (A) VALUES ('" + QByteArray(2 << 20, 'x'), "instrução com mais de"},
        {"última sem ;", "INSERT INTO T (A) VALUES (1);\r\n\r\nINSERT INTO T (A) VALUES (2)", "linha 3"},
        {"outra instrução", "INSERT INTO T (A) VALUES (1);\nDELETE FROM T;", "não é um INSERT"},
    };
    for (const Caso& caso : casos) {
        QByteArray texto = caso.Texto;
        QBuffer buffer(&texto);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        Backup::TLeitorArquivoInsercoes leitor(buffer);
        Backup::TInsercao i;
        EXPECT_TRUE(leitor.Proxima(i)) << caso.Nome;
        EXPECT_FALSE(leitor.Proxima(i)) << caso.Nome;
        EXPECT_TRUE(leitor.Erro().contains(QString::fromUtf8(caso.Erro))) << caso.Nome << ": " << leitor.Erro().toStdString();
    }
}

TEST(LeituraBackup, LinhaAntigaSeparaSoNasVirgulasForaDasAspas)
{
    struct Caso {
        const char* Linha;
        QList<TValor> Esperado;
    };
    const QList<Caso> casos = {
        {"1,'a,b',,3", {TValor::Numero("1"), TValor::Texto("a,b"), TValor::Nulo(), TValor::Numero("3")}},
        {"'D''AJUDA',null,", {TValor::Texto("D'AJUDA"), TValor::Nulo(), TValor::Nulo()}},
        {",,", {TValor::Nulo(), TValor::Nulo(), TValor::Nulo()}},
        {"'x,,y','(,)'", {TValor::Texto("x,,y"), TValor::Texto("(,)")}},
        {"38000,38000.5", {TValor::Numero("38000"), TValor::Numero("38000.5")}},
    };
    for (const Caso& caso : casos) {
        QList<TValor> campos;
        QString erro;
        ASSERT_TRUE(Backup::CamposLinhaAntiga(QString::fromUtf8(caso.Linha), campos, erro)) << caso.Linha;
        EXPECT_EQ(campos, caso.Esperado) << caso.Linha;
    }
    for (const char* ruim : {"'aberta", "1,DROP TABLE X", "'a'b", "1);DELETE FROM T"}) {
        QList<TValor> campos;
        QString erro;
        EXPECT_FALSE(Backup::CamposLinhaAntiga(QString::fromUtf8(ruim), campos, erro)) << ruim;
    }
}

// ---- The database ---------------------------------------------------------------

// A register with every awkward value a backup must carry unchanged.
void Popular(BancoTeste& banco)
{
    Movimento::Dados dados(banco);
    dados.Padrao();
    Movimento::TVinculoTeste outro;
    outro.Chave.PIS = 12345678927;  // a second worker
    outro.Nome = QStringLiteral("JOÃO D'ÁVILA; ÇÊ ÿ");
    outro.Estado = 0;
    outro.Contratos = {{QStringLiteral("001"), QStringLiteral("C'1;2"), Movimento::Dia(2014, 5, 6)}};
    outro.Consignado = QStringLiteral("S");
    dados.Vinculo(outro);
    banco.Exec(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_DISSIDIO = 92233720368547758.07, "
                              "VR_REMUNERACAO_ANTERIOR_RSCSO = -0.01"));
    banco.Exec(QStringLiteral(
        "INSERT INTO SFGTBG13_PROTOCOLO (NU_IDENTIFICADOR_ARQUIVO, CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, IC_ARQUIVO_VALIDO, "
        "CO_CERTIFICADO_DIGITAL, NU_ARQUIVO, DT_RETORNO_PROTOCOLO) VALUES ('ID''1', 'P''1;--x', "
        "'2015-03-06 10:11:12.3450', 'S', 'açúcar € ‰ œ ÿ ''quoted'' ; DROP', NULL, '2015-03-07 23:59:59')"));
    banco.Exec(QStringLiteral(
        "INSERT INTO SFGTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, NU_ARQUIVO, DE_CONTEUDO_CAMPO) "
        "VALUES (5000, 104, 3, 'linha1' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'linha2, (x)')"));
    banco.Exec(QStringLiteral(
        "INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, IN_ATRASO_2_MESES, "
        "IN_ATRASO_1_MES, IN_ATRASO_MES) VALUES ('2015-01-01', '2015-02-01', 999999999.999999999, 0.000000001, NULL)"));
    banco.Exec(QStringLiteral("INSERT INTO SFGTBG19_RESPONSAVEL_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NO_RAZAO_SOCIAL, "
                              "TS_RETORNO_ARQUIVO) VALUES (77, '', '2016-02-29 00:00:00.0010')"));
}

class BackupTeste : public ::testing::Test {
protected:
    BancoTeste banco;
    RoteiroInstalado roteiro;
    QTemporaryDir saida;

    QString Arquivo(const QString& nome) const { return QDir(saida.path()).filePath(nome); }

    // A backup of the current database.
    QString FazerBackup(const QString& nome = QStringLiteral("b.zip"))
    {
        TBackup backup(banco.Conexao());
        const QString destino = Arquivo(nome);
        EXPECT_EQ(backup.GerarBackup(destino), QStringLiteral("0252")) << backup.Erro().toStdString();
        return destino;
    }

    // The restore as a clerk who answers Yes to 0663 (after any answer the
    // test queued for an earlier question).
    QString Restaurar(const QString& arquivo, int modo = 0)
    {
        TBackup backup(banco.Conexao());
        backup.Limites = limites;
        roteiro->Respostas.enqueue(TBotao::Sim);
        const QString codigo = backup.Restaurar(arquivo, modo);
        if (!roteiro->Respostas.isEmpty())
            roteiro->Respostas.removeLast();  // refused before the question, or answered already
        ultimoErro = backup.Erro();
        ultimaCopia = backup.CopiaAnterior;
        inconsistencias = backup.HouveInconsistencia;
        return codigo;
    }

    // The work folder holds no file of the backup after any command.
    void PastaTrabalhoLimpa()
    {
        for (const QString& nome : TBackup::NomesPermitidos())
            EXPECT_FALSE(QFileInfo::exists(QDir(Sistema::PastaTemp()).filePath(nome))) << nome.toStdString();
    }

    QString ultimoErro;
    QString ultimaCopia;
    Zip::TLimites limites = Zip::LimitesBackup;
    bool inconsistencias = false;
};

TEST_F(BackupTeste, BackupERestauracaoDevolvemCadaTabelaExata)
{
    Popular(banco);
    const QStringList antes = RetratoBackup::Tabelas(banco.Conexao());
    const QString arquivo = FazerBackup();
    PastaTrabalhoLimpa();

    // Another register in between, which the restore must replace entirely.
    banco.Exec(QStringLiteral("DELETE FROM SFGTBG13_PROTOCOLO"));
    banco.Exec(QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET NO_EMPREGADO = 'OUTRO'"));
    ASSERT_NE(RetratoBackup::Tabelas(banco.Conexao()), antes);

    EXPECT_EQ(Restaurar(arquivo), QStringLiteral("0255")) << ultimoErro.toStdString();
    EXPECT_EQ(RetratoBackup::Tabelas(banco.Conexao()), antes);
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("990663")}) << "same version asks only whether to go on";
    PastaTrabalhoLimpa();
    // Seconds and their fraction came back.
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT CAST(DT_ENVIO_PROTOCOLO AS VARCHAR(30)) FROM SFGTBG13_PROTOCOLO")),
              QStringLiteral("2015-03-06 10:11:12.3450"));
}

TEST_F(BackupTeste, ArquivoTemAs25EntradasCifradasComASenha)
{
    Popular(banco);
    const QString arquivo = FazerBackup();
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), arquivo});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    QStringList nomes = QString::fromLatin1(unzip.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    nomes.sort();
    QStringList esperados = TBackup::NomesPermitidos();
    esperados.sort();
    EXPECT_EQ(nomes, esperados);

    // Readable with the password, and only with it.
    QProcess comSenha;
    comSenha.start(QStringLiteral("unzip"), {QStringLiteral("-t"), QStringLiteral("-P"), QLatin1String(SenhaBackup), arquivo});
    ASSERT_TRUE(comSenha.waitForFinished(30000));
    EXPECT_EQ(comSenha.exitCode(), 0) << comSenha.readAllStandardOutput().toStdString();
    QProcess semSenha;
    semSenha.start(QStringLiteral("unzip"), {QStringLiteral("-t"), QStringLiteral("-P"), QStringLiteral("errada"), arquivo});
    ASSERT_TRUE(semSenha.waitForFinished(30000));
    EXPECT_NE(semSenha.exitCode(), 0);
}

TEST_F(BackupTeste, BackupQueFalhaDa0107EDeixaOArquivoAnteriorIntacto)
{
    Popular(banco);
    const QString destino = FazerBackup();
    QFile anterior(destino);
    ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
    const QByteArray bytes = anterior.readAll();
    anterior.close();

    // A table the program can no longer read: the export stops half-way.
    auto dono = banco.ConexaoDono();
    dono->ExecSQL(QStringLiteral("REVOKE SELECT ON SFGTBG09_GUIA_INDIVIDUAL FROM DALK_USER2004"));
    dono->Disconnect();
    banco.Conexao().Disconnect();
    banco.Conexao().Connect();
    TBackup backup(banco.Conexao());
    EXPECT_EQ(backup.GerarBackup(destino), QStringLiteral("0107"));
    ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
    EXPECT_EQ(anterior.readAll(), bytes) << "the earlier archive is untouched";
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(destino).fileName()})
        << "no half-made archive beside it";

    // A zip that cannot be placed (its folder does not exist).
    const QString semPasta = Arquivo(QStringLiteral("nao/existe/b.zip"));
    EXPECT_EQ(backup.GerarBackup(semPasta), QStringLiteral("0107"));
    EXPECT_FALSE(QFileInfo::exists(semPasta));
    EXPECT_TRUE(QDir(Sistema::PastaTemp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << "the run's work folder went with it";
}

TEST_F(BackupTeste, ArquivoDoBackupSoDoDonoEVerificadoAntesDeOcuparODestino)
{
    Popular(banco);
    const QString destino = FazerBackup();
    EXPECT_EQ(QFileInfo(destino).permissions() & 0x0077, QFileDevice::Permissions()) << "owner only";
    // A second backup to the same name replaces it with a whole, readable archive.
    banco.Exec(QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET NO_EMPREGADO = 'SEGUNDO'"));
    FazerBackup();
    QStringList entradas;
    QString erro;
    EXPECT_TRUE(Zip::ListarEntradas(destino, TBackup::NomesPermitidos(), entradas, erro)) << erro.toStdString();
    EXPECT_EQ(entradas.size(), TBackup::NomesPermitidos().size());
    EXPECT_EQ(QFileInfo(destino).permissions() & 0x0077, QFileDevice::Permissions());
}

// ---- Hostile and damaged archives ---------------------------------------------------

// A zip written entry by entry, with the backup's password unless told.
class ZipManual {
public:
    explicit ZipManual(const QString& caminho) : m_caminho(caminho)
    {
        int erro = 0;
        m_zip = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    }
    ZipManual& Entrada(const QByteArray& nome, const QByteArray& conteudo, bool link = false)
    {
        m_conteudos.append(conteudo);
        zip_source_t* fonte = zip_source_buffer(m_zip, m_conteudos.last().constData(), m_conteudos.last().size(), 0);
        const zip_int64_t i = zip_file_add(m_zip, nome.constData(), fonte, ZIP_FL_ENC_RAW);
        EXPECT_GE(i, 0) << nome.constData();
        zip_file_set_encryption(m_zip, i, ZIP_EM_TRAD_PKWARE, SenhaBackup);
        if (link)
            zip_file_set_external_attributes(m_zip, i, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
        return *this;
    }
    void Fechar() { EXPECT_EQ(zip_close(m_zip), 0); }

private:
    QString m_caminho;
    zip_t* m_zip = nullptr;
    QList<QByteArray> m_conteudos;
};

QByteArray LinhaVersaoAtual()
{
    return Utilitarios().VersionText(true).toLatin1() + "\r\n";
}

TEST_F(BackupTeste, ArquivoHostilOuDanificadoNaoMudaNadaNemEscreveForaDaPasta)
{
    Popular(banco);
    const QString bom = FazerBackup();
    const QStringList antes = RetratoBackup::Tabelas(banco.Conexao());
    const QString empresa = QStringLiteral("SFGTBG02_EMPRESA.txt");

    // Each case builds its own archive.
    struct Caso {
        const char* Nome;
        std::function<void(const QString& destino)> Montar;
        const char* Codigo;
    };
    auto editar = [&](std::function<void(const QString&)> edicao) {
        return [&, edicao](const QString& destino) { RetratoBackup::Refazer(bom, destino, edicao); };
    };
    auto linhaDe = [](const QString& pasta, const QString& arquivo, const QString& acrescimo) {
        RetratoBackup::Gravar(pasta, arquivo, RetratoBackup::Ler(pasta, arquivo) + acrescimo);
    };
    const QString fora = QDir(saida.path()).filePath(QStringLiteral("fora.txt"));
    const QList<Caso> casos = {
        {"entrada de outro nome",
         [&](const QString& d) { ZipManual(d).Entrada("VERSAO.txt", LinhaVersaoAtual()).Entrada("leia-me.txt", "x").Fechar(); }, "0570"},
        {"caminho com ..",
         [&](const QString& d) { ZipManual(d).Entrada("VERSAO.txt", LinhaVersaoAtual()).Entrada("../fora.txt", "x").Fechar(); }, "0570"},
        {"caminho com pasta",
         [&](const QString& d) { ZipManual(d).Entrada("VERSAO.txt", LinhaVersaoAtual()).Entrada("sub/SFGTBG02_EMPRESA.txt", "").Fechar(); }, "0570"},
        {"caminho absoluto",
         [&](const QString& d) { ZipManual(d).Entrada("VERSAO.txt", LinhaVersaoAtual()).Entrada(QFile::encodeName(fora), "x").Fechar(); }, "0570"},
        {"link simbólico",
         [&](const QString& d) { ZipManual(d).Entrada("VERSAO.txt", LinhaVersaoAtual()).Entrada("SFGTBG02_EMPRESA.txt", QFile::encodeName(fora), true).Fechar(); }, "0570"},
        {"entrada repetida",
         [&](const QString& d) {
             ZipManual(d).Entrada("VERSAO.txt", LinhaVersaoAtual()).Entrada("SFGTBG02_EMPRESA.txt", "").Entrada("SFGTBG02_EMPRESA.txX", "").Fechar();
             QFile f(d);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             QByteArray bytes = f.readAll();
             bytes.replace("SFGTBG02_EMPRESA.txX", "SFGTBG02_EMPRESA.txt");
             f.seek(0);
             f.write(bytes);
         }, "0570"},
        {"nome parecido em outra caixa",
         [&](const QString& d) { ZipManual(d).Entrada("VERSAO.txt", LinhaVersaoAtual()).Entrada("versao.txt", LinhaVersaoAtual()).Fechar(); }, "0570"},
        {"só VERSAO.txt", [&](const QString& d) { ZipManual(d).Entrada("VERSAO.txt", LinhaVersaoAtual()).Fechar(); }, "0570"},
        {"VERSAO.txt e uma tabela vazia",
         [&](const QString& d) { ZipManual(d).Entrada("VERSAO.txt", LinhaVersaoAtual()).Entrada("SFGTBG03_EMPREGADO.txt", "").Fechar(); },
         "0570"},
        {"sem VERSAO.txt", editar([](const QString& p) { QFile::remove(QDir(p).filePath(QStringLiteral("VERSAO.txt"))); }), "0104"},
        {"DELETE no arquivo", editar([&](const QString& p) { linhaDe(p, empresa, QStringLiteral("DELETE FROM SFGTBG03_EMPREGADO;\r\n")); }), "0104"},
        {"outra tabela no arquivo",
         editar([&](const QString& p) {
             linhaDe(p, empresa, QStringLiteral("INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES ('01/01/2020');\r\n"));
         }), "0104"},
        {"coluna desconhecida",
         editar([&](const QString& p) {
             RetratoBackup::Gravar(p, empresa, RetratoBackup::Ler(p, empresa).replace(QStringLiteral("NO_RAZAO_SOCIAL"), QStringLiteral("NO_RAZAO_SOCIAL_X")));
         }), "0104"},
        {"segunda instrução após ;",
         editar([&](const QString& p) {
             RetratoBackup::Gravar(p, empresa, RetratoBackup::Ler(p, empresa).replace(QStringLiteral(");\r\n"), QStringLiteral("); DELETE FROM SFGTBG03_EMPREGADO;\r\n")));
         }), "0104"},
        {"linha malformada", editar([&](const QString& p) { linhaDe(p, empresa, QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_INSCRICAO) VALUES ('1);\r\n")); }), "0104"},
        {"valor que o banco recusa (falha no meio)",
         editar([&](const QString& p) {
             linhaDe(p, QStringLiteral("SFGTBG21_EMPREGADO_HMLGO.txt"), QStringLiteral("INSERT INTO SFGTBG21_EMPREGADO_HMLGO (NU_IDENTIFICADOR_ARQUIVO) VALUES ('não é número');\r\n"));
         }), "0104"},
        {"senha errada",
         [&](const QString& d) {
             zip_t* z = zip_open(QFile::encodeName(d).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
             static const QByteArray versao = LinhaVersaoAtual();
             const zip_int64_t i = zip_file_add(z, "VERSAO.txt", zip_source_buffer(z, versao.constData(), versao.size(), 0), 0);
             zip_file_set_encryption(z, i, ZIP_EM_TRAD_PKWARE, "outra");
             zip_close(z);
         }, "0570"},
        {"não é zip",
         [&](const QString& d) { QFile f(d); f.open(QIODevice::WriteOnly); f.write(QByteArray(5000, 'x')); }, "0570"},
        {"zip truncado",
         [&](const QString& d) { QFile::copy(bom, d); QFile f(d); f.resize(f.size() / 2); }, "0570"},
    };
    int n = 0;
    for (const Caso& caso : casos) {
        const QString destino = Arquivo(QStringLiteral("hostil%1.zip").arg(++n));
        caso.Montar(destino);
        EXPECT_EQ(Restaurar(destino), QLatin1String(caso.Codigo)) << caso.Nome << ": " << ultimoErro.toStdString();
        EXPECT_EQ(RetratoBackup::Tabelas(banco.Conexao()), antes) << caso.Nome;
        EXPECT_FALSE(QFileInfo::exists(fora)) << caso.Nome;
        EXPECT_FALSE(QFileInfo::exists(QDir(Sistema::PastaDalk()).filePath(QStringLiteral("fora.txt")))) << caso.Nome;
        EXPECT_FALSE(QFileInfo::exists(QDir(Sistema::PastaTemp()).filePath(QStringLiteral("sub")))) << caso.Nome;
        PastaTrabalhoLimpa();
    }
    EXPECT_EQ(Restaurar(Arquivo(QStringLiteral("nao-existe.zip"))), QStringLiteral("0251"));
}

// The restore keeps the data it replaces in a backup of its own, named in
// its question: a wrong restore is undone by restoring that copy.
TEST_F(BackupTeste, RestauracaoGuardaOsDadosQueSubstituiEPodeSerDesfeita)
{
    Popular(banco);
    const QString arquivo = FazerBackup();
    const QStringList doArquivo = RetratoBackup::Tabelas(banco.Conexao());
    banco.Exec(QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET NO_EMPREGADO = 'D''ÁVILA, O ATUAL'"));
    const QStringList atuais = RetratoBackup::Tabelas(banco.Conexao());

    roteiro->Respostas.enqueue(TBotao::Nao);
    EXPECT_EQ(Restaurar(arquivo), QString()) << "answered No: nothing happens";
    EXPECT_EQ(RetratoBackup::Tabelas(banco.Conexao()), atuais);
    // The question replaces everything: Enter answers it with No.
    ASSERT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("990663")});
    EXPECT_EQ(roteiro->Mostradas.first().Padrao, TBotao::Nao);
    EXPECT_FALSE(QDir(TBackup::PastaBackup()).exists() && !QDir(TBackup::PastaBackup()).isEmpty());

    roteiro->Mostradas.clear();
    ASSERT_EQ(Restaurar(arquivo), QStringLiteral("0255")) << ultimoErro.toStdString();
    EXPECT_EQ(RetratoBackup::Tabelas(banco.Conexao()), doArquivo);
    ASSERT_FALSE(ultimaCopia.isEmpty());
    EXPECT_EQ(QFileInfo(ultimaCopia).absolutePath() + QLatin1Char('/'), QFileInfo(TBackup::PastaBackup()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(ultimaCopia).fileName().startsWith(QStringLiteral("RUVO_db_antes_da_restauracao_")));
    EXPECT_EQ(QFileInfo(ultimaCopia).permissions() & 0x0077, QFileDevice::Permissions());
    ASSERT_EQ(roteiro->Mostradas.size(), 1);
    const QString pergunta = roteiro->Mostradas.first().Texto;
    EXPECT_TRUE(pergunta.contains(QDir::toNativeSeparators(arquivo))) << pergunta.toStdString();
    // The name asked about is the one the copy took (no other copy was made this second).
    EXPECT_TRUE(pergunta.contains(QDir::toNativeSeparators(ultimaCopia))) << pergunta.toStdString();

    // However long the answer takes, the copy is the file the question named.
    {
        roteiro->Mostradas.clear();
        TBackup passos(banco.Conexao());
        ASSERT_EQ(passos.PrepararRestauracao(arquivo, 0), QString());
        roteiro->Respostas.enqueue(TBotao::Sim);
        ASSERT_TRUE(passos.ConfirmarRestauracao(arquivo));
        QThread::msleep(1100);
        ASSERT_EQ(passos.GuardarCopiaAnterior(), QStringLiteral("0252")) << passos.Erro().toStdString();
        passos.EncerrarRestauracao();
        EXPECT_TRUE(roteiro->Mostradas.first().Texto.contains(QDir::toNativeSeparators(passos.CopiaAnterior)))
            << roteiro->Mostradas.first().Texto.toStdString();
    }

    const QString copia = ultimaCopia;
    ASSERT_EQ(Restaurar(copia), QStringLiteral("0255")) << ultimoErro.toStdString();
    EXPECT_EQ(RetratoBackup::Tabelas(banco.Conexao()), atuais) << "the wrong restore undone";
    EXPECT_NE(ultimaCopia, copia) << "a second copy never replaces the first";
    EXPECT_TRUE(QFileInfo::exists(copia));
}

// A few hundred bytes of archive may claim or hold gigabytes: each entry and
// the whole are held to their limits, from the directory and while writing.
TEST_F(BackupTeste, ArquivoQueSeExpandeAlemDoLimiteERecusado)
{
    Popular(banco);
    const QStringList antes = RetratoBackup::Tabelas(banco.Conexao());
    limites = Zip::TLimites{64 * 1024, 160 * 1024};
    const QByteArray versao = LinhaVersaoAtual();
    auto completo = [&](const QString& destino, const QMap<QByteArray, QByteArray>& conteudos) {
        ZipManual zip(destino);
        zip.Entrada("VERSAO.txt", versao);
        for (const QString& nome : TBackup::NomesPermitidos().mid(1)) {
            const QByteArray chave = nome.toLatin1();
            zip.Entrada(chave, conteudos.value(chave));
        }
        zip.Fechar();
    };
    // Blank lines compress to nothing: a valid table file, had it been small.
    const QByteArray grande(100 * 1024, '\n');
    const QByteArray medio(60 * 1024, '\n');
    struct Caso {
        const char* Nome;
        std::function<void(const QString&)> Montar;
        const char* Erro;
    };
    const QList<Caso> casos = {
        {"uma entrada acima do limite", [&](const QString& d) { completo(d, {{"SFGTBG02_EMPRESA.txt", grande}}); },
         "acima do limite"},
        {"todas juntas acima do limite",
         [&](const QString& d) {
             completo(d, {{"SFGTBG02_EMPRESA.txt", medio}, {"SFGTBG03_EMPREGADO.txt", medio}, {"SFGTBG13_PROTOCOLO.txt", medio}});
         },
         "além do limite"},
        {"diretório que mente o tamanho",
         [&](const QString& d) {
             completo(d, {{"SFGTBG02_EMPRESA.txt", medio}});
             // The directory and the local header claim 100 bytes for it.
             QFile f(d);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             QByteArray bytes = f.readAll();
             QByteArray declarado(4, 0);
             qToLittleEndian<quint32>(medio.size(), declarado.data());
             QByteArray mentira(4, 0);
             qToLittleEndian<quint32>(100, mentira.data());
             for (const QByteArray assinatura : {QByteArray("PK\x03\x04", 4), QByteArray("PK\x01\x02", 4)}) {
                 const int deslocamento = assinatura.at(2) == 3 ? 22 : 24;
                 for (qsizetype i = bytes.indexOf(assinatura); i >= 0; i = bytes.indexOf(assinatura, i + 1))
                     if (bytes.mid(i + deslocamento, 4) == declarado)
                         bytes.replace(i + deslocamento, 4, mentira);
             }
             f.seek(0);
             f.write(bytes);
         },
         "além do limite"},
    };
    int n = 0;
    for (const Caso& caso : casos) {
        const QString destino = Arquivo(QStringLiteral("bomba%1.zip").arg(++n));
        caso.Montar(destino);
        EXPECT_LT(QFileInfo(destino).size(), 8 * 1024) << caso.Nome;
        EXPECT_EQ(Restaurar(destino), QStringLiteral("0570")) << caso.Nome;
        EXPECT_TRUE(ultimoErro.contains(QString::fromUtf8(caso.Erro))) << caso.Nome << ": " << ultimoErro.toStdString();
        EXPECT_EQ(RetratoBackup::Tabelas(banco.Conexao()), antes) << caso.Nome;
        EXPECT_TRUE(QDir(Sistema::PastaTemp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
            << caso.Nome;
    }
    // Under the usual ceilings the same archive is an ordinary one (of empty tables).
    limites = Zip::LimitesBackup;
    EXPECT_EQ(Restaurar(Arquivo(QStringLiteral("bomba1.zip"))), QStringLiteral("0255")) << ultimoErro.toStdString();
}

TEST_F(BackupTeste, TabelaQueGanhouColunaDa0479SemMudarNada)
{
    Popular(banco);
    const QString bom = FazerBackup();
    const QStringList antes = RetratoBackup::Tabelas(banco.Conexao());
    // The archive's employer file lacks a column the table has.
    const QString semColuna = Arquivo(QStringLiteral("sem-coluna.zip"));
    RetratoBackup::Refazer(bom, semColuna, RetratoBackup::SemUltimaColunaDosEmpregados);
    EXPECT_EQ(Restaurar(semColuna), QStringLiteral("0479")) << ultimoErro.toStdString();
    EXPECT_EQ(RetratoBackup::Tabelas(banco.Conexao()), antes);
}

TEST_F(BackupTeste, ArquivoDeTabelaAusenteRecusaOBackupENomeiaAsTabelas)
{
    Popular(banco);
    const QString bom = FazerBackup();
    const QStringList antes = RetratoBackup::Tabelas(banco.Conexao());
    const QString semTabela = Arquivo(QStringLiteral("sem-tabela.zip"));
    RetratoBackup::Refazer(bom, semTabela, [](const QString& p) {
        QFile::remove(QDir(p).filePath(QStringLiteral("SFGTBG13_PROTOCOLO.txt")));
        QFile::remove(QDir(p).filePath(QStringLiteral("SFGTBG21_EMPREGADO_HMLGO.txt")));
    });
    EXPECT_EQ(Restaurar(semTabela), QStringLiteral("0570"));
    EXPECT_TRUE(ultimoErro.contains(QStringLiteral("SFGTBG13_PROTOCOLO, SFGTBG21_EMPREGADO_HMLGO"))) << ultimoErro.toStdString();
    EXPECT_EQ(RetratoBackup::Tabelas(banco.Conexao()), antes);
    EXPECT_FALSE(roteiro->Codigos().contains(QStringLiteral("990663"))) << "refused before asking";

    // Made before the loan contracts existed, an archive has no file for
    // them: restored, with the column checks skipped as for any missing file.
    const QString antigo = Arquivo(QStringLiteral("sem-consignados.zip"));
    RetratoBackup::Refazer(bom, antigo, [](const QString& p) {
        QFile::remove(QDir(p).filePath(QStringLiteral("SFGTBG22_EMPREGADO_CNSGTRA.txt")));
        RetratoBackup::Gravar(p, QStringLiteral("VERSAO.txt"), QStringLiteral("2.0.6  - 01/01/2000\r\n"));
        RetratoBackup::SemUltimaColunaDosEmpregados(p);  // a column short: not checked now
    });
    roteiro->Respostas.enqueue(TBotao::Nao);
    EXPECT_EQ(Restaurar(antigo), QStringLiteral("0255")) << ultimoErro.toStdString();
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG22_EMPREGADO_CNSGTRA")), 0);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG03_EMPREGADO")), 2);
}

TEST_F(BackupTeste, OutraVersaoPerguntaEValidaOuMarcaTodosOsVinculos)
{
    Popular(banco);
    const QString bom = FazerBackup();
    auto comVersao = [&](const QString& nome, const QString& versao) {
        const QString destino = Arquivo(nome);
        RetratoBackup::Refazer(bom, destino, [&](const QString& p) {
            RetratoBackup::Gravar(p, QStringLiteral("VERSAO.txt"), versao + QStringLiteral("\r\n"));
        });
        return destino;
    };
    // Answered No: every link flagged, none left in the movement.
    ASSERT_GT(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1")), 0);
    roteiro->Respostas.enqueue(TBotao::Nao);
    EXPECT_EQ(Restaurar(comVersao(QStringLiteral("v1.zip"), QStringLiteral("2.0.7  - 01/01/2000"))), QStringLiteral("0255"));
    EXPECT_EQ(roteiro->Codigos(), (QStringList{QStringLiteral("990477"), QStringLiteral("990663")}));
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO <> 'S'")), 0);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1")), 0);

    // Below 2.0.7 the loan contracts stay out.
    roteiro->Respostas.enqueue(TBotao::Nao);
    EXPECT_EQ(Restaurar(comVersao(QStringLiteral("v2.zip"), QStringLiteral("2.0.6  - 01/01/2000"))), QStringLiteral("0255"));
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG22_EMPREGADO_CNSGTRA")), 0);

    // Answered Yes: the links are validated; the findings are kind 3 records.
    roteiro->Respostas.enqueue(TBotao::Sim);
    EXPECT_EQ(Restaurar(comVersao(QStringLiteral("v3.zip"), QStringLiteral("2.0.7  - 01/01/2000"))), QStringLiteral("0255"))
        << ultimoErro.toStdString();
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG22_EMPREGADO_CNSGTRA")), 1);
    EXPECT_EQ(inconsistencias, banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO "
                                                           "WHERE NU_ARQUIVO = 3")) > 0);
}

TEST_F(BackupTeste, GeradoresPassamDaMaiorChaveRestaurada)
{
    Popular(banco);
    const QString arquivo = FazerBackup();
    BancoTeste novo;  // a fresh database
    TBackup backup(novo.Conexao());
    roteiro->Respostas.enqueue(TBotao::Sim);  // 990663
    ASSERT_EQ(backup.Restaurar(arquivo, 0), QStringLiteral("0255")) << backup.Erro().toStdString();
    EXPECT_GT(novo.Numero(QStringLiteral("SELECT GEN_ID(GEN_SFGTBG18_ARQUIVO_ID, 1) FROM RDB$DATABASE")), 5000);
    EXPECT_GT(novo.Numero(QStringLiteral("SELECT GEN_ID(S_SFGTBG19_RESPONSAVEL_HMLGO, 1) FROM RDB$DATABASE")), 77);
}

// ---- The older layout ------------------------------------------------------------------

TEST_F(BackupTeste, LayoutAntigoConverteDatasNomesENulos)
{
    Popular(banco);
    const QString arquivo = Arquivo(QStringLiteral("antigo.zip"));
    {
        QTemporaryDir pasta;
        TBackup lista(banco.Conexao());
        lista.DefinirTabelas(true);
        for (const QString& tabela : lista.Tabelas())
            RetratoBackup::Gravar(pasta.path(), tabela + QStringLiteral(".txt"), QString());
        RetratoBackup::Gravar(pasta.path(), QStringLiteral("VERSAO.txt"), QStringLiteral("1.3.3  - 10/10/2005\r\n"));
        RetratoBackup::Gravar(pasta.path(), QStringLiteral("SFGTBT15_DIA_UTIL.txt"), QStringLiteral("DT_UTIL\r\n38000\r\n38001\r\n"));
        RetratoBackup::Gravar(pasta.path(), QStringLiteral("SFGTBG13_PROTOCOLO.txt"),
                              QStringLiteral("NU_IDENTIFICADOR_ARQUIVO,CO_PROTOCOLO,DT_ENVIO_PROTOCOLO,IC_ARQUIVO_VALIDO,"
                                             "CO_CERTIFICADO_DIGITAL,NU_ARQUIVO\r\n"
                                             "'A,1','P''2,,x',38000.5,'S',,7\r\n"));
        RetratoBackup::Gravar(pasta.path(), QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO.txt"),
                              QStringLiteral("NU_MENSAGEM,NU_ARQUIVO,CO_INSCRICAO_INCONSISTENCIA,DE_CONTEUDO_CAMPO\r\n"
                                             "104,3,'123','a,b'\r\n"));
        QStringList arquivos;
        for (const QString& nome : QDir(pasta.path()).entryList(QDir::Files))
            arquivos << QDir(pasta.path()).filePath(nome);
        QString erro;
        ASSERT_TRUE(Zip::Compactar(arquivo, arquivos, QLatin1String(SenhaBackup), erro)) << erro.toStdString();
    }
    // The current restore cannot read it; the older one must refuse a current archive.
    EXPECT_EQ(Restaurar(FazerBackup(), 1), QStringLiteral("0104"));

    EXPECT_EQ(Restaurar(arquivo, 1), QStringLiteral("0255")) << ultimoErro.toStdString();
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT CAST(MIN(DT_UTIL) AS VARCHAR(10)) FROM SFGTBT15_DIA_UTIL")),
              QStringLiteral("2004-01-16"));
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT CO_PROTOCOLO FROM SFGTBG13_PROTOCOLO")), QStringLiteral("P'2,,x"));
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT NU_IDENTIFICADOR_ARQUIVO FROM SFGTBG13_PROTOCOLO")), QStringLiteral("A,1"));
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT CAST(DT_ENVIO_PROTOCOLO AS VARCHAR(30)) FROM SFGTBG13_PROTOCOLO")),
              QStringLiteral("2004-01-16 12:00:00.0000"));
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG13_PROTOCOLO WHERE CO_CERTIFICADO_DIGITAL IS NULL")), 1);
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT NU_INSCRICAO_EMPRESA FROM SFGTBG18_INCONSISTENCIA_ARQUIVO")), QStringLiteral("123"));
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT DE_CONTEUDO_CAMPO FROM SFGTBG18_INCONSISTENCIA_ARQUIVO")), QStringLiteral("a,b"));
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG02_EMPRESA")), 0);
}

}  // namespace

namespace {

TEST_F(BackupTeste, VerificacaoDeColunasComparaNomesInteiros)
{
    TBackup backup(banco.Conexao());
    QStringList colunas;
    auto dados = banco.Conexao().OpenQuery(QStringLiteral(
        "SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'SFGTBG03_EMPREGADO'"));
    for (dados->First(); !dados->Eof(); dados->Next())
        colunas << dados->Field(0).AsString().trimmed();
    EXPECT_FALSE(backup.EstruturaAlterada(QStringLiteral("SFGTBG03_EMPREGADO"), colunas));
    // NU_PIS is not found inside a longer name.
    colunas.replaceInStrings(QRegularExpression(QStringLiteral("^NU_PIS$")), QStringLiteral("NU_PIS_GUIA"));
    EXPECT_TRUE(backup.EstruturaAlterada(QStringLiteral("SFGTBG03_EMPREGADO"), colunas));
}

// ruvo-cli, on the same code path: done, refused with one line, usage.
TEST_F(BackupTeste, LinhaDeComandoFazERestauraOuRecusaComUmaLinha)
{
    Popular(banco);
    const QStringList antes = RetratoBackup::Tabelas(banco.Conexao());
    const QString arquivo = Arquivo(QStringLiteral("cli.zip"));
    const QString temp = Arquivo(QStringLiteral("temp"));
    banco.Liberar();
    auto executar = [&](const QStringList& argumentos, QString* erro = nullptr) {
        QProcess processo;
        processo.start(QStringLiteral(RUVO_TOOLS_DIR "/ruvo-cli"), argumentos);
        EXPECT_TRUE(processo.waitForFinished(120000));
        if (erro)
            *erro = QString::fromUtf8(processo.readAllStandardError());
        return processo.exitCode();
    };
    EXPECT_EQ(executar({"backup", "--db", banco.CaminhoBanco(), "--temp", temp, arquivo}), 0);
    EXPECT_TRUE(QFileInfo::exists(arquivo));

    const QString lixo = Arquivo(QStringLiteral("lixo.zip"));
    {
        QFile f(lixo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("não é zip");
    }
    QString erro;
    EXPECT_EQ(executar({"restaurar", "--db", banco.CaminhoBanco(), "--temp", temp, lixo}, &erro), 1);
    EXPECT_EQ(erro.trimmed().count(QLatin1Char('\n')), 0) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("0570"))) << erro.toStdString();
    EXPECT_EQ(executar({"restaurar", "--db", banco.CaminhoBanco(), lixo, arquivo}), 2);

    const QString copias = Arquivo(QStringLiteral("copias"));
    EXPECT_EQ(executar({"restaurar", "--db", banco.CaminhoBanco(), "--temp", temp, "--pasta-backup", copias, arquivo}, &erro), 0)
        << erro.toStdString();
    EXPECT_EQ(QDir(copias).entryList(QDir::Files).size(), 1) << "the data replaced is kept";
    banco.Retomar();
    EXPECT_EQ(RetratoBackup::Tabelas(banco.Conexao()), antes);
    EXPECT_TRUE(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

}  // namespace

// The archive is read where it is: nothing of it reaches the work folder,
// however much it expands, and the archive is checked whole before the
// question is asked, even when it is changed or removed meanwhile.
TEST_F(BackupTeste, RestauracaoLeOArquivoNoLugarSemGravarNaPastaDeTrabalho)
{
    Popular(banco);
    const QString arquivo = FazerBackup();
    const QStringList doArquivo = RetratoBackup::Tabelas(banco.Conexao());
    banco.Exec(QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET NO_EMPREGADO = 'OUTRO'"));
    const QString trabalho = QDir(saida.path()).filePath(QStringLiteral("trabalho"));
    ASSERT_TRUE(QDir().mkpath(trabalho));
    const auto ocupado = [&trabalho] {
        qint64 bytes = 0;
        QDirIterator it(trabalho, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            bytes += QFileInfo(it.next()).size();
        return bytes;
    };

    TBackup passos(banco.Conexao());
    passos.DefinirPastaTrabalho(trabalho);
    passos.FazerCopiaAnterior = false;
    ASSERT_EQ(passos.PrepararRestauracao(arquivo, 0), QString()) << passos.Erro().toStdString();
    EXPECT_EQ(ocupado(), 0) << "checked without writing a byte of it";
    // The archive on disk goes: what was opened and checked is what is restored.
    ASSERT_TRUE(QFile::remove(arquivo));
    ASSERT_EQ(passos.ExecutarRestauracao(), QStringLiteral("0255")) << passos.Erro().toStdString();
    EXPECT_EQ(ocupado(), 0);
    passos.EncerrarRestauracao();
    EXPECT_EQ(RetratoBackup::Tabelas(banco.Conexao()), doArquivo);
}
