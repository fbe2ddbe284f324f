#include "FixtureVinculo.h"

#include "base/unUtilitarios.h"
#include "persistence/unSqlLiteral.h"
#include "registry/UnRescisao.h"

namespace Fixture {

const char* const TabelasDoVinculo[8] = {
    "SFGTBG10_CONTA_EMPREGADO_FGTS", "SFGTBG07_COMPLEMENTO_SALDO", "SFGTBG06_INFORMACAO_RESCISAO",
    "SFGTBG05_ALTERACAO_CADASTRAL",  "SFGTBG22_EMPREGADO_CNSGTRA", "SFGTBG30_REPOSICAO_VAGA",
    "SFGTBG04_VINCULO_EMPREGATICIO", "SFGTBG03_EMPREGADO",
};

void PrepararBanco(BancoTeste& banco)
{
    const char* const referencias[] = {
        "UPDATE OR INSERT INTO SFGTBT04_CATEGORIA_EMPREGADO (NU_CATEGORIA, IC_CTPS) VALUES (1, 'S') MATCHING (NU_CATEGORIA)",
        "UPDATE OR INSERT INTO SFGTBT04_CATEGORIA_EMPREGADO (NU_CATEGORIA, IC_CTPS) VALUES (3, 'S') MATCHING (NU_CATEGORIA)",
        "UPDATE OR INSERT INTO SFGTBT04_CATEGORIA_EMPREGADO (NU_CATEGORIA, IC_CTPS) VALUES (4, 'S') MATCHING (NU_CATEGORIA)",
        "UPDATE OR INSERT INTO SFGTBT04_CATEGORIA_EMPREGADO (NU_CATEGORIA, IC_CTPS) VALUES (5, 'N') MATCHING (NU_CATEGORIA)",
        "UPDATE OR INSERT INTO SFGTBT04_CATEGORIA_EMPREGADO (NU_CATEGORIA, IC_CTPS) VALUES (6, 'S') MATCHING (NU_CATEGORIA)",
        "UPDATE OR INSERT INTO SFGTBT04_CATEGORIA_EMPREGADO (NU_CATEGORIA, IC_CTPS) VALUES (7, 'S') MATCHING (NU_CATEGORIA)",
        "UPDATE OR INSERT INTO SFGTBT05_OCUPACAO_NIVEL_4 (CO_CBO, DE_OCUPACAO) VALUES ('004110', 'Escriturarios') MATCHING (CO_CBO)",
        "UPDATE OR INSERT INTO SFGTBT05_OCUPACAO_NIVEL_4 (CO_CBO, DE_OCUPACAO) VALUES ('005121', 'Domesticos') MATCHING (CO_CBO)",
        "UPDATE OR INSERT INTO SFGTBT06_MOTIVO_SAQUE (CO_SAQUE, DE_SAQUE) VALUES ('01', 'Despedida') MATCHING (CO_SAQUE)",
        "UPDATE OR INSERT INTO SFGTBT06_MOTIVO_SAQUE (CO_SAQUE, DE_SAQUE) VALUES ('04', 'Prazo') MATCHING (CO_SAQUE)",
        "UPDATE OR INSERT INTO SFGTBT06_MOTIVO_SAQUE (CO_SAQUE, DE_SAQUE) VALUES ('07', 'Acordo') MATCHING (CO_SAQUE)",
        "UPDATE OR INSERT INTO SFGTBT07_TIPO_MOVIMENTACAO (CO_MOVIMENTACAO, DE_MOVIMENTACAO) VALUES ('I1', 'Sem justa causa') MATCHING (CO_MOVIMENTACAO)",
        "UPDATE OR INSERT INTO SFGTBT07_TIPO_MOVIMENTACAO (CO_MOVIMENTACAO, DE_MOVIMENTACAO) VALUES ('I3', 'Dissidio') MATCHING (CO_MOVIMENTACAO)",
        "UPDATE OR INSERT INTO SFGTBT07_TIPO_MOVIMENTACAO (CO_MOVIMENTACAO, DE_MOVIMENTACAO) VALUES ('I4', 'Domestico') MATCHING (CO_MOVIMENTACAO)",
        "UPDATE OR INSERT INTO SFGTBT07_TIPO_MOVIMENTACAO (CO_MOVIMENTACAO, DE_MOVIMENTACAO) VALUES ('I5', 'Acordo') MATCHING (CO_MOVIMENTACAO)",
        "UPDATE OR INSERT INTO SFGTBT07_TIPO_MOVIMENTACAO (CO_MOVIMENTACAO, DE_MOVIMENTACAO) VALUES ('I6', 'Acordo prazo') MATCHING (CO_MOVIMENTACAO)",
        "UPDATE OR INSERT INTO SFGTBT09_TIPO_GRAU_INSTRUCAO (NU_GRAU_INSTRUCAO, DE_GRAU_INSTRUCAO) VALUES (7, 'Medio') MATCHING (NU_GRAU_INSTRUCAO)",
        "UPDATE OR INSERT INTO SFGTBT23_SAQUE_MVMNO_CATEGORIA (CO_SAQUE, CO_MOVIMENTACAO, NU_CATEGORIA) VALUES ('01', 'I1', 1) MATCHING (CO_SAQUE, CO_MOVIMENTACAO, NU_CATEGORIA)",
        "UPDATE OR INSERT INTO SFGTBT23_SAQUE_MVMNO_CATEGORIA (CO_SAQUE, CO_MOVIMENTACAO, NU_CATEGORIA) VALUES ('01', 'I1', 6) MATCHING (CO_SAQUE, CO_MOVIMENTACAO, NU_CATEGORIA)",
        "UPDATE OR INSERT INTO SFGTBT23_SAQUE_MVMNO_CATEGORIA (CO_SAQUE, CO_MOVIMENTACAO, NU_CATEGORIA) VALUES ('01', 'I1', 5) MATCHING (CO_SAQUE, CO_MOVIMENTACAO, NU_CATEGORIA)",
        "UPDATE OR INSERT INTO SFGTBT23_SAQUE_MVMNO_CATEGORIA (CO_SAQUE, CO_MOVIMENTACAO, NU_CATEGORIA) VALUES ('01', 'I4', 6) MATCHING (CO_SAQUE, CO_MOVIMENTACAO, NU_CATEGORIA)",
        "UPDATE OR INSERT INTO SFGTBT23_SAQUE_MVMNO_CATEGORIA (CO_SAQUE, CO_MOVIMENTACAO, NU_CATEGORIA) VALUES ('07', 'I5', 1) MATCHING (CO_SAQUE, CO_MOVIMENTACAO, NU_CATEGORIA)",
        "UPDATE OR INSERT INTO SFGTBT23_SAQUE_MVMNO_CATEGORIA (CO_SAQUE, CO_MOVIMENTACAO, NU_CATEGORIA) VALUES ('07', 'I6', 4) MATCHING (CO_SAQUE, CO_MOVIMENTACAO, NU_CATEGORIA)",
        "UPDATE OR INSERT INTO SFGTBT24_INSTITUICAO_CNSGTRA (CO_INSTITUICAO_CNSGTRA, DE_INSTITUICAO_CNSGTRA) VALUES ('90001', 'BANCO TESTE') MATCHING (CO_INSTITUICAO_CNSGTRA)",
    };
    for (const char* sql : referencias)
        banco.Exec(QString::fromLatin1(sql));
    // The rows that prove a rule fails must not exist by accident.
    banco.Exec(QStringLiteral("DELETE FROM SFGTBT23_SAQUE_MVMNO_CATEGORIA WHERE CO_SAQUE = '04' AND CO_MOVIMENTACAO = 'I1' AND NU_CATEGORIA = 1"));

    Empregador(banco, 1, Cnpj, 515, NomeEmpresa);
    Empregador(banco, 2, CeiDomestico, 868, QStringLiteral("RESIDENCIA SOUZA"));
    Empregador(banco, 2, CeiObra, 515, QStringLiteral("OBRA CENTRO"));
}

void PreencherValido(TTrabalhador& t, const QString& pis)
{
    t.PIS = pis;
    t.GrauInstrucao = QStringLiteral("7");
    t.Nome = QStringLiteral("MARIA DA SILVA");
    t.CTPS = QStringLiteral("1234567");
    t.SerieCTPS = QStringLiteral("12345");
    t.Sexo = 2;
    t.DataNascimento = Dia(1985, 6, 15);
    t.CPF = QStringLiteral("12345678909");
    t.DDDCelular = QStringLiteral("61");
    t.TelCelular = QStringLiteral("912345678");

    TVinculo& v = t.Vinculo();
    v.TipoInscricao = 1;
    v.Inscricao = Cnpj;
    v.PIS = pis.toLongLong();
    v.Categoria = 1;
    v.Admissao = Dia(2010, 3, 1);
    v.DataOpcao = Dia(2010, 3, 1);
    v.DataMovimentacao = Dia(2023, 5, 10);
    v.CodigoMovimentacao = QStringLiteral("I1");
    v.CodigoSaque = QStringLiteral("01");
    v.CBO = QStringLiteral("004110");
    v.AvisoPrevio = 2;
    v.HorasSemanais = 44;
    v.ReposicaoVagas = QStringLiteral("N");
    v.Consignado = QStringLiteral("N");
    v.Banco = QStringLiteral("001");
    v.Agencia = QStringLiteral("1234");
    v.Conta = QStringLiteral("567890");
    TRescisao& r = v.Rescisao();
    r.RemuneracaoAnterior = 2500;
    r.RemuneracaoRescisao = 800;
    r.AvisoPrevio = 2500;
    r.TipoPensao = QStringLiteral("N");
    r.OrigemSaldo = QStringLiteral("N");
    r.SaldoRescisorio = 10000;
}

TChaveVinculo IncluirValido(const QString& pis, TDateTime admissao)
{
    TTrabalhador t;
    PreencherValido(t, pis);
    t.Vinculo().Admissao = admissao;
    t.Vinculo().DataOpcao = admissao;
    t.Incluir();
    return t.Vinculo().Chave();
}

qint64 Linhas(BancoTeste& banco, const QString& tabela, const QString& pis)
{
    return banco.Numero(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NU_PIS = %2").arg(tabela, pis));
}

void PreencherTabelasDoVinculo(BancoTeste& banco, const TChaveVinculo& chave)
{
    const QString chaveValores = QStringLiteral("%1, %2, %3, %4, %5")
                                     .arg(chave.TipoInscricao)
                                     .arg(chave.Inscricao)
                                     .arg(chave.PIS)
                                     .arg(chave.Categoria)
                                     .arg(Sql::Data(chave.Admissao));
    const QString colunasChave =
        QStringLiteral("NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO");
    banco.Exec(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (%1, NU_EMPREGADO_TIRVA, "
                              "NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, VR_SALDO_RESCISORIO) VALUES (%2, 0, 0, 1, 10)")
                   .arg(colunasChave, chaveValores));
    banco.Exec(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (%1, NU_COMPLEMENTO, AA_COMPETENCIA, "
                              "MM_COMPETENCIA, VR_REMUNERACAO, VR_DEPOSITO) VALUES (%2, 1, 2015, 4, 1000, 80)")
                   .arg(colunasChave, chaveValores));
    banco.Exec(QStringLiteral("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (%1, NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, "
                              "IC_CONFIRMACAO, NU_EMPRESA_TIRVA_ALT_CADASTRAL, NU_EMPREGADO_TIRVA_ALT_CDSTL) "
                              "VALUES (%2, 406, 'MARIA SILVA', 'N', 77, 88)")
                   .arg(colunasChave, chaveValores));
    banco.Exec(QStringLiteral("INSERT INTO SFGTBG22_EMPREGADO_CNSGTRA (%1, CO_INSTITUICAO_CNSGTRA, NU_CONTRATO, "
                              "DT_NU_CONTRATO) VALUES (%2, '90001', 'CTR-1', '2020-01-02')")
                   .arg(colunasChave, chaveValores));
    banco.Exec(QStringLiteral("INSERT INTO SFGTBG30_REPOSICAO_VAGA (%1, NU_REPOSICAO_VAGA, IC_VAGA_PNE) "
                              "VALUES (%2, 1, 'N')")
                   .arg(colunasChave, chaveValores));
}

}  // namespace Fixture
