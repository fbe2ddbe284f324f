// Start-up upgrades over databases made to look like older releases: the
// version row set back, the returned-file tables rebuilt in their older shape,
// and the occupations of the last step taken out of the code list.
#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "DonoDoBanco.h"
#include "ImpressaoQt.h"
#include "base/unErros.h"
#include "persistence/unAtualizacaoBanco.h"

namespace {

const QStringList CodigosNovos{"001115", "002212", "002239", "005135", "005136", "005143", "005153"};

// The returned-file tables before 2.0.2: narrower line numbers and key.
// With chaveLarga the older employer key also took the guide number, so two
// employer rows may share a line number, and the worker rows hung from the file.
QStringList FormaAntiga(bool chaveLarga)
{
    QStringList comandos{
        "DROP TABLE SFGTBG21_EMPREGADO_HMLGO",
        "DROP TABLE SFGTBG20_EMPRESA_HMLGO",
        "CREATE TABLE SFGTBG20_EMPRESA_HMLGO (NU_IDENTIFICADOR_ARQUIVO INTEGER NOT NULL, "
        "NU_LINHA_ARQUIVO_EMPRESA SMALLINT NOT NULL, NU_IDENTIFICADOR_GUIA BIGINT NOT NULL, "
        "NU_ESTABELECIMENTO BIGINT, NU_TIPO_INSCRICAO_EMPRESA INTEGER, NU_INSCRICAO_EMPRESA BIGINT, "
        "NO_RAZAO_SOCIAL VARCHAR(70), CO_MENSAGEM VARCHAR(10), DE_MENSAGEM VARCHAR(400))",
        "CREATE TABLE SFGTBG21_EMPREGADO_HMLGO (NU_IDENTIFICADOR_ARQUIVO INTEGER NOT NULL, "
        "NU_IDENTIFICADOR_GUIA BIGINT, NU_ESTABELECIMENTO BIGINT, NU_LINHA_ARQUIVO_EMPRESA SMALLINT NOT NULL, "
        "NU_PIS BIGINT, DT_ADMISSAO DATE, NU_CATEGORIA INTEGER, NU_EMPREGADO BIGINT, "
        "NU_LINHA_ARQUIVO_EMPREGADO SMALLINT NOT NULL, NO_EMPREGADO VARCHAR(70), CO_SAQUE VARCHAR(3), "
        "DT_VALIDADE_GUIA DATE, CO_HOMOLOGACAO_TIRVA CHAR(15), SG_BASE_DADOS VARCHAR(10), "
        "CO_MENSAGEM VARCHAR(10), DE_MENSAGEM VARCHAR(400), CO_MOVIMENTACAO VARCHAR(2), DT_MOVIMENTACAO DATE)",
        chaveLarga ? "ALTER TABLE SFGTBG20_EMPRESA_HMLGO ADD CONSTRAINT PK_SFGTBG20_EMPRESA_HMLGO "
                     "PRIMARY KEY (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA, NU_IDENTIFICADOR_GUIA)"
                   : "ALTER TABLE SFGTBG20_EMPRESA_HMLGO ADD CONSTRAINT PK_SFGTBG20_EMPRESA_HMLGO "
                     "PRIMARY KEY (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA)",
        "ALTER TABLE SFGTBG20_EMPRESA_HMLGO ADD CONSTRAINT FK_SFGTBG20_FK_SFGTBG_SFGTBG19 "
        "FOREIGN KEY (NU_IDENTIFICADOR_ARQUIVO) REFERENCES SFGTBG19_RESPONSAVEL_HMLGO (NU_IDENTIFICADOR_ARQUIVO) "
        "ON UPDATE CASCADE ON DELETE CASCADE",
        "ALTER TABLE SFGTBG21_EMPREGADO_HMLGO ADD CONSTRAINT PK_SFGTBG21_EMPREGADO_HMLGO "
        "PRIMARY KEY (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA, NU_LINHA_ARQUIVO_EMPREGADO)",
        chaveLarga ? "ALTER TABLE SFGTBG21_EMPREGADO_HMLGO ADD CONSTRAINT FK_SFGTBG21_FK_SFGTBG_SFGTBG20 "
                     "FOREIGN KEY (NU_IDENTIFICADOR_ARQUIVO) REFERENCES SFGTBG19_RESPONSAVEL_HMLGO "
                     "(NU_IDENTIFICADOR_ARQUIVO)"
                   : "ALTER TABLE SFGTBG21_EMPREGADO_HMLGO ADD CONSTRAINT FK_SFGTBG21_FK_SFGTBG_SFGTBG20 "
                     "FOREIGN KEY (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA) REFERENCES "
                     "SFGTBG20_EMPRESA_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA) "
                     "ON UPDATE CASCADE ON DELETE CASCADE",
        Conceder("ALL ON SFGTBG20_EMPRESA_HMLGO"),
        Conceder("ALL ON SFGTBG21_EMPREGADO_HMLGO"),
    };
    return comandos;
}

// The constraints the upgrades leave, as RestricoesHmlgo describes them.
const QStringList RestricoesNovas{
    "FK_SFGTBG20_FK_SFGTBG_SFGTBG19 FOREIGN KEY (NU_IDENTIFICADOR_ARQUIVO) -> PK_SFGTBG19_RESPONSAVEL_HMLGO "
    "CASCADE/CASCADE",
    "FK_SFGTBG21_FK_SFGTBG_SFGTBG20 FOREIGN KEY (NU_IDENTIFICADOR_ARQUIVO,NU_LINHA_ARQUIVO_EMPRESA) -> "
    "PK_SFGTBG20_EMPRESA_HMLGO CASCADE/CASCADE",
    "PK_SFGTBG20_EMPRESA_HMLGO PRIMARY KEY (NU_IDENTIFICADOR_ARQUIVO,NU_LINHA_ARQUIVO_EMPRESA)",
    "PK_SFGTBG21_EMPREGADO_HMLGO PRIMARY KEY (NU_IDENTIFICADOR_ARQUIVO,NU_LINHA_ARQUIVO_EMPRESA,"
    "NU_LINHA_ARQUIVO_EMPREGADO)",
};

// A private database and what the upgrade tests do to it and ask of it.
class BancoVersao {
public:
    TIbxUtils& con() { return banco.Conexao(); }

    // Owner work first, then the system's connection starts afresh, as at a start.
    void ComoDono(const QStringList& comandos)
    {
        con().Disconnect();
        ExecutarComoDono(banco, comandos);
        con().Connect();
    }
    // What an older release would have granted its account so its upgrades could run.
    void ContaPodeAlterarTabelas() { ComoDono({Conceder("ALTER ANY TABLE")}); }

    void Versao(const QString& versao, const QString& data = "2007-01-01")
    {
        banco.Exec(QStringLiteral("UPDATE SFGTBT22_PARAMETRO_SISTEMA SET CO_VERSAO_SISTEMA = '%1', "
                                  "DT_VERSAO_SISTEMA = '%2'").arg(versao, data));
    }
    // The code list as it was before 2.0.5.
    void OcupacoesAntigas()
    {
        banco.Exec("DELETE FROM SFGTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO IN ('" + CodigosNovos.join("','") + "')");
        banco.Exec("UPDATE SFGTBT05_OCUPACAO_NIVEL_4 SET DE_OCUPACAO = 'Fonoaudiologo' WHERE CO_CBO = '002238'");
    }
    // One returned file with an employer and a worker.
    void ArquivoDeOcorrencias()
    {
        banco.Exec("INSERT INTO SFGTBG19_RESPONSAVEL_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NO_RAZAO_SOCIAL) "
                   "VALUES (7, 'RESP')");
        banco.Exec("INSERT INTO SFGTBG20_EMPRESA_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA, "
                   "NU_IDENTIFICADOR_GUIA, NO_RAZAO_SOCIAL) VALUES (7, 2, 100, 'EMPRESA')");
        banco.Exec("INSERT INTO SFGTBG21_EMPREGADO_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA, "
                   "NU_LINHA_ARQUIVO_EMPREGADO, CO_HOMOLOGACAO_TIRVA, NO_EMPREGADO) "
                   "VALUES (7, 2, 3, 'ABC123', 'JOSE')");
    }

    void Iniciar() { TAtualizacaoBanco(con()).AplicarAtualizacoes(); }
    QString VersaoAtual() { return TAtualizacaoBanco(con()).VersaoAtual(); }
    QString DataVersao() { return banco.Texto("SELECT MAX(DT_VERSAO_SISTEMA) FROM SFGTBT22_PARAMETRO_SISTEMA"); }
    qint64 QuantasOcupacoesNovas()
    {
        return banco.Numero("SELECT COUNT(*) FROM SFGTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO IN ('"
                            + CodigosNovos.join("','") + "')");
    }
    QString Fonoaudiologos()
    {
        return banco.Texto("SELECT DE_OCUPACAO FROM SFGTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO = '002238'");
    }

    // The declared type of a column, as it would be written in DDL.
    QString Tipo(const QString& tabela, const QString& coluna)
    {
        auto d = con().OpenQuery(QStringLiteral(
            "SELECT F.RDB$FIELD_TYPE AS T, F.RDB$FIELD_SUB_TYPE AS S, F.RDB$FIELD_PRECISION AS P, "
            "F.RDB$FIELD_SCALE AS E, F.RDB$CHARACTER_LENGTH AS C FROM RDB$RELATION_FIELDS R "
            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
            "WHERE R.RDB$RELATION_NAME = '%1' AND R.RDB$FIELD_NAME = '%2'").arg(tabela, coluna));
        if (d->IsEmpty())
            return "?";
        const int tipo = d->FieldByName("T").AsInteger();
        if (d->FieldByName("S").AsInteger() == 1)
            return QStringLiteral("NUMERIC(%1,%2)").arg(d->FieldByName("P").AsInteger()).arg(-d->FieldByName("E").AsInteger());
        switch (tipo) {
        case 7: return "SMALLINT";
        case 8: return "INTEGER";
        case 16: return "BIGINT";
        case 14: return QStringLiteral("CHAR(%1)").arg(d->FieldByName("C").AsInteger());
        case 37: return QStringLiteral("VARCHAR(%1)").arg(d->FieldByName("C").AsInteger());
        }
        return QString::number(tipo);
    }
    QString TiposHmlgo()
    {
        return QStringList{Tipo("SFGTBG20_EMPRESA_HMLGO", "NU_LINHA_ARQUIVO_EMPRESA"),
                           Tipo("SFGTBG21_EMPREGADO_HMLGO", "NU_LINHA_ARQUIVO_EMPRESA"),
                           Tipo("SFGTBG21_EMPREGADO_HMLGO", "NU_LINHA_ARQUIVO_EMPREGADO"),
                           Tipo("SFGTBG21_EMPREGADO_HMLGO", "CO_HOMOLOGACAO_TIRVA")}
            .join(' ');
    }

    // Keys of the two lower returned-file tables: name, kind, columns in
    // order and, for a foreign key, the key it points at and its rules.
    QStringList RestricoesHmlgo()
    {
        auto d = con().OpenQuery(
            "SELECT TRIM(C.RDB$CONSTRAINT_NAME) AS NOME, TRIM(C.RDB$CONSTRAINT_TYPE) AS TIPO, "
            "TRIM(C.RDB$INDEX_NAME) AS INDICE, TRIM(R.RDB$CONST_NAME_UQ) AS ALVO, "
            "TRIM(R.RDB$UPDATE_RULE) AS AO_ALTERAR, TRIM(R.RDB$DELETE_RULE) AS AO_EXCLUIR "
            "FROM RDB$RELATION_CONSTRAINTS C LEFT JOIN RDB$REF_CONSTRAINTS R "
            "ON R.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME "
            "WHERE C.RDB$RELATION_NAME IN ('SFGTBG20_EMPRESA_HMLGO', 'SFGTBG21_EMPREGADO_HMLGO') "
            "AND C.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'FOREIGN KEY') ORDER BY 1");
        QStringList lista;
        for (; !d->Eof(); d->Next()) {
            auto colunas = con().OpenQuery(
                QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) AS C FROM RDB$INDEX_SEGMENTS "
                               "WHERE RDB$INDEX_NAME = '%1' ORDER BY RDB$FIELD_POSITION")
                    .arg(d->FieldByName("INDICE").AsString()));
            QStringList nomes;
            for (; !colunas->Eof(); colunas->Next())
                nomes << colunas->FieldByName("C").AsString();
            QString texto = d->FieldByName("NOME").AsString() + ' ' + d->FieldByName("TIPO").AsString() + " ("
                            + nomes.join(',') + ')';
            if (!d->FieldByName("ALVO").IsNull())
                texto += " -> " + d->FieldByName("ALVO").AsString() + ' ' + d->FieldByName("AO_ALTERAR").AsString()
                         + '/' + d->FieldByName("AO_EXCLUIR").AsString();
            lista << texto;
        }
        return lista;
    }

    BancoTeste banco;
};

class Atualizacao : public ::testing::Test, public BancoVersao {};

QString Homologacao(int largura)
{
    return QStringLiteral("ABC123").leftJustified(largura) + QStringLiteral("|JOSE");
}

}  // namespace

// One start over the older shape, from every version: each step runs only
// inside its own range, and a database passes through all the later steps.
TEST(AtualizacaoPorVersao, CadaPassoSoNaSuaFaixa)
{
    const QString tiposAntigos = "SMALLINT SMALLINT SMALLINT CHAR(15)";
    const QString tiposNovos = "NUMERIC(5,0) NUMERIC(5,0) NUMERIC(5,0) CHAR(23)";
    struct Caso {
        QString inicial;
        QString final_;
        QString data;
        QString tipos;        // after the start
        qint64 ocupacoes;     // of the seven added in the last step
    };
    const Caso casos[] = {
        {"2.0.0", "2.0.5", "13/11/2017", tiposNovos, 7},
        {"2.0.1", "2.0.5", "13/11/2017", tiposNovos, 7},
        {"2.0.2", "2.0.5", "13/11/2017", "SMALLINT SMALLINT SMALLINT CHAR(23)", 7},
        {"2.0.3", "2.0.5", "13/11/2017", tiposAntigos, 7},
        {" 2.0.4 ", "2.0.5", "13/11/2017", tiposAntigos, 7},
        {"2.0.5", "2.0.5", "01/01/2007", tiposAntigos, 0},
        {"2.0.7", "2.0.7", "01/01/2007", tiposAntigos, 0},
        {"1.9.9", "1.9.9", "01/01/2007", tiposAntigos, 0},
        {"2.0", "2.0", "01/01/2007", tiposAntigos, 0},
        // Later versions, whatever their text order: never touched.
        {"2.0.10", "2.0.10", "01/01/2007", tiposAntigos, 0},
        {"9.9.9", "9.9.9", "01/01/2007", tiposAntigos, 0},
        {"10.0.0", "10.0.0", "01/01/2007", tiposAntigos, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(qPrintable("version '" + caso.inicial + "'"));
        BancoVersao t;
        t.ComoDono(FormaAntiga(false) << Conceder("ALTER ANY TABLE"));
        t.Versao(caso.inicial);
        t.OcupacoesAntigas();
        t.ArquivoDeOcorrencias();

        t.Iniciar();

        EXPECT_FALSE(t.con().InTransaction());
        EXPECT_EQ(t.VersaoAtual(), caso.final_);
        EXPECT_EQ(t.DataVersao(), caso.data);
        EXPECT_EQ(t.TiposHmlgo(), caso.tipos);
        EXPECT_EQ(t.RestricoesHmlgo(), RestricoesNovas) << qPrintable(t.RestricoesHmlgo().join('\n'));
        EXPECT_EQ(t.QuantasOcupacoesNovas(), caso.ocupacoes);
        EXPECT_EQ(t.Fonoaudiologos(), caso.ocupacoes ? "Fonoaudiologos" : "Fonoaudiologo");
        // The rows of the returned file went through unchanged.
        EXPECT_EQ(t.banco.Texto("SELECT CO_HOMOLOGACAO_TIRVA || '|' || NO_EMPREGADO FROM SFGTBG21_EMPREGADO_HMLGO "
                                "WHERE NU_LINHA_ARQUIVO_EMPRESA = 2 AND NU_LINHA_ARQUIVO_EMPREGADO = 3"),
                  Homologacao(caso.tipos.endsWith("CHAR(23)") ? 23 : 15));
    }
}

TEST_F(Atualizacao, TabelasNovasDepoisDe200ApagamEmCascata)
{
    ComoDono(FormaAntiga(false) << Conceder("ALTER ANY TABLE"));
    Versao("2.0.0");
    OcupacoesAntigas();
    ArquivoDeOcorrencias();
    Iniciar();
    ASSERT_EQ(VersaoAtual(), "2.0.5");

    // A line number beyond the older type now fits.
    banco.Exec("INSERT INTO SFGTBG20_EMPRESA_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA, "
               "NU_IDENTIFICADOR_GUIA) VALUES (7, 99999, 1)");
    banco.Exec("INSERT INTO SFGTBG21_EMPREGADO_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA, "
               "NU_LINHA_ARQUIVO_EMPREGADO, CO_HOMOLOGACAO_TIRVA) VALUES (7, 99999, 99999, '12345678901234567890123')");
    EXPECT_THROW(banco.Exec("INSERT INTO SFGTBG21_EMPREGADO_HMLGO (NU_IDENTIFICADOR_ARQUIVO, "
                            "NU_LINHA_ARQUIVO_EMPRESA, NU_LINHA_ARQUIVO_EMPREGADO) VALUES (7, 5, 1)"),
                 EBancoDados) << "a worker needs its employer line";
    banco.Exec("DELETE FROM SFGTBG19_RESPONSAVEL_HMLGO WHERE NU_IDENTIFICADOR_ARQUIVO = 7");
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) FROM SFGTBG20_EMPRESA_HMLGO"), 0);
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) FROM SFGTBG21_EMPREGADO_HMLGO"), 0);
}

// The shipped tables already have the new keys, and the system's own account
// may not alter tables: the first statement of step 1 fails, and the version
// still ends at 2.0.5 after the same start with the keys as they were.
TEST_F(Atualizacao, De200ComAsChavesNovasESemDireitoDeAlterar)
{
    Versao("2.0.0");
    OcupacoesAntigas();
    const QStringList antes = RestricoesHmlgo();
    const QString tiposAntes = TiposHmlgo();
    ASSERT_EQ(antes, RestricoesNovas);

    Iniciar();

    EXPECT_EQ(VersaoAtual(), "2.0.5");
    EXPECT_EQ(RestricoesHmlgo(), antes);
    EXPECT_EQ(TiposHmlgo(), tiposAntes);
    EXPECT_EQ(QuantasOcupacoesNovas(), 7);
    EXPECT_FALSE(con().InTransaction());
}

TEST_F(Atualizacao, De200ComAsChavesNovasEComDireitoDeAlterarRefazAsChaves)
{
    ContaPodeAlterarTabelas();
    Versao("2.0.0");
    OcupacoesAntigas();
    ArquivoDeOcorrencias();
    Iniciar();
    EXPECT_EQ(VersaoAtual(), "2.0.5");
    EXPECT_EQ(RestricoesHmlgo(), RestricoesNovas);
    EXPECT_EQ(TiposHmlgo(), "NUMERIC(5,0) NUMERIC(5,0) NUMERIC(5,0) CHAR(23)");
    EXPECT_EQ(QuantasOcupacoesNovas(), 7);
}

// The new employer key is refused when it is checked, at commit, because two
// employer rows share a line: step 1 stops there for good (its version is
// already committed), and the later steps still run in the same start.
TEST_F(Atualizacao, FalhaNoPasso1ParaOPassoEOsSeguintesRodam)
{
    ComoDono(FormaAntiga(true) << Conceder("ALTER ANY TABLE"));
    Versao("2.0.0");
    OcupacoesAntigas();
    ArquivoDeOcorrencias();
    banco.Exec("INSERT INTO SFGTBG20_EMPRESA_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA, "
               "NU_IDENTIFICADOR_GUIA, NO_RAZAO_SOCIAL) VALUES (7, 2, 200, 'OUTRA GUIA')");

    Iniciar();

    EXPECT_FALSE(con().InTransaction());
    EXPECT_EQ(VersaoAtual(), "2.0.5");
    EXPECT_EQ(QuantasOcupacoesNovas(), 7);
    EXPECT_EQ(TiposHmlgo(), "NUMERIC(5,0) NUMERIC(5,0) NUMERIC(5,0) CHAR(23)");
    EXPECT_TRUE(RestricoesHmlgo().isEmpty()) << "the keys after the refused one are not added";
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) FROM SFGTBG20_EMPRESA_HMLGO"), 2);

    // Nothing is retried at the next start.
    Iniciar();
    EXPECT_TRUE(RestricoesHmlgo().isEmpty());

    // Nothing of the refused statement lingers: once the duplicate is gone the
    // same key goes in.
    banco.Exec("DELETE FROM SFGTBG20_EMPRESA_HMLGO WHERE NU_IDENTIFICADOR_GUIA = 200");
    EXPECT_NO_THROW(banco.Exec("ALTER TABLE SFGTBG20_EMPRESA_HMLGO ADD CONSTRAINT PK_SFGTBG20_EMPRESA_HMLGO "
                               "PRIMARY KEY (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA)"));
}

// Step 3 is all or nothing: an occupation already present makes the whole
// step roll back, and it is tried again at every start until it goes through.
TEST_F(Atualizacao, Passo3TudoOuNada)
{
    Versao("2.0.3");
    OcupacoesAntigas();
    banco.Exec("INSERT INTO SFGTBT05_OCUPACAO_NIVEL_4 VALUES ('001115', 'Gestores')");

    Iniciar();
    EXPECT_EQ(VersaoAtual(), "2.0.3");
    EXPECT_EQ(DataVersao(), "01/01/2007");
    EXPECT_EQ(QuantasOcupacoesNovas(), 1);
    EXPECT_EQ(Fonoaudiologos(), "Fonoaudiologo");
    EXPECT_FALSE(con().InTransaction());

    Iniciar();
    EXPECT_EQ(VersaoAtual(), "2.0.3");

    banco.Exec("DELETE FROM SFGTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO = '001115'");
    Iniciar();
    EXPECT_EQ(VersaoAtual(), "2.0.5");
    EXPECT_EQ(QuantasOcupacoesNovas(), 7);
    EXPECT_EQ(banco.Texto("SELECT DE_OCUPACAO FROM SFGTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO = '005136'"),
              "Churrasqueiros, pizzaiolos e sushimen");
}

TEST_F(Atualizacao, De200ComOcupacaoExistenteParaEm203)
{
    Versao("2.0.0");
    OcupacoesAntigas();
    banco.Exec("INSERT INTO SFGTBT05_OCUPACAO_NIVEL_4 VALUES ('001115', 'Gestores')");
    Iniciar();
    EXPECT_EQ(VersaoAtual(), "2.0.3");
    EXPECT_EQ(DataVersao(), "01/03/2008");
    EXPECT_EQ(QuantasOcupacoesNovas(), 1);
}

// The version is the row with the latest date; the upgrade rewrites every row.
TEST_F(Atualizacao, VersaoDaLinhaMaisRecenteETodasAsLinhasAvancam)
{
    Versao("2.0.3", "2010-05-05");
    banco.Exec("INSERT INTO SFGTBT22_PARAMETRO_SISTEMA VALUES ('2.0.1', '2009-01-01')");
    banco.Exec("INSERT INTO SFGTBT22_PARAMETRO_SISTEMA VALUES ('2.0.0', '2001-01-01')");
    EXPECT_EQ(VersaoAtual(), "2.0.3");
    OcupacoesAntigas();

    Iniciar();
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) FROM SFGTBT22_PARAMETRO_SISTEMA WHERE CO_VERSAO_SISTEMA = '2.0.5' "
                           "AND DT_VERSAO_SISTEMA = '2017-11-13'"),
              3);
}

TEST_F(Atualizacao, SemLinhaDeVersaoNadaAcontece)
{
    banco.Exec("DELETE FROM SFGTBT22_PARAMETRO_SISTEMA");
    OcupacoesAntigas();
    EXPECT_EQ(VersaoAtual(), "");
    EXPECT_NO_THROW(Iniciar());
    EXPECT_EQ(QuantasOcupacoesNovas(), 0);
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) FROM SFGTBT22_PARAMETRO_SISTEMA"), 0);
}

// The upgrades own their transactions: with one of the caller's open they
// change nothing and leave the caller's work to the caller.
TEST_F(Atualizacao, ComTransacaoDoChamadorAbertaNadaMuda)
{
    Versao("2.0.3");
    OcupacoesAntigas();
    con().StartTransaction();
    banco.Exec("UPDATE SFGTBT05_OCUPACAO_NIVEL_4 SET DE_OCUPACAO = 'do chamador' WHERE CO_CBO = '002238'");
    Iniciar();
    ASSERT_TRUE(con().InTransaction());
    EXPECT_EQ(Fonoaudiologos(), "do chamador");
    con().Rollback();
    EXPECT_EQ(VersaoAtual(), "2.0.3");
    EXPECT_EQ(QuantasOcupacoesNovas(), 0);
    EXPECT_EQ(Fonoaudiologos(), "Fonoaudiologo");
}
