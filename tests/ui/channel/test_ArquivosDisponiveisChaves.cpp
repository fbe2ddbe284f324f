// The files-available window's key occurrences (kind 3): Importar loads the
// chosen file on the worker under the progress screen and takes it out of
// the mailbox; a refused file shows 990385 and stays to be fetched again.
#include <gtest/gtest.h>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "ChavesTeste.h"
#include "DadosMovimento.h"
#include "uArquivosDisponiveis.h"
#include "uSortStringGrid.h"

using namespace Movimento;
namespace AD = ArquivosDisponiveis;

namespace {

class ArquivosDisponiveisChaves : public ::testing::Test {
protected:
    ArquivosDisponiveisChaves() : dados(banco) { dados.Responsavel(); }
    qint64 Trabalhadores() { return banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG21_EMPREGADO_HMLGO")); }

    BancoTeste banco;
    Dados dados;
    Caixa caixa;
    RoteiroInstalado roteiro;
};

TEST_F(ArquivosDisponiveisChaves, ImportarGuardaERetiraDaCaixa)
{
    caixa->Entregar(QStringLiteral("GRR"), QStringLiteral("CHAVES.txt"), ChavesTeste::Bytes(ChavesTeste::Valido()),
                    QDate(2015, 3, 20));
    TfrmArquivosDisponiveis janela(AD::ChaveIdentificacao);
    ASSERT_TRUE(janela.CarregarLista());
    ASSERT_EQ(janela.Grade()->rowCount(), 1);
    janela.Grade()->selectRow(0);
    janela.Importar();
    // The load says what it stored and where to see it.
    ASSERT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("CT0704")});
    EXPECT_TRUE(roteiro->Mostradas[0].Texto.contains(QStringLiteral("e 2 trabalhador(es)")))
        << roteiro->Mostradas[0].Texto.toStdString();
    EXPECT_EQ(Trabalhadores(), 2);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG19_RESPONSAVEL_HMLGO "
                                          "WHERE CAST(TS_RETORNO_ARQUIVO AS DATE) = '2015-03-20'")),
              1);
    EXPECT_TRUE(caixa->Caixa().isEmpty());
}

TEST_F(ArquivosDisponiveisChaves, ArquivoRecusadoFicaNaCaixa)
{
    QStringList linhas = ChavesTeste::Valido();
    linhas[2].chop(1);
    caixa->Entregar(QStringLiteral("GRR"), QStringLiteral("CHAVES.txt"), ChavesTeste::Bytes(linhas));
    TfrmArquivosDisponiveis janela(AD::ChaveIdentificacao);
    ASSERT_TRUE(janela.CarregarLista());
    janela.Grade()->selectRow(0);
    janela.Importar();
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("990385")});
    EXPECT_EQ(Trabalhadores(), 0);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 4 "
                                          "AND NU_MENSAGEM = 410 AND NU_LINHA_ERRO = 3")),
              1);
    EXPECT_EQ(caixa->Caixa().size(), 1);
}

TEST_F(ArquivosDisponiveisChaves, SemArquivosAvisaCT0484)
{
    AbrirArquivosDisponiveis(AD::ChaveIdentificacao, nullptr);
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("CT0484")});
}

}  // namespace
