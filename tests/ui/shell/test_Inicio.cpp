// The start-up sequence, run against a private copy of the database in a
// temporary host folder, with the scripted presenter and the modal windows
// driven by VigiaModal.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "VigiaModal.h"
#include "uAplicacao.h"
#include "unDatas.h"
#include "unSistema.h"

namespace {

const QString TextoErroBanco = "Ocorreu um erro ao tentar acessar o banco de dados.";

void Gravar(const QString& caminho, const QByteArray& conteudo)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(conteudo);
}

QString Ler(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(arquivo.readAll()) : QString();
}

// Keeps the process-wide state of the test process as it was.
struct EstadoGuardado {
    QString canal = Sistema::CanalArquivo;
    QString grava = Sistema::GravaArquivo;
    bool log = Sistema::LogSql;
    TDateTime edital = Sistema::DataEdital;
    TDateTime pagamento = Sistema::DataPagamentoRecolhimento;
    QString pasta = Sistema::PastaHost;
    ~EstadoGuardado()
    {
        Sistema::CanalArquivo = canal;
        Sistema::GravaArquivo = grava;
        Sistema::LogSql = log;
        Sistema::DataEdital = edital;
        Sistema::DataPagamentoRecolhimento = pagamento;
        Sistema::PastaHost = pasta;
    }
};

class InicioTeste : public ::testing::Test {
protected:
    EstadoGuardado m_estado;
    RoteiroInstalado m_roteiro;
};

// ---- Failures before the connection is open --------------------------------

TEST_F(InicioTeste, SemDalkIniMostraACaixaEVolta)
{
    QTemporaryDir host;
    ASSERT_TRUE(QDir(host.path()).mkpath("DALK/BD"));
    VigiaModal vigia;

    EXPECT_EQ(TAplicacao::Executar(host.path() + "/"), TFimExecucao::FalhaInicio);

    ASSERT_EQ(m_roteiro->Mostradas.size(), 1);
    EXPECT_EQ(m_roteiro->Mostradas[0].Titulo, "RUVO Eletrônica - Arquivo não encontrado");
    EXPECT_EQ(m_roteiro->Mostradas[0].Texto, "Arquivo DALK.ini não existente.");
    EXPECT_EQ(m_roteiro->Mostradas[0].Tipo, TTipoMensagem::Erro);
    EXPECT_FALSE(QFile::exists(host.filePath("LogErro.log")));
    EXPECT_FALSE(QDir(host.filePath("DALK/TEMP")).exists());
    EXPECT_EQ(Sistema::Conexao, nullptr);
    EXPECT_TRUE(vigia.Vistas.isEmpty());
}

TEST_F(InicioTeste, SemBancoRegistraOErroEVolta)
{
    QTemporaryDir host;
    Gravar(host.filePath("DALK/DALK.ini"), "LOGSQL=N\r\n");
    VigiaModal vigia;

    EXPECT_EQ(TAplicacao::Executar(host.path() + "/"), TFimExecucao::FalhaInicio);

    ASSERT_EQ(m_roteiro->Mostradas.size(), 1);
    EXPECT_EQ(m_roteiro->Mostradas[0].Titulo, "RUVO Eletrônica");
    EXPECT_EQ(m_roteiro->Mostradas[0].Texto, TextoErroBanco);
    EXPECT_EQ(m_roteiro->Mostradas[0].Tipo, TTipoMensagem::Erro);
    const QString log = Ler(host.filePath("LogErro.log"));
    EXPECT_TRUE(log.contains("Erro: " + TextoErroBanco)) << log.toStdString();
    EXPECT_TRUE(log.contains("Tipo de Erro: EBancoDados")) << log.toStdString();
    EXPECT_FALSE(QDir(host.filePath("DALK/TEMP")).exists());
    EXPECT_EQ(Sistema::Conexao, nullptr);
    EXPECT_EQ(Sistema::ConexaoAuxiliar, nullptr);
    EXPECT_TRUE(vigia.Vistas.isEmpty());
}

// ---- With a database --------------------------------------------------------

class InicioComBancoTeste : public InicioTeste {
protected:
    void SetUp() override { Gravar(Ini(), ""); }

    QString Host() const { return m_banco.PastaHost(); }
    QString Ini() const { return Host() + "DALK/DALK.ini"; }
    QString Temp() const { return Host() + "DALK/TEMP/"; }

    TFimExecucao Executar() { return TAplicacao::Executar(Host()); }

    BancoTeste m_banco;
};

TEST_F(InicioComBancoTeste, PrimeiraExecucaoCanceladaNaoMostraAPrincipal)
{
    Gravar(Ini(), "SELECIONA_ARQUIVO_QUORVEL=n\r\nGRAVA_ARQUIVO=S\r\n");
    Sistema::DataEdital = 45000;
    Sistema::DataPagamentoRecolhimento = 45000;
    VigiaModal vigia;

    EXPECT_EQ(Executar(), TFimExecucao::EntradaCancelada);

    EXPECT_EQ(vigia.Vistas, QStringList{"TfrmEntrada"});
    EXPECT_TRUE(m_roteiro->Mostradas.isEmpty());
    EXPECT_EQ(Sistema::DataEdital, DataNula);
    EXPECT_EQ(Sistema::DataPagamentoRecolhimento, DataNula);
    EXPECT_EQ(Sistema::CanalArquivo, "N");
    EXPECT_EQ(Sistema::GravaArquivo, "S");
    EXPECT_FALSE(Sistema::LogSql);
    EXPECT_EQ(Sistema::Conexao, nullptr);
    EXPECT_EQ(Sistema::ConexaoAuxiliar, nullptr);
}

TEST_F(InicioComBancoTeste, ChavesVoltamAoPadraoACadaInicio)
{
    Gravar(Ini(), "[DALK]\r\nLOGSQL = S\r\n");
    Sistema::CanalArquivo = "N";
    Sistema::GravaArquivo = "S";
    Sistema::LogSql = true;
    VigiaModal vigia;

    EXPECT_EQ(Executar(), TFimExecucao::EntradaCancelada);

    EXPECT_EQ(Sistema::CanalArquivo, "S");
    EXPECT_EQ(Sistema::GravaArquivo, "N");
    EXPECT_FALSE(Sistema::LogSql);
    EXPECT_FALSE(QFile::exists(Host() + "DALKBD.log"));
}

TEST_F(InicioComBancoTeste, PastaTempLimpaNoInicio)
{
    Gravar(Temp() + "DALK20240101120000.GRF", "sobra");
    Gravar(Temp() + "sub/fica.txt", "fica");
    VigiaModal vigia([](QWidget* janela) {
        // The clean-up is done before the first window appears.
        EXPECT_FALSE(QFile::exists(Sistema::PastaTemp() + "DALK20240101120000.GRF"));
        VigiaModal::AcaoPadrao(janela);
    });

    EXPECT_EQ(Executar(), TFimExecucao::EntradaCancelada);

    EXPECT_EQ(vigia.Vistas, QStringList{"TfrmEntrada"});
    EXPECT_FALSE(QFile::exists(Temp() + "DALK20240101120000.GRF"));
    EXPECT_TRUE(QFile::exists(Temp() + "sub/fica.txt"));
}

TEST_F(InicioComBancoTeste, PastaTempCriadaQuandoFalta)
{
    ASSERT_TRUE(QDir(Temp()).removeRecursively());
    VigiaModal vigia;
    EXPECT_EQ(Executar(), TFimExecucao::EntradaCancelada);
    EXPECT_TRUE(QDir(Temp()).exists());
}

TEST_F(InicioComBancoTeste, DatasCarregadasDoBanco)
{
    m_banco.Exec("INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, "
                 "IN_ATRASO_2_MESES, IN_ATRASO_1_MES, IN_ATRASO_MES) "
                 "VALUES ('2024-01-15', '2024-02-07', 1, 1, 1)");
    m_banco.Exec("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) "
                 "VALUES (1, 11222333000181, '2024-03-20')");
    VigiaModal vigia;

    EXPECT_EQ(Executar(), TFimExecucao::EntradaCancelada);

    EXPECT_EQ(Sistema::DataEdital, Datas::Codificar(2024, 1, 15));
    EXPECT_EQ(Sistema::DataPagamentoRecolhimento, Datas::Codificar(2024, 3, 20));
}

TEST_F(InicioComBancoTeste, LogSqlComecaDepoisDasDatas)
{
    Gravar(Ini(), "logsql=s\r\n");
    VigiaModal vigia;

    EXPECT_EQ(Executar(), TFimExecucao::EntradaCancelada);

    EXPECT_TRUE(Sistema::LogSql);
    const QString log = Ler(Host() + "DALKBD.log");
    EXPECT_TRUE(log.contains("SELECT NU_INSCRICAO FROM SFGTBG02_EMPRESA")) << log.toStdString();
    EXPECT_FALSE(log.contains("SFGTBT18_INDICE_PRORATA")) << log.toStdString();
    EXPECT_FALSE(log.contains("SFGTBG01_ABERTURA_RECOLHIMENTO")) << log.toStdString();
}

TEST_F(InicioComBancoTeste, ComEmpresaAbreAPrincipalESairEsvaziaATemp)
{
    m_banco.Exec("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL) "
                 "VALUES (1, 11222333000181, 'EMPRESA TESTE')");
    bool conectadaNaJanela = false;
    VigiaModal vigia([&](QWidget* janela) {
        conectadaNaJanela = Sistema::Conexao && Sistema::Conexao->Connected();
        // Left by the exit command a file written while the window was open.
        Gravar(Sistema::PastaTemp() + "DALK20240101120000.GRF", "enviado");
        VigiaModal::AcaoPadrao(janela);
        EXPECT_EQ(Sistema::Conexao, nullptr);
    });

    EXPECT_EQ(Executar(), TFimExecucao::Encerrada);

    EXPECT_EQ(vigia.Vistas, QStringList{"TfrmPrincipal"});
    EXPECT_TRUE(conectadaNaJanela);
    EXPECT_FALSE(QFile::exists(Temp() + "DALK20240101120000.GRF"));
    EXPECT_TRUE(m_roteiro->Mostradas.isEmpty());
}

TEST_F(InicioComBancoTeste, FecharPelaBarraDeTituloNaoEsvaziaATemp)
{
    m_banco.Exec("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL) "
                 "VALUES (1, 11222333000181, 'EMPRESA TESTE')");
    VigiaModal vigia([&](QWidget* janela) {
        Gravar(Sistema::PastaTemp() + "DALK20240101120000.GRF", "enviado");
        janela->close();
    });

    EXPECT_EQ(Executar(), TFimExecucao::Encerrada);

    EXPECT_EQ(vigia.Vistas, QStringList{"TfrmPrincipal"});
    EXPECT_TRUE(QFile::exists(Temp() + "DALK20240101120000.GRF"));
    EXPECT_EQ(Sistema::Conexao, nullptr);
}

}  // namespace
