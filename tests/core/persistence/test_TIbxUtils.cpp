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
#include "ImpressaoQt.h"
#include "DonoDoBanco.h"
#include "unAcessoBanco.h"
#include "unErros.h"
#include "unSistema.h"
#include "unTransacao.h"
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
