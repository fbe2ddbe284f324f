// Every fuzz target over its seeds (those it builds now and those kept in
// fuzz/sementes) and over every input a fuzzer once found (fuzz/regressoes):
// each must end normally. A target aborts on a fault, so a regression stops
// this program with the target's own report.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "AlvosFuzz.h"

namespace {

QList<QByteArray> Arquivos(const QString& pasta)
{
    QList<QByteArray> conteudos;
    for (const QFileInfo& info : QDir(pasta).entryInfoList(QDir::Files, QDir::Name)) {
        QFile arquivo(info.filePath());
        if (arquivo.open(QIODevice::ReadOnly))
            conteudos << arquivo.readAll();
    }
    return conteudos;
}

class RegressoesFuzz : public ::testing::TestWithParam<std::string> {};

TEST_P(RegressoesFuzz, SementesERegressoesTerminamNormalmente)
{
    const QString nome = QString::fromStdString(GetParam());
    const TAlvoFuzz* alvo = AlvoFuzz(nome);
    ASSERT_NE(alvo, nullptr);
    alvo->Preparar();
    const QString raiz = QStringLiteral(RUVO_SOURCE_DIR "/fuzz/");
    // What the target builds now is a valid input of the register it
    // prepared: the reader accepts it (the fuzzer starts from deep paths, and
    // a seed that went stale would show here).
    int numero = 0;
    for (const QByteArray& semente : alvo->Sementes()) {
        ++numero;
        EXPECT_TRUE(alvo->Executar(semente)) << "semente " << numero << " recusada";
    }
    const QList<QByteArray> guardadas = Arquivos(raiz + QStringLiteral("sementes/") + nome);
    EXPECT_FALSE(guardadas.isEmpty()) << "sem sementes guardadas: fuzz_sementes fuzz/sementes " << GetParam();
    QList<QByteArray> entradas = guardadas + Arquivos(raiz + QStringLiteral("regressoes/") + nome);
    // The empty input and a lone line break are inputs too.
    entradas << QByteArray() << QByteArray("\r\n");
    for (const QByteArray& entrada : entradas)
        alvo->Executar(entrada);
    EncerrarAmbienteFuzz();
}

std::vector<std::string> Nomes()
{
    std::vector<std::string> nomes;
    for (const TAlvoFuzz& alvo : AlvosFuzz())
        nomes.push_back(alvo.Nome);
    return nomes;
}

INSTANTIATE_TEST_SUITE_P(Alvos, RegressoesFuzz, ::testing::ValuesIn(Nomes()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
