// Peak memory of each line reader, run as the command line runs it (one
// ruvo-cli process per figure, its peak resident size taken from the system
// when it ends), on two files of its kind:
//   - the largest the kind admits: as many lines of its record length as its
//     size limit allows (read whole, indexed, then refused by its checks);
//   - 40 MB of short lines (10 million): within the size, far past the lines.
// Beside them, the raw baseline of the same run: the same command on a file
// of one line, i.e. the program and its engine with nothing to hold.
// "bench_leitores [RUVO_CLI]" measures another build's ruvo-cli.
// Prints one line per reader and file:
//   <reader> <file> <MiB read> pico <MiB> base <MiB> segundos <s> saida <exit code>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "UnArquivo.h"
#include "unFBUtils.h"
#include "unSistema.h"

extern char** environ;

namespace {

struct TLeitor {
    const char* Nome;
    int Tipo;
    int Registro;    // characters of a record
    QByteArray Linha;  // the start of a record of the kind
    QStringList (*Argumentos)(const QString& banco, const QString& arquivo);
};

const TLeitor Leitores[] = {
    {"importar", TiposArquivo::Folha, 360, "00",
     [](const QString& b, const QString& a) { return QStringList{"importar", "--db", b, a}; }},
    {"carregar-saldo", TiposArquivo::CargaSaldo, 160, "0",
     [](const QString& b, const QString& a) { return QStringList{"carregar-saldo", "--db", b, a}; }},
    {"carregar-chaves", TiposArquivo::ChaveIdentificacao, 500, "00",
     [](const QString& b, const QString& a) { return QStringList{"carregar-chaves", "--db", b, a}; }},
    {"receber", TiposArquivo::Guias, 533, "00",
     [](const QString& b, const QString& a) { return QStringList{"receber", "--db", b, "--arquivo", a}; }},
};

struct TMedida {
    double PicoMiB = 0;
    double Segundos = 0;
    int Saida = -1;
};

// Runs ruvo-cli to its end; its peak resident size, from wait4.
TMedida Medir(const QString& cli, const QStringList& argumentos)
{
    QList<QByteArray> textos{QFile::encodeName(cli)};
    for (const QString& a : argumentos)
        textos << a.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& t : textos)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer relogio;
    relogio.start();
    pid_t pid = 0;
    TMedida medida;
    if (posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), environ) != 0)
        return medida;
    int estado = 0;
    struct rusage uso {};
    wait4(pid, &estado, 0, &uso);
    posix_spawn_file_actions_destroy(&acoes);
    medida.Segundos = relogio.nsecsElapsed() / 1e9;
    medida.PicoMiB = uso.ru_maxrss / 1024.0;  // KiB on Linux
    medida.Saida = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    return medida;
}

void Gravar(const QString& caminho, const QByteArray& linha, qint64 linhas)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        return;
    const qint64 porBloco = qMax<qint64>(1, (1 << 20) / linha.size());
    const QByteArray bloco = linha.repeated(static_cast<int>(porBloco));
    for (qint64 feitas = 0; feitas < linhas; feitas += porBloco) {
        if (linhas - feitas >= porBloco)
            arquivo.write(bloco);
        else
            arquivo.write(linha.repeated(static_cast<int>(linhas - feitas)));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    // Another ruvo-cli may be named, to compare with an earlier build.
    const QString cli = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                 : QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/ruvo-cli");
    QTemporaryDir pasta(QStringLiteral("/tmp/bench_leitores_XXXXXX"));
    const QString banco = pasta.filePath(QStringLiteral("RUVO.FDB"));
    if (!QFile::copy(QStringLiteral(RUVO_TEMPLATE_DB), banco)) {
        std::fprintf(stderr, "sem o banco modelo\n");
        return 1;
    }
    QFile::setPermissions(banco, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    const QString curtas = pasta.filePath(QStringLiteral("curtas.txt"));
    Gravar(curtas, "ab\r\n", 10'000'000);
    for (const TLeitor& leitor : Leitores) {
        QByteArray registro = leitor.Linha.leftJustified(leitor.Registro, ' ');
        if (leitor.Tipo == TiposArquivo::Folha)
            registro[leitor.Registro - 1] = '*';
        registro += "\r\n";
        const TLimiteArquivo limite = TArquivo::Limite(leitor.Tipo);
        const QString maior = pasta.filePath(QStringLiteral("maior-%1.txt").arg(leitor.Tipo));
        Gravar(maior, registro, qMin<qint64>(limite.Linhas, limite.Bytes / registro.size()));
        const QString uma = pasta.filePath(QStringLiteral("uma-%1.txt").arg(leitor.Tipo));
        Gravar(uma, registro, 1);

        const TMedida base = Medir(cli, leitor.Argumentos(banco, uma));
        for (const QString& arquivo : {maior, curtas}) {
            const TMedida m = Medir(cli, leitor.Argumentos(banco, arquivo));
            std::printf("%-16s %-6s %7.1f MiB lidos  pico %7.1f MiB  base %6.1f MiB  segundos %6.2f  saida %d\n",
                        leitor.Nome, arquivo == curtas ? "curtas" : "maior", QFileInfo(arquivo).size() / 1048576.0,
                        m.PicoMiB, base.PicoMiB, m.Segundos, m.Saida);
            std::fflush(stdout);
        }
        QFile::remove(maior);
    }
    return 0;
}
