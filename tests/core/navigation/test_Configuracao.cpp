// Reading DALK.ini and the scratch folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/unErros.h"
#include "base/unSistema.h"
#include "navigation/unConfiguracao.h"

namespace {

struct CasoConfiguracao {
    const char* nome;
    QStringList linhas;
    const char* canal;
    const char* grava;
    bool logSql;
};

class ConfiguracaoTeste : public ::testing::TestWithParam<CasoConfiguracao> {};

TEST_P(ConfiguracaoTeste, InterpretaAsLinhas)
{
    const CasoConfiguracao& caso = GetParam();
    TConfiguracao configuracao;
    configuracao.Interpretar(caso.linhas);
    EXPECT_EQ(configuracao.CanalArquivo, QString::fromLatin1(caso.canal));
    EXPECT_EQ(configuracao.GravaArquivo, QString::fromLatin1(caso.grava));
    EXPECT_EQ(configuracao.LogSql, caso.logSql);
}

const CasoConfiguracao Casos[] = {
    {"ArquivoVazio", {}, "S", "N", false},
    {"SemChaveConhecida", {"[DALK]", "OUTRA=N", "LOG=S", "# comentario"}, "S", "N", false},
    {"TodasAsChaves", {"SELECIONA_ARQUIVO_QUORVEL=N", "LOGSQL=S", "GRAVA_ARQUIVO=S"}, "N", "S", true},
    {"EspacosEmVoltaDoIgual", {"LOGSQL = S"}, "S", "N", false},
    {"EspacoDepoisDoValor", {"LOGSQL=S ", "GRAVA_ARQUIVO= S"}, "S", "N", false},
    {"ChaveEValorMinusculos", {"logsql=s"}, "S", "N", true},
    {"CanalMinusculo", {"SELECIONA_ARQUIVO_QUORVEL=n"}, "N", "N", false},
    {"ChaveNoMeioDaLinha", {"xx;GRAVA_ARQUIVO=S"}, "S", "S", false},
    {"ValorDepoisDoPrimeiroIgual", {"GRAVA_ARQUIVO==S", "LOGSQL=S=S"}, "S", "N", false},
    {"SemIgual", {"LOGSQL S", "GRAVA_ARQUIVO"}, "S", "N", false},
    {"ValorPadraoNaoDesfaz", {"LOGSQL=S", "LOGSQL=N", "SELECIONA_ARQUIVO_QUORVEL=N",
                               "SELECIONA_ARQUIVO_QUORVEL=S", "GRAVA_ARQUIVO=S", "GRAVA_ARQUIVO=N"},
     "N", "S", true},
    {"ValorPadraoAntesDaMudanca", {"GRAVA_ARQUIVO=N", "GRAVA_ARQUIVO=s"}, "S", "S", false},
    {"OutroValorNaoMuda", {"SELECIONA_ARQUIVO_QUORVEL=X", "LOGSQL=SIM", "GRAVA_ARQUIVO="}, "S", "N", false},
};

INSTANTIATE_TEST_SUITE_P(Linhas, ConfiguracaoTeste, ::testing::ValuesIn(Casos),
                         [](const auto& info) { return std::string(info.param.nome); });

struct SwitchesGuardados {
    QString canal = Sistema::CanalArquivo;
    QString grava = Sistema::GravaArquivo;
    bool log = Sistema::LogSql;
    QString pasta = Sistema::PastaHost;
    ~SwitchesGuardados()
    {
        Sistema::CanalArquivo = canal;
        Sistema::GravaArquivo = grava;
        Sistema::LogSql = log;
        Sistema::PastaHost = pasta;
    }
};

TEST(Configuracao, AplicarCopiaAsChavesEmMaiusculas)
{
    SwitchesGuardados guarda;
    TConfiguracao configuracao;
    configuracao.Interpretar({"seleciona_arquivo_quorvel=n", "grava_arquivo=s", "logsql=s"});
    configuracao.Aplicar();
    EXPECT_EQ(Sistema::CanalArquivo, "N");
    EXPECT_EQ(Sistema::GravaArquivo, "S");
    EXPECT_TRUE(Sistema::LogSql);
}

// The bank's site: the first web address given; anything the browser should
// not be handed (a file, a program, a broken address) leaves the default.
TEST(Configuracao, SiteDaTirva)
{
    const QString padrao = Sistema::SiteTirvaPadrao;
    struct Caso {
        const char* nome;
        QStringList linhas;
        QString site;
    };
    const QList<Caso> casos = {
        {"sem a chave", {"GRAVA_ARQUIVO=S"}, padrao},
        {"https", {"SITE_TIRVA=https://fgts.banco.example/"}, "https://fgts.banco.example/"},
        {"http com brancos e minúsculas", {"  site_tirva =  http://10.0.0.5:8080/fgts?a=1&b=2  "},
         "http://10.0.0.5:8080/fgts?a=1&b=2"},
        {"a primeira vale", {"SITE_TIRVA=https://um.example/", "SITE_TIRVA=https://dois.example/"}, "https://um.example/"},
        {"inválida não conta como primeira", {"SITE_TIRVA=ftp://um.example/", "SITE_TIRVA=https://dois.example/"},
         "https://dois.example/"},
        {"arquivo local", {"SITE_TIRVA=file:///etc/passwd"}, padrao},
        {"programa", {"SITE_TIRVA=javascript:alert(1)"}, padrao},
        {"sem servidor", {"SITE_TIRVA=https://"}, padrao},
        {"caminho solto", {"SITE_TIRVA=C:\\Arquivos\\tirva.exe"}, padrao},
        {"vazia", {"SITE_TIRVA="}, padrao},
    };
    for (const Caso& caso : casos) {
        TConfiguracao configuracao;
        configuracao.Interpretar(caso.linhas);
        EXPECT_EQ(configuracao.SiteTirva, caso.site) << caso.nome;
    }
    SwitchesGuardados guarda;
    const QString anterior = Sistema::SiteTirva;
    TConfiguracao configuracao;
    configuracao.Interpretar({"SITE_TIRVA=https://fgts.banco.example/"});
    configuracao.Aplicar();
    EXPECT_EQ(Sistema::SiteTirva, "https://fgts.banco.example/");
    Sistema::SiteTirva = anterior;
}

void Gravar(const QString& caminho, const QByteArray& conteudo)
{
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(conteudo);
}

TEST(Configuracao, LinhasTerminadasEmCrLfValem)
{
    QTemporaryDir pasta;
    const QString ini = pasta.filePath("DALK.ini");
    Gravar(ini, "SELECIONA_ARQUIVO_QUORVEL=N\r\nLOGSQL=S\r\nGRAVA_ARQUIVO=S");
    const QStringList linhas = TConfiguracao::LerLinhas(ini);
    EXPECT_EQ(linhas, QStringList({"SELECIONA_ARQUIVO_QUORVEL=N", "LOGSQL=S", "GRAVA_ARQUIVO=S"}));
    TConfiguracao configuracao;
    configuracao.Interpretar(linhas);
    EXPECT_EQ(configuracao.CanalArquivo, "N");
    EXPECT_EQ(configuracao.GravaArquivo, "S");
    EXPECT_TRUE(configuracao.LogSql);
}

TEST(Configuracao, ArquivoIlegivelLevantaErro)
{
    QTemporaryDir pasta;
    EXPECT_THROW(TConfiguracao::LerLinhas(pasta.filePath("nao_existe.ini")), EErro);
}

// ---- Scratch folder ------------------------------------------------------

TEST(PastaTemp, ExcluiSoOsArquivosDiretos)
{
    SwitchesGuardados guarda;
    QTemporaryDir host;
    Sistema::PastaHost = host.path() + "/";
    const QString temp = Sistema::PastaTemp();
    ASSERT_TRUE(QDir().mkpath(temp + "sub"));
    Gravar(temp + "DALK20240101120000.GRF", "x");
    Gravar(temp + ".oculto", "x");
    Gravar(temp + "sub/guardado.txt", "x");

    Pastas::PrepararTemp();

    EXPECT_FALSE(QFile::exists(temp + "DALK20240101120000.GRF"));
    EXPECT_FALSE(QFile::exists(temp + ".oculto"));
    EXPECT_TRUE(QFile::exists(temp + "sub/guardado.txt"));
}

TEST(PastaTemp, CriadaQuandoFalta)
{
    SwitchesGuardados guarda;
    QTemporaryDir host;
    Sistema::PastaHost = host.path() + "/";
    ASSERT_FALSE(QDir(Sistema::PastaTemp()).exists());
    Pastas::PrepararTemp();
    EXPECT_TRUE(QDir(Sistema::PastaTemp()).exists());
}

TEST(PastaTemp, FalhaAoCriarEIgnorada)
{
    SwitchesGuardados guarda;
    QTemporaryDir host;
    Sistema::PastaHost = host.path() + "/";
    Gravar(host.filePath("DALK"), "um arquivo no lugar da pasta");
    EXPECT_NO_THROW(Pastas::PrepararTemp());
    EXPECT_NO_THROW(Pastas::EsvaziarTemp());
}

TEST(PastaTemp, EsvaziarNaoCriaAPasta)
{
    SwitchesGuardados guarda;
    QTemporaryDir host;
    Sistema::PastaHost = host.path() + "/";
    Pastas::EsvaziarTemp();
    EXPECT_FALSE(QDir(Sistema::PastaTemp()).exists());
}

}  // namespace
