// The worker listing of 10,000 links as a spreadsheet. Times, in this process,
// the listing's query, the table made from its rows, and the table written as
// XLSX and as CSV; then `ruvo-cli relatorio trabalhador --xlsx/--csv` as a
// child (wall time and its peak memory); and a raw baseline measured in the
// same run: libxlsxwriter writing the same cells straight from C strings, and
// the same CSV bytes written with one call.
// Prints one "name value" pair per figure.
//
// Usage: bench_planilhas [--linhas N] [--manter PASTA]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include "ApoioBench.h"
#include "base/unSistema.h"
#include "persistence/unFBUtils.h"
#include "reports/unDadosListagens.h"
#include "reports/unPlanilha.h"
#include "reports/unPlanilhasRelatorio.h"

namespace {

constexpr int TrabalhadoresPorEmpresa = 500;

// One employer per 500 workers, each worker with one link; registrations and
// PIS numbers with zeros in front.
void Povoar(TIbxUtils& banco, int linhas)
{
    banco.StartTransaction();
    for (int e = 0; e < (linhas + TrabalhadoresPorEmpresa - 1) / TrabalhadoresPorEmpresa; ++e)
        banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, SG_UF, "
                                     "NU_IBGE, NU_INSS, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) VALUES (1, %1, 1, 'DF', "
                                     "4711302, 507, 'EMPRESA D''ÁVILA %2 LTDA', 'E')")
                          .arg(1000000000000LL + e)
                          .arg(e));
    for (int t = 0; t < linhas; ++t) {
        const qint64 pis = 1000000000LL + t;
        banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO, NU_CTPS, NU_SERIE_CTPS, "
                                     "DT_NASCIMENTO) VALUES (%1, 'TRABALHADOR JOSÉ %2', 1234, 12, '1980-02-29')")
                          .arg(pis)
                          .arg(t));
        banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                     "NU_CATEGORIA, DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO, IC_VALIDACAO_VINCULO, "
                                     "DT_MOVIMENTACAO_VINCULO, CO_MOVIMENTACAO, DT_OPCAO) VALUES (1, %1, %2, 1, "
                                     "'2020-01-02', 0, 'N', '2024-04-30', 'I1', '2020-01-02')")
                          .arg(1000000000000LL + t / TrabalhadoresPorEmpresa)
                          .arg(pis));
    }
    banco.Commit();
}

struct TMedida {
    double Segundos = 0;
    double MemoriaMb = 0;
    int Saida = -1;
};

TMedida Cli(const QString& banco, const char* opcao, const QString& arquivo)
{
    const QByteArray programa = (QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/ruvo-cli")).toLocal8Bit();
    const QByteArray b = banco.toLocal8Bit();
    const QByteArray a = arquivo.toLocal8Bit();
    QElapsedTimer relogio;
    relogio.start();
    const pid_t filho = fork();
    if (filho == 0) {
        execl(programa.constData(), "ruvo-cli", "relatorio", "--db", b.constData(), "trabalhador", opcao, a.constData(),
              nullptr);
        _exit(127);
    }
    int estado = 0;
    rusage uso{};
    wait4(filho, &estado, 0, &uso);
    return {ApoioBench::Segundos(relogio), uso.ru_maxrss / 1024.0, WIFEXITED(estado) ? WEXITSTATUS(estado) : -1};
}

// The same cells straight into libxlsxwriter: C strings made once, no types to read.
double BaseXlsx(const TPlanilha& planilha, const QString& caminho)
{
    QList<QList<QByteArray>> textos;
    for (const QVector<QVariant>& linha : planilha.Linhas()) {
        QList<QByteArray> celulas;
        for (const QVariant& v : linha)
            celulas << v.toString().toUtf8();
        textos << celulas;
    }
    QElapsedTimer relogio;
    relogio.start();
    lxw_workbook_options opcoes{};
    opcoes.constant_memory = LXW_TRUE;
    lxw_workbook* livro = workbook_new_opt(caminho.toLocal8Bit().constData(), &opcoes);
    lxw_worksheet* folha = workbook_add_worksheet(livro, "Base");
    for (int l = 0; l < textos.size(); ++l)
        for (int c = 0; c < textos[l].size(); ++c)
            worksheet_write_string(folha, l + 1, c, textos[l][c].constData(), nullptr);
    workbook_close(livro);
    return ApoioBench::Segundos(relogio);
}

double BaseCsv(const QByteArray& bytes, const QString& caminho)
{
    QElapsedTimer relogio;
    relogio.start();
    QFile arquivo(caminho);
    arquivo.open(QIODevice::WriteOnly);
    arquivo.write(bytes);
    arquivo.close();
    return ApoioBench::Segundos(relogio);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype iLinhas = args.indexOf(QStringLiteral("--linhas"));
    const int linhas = iLinhas > 0 && iLinhas + 1 < args.size() ? args[iLinhas + 1].toInt() : 10000;
    QTemporaryDir temporaria;
    const qsizetype iManter = args.indexOf(QStringLiteral("--manter"));
    const QString pasta = iManter > 0 && iManter + 1 < args.size() ? args[iManter + 1] : temporaria.path();
    QDir().mkpath(pasta);
    Sistema::PastaHost = pasta + QLatin1Char('/');
    const QString caminhoBanco = pasta + QStringLiteral("/PLANILHAS.FDB");
    QFile::remove(caminhoBanco);
    QFile::copy(QStringLiteral(RUVO_TEMPLATE_DB), caminhoBanco);
    QFile::setPermissions(caminhoBanco, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    TIbxUtils banco;
    banco.DatabasePath = caminhoBanco;
    banco.Account = QString::fromLatin1(ContaBanco);
    banco.Password = QString::fromLatin1(SenhaBanco);
    banco.PastaLog = pasta + QLatin1Char('/');
    banco.Connect();
    Povoar(banco, linhas);
    TDBUtils* anterior = Sistema::Conexao;
    Sistema::Conexao = &banco;

    QElapsedTimer relogio;
    relogio.start();
    auto dados = Listagem::Trabalhadores(Listagem::OrdemTrabalhadores(QStringLiteral("NO_RAZAO_SOCIAL"),
                                                                      QStringLiteral("PIS_EMPREGADO")));
    const double consulta = ApoioBench::Segundos(relogio);
    relogio.restart();
    const TPlanilha planilha = Planilhas::Trabalhadores(*dados, {}, true);
    const double tabela = ApoioBench::Segundos(relogio);
    relogio.restart();
    Planilha::GravarXlsx(planilha, pasta + QStringLiteral("/trabalhadores.xlsx"));
    const double xlsx = ApoioBench::Segundos(relogio);
    relogio.restart();
    Planilha::GravarCsv(planilha, pasta + QStringLiteral("/trabalhadores.csv"));
    const double csv = ApoioBench::Segundos(relogio);
    const double baseXlsx = BaseXlsx(planilha, pasta + QStringLiteral("/base.xlsx"));
    const double baseCsv = BaseCsv(Planilha::Csv(planilha), pasta + QStringLiteral("/base.csv"));
    Sistema::Conexao = anterior;
    banco.Disconnect();

    const TMedida cliXlsx = Cli(caminhoBanco, "--xlsx", pasta + QStringLiteral("/cli.xlsx"));
    const TMedida cliCsv = Cli(caminhoBanco, "--csv", pasta + QStringLiteral("/cli.csv"));

    std::printf("linhas %d\n", planilha.QuantidadeLinhas());
    std::printf("consulta_segundos %.3f\n", consulta);
    std::printf("tabela_segundos %.3f\n", tabela);
    std::printf("xlsx_segundos %.3f base_xlsx_segundos %.3f\n", xlsx, baseXlsx);
    std::printf("csv_segundos %.3f base_csv_segundos %.3f\n", csv, baseCsv);
    std::printf("cli_xlsx_segundos %.2f cli_xlsx_memoria_mb %.1f saida %d\n", cliXlsx.Segundos, cliXlsx.MemoriaMb,
                cliXlsx.Saida);
    std::printf("cli_csv_segundos %.2f cli_csv_memoria_mb %.1f saida %d\n", cliCsv.Segundos, cliCsv.MemoriaMb,
                cliCsv.Saida);
    std::printf("xlsx_bytes %lld csv_bytes %lld\n", static_cast<long long>(QFileInfo(pasta + "/cli.xlsx").size()),
                static_cast<long long>(QFileInfo(pasta + "/cli.csv").size()));
    return 0;
}
