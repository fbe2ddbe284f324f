// ruvo-cli: batch commands for accountants, run on a database file without
// windows. Each command lives in its own Comando*.cpp file, runs the same
// core code as the screen that offers it, and registers itself; `ruvo-cli
// --help` lists them.
//
// Exit 0 when the command did its job, 1 when a rule of the system refused
// it, 2 on a usage or database error; the reason goes to standard error.

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <memory>

#include "ApoioCli.h"
#include "base/unErros.h"
#include "base/unInterrupcoes.h"
#include "base/unPastaDados.h"
#include "base/unSistema.h"
#include "standin/unComponenteLocal.h"
#include "unPrograma.h"

namespace {

void MostrarUso(std::FILE* saida)
{
    std::fputs("uso:\n", saida);
    for (const TComandoCli& comando : TRegistroComando::Comandos())
        std::fprintf(saida, "  %s\n", comando.Uso);
    std::fputs("  ruvo-cli --version\n"
               "sem --db, o banco do programa (o da janela), criado no primeiro uso\n", saida);
}

int Executar(QStringList argumentos)
{
    if (argumentos.isEmpty())
        throw UsoInvalido{};
    const QString nome = argumentos.takeFirst();
    if (nome == QLatin1String("--help") || nome == QLatin1String("ajuda")) {
        MostrarUso(stdout);
        return 0;
    }
    if (nome == QLatin1String("--version") && argumentos.isEmpty()) {
        std::printf("ruvo-cli %s\n", VersaoPrograma);
        return 0;
    }
    for (const TComandoCli& comando : TRegistroComando::Comandos())
        if (nome == QLatin1String(comando.Nome))
            return comando.Executar(argumentos);
    throw UsoInvalido{};
}

// Whether the command named on the line draws pages.
bool Desenha(int argc, char** argv)
{
    if (argc < 2)
        return false;
    for (const TComandoCli& comando : TRegistroComando::Comandos())
        if (std::strcmp(argv[1], comando.Nome) == 0)
            return comando.Desenha;
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    Interrupcoes::Tratar("ruvo-cli: interrompido; nada do que não foi concluído foi gravado, nem as inconsistências "
                         "que a execução interrompida encontrou (ficam as da execução anterior).\n");
    std::unique_ptr<QCoreApplication> aplicacao;
    if (Desenha(argc, argv)) {
        // Pages are drawn without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        aplicacao = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        aplicacao = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication& app = *aplicacao;
    // Logs go to the program's data folder; a command made ready before it
    // opens the database (TConexoes).
    Sistema::PastaHost = PastaDados::Escolher(PastaDados::PastaPrograma());
    PastaDados::PrepararTravasMotor();
    // The bank's component is the stand-in (--pasta-banco moves its mailbox).
    InstalarComponenteLocal();
    int resultado = 0;
    try {
        resultado = Executar(app.arguments().mid(1));
    } catch (const UsoInvalido&) {
        MostrarUso(stderr);
        return 2;
    } catch (const EErro& erro) {
        Erro(erro.Mensagem());
        resultado = 2;
    } catch (const std::exception& erro) {
        Erro(QString::fromUtf8(erro.what()));
        resultado = 2;
    }
    std::fflush(stdout);
    return resultado;
}
