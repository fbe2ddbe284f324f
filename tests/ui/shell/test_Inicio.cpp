// The start-up sequence, run against a private copy of the database in a
// temporary host folder, with the scripted presenter and the modal windows
// driven by VigiaModal.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "VigiaModal.h"
#include "base/unDatas.h"
#include "base/unSistema.h"
#include "uAplicacao.h"
#include "uApresentadorQt.h"
#include "unPrograma.h"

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
    const QString causa = "Arquivo do banco de dados não encontrado: " + host.filePath("DALK/BD/RUVO.FDB") + ".";
    EXPECT_EQ(m_roteiro->Mostradas[0].Texto, TextoErroBanco + "\n" + causa);
    EXPECT_EQ(m_roteiro->Mostradas[0].Tipo, TTipoMensagem::Erro);
    const QString log = Ler(host.filePath("LogErro.log"));
    EXPECT_TRUE(log.contains("Erro: " + TextoErroBanco)) << log.toStdString();
    EXPECT_TRUE(log.contains("Erro Técnico: " + causa)) << log.toStdString();
    EXPECT_TRUE(log.contains("Tipo de Erro: EBancoDados")) << log.toStdString();
    EXPECT_FALSE(QDir(host.filePath("DALK/TEMP")).exists());
    EXPECT_EQ(Sistema::Conexao, nullptr);
    EXPECT_EQ(Sistema::ConexaoAuxiliar, nullptr);
    EXPECT_TRUE(vigia.Vistas.isEmpty());
}

// Whatever stands where the database should be, the box keeps the system's
// message and names the cause on a second line; nothing is shown after it.
TEST_F(InicioTeste, ArquivoDeBancoRuimNomeiaACausa)
{
    const struct {
        const char* por;
        std::function<void(const QString&)> preparar;
        const char* causa;  // %1: the database path
    } casos[] = {
        {"empty file", [](const QString& c) { Gravar(c, ""); }, "O arquivo %1 não é um banco de dados válido."},
        {"not a database", [](const QString& c) { Gravar(c, QByteArray(40000, 'x')); },
         "O arquivo %1 não é um banco de dados válido."},
        {"a folder", [](const QString& c) { QDir().mkpath(c); }, "%1 é uma pasta, não o arquivo do banco de dados."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.por);
        RoteiroInstalado roteiro;
        QTemporaryDir host;
        Gravar(host.filePath("DALK/DALK.ini"), "");
        const QString banco = host.filePath("DALK/BD/RUVO.FDB");
        QDir().mkpath(host.filePath("DALK/BD"));
        c.preparar(banco);
        VigiaModal vigia;

        EXPECT_EQ(TAplicacao::Executar(host.path() + "/"), TFimExecucao::FalhaInicio);

        ASSERT_EQ(roteiro->Mostradas.size(), 1);
        EXPECT_EQ(roteiro->Mostradas[0].Texto, TextoErroBanco + "\n" + QString::fromUtf8(c.causa).arg(banco));
        EXPECT_TRUE(Ler(host.filePath("LogErro.log")).contains("Tipo de Erro: EBancoDados"));
        EXPECT_TRUE(vigia.Vistas.isEmpty());
        EXPECT_EQ(Sistema::Conexao, nullptr);
    }
}

TEST_F(InicioTeste, DalkIniIlegivelNomeiaACausa)
{
    QTemporaryDir host;
    QDir().mkpath(host.filePath("DALK/DALK.ini"));  // a folder where the file should be
    VigiaModal vigia;

    EXPECT_EQ(TAplicacao::Executar(host.path() + "/"), TFimExecucao::FalhaInicio);

    ASSERT_EQ(m_roteiro->Mostradas.size(), 1);
    EXPECT_EQ(m_roteiro->Mostradas[0].Titulo, "RUVO Eletrônica");
    EXPECT_EQ(m_roteiro->Mostradas[0].Texto,
              TextoErroBanco + "\n" + host.filePath("DALK/DALK.ini") + " é uma pasta, não um arquivo.");
    EXPECT_TRUE(Ler(host.filePath("LogErro.log")).contains("DALK.ini")) << "the detail is logged";
    EXPECT_EQ(Sistema::Conexao, nullptr);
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

// A database the program does not know is refused before any window and
// before anything is written to it: not even the version row changes.
TEST_F(InicioComBancoTeste, BancoPosteriorOuIncompletoEhRecusado)
{
    m_banco.Exec("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL) "
                 "VALUES (1, 11222333000181, 'EMPRESA TESTE')");
    const struct {
        const char* por;
        const char* sql;
        const char* causa;
    } casos[] = {
        {"a later version", "UPDATE SFGTBT22_PARAMETRO_SISTEMA SET CO_VERSAO_SISTEMA = '2.0.10'",
         "é da versão 2.0.10, posterior à deste programa (%1). Atualize o programa."},
        {"a much later version", "UPDATE SFGTBT22_PARAMETRO_SISTEMA SET CO_VERSAO_SISTEMA = '9.9.9'",
         "é da versão 9.9.9, posterior"},
        {"no messages", "DELETE FROM SFGTBT13_MENSAGEM_SISTEMA", "está incompleto: faltam os dados de referência."},
        {"no code lists", "DELETE FROM SFGTBT08_UNIDADE_FEDERACAO", "está incompleto: faltam os dados de referência."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.por);
        RoteiroInstalado roteiro;
        m_banco.Exec(c.sql);
        const QString versao = m_banco.Texto("SELECT CO_VERSAO_SISTEMA || DT_VERSAO_SISTEMA FROM SFGTBT22_PARAMETRO_SISTEMA");
        VigiaModal vigia;

        EXPECT_EQ(Executar(), TFimExecucao::FalhaInicio);

        EXPECT_TRUE(vigia.Vistas.isEmpty());
        ASSERT_EQ(roteiro->Mostradas.size(), 1);
        const QString texto = roteiro->Mostradas[0].Texto;
        EXPECT_TRUE(texto.startsWith(TextoErroBanco + "\nO banco de dados " + m_banco.CaminhoBanco())) << texto.toStdString();
        QString causa = QString::fromUtf8(c.causa);
        if (causa.contains(QLatin1String("%1")))
            causa = causa.arg(QLatin1String(VersaoPrograma));
        EXPECT_TRUE(texto.contains(causa)) << texto.toStdString();
        EXPECT_EQ(m_banco.Texto("SELECT CO_VERSAO_SISTEMA || DT_VERSAO_SISTEMA FROM SFGTBT22_PARAMETRO_SISTEMA"), versao);
        m_banco.Exec(QStringLiteral("UPDATE SFGTBT22_PARAMETRO_SISTEMA SET CO_VERSAO_SISTEMA = '%1'")
                         .arg(QLatin1String(VersaoPrograma)));
    }
}

TEST_F(InicioComBancoTeste, PrimeiraExecucaoCanceladaNaoMostraAPrincipal)
{
    Gravar(Ini(), "SELECIONA_ARQUIVO_QUORVEL=n\r\nGRAVA_ARQUIVO=S\r\n");
    Sistema::DataEdital = 45000;
    Sistema::DataPagamentoRecolhimento = 45000;
    VigiaModal vigia;

    m_roteiro->Respostas.enqueue(TBotao::Sim);  // 000702: leave the program
    EXPECT_EQ(Executar(), TFimExecucao::EntradaCancelada);

    EXPECT_EQ(vigia.Vistas, QStringList{"TfrmEntrada"});
    // Leaving the first-run window ends the program: it was asked first.
    ASSERT_EQ(m_roteiro->Mostradas.size(), 1);
    EXPECT_TRUE(m_roteiro->Mostradas[0].Texto.startsWith("000702"));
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

    m_roteiro->Respostas.enqueue(TBotao::Sim);  // 000702: leave the program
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

    m_roteiro->Respostas.enqueue(TBotao::Sim);  // 000702: leave the program
    EXPECT_EQ(Executar(), TFimExecucao::EntradaCancelada);

    EXPECT_EQ(vigia.Vistas, QStringList{"TfrmEntrada"});
    EXPECT_FALSE(QFile::exists(Temp() + "DALK20240101120000.GRF"));
    EXPECT_TRUE(QFile::exists(Temp() + "sub/fica.txt"));
}

TEST_F(InicioComBancoTeste, PastaTempCriadaQuandoFalta)
{
    ASSERT_TRUE(QDir(Temp()).removeRecursively());
    VigiaModal vigia;
    m_roteiro->Respostas.enqueue(TBotao::Sim);  // 000702: leave the program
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

    m_roteiro->Respostas.enqueue(TBotao::Sim);  // 000702: leave the program
    EXPECT_EQ(Executar(), TFimExecucao::EntradaCancelada);

    EXPECT_EQ(Sistema::DataEdital, Datas::Codificar(2024, 1, 15));
    EXPECT_EQ(Sistema::DataPagamentoRecolhimento, Datas::Codificar(2024, 3, 20));
}

TEST_F(InicioComBancoTeste, LogSqlComecaDepoisDasDatas)
{
    Gravar(Ini(), "logsql=s\r\n");
    VigiaModal vigia;

    m_roteiro->Respostas.enqueue(TBotao::Sim);  // 000702: leave the program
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

// Qt's own dialogs speak Portuguese from the start: the file dialog the
// program opens names its buttons, fields and a folder's kind in Portuguese,
// and dates its files as a Brazilian reads them.
TEST_F(InicioTeste, DialogosDoQtEmPortugues)
{
    QTemporaryDir host;
    ASSERT_EQ(TAplicacao::Executar(host.path() + "/"), TFimExecucao::FalhaInicio);  // no DALK.ini: stops early
    ASSERT_TRUE(QDir(host.path()).mkdir("Backup"));
    const QDateTime quando(QDate(2024, 12, 14), QTime(10, 5));
    {
        QFile arquivo(host.filePath("RUVO_db.zip"));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write("x");
        arquivo.close();
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        ASSERT_TRUE(arquivo.setFileTime(quando, QFileDevice::FileModificationTime));
    }

    QStringList textos;
    QString data;
    QString tipoPasta;
    VigiaModal arquivo([&](QWidget* janela) {
        if (auto* dialogo = qobject_cast<QFileDialog*>(janela)) {
            for (QAbstractButton* botao : dialogo->findChild<QDialogButtonBox*>()->buttons())
                textos << botao->text();
            for (const char* nome : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
                if (auto* rotulo = dialogo->findChild<QLabel*>(QLatin1String(nome)))
                    textos << rotulo->text();
            // The columns of the list, as the folder's contents come in.
            if (auto* modelo = dialogo->findChild<QFileSystemModel*>()) {
                QTest::qWaitFor([&] { return modelo->rowCount(modelo->index(host.path())) >= 2; }, 10000);
                const QModelIndex zip = modelo->index(host.filePath("RUVO_db.zip"));
                data = modelo->index(zip.row(), 3, zip.parent()).data().toString();
                const QModelIndex pasta = modelo->index(host.filePath("Backup"));
                tipoPasta = modelo->index(pasta.row(), 2, pasta.parent()).data().toString();
            }
            dialogo->reject();
        }
    });
    auto anterior = InstalarApresentador(std::make_unique<TApresentadorQt>());
    TPedidoArquivo pedido;
    pedido.Titulo = "Selecione o arquivo";
    pedido.PastaInicial = host.path();
    Apresentador().EscolherArquivoAbrir(pedido);
    InstalarApresentador(std::move(anterior));

    EXPECT_TRUE(textos.contains("&Abrir")) << textos.join('|').toStdString();
    EXPECT_TRUE(textos.contains("Cancelar")) << textos.join('|').toStdString();
    for (const char* ingles : {"&Open", "Cancel", "Look in:", "File &name:"})
        EXPECT_FALSE(textos.contains(ingles)) << ingles;
    EXPECT_EQ(data, "14/12/2024 10:05");
    EXPECT_EQ(tipoPasta, "Pasta");
    // Numbers and dates as a Brazilian reads them.
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), "1.234,50");
}
