// Printing every stored guide to one PDF from the command line: 1,000
// guides of 1,000 employers, three workers each. Runs `ruvo-cli guias` on a
// database file (wall time and the process's peak memory), the same for 100
// guides (memory must grow by pages only, not by whole-page images), and a
// raw baseline: a bare QPdfWriter writing 1,000 pages of one line each.
// Prints: guias <n> segundos <s> memoria_mb <m> ... base_segundos <s>.
//
// Usage: bench_guias [--manter PASTA] (keeps the database of 1,000 guides there).

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "persistence/unFBUtils.h"

namespace {

constexpr int TrabalhadoresPorGuia = 3;

QString Linha(int n)
{
    QString codigo = QStringLiteral("858") + QStringLiteral("0") + QString::number(100000 + n).rightJustified(11, QLatin1Char('0'))
                     + QStringLiteral("0239") + QStringLiteral("20240520") + QString::number(n).rightJustified(17, QLatin1Char('0'));
    QString linha;
    for (int i = 0; i < 4; ++i)
        linha += codigo.mid(i * 11, 11) + QString::number(Utilitarios().DigitoModulo11(codigo.mid(i * 11, 11)));
    return linha;
}

void Povoar(const QString& caminho, int guias)
{
    TIbxUtils banco;
    banco.DatabasePath = caminho;
    banco.Account = QString::fromLatin1(ContaBanco);
    banco.Password = QString::fromLatin1(SenhaBanco);
    banco.PastaLog = QFileInfo(caminho).absolutePath() + QLatin1Char('/');
    banco.Connect();
    banco.StartTransaction();
    for (int g = 1; g <= guias; ++g) {
        const QString linha = Linha(g);
        banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_TIPO_INSCRICAO_GUIA, "
                                     "NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NO_LOCALIDADE, NU_DDD, "
                                     "NU_TELEFONE, NU_CEP, SG_UF_GUIA_TOTALIZADORA, NU_FPAS_GUIA, NU_SIMPLES_GUIA, "
                                     "NU_CNAE_GUIA, DT_RECOLHIMENTO) VALUES ('%1', 1, %2, 'EMPRESA %3 LTDA', "
                                     "'RUA DAS FLORES 10', 'CENTRO', 'BRASILIA', 61, 33224455, 70040010, 'DF', 507, 1, "
                                     "4711302, '2024-05-20')")
                          .arg(linha)
                          .arg(10000000000000LL + g)
                          .arg(g));
        for (int t = 0; t < TrabalhadoresPorGuia; ++t)
            banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, "
                                         "NU_CATEGORIA_GUIA, NO_EMPREGADO, VR_DEPOSITO_RESCISAO, VR_JAM_RESCISAO, "
                                         "VR_DEPOSITO_MULTA_RESCISORIA) VALUES ('%1', %2, '2020-01-02', 1, 'TRABALHADOR %2', "
                                         "320.00, 4.51, 1200.00)")
                              .arg(linha)
                              .arg(10000000000LL + g * 10 + t));
    }
    banco.Commit();
    banco.Disconnect();
}

struct TMedida {
    double Segundos = 0;
    double MemoriaMb = 0;
    int Saida = -1;
};

// Runs ruvo-cli as a child and reads its own peak resident memory.
TMedida Executar(const QString& banco, const QString& pdf)
{
    const QByteArray programa = (QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/ruvo-cli")).toLocal8Bit();
    const QByteArray b = banco.toLocal8Bit();
    const QByteArray p = pdf.toLocal8Bit();
    QElapsedTimer relogio;
    relogio.start();
    const pid_t filho = fork();
    if (filho == 0) {
        execl(programa.constData(), "ruvo-cli", "guias", "--db", b.constData(), "--pdf", p.constData(), nullptr);
        _exit(127);
    }
    int estado = 0;
    rusage uso{};
    wait4(filho, &estado, 0, &uso);
    TMedida m;
    m.Segundos = relogio.elapsed() / 1000.0;
    m.MemoriaMb = uso.ru_maxrss / 1024.0;
    m.Saida = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    return m;
}

double Base(const QString& pdf, int paginas)
{
    QElapsedTimer relogio;
    relogio.start();
    QPdfWriter escritor(pdf);
    escritor.setResolution(1200);
    QPainter pintor(&escritor);
    for (int i = 0; i < paginas; ++i) {
        if (i > 0)
            escritor.newPage();
        pintor.drawText(1000, 1000, QStringLiteral("Página %1").arg(i + 1));
    }
    pintor.end();
    return relogio.elapsed() / 1000.0;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTemporaryDir temporaria;
    const int i = static_cast<int>(args.indexOf(QStringLiteral("--manter")));
    const QString pasta = i > 0 && i + 1 < args.size() ? args[i + 1] : temporaria.path();
    QDir().mkpath(pasta);
    Sistema::PastaHost = pasta + QLatin1Char('/');

    for (int guias : {100, 1000}) {
        const QString banco = pasta + QStringLiteral("/GUIAS%1.FDB").arg(guias);
        QFile::remove(banco);
        QFile::copy(QStringLiteral(RUVO_TEMPLATE_DB), banco);
        QFile::setPermissions(banco, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        Povoar(banco, guias);
        const TMedida m = Executar(banco, pasta + QStringLiteral("/guias%1.pdf").arg(guias));
        std::printf("guias %d segundos %.2f memoria_mb %.1f saida %d\n", guias, m.Segundos, m.MemoriaMb, m.Saida);
    }
    std::printf("base_paginas 1000 base_segundos %.2f\n", Base(pasta + QStringLiteral("/base.pdf"), 1000));
    return 0;
}
