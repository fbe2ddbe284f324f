// The first-run window's "Importar Folha de Pagamento": the import fills the
// empty register and the window closes; a refused file leaves the register
// empty and the window open.

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "GeradorFolha.h"
#include "TelasTeste.h"
#include "VigiaModal.h"
#include "base/unSistema.h"
#include "navigation/UnArvore.h"
#include "uEntrada.h"
#include "uImportacaoFolha.h"
#include "uQReportPreview.h"

namespace {

using namespace GeradorFolha;

class EntradaImportacao : public TelaTeste {
protected:
    EntradaImportacao() { CarregarEdicao(*Sistema::Conexao); }
    ~EntradaImportacao() override { Sistema::DataEdital = DataNula; }

    void Avancar(TfrmEntrada& janela)
    {
        janela.findChild<QPushButton*>(QStringLiteral("btnAvancar"))->click();
    }

    // A payroll file the import refuses (remittance type 1), the answer of the file dialog.
    bool OferecerArquivoRecusado()
    {
        QStringList linhas = ArquivoValido(1, 1, 0);
        linhas[0].replace(53, 1, QLatin1Char('1'));
        const QString caminho = m_pasta.filePath(QStringLiteral("RUVO.re"));
        m_roteiro->Arquivos << caminho;
        return Gravar(caminho, linhas);
    }

    QTemporaryDir m_pasta;
};

}  // namespace

TEST_F(EntradaImportacao, ImportacaoAceitaFechaAJanelaComOCadastroNaArvore)
{
    const QString caminho = m_pasta.filePath(QStringLiteral("ruvo.RE"));  // the name's case does not matter
    ASSERT_TRUE(Gravar(caminho, ArquivoValido(2, 2, 1)));
    m_roteiro->Arquivos << caminho;
    m_roteiro->Respostas << TBotao::OK << TBotao::Nao;

    TfrmEntrada janela;
    ASSERT_TRUE(Ativar(janela));
    EXPECT_TRUE(janela.rbImportarFolha->isChecked());
    Avancar(janela);

    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_FALSE(janela.isVisible());
    // The same file dialog as the main window's "Importar Folha".
    ASSERT_EQ(m_roteiro->PedidosArquivo.size(), 1);
    EXPECT_EQ(m_roteiro->PedidosArquivo.first().Titulo, PedidoArquivoFolha().Titulo);
    EXPECT_EQ(Codigos(), (QStringList{"990074", "990075"}));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO")), 4);
    // The tree model was built from the imported register: root, two employers, four links.
    EXPECT_EQ(Arvore().QuantidadeEntradas(), 7);
}

TEST_F(EntradaImportacao, ArquivoRecusadoDeixaAJanelaAberta)
{
    ASSERT_TRUE(OferecerArquivoRecusado());
    m_roteiro->Respostas << TBotao::Nao << TBotao::OK;  // 990209: no; 990476

    TfrmEntrada janela;
    ASSERT_TRUE(Ativar(janela));
    Avancar(janela);

    EXPECT_TRUE(janela.isVisible());
    EXPECT_TRUE(janela.isEnabled());
    EXPECT_EQ(Codigos(), (QStringList{"990209", "990476"}));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA")), 0);
}

// The inconsistency listing of a refused file is shown over the window and
// closed: the keyboard is the window's again, as before the import.
TEST_F(EntradaImportacao, ListagemFechadaDevolveOTecladoAJanela)
{
    ASSERT_TRUE(OferecerArquivoRecusado());
    m_roteiro->Respostas << TBotao::Sim << TBotao::OK;  // 990209: print the listing; 990476

    TfrmEntrada janela;
    ASSERT_TRUE(Ativar(janela));
    VigiaModal vigia([](QWidget* modal) {
        if (qobject_cast<TfrmPreview*>(modal))
            static_cast<QDialog*>(modal)->reject();
    });
    Avancar(janela);
    ASSERT_TRUE(vigia.Vistas.contains("TfrmPreview")) << vigia.Vistas.join(' ').toStdString();

    EXPECT_TRUE(QTest::qWaitFor([&janela] { return QApplication::activeWindow() == &janela; }, 2000));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), &janela);
}
