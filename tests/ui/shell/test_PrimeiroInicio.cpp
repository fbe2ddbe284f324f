// A new user's first start, as the first-run window leads it: without an
// index edition the payroll import says to load the index package first and
// the window offers it; once loaded, the payroll import opens the movement,
// and what the program holds of the open movement is the database's, so the
// movement can be opened again and closed. The same after a restore.

#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "DadosMovimento.h"
#include "GeradorFolha.h"
#include "PacoteIndices.h"
#include "RetornoTeste.h"
#include "TelasTeste.h"
#include "VigiaModal.h"
#include "base/unSistema.h"
#include "movement/unAberturaMovimento.h"
#include "uBackup.h"
#include "uEntrada.h"

using namespace GeradorFolha;

namespace {

class PrimeiroInicio : public TelaTeste {
protected:
    ~PrimeiroInicio() override
    {
        Sistema::DataEdital = DataNula;
        Sistema::DataPagamentoRecolhimento = DataNula;
    }

    void Avancar(TfrmEntrada& janela) { QTest::mouseClick(janela.findChild<QPushButton*>("btnAvancar"), Qt::LeftButton); }
    QString Folha(const QStringList& linhas)
    {
        const QString caminho = m_pasta.filePath(QStringLiteral("RUVO.re"));
        EXPECT_TRUE(Gravar(caminho, linhas));
        return caminho;
    }
    // The first-run window's payroll import of the lines; accepted or not.
    bool ImportarNaEntrada(const QStringList& linhas)
    {
        m_roteiro->Arquivos << Folha(linhas);
        m_roteiro->Respostas << TBotao::OK << TBotao::Nao;  // 990074; 990075: no balance request
        TfrmEntrada janela;
        EXPECT_TRUE(Ativar(janela));
        janela.rbImportarFolha->setChecked(true);
        Avancar(janela);
        return janela.result() == QDialog::Accepted;
    }
    // Opens the movement again on the date it holds, as "Nova Abertura" >
    // "Salvar" does, marks every link and closes through the stand-in.
    void ReabrirEFechar(BancoTeste& banco, Movimento::Caixa& caixa)
    {
        EXPECT_EQ(GravarAbertura(Sistema::DataPagamentoRecolhimento, 1, 11222333000181LL), TResultadoAbertura::Gravada)
            << Codigos().join(',').toStdString();
        EXPECT_FALSE(Codigos().contains("FE0592"));
        banco.Exec("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1");
        EXPECT_EQ(RetornoTeste::FecharPeloBanco(caixa.Componente()).size(), 2 + 2 * 2 + 2)
            << Codigos().join(',').toStdString();
        EXPECT_EQ(RetornoTeste::VinculosEmEstado(banco, 2), 2);
    }

    QTemporaryDir m_pasta;
};

// No index edition: the payroll option says so and chooses the index option;
// the index package loads from the window; then the payroll imports, and the
// program holds the movement it opened.
TEST_F(PrimeiroInicio, SemIndicesOPacoteVemAntesDaFolha)
{
    TfrmEntrada janela;
    ASSERT_TRUE(Ativar(janela));
    ASSERT_TRUE(janela.rbCarregarIndices->isChecked());
    janela.rbImportarFolha->setChecked(true);
    const TDadosEmpresa empresa = EmpresaNumero(1);
    const QString folha = Folha({Cabecalho(QDate(2024, 3, 12)).Linha(), GeradorFolha::Empresa(empresa).Linha(),
                                 GeradorFolha::Vinculo(empresa, VinculoNumero(1, 1)).Linha(), Trailer().Linha()});
    m_roteiro->Arquivos << folha;
    Avancar(janela);
    EXPECT_EQ(Codigos(), QStringList{"000701"});
    EXPECT_EQ(m_roteiro->Arquivos.size(), 1) << "no file was asked for";
    EXPECT_TRUE(janela.rbCarregarIndices->isChecked());
    EXPECT_TRUE(janela.isVisible());

    // The index package of March 2024, from the same window.
    m_roteiro->Arquivos.clear();
    const QString pacote = m_pasta.filePath(QStringLiteral("IndicesRUVO.zip"));
    CriarZip(pacote, PacoteBom());
    m_roteiro->Arquivos << pacote;
    m_roteiro->Mostradas.clear();
    Avancar(janela);
    EXPECT_EQ(Codigos(), QStringList{"TI0074"});
    EXPECT_EQ(Sistema::DataEdital, Datas::Codificar(2024, 3, 1));
    EXPECT_TRUE(janela.rbImportarFolha->isChecked());
    EXPECT_TRUE(janela.isVisible());

    // The payroll of a collection date the edition accepts.
    m_roteiro->Mostradas.clear();
    m_roteiro->Arquivos << folha;
    m_roteiro->Respostas << TBotao::OK << TBotao::Nao;
    Avancar(janela);
    EXPECT_EQ(janela.result(), QDialog::Accepted) << Codigos().join(',').toStdString();
    EXPECT_EQ(Sistema::DataPagamentoRecolhimento, Datas::Codificar(2024, 3, 12));
}

// The first-run import, then a restore of its backup into a fresh register:
// after each, the program holds the open movement, the movement opens again
// without another desk's message, and it closes through the stand-in.
TEST_F(PrimeiroInicio, ImportacaoERestauracaoLevamAoFechamento)
{
    CarregarEdicaoFechamento(m_banco.Conexao());
    Movimento::Caixa caixa;
    const TDadosEmpresa empresa = EmpresaNumero(1);
    ASSERT_TRUE(ImportarNaEntrada(ArquivoParaFechamento(empresa, {VinculoParaFechamento(1), VinculoParaFechamento(2)})))
        << Codigos().join(',').toStdString();
    EXPECT_EQ(Sistema::DataPagamentoRecolhimento, Datas::DeQDate(RecolhimentoFechamento));

    // A backup now, for the restore below.
    const QString backup = m_pasta.filePath(QStringLiteral("backup.zip"));
    {
        TfrmBackup dialogo;
        ASSERT_TRUE(Ativar(dialogo));
        m_roteiro->Arquivos << backup;
        QTest::mouseClick(dialogo.btnAvancar, Qt::LeftButton);
        ASSERT_EQ(dialogo.result(), QDialog::Accepted) << Codigos().join(',').toStdString();
    }
    m_roteiro->Mostradas.clear();
    ReabrirEFechar(m_banco, caixa);

    // A fresh register, restored from the first-run window.
    BancoTeste novo;
    Sistema::DataPagamentoRecolhimento = DataNula;
    m_roteiro->Mostradas.clear();
    VigiaModal vigia([&](QWidget* janela) {
        if (auto* restaurar = qobject_cast<TfrmRestaurarBackup*>(janela)) {
            m_roteiro->Arquivos << backup;
            m_roteiro->Respostas << TBotao::Sim;  // 990663
            restaurar->btnAvancar->click();
        }
    });
    TfrmEntrada entrada;
    ASSERT_TRUE(Ativar(entrada));
    entrada.rbRestaurarBackup->setChecked(true);
    Avancar(entrada);
    ASSERT_EQ(entrada.result(), QDialog::Accepted) << Codigos().join(',').toStdString();
    EXPECT_EQ(Sistema::DataPagamentoRecolhimento, Datas::DeQDate(RecolhimentoFechamento));
    m_roteiro->Mostradas.clear();
    ReabrirEFechar(novo, caixa);
}

}  // namespace
