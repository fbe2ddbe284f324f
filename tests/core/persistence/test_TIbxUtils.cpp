// The access layer against a real database file: who owns the transaction,
// what a failure leaves behind, the SQL log, literal text with colons, and the
// detached result set with its typed access.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <functional>
#include <thread>

#include "BancoTeste.h"
#include "DonoDoBanco.h"
#include "ImpressaoQt.h"
#include "base/unErros.h"
#include "base/unSistema.h"
#include "persistence/unAcessoBanco.h"
#include "persistence/unConexaoReferencias.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTransacao.h"
#include "unPrograma.h"

TEST(TIbxUtils, AbreOTemplate)
{
    BancoTeste banco;
    EXPECT_EQ(banco.Texto("SELECT CO_VERSAO_SISTEMA FROM SFGTBT22_PARAMETRO_SISTEMA"), QLatin1String(VersaoPrograma));
}

namespace {

// A private database with one scratch table of its own.
class Transacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        CriarTabela(banco, "T_RASCUNHO", "ID INTEGER NOT NULL PRIMARY KEY, TEXTO VARCHAR(40)");
        banco.Exec("INSERT INTO T_RASCUNHO VALUES (1, 'um')");
    }
    TIbxUtils& con() { return banco.Conexao(); }
    qint64 Linhas() { return banco.Numero("SELECT COUNT(*) FROM T_RASCUNHO"); }
    // What another connection sees: only committed rows.
    qint64 LinhasVistasDeFora()
    {
        auto outra = banco.NovaConexao();
        auto dados = outra->OpenQuery("SELECT COUNT(*) AS N FROM T_RASCUNHO");
        return dados->FieldByName("N").AsInt64();
    }

    BancoTeste banco;
};

}  // namespace

TEST_F(Transacao, ForaDeUmaTransacaoCadaComandoConfirmaSozinho)
{
    ASSERT_FALSE(con().InTransaction());
    con().ExecSQL("INSERT INTO T_RASCUNHO VALUES (2, 'dois')");
    EXPECT_FALSE(con().InTransaction());
    EXPECT_EQ(LinhasVistasDeFora(), 2);

    auto dados = con().OpenQuery("SELECT * FROM T_RASCUNHO");
    EXPECT_FALSE(con().InTransaction());
}

TEST_F(Transacao, DentroDaTransacaoDoChamadorNadaEConfirmadoAteOCommit)
{
    con().StartTransaction();
    con().ExecSQL("INSERT INTO T_RASCUNHO VALUES (2, 'dois')");
    con().ExecSQL("UPDATE T_RASCUNHO SET TEXTO = 'UM' WHERE ID = 1");
    auto dados = con().OpenQuery("SELECT COUNT(*) AS N FROM T_RASCUNHO");
    EXPECT_TRUE(con().InTransaction()) << "a query must not end the caller's transaction";
    EXPECT_EQ(dados->FieldByName("N").AsInteger(), 2);
    EXPECT_EQ(LinhasVistasDeFora(), 1);
    con().Commit();
    EXPECT_FALSE(con().InTransaction());
    EXPECT_EQ(LinhasVistasDeFora(), 2);
    EXPECT_EQ(banco.Texto("SELECT TEXTO FROM T_RASCUNHO WHERE ID = 1"), "UM");
}

TEST_F(Transacao, RollbackDesfazOsComandosDoChamador)
{
    con().StartTransaction();
    con().ExecSQL("INSERT INTO T_RASCUNHO VALUES (2, 'dois')");
    con().ExecSQL("DELETE FROM T_RASCUNHO WHERE ID = 1");
    con().Rollback();
    EXPECT_FALSE(con().InTransaction());
    EXPECT_EQ(Linhas(), 1);
    EXPECT_EQ(banco.Texto("SELECT TEXTO FROM T_RASCUNHO WHERE ID = 1"), "um");
}

// A failure inside the caller's transaction leaves it to the caller, with the
// work done so far intact; outside one, the failure leaves no transaction.
TEST_F(Transacao, FalhaDentroEForaDaTransacaoDoChamador)
{
    struct Caso {
        const char* nome;
        std::function<void(TIbxUtils&)> falhar;
    };
    const Caso casos[] = {
        {"consulta com erro de sintaxe", [](TIbxUtils& c) { c.OpenQuery("SELEC * FROM T_RASCUNHO"); }},
        {"consulta a tabela inexistente", [](TIbxUtils& c) { c.OpenQuery("SELECT * FROM T_NAO_EXISTE"); }},
        {"erro durante a leitura", [](TIbxUtils& c) { c.OpenQuery("SELECT 1 / (ID - 1) FROM T_RASCUNHO"); }},
        {"chave duplicada", [](TIbxUtils& c) { c.ExecSQL("INSERT INTO T_RASCUNHO VALUES (1, 'de novo')"); }},
        {"comando invalido", [](TIbxUtils& c) { c.ExecSQL("UPDATE T_RASCUNHO SET NAO_EXISTE = 1"); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        con().StartTransaction();
        con().ExecSQL("INSERT INTO T_RASCUNHO VALUES (50, 'antes da falha')");
        EXPECT_THROW(caso.falhar(con()), EBancoDados);
        EXPECT_TRUE(con().InTransaction());
        EXPECT_FALSE(con().LastError().isEmpty());
        // The caller's earlier work is still there and still its to decide.
        EXPECT_EQ(Linhas(), 2);
        con().Rollback();
        EXPECT_EQ(Linhas(), 1);

        EXPECT_THROW(caso.falhar(con()), EBancoDados);
        EXPECT_FALSE(con().InTransaction());
        // The connection goes on working.
        con().ExecSQL("INSERT INTO T_RASCUNHO VALUES (60, 'depois')");
        EXPECT_EQ(LinhasVistasDeFora(), 2);
        con().ExecSQL("DELETE FROM T_RASCUNHO WHERE ID = 60");
    }
}

// The transaction scope: on its own it commits or undoes a transaction of its
// own; inside the caller's it works on a savepoint, so a failed inner step
// undoes exactly its own statements and the caller decides about the rest.
TEST_F(Transacao, EscopoSemTransacaoDoChamador)
{
    {
        TEscopoTransacao transacao(con());
        EXPECT_TRUE(con().InTransaction());
        EXPECT_FALSE(transacao.Aninhado());
        con().ExecSQL("INSERT INTO T_RASCUNHO VALUES (2, 'dois')");
        con().ExecSQL("INSERT INTO T_RASCUNHO VALUES (3, 'tres')");
        EXPECT_EQ(LinhasVistasDeFora(), 1);
        transacao.Confirmar();
    }
    EXPECT_FALSE(con().InTransaction());
    EXPECT_EQ(LinhasVistasDeFora(), 3);

    // A failure half-way undoes the statements before it, and the error travels.
    EXPECT_THROW(
        {
            TEscopoTransacao transacao(con());
            con().ExecSQL("INSERT INTO T_RASCUNHO VALUES (4, 'quatro')");
            con().ExecSQL("INSERT INTO T_RASCUNHO VALUES (1, 'repetida')");
            transacao.Confirmar();
        },
        EBancoDados);
    EXPECT_FALSE(con().InTransaction());
    EXPECT_EQ(Linhas(), 3);

    // Left without Confirmar and without an error: undone as well.
    {
        TEscopoTransacao transacao(con());
        con().ExecSQL("DELETE FROM T_RASCUNHO");
    }
    EXPECT_FALSE(con().InTransaction());
    EXPECT_EQ(Linhas(), 3);
}

TEST_F(Transacao, EscopoDentroDaTransacaoDoChamadorUsaPontoDeGravacao)
{
    con().StartTransaction();
    con().ExecSQL("INSERT INTO T_RASCUNHO VALUES (2, 'do chamador')");
    {
        TEscopoTransacao transacao(con());
        EXPECT_TRUE(transacao.Aninhado());
        con().ExecSQL("INSERT INTO T_RASCUNHO VALUES (3, 'tres')");
        transacao.Confirmar();
    }
    EXPECT_TRUE(con().InTransaction()) << "Confirmar must not commit the caller's transaction";
    EXPECT_EQ(LinhasVistasDeFora(), 1);

    // A failed inner step undoes its own first statement, not the caller's rows.
    EXPECT_THROW(
        {
            TEscopoTransacao transacao(con());
            con().ExecSQL("INSERT INTO T_RASCUNHO VALUES (4, 'meio feito')");
            con().ExecSQL("INSERT INTO T_RASCUNHO VALUES (1, 'repetida')");
            transacao.Confirmar();
        },
        EBancoDados);
    EXPECT_TRUE(con().InTransaction()) << "a failure must not end the caller's transaction";
    EXPECT_EQ(Linhas(), 3);
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) FROM T_RASCUNHO WHERE ID = 4"), 0);

    // Two levels: the inner one undone, the outer one kept.
    {
        TEscopoTransacao externo(con());
        con().ExecSQL("INSERT INTO T_RASCUNHO VALUES (5, 'externo')");
        {
            TEscopoTransacao interno(con());
            con().ExecSQL("INSERT INTO T_RASCUNHO VALUES (6, 'interno')");
        }
        externo.Confirmar();
    }
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) FROM T_RASCUNHO WHERE ID IN (5, 6)"), 1);

    // The caller's roll-back undoes what the scopes did inside it.
    con().Rollback();
    EXPECT_EQ(Linhas(), 1);
}

TEST_F(Transacao, TudoOuNadaDesfazFalsoEExcecaoEDeixaACausaNoLog)
{
    const QString log = QDir(Sistema::PastaHost).filePath("LogErro.log");
    QFile::remove(log);
    EXPECT_TRUE(TudoOuNada(con(), [&] {
        con().ExecSQL("INSERT INTO T_RASCUNHO VALUES (2, 'dois')");
        return true;
    }));
    EXPECT_FALSE(TudoOuNada(con(), [&] {
        con().ExecSQL("INSERT INTO T_RASCUNHO VALUES (3, 'tres')");
        return false;
    }));
    EXPECT_FALSE(TudoOuNada(con(), [&] {
        con().ExecSQL("INSERT INTO T_RASCUNHO VALUES (4, 'quatro')");
        con().ExecSQL("INSERT INTO T_RASCUNHO_QUE_NAO_EXISTE VALUES (5)");
        return true;
    }));
    EXPECT_FALSE(con().InTransaction());
    EXPECT_EQ(Linhas(), 2);

    QFile arquivo(log);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(arquivo.readAll());
    EXPECT_TRUE(texto.contains("T_RASCUNHO_QUE_NAO_EXISTE")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Tipo de Erro: EBancoDados")) << texto.toStdString();
}

// A connection is used by the thread that owns it; another thread gets an
// error (and a log line) until the connection is handed over to it.
TEST_F(Transacao, ConexaoSoNaThreadQueAPossui)
{
    bool recusada = false;
    std::thread alheia([&] {
        try {
            con().ExecSQL("INSERT INTO T_RASCUNHO VALUES (2, 'de outra thread')");
        } catch (const EBancoDados&) {
            recusada = true;
        }
    });
    alheia.join();
    EXPECT_TRUE(recusada);
    EXPECT_EQ(Linhas(), 1);

    // Handed over explicitly, it works there; handed back, it works here again.
    QThread* aqui = QThread::currentThread();
    std::thread entregue([&] {
        con().EntregarA(QThread::currentThread());
        con().ExecSQL("INSERT INTO T_RASCUNHO VALUES (3, 'entregue')");
        con().EntregarA(aqui);
    });
    entregue.join();
    EXPECT_EQ(Linhas(), 2);
}

TEST_F(Transacao, OResultadoSobreviveAoFimDaTransacao)
{
    con().ExecSQL("INSERT INTO T_RASCUNHO VALUES (2, 'dois')");
    auto fora = con().OpenQuery("SELECT ID, TEXTO FROM T_RASCUNHO ORDER BY ID");  // committed by itself

    con().StartTransaction();
    auto dentro = con().OpenQuery("SELECT TEXTO FROM T_RASCUNHO WHERE ID = 2");
    con().ExecSQL("DELETE FROM T_RASCUNHO");
    con().Rollback();
    auto outro = con().OpenQuery("SELECT COUNT(*) FROM T_RASCUNHO");  // the runner is reused

    ASSERT_EQ(fora->RecordCount(), 2);
    QStringList textos;
    for (fora->First(); !fora->Eof(); fora->Next())
        textos << fora->FieldByName("TEXTO").AsString();
    EXPECT_EQ(textos, (QStringList{"um", "dois"}));
    EXPECT_EQ(dentro->FieldByName("texto").AsString(), "dois");
}

TEST_F(Transacao, DesconectarDesfazATransacaoAberta)
{
    con().StartTransaction();
    con().ExecSQL("INSERT INTO T_RASCUNHO VALUES (2, 'dois')");
    con().Disconnect();
    EXPECT_FALSE(con().Connected());
    EXPECT_FALSE(con().InTransaction());
    con().Connect();
    EXPECT_TRUE(con().Connected());
    EXPECT_EQ(Linhas(), 1);
}

TEST_F(Transacao, TransacaoJaAtivaNaoEIniciadaDeNovo)
{
    con().StartTransaction();
    con().ExecSQL("INSERT INTO T_RASCUNHO VALUES (2, 'dois')");
    EXPECT_THROW(con().StartTransaction(), EBancoDados);
    EXPECT_TRUE(con().InTransaction());
    con().Rollback();
    EXPECT_EQ(Linhas(), 1);
}

// Text is never scanned for parameters: colons, question marks and quotes run as written.
TEST_F(Transacao, TextoLiteralRodaSemAlteracao)
{
    const char* textos[] = {"10:30:00", ":NOME", "a ? b", "D''AVILA: ação", "::1"};
    int id = 10;
    for (const char* texto : textos) {
        SCOPED_TRACE(texto);
        con().ExecSQL(QStringLiteral("INSERT INTO T_RASCUNHO VALUES (%1, '%2')").arg(id).arg(QString::fromUtf8(texto)));
        QString esperado = QString::fromUtf8(texto);
        esperado.replace("''", "'");
        EXPECT_EQ(banco.Texto(QStringLiteral("SELECT TEXTO FROM T_RASCUNHO WHERE ID = %1").arg(id)), esperado);
        ++id;
    }
    auto hora = con().OpenQuery("SELECT CAST('13:45:10' AS TIME) AS H FROM RDB$DATABASE");
    EXPECT_EQ(hora->FieldByName("H").AsString(), "13:45:10");
}

// A commit the engine refuses (here a key added over duplicate rows, checked
// only at commit) must not leave a live transaction behind: its locks would
// make the next statement on the same row or table wait forever.
TEST(TIbxUtilsConfirmacao, ConfirmacaoRecusadaNaoDeixaNadaPreso)
{
    BancoTeste banco;
    auto dono = ConexaoDono(banco);
    dono->ExecSQL("CREATE TABLE T_DUP (ID INTEGER NOT NULL, TEXTO VARCHAR(10))");
    dono->ExecSQL("INSERT INTO T_DUP VALUES (1, 'a')");
    dono->ExecSQL("INSERT INTO T_DUP VALUES (1, 'b')");
    const QString chave = "ALTER TABLE T_DUP ADD CONSTRAINT PK_T_DUP PRIMARY KEY (ID)";

    EXPECT_THROW(dono->ExecSQL(chave), EBancoDados);
    EXPECT_FALSE(dono->InTransaction());
    EXPECT_TRUE(dono->LastError().contains("PK_T_DUP")) << qPrintable(dono->LastError());

    dono->StartTransaction();
    dono->ExecSQL("UPDATE T_DUP SET TEXTO = 'x' WHERE TEXTO = 'a'");
    dono->ExecSQL(chave);
    EXPECT_THROW(dono->Commit(), EBancoDados);
    EXPECT_FALSE(dono->InTransaction());
    EXPECT_NO_THROW(dono->Rollback()) << "the caller's clean-up after a failed commit";

    EXPECT_TRUE(dono->Connected());
    auto dados = dono->OpenQuery("SELECT COUNT(*) AS N FROM T_DUP WHERE TEXTO = 'x'");
    EXPECT_EQ(dados->FieldByName("N").AsInteger(), 0) << "the refused transaction was kept";
    dono->ExecSQL("UPDATE T_DUP SET TEXTO = 'y' WHERE TEXTO = 'a'");
    dono->ExecSQL("DROP TABLE T_DUP");
    // The system's own connection on the same file is not disturbed.
    EXPECT_EQ(banco.Texto("SELECT CO_VERSAO_SISTEMA FROM SFGTBT22_PARAMETRO_SISTEMA"), QLatin1String(VersaoPrograma));
}

TEST(TIbxUtilsConexao, BancoInexistenteFalhaSemConectar)
{
    BancoTeste banco;
    TIbxUtils conexao;
    conexao.DatabasePath = banco.PastaHost() + "DALK/BD/NAO_EXISTE.FDB";
    conexao.Account = QString::fromLatin1(ContaBanco);
    conexao.Password = QString::fromLatin1(SenhaBanco);
    EXPECT_THROW(conexao.Connect(), EBancoDados);
    EXPECT_FALSE(conexao.Connected());
    EXPECT_FALSE(conexao.LastError().isEmpty());
    for (const auto& usar : {std::function<void()>([&] { conexao.OpenQuery("SELECT 1 FROM RDB$DATABASE"); }),
                             std::function<void()>([&] { conexao.ExecSQL("DELETE FROM SFGTBT13_MENSAGEM_SISTEMA"); })}) {
        try {
            usar();
            ADD_FAILURE() << "ran without a connection";
        } catch (const EBancoDados& e) {
            EXPECT_FALSE(e.Mensagem().isEmpty());
        }
        EXPECT_FALSE(conexao.InTransaction());
    }
}

// ---- SQL log ---------------------------------------------------------------

namespace {

class LogSql : public ::testing::Test {
protected:
    QString Log() const
    {
        QFile arquivo(QDir(banco.PastaHost()).filePath("DALKBD.log"));
        if (!arquivo.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(arquivo.readAll());
    }
    BancoTeste banco;
};

const QString DataHora = QStringLiteral(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d ----------------------)");
const QString Hora = QStringLiteral(R"(\d\d:\d\d:\d\d)");

}  // namespace

TEST_F(LogSql, ConsultaBemSucedidaRegistraTextoComTempo)
{
    banco.Conexao().SetLogSQL(true);
    auto dados = banco.Conexao().OpenQuery("SELECT 1 FROM RDB$DATABASE");
    const QRegularExpression entrada(QStringLiteral("^\n\n") + DataHora + QStringLiteral("\n")
                                     + QStringLiteral("SELECT 1 FROM RDB\\$DATABASE\rTempo ") + Hora
                                     + QStringLiteral(" a ") + Hora + QStringLiteral(" Diferença 00:00:0\\d\n")
                                     + QStringLiteral("SUCESSO             ----------------------\n\n$"));
    EXPECT_TRUE(entrada.match(Log()).hasMatch()) << qPrintable(Log());
}

TEST_F(LogSql, ComandoQueFalhaRegistraErroEMensagem)
{
    banco.Conexao().SetLogSQL(true);
    EXPECT_THROW(banco.Conexao().ExecSQL("DELETE FROM T_NAO_EXISTE"), EBancoDados);
    const QString mensagem = banco.Conexao().LastError();
    ASSERT_TRUE(mensagem.contains("T_NAO_EXISTE")) << qPrintable(mensagem);
    const QString esperado = QStringLiteral("DELETE FROM T_NAO_EXISTE\n")
                             + QStringLiteral("ERRO              ----------------------\n") + mensagem
                             + QStringLiteral("\n\n");
    EXPECT_TRUE(Log().endsWith(esperado)) << qPrintable(Log());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\n\n") + DataHora).match(Log()).hasMatch());
}

TEST_F(LogSql, SemPastaPropriaOLogFicaNaPastaDoHost)
{
    auto conexao = banco.NovaConexao();
    conexao->PastaLog.clear();
    conexao->SetLogSQL(true);
    conexao->OpenQuery("SELECT 2 FROM RDB$DATABASE");
    EXPECT_TRUE(Log().contains("SELECT 2 FROM RDB$DATABASE\rTempo ")) << qPrintable(Log());
}

TEST_F(LogSql, EntradasSeAcumulamESoComOLogLigado)
{
    CriarTabela(banco, "T_LOG", "ID INTEGER");
    banco.Conexao().OpenQuery("SELECT * FROM T_LOG");
    EXPECT_THROW(banco.Conexao().OpenQuery("SELECT * FROM T_NAO_EXISTE"), EBancoDados);
    EXPECT_TRUE(Log().isEmpty());

    banco.Conexao().SetLogSQL(true);
    banco.Conexao().ExecSQL("INSERT INTO T_LOG VALUES (1)");
    EXPECT_THROW(banco.Conexao().OpenQuery("SELECT * FROM T_NAO_EXISTE"), EBancoDados);
    banco.Conexao().StartTransaction();
    banco.Conexao().ExecSQL("INSERT INTO T_LOG VALUES (2)");
    banco.Conexao().Rollback();
    const QString log = Log();
    EXPECT_EQ(log.count("SUCESSO "), 2);
    EXPECT_EQ(log.count("ERRO "), 1);
    EXPECT_LT(log.indexOf("VALUES (1)"), log.indexOf("T_NAO_EXISTE"));
    EXPECT_LT(log.indexOf("T_NAO_EXISTE"), log.indexOf("VALUES (2)"));
}

// ---- Typed access --------------------------------------------------------

namespace {

class Tipos : public ::testing::Test {
protected:
    void SetUp() override
    {
        CriarTabela(banco, "T_TIPOS",
                    "ID INTEGER NOT NULL PRIMARY KEY, INTEIRO INTEGER, GRANDE NUMERIC(14, 0), "
                    "VALOR NUMERIC(18, 2), FATOR NUMERIC(18, 9), REAL_ DOUBLE PRECISION, DATA DATE, "
                    "MOMENTO TIMESTAMP, FIXO CHAR(5), TEXTO VARCHAR(60), INDICADOR CHAR(1), "
                    "ACENTOS CHAR(6), HORA TIME");
        banco.Exec("INSERT INTO T_TIPOS VALUES (1, -42, 12345678901234, 1234567.89, 1.123456789, 0.5, "
                   "'2019-02-28', '2020-01-31 13:45:30', 'AB', 'Conceição D''Ávila', 'S', 'ação', "
                   "'18:00:00')");
        banco.Exec("INSERT INTO T_TIPOS (ID) VALUES (2)");
    }
    std::unique_ptr<TResultSet> Linha(int id)
    {
        return banco.Conexao().OpenQuery(QStringLiteral("SELECT * FROM T_TIPOS WHERE ID = %1").arg(id));
    }
    BancoTeste banco;
};

}  // namespace

TEST_F(Tipos, ConversoesDeUmaLinhaPreenchida)
{
    auto d = Linha(1);
    ASSERT_EQ(d->RecordCount(), 1);
    EXPECT_EQ(d->FieldByName("INTEIRO").AsInteger(), -42);
    EXPECT_EQ(d->FieldByName("INTEIRO").AsString(), "-42");
    EXPECT_EQ(d->FieldByName("GRANDE").AsInt64(), Q_INT64_C(12345678901234));
    EXPECT_EQ(d->FieldByName("GRANDE").AsString(), "12345678901234");
    EXPECT_DOUBLE_EQ(d->FieldByName("GRANDE").AsFloat(), 12345678901234.0);
    EXPECT_DOUBLE_EQ(d->FieldByName("VALOR").AsFloat(), 1234567.89);
    EXPECT_EQ(d->FieldByName("VALOR").AsString(), "1234567,89");
    EXPECT_EQ(d->FieldByName("VALOR").AsInt64(), 1234568);
    EXPECT_DOUBLE_EQ(d->FieldByName("FATOR").AsFloat(), 1.123456789);
    EXPECT_DOUBLE_EQ(d->FieldByName("REAL_").AsFloat(), 0.5);
    EXPECT_EQ(d->FieldByName("DATA").AsDateTime(), Datas::Codificar(2019, 2, 28));
    EXPECT_EQ(d->FieldByName("DATA").AsString(), "28/02/2019");
    EXPECT_DOUBLE_EQ(d->FieldByName("MOMENTO").AsDateTime(),
                     Datas::Codificar(2020, 1, 31) + (13 * 3600 + 45 * 60 + 30) / 86400.0);
    EXPECT_EQ(d->FieldByName("MOMENTO").AsString(), "31/01/2020 13:45:30");
    // CHAR comes back padded to its declared width, whatever its bytes.
    EXPECT_EQ(d->FieldByName("FIXO").AsString(), "AB   ");
    EXPECT_EQ(d->FieldByName("INDICADOR").AsString(), "S");
    EXPECT_EQ(d->FieldByName("ACENTOS").AsString(), QStringLiteral("ação  "));
    EXPECT_DOUBLE_EQ(d->FieldByName("HORA").AsDateTime(), 0.75);
    EXPECT_EQ(d->FieldByName("HORA").AsString(), "18:00:00");
    EXPECT_EQ(d->FieldByName("TEXTO").AsString(), QStringLiteral("Conceição D'Ávila"));
    for (const QString& coluna : d->Colunas())
        EXPECT_FALSE(d->FieldByName(coluna).IsNull()) << qPrintable(coluna);
}

TEST_F(Tipos, ColunasNulasLeemComoVazioEZero)
{
    auto d = Linha(2);
    for (const char* coluna : {"INTEIRO", "GRANDE", "VALOR", "FATOR", "REAL_", "DATA", "MOMENTO", "FIXO", "TEXTO", "INDICADOR", "HORA"}) {
        SCOPED_TRACE(coluna);
        const TCampo campo = d->FieldByName(coluna);
        EXPECT_TRUE(campo.IsNull());
        EXPECT_EQ(campo.AsString(), "");
        EXPECT_EQ(campo.AsInteger(), 0);
        EXPECT_EQ(campo.AsInt64(), 0);
        EXPECT_EQ(campo.AsFloat(), 0.0);
        EXPECT_EQ(campo.AsDateTime(), 0.0);
    }
}

TEST_F(Tipos, CursorContagemEColunaInexistente)
{
    auto vazio = Linha(99);
    EXPECT_TRUE(vazio->IsEmpty());
    EXPECT_TRUE(vazio->Eof());
    EXPECT_EQ(vazio->RecordCount(), 0);
    EXPECT_TRUE(vazio->FieldByName("TEXTO").IsNull()) << "a known column of an empty set reads as null";

    auto todos = banco.Conexao().OpenQuery("SELECT ID, TEXTO AS NOME FROM T_TIPOS ORDER BY ID");
    EXPECT_EQ(todos->Colunas(), (QStringList{"ID", "NOME"}));
    EXPECT_EQ(todos->RecordCount(), 2);
    EXPECT_EQ(todos->FieldByName("id").AsInteger(), 1);
    todos->Next();
    EXPECT_EQ(todos->FieldByName("ID").AsInteger(), 2);
    todos->Next();
    EXPECT_TRUE(todos->Eof());
    todos->Next();  // stays at the end
    EXPECT_TRUE(todos->Eof());
    todos->First();
    EXPECT_EQ(todos->FieldByName("ID").AsInteger(), 1);
    EXPECT_TRUE(todos->ExisteCampo("nome"));
    EXPECT_FALSE(todos->ExisteCampo("TEXTO"));
    EXPECT_THROW(todos->FieldByName("TEXTO"), ENegocio);
}

// Values computed by the engine rather than read from a column.
TEST_F(Tipos, ValoresCalculadosPeloBanco)
{
    auto d = banco.Conexao().OpenQuery(
        "SELECT COUNT(*) AS N, SUM(VALOR) AS SOMA, MAX(DATA) AS ULTIMA, CAST(GRANDE AS CHAR(14)) AS TEXTO_GRANDE, "
        "CAST('2021-03-04' AS DATE) + 1 AS AMANHA FROM T_TIPOS GROUP BY GRANDE ORDER BY GRANDE NULLS LAST");
    ASSERT_EQ(d->RecordCount(), 2);
    EXPECT_EQ(d->FieldByName("N").AsInteger(), 1);
    EXPECT_DOUBLE_EQ(d->FieldByName("SOMA").AsFloat(), 1234567.89);
    EXPECT_EQ(d->FieldByName("ULTIMA").AsDateTime(), Datas::Codificar(2019, 2, 28));
    EXPECT_EQ(d->FieldByName("TEXTO_GRANDE").AsInt64(), Q_INT64_C(12345678901234));
    EXPECT_EQ(d->FieldByName("AMANHA").AsDateTime(), Datas::Codificar(2021, 3, 5));
}

// Embedded, the program signs in as it always has, whatever the environment
// names for a server: the system's account, for which the file's grants are.
TEST(TIbxUtilsConexao, EmbutidoEntraComAContaDoSistema)
{
    BancoTeste banco;
    if (!BancoTeste::Servidor().isEmpty())
        GTEST_SKIP() << "embedded only";
    const bool tinha = qEnvironmentVariableIsSet("ISC_USER");
    const QByteArray antes = qgetenv("ISC_USER");
    qputenv("ISC_USER", "SYSDBA");
    TIbxUtils conexao;
    conexao.DatabasePath = banco.CaminhoBanco();
    conexao.PastaLog = banco.PastaHost();
    EXPECT_TRUE(AcessoBanco::Conectar(conexao, banco.CaminhoBanco(), true));
    if (tinha)
        qputenv("ISC_USER", antes);
    else
        qunsetenv("ISC_USER");
    EXPECT_EQ(conexao.OpenQuery("SELECT CURRENT_USER FROM RDB$DATABASE")->Field(0).AsString().trimmed(),
              QString::fromLatin1(ContaBanco));
}

// ---- Prepared statements ----------------------------------------------------

namespace {

class Preparado : public Tipos {
protected:
    // The row of ID 3 as the literal INSERT writes it, and the same values bound.
    void InserirLiteral()
    {
        banco.Exec("INSERT INTO T_TIPOS (ID, INTEIRO, GRANDE, VALOR, FATOR, REAL_, DATA, FIXO, TEXTO, INDICADOR) "
                   "VALUES (3, 0, 1234567890123, 0.29, 0.000000123, 2.5, '2024-02-29', '01', 'D''Ávila ? São', "
                   "NULL)");
    }
    void InserirPreparado(TDBUtils& conexao, int id)
    {
        using namespace Sql::Valor;
        conexao.ExecPrepared("INSERT INTO T_TIPOS (ID, INTEIRO, GRANDE, VALOR, FATOR, REAL_, DATA, FIXO, TEXTO, "
                             "INDICADOR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                             {Inteiro(id), Inteiro(0), Inteiro(1234567890123), Moeda(0.29), Decimal(0.000000123),
                              Decimal(2.5), Data(Datas::Codificar(2024, 2, 29)), Texto("01"),
                              Texto(QStringLiteral("D'Ávila ? São")), TextoOuNulo("  ")});
    }
    QStringList Valores(int id)
    {
        auto dados = banco.Conexao().OpenQuery(QStringLiteral(
            "SELECT INTEIRO, GRANDE, VALOR, FATOR, REAL_, DATA, FIXO, TEXTO, INDICADOR FROM T_TIPOS WHERE ID = %1").arg(id));
        QStringList valores;
        for (int i = 0; i < dados->Colunas().size(); ++i)
            valores << (dados->Field(i).IsNull() ? QStringLiteral("<nulo>") : dados->Field(i).Valor().toString());
        return valores;
    }
};

}  // namespace

TEST_F(Preparado, GravaOMesmoQueOLiteral)
{
    // A centavo that a double holds as 0.28999... is 0.29, a leading zero
    // stays, the quote, the mark inside the text and the accents arrive as typed.
    InserirLiteral();
    InserirPreparado(banco.Conexao(), 4);
    ASSERT_EQ(Valores(3).size(), 9);
    EXPECT_EQ(Valores(4), Valores(3));
    EXPECT_EQ(banco.Texto("SELECT '' || VALOR FROM T_TIPOS WHERE ID = 4"), "0.29");
    EXPECT_EQ(banco.Texto("SELECT TEXTO FROM T_TIPOS WHERE ID = 4"), QStringLiteral("D'Ávila ? São"));
}

TEST_F(Preparado, SegueATransacaoDoChamadorEPreparaUmaVezPorTransacao)
{
    TIbxUtils& con = banco.Conexao();
    // Outside a transaction: its own, committed.
    InserirPreparado(con, 10);
    EXPECT_FALSE(con.InTransaction());
    EXPECT_EQ(con.PreparadosGuardados(), 0) << "a statement belongs to the transaction it was prepared in";
    EXPECT_EQ(banco.NovaConexao()->OpenQuery("SELECT COUNT(*) FROM T_TIPOS WHERE ID = 10")->Field(0).AsInteger(), 1);

    // Inside one: the same text is prepared once, and undone with the rest.
    con.StartTransaction();
    for (int id = 11; id <= 13; ++id)
        InserirPreparado(con, id);
    auto lidos = con.OpenPrepared("SELECT COUNT(*) FROM T_TIPOS WHERE ID BETWEEN ? AND ?", {11, 13});
    EXPECT_EQ(lidos->Field(0).AsInteger(), 3);
    EXPECT_EQ(con.PreparadosGuardados(), 2);
    con.Rollback();
    EXPECT_EQ(con.PreparadosGuardados(), 0);
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) FROM T_TIPOS WHERE ID BETWEEN 11 AND 13"), 0);

    // The next transaction prepares it again (the old one would fail there).
    con.StartTransaction();
    InserirPreparado(con, 14);
    con.Commit();
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) FROM T_TIPOS WHERE ID = 14"), 1);
}

TEST_F(Preparado, FalhaLevantaENaoDeixaTransacaoNemComandoQuebrado)
{
    TIbxUtils& con = banco.Conexao();
    InserirPreparado(con, 20);
    // The same key again: refused, logged with its values, and nothing of its own left open.
    EXPECT_THROW(InserirPreparado(con, 20), EBancoDados);
    EXPECT_FALSE(con.InTransaction());
    const QString log = QDir(Sistema::PastaHost).filePath("LogErro.log");
    QFile arquivo(log);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(arquivo.readAll()).contains(QStringLiteral("VALUES (20, 0, 1234567890123")));
    // Inside the caller's transaction the failure leaves it to the caller, and the statement still runs.
    con.StartTransaction();
    EXPECT_THROW(InserirPreparado(con, 20), EBancoDados);
    EXPECT_TRUE(con.InTransaction());
    InserirPreparado(con, 21);
    con.Commit();
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) FROM T_TIPOS WHERE ID IN (20, 21)"), 2);
}

TEST_F(Preparado, LeComoAConsultaLiteral)
{
    auto literal = banco.Conexao().OpenQuery("SELECT FIXO, TEXTO, DATA, VALOR FROM T_TIPOS WHERE ID = 1");
    auto preparada =
        banco.Conexao().OpenPrepared("SELECT FIXO, TEXTO, DATA, VALOR FROM T_TIPOS WHERE ID = ?", {Sql::Valor::Inteiro(1)});
    ASSERT_EQ(preparada->RecordCount(), 1);
    EXPECT_EQ(preparada->Colunas(), literal->Colunas());
    for (int i = 0; i < literal->Colunas().size(); ++i)
        EXPECT_EQ(preparada->Field(i).Valor(), literal->Field(i).Valor()) << qPrintable(literal->Colunas().at(i));
    EXPECT_EQ(preparada->FieldByName("FIXO").AsString(), "AB   ") << "CHAR padded to its declared width";
}

TEST_F(LogSql, ComandoPreparadoRegistraOTextoComOsValores)
{
    CriarTabela(banco, "T_LOG", "ID INTEGER, NOME VARCHAR(20)");
    banco.Conexao().SetLogSQL(true);
    banco.Conexao().ExecPrepared("INSERT INTO T_LOG VALUES (?, ?)", {7, QStringLiteral("D'Ávila")});
    EXPECT_THROW(banco.Conexao().ExecPrepared("INSERT INTO T_NAO_EXISTE VALUES (?)", {8}), EBancoDados);
    const QString log = Log();
    EXPECT_TRUE(log.contains(QStringLiteral("INSERT INTO T_LOG VALUES (7, 'D''Ávila')\nSUCESSO"))) << qPrintable(log);
    EXPECT_TRUE(log.contains(QStringLiteral("INSERT INTO T_NAO_EXISTE VALUES (8)\nERRO"))) << qPrintable(log);
}

// What the literal functions write reads back as the value it stands for,
// and what is not one literal stays in the statement as written.
TEST(LiteraisSql, LidosDeVoltaComoValores)
{
    struct TCaso {
        QString Literal;
        QVariant Valor;  // invalid: not a value
        bool EhValor;
    };
    const QList<TCaso> casos = {
        {Sql::Nulo, QVariant(), true},
        {QStringLiteral("NULL"), QVariant(), true},
        {Sql::Inteiro(1234567890123), QVariant(qint64(1234567890123)), true},
        {Sql::Inteiro(-5), QVariant(qint64(-5)), true},
        {Sql::Moeda(0.29), QVariant(0.29), true},
        {Sql::Decimal(1.123456789), QVariant(1.123456789), true},
        {Sql::Texto(QStringLiteral("D'Ávila")), QVariant(QStringLiteral("D'Ávila")), true},
        {Sql::Texto(QString()), QVariant(QString(QLatin1String(""))), true},
        {Sql::Texto(QStringLiteral("01")), QVariant(QStringLiteral("01")), true},
        {Sql::Data(Datas::Codificar(2024, 2, 29)), QVariant(QDate(2024, 2, 29)), true},
        {Sql::Logico(true), QVariant(QStringLiteral("S")), true},
        // A moment, an expression, two texts joined: kept as written.
        {Sql::DataHora(Datas::Codificar(2024, 2, 29) + 0.5), QVariant(), false},
        {QStringLiteral("GEN_ID(GEN_X, 1)"), QVariant(), false},
        {QStringLiteral("'a' || 'b'"), QVariant(), false},
        {QStringLiteral("12345678901234567.5"), QVariant(), false},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Literal.toStdString());
        bool ok = false;
        const QVariant valor = Sql::ValorDoLiteral(c.Literal, &ok);
        EXPECT_EQ(ok, c.EhValor);
        if (c.EhValor) {
            EXPECT_EQ(valor, c.Valor);
            EXPECT_EQ(Sql::ComValores(QStringLiteral("?"), {valor}), c.Valor.isNull() ? Sql::Nulo : Sql::Literal(c.Valor));
        }
    }
    // A mark inside a quoted text is no mark.
    EXPECT_EQ(Sql::ComValores(QStringLiteral("SELECT '?' FROM T WHERE A = ? AND B = ?"), {1, QStringLiteral("x")}),
              QStringLiteral("SELECT '?' FROM T WHERE A = 1 AND B = 'x'"));
}

TEST_F(Preparado, ColunasPreparadasGravamOMesmoQueAsLiterais)
{
    Sql::TColunas colunas;
    colunas(QStringLiteral("ID"), Sql::Inteiro(30))(QStringLiteral("VALOR"), Sql::Moeda(1250.55))(
        QStringLiteral("DATA"), Sql::Data(Datas::Codificar(2015, 3, 2)))(QStringLiteral("TEXTO"),
                                                                         Sql::TextoOuNulo(QStringLiteral("O'Neil")))(
        QStringLiteral("MOMENTO"), Sql::DataHora(Datas::Codificar(2015, 3, 2) + 0.25))(QStringLiteral("FIXO"), Sql::Nulo);
    EXPECT_EQ(colunas.InsercaoPreparada("T_TIPOS"),
              "INSERT INTO T_TIPOS (ID, VALOR, DATA, TEXTO, MOMENTO, FIXO) VALUES (?, ?, ?, ?, '2015-03-02 06:00:00', ?)");
    banco.Conexao().ExecPrepared(colunas.InsercaoPreparada("T_TIPOS"), colunas.Valores());
    EXPECT_EQ(banco.Texto("SELECT ID || '|' || VALOR || '|' || DATA || '|' || TEXTO || '|' || MOMENTO "
                          "FROM T_TIPOS WHERE ID = 30"),
              "30|1250.55|2015-03-02|O'Neil|2015-03-02 06:00:00.0000");
    Sql::TColunas alteracao;
    alteracao(QStringLiteral("VALOR"), Sql::Moeda(7))(QStringLiteral("TEXTO"), Sql::Nulo);
    banco.Conexao().ExecPrepared(alteracao.AlteracaoPreparada("T_TIPOS", "ID = ?"), alteracao.Valores() << 30);
    EXPECT_EQ(banco.Texto("SELECT VALOR || '|' || COALESCE(TEXTO, 'nulo') FROM T_TIPOS WHERE ID = 30"), "7.00|nulo");
}

// A long run's memory of reference answers does not grow with its questions:
// a hostile file may ask as many different ones as it has lines.
TEST(ConexaoReferencias, RespostasGuardadasTemLimite)
{
    BancoTeste banco;
    TConexaoReferencias referencias(banco.Conexao());
    banco.Conexao().StartTransaction();
    for (int i = 0; i < TConexaoReferencias::LimiteRespostas + 50; ++i)
        referencias.OpenPrepared("SELECT CO_CBO FROM SFGTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO = ?",
                                 {QString::number(i).rightJustified(6, QLatin1Char('0'))});
    banco.Conexao().Commit();
    EXPECT_LE(referencias.Guardadas(), TConexaoReferencias::LimiteRespostas);
    EXPECT_GT(referencias.Guardadas(), 0);
    // A question asked again is answered from memory.
    const int acertos = referencias.Acertos();
    const QString cbo = QString::number(TConexaoReferencias::LimiteRespostas + 49).rightJustified(6, QLatin1Char('0'));
    referencias.OpenPrepared("SELECT CO_CBO FROM SFGTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO = ?", {cbo});
    EXPECT_EQ(referencias.Acertos(), acertos + 1);
}
