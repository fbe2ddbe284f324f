// The fuzzing program: libFuzzer drives one target (RUVO_ALVO names it; see
// alvos/AlvosFuzz.h). scripts/fuzz runs it.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "AlvosFuzz.h"
#include "MotorResidente.h"

namespace {

const TAlvoFuzz* g_alvo = nullptr;

// The seeds built by this process belong to the register it prepared (moments
// and identifiers differ from run to run); they join the working corpus.
void GravarSementes(const QString& pasta)
{
    QDir().mkpath(pasta);
    int numero = 0;
    for (const QByteArray& semente : g_alvo->Sementes()) {
        QFile arquivo(QDir(pasta).filePath(QStringLiteral("desta-execucao-%1").arg(++numero)));
        if (arquivo.open(QIODevice::WriteOnly))
            arquivo.write(semente);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    ManterMotorCarregado();
    static std::unique_ptr<QCoreApplication> app = std::make_unique<QCoreApplication>(*argc, *argv);
    const QString nome = qEnvironmentVariable("RUVO_ALVO");
    g_alvo = AlvoFuzz(nome);
    if (!g_alvo) {
        std::fprintf(stderr, "RUVO_ALVO: alvo desconhecido \"%s\". Alvos:", nome.toLocal8Bit().constData());
        for (const TAlvoFuzz& alvo : AlvosFuzz())
            std::fprintf(stderr, " %s", alvo.Nome);
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    g_alvo->Preparar();
    // The database and the mailbox close before Qt's own globals are gone
    // (registered after the first connection made them, so it runs first).
    std::atexit(EncerrarAmbienteFuzz);
    if (qEnvironmentVariableIsSet("RUVO_FUZZ_CORPUS"))
        GravarSementes(qEnvironmentVariable("RUVO_FUZZ_CORPUS"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    g_alvo->Executar(QByteArray(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho)));
    return 0;
}
