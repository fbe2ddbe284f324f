// The texts the listings derive from their rows.
#include <gtest/gtest.h>

#include <QDate>

#include "BancoTeste.h"
#include "CadastroTeste.h"
#include "ImpressaoQt.h"
#include "persistence/unTResultSet.h"
#include "reports/unDadosListagens.h"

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
    // The worker's name: what the rule asks for, in the worker screen's words.
    const QString regra = QStringLiteral(" Use somente letras sem acento (A a Z) e espaços, sem espaço no início e sem "
                                         "dois espaços seguidos.");
    EXPECT_EQ(Listagem::MensagemCarga(93, QStringLiteral("Nome do trabalhador inválido."), QStringLiteral("JOSÉ"), maio),
              QStringLiteral("93 - Nome do trabalhador inválido.") + regra);
    EXPECT_EQ(Listagem::MensagemFechamento(93, QStringLiteral("Nome do trabalhador inválido."), maio),
              QStringLiteral("93 - Nome do trabalhador inválido.") + regra);

    // Without any index edition there is no window (it would read 10/06/-0018):
    // the text says so and names the menu that loads the package.
    const QString carga = Listagem::MensagemCarga(201, QStringLiteral("Fora do período: &"), QString(), DataNula);
    const QString fechamento = Listagem::MensagemFechamento(201, QStringLiteral("Fora do período"), DataNula);
    for (const QString& texto : {carga, fechamento}) {
        SCOPED_TRACE(texto.toStdString());
        EXPECT_TRUE(texto.startsWith(QStringLiteral("201 - Fora do período (nenhum pacote de índices carregado")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Ferramentas > Carga > Índices do FGTS")));
        EXPECT_FALSE(texto.contains(QStringLiteral("/-")));
    }
}

// The worker listing keeps each employer's workers together: after the
// selection's own order (by name, two branches may share one), always the
// employer's registration, then the chosen worker column.
TEST(DadosListagens, OrdemDosTrabalhadoresAgrupaPorEmpresa)
{
    EXPECT_EQ(Listagem::OrdemTrabalhadores(QStringLiteral("NO_RAZAO_SOCIAL"), QStringLiteral("NO_EMPREGADO")),
              QStringLiteral("EMP.NO_RAZAO_SOCIAL,EMP.NU_TIPO_INSO_EMPRA,EMP.NU_INSCRICAO,NO_EMPREGADO"));
    EXPECT_EQ(Listagem::OrdemTrabalhadores(QStringLiteral("NU_TIPO_INSO_EMPRA,NU_INSCRICAO"), QStringLiteral("CATEGORIA")),
              QStringLiteral("EMP.NU_TIPO_INSO_EMPRA,EMP.NU_INSCRICAO,CATEGORIA"));
    EXPECT_EQ(Listagem::OrdemTrabalhadores(QString(), QStringLiteral("PIS_EMPREGADO")),
              QStringLiteral("EMP.NU_TIPO_INSO_EMPRA,EMP.NU_INSCRICAO,PIS_EMPREGADO"));
}

// Two branches of one company name, their workers' names interleaved: the
// listing ordered by name gives one branch's workers, then the other's.
TEST(DadosListagens, FiliaisDeMesmoNomeNaoSeAlternam)
{
    BancoTeste banco;
    Cadastro cadastro(banco);
    cadastro.Empresa(1, Inscricoes::Escritorio, QStringLiteral("ESCRITORIO"), QStringLiteral("R"));
    cadastro.Empresa(1, Inscricoes::Beta, QStringLiteral("ACME"), QStringLiteral("E"));
    cadastro.Empresa(1, Inscricoes::Alfa, QStringLiteral("ACME"), QStringLiteral("E"));
    const QList<std::tuple<qint64, qint64, const char*>> trabalhadores{
        {Inscricoes::Alfa, 12345678919, "ANA"}, {Inscricoes::Beta, 17098765439, "BRUNO"},
        {Inscricoes::Alfa, 12000000012, "CARLA"}, {Inscricoes::Beta, 12000000020, "DAVI"}};
    for (const auto& [empresa, pis, nome] : trabalhadores) {
        cadastro.Empregado(pis, QString::fromLatin1(nome));
        cadastro.Vinculo({1, empresa, pis, 1, QStringLiteral("2020-01-02")}, 0);
    }
    auto dados = Listagem::Trabalhadores(
        Listagem::OrdemTrabalhadores(QStringLiteral("NO_RAZAO_SOCIAL"), QStringLiteral("NO_EMPREGADO")));
    QStringList ordem;
    for (dados->First(); !dados->Eof(); dados->Next())
        ordem << dados->FieldByName(QStringLiteral("NO_EMPREGADO")).AsString().trimmed();
    EXPECT_EQ(ordem, (QStringList{"ANA", "CARLA", "BRUNO", "DAVI"}));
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
    // A CEI loaded with the 14 digits every registration is kept with.
    EXPECT_EQ(Listagem::InscricaoPorTipo(2, QStringLiteral("00012345678901")), QStringLiteral("012345678901"));
    EXPECT_EQ(Listagem::InscricaoPorTipo(1, QStringLiteral("12345678000195")), QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(Listagem::OrdemSegura(QStringLiteral("EMP.NO_RAZAO_SOCIAL DESC, PIS_EMPREGADO")),
              QStringLiteral("EMP.NO_RAZAO_SOCIAL DESC, PIS_EMPREGADO"));
    for (const char* ruim : {"1; DROP TABLE X", "NOME'", "A -- B", "(SELECT 1)"})
        EXPECT_TRUE(Listagem::OrdemSegura(QLatin1String(ruim)).isEmpty()) << ruim;
}

}  // namespace
