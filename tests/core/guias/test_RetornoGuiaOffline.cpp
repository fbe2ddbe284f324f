// Offline test mode (channel switch "N"): no bank is reached, so a closing
// leaves the bank's answer as the fixed file that Importar reads, and the whole
// road past the closing runs without one call to the bank's component.
#include <gtest/gtest.h>

#include <QFile>

#include "ApoioProgresso.h"
#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "RetornoTeste.h"
#include "base/unSistema.h"
#include "files/UnArquivo.h"
#include "files/guides/unArqRetornoGuia.h"
#include "standin/unRespostaRescisorio.h"

using namespace Movimento;

namespace {

class RetornoOffline : public ::testing::Test {
protected:
    RetornoOffline() : dados(banco)
    {
        RetornoTeste::DoisVinculosEmMovimento(banco, dados);
        Sistema::CanalArquivo = QStringLiteral("N");
    }
    ~RetornoOffline() override
    {
        Sistema::CanalArquivo = QStringLiteral("S");
        Sistema::DataPagamentoRecolhimento = DataNula;
    }

    qint64 EmEstado(int estado) { return RetornoTeste::VinculosEmEstado(banco, estado); }

    BancoTeste banco;
    Dados dados;
    Caixa caixa;
    InterfaceInstalada interface;
};

TEST_F(RetornoOffline, FechamentoDeixaARespostaQueImportarLe)
{
    const QString fixo = TArqRetornoGuia::ArquivoTeste();
    ASSERT_FALSE(QFile::exists(fixo));
    RetornoTeste::FecharPeloBanco(caixa.Componente());
    ASSERT_EQ(EmEstado(2), 2);
    ASSERT_TRUE(QFile::exists(fixo));
    QFile arquivo(fixo);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QStringList linhas = TArquivo::DividirLinhas(arquivo.readAll()).ParaLista();
    ASSERT_EQ(linhas.size(), 8);  // 00 10 40 42 40 42 80 90, as the bank answers
    EXPECT_EQ(linhas[1].size(), 533);

    // Offline Importar ignores the content it was given and reads the fixed file.
    TArqRetornoGuia retorno;
    retorno.Linhas = QStringList{QStringLiteral("conteúdo que não é lido")};
    ASSERT_TRUE(retorno.Processar()) << retorno.CodigoMensagem.toStdString();
    EXPECT_EQ(retorno.GuiasGravadas, 1);
    EXPECT_EQ(EmEstado(3), 2);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG08_GUIA_TOTALIZADORA WHERE DT_QUITACAO IS NOT NULL")), 1);
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT IC_ARQUIVO_VALIDO FROM SFGTBG13_PROTOCOLO")).trimmed(), QStringLiteral("S"));
    EXPECT_TRUE(caixa->FuncoesChamadas().isEmpty()) << caixa->FuncoesChamadas().join(',').toStdString();
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 5")), 0);
}

// A termination file the bank would refuse leaves the refusal as the fixed
// file: offline Importar reports it and stores nothing, as with the bank. A
// sent file that cannot be read leaves the fixed file as it was.
TEST_F(RetornoOffline, ArquivoRecusadoDeixaOAvisoDeRejeicao)
{
    Sistema::CanalArquivo = QStringLiteral("S");
    QStringList enviadas = RetornoTeste::FecharPeloBanco(caixa.Componente());
    ASSERT_EQ(enviadas.size(), 8);
    // A bar code whose check digit does not match.
    enviadas[1][219] = enviadas[1].at(219) == QLatin1Char('1') ? QLatin1Char('2') : QLatin1Char('1');
    const QString caminho = banco.PastaHost() + QStringLiteral("DALK_RECUSADO.GRF");
    QFile enviado(caminho);
    ASSERT_TRUE(enviado.open(QIODevice::WriteOnly));
    enviado.write(enviadas.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    enviado.close();
    const QString fixo = TArqRetornoGuia::ArquivoTeste();
    ASSERT_TRUE(RespostaRescisorio::GravarRespostaOffline(caminho, fixo));

    Sistema::CanalArquivo = QStringLiteral("N");
    TArqRetornoGuia retorno;
    EXPECT_FALSE(retorno.Processar());
    EXPECT_TRUE(retorno.AvisoRejeicao);
    EXPECT_EQ(retorno.CodigoMensagem, QStringLiteral("0460"));
    EXPECT_EQ(EmEstado(2), 2);

    QFile antes(fixo);
    ASSERT_TRUE(antes.open(QIODevice::ReadOnly));
    const QByteArray conteudo = antes.readAll();
    antes.close();
    EXPECT_FALSE(RespostaRescisorio::GravarRespostaOffline(caminho + QStringLiteral(".nao"), fixo));
    QFile depois(fixo);
    ASSERT_TRUE(depois.open(QIODevice::ReadOnly));
    EXPECT_EQ(depois.readAll(), conteudo);
}

}  // namespace
