#pragma once
// Rows a termination calculation reads, written into a database by plain SQL:
// employer, link, termination information, worker accounts, the open
// collection and the index tables of one edition.

#include <gtest/gtest.h>

#include <QString>
#include <optional>

#include "BancoTeste.h"
#include "base/unDatas.h"
#include "base/unUtilitarios.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTDBUtils.h"
#include "registry/unVinculo.h"

inline TDateTime Dt(int ano, int mes, int dia) { return Datas::Codificar(ano, mes, dia); }

inline QString SqlData(TDateTime data) { return Sql::Data(data); }

inline QString Num(double valor, int casas = 2) { return QString::number(valor, 'f', casas); }

// A terminated link with its employer and termination information. The
// defaults are the reference case: a Monday termination with the notice
// indemnified, everything paid on time.
struct TCasoVinculo {
    TChaveVinculo Chave{1, 11222333000181, 12345678919, 1, Dt(2010, 3, 1)};
    int FPAS = 515;
    int Simples = 1;
    QString Movimento = QStringLiteral("I1");
    TDateTime Rescisao = Dt(2015, 3, 2);
    TDateTime Opcao = Dt(2010, 3, 1);
    int Aviso = 2;
    int Estado = 1;
    TDateTime DataDissidio = DataNula;
    double ValorDissidio = 0;
    double RemuneracaoAnterior = 2000;
    double RemuneracaoRescisao = 1500;
    double AvisoPrevio = 2000;
    double Saldo = 10000;
    QString Origem = QStringLiteral("N");
    double Complemento = 0;
    double JamSaldoGravado = 0;  // what the column held before a calculation
};

class DadosCalculo {
public:
    explicit DadosCalculo(TDBUtils& conexao) : m_conexao(conexao) {}

    void Exec(const QString& sql) { m_conexao.ExecSQL(sql); }

    void InserirVinculo(const TCasoVinculo& c)
    {
        const TChaveVinculo& k = c.Chave;
        const QString chave = QStringLiteral("%1, %2, %3, %4, ")
                                  .arg(k.TipoInscricao)
                                  .arg(k.Inscricao)
                                  .arg(k.PIS)
                                  .arg(k.Categoria)
                              + SqlData(k.Admissao);
        const bool existeEmpresa =
            !m_conexao
                 .OpenQuery(QStringLiteral("SELECT 1 FROM SFGTBG02_EMPRESA WHERE NU_TIPO_INSO_EMPRA = %1 AND "
                                           "NU_INSCRICAO = %2")
                                .arg(k.TipoInscricao)
                                .arg(k.Inscricao))
                 ->IsEmpty();
        if (!existeEmpresa)
            Exec(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, NU_INSS, "
                                "NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) VALUES (%1, %2, %3, %4, 'EMPRESA D''OESTE', 'E')")
                     .arg(k.TipoInscricao)
                     .arg(k.Inscricao)
                     .arg(c.Simples)
                     .arg(c.FPAS));
        Exec(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, DT_MOVIMENTACAO_VINCULO, DT_OPCAO, "
                            "IC_AVISO_PREVIO, IC_ESTADO_MOVIMENTO) VALUES (")
             + chave + QStringLiteral(", ") + Sql::TextoOuNulo(c.Movimento) + QStringLiteral(", ")
             + SqlData(c.Rescisao) + QStringLiteral(", ") + SqlData(c.Opcao)
             + QStringLiteral(", %1, %2)").arg(c.Aviso).arg(c.Estado));
        Exec(QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, DT_DISSIDIO, VR_DISSIDIO, "
                            "VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, "
                            "IC_TIPO_PNSO_ALMNA, IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO, "
                            "VR_DEPOSITO_CMPLO_SALDO, VR_JAM_SALDO_RESCISORIO) VALUES (")
             + chave + QStringLiteral(", ") + SqlData(c.DataDissidio)
             + QStringLiteral(", %1, %2, %3, %4, 'N', '%5', %6, %7, %8)")
                   .arg(Num(c.ValorDissidio), Num(c.RemuneracaoAnterior), Num(c.RemuneracaoRescisao),
                        Num(c.AvisoPrevio), c.Origem, Num(c.Saldo), Num(c.Complemento), Num(c.JamSaldoGravado)));
    }

    // An account of the link; situacao empty = Null.
    void InserirConta(const TChaveVinculo& k, qint64 numero, const QString& situacao, TDateTime credito)
    {
        Exec(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_TIRVA, NU_SITUACAO_CONTA_EMPREGADO, "
                            "NU_SITUACAO_PIS, VR_SALDO_RESCISORIO, DT_CREDITO_JUROS) VALUES (%1, %2, %3, %4, ")
                 .arg(k.TipoInscricao)
                 .arg(k.Inscricao)
                 .arg(k.PIS)
                 .arg(k.Categoria)
             + SqlData(k.Admissao) + QStringLiteral(", %1, %2, 1, 10000, ").arg(numero).arg(
                   situacao.isEmpty() ? QStringLiteral("NULL") : situacao)
             + SqlData(credito) + QLatin1Char(')'));
    }

    void AbrirRecolhimento(TDateTime pagamento)
    {
        Exec(QStringLiteral("DELETE FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
        Exec(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (DT_PAGAMENTO) VALUES (")
             + SqlData(pagamento) + QLatin1Char(')'));
    }

    void InserirGuia(TDateTime edital, TDateTime vencimento, TDateTime pagamento, double indice, double multa)
    {
        Exec(QStringLiteral("INSERT INTO SFGTBT16_INDICE_GUIA_RESCISORIA (DT_EDITAL_GUIA, DT_VENCIMENTO, "
                            "DT_RCLTO_INDICE_RESCISORIA, VR_INDICE, VR_INDICE_MULTA_RESCISORIA) VALUES (")
             + SqlData(edital) + QStringLiteral(", ") + SqlData(vencimento) + QStringLiteral(", ")
             + SqlData(pagamento) + QStringLiteral(", %1, %2)").arg(Num(indice, 9), Num(multa, 9)));
    }

    // Interest and simplified factor of the post-September-1971 option class
    // (the class of every option date the tests use); the other columns hold
    // values no case expects, so a wrong column shows.
    void InserirSimplificado(TDateTime edital, TDateTime competencia, double jam, double simplificado1 = 0,
                             double simplificado2 = 0)
    {
        Exec(QStringLiteral("INSERT INTO SFGTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, "
                            "DT_COMPETENCIA_SIMPLIFICADO, IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, IN_JAM_OPCAO_69, "
                            "IN_JAM_OPCAO_70, IN_JAM_OPCAO_ATE_0971, IN_JAM_OPCAO_MAIOR_0971, "
                            "IN_SMPLO_1_OPCAO_ATE_0971, IN_SMPLO_2_OPCAO_ATE_0971, IN_SMPLO_1_OPCAO_MAIOR_0971, "
                            "IN_SMPLO_2_OPCAO_MAIOR_0971) VALUES (")
             + SqlData(edital) + QStringLiteral(", ") + SqlData(competencia)
             + QStringLiteral(", 9, 9, 9, 9, 9, %1, 9, 9, %2, %3)")
                   .arg(Num(jam, 9), Num(simplificado1, 9), Num(simplificado2, 9)));
    }

    void InserirProRata(TDateTime edital, TDateTime pagamento, double doisMeses, double umMes, double mes)
    {
        Exec(QStringLiteral("INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, "
                            "IN_ATRASO_2_MESES, IN_ATRASO_1_MES, IN_ATRASO_MES) VALUES (")
             + SqlData(edital) + QStringLiteral(", ") + SqlData(pagamento)
             + QStringLiteral(", %1, %2, %3)").arg(Num(doisMeses, 9), Num(umMes, 9), Num(mes, 9)));
    }

    // First column of the first row; empty for Null or no row.
    std::optional<double> Valor(const QString& sql)
    {
        auto dados = m_conexao.OpenQuery(sql);
        if (dados->IsEmpty() || dados->Field(0).IsNull())
            return std::nullopt;
        return dados->Field(0).AsFloat();
    }

private:
    TDBUtils& m_conexao;
};

class FixtureCalculo : public ::testing::Test {
protected:
    FixtureCalculo() : dados(banco.Conexao()) {}

    BancoTeste banco;
    DadosCalculo dados;
};
