// Loading a balance file of 50,000 accounts (1,000 employers, 50 links each)
// into a database that holds those links, against a raw baseline measured in
// the same run: the same 50,000 account rows as plain literal INSERTs in one
// transaction, into another copy of the same register. Prints:
// saldo <s> baseline <s> ratio <r>.
//
// Usage: bench_saldo [EMPRESAS]  (fewer employers, to profile)

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "ApoioBench.h"
#include "base/unSistema.h"
#include "files/balance/unArqCargaSaldo.h"
#include "persistence/unFBUtils.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTransacao.h"
#include "standin/unRespostaSaldo.h"

namespace {

using ApoioBench::Segundos;
using ApoioBench::SegundosProcessador;

int Empresas = 1000;
constexpr int VinculosPorEmpresa = 50;
constexpr qint64 Responsavel = 11222333000181LL;
const QString Identificador = QStringLiteral("202405201030150000000000012345");

int Digito(const QString& digitos, const QList<int>& pesos)
{
    int soma = 0;
    for (int i = 0; i < pesos.size(); ++i)
        soma += digitos.at(i).digitValue() * pesos[i];
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

qint64 Cnpj(int n)
{
    QString base = QString::number(10000000 + n) + QStringLiteral("0001");
    base += QString::number(Digito(base, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    base += QString::number(Digito(base, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return base.toLongLong();
}

qint64 Pis(int n)
{
    const QString base = QString::number(1200000000LL + n);
    return (base + QString::number(Digito(base, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2}))).toLongLong();
}

const QDate Admissao(2015, 3, 2);

struct TBanco {
    QTemporaryDir Pasta{QStringLiteral("/tmp/bench_saldo_XXXXXX")};
    std::unique_ptr<TIbxUtils> Principal;
    std::unique_ptr<TIbxUtils> Auxiliar;
};

std::unique_ptr<TIbxUtils> Conectar(const QString& caminho, const QString& pastaLog)
{
    auto conexao = std::make_unique<TIbxUtils>();
    conexao->DatabasePath = caminho;
    conexao->Account = QString::fromLatin1(ContaBanco);
    conexao->Password = QString::fromLatin1(SenhaBanco);
    conexao->PastaLog = pastaLog;
    conexao->Connect();
    return conexao;
}

std::unique_ptr<TBanco> NovoBanco()
{
    auto banco = std::make_unique<TBanco>();
    const QString host = banco->Pasta.path() + QLatin1Char('/');
    QDir(host).mkpath(QStringLiteral("DALK/BD"));
    const QString arquivo = host + QStringLiteral("DALK/BD/RUVO.FDB");
    if (!QFile::copy(QStringLiteral(RUVO_TEMPLATE_DB), arquivo))
        return nullptr;
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    banco->Principal = Conectar(arquivo, host);
    banco->Principal->SetLogSQL(qEnvironmentVariableIsSet("RUVO_BENCH_LOG"));
    banco->Pasta.setAutoRemove(!qEnvironmentVariableIsSet("RUVO_BENCH_LOG"));
    banco->Auxiliar = Conectar(arquivo, host);
    Sistema::PastaHost = host;
    Sistema::Conexao = banco->Principal.get();
    Sistema::ConexaoAuxiliar = banco->Auxiliar.get();
    return banco;
}

// The register the file answers: employers, workers, links with termination
// information, and the request's protocol.
void Povoar(TDBUtils& banco)
{
    TEscopoTransacao transacao(banco);
    banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                                 "IC_ESTADO_EMPRESA) VALUES (1, ")
                  + Sql::Inteiro(Responsavel) + QStringLiteral(", 'ESCRITORIO', 'R')"));
    banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG13_PROTOCOLO (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, "
                                 "NU_IDENTIFICADOR_ARQUIVO, IC_ARQUIVO_VALIDO, NU_ARQUIVO) VALUES ('1', "
                                 "'2024-05-20 10:30:15', ")
                  + Sql::Texto(Identificador) + QStringLiteral(", 'S', 7)"));
    const QString admissao = Sql::Data(Datas::DeQDate(Admissao));
    for (int e = 1; e <= Empresas; ++e) {
        const QString cnpj = Sql::Inteiro(Cnpj(e));
        banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                                     "IC_ESTADO_EMPRESA) VALUES (1, ")
                      + cnpj + QStringLiteral(", 'EMPRESA ") + QString::number(e) + QStringLiteral("', 'E')"));
        for (int v = 0; v < VinculosPorEmpresa; ++v) {
            const QString pis = Sql::Inteiro(Pis(e * VinculosPorEmpresa + v));
            const QString chave = QStringLiteral("1, ") + cnpj + QStringLiteral(", ") + pis + QStringLiteral(", 1, ") + admissao;
            banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (") + pis
                          + QStringLiteral(", 'TRABALHADOR ") + pis + QStringLiteral("')"));
            banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                         "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES (")
                          + chave + QStringLiteral(", 0)"));
            banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                         "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO) VALUES (")
                          + chave + QLatin1Char(')'));
        }
    }
    transacao.Confirmar();
}

TArquivoSaldoBanco Arquivo()
{
    TArquivoSaldoBanco arquivo;
    arquivo.Inscricao = Responsavel;
    arquivo.Nome = QStringLiteral("ESCRITORIO");
    arquivo.DataGravacao = QDate(2024, 5, 21);
    arquivo.Identificador = Identificador;
    for (int e = 1; e <= Empresas; ++e) {
        TEmpresaSaldoBanco empresa;
        empresa.Inscricao = Cnpj(e);
        empresa.NumeroEmpresaTirva = empresa.Inscricao;
        empresa.Nome = QStringLiteral("EMPRESA %1").arg(e);
        empresa.DataCredito = QDate(2024, 4, 10);
        empresa.DataContabil = QDate(2024, 5, 21);
        for (int v = 0; v < VinculosPorEmpresa; ++v) {
            TContaSaldoBanco conta;
            conta.PIS = Pis(e * VinculosPorEmpresa + v);
            conta.Inscricao = empresa.Inscricao;
            conta.NumeroEmpresaTirva = empresa.Inscricao;
            conta.NumeroEmpregadoTirva = conta.PIS;
            conta.Nome = QStringLiteral("TRABALHADOR %1").arg(conta.PIS);
            conta.Admissao = Admissao;
            conta.SaldoCentavos = RespostaSaldo::SaldoPrevistoCentavos(conta.PIS);
            conta.AnoCompetencia = 2024;
            conta.MesCompetencia = 4;
            empresa.Contas << conta;
        }
        arquivo.Empresas << empresa;
    }
    return arquivo;
}

// The same account rows, every column the load writes, as plain literal INSERTs.
void InserirDireto(TDBUtils& banco, const TArquivoSaldoBanco& arquivo)
{
    TEscopoTransacao transacao(banco);
    const QString admissao = Sql::Data(Datas::DeQDate(Admissao));
    for (const TEmpresaSaldoBanco& e : arquivo.Empresas)
        for (const TContaSaldoBanco& c : e.Contas)
            banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                         "NU_PIS, DT_ADMISSAO_VINCULO, NU_CATEGORIA, NO_EMPREGADO, NU_EMPREGADO_TIRVA, "
                                         "NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, AA_MAIOR_COMPETENCIA, "
                                         "MM_MAIOR_COMPETENCIA, VR_SALDO_RESCISORIO, DT_GRAVACAO_ARQUIVO, "
                                         "NU_SITUACAO_CONTA_EMPRESA, NU_EMPRESA_TIRVA, DT_CREDITO_JUROS) VALUES (1, ")
                          + Sql::Inteiro(c.Inscricao) + QStringLiteral(", ") + Sql::Inteiro(c.PIS) + QStringLiteral(", ")
                          + admissao + QStringLiteral(", 1, ") + Sql::Texto(c.Nome) + QStringLiteral(", ")
                          + Sql::Inteiro(c.NumeroEmpregadoTirva) + QStringLiteral(", 0, 1, 2024, 4, ")
                          + Sql::Moeda(c.SaldoCentavos / 100.0) + QStringLiteral(", '2024-05-21', 0, ")
                          + Sql::Inteiro(c.NumeroEmpresaTirva) + QStringLiteral(", '2024-04-10')"));
    transacao.Confirmar();
}


}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1)
        Empresas = qMax(1, QString::fromLocal8Bit(argv[1]).toInt());
    auto banco = NovoBanco();
    if (!banco) {
        std::fprintf(stderr, "bench_saldo: no template database\n");
        return 2;
    }
    Sistema::CanalArquivo = QStringLiteral("S");
    Sistema::GravaArquivo = QStringLiteral("N");
    Povoar(*banco->Principal);
    const TArquivoSaldoBanco arquivo = Arquivo();
    const QString conteudo = RespostaSaldo::Escrever(arquivo).join(QStringLiteral("\r\n"));

    TArqCargaSaldo carga;
    carga.NomeArquivo = conteudo;
    QElapsedTimer relogio;
    relogio.start();
    const double cpuInicio = SegundosProcessador();
    const bool completa = carga.Processar();
    const double saldo = Segundos(relogio);
    const double cpuSaldo = SegundosProcessador() - cpuInicio;
    if (!completa || carga.ContasGravadas != Empresas * VinculosPorEmpresa) {
        std::fprintf(stderr, "bench_saldo: load failed (%s, %d accounts)\n", qPrintable(carga.CodigoMensagem),
                     carga.ContasGravadas);
        return 1;
    }

    // The baseline on a second copy holding the same register, so that it
    // neither meets the load's rows nor their garbage.
    auto outro = NovoBanco();
    if (!outro)
        return 2;
    Povoar(*outro->Principal);
    relogio.restart();
    const double cpuInicioBase = SegundosProcessador();
    InserirDireto(*outro->Principal, arquivo);
    const double base = Segundos(relogio);
    const double cpuBase = SegundosProcessador() - cpuInicioBase;
    std::printf("saldo %.2f baseline %.2f ratio %.2f\n", saldo, base, saldo / base);
    // Processor time (every thread, the engine's included): steadier on a busy machine.
    std::printf("cpu saldo %.2f baseline %.2f ratio %.2f\n", cpuSaldo, cpuBase, cpuSaldo / cpuBase);
    Sistema::Conexao = nullptr;
    Sistema::ConexaoAuxiliar = nullptr;
    return 0;
}
