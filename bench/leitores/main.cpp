// Peak memory and time of each line reader, run as the command line runs it
// (one ruvo-cli process per figure, its peak resident size taken from the
// system when it ends), on three files of its kind:
//   - the largest the kind admits: as many lines of its record length as its
//     size limit allows (read, indexed, then refused by its checks);
//   - 40 MB of short lines (10 million): within the size, far past the lines;
//   - 40 MB of short records inside a valid frame (the importers of payroll,
//     balance and processed guides): a header and an employer as the file
//     starts, then about a million records cut after 40 characters, and the
//     trailers; every record a bundle of findings, which the reader records
//     up to its limit and counts past it.
// Beside them, the raw baseline of the same run: the same command on a file
// of one line, i.e. the program and its engine with nothing to hold. Then,
// for each framed file, the same file with a tenth of its records: ten times
// the lines must take about ten times as long, not a hundred.
// "bench_leitores [RUVO_CLI]" measures another build's ruvo-cli.
// Prints one line per reader and file:
//   <reader> <file> <MiB read> pico <MiB> base <MiB> segundos <s> saida <exit code>
// and one per framed reader:
//   escala <reader> <lines> <s> <10x lines> <s> razao <ratio>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "GeradorFolha.h"
#include "files/UnArquivo.h"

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

// A run past this is stopped and reported as such (exit -1).
constexpr int LimiteSegundos = 900;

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
    while (wait4(pid, &estado, WNOHANG, &uso) == 0) {
        if (relogio.hasExpired(LimiteSegundos * 1000LL)) {
            ::kill(pid, SIGKILL);
            wait4(pid, &estado, 0, &uso);
            break;
        }
        ::usleep(20000);
    }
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

QByteArray Linha(const QString& texto)
{
    return texto.toLatin1() + "\r\n";
}

// A framed file: its opening lines, `quantidade` short records (the records
// given, in turn), and its closing lines.
void GravarMoldura(const QString& caminho, const QList<QByteArray>& inicio, const QList<QByteArray>& registros,
                   qint64 quantidade, const QList<QByteArray>& fim)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        return;
    for (const QByteArray& l : inicio)
        arquivo.write(l);
    QByteArray ciclo;
    for (const QByteArray& r : registros)
        ciclo += r;
    const qint64 ciclos = quantidade / registros.size();
    const qint64 porBloco = qMax<qint64>(1, (1 << 20) / ciclo.size());
    const QByteArray bloco = ciclo.repeated(static_cast<int>(porBloco));
    for (qint64 feitos = 0; feitos < ciclos; feitos += porBloco)
        arquivo.write(ciclos - feitos >= porBloco ? bloco : ciclo.repeated(static_cast<int>(ciclos - feitos)));
    for (const QByteArray& l : fim)
        arquivo.write(l);
}

// Short records of 40 characters that begin as real ones of the kind.
constexpr int TamanhoCurto = 40;
// About 40 MB of them.
constexpr qint64 RegistrosCurtos = 999'000;

QByteArray Curto(const QString& inicio)
{
    return Linha(inicio.left(TamanhoCurto).leftJustified(TamanhoCurto, QLatin1Char('0')));
}

// Payroll: a valid header and employer, the employer's links cut short.
void MolduraFolha(const QString& caminho, qint64 quantidade)
{
    const QStringList valido = GeradorFolha::ArquivoValido(1, 1, 0);  // 00, 10, 40, 90
    GravarMoldura(caminho, {Linha(valido.at(0)), Linha(valido.at(1))}, {Curto(valido.at(2))}, quantidade,
                  {Linha(valido.last())});
}

// Processed guides: a header and an employer of their lengths, then workers
// and amounts cut short, and the employer's and the file's totals.
void MolduraGuias(const QString& caminho, qint64 quantidade)
{
    const QString empresa = QStringLiteral("111222333000181");
    const QString trabalhador = QStringLiteral("40") + empresa + QStringLiteral("000000000000000") + QStringLiteral("12345678919");
    GravarMoldura(caminho,
                  {Linha(QStringLiteral("00").leftJustified(340) + QString(30, QLatin1Char('1')).leftJustified(160)),
                   Linha((QStringLiteral("10") + empresa).leftJustified(533))},
                  {Curto(trabalhador), Curto(QStringLiteral("42") + trabalhador.mid(2))}, quantidade,
                  {Linha(QStringLiteral("80").leftJustified(500)), Linha(QStringLiteral("90").leftJustified(500))});
}

// Balance: a header and an employer, then accounts ("2", situation 1) cut short.
void MolduraSaldo(const QString& caminho, qint64 quantidade)
{
    GravarMoldura(caminho,
                  {Linha(QStringLiteral("0").leftJustified(160)), Linha(QStringLiteral("1").leftJustified(160))},
                  {Curto(QStringLiteral("21") + QStringLiteral("11222333000181"))}, quantidade,
                  {Linha(QStringLiteral("8").leftJustified(160)), Linha(QStringLiteral("9").leftJustified(160))});
}

struct TMoldura {
    const char* Leitor;
    void (*Gravar)(const QString& caminho, qint64 quantidade);
};

const TMoldura Molduras[] = {
    {"importar", MolduraFolha},
    {"carregar-saldo", MolduraSaldo},
    {"receber", MolduraGuias},
};

const TLeitor& LeitorDe(const char* nome)
{
    for (const TLeitor& l : Leitores)
        if (qstrcmp(l.Nome, nome) == 0)
            return l;
    return Leitores[0];
}

void Imprimir(const TLeitor& leitor, const char* arquivo, const QString& caminho, const TMedida& m, const TMedida& base)
{
    std::printf("%-16s %-8s %7.1f MiB lidos  pico %7.1f MiB  base %6.1f MiB  segundos %6.2f  saida %d\n", leitor.Nome,
                arquivo, QFileInfo(caminho).size() / 1048576.0, m.PicoMiB, base.PicoMiB, m.Segundos, m.Saida);
    std::fflush(stdout);
}

// A fresh copy of the template for each run: a run's findings stay out of the next.
QString NovoBanco(const QTemporaryDir& pasta)
{
    const QString banco = pasta.filePath(QStringLiteral("RUVO.FDB"));
    QFile::remove(banco);
    if (!QFile::copy(QStringLiteral(RUVO_TEMPLATE_DB), banco))
        return QString();
    QFile::setPermissions(banco, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return banco;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    // Another ruvo-cli may be named, to compare with an earlier build.
    const QString cli = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                 : QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/ruvo-cli");
    QTemporaryDir pasta(QStringLiteral("/tmp/bench_leitores_XXXXXX"));
    if (NovoBanco(pasta).isEmpty()) {
        std::fprintf(stderr, "sem o banco modelo\n");
        return 1;
    }
    std::printf("carga da máquina no início: %s", qPrintable(QString::fromLatin1([] {
                    QFile f(QStringLiteral("/proc/loadavg"));
                    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?\n");
                }())));

    const QString curtas = pasta.filePath(QStringLiteral("curtas.txt"));
    Gravar(curtas, "ab\r\n", 10'000'000);
    QHash<QString, TMedida> bases;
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

        const TMedida base = Medir(cli, leitor.Argumentos(NovoBanco(pasta), uma));
        bases.insert(QString::fromLatin1(leitor.Nome), base);
        for (const QString& arquivo : {maior, curtas})
            Imprimir(leitor, arquivo == curtas ? "curtas" : "maior", arquivo,
                     Medir(cli, leitor.Argumentos(NovoBanco(pasta), arquivo)), base);
        QFile::remove(maior);
    }
    QFile::remove(curtas);

    QStringList escalas;
    for (const TMoldura& moldura : Molduras) {
        const TLeitor& leitor = LeitorDe(moldura.Leitor);
        const QString grande = pasta.filePath(QStringLiteral("moldura-%1.txt").arg(leitor.Tipo));
        const QString pequena = pasta.filePath(QStringLiteral("moldura-decimo-%1.txt").arg(leitor.Tipo));
        moldura.Gravar(grande, RegistrosCurtos);
        moldura.Gravar(pequena, RegistrosCurtos / 10);
        const TMedida m = Medir(cli, leitor.Argumentos(NovoBanco(pasta), grande));
        Imprimir(leitor, "moldura", grande, m, bases.value(QString::fromLatin1(leitor.Nome)));
        const TMedida decimo = Medir(cli, leitor.Argumentos(NovoBanco(pasta), pequena));
        escalas << QStringLiteral("escala %1 %2 linhas %3 s  %4 linhas %5 s  razao %6")
                       .arg(QString::fromLatin1(leitor.Nome), -16)
                       .arg(RegistrosCurtos / 10)
                       .arg(decimo.Segundos, 0, 'f', 2)
                       .arg(RegistrosCurtos)
                       .arg(m.Segundos, 0, 'f', 2)
                       .arg(decimo.Segundos > 0 ? m.Segundos / decimo.Segundos : 0, 0, 'f', 1);
        QFile::remove(grande);
        QFile::remove(pequena);
    }
    for (const QString& linha : escalas)
        std::printf("%s\n", qPrintable(linha));
    return 0;
}
