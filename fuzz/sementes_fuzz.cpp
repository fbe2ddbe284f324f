// Writes the seed corpus of every fuzz target (or of those named):
//   fuzz_sementes PASTA [ALVO...]  ->  PASTA/<alvo>/semente-N
// The corpus kept in fuzz/sementes was written by it.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "AlvosFuzz.h"
#include "MotorResidente.h"

int main(int argc, char** argv)
{
    ManterMotorCarregado();
    QCoreApplication app(argc, argv);
    const QStringList argumentos = app.arguments().mid(1);
    if (argumentos.isEmpty()) {
        std::fprintf(stderr, "uso: fuzz_sementes PASTA [ALVO...]\n");
        return 2;
    }
    const QStringList nomes = argumentos.mid(1);
    for (const TAlvoFuzz& alvo : AlvosFuzz()) {
        if (!nomes.isEmpty() && !nomes.contains(QLatin1String(alvo.Nome)))
            continue;
        const QString pasta = QDir(argumentos.first()).filePath(QLatin1String(alvo.Nome));
        QDir().mkpath(pasta);
        alvo.Preparar();
        int numero = 0;
        for (const QByteArray& semente : alvo.Sementes()) {
            QFile arquivo(QDir(pasta).filePath(QStringLiteral("semente-%1").arg(++numero)));
            if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(semente) != semente.size()) {
                std::fprintf(stderr, "não foi possível gravar %s\n", qPrintable(arquivo.fileName()));
                return 1;
            }
        }
        EncerrarAmbienteFuzz();
        std::printf("%s: %d\n", alvo.Nome, numero);
    }
    return 0;
}
