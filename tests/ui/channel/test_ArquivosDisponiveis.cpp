// The files-available window as a clerk uses it: the refusal when nothing
// waits, Importar without a chosen row, a processed-guides file that fails
// its checks (read, reported, kept as a copy, gone from the mailbox, and
// offered again from its copy until an import of it succeeds), and what a
// successful import says it did.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "Datilografo.h"
#include "RetornoTeste.h"
#include "TelasTeste.h"
#include "base/unSistema.h"
#include "uArquivosDisponiveis.h"
#include "uSortStringGrid.h"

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
    // The failure says where the file was kept, and it is offered again.
    EXPECT_TRUE(roteiro->Codigos().contains(QStringLiteral("CT0705"))) << roteiro->Codigos().join(',').toStdString();
    ASSERT_EQ(janela.Grade()->rowCount(), 1);
    EXPECT_TRUE(janela.Grade()->Celula(0, 0).startsWith(QStringLiteral("DALK1.grf (cópia guardada")));
}

// Importar pressed from the keyboard on a balance file that is refused: the
// window stays, and the keyboard is back on the list, not on "&Excluir",
// which came after "&Importar" while it was out of use (the clerk's next
// Enter would have offered to delete the file).
TEST_F(ArquivosDisponiveisTela, ImportarPeloTecladoVoltaParaALista)
{
    caixa->Entregar(QStringLiteral("GRS"), QStringLiteral("SALDO1.txt"), "saldo\r\n");
    TfrmArquivosDisponiveis janela(AD::Saldo);
    ASSERT_TRUE(janela.CarregarLista());
    ASSERT_TRUE(Ativar(janela));
    ASSERT_TRUE(janela.BotaoExcluir()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), janela.Grade());
    janela.BotaoImportar()->setFocus(Qt::TabFocusReason);
    Pressionar(Qt::Key_Return);
    EXPECT_TRUE(roteiro->Codigos().contains(QStringLiteral("CT0402"))) << roteiro->Codigos().join(',').toStdString();
    ASSERT_TRUE(janela.isVisible());
    ASSERT_EQ(janela.Grade()->rowCount(), 1);
    EXPECT_EQ(janela.focusWidget(), janela.Grade()) << janela.focusWidget()->objectName().toStdString();
}

// A processed-guides file refused because of the register (a domestic
// employer's FPAS): once the register is corrected, its kept copy is imported
// from the same window, the links move to state 3, the window says what was
// stored, and the copy is no longer offered.
TEST_F(ArquivosDisponiveisTela, CopiaGuardadaImportadaDeNovoDepoisDeCorrigido)
{
    dados.Empresa(Alfa, QStringLiteral("ALFA"));
    RetornoTeste::ConformarAsRegras(banco);
    TVinculoTeste a;
    a.Nome = QStringLiteral("MARIA DA AJUDA SILVA");
    TVinculoTeste b = a;
    b.Chave.PIS = 17098765439;
    dados.Vinculo(a);
    dados.Vinculo(b);
    dados.Abertura();
    const QStringList processadas = RetornoTeste::Responder(RetornoTeste::FecharPeloBanco(caixa.Componente()));
    ASSERT_FALSE(processadas.isEmpty());
    caixa->Entregar(QStringLiteral("GRP"), QStringLiteral("DALK2.grf"), processadas.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    banco.Exec(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET NU_INSS = 868 WHERE NU_INSCRICAO = %1").arg(Alfa));

    TfrmArquivosDisponiveis janela(AD::GuiasProcessadas);
    ASSERT_TRUE(janela.CarregarLista());
    janela.Grade()->selectRow(0);
    roteiro->Respostas.enqueue(TBotao::Nao);  // no listing now
    roteiro->Mostradas.clear();
    janela.Importar();
    EXPECT_EQ(roteiro->Codigos(), (QStringList{QStringLiteral("CT0209"), QStringLiteral("990476"), QStringLiteral("CT0705")}));
    EXPECT_TRUE(caixa->Caixa().isEmpty());
    EXPECT_EQ(RetornoTeste::VinculosEmEstado(banco, 2), 2);
    ASSERT_EQ(janela.Grade()->rowCount(), 1);
    EXPECT_TRUE(janela.Grade()->Celula(0, 0).contains(QStringLiteral("não importada")));

    banco.Exec(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET NU_INSS = 515 WHERE NU_INSCRICAO = %1").arg(Alfa));
    roteiro->Mostradas.clear();
    janela.Grade()->selectRow(0);
    janela.Importar();
    ASSERT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("CT0703")});
    EXPECT_TRUE(roteiro->Mostradas[0].Texto.contains(QStringLiteral("1 guia(s) de 1 empresa(s) (ALFA); 2 trabalhador(es)")))
        << roteiro->Mostradas[0].Texto.toStdString();
    EXPECT_EQ(RetornoTeste::VinculosEmEstado(banco, 3), 2);
    // Nothing waits any more: the list is empty and the window closes.
    EXPECT_TRUE(AD::CopiasNaoImportadas(AD::GuiasProcessadas).isEmpty());
    EXPECT_EQ(janela.result(), QDialog::Rejected);
}

}  // namespace
