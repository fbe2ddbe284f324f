// "Yes" to the balance request offered after a payroll import: the request
// goes out for every imported link, its send rows written under the
// progress screen while the import's end handling waits.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "GeradorFolha.h"
#include "JanelaTeste.h"
#include "base/unSistema.h"
#include "channel/unComponenteTransferencia.h"
#include "standin/unComponenteLocal.h"

namespace {

using namespace GeradorFolha;

class SolicitarSaldoFolha : public JanelaTeste {
protected:
    void SetUp() override
    {
        CadastroUsual();
        CarregarEdicao(m_banco.Conexao());
        auto caixa = std::make_unique<TComponenteLocal>(m_pasta.filePath(QStringLiteral("NUX/")));
        caixa->DefinirCaminho(m_pasta.path());
        caixa->DefinirCertificado(QStringLiteral("0111222333000181"));
        m_caixa = caixa.get();
        m_anterior = InstalarNuxDALK(std::move(caixa));
        m_canal = Sistema::CanalArquivo;
        Sistema::CanalArquivo = QStringLiteral("S");
        Abrir();
    }
    void TearDown() override
    {
        Sistema::DataEdital = DataNula;
        InstalarNuxDALK(std::move(m_anterior));
        Sistema::CanalArquivo = m_canal;
    }

    QTemporaryDir m_pasta;
    TComponenteLocal* m_caixa = nullptr;
    std::unique_ptr<TComponenteTransferencia> m_anterior;
    QString m_canal;
};

}  // namespace

TEST_F(SolicitarSaldoFolha, SimPedeOSaldoDeCadaVinculoImportado)
{
    const QString caminho = m_pasta.filePath(QStringLiteral("RUVO.re"));
    ASSERT_TRUE(Gravar(caminho, ArquivoValido(2, 2, 1)));
    m_roteiro->Arquivos << caminho;
    m_roteiro->Respostas << TBotao::OK << TBotao::Sim << TBotao::OK;

    Acao("actImportarFolha")->trigger();

    EXPECT_EQ(m_roteiro->Codigos(), (QStringList{"990074", "990075", "SS0005"}));
    ASSERT_EQ(m_caixa->Enviados().size(), 1);
    EXPECT_EQ(m_caixa->Enviados()[0].Tipo, QStringLiteral("GES"));
    QFile copia(m_caixa->PastaEnviado(m_caixa->Enviados()[0].Protocolo) + QStringLiteral("SolicitacaoIS.GRF"));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromLatin1(copia.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Header, two employers with two links each, trailer.
    ASSERT_EQ(linhas.size(), 8);
    EXPECT_EQ(linhas.last().left(7), QStringLiteral("9000002"));
    EXPECT_EQ(m_banco.Numero("SELECT COUNT(*) FROM SFGTBG16_ENVIO_EMPREGADO"), 4);
    EXPECT_EQ(m_banco.Numero("SELECT COUNT(*) FROM SFGTBG15_ENVIO_EMPRESA"), 2);
}
