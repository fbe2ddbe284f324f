// The shipped database: what the template built from db/*.sql must hold
// before the system ever runs. Every test works on a private copy, connected
// as the system's own account, so missing grants fail here too.

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>
#include <map>
#include <set>
#include <vector>

#include "BancoTeste.h"
#include "base/unErros.h"
#include "base/unUtilitarios.h"
#include "persistence/unSqlLiteral.h"
#include "unPrograma.h"

namespace {

// Tables whose rows are user data, in the order the backup handles them.
const QStringList TabelasDoBackup = {
    "SFGTBG02_EMPRESA",               "SFGTBG01_ABERTURA_RECOLHIMENTO",  "SFGTBG03_EMPREGADO",
    "SFGTBG04_VINCULO_EMPREGATICIO",  "SFGTBG06_INFORMACAO_RESCISAO",    "SFGTBG05_ALTERACAO_CADASTRAL",
    "SFGTBG07_COMPLEMENTO_SALDO",     "SFGTBG10_CONTA_EMPREGADO_FGTS",   "SFGTBG08_GUIA_TOTALIZADORA",
    "SFGTBG09_GUIA_INDIVIDUAL",       "SFGTBG13_PROTOCOLO",              "SFGTBG15_ENVIO_EMPRESA",
    "SFGTBG16_ENVIO_EMPREGADO",       "SFGTBG14_OCORRENCIA_GUIA",        "SFGTBG18_INCONSISTENCIA_ARQUIVO",
    "SFGTBT15_DIA_UTIL",              "SFGTBT16_INDICE_GUIA_RESCISORIA", "SFGTBT17_INDICE_SIMPLIFICADO",
    "SFGTBT18_INDICE_PRORATA",        "SFGTBG22_EMPREGADO_CNSGTRA",      "SFGTBG30_REPOSICAO_VAGA",
    "SFGTBG19_RESPONSAVEL_HMLGO",     "SFGTBG20_EMPRESA_HMLGO",          "SFGTBG21_EMPREGADO_HMLGO",
};

struct Coluna {
    QString nome;
    int tipo;  // RDB$FIELD_TYPE
    bool obrigatoria;
};

std::vector<Coluna> Colunas(BancoTeste& banco, const QString& tabela)
{
    auto dados = banco.Conexao().OpenQuery(QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_NAME) AS NOME, F.RDB$FIELD_TYPE AS TIPO, "
        "COALESCE(RF.RDB$NULL_FLAG, 0) AS OBRIGATORIA "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = '%1' ORDER BY RF.RDB$FIELD_POSITION").arg(tabela));
    std::vector<Coluna> colunas;
    for (dados->First(); !dados->Eof(); dados->Next())
        colunas.push_back({dados->FieldByName("NOME").AsString(), dados->FieldByName("TIPO").AsInteger(),
                           dados->FieldByName("OBRIGATORIA").AsInteger() == 1});
    return colunas;
}

// A literal every column type accepts; 1 in every number keeps the returned-file
// rows pointing at each other (file 1, employer line 1). The date lies before
// the shipped calendar, so no shipped row matches it.
QString ValorDeTeste(int tipo)
{
    switch (tipo) {
    case 12: return QStringLiteral("'1999-12-31'");           // DATE
    case 35: return QStringLiteral("'1999-12-31 10:20:30'");  // TIMESTAMP
    default: return QStringLiteral("'1'");
    }
}

// The NOT NULL columns, or the first column of a table that has none.
std::vector<Coluna> ColunasPreenchidas(BancoTeste& banco, const QString& tabela)
{
    const auto todas = Colunas(banco, tabela);
    std::vector<Coluna> escolhidas;
    for (const Coluna& coluna : todas)
        if (coluna.obrigatoria)
            escolhidas.push_back(coluna);
    if (escolhidas.empty() && !todas.empty())
        escolhidas.push_back(todas.front());
    return escolhidas;
}

QString Filtro(const std::vector<Coluna>& colunas)
{
    QStringList partes;
    for (const Coluna& coluna : colunas)
        partes << coluna.nome + QStringLiteral(" = ") + ValorDeTeste(coluna.tipo);
    return partes.join(QStringLiteral(" AND "));
}

QStringList ChavePrimaria(BancoTeste& banco, const QString& tabela)
{
    auto dados = banco.Conexao().OpenQuery(QStringLiteral(
        "SELECT TRIM(S.RDB$FIELD_NAME) AS COLUNA FROM RDB$RELATION_CONSTRAINTS RC "
        "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
        "WHERE RC.RDB$RELATION_NAME = '%1' AND RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
        "ORDER BY S.RDB$FIELD_POSITION").arg(tabela));
    QStringList colunas;
    for (dados->First(); !dados->Eof(); dados->Next())
        colunas << dados->FieldByName("COLUNA").AsString();
    return colunas;
}

}  // namespace

TEST(BancoModelo, SistemaGravaEApagaEmCadaTabelaDoBackup)
{
    BancoTeste banco;
    banco.Conexao().StartTransaction();
    for (const QString& tabela : TabelasDoBackup) {
        SCOPED_TRACE(tabela.toStdString());
        const auto colunas = ColunasPreenchidas(banco, tabela);
        ASSERT_FALSE(colunas.empty()) << "table missing";
        QStringList nomes, valores;
        for (const Coluna& coluna : colunas) {
            nomes << coluna.nome;
            valores << ValorDeTeste(coluna.tipo);
        }
        EXPECT_NO_THROW(banco.Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(tabela, nomes.join(", "), valores.join(", "))));
        EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabela, Filtro(colunas))), 1);
    }
    // Children first: the returned-file rows are tied by foreign keys.
    for (auto it = TabelasDoBackup.crbegin(); it != TabelasDoBackup.crend(); ++it) {
        SCOPED_TRACE(it->toStdString());
        const auto colunas = ColunasPreenchidas(banco, *it);
        EXPECT_NO_THROW(banco.Exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(*it, Filtro(colunas))));
        EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(*it, Filtro(colunas))), 0);
    }
    banco.Conexao().Commit();
}

TEST(BancoModelo, GeradoresAvancamParaOSistema)
{
    BancoTeste banco;
    for (const char* gerador : {"GEN_SFGTBG18_ARQUIVO_ID", "S_SFGTBG19_RESPONSAVEL_HMLGO"}) {
        SCOPED_TRACE(gerador);
        const QString sql = QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(gerador);
        const qint64 primeiro = banco.Numero(sql);
        EXPECT_EQ(banco.Numero(sql), primeiro + 1);
    }
}

TEST(BancoModelo, ChavesDeCadaTabela)
{
    const std::map<QString, QStringList> esperadas = {
        {"SFGTBG02_EMPRESA", {"NU_TIPO_INSO_EMPRA", "NU_INSCRICAO"}},
        {"SFGTBG03_EMPREGADO", {"NU_PIS"}},
        {"SFGTBG04_VINCULO_EMPREGATICIO",
         {"NU_TIPO_INSO_EMPRA", "NU_INSCRICAO", "NU_PIS", "NU_CATEGORIA", "DT_ADMISSAO_VINCULO"}},
        {"SFGTBG05_ALTERACAO_CADASTRAL",
         {"NU_TIPO_INSO_EMPRA", "NU_INSCRICAO", "NU_PIS", "NU_CATEGORIA", "DT_ADMISSAO_VINCULO",
          "NU_TIPO_ALTERACAO", "NU_EMPREGADO_TIRVA_ALT_CDSTL"}},
        {"SFGTBG06_INFORMACAO_RESCISAO",
         {"NU_TIPO_INSO_EMPRA", "NU_INSCRICAO", "NU_PIS", "NU_CATEGORIA", "DT_ADMISSAO_VINCULO"}},
        {"SFGTBG07_COMPLEMENTO_SALDO",
         {"NU_TIPO_INSO_EMPRA", "NU_INSCRICAO", "NU_PIS", "NU_CATEGORIA", "DT_ADMISSAO_VINCULO",
          "NU_COMPLEMENTO", "AA_COMPETENCIA", "MM_COMPETENCIA"}},
        {"SFGTBG08_GUIA_TOTALIZADORA", {"CO_BARRAS"}},
        {"SFGTBG09_GUIA_INDIVIDUAL", {"CO_BARRAS", "NU_PIS_GUIA", "DT_ADMISSAO_GUIA", "NU_CATEGORIA_GUIA"}},
        {"SFGTBG10_CONTA_EMPREGADO_FGTS",
         {"NU_TIPO_INSO_EMPRA", "NU_INSCRICAO", "NU_PIS", "NU_CATEGORIA", "DT_ADMISSAO_VINCULO",
          "NU_EMPREGADO_TIRVA"}},
        {"SFGTBG13_PROTOCOLO", {"CO_PROTOCOLO", "DT_ENVIO_PROTOCOLO"}},
        {"SFGTBG14_OCORRENCIA_GUIA", {"CO_PROTOCOLO", "DT_ENVIO_PROTOCOLO", "NU_LINHA"}},
        {"SFGTBG15_ENVIO_EMPRESA",
         {"CO_PROTOCOLO", "DT_ENVIO_PROTOCOLO", "NU_TIPO_INSCRICAO_ENVIO", "NU_INSCRICAO_ENVIO",
          "NU_ENVIO_EMPRESA"}},
        {"SFGTBG16_ENVIO_EMPREGADO",
         {"CO_PROTOCOLO", "DT_ENVIO_PROTOCOLO", "NU_TIPO_INSCRICAO_ENVIO", "NU_INSCRICAO_ENVIO",
          "NU_PIS_ENVIO", "NU_CATEGORIA_ENVIO", "DT_ADMISSAO_ENVIO"}},
        {"SFGTBG18_INCONSISTENCIA_ARQUIVO", {"NU_INCONSISTENCIA"}},
        {"SFGTBG19_RESPONSAVEL_HMLGO", {"NU_IDENTIFICADOR_ARQUIVO"}},
        {"SFGTBG20_EMPRESA_HMLGO", {"NU_IDENTIFICADOR_ARQUIVO", "NU_LINHA_ARQUIVO_EMPRESA"}},
        {"SFGTBG21_EMPREGADO_HMLGO",
         {"NU_IDENTIFICADOR_ARQUIVO", "NU_LINHA_ARQUIVO_EMPRESA", "NU_LINHA_ARQUIVO_EMPREGADO"}},
        {"SFGTBG22_EMPREGADO_CNSGTRA",
         {"NU_TIPO_INSO_EMPRA", "NU_INSCRICAO", "NU_PIS", "NU_CATEGORIA", "DT_ADMISSAO_VINCULO",
          "CO_INSTITUICAO_CNSGTRA", "NU_CONTRATO"}},
        {"SFGTBG30_REPOSICAO_VAGA",
         {"NU_TIPO_INSO_EMPRA", "NU_INSCRICAO", "NU_PIS", "NU_CATEGORIA", "DT_ADMISSAO_VINCULO",
          "NU_REPOSICAO_VAGA"}},
    };
    BancoTeste banco;
    for (const auto& [tabela, colunas] : esperadas)
        EXPECT_EQ(ChavePrimaria(banco, tabela), colunas) << tabela.toStdString();
}

// The start-up upgrades drop and re-add these constraints by name.
TEST(BancoModelo, ArquivoDeOcorrenciasApagaEmCascata)
{
    BancoTeste banco;
    EXPECT_EQ(banco.Numero(
                  "SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME IN "
                  "('PK_SFGTBG20_EMPRESA_HMLGO', 'FK_SFGTBG20_FK_SFGTBG_SFGTBG19', "
                  "'PK_SFGTBG21_EMPREGADO_HMLGO', 'FK_SFGTBG21_FK_SFGTBG_SFGTBG20')"),
              4);
    EXPECT_EQ(banco.Texto("SELECT TRIM(RDB$UPDATE_RULE) || '/' || TRIM(RDB$DELETE_RULE) FROM RDB$REF_CONSTRAINTS "
                          "WHERE RDB$CONSTRAINT_NAME = 'FK_SFGTBG21_FK_SFGTBG_SFGTBG20'"),
              "CASCADE/CASCADE");

    banco.Exec("INSERT INTO SFGTBG19_RESPONSAVEL_HMLGO (NU_IDENTIFICADOR_ARQUIVO, IC_ESTADO_HMLGO) VALUES (7, '1')");
    banco.Exec("INSERT INTO SFGTBG20_EMPRESA_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA) VALUES (7, 2)");
    banco.Exec("INSERT INTO SFGTBG21_EMPREGADO_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA, "
               "NU_LINHA_ARQUIVO_EMPREGADO, CO_HOMOLOGACAO_TIRVA) VALUES (7, 2, 3, '1234567890123456789012')");
    // An employer line of a file that does not exist is refused.
    EXPECT_THROW(banco.Exec("INSERT INTO SFGTBG20_EMPRESA_HMLGO (NU_IDENTIFICADOR_ARQUIVO, "
                            "NU_LINHA_ARQUIVO_EMPRESA) VALUES (8, 2)"),
                 EBancoDados);

    banco.Exec("DELETE FROM SFGTBG19_RESPONSAVEL_HMLGO WHERE NU_IDENTIFICADOR_ARQUIVO = '7'");
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) FROM SFGTBG20_EMPRESA_HMLGO"), 0);
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) FROM SFGTBG21_EMPREGADO_HMLGO"), 0);
}

// A link may carry several loan contracts, and a resend request several guides
// of one employer; a repeated link is still refused.
TEST(BancoModelo, ChavesAceitamVariasLinhasDoMesmoVinculoOuEmpresa)
{
    BancoTeste banco;
    const QString vinculo = "1, 11222333000181, 12345678900, 1, '2010-03-01'";
    banco.Exec("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
               "NU_CATEGORIA, DT_ADMISSAO_VINCULO) VALUES (" + vinculo + ")");
    EXPECT_THROW(banco.Exec("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                            "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO) VALUES (" + vinculo + ")"),
                 EBancoDados);

    for (const char* contrato : {"'CT-1'", "'CT-2'"})
        banco.Exec("INSERT INTO SFGTBG22_EMPREGADO_CNSGTRA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                   "DT_ADMISSAO_VINCULO, CO_INSTITUICAO_CNSGTRA, NU_CONTRATO, DT_NU_CONTRATO) VALUES (" + vinculo +
                   ", '00001', " + contrato + ", '2019-05-01')");
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) FROM SFGTBG22_EMPREGADO_CNSGTRA"), 2);

    for (int guia = 1; guia <= 2; ++guia)
        banco.Exec(QStringLiteral("INSERT INTO SFGTBG15_ENVIO_EMPRESA (CO_BARRAS_ENVIO_EMPRESA, "
                                  "NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, "
                                  "DT_RECOLHIMENTO_ENVIO_EMPRESA, NU_ENVIO_EMPRESA) VALUES ('%1', 1, "
                                  "11222333000181, '12345620240102', '2024-01-02 10:20:30', '2024-01-15', %2)")
                       .arg(QString(48, QChar('0' + guia)))
                       .arg(guia));
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) FROM SFGTBG15_ENVIO_EMPRESA"), 2);
}

TEST(BancoModelo, VersaoDoEsquema)
{
    BancoTeste banco;
    auto dados = banco.Conexao().OpenQuery(
        "SELECT CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA FROM SFGTBT22_PARAMETRO_SISTEMA ORDER BY DT_VERSAO_SISTEMA DESC");
    ASSERT_FALSE(dados->IsEmpty());
    EXPECT_EQ(dados->FieldByName("CO_VERSAO_SISTEMA").AsString().trimmed(), QLatin1String(VersaoPrograma));
    EXPECT_FALSE(dados->FieldByName("DT_VERSAO_SISTEMA").IsNull());
}

TEST(BancoModelo, CalendarioDeDiasUteis)
{
    BancoTeste banco;
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) FROM SFGTBT15_DIA_UTIL WHERE EXTRACT(WEEKDAY FROM DT_UTIL) IN (0, 6)"), 0);
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) - COUNT(DISTINCT DT_UTIL) FROM SFGTBT15_DIA_UTIL"), 0);
    EXPECT_EQ(banco.Texto("SELECT MIN(DT_UTIL) FROM SFGTBT15_DIA_UTIL"), "03/01/2000");
    EXPECT_EQ(banco.Texto("SELECT MAX(DT_UTIL) FROM SFGTBT15_DIA_UTIL"), "31/12/2035");
    // 262 weekdays in 2024, nine of them national holidays.
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) FROM SFGTBT15_DIA_UTIL WHERE EXTRACT(YEAR FROM DT_UTIL) = 2024"), 253);

    const std::vector<std::pair<const char*, bool>> dias = {
        {"2024-01-01", false},  // Confraternização
        {"2024-02-12", false},  // Carnaval, segunda
        {"2024-02-13", false},  // Carnaval, terça
        {"2024-02-14", true},   // Quarta-feira de Cinzas
        {"2024-03-29", false},  // Sexta-feira Santa
        {"2024-05-30", false},  // Corpus Christi
        {"2024-11-20", false},  // Consciência Negra, feriado nacional desde 2024
        {"2023-11-20", true},   // a Monday, still a business day
        {"2025-12-25", false},  // Natal
        {"2035-02-06", false},  // Carnaval, terça (Easter on 8 April)
        {"2000-04-21", false},  // Tiradentes on a Friday
        {"2015-03-06", true},   // the calculation examples rely on ordinary weekdays
        {"2015-03-12", true},
    };
    for (const auto& [dia, util] : dias)
        EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBT15_DIA_UTIL WHERE DT_UTIL = '%1'").arg(dia)),
                  util ? 1 : 0)
            << dia;
}

TEST(BancoModelo, ListasDeReferencia)
{
    BancoTeste banco;
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) FROM SFGTBT08_UNIDADE_FEDERACAO"), 27);
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) FROM SFGTBT08_UNIDADE_FEDERACAO WHERE SG_UF IN ('DF', 'SP', 'TO')"), 3);

    // Only the director category has no work card.
    auto categorias = banco.Conexao().OpenQuery(
        "SELECT NU_CATEGORIA, IC_CTPS FROM SFGTBT04_CATEGORIA_EMPREGADO ORDER BY NU_CATEGORIA");
    QStringList lidas;
    for (categorias->First(); !categorias->Eof(); categorias->Next())
        lidas << categorias->FieldByName("NU_CATEGORIA").AsString() + categorias->FieldByName("IC_CTPS").AsString();
    EXPECT_EQ(lidas, QStringList({"1S", "3S", "4S", "5N", "6S", "7S"}));

    // The senders find their file kind by description.
    for (const char* descricao : {"Solicitação de Saldo Rescisório",
                                  "Solicitação de Reenvio de Arquivo Processado na TIRVA"})
        EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBT12_TIPO_ARQUIVO WHERE DE_ARQUIVO = %1")
                                   .arg(Sql::TextoOuNulo(QString::fromUtf8(descricao)))),
                  1)
            << descricao;

    // Every allowed combination names a reason, a movement and a category that exist.
    EXPECT_GT(banco.Numero("SELECT COUNT(*) FROM SFGTBT23_SAQUE_MVMNO_CATEGORIA"), 0);
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) FROM SFGTBT23_SAQUE_MVMNO_CATEGORIA C "
                           "LEFT JOIN SFGTBT06_MOTIVO_SAQUE S ON S.CO_SAQUE = C.CO_SAQUE "
                           "LEFT JOIN SFGTBT07_TIPO_MOVIMENTACAO M ON M.CO_MOVIMENTACAO = C.CO_MOVIMENTACAO "
                           "LEFT JOIN SFGTBT04_CATEGORIA_EMPREGADO K ON K.NU_CATEGORIA = C.NU_CATEGORIA "
                           "WHERE S.CO_SAQUE IS NULL OR M.CO_MOVIMENTACAO IS NULL OR K.NU_CATEGORIA IS NULL"),
              0);
    // An agreed termination withdraws with 07; a domestic dismissal is I4 only.
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) FROM SFGTBT23_SAQUE_MVMNO_CATEGORIA "
                           "WHERE CO_MOVIMENTACAO IN ('I5', 'I6') AND CO_SAQUE <> '07'"),
              0);
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) FROM SFGTBT23_SAQUE_MVMNO_CATEGORIA "
                           "WHERE CO_MOVIMENTACAO = 'I1' AND NU_CATEGORIA = 6"),
              0);

    // The 2.0.5 occupations are part of the shipped list, as the upgrade left them.
    EXPECT_EQ(banco.Texto("SELECT DE_OCUPACAO FROM SFGTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO = '002238'"),
              "Fonoaudiologos");
    EXPECT_EQ(banco.Texto("SELECT DE_OCUPACAO FROM SFGTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO = '001115'"),
              "Gestores Publicos");
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) FROM SFGTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO = '005121'"), 1);
    // The employer screen lists the codes as CHAR(7), which comes back padded.
    EXPECT_EQ(banco.Texto("SELECT CAST(NU_IBGE AS CHAR(7)) FROM SFGTBT03_ATIVIDADE_CNAE_NIVEL_5 WHERE NU_IBGE = 6201500")
                  .trimmed(),
              "6201500");
    EXPECT_GT(banco.Numero("SELECT COUNT(*) FROM SFGTBT03_ATIVIDADE_CNAE_NIVEL_5"), 1300);
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) FROM SFGTBT01_FPAS WHERE NU_INSS IN ('515', '582', '604', '639', '868')"), 5);
    EXPECT_EQ(banco.Numero("SELECT COUNT(*) FROM SFGTBT02_TIPO_OPCAO_SIMPLES"), 6);
}

// The rate in force at a competence is the last row of the category starting on
// or before it (the lookup of the deposit calculation).
TEST(BancoModelo, AliquotaPorCategoriaECompetencia)
{
    struct Caso {
        int categoria;
        int ano, mes;
        double aliquota;
    };
    const Caso casos[] = {
        {1, 1990, 5, 8}, {3, 2010, 1, 8}, {4, 2003, 1, 2}, {4, 2003, 2, 8},
        {5, 2010, 1, 8}, {6, 2016, 1, 8}, {7, 2001, 1, 2}, {7, 2020, 6, 2},
    };
    BancoTeste banco;
    for (const Caso& caso : casos) {
        auto dados = banco.Conexao().OpenQuery(
            QStringLiteral("SELECT PC_ALIQUOTA, VR_REMUNERACAO_MINIMA, VR_SALDO_RESCISORIO_MINIMO "
                           "FROM SFGTBT14_ALIQUOTA_CALCULO_DPSTO WHERE NU_CATEGORIA = %1 "
                           "AND AA_COMPETENCIA_ALIQUOTA * 100 + MM_COMPETENCIA_ALIQUOTA <= %2 "
                           "ORDER BY AA_COMPETENCIA_ALIQUOTA DESC, MM_COMPETENCIA_ALIQUOTA DESC")
                .arg(caso.categoria)
                .arg(caso.ano * 100 + caso.mes));
        ASSERT_FALSE(dados->IsEmpty()) << caso.categoria << " " << caso.ano << "/" << caso.mes;
        const double aliquota = dados->FieldByName("PC_ALIQUOTA").AsFloat();
        EXPECT_DOUBLE_EQ(aliquota, caso.aliquota) << caso.categoria << " " << caso.ano << "/" << caso.mes;
        // The minimum remuneration is the smallest whose deposit reaches a centavo.
        const double minima = dados->FieldByName("VR_REMUNERACAO_MINIMA").AsFloat();
        EXPECT_GE(minima * aliquota / 100 + 1e-9, 0.01);
        EXPECT_LT((minima - 0.01) * aliquota / 100, 0.01);
        EXPECT_GT(dados->FieldByName("VR_SALDO_RESCISORIO_MINIMO").AsFloat(), 0);
    }
}

TEST(BancoModelo, TodaMensagemUsadaPeloSistemaExiste)
{
    const int numeros[] = {
        1,   2,   5,   6,   9,   10,  11,  13,  14,  15,  16,  17,  18,  19,  21,  22,  23,  24,  27,  29,
        30,  31,  32,  34,  35,  36,  38,  39,  40,  41,  43,  44,  46,  47,  48,  50,  51,  53,  54,  55,
        56,  57,  58,  59,  60,  61,  62,  63,  65,  68,  69,  70,  71,  72,  74,  75,  76,  78,  80,  81,
        82,  86,  87,  88,  92,  93,  94,  95,  96,  97,  98,  99,  100, 101, 102, 104, 107, 108, 109, 111,
        113, 114, 115, 116, 118, 119, 120, 121, 122, 123, 124, 125, 126, 128, 129, 131, 132, 133, 135, 136,
        137, 139, 140, 141, 142, 144, 145, 146, 147, 148, 150, 151, 157, 158, 159, 160, 161, 162, 163, 164,
        165, 166, 167, 168, 169, 170, 171, 172, 173, 175, 177, 178, 180, 181, 182, 183, 186, 187, 191, 192,
        196, 197, 198, 199, 200, 201, 207, 208, 209, 210, 211, 212, 213, 215, 216, 223, 224, 225, 226, 227,
        228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243, 244, 245, 246, 247,
        248, 250, 251, 252, 253, 255, 256, 258, 259, 260, 261, 262, 263, 264, 274, 278, 279, 280, 281, 282,
        283, 285, 286, 287, 289, 290, 292, 295, 296, 297, 299, 301, 302, 305, 306, 310, 315, 316, 317, 318,
        319, 320, 321, 322, 323, 324, 325, 326, 327, 328, 329, 330, 331, 334, 335, 336, 337, 338, 343, 344,
        345, 346, 347, 348, 349, 350, 352, 353, 355, 356, 357, 358, 359, 360, 361, 362, 367, 368, 369, 370,
        371, 372, 377, 378, 379, 380, 381, 382, 383, 384, 385, 386, 390, 391, 392, 393, 394, 395, 396, 397,
        399, 400, 401, 402, 403, 404, 405, 406, 408, 409, 410, 411, 412, 414, 415, 416, 417, 418, 419, 420,
        422, 423, 424, 425, 426, 428, 429, 430, 431, 432, 433, 434, 435, 439, 440, 441, 442, 443, 444, 446,
        447, 448, 449, 450, 451, 453, 454, 455, 456, 457, 458, 459, 460, 461, 462, 463, 464, 465, 466, 467,
        468, 469, 470, 471, 472, 475, 476, 477, 478, 479, 480, 482, 483, 484, 485, 489, 490, 491, 494, 495,
        502, 504, 505, 506, 507, 508, 509, 510, 511, 512, 513, 514, 515, 516, 517, 518, 519, 520,
        590, 591, 592, 640, 641, 642, 660, 661, 662, 663, 664, 700, 701, 702, 703, 704, 705, 706, 707, 708, 709, 710,
        720, 721, 722, 723,
        750, 751, 752, 753, 754, 755, 756, 757, 758, 759, 760, 761, 762, 763, 764, 765, 766, 767, 768, 769, 770, 771,
        780, 790, 791, 792, 793, 794, 795, 796, 797, 798,
    };
    BancoTeste banco;
    auto dados = banco.Conexao().OpenQuery("SELECT NU_MENSAGEM, DE_MENSAGEM FROM SFGTBT13_MENSAGEM_SISTEMA");
    std::map<int, QString> textos;
    for (dados->First(); !dados->Eof(); dados->Next())
        textos[dados->FieldByName("NU_MENSAGEM").AsInteger()] = dados->FieldByName("DE_MENSAGEM").AsString();
    for (int numero : numeros) {
        const auto texto = textos.find(numero);
        ASSERT_NE(texto, textos.end()) << "message " << numero;
        EXPECT_FALSE(texto->second.trimmed().isEmpty()) << "message " << numero;
    }

    // Placeholders where the callers pass arguments, and none elsewhere.
    const std::map<int, int> argumentos = {{201, 1}, {252, 1}, {255, 1}, {260, 1}, {372, 2}, {520, 1}, {530, 1},
                                           {591, 4}, {592, 1}, {641, 1}, {650, 2}, {663, 2},
                                           {703, 4}, {704, 2}, {705, 2}, {706, 3}, {720, 2}, {721, 1},
                                           // the digital certificate's
                                           {750, 4}, {751, 4}, {753, 1}, {754, 1}, {755, 1}, {756, 1}, {757, 1},
                                           {758, 1}, {759, 4}, {760, 4}, {761, 4}, {762, 1}, {764, 2}, {768, 1},
                                           {769, 1}, {771, 1},
                                           // printing's
                                           {790, 1}, {791, 1}, {793, 2}, {794, 2}, {795, 4}, {796, 3}, {797, 1},
                                           {798, 1}};
    for (const auto& [numero, texto] : textos) {
        const auto esperado = argumentos.find(numero);
        EXPECT_EQ(texto.count(QLatin1Char('&')), esperado == argumentos.end() ? 0 : esperado->second)
            << "message " << numero;
    }
    // A text the system quotes is stored as quoted.
    EXPECT_EQ(textos[209], QString::fromUtf8("Não foi possível finalizar a validação do arquivo. Deseja "
                                             "visualizar/imprimir o relatório de inconsistência?"));
}

TEST(BancoModelo, TextoComAspaEAcentosVoltaIgual)
{
    BancoTeste banco;
    const QString nome = QString::fromUtf8("JOSÉ D'ÁVILA ÇÃO ÊÔÜ àéíóúâêôãõç");
    banco.Exec(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (12345678900, %1)")
                   .arg(Sql::TextoOuNulo(nome)));
    EXPECT_EQ(banco.Texto("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO WHERE NU_PIS = 12345678900"), nome);

    // Texts come back as stored: a short one unpadded, the padded field content
    // whole, a one-character flag as one character.
    const QString conteudo = QStringLiteral("ABC").leftJustified(70, QLatin1Char(' '));
    banco.Exec(QStringLiteral("INSERT INTO SFGTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, "
                              "NU_ARQUIVO, DE_CONTEUDO_CAMPO, NO_RAZAO_SOCIAL) VALUES (GEN_ID(GEN_SFGTBG18_ARQUIVO_ID, 1), "
                              "151, 1, %1, 'ABC')")
                   .arg(Sql::TextoOuNulo(conteudo)));
    EXPECT_EQ(banco.Texto("SELECT DE_CONTEUDO_CAMPO FROM SFGTBG18_INCONSISTENCIA_ARQUIVO"), conteudo);
    EXPECT_EQ(banco.Texto("SELECT NO_RAZAO_SOCIAL FROM SFGTBG18_INCONSISTENCIA_ARQUIVO"), "ABC");
    banco.Exec("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, IC_ESTADO_EMPRESA) "
               "VALUES (1, 11222333000181, 'R')");
    EXPECT_EQ(banco.Texto("SELECT IC_ESTADO_EMPRESA FROM SFGTBG02_EMPRESA"), "R");

    // Accented texts of the scripts arrive intact (UTF-8 script, single-byte database).
    EXPECT_EQ(banco.Texto("SELECT DE_MENSAGEM FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 1"),
              QString::fromUtf8("Alteração efetuada com sucesso."));
}
