// Office mode over the loopback: the payroll import of a file with 1,000
// employers and 50 links each (50,000 workers) into an empty register, then
// the navigation tree built over what was imported, first on the embedded
// engine (the baseline, measured in the same run) and then through a Firebird
// server on 127.0.0.1. Prints one line per engine and one with the ratios:
//   embutido importacao <s> arvore <s> consulta <s>
//   servidor importacao <s> arvore <s> consulta <s>
//   razao importacao <servidor/embutido> arvore <servidor/embutido>
// ("consulta" is the tree's bare query fetched into memory). The server is
// named by RUVO_BENCH_SERVIDOR ("127.0.0.1/port") with the template it
// created in RUVO_BENCH_MODELO; scripts/bench-servidor starts one and runs
// this program. Without them only the embedded line is printed.
// "bench_servidor N" uses N employers instead of 1,000.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "ApoioBench.h"
#include "GeradorFolha.h"
#include "base/unSistema.h"
#include "files/payroll/UnArqFolha.h"
#include "navigation/UnArvore.h"
#include "persistence/unAcessoBanco.h"
#include "persistence/unFBUtils.h"

namespace {

using ApoioBench::Segundos;

int Empresas = 1000;
constexpr int VinculosPorEmpresa = 50;
constexpr int ComplementosPorEmpresa = 3;
constexpr int Repeticoes = 3;

struct TMedida {
    double Importacao = 0;
    double Arvore = 1e9;
    double Consulta = 1e9;
    int Entradas = 0;
};


// Signed in as a desk is: on the server, the office's account of the run
// (ISC_USER and ISC_PASSWORD).
std::unique_ptr<TIbxUtils> Conectar(const QString& caminho, const QString& pastaLog)
{
    auto conexao = std::make_unique<TIbxUtils>();
    conexao->DatabasePath = caminho;
    conexao->PastaLog = pastaLog;
    AcessoBanco::Conectar(*conexao, pastaLog + QStringLiteral("DALK/BD/RUVO.FDB"), false);
    return conexao;
}

// One engine: a fresh copy of `modelo`, opened as `prefixo` + file.
bool Medir(const QString& modelo, const QString& prefixo, const QString& arquivoFolha, TMedida& medida)
{
    QTemporaryDir pasta(QStringLiteral("/tmp/bench_servidor_XXXXXX"));
    const QString host = pasta.path() + QLatin1Char('/');
    QDir(host).mkpath(QStringLiteral("DALK/BD"));
    const QString arquivo = host + QStringLiteral("DALK/BD/RUVO.FDB");
    if (!QFile::copy(modelo, arquivo)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(modelo));
        return false;
    }
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    auto principal = Conectar(prefixo + arquivo, host);
    auto auxiliar = Conectar(prefixo + arquivo, host);
    Sistema::PastaHost = host;
    Sistema::Conexao = principal.get();
    Sistema::ConexaoAuxiliar = auxiliar.get();
    GeradorFolha::CarregarEdicao(*principal);

    bool ok = true;
    {
        TArqFolha folha;
        folha.NomeArquivo = arquivoFolha;
        QElapsedTimer relogio;
        relogio.start();
        ok = folha.Processar();
        medida.Importacao = Segundos(relogio);
        if (!ok)
            std::fprintf(stderr, "import refused: %s\n", qPrintable(folha.CodigoMensagem));
    }
    for (int i = 0; ok && i < Repeticoes; ++i) {
        {
            TArvore arvore;
            QElapsedTimer relogio;
            relogio.start();
            ok = arvore.Montar();
            medida.Arvore = std::min(medida.Arvore, Segundos(relogio));
            medida.Entradas = arvore.QuantidadeEntradas();
        }
        QElapsedTimer relogio;
        relogio.start();
        auto dados = principal->OpenQuery(TArvore::ConsultaMontagem());
        medida.Consulta = std::min(medida.Consulta, Segundos(relogio));
    }
    Sistema::Conexao = nullptr;
    Sistema::ConexaoAuxiliar = nullptr;
    auxiliar->Disconnect();
    principal->Disconnect();
    return ok;
}

void Imprimir(const char* nome, const TMedida& m)
{
    std::printf("%s importacao %.2f arvore %.3f consulta %.3f\n", nome, m.Importacao, m.Arvore, m.Consulta);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1)
        Empresas = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
    QTemporaryDir pastaArquivo;
    const QString folha = pastaArquivo.filePath(QStringLiteral("RUVO.re"));
    if (!GeradorFolha::Gravar(folha, GeradorFolha::ArquivoValido(Empresas, VinculosPorEmpresa,
                                                                 ComplementosPorEmpresa))) {
        std::fprintf(stderr, "cannot write the file\n");
        return 1;
    }

    TMedida embutido;
    if (!Medir(QStringLiteral(RUVO_TEMPLATE_DB), QString(), folha, embutido))
        return 1;
    std::fprintf(stderr, "%d tree entries\n", embutido.Entradas);
    Imprimir("embutido", embutido);

    const QString servidor = qEnvironmentVariable("RUVO_BENCH_SERVIDOR");
    const QString modelo = qEnvironmentVariable("RUVO_BENCH_MODELO");
    if (servidor.isEmpty() || modelo.isEmpty()) {
        std::fprintf(stderr, "no server named (RUVO_BENCH_SERVIDOR): run scripts/bench-servidor\n");
        return 0;
    }
    TMedida remoto;
    if (!Medir(modelo, servidor + QLatin1Char(':'), folha, remoto))
        return 1;
    Imprimir("servidor", remoto);
    std::printf("razao importacao %.2f arvore %.2f\n", remoto.Importacao / embutido.Importacao,
                remoto.Arvore / embutido.Arvore);
    return 0;
}
