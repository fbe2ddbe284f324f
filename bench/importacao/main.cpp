// The payroll import at accountant scale: a valid file of 1,000 employers
// with 50 links each (50,000 workers) and three complement records of three
// competences per employer, imported into an empty register. In the same run
// a raw baseline inserts the same rows with literal SQL in one transaction,
// and the file is imported a second time over the first (every link already
// registered). Prints:
//   importacao <s> baseline <s> ratio <import/baseline>
//   segunda <s> memoria <peak MiB> linhas <n>
//   cpu importacao <s> baseline <s> ratio <r>   (processor time, steadier on a busy machine)
//   achados <s> quantidade <n>   (the file again with a fault in every link: refused, every finding recorded)
// "bench_importacao N" uses N employers instead of 1,000 (to profile);
// "bench_importacao --gravar ARQUIVO [N]" only writes the generated file, to
// try it by hand.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/resource.h>

#include "ApoioBench.h"
#include "GeradorFolha.h"
#include "base/unSistema.h"
#include "files/payroll/UnArqFolha.h"
#include "persistence/unFBUtils.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTransacao.h"

namespace {

using ApoioBench::Segundos;
using ApoioBench::SegundosProcessador;

int Empresas = 1000;  // the first argument may ask for fewer, to profile
constexpr int VinculosPorEmpresa = 50;
constexpr int ComplementosPorEmpresa = 3;

using namespace GeradorFolha;

struct TBanco {
    QTemporaryDir Pasta{QStringLiteral("/tmp/bench_folha_XXXXXX")};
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

// A fresh copy of the template with the edition of the generated file,
// installed as the shared connections.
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
    CarregarEdicao(*banco->Principal);
    return banco;
}


QString Data(const QDate& data)
{
    return Sql::Data(Datas::DeQDate(data));
}

// The rows the import stores, every column it writes included, as plain
// literal INSERTs in one transaction.
void InserirDireto(TDBUtils& banco)
{
    TEscopoTransacao transacao(banco);
    banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, SG_UF, "
                                 "NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, NO_LOCALIDADE, NU_DDD, "
                                 "NU_TELEFONE, NO_CONTATO, CO_ENDERECO_VIRTUAL_CONTATO, IC_ESTADO_EMPRESA) VALUES "
                                 "(1, 11222333000181, 'DF', 'ESCRITORIO CONTABIL D OESTE', 'RUA DAS FLORES 100', "
                                 "'CENTRO', 70040010, 'BRASILIA', 61, 32255000, 'MARIA SOUZA', "
                                 "'contato@escritorio.com.br', 'R')"));
    banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                 "DT_PAGAMENTO) VALUES (1, 11222333000181, ")
                  + Data(DataRecolhimento) + QLatin1Char(')'));
    for (int e = 1; e <= Empresas; ++e) {
        const TDadosEmpresa empresa = EmpresaNumero(e);
        banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, "
                                     "SG_UF, NU_IBGE, NU_INSS, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, "
                                     "NO_LOCALIDADE, NU_DDD, NU_TELEFONE, NO_CONTATO, CO_ENDERECO_VIRTUAL_CONTATO, "
                                     "IC_ESTADO_EMPRESA) VALUES (1, ")
                      + Sql::Inteiro(empresa.Inscricao) + QStringLiteral(", 1, 'DF', 4711302, 515, ")
                      + Sql::Texto(empresa.Nome)
                      + QStringLiteral(", 'AVENIDA CENTRAL 1500', 'ASA SUL', 70390100, 'BRASILIA', 61, 33445566, "
                                       "Null, Null, 'E')"));
        for (int v = 1; v <= VinculosPorEmpresa; ++v) {
            const TDadosVinculo vinculo = VinculoNumero(e, v);
            const QString chave = QStringLiteral("1, ") + Sql::Inteiro(empresa.Inscricao) + QStringLiteral(", ")
                                  + Sql::Inteiro(vinculo.PIS) + QStringLiteral(", 1, ") + Data(vinculo.Admissao);
            banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NU_GRAU_INSTRUCAO, NO_EMPREGADO, "
                                         "NU_CTPS, NU_SERIE_CTPS, IC_SEXO, DT_NASCIMENTO, NU_INSCRICAO_CPF, "
                                         "NU_DDD_CELULAR, NU_TEL_CELULAR) VALUES (")
                          + Sql::Inteiro(vinculo.PIS) + QStringLiteral(", 7, ") + Sql::Texto(vinculo.Nome)
                          + QStringLiteral(", 1234567, 12345, 1, ") + Data(vinculo.Nascimento)
                          + QStringLiteral(", Null, Null, Null)"));
            banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                         "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, "
                                         "DT_OPCAO, NU_TIPO_INSO_TMDR, NU_INSCRICAO_TMDR, IC_AVISO_PREVIO, "
                                         "DT_INICIO_AVISO_PRVO, IC_REPOSICAO_VAGAS, QT_HORAS_TRBS_SMNA, "
                                         "IC_ESTADO_MOVIMENTO, DT_MOVIMENTACAO_VINCULO, NU_BANCO_CONTA, "
                                         "NU_AGENCIA_CONTA, NU_CONTA_BANCARIA, IC_CONSIGNADO, IC_VALIDACAO_VINCULO) "
                                         "VALUES (")
                          + chave + QStringLiteral(", 'I1', '000101', '01', ") + Data(vinculo.Opcao)
                          + QStringLiteral(", Null, Null, 2, Null, 'N', 44, 0, ") + Data(vinculo.Movimentacao)
                          + QStringLiteral(", Null, Null, Null, 'N', 'N')"));
            banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                         "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, DT_DISSIDIO, VR_DISSIDIO, "
                                         "VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, "
                                         "IC_TIPO_PNSO_ALMNA, VR_PENSAO_ALMNA, IC_ORIGEM_SALDO_RESCISORIO, "
                                         "VR_SALDO_RESCISORIO) VALUES (")
                          + chave + QStringLiteral(", Null, 0, ") + Sql::Moeda(vinculo.RemuneracaoAnterior)
                          + QStringLiteral(", ") + Sql::Moeda(vinculo.RemuneracaoRescisao) + QStringLiteral(", ")
                          + Sql::Moeda(vinculo.AvisoPrevio) + QStringLiteral(", 'N', 0, 'N', 0)"));
            if (v > ComplementosPorEmpresa)
                continue;
            for (int mes : {10, 11, 12}) {
                banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, "
                                             "NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, "
                                             "AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO, VR_DEPOSITO) VALUES (")
                              + chave + QStringLiteral(", 1, 2023, %1, 1800, 145.77)").arg(mes));
            }
        }
    }
    transacao.Confirmar();
}

// Notes when each step of the import starts, to tell where the time goes.
class TProgressoEtapas : public TProgressoNulo {
public:
    TProgressoEtapas() { m_relogio.start(); }
    void MarcarEtapa(int etapa) override
    {
        if (etapa <= 4)
            std::fprintf(stderr, "  step %d at %.2f s\n", etapa, Segundos(m_relogio));
    }

private:
    QElapsedTimer m_relogio;
};

bool Importar(const QString& caminho, double& segundos)
{
    TArqFolha arquivo;
    arquivo.NomeArquivo = caminho;
    TProgressoEtapas etapas;
    arquivo.Progresso = &etapas;
    QElapsedTimer relogio;
    relogio.start();
    const bool ok = arquivo.Processar();
    segundos = Segundos(relogio);
    if (!ok)
        std::fprintf(stderr, "import refused: %s\n", qPrintable(arquivo.CodigoMensagem));
    return ok;
}


double MemoriaPicoMiB()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return static_cast<double>(uso.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList argumentos = app.arguments().mid(1);
    QString somenteGravar;
    if (!argumentos.isEmpty() && argumentos.first() == QLatin1String("--gravar") && argumentos.size() > 1) {
        somenteGravar = argumentos[1];
        argumentos = argumentos.mid(2);
    }
    if (!argumentos.isEmpty())
        Empresas = std::max(1, argumentos.first().toInt());
    if (!somenteGravar.isEmpty())
        return Gravar(somenteGravar, ArquivoValido(Empresas, VinculosPorEmpresa, ComplementosPorEmpresa)) ? 0 : 1;
    QTemporaryDir pastaArquivo;
    const QString caminho = pastaArquivo.filePath(QStringLiteral("RUVO.re"));
    const QStringList linhas = ArquivoValido(Empresas, VinculosPorEmpresa, ComplementosPorEmpresa);
    if (!Gravar(caminho, linhas)) {
        std::fprintf(stderr, "cannot write the file\n");
        return 1;
    }

    double baseline = 0;
    double baselineCpu = 0;
    {
        auto banco = NovoBanco();
        if (!banco)
            return 1;
        QElapsedTimer relogio;
        relogio.start();
        const double cpu = SegundosProcessador();
        InserirDireto(*banco->Principal);
        baseline = Segundos(relogio);
        baselineCpu = SegundosProcessador() - cpu;
    }

    // The same file with a fault in every link: one finding per link.
    QStringList comFalhas = linhas;
    for (QString& linha : comFalhas) {
        if (linha.startsWith(QLatin1String("40")))
            linha.replace(135, 1, QLatin1Char('0'));  // sex 0
    }
    const QString caminhoFalhas = pastaArquivo.filePath(QStringLiteral("falhas/RUVO.re"));
    QDir().mkpath(pastaArquivo.filePath(QStringLiteral("falhas")));
    if (!Gravar(caminhoFalhas, comFalhas))
        return 1;

    double importacao = 0;
    double importacaoCpu = 0;
    double segunda = 0;
    double achados = 0;
    qint64 quantidadeAchados = 0;
    {
        auto banco = NovoBanco();
        if (!banco)
            return 1;
        const double cpu = SegundosProcessador();
        if (!Importar(caminho, importacao))
            return 1;
        importacaoCpu = SegundosProcessador() - cpu;
        if (!Importar(caminho, segunda))
            return 1;
        TArqFolha arquivo;
        arquivo.NomeArquivo = caminhoFalhas;
        QElapsedTimer relogio;
        relogio.start();
        if (arquivo.Processar())
            return 1;
        achados = Segundos(relogio);
        quantidadeAchados = banco->Principal
                                ->OpenQuery(QStringLiteral("SELECT COUNT(*) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO "
                                                           "WHERE NU_ARQUIVO = 1"))
                                ->Field(0)
                                .AsInt64();
    }
    Sistema::Conexao = nullptr;
    Sistema::ConexaoAuxiliar = nullptr;

    std::printf("importacao %.2f baseline %.2f ratio %.2f\n", importacao, baseline, importacao / baseline);
    std::printf("segunda %.2f memoria %.0f linhas %d\n", segunda, MemoriaPicoMiB(),
                static_cast<int>(linhas.size()));
    std::printf("cpu importacao %.2f baseline %.2f ratio %.2f\n", importacaoCpu, baselineCpu,
                importacaoCpu / baselineCpu);
    std::printf("achados %.2f quantidade %lld\n", achados, static_cast<long long>(quantidadeAchados));
    return 0;
}
