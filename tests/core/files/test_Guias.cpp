// The guide objects and the line parser shared by the termination writer and
// the processed-guides reader.
#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "ImpressaoQt.h"
#include "files/guides/unArqGuia.h"
#include "files/guides/unGuiaEmpresa.h"
#include "files/guides/unGuiaTrabalhador.h"
#include "registry/UnRescisao.h"
#include "registry/unEmpresa.h"
#include "registry/unTrabalhador.h"
#include "registry/unVinculo.h"

namespace {

const QString Antigo = QStringLiteral("999999999997999999999997999999999997999999999997");
const QString Novo = QStringLiteral("858200000562600002392010503060645527641234567819");

class Guias : public ::testing::Test {
protected:
    void GravarGuiaComDetalhes(const QString& codigo, int detalhes)
    {
        TGuiaEmpresa guia;
        guia.CO_BARRAS = codigo;
        guia.Empresa().TipoInscricao = 1;
        guia.Empresa().Inscricao = QStringLiteral("12345678000195");
        guia.Empresa().RazaoSocial = QStringLiteral("COMÉRCIO D'OESTE");
        guia.DT_RECOLHIMENTO = Datas::Codificar(2015, 3, 6);
        ASSERT_TRUE(guia.GravarGuia());
        for (int i = 0; i < detalhes; ++i) {
            TGuiaTrabalhador detalhe;
            detalhe.CO_BARRAS = codigo;
            detalhe.Vinculo().DefinirChave(1, 12345678000195, 12345678919 + i, 1, Datas::Codificar(2010, 3, 1));
            detalhe.Trabalhador().Nome = QStringLiteral("MARIA D'AJUDA");
            detalhe.Rescisao().MultaRescisoria.Deposito = 4176;
            detalhe.SaldoRescisorio = 10440;
            ASSERT_TRUE(detalhe.GravarGuia());
        }
    }
    qint64 Contar(const QString& tabela, const QString& codigo)
    {
        return banco.Numero(QStringLiteral("SELECT COUNT(*) FROM ") + tabela + QStringLiteral(" WHERE CO_BARRAS = '")
                            + codigo + QLatin1Char('\''));
    }

    BancoTeste banco;
};

TEST_F(Guias, RenomearLevaOsDetalhesJunto)
{
    GravarGuiaComDetalhes(Antigo, 2);
    TGuiaEmpresa guia;
    ASSERT_TRUE(guia.AlterarCodigoBarras(Antigo, Novo));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA"), Novo), 1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL"), Novo), 2);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA"), Antigo), 0);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL"), Antigo), 0);
}

TEST_F(Guias, RenomearQueFalhaNaoMexeEmNada)
{
    GravarGuiaComDetalhes(Antigo, 2);
    banco.ProvocarFalha(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA"), QStringLiteral("UPDATE"));
    TGuiaEmpresa guia;
    EXPECT_FALSE(guia.AlterarCodigoBarras(Antigo, Novo));
    EXPECT_EQ(guia.CodigoMensagem, CodigoErroBanco);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL"), Antigo), 2);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL"), Novo), 0);
}

TEST_F(Guias, GravarDuasVezesAtualizaELocalizar)
{
    GravarGuiaComDetalhes(Novo, 1);
    GravarGuiaComDetalhes(Novo, 1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA"), Novo), 1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL"), Novo), 1);
    TGuiaEmpresa guia;
    guia.CO_BARRAS = Novo;
    ASSERT_TRUE(guia.LocalizarPorCodigo());
    EXPECT_EQ(guia.Empresa().RazaoSocial, QStringLiteral("COMÉRCIO D'OESTE"));
    EXPECT_EQ(guia.DT_RECOLHIMENTO, Datas::Codificar(2015, 3, 6));
    EXPECT_TRUE(guia.NU_BANCO.isEmpty());
    TGuiaTrabalhador detalhe;
    detalhe.CO_BARRAS = Novo;
    ASSERT_TRUE(detalhe.ListarDaGuia());
    EXPECT_EQ(detalhe.Trabalhador().Nome, QStringLiteral("MARIA D'AJUDA"));
    EXPECT_EQ(detalhe.SaldoRescisorio, 10440);
    EXPECT_EQ(detalhe.ValorTotal, 4176);
    ASSERT_TRUE(guia.ExcluirGuia());
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL"), Novo), 0);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA"), Novo), 0);
}

TEST_F(Guias, LinhaDeTamanhoErradoRegistra410)
{
    TArqGuia guia(TArqGuia::GuiaProcessada);
    TRegistroGuia registro;
    for (int tamanho : {499, 501, 532, 534}) {
        SCOPED_TRACE(tamanho);
        EXPECT_FALSE(guia.LerRegistro(QStringLiteral("10") + QString(tamanho - 3, QLatin1Char('0')) + QLatin1Char('1'),
                                      6, registro));
        EXPECT_EQ(guia.CodigoMensagem, QStringLiteral("0410"));
        EXPECT_FALSE(guia.ArquivoValido);
    }
    // Trailing blanks do not count: 500 characters and blanks are a 500 record.
    EXPECT_TRUE(guia.LerRegistro(QStringLiteral("40") + QString(498, QLatin1Char('1')) + QStringLiteral("   "), 0, registro));
    EXPECT_EQ(registro.Tipo, 40);
    EXPECT_THROW(TArqGuia(0), ENegocio);
}

}  // namespace
