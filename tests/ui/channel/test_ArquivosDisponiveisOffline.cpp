// The processed-guides window in offline test mode, as a clerk walks it after
// an offline closing: one made-up row, and Importar reads the bank's answer
// that the closing left, without any call to the bank's component.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "RetornoTeste.h"
#include "base/unSistema.h"
#include "files/guides/unArqRetornoGuia.h"
#include "uArquivosDisponiveis.h"
#include "uSortStringGrid.h"

using namespace Movimento;
namespace AD = ArquivosDisponiveis;

namespace {

class DisponiveisOffline : public ::testing::Test {
protected:
    DisponiveisOffline() : dados(banco)
    {
        RetornoTeste::DoisVinculosEmMovimento(banco, dados);
        Sistema::CanalArquivo = QStringLiteral("N");
    }
    ~DisponiveisOffline() override
    {
        Sistema::CanalArquivo = QStringLiteral("S");
        Sistema::DataPagamentoRecolhimento = DataNula;
    }
    qint64 EmEstado(int estado) { return RetornoTeste::VinculosEmEstado(banco, estado); }

    BancoTeste banco;
    Dados dados;
    Caixa caixa;
    RoteiroInstalado roteiro;
};

TEST_F(DisponiveisOffline, ImportarLeARespostaDoFechamento)
{
    RetornoTeste::FecharPeloBanco(caixa.Componente());
    ASSERT_EQ(EmEstado(2), 2);
    ASSERT_TRUE(QFile::exists(TArqRetornoGuia::ArquivoTeste()));
    roteiro->Mostradas.clear();

    TfrmArquivosDisponiveis janela(AD::GuiasProcessadas);
    bool importado = false;
    janela.AoImportar = [&importado] { importado = true; };
    ASSERT_TRUE(janela.CarregarLista());
    ASSERT_EQ(janela.Grade()->rowCount(), 1);
    EXPECT_EQ(janela.Grade()->Celula(0, 0), QStringLiteral("DALK20040604100403.grf"));
    EXPECT_EQ(janela.Grade()->Celula(1, 0), QStringLiteral("02/02/2004"));
    janela.Importar();
    EXPECT_TRUE(importado);
    EXPECT_EQ(EmEstado(3), 2) << roteiro->Codigos().join(',').toStdString();
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 5")), 0);
    EXPECT_TRUE(caixa->FuncoesChamadas().isEmpty()) << caixa->FuncoesChamadas().join(',').toStdString();
    // The made-up row stays: offline, nothing leaves a mailbox.
    EXPECT_EQ(janela.Grade()->rowCount(), 1);
    EXPECT_TRUE(janela.BotaoImportar()->isEnabled());
}

}  // namespace
