// The texts the listings derive from their rows.
#include <gtest/gtest.h>

#include <QDate>

#include "ImpressaoQt.h"
#include "unDadosListagens.h"

namespace {

TEST(DadosListagens, JanelaDePagamentoViraOAnoEmDezembro)
{
    struct TCaso {
        QDate Edital;
        QDate Inicio;
        QDate Fim;
    };
    const QList<TCaso> casos{{QDate(2004, 5, 20), QDate(2004, 5, 10), QDate(2004, 6, 9)},
                             {QDate(2023, 12, 1), QDate(2023, 12, 10), QDate(2024, 1, 9)},
                             {QDate(2024, 1, 31), QDate(2024, 1, 10), QDate(2024, 2, 9)}};
    for (const TCaso& c : casos) {
        const auto janela = Listagem::JanelaPagamento(Datas::DeQDate(c.Edital));
        EXPECT_EQ(janela.first, c.Inicio);
        EXPECT_EQ(janela.second, c.Fim);
    }
}

TEST(DadosListagens, MensagensCompletadasComoCadaListagemFaz)
{
    const TDateTime maio = Datas::Codificar(2004, 5, 20);
    EXPECT_EQ(Listagem::MensagemCarga(201, QStringLiteral("Fora do período: &"), QString(), maio),
              QStringLiteral("201 - Fora do período: 10/05/2004 à 09/06/2004"));
    EXPECT_EQ(Listagem::MensagemFechamento(201, QStringLiteral("Fora do período"), maio),
              QStringLiteral("201 - Fora do período(entre 10/05/2004 e 09/06/2004)"));
    EXPECT_EQ(Listagem::MensagemCarga(372, QStringLiteral("Índice: & - edital &."), QStringLiteral(" 052004 "), maio),
              QStringLiteral("372 - Índice: 05/2004 - edital 20/05/2004."));
    EXPECT_EQ(Listagem::MensagemCarga(14, QStringLiteral("Texto & intacto"), QString(), maio),
              QStringLiteral("14 - Texto & intacto"));
}

TEST(DadosListagens, OcorrenciasDeUmaConta)
{
    struct TCaso {
        int Pis;
        int Conta;
        QString Saldo;
        QString Cadastro;
        QStringList Codigos;
    };
    const QList<TCaso> casos{
        {1, 0, QStringLiteral("Maria"), QStringLiteral("MARIA"), {}},  // differs only in case
        {1, 0, QStringLiteral("MARIA S"), QStringLiteral("MARIA"), {QStringLiteral("0233")}},
        {2, 0, QStringLiteral("MARIA"), QStringLiteral("MARIA"), {QStringLiteral("0234")}},
        {2, 3, QStringLiteral("ANA"), QStringLiteral("MARIA"), {QStringLiteral("0237")}},
        {1, 1, QStringLiteral("ANA"), QStringLiteral("MARIA"), {QStringLiteral("0233"), QStringLiteral("0235")}},
    };
    for (const TCaso& c : casos)
        EXPECT_EQ(Listagem::OcorrenciasConta(c.Pis, c.Conta, c.Saldo, c.Cadastro), c.Codigos);
}

TEST(DadosListagens, MascarasEOrdem)
{
    EXPECT_EQ(Listagem::ChaveIdentificacao(QStringLiteral("1234567890123456789012")),
              QStringLiteral("1-23456789012-34567890-12"));
    EXPECT_EQ(Listagem::ChaveIdentificacao(QStringLiteral("12345678901234567890123")),
              QStringLiteral("12-34567890123-45678901-23"));
    EXPECT_EQ(Listagem::QuebrarMotivo(QStringLiteral("REJEITADO Motivo: X")), QStringLiteral("REJEITADO \nMOTIVO X"));
    EXPECT_EQ(Listagem::InscricaoPorTipo(2, QStringLiteral("123456789")), QStringLiteral("000123456789"));
    EXPECT_EQ(Listagem::InscricaoPorTipo(1, QStringLiteral("12345678000195")), QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(Listagem::OrdemSegura(QStringLiteral("EMP.NO_RAZAO_SOCIAL DESC, PIS_EMPREGADO")),
              QStringLiteral("EMP.NO_RAZAO_SOCIAL DESC, PIS_EMPREGADO"));
    for (const char* ruim : {"1; DROP TABLE X", "NOME'", "A -- B", "(SELECT 1)"})
        EXPECT_TRUE(Listagem::OrdemSegura(QLatin1String(ruim)).isEmpty()) << ruim;
}

}  // namespace
