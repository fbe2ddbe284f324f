// Backup and restore of a register of 10,000 links (with their complements,
// termination data and protocols), beside a raw baseline measured in the same
// run: the same rows inserted by their literal INSERT statements, as written
// in the archive, in one transaction. Prints
//   backup <s> restaurar <s> baseline <s> ratio <r>   (ratio = restore / baseline)

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "MotorResidente.h"
#include "RetratoBackup.h"
#include "base/unWindows1252.h"
#include "maintenance/unArquivoZip.h"
#include "maintenance/unBackup.h"
#include "persistence/unTransacao.h"

int main(int argc, char** argv)
{
    ManterMotorCarregado();
    QCoreApplication app(argc, argv);
    const int vinculos = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 10000;
    BancoTeste banco;
    RoteiroInstalado roteiro;
    QTemporaryDir pasta;
    RetratoBackup::PopularGrande(banco, vinculos);
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("b.zip"));

    QElapsedTimer relogio;
    relogio.start();
    TBackup backup(banco.Conexao());
    if (backup.GerarBackup(arquivo) != QLatin1String("0252"))
        return std::fprintf(stderr, "backup falhou: %s\n", qPrintable(backup.Erro())), 1;
    const double segundosBackup = relogio.nsecsElapsed() / 1e9;

    relogio.restart();
    if (backup.Restaurar(arquivo, 0) != QLatin1String("0255"))
        return std::fprintf(stderr, "restauração falhou: %s\n", qPrintable(backup.Erro())), 1;
    const double segundosRestaurar = relogio.nsecsElapsed() / 1e9;

    // Baseline: the archive's statements run as they stand, in one transaction.
    QString erro;
    if (!Zip::Extrair(arquivo, QLatin1String(SenhaBackup), TBackup::NomesPermitidos(), pasta.path(), erro))
        return std::fprintf(stderr, "%s\n", qPrintable(erro)), 1;
    QStringList instrucoes;
    for (const QString& tabela : backup.Tabelas()) {
        QFile f(QDir(pasta.path()).filePath(tabela + QStringLiteral(".txt")));
        f.open(QIODevice::ReadOnly);
        for (const QString& linha : Windows1252::Decodificar(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            instrucoes << linha.chopped(1);  // without its ';'
    }
    relogio.restart();
    {
        TEscopoTransacao transacao(banco.Conexao());
        for (qsizetype i = backup.Tabelas().size() - 1; i >= 0; --i)
            banco.Exec(QStringLiteral("DELETE FROM ") + backup.Tabelas().at(i));
        if (qEnvironmentVariableIsSet("DETALHAR"))
            std::fprintf(stderr, "exclusão %.2f s, %lld instruções\n", relogio.nsecsElapsed() / 1e9,
                         static_cast<long long>(instrucoes.size()));
        for (const QString& instrucao : instrucoes)
            banco.Exec(instrucao);
        transacao.Confirmar();
    }
    const double segundosBase = relogio.nsecsElapsed() / 1e9;
    std::printf("backup %.2f restaurar %.2f baseline %.2f ratio %.2f\n", segundosBackup, segundosRestaurar,
                segundosBase, segundosRestaurar / segundosBase);
    return 0;
}
