// Opening a movement: the payment date against the loaded edition, the
// opening record, and a failed write that changes nothing.
#include <gtest/gtest.h>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "ImpressaoQt.h"
#include "base/unSistema.h"
#include "movement/unAberturaMovimento.h"

using namespace Movimento;

namespace {

class Abertura : public ::testing::Test {
protected:
    Abertura() : dados(banco)
    {
        dados.Responsavel();
        // The edition of March 2015 accepts 10 and 11/03/2015: its window runs
        // from 10/03 to 09/04/2015.
        dados.IndiceProRata(Dia(2015, 3, 1), Dia(2015, 3, 10));
        dados.IndiceProRata(Dia(2015, 3, 1), Dia(2015, 3, 11));
        Sistema::DataPagamentoRecolhimento = DataNula;
    }
    ~Abertura() override { Sistema::DataPagamentoRecolhimento = DataNula; }

    QString Gravada()
    {
        return banco.Texto(QStringLiteral("SELECT NU_TIPO_INSO_EMPRA || ';' || NU_INSCRICAO || ';' || DT_PAGAMENTO "
                                          "FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
    }

    BancoTeste banco;
    Dados dados;
    RoteiroInstalado roteiro;
};

TEST_F(Abertura, DatasRecusadasNaoGravamNada)
{
    struct {
        const char* nome;
        TDateTime data;
        TResultadoAbertura resultado;
        QStringList mensagens;
    } casos[] = {
        {"data impossível", DataInvalida, TResultadoAbertura::DataImpossivel, {QStringLiteral("FE0063")}},
        {"campo vazio", DataNula, TResultadoAbertura::SemData, {QStringLiteral("FE0062")}},
        {"30/12/1899", 0, TResultadoAbertura::SemData, {QStringLiteral("FE0062")}},
        {"sábado dentro da janela", Dia(2015, 3, 14), TResultadoAbertura::NaoDiaUtil, {QStringLiteral("FE0397")}},
        {"fora da janela", Dia(2015, 5, 4), TResultadoAbertura::ForaDaJanela, {QStringLiteral("FE0201")}},
        {"dia útil da janela fora da tabela", Dia(2015, 3, 12), TResultadoAbertura::ForaDaTabela, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        roteiro->Mostradas.clear();
        EXPECT_EQ(GravarAbertura(c.data, 1, Escritorio), c.resultado);
        EXPECT_EQ(roteiro->Codigos(), c.mensagens);
        EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG01_ABERTURA_RECOLHIMENTO")), 0);
        EXPECT_EQ(Sistema::DataPagamentoRecolhimento, DataNula);
    }
    // The window the edition accepts, as FE0201 shows it.
    GravarAbertura(Dia(2015, 5, 4), 1, Escritorio);
    EXPECT_TRUE(roteiro->Mostradas.last().Texto.endsWith(QStringLiteral("10/03/2015 à 09/04/2015")))
        << roteiro->Mostradas.last().Texto.toStdString();
}

TEST_F(Abertura, GravaUmaSoLinha)
{
    EXPECT_EQ(GravarAbertura(Dia(2015, 3, 10), 1, Escritorio), TResultadoAbertura::Gravada);
    EXPECT_EQ(Gravada(), QStringLiteral("1;11222333000181;2015-03-10"));
    EXPECT_EQ(Sistema::DataPagamentoRecolhimento, Dia(2015, 3, 10));
    EXPECT_EQ(GravarAbertura(Dia(2015, 3, 11), 1, Escritorio), TResultadoAbertura::Gravada);
    EXPECT_EQ(Gravada(), QStringLiteral("1;11222333000181;2015-03-11"));
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG01_ABERTURA_RECOLHIMENTO")), 1);
    EXPECT_TRUE(roteiro->Mostradas.isEmpty());
}

TEST_F(Abertura, FalhaAoGravarMantemADataAnterior)
{
    ASSERT_EQ(GravarAbertura(Dia(2015, 3, 10), 1, Escritorio), TResultadoAbertura::Gravada);
    banco.ProvocarFalha(QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO"), QStringLiteral("UPDATE"));
    EXPECT_EQ(GravarAbertura(Dia(2015, 3, 11), 1, Escritorio), TResultadoAbertura::ErroBanco);
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("FE0144")});
    EXPECT_EQ(Sistema::DataPagamentoRecolhimento, Dia(2015, 3, 10));
    EXPECT_EQ(Gravada(), QStringLiteral("1;11222333000181;2015-03-10"));
}

}  // namespace
