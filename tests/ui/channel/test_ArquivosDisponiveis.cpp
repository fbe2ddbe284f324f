// The files-available window as a clerk uses it: the refusal when nothing
// waits, Importar without a chosen row, and a processed-guides file that
// fails its checks: it is read, reported, kept as a copy and leaves the mailbox.
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "uArquivosDisponiveis.h"
#include "uSortStringGrid.h"
#include "unSistema.h"

using namespace Movimento;
namespace AD = ArquivosDisponiveis;

namespace {

class ArquivosDisponiveisTela : public ::testing::Test {
protected:
    ArquivosDisponiveisTela() : dados(banco) { dados.Responsavel(); }
    BancoTeste banco;
    Dados dados;
    Caixa caixa;
    RoteiroInstalado roteiro;
};

TEST_F(ArquivosDisponiveisTela, SemArquivosNaoAbreAJanela)
{
    AbrirArquivosDisponiveis(AD::GuiasProcessadas, nullptr);
    ASSERT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("CT0260")});
    EXPECT_TRUE(roteiro->Mostradas.last().Texto.contains(QStringLiteral("Guias Processadas na TIRVA")));
}

TEST_F(ArquivosDisponiveisTela, ImportarPedeSelecaoERecusaArquivoRuim)
{
    caixa->Entregar(QStringLiteral("GRP"), QStringLiteral("DALK1.grf"), QByteArray(600, 'x') + "\r\n");
    caixa->Entregar(QStringLiteral("GRS"), QStringLiteral("saldo.txt"), "saldo\r\n");
    TfrmArquivosDisponiveis janela(AD::GuiasProcessadas);
    ASSERT_TRUE(janela.CarregarLista());
    ASSERT_EQ(janela.Grade()->rowCount(), 1);  // only the kind's files
    EXPECT_EQ(janela.Grade()->Celula(0, 0), QStringLiteral("DALK1.grf"));
    EXPECT_FALSE(janela.BotaoExcluir()->isVisible());

    janela.Grade()->clearSelection();
    janela.Importar();
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("CT0263")});
    EXPECT_EQ(caixa->Caixa().size(), 2);

    janela.Grade()->selectRow(0);
    roteiro->Respostas.enqueue(TBotao::Nao);  // no listing now
    janela.Importar();
    EXPECT_TRUE(roteiro->Codigos().contains(QStringLiteral("CT0209"))) << roteiro->Codigos().join(',').toStdString();
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 5")), 1);
    // The guides file left the mailbox, the balance file stayed; a copy is kept.
    ASSERT_EQ(caixa->Caixa().size(), 1);
    EXPECT_EQ(caixa->Caixa().first().Tipo, QStringLiteral("GRS"));
    EXPECT_EQ(QDir(Sistema::PastaDalk() + QStringLiteral("RECEBIDOS")).entryList(QDir::Files).size(), 1);
}

}  // namespace
