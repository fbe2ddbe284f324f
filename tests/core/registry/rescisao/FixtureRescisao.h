#pragma once
// A private database with the rows the termination objects read: links,
// their termination information, rates, interest indices, accounts and workers.

#include <gtest/gtest.h>

#include <QString>
#include <optional>

#include "BancoTeste.h"
#include "base/unDatas.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "persistence/unSqlLiteral.h"

struct TChaveTeste {
    int Tipo = 1;
    qint64 Inscricao = 11222333000181;
    qint64 PIS = 12345678919;
    int Categoria = 1;
    TDateTime Admissao = Datas::Codificar(2010, 3, 1);

    QString Valores() const
    {
        return QString::number(Tipo) + QStringLiteral(", ") + QString::number(Inscricao) + QStringLiteral(", ")
               + QString::number(PIS) + QStringLiteral(", ") + QString::number(Categoria) + QStringLiteral(", ")
               + Sql::Data(Admissao);
    }
    QString Condicao() const
    {
        return QStringLiteral("NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2 AND NU_PIS = %3 AND NU_CATEGORIA = %4 "
                              "AND DT_ADMISSAO_VINCULO = ")
                   .arg(Tipo)
                   .arg(Inscricao)
                   .arg(PIS)
                   .arg(Categoria)
               + Sql::Data(Admissao);
    }
};

inline TDateTime Dt(int ano, int mes, int dia) { return Datas::Codificar(ano, mes, dia); }

inline QString SqlData(TDateTime data) { return Sql::Data(data); }

class FixtureRescisao : public ::testing::Test {
protected:
    FixtureRescisao() : m_editalAnterior(Sistema::DataEdital) {}
    ~FixtureRescisao() override { Sistema::DataEdital = m_editalAnterior; }

    struct TDadosVinculo {
        QString Movimento = QStringLiteral("I1");
        TDateTime Termino = Dt(2024, 4, 15);
        TDateTime Opcao = Dt(2010, 3, 1);
        int Aviso = 2;
        QString Estado = QStringLiteral("0");  // "NULL" for a link without a state
    };

    void InserirVinculo(const TChaveTeste& chave, const TDadosVinculo& dados)
    {
        banco.Exec(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                  "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, DT_MOVIMENTACAO_VINCULO, "
                                  "DT_OPCAO, IC_AVISO_PREVIO, IC_ESTADO_MOVIMENTO) VALUES (")
                   + chave.Valores() + QStringLiteral(", '") + dados.Movimento + QStringLiteral("', ")
                   + SqlData(dados.Termino) + QStringLiteral(", ") + SqlData(dados.Opcao) + QStringLiteral(", ")
                   + QString::number(dados.Aviso) + QStringLiteral(", ") + dados.Estado + QLatin1Char(')'));
    }
    void InserirVinculo(const TChaveTeste& chave) { InserirVinculo(chave, TDadosVinculo{}); }

    // Termination information with only the given columns ("COL1, COL2", "v1, v2").
    void InserirRescisao(const TChaveTeste& chave, const QString& colunas = QString(),
                         const QString& valores = QString())
    {
        banco.Exec(QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                  "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO")
                   + (colunas.isEmpty() ? QString() : QStringLiteral(", ") + colunas) + QStringLiteral(") VALUES (")
                   + chave.Valores() + (valores.isEmpty() ? QString() : QStringLiteral(", ") + valores)
                   + QLatin1Char(')'));
    }

    void InserirAliquota(int categoria, int ano, int mes, double percentual, double minimo = 0)
    {
        banco.Exec(QStringLiteral("INSERT INTO SFGTBT14_ALIQUOTA_CALCULO_DPSTO (NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, "
                                  "MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA, VR_REMUNERACAO_MINIMA, "
                                  "VR_SALDO_RESCISORIO_MINIMO) VALUES (%1, %2, %3, %4, %5, 0.05)")
                       .arg(categoria)
                       .arg(ano)
                       .arg(mes)
                       .arg(percentual, 0, 'f', 4)
                       .arg(minimo, 0, 'f', 2));
    }

    // One row of interest indices with a different value in each column, so
    // the column a lookup took can be told from the result.
    void InserirJuros(TDateTime edital, TDateTime competencia, double j67, double j68, double j69, double j70,
                      double ate0971, double maior0971)
    {
        banco.Exec(QStringLiteral("INSERT INTO SFGTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, "
                                  "DT_COMPETENCIA_SIMPLIFICADO, IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, IN_JAM_OPCAO_69, "
                                  "IN_JAM_OPCAO_70, IN_JAM_OPCAO_ATE_0971, IN_JAM_OPCAO_MAIOR_0971) VALUES (")
                   + SqlData(edital) + QStringLiteral(", ") + SqlData(competencia)
                   + QStringLiteral(", %1, %2, %3, %4, %5, %6)")
                         .arg(j67, 0, 'f', 9)
                         .arg(j68, 0, 'f', 9)
                         .arg(j69, 0, 'f', 9)
                         .arg(j70, 0, 'f', 9)
                         .arg(ate0971, 0, 'f', 9)
                         .arg(maior0971, 0, 'f', 9));
    }

    void InserirTrabalhador(qint64 pis, const QString& nome)
    {
        banco.Exec(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (")
                   + QString::number(pis) + QStringLiteral(", ") + Sql::TextoOuNulo(nome) + QLatin1Char(')'));
    }

    // First column of the first row as a number; empty for Null or no row.
    std::optional<double> Valor(const QString& sql)
    {
        auto dados = banco.Conexao().OpenQuery(sql);
        if (dados->IsEmpty() || dados->Field(0).IsNull())
            return std::nullopt;
        return dados->Field(0).AsFloat();
    }

    qint64 Contar(const QString& tabela, const QString& condicao = QStringLiteral("1 = 1"))
    {
        return banco.Numero(QStringLiteral("SELECT COUNT(*) FROM ") + tabela + QStringLiteral(" WHERE ") + condicao);
    }

    BancoTeste banco;

private:
    TDateTime m_editalAnterior;
};
