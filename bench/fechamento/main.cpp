// Closing a large movement: 1,000 employers with 10 participating links each,
// closed through the bank's stand-in exactly as the screen closes it (link
// checks, then the termination file on the worker: calculation, records, bar
// codes, protocol, send rows, guides, stored lines, the send and the commit).
// The baseline, on a copy of the same database, is a raw loop over the same
// links doing only the calculation with its UPDATE, the state UPDATE and the
// line writes (table and file), in one transaction. Prints one line:
// fechamento <seconds> baseline <seconds> ratio <fechamento/baseline>,
// and on standard error the processor time of each (which a busy machine
// does not inflate). A first argument sets the number of employers.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <sys/resource.h>
#include <algorithm>
#include <sys/resource.h>
#include <cstdio>
#include <memory>

#include "ApoioBench.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "calculation/unTCalculo.h"
#include "files/worker/UThread.h"
#include "files/worker/unConclusaoExecucao.h"
#include "movement/unFechamento.h"
#include "persistence/unFBUtils.h"
#include "persistence/unSqlLiteral.h"
#include "standin/unComponenteLocal.h"

namespace {

using namespace ApoioBench;

int Empresas = 1000;  // a first argument asks for another number
constexpr int VinculosPorEmpresa = 10;
const QString Certificado = QStringLiteral("0111222333000181");

std::unique_ptr<TIbxUtils> Conectar(const QString& banco, const QString& pastaLog)
{
    auto conexao = std::make_unique<TIbxUtils>();
    conexao->DatabasePath = banco;
    conexao->Account = QString::fromLatin1(ContaBanco);
    conexao->Password = QString::fromLatin1(SenhaBanco);
    conexao->PastaLog = pastaLog;
    conexao->Connect();
    return conexao;
}

// Every link is the reference termination (on time for 06/03/2015): 5,660.00.
void Povoar(TDBUtils& banco)
{
    banco.StartTransaction();
    banco.ExecSQL(QStringLiteral(
        "INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, SG_UF, NO_RAZAO_SOCIAL, DE_LOGRADOURO, "
        "NO_BAIRRO, NU_CEP, NO_LOCALIDADE, NU_DDD, NU_TELEFONE, NO_CONTATO, CO_ENDERECO_VIRTUAL_CONTATO, "
        "IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 'DF', 'ESCRITORIO CENTRAL', 'SCS QUADRA 2', 'ASA SUL', "
        "70302000, 'BRASILIA', 61, 32255000, 'JOSE', 'jose@escritorio.com.br', 'R')"));
    banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                 "DT_PAGAMENTO) VALUES (1, 11222333000181, '2015-03-06')"));
    int vinculo = 0;
    for (int e = 1; e <= Empresas; ++e) {
        const qint64 inscricao = 10000000000000LL + e * 1000LL;
        banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, "
                                     "SG_UF, NU_IBGE, NU_INSS, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, "
                                     "NO_LOCALIDADE, NU_DDD, NU_TELEFONE, IC_ESTADO_EMPRESA) VALUES (1, %1, 1, 'GO', "
                                     "4711302, 515, 'EMPRESA %2', 'RUA %2', 'CENTRO', 74120010, 'GOIANIA', 62, "
                                     "35551234, 'E')")
                          .arg(inscricao)
                          .arg(e));
        for (int v = 0; v < VinculosPorEmpresa; ++v, ++vinculo) {
            const qint64 pis = 10000000000LL + vinculo;
            const QString chave = QStringLiteral("1, %1, %2, 1, '2010-03-01'").arg(inscricao).arg(pis);
            banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NU_GRAU_INSTRUCAO, NO_EMPREGADO, "
                                         "NU_CTPS, NU_SERIE_CTPS, IC_SEXO, DT_NASCIMENTO) VALUES (%1, 7, "
                                         "'TRABALHADOR %2', 1234567, 123, '1', '1980-05-20')")
                              .arg(pis)
                              .arg(vinculo));
            banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                         "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, "
                                         "DT_OPCAO, IC_AVISO_PREVIO, IC_REPOSICAO_VAGAS, QT_HORAS_TRBS_SMNA, "
                                         "IC_ESTADO_MOVIMENTO, DT_MOVIMENTACAO_VINCULO, IC_CONSIGNADO, "
                                         "IC_VALIDACAO_VINCULO) VALUES (%1, 'I1', '000101', '01', '2010-03-01', 2, "
                                         "'N', 44, 1, '2015-03-02', 'N', 'N')")
                              .arg(chave));
            banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                         "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, VR_DISSIDIO, "
                                         "VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, "
                                         "IC_TIPO_PNSO_ALMNA, VR_PENSAO_ALMNA, IC_ORIGEM_SALDO_RESCISORIO, "
                                         "VR_SALDO_RESCISORIO, VR_DEPOSITO_CMPLO_SALDO) VALUES (%1, 0, 2000, 1500, "
                                         "2000, 'N', 0, 'N', 10000, 0)")
                              .arg(chave));
        }
    }
    banco.Commit();
}

// The raw loop: what any closing must do at the least.
int Baseline(TDBUtils& banco, const QString& arquivo)
{
    TUtilitarios& u = Utilitarios();
    auto vinculos = banco.OpenQuery(QStringLiteral(
        "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO "
        "FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1 "
        "ORDER BY NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, DT_ADMISSAO_VINCULO, NU_CATEGORIA"));
    banco.StartTransaction();
    TCalculo calculo(&banco);
    QFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly))
        return -1;
    int linha = 0;
    for (vinculos->First(); !vinculos->Eof(); vinculos->Next()) {
        TChaveVinculo chave;
        chave.TipoInscricao = vinculos->Field(0).AsInteger();
        chave.Inscricao = vinculos->Field(1).AsInt64();
        chave.PIS = vinculos->Field(2).AsInt64();
        chave.Categoria = vinculos->Field(3).AsInteger();
        chave.Admissao = vinculos->Field(4).AsDateTime();
        calculo.CalcularEGravar(chave);
        QString texto = QStringLiteral("42") + u.MascaraNumero(chave.Inscricao, 14) + u.MascaraNumero(chave.PIS, 11);
        for (int codigo : CodigosParcela) {
            const TParcelaCalculo& p = calculo.Parcela(codigo);
            for (double valor : {p.Deposito, p.Jam, p.Multa, p.Contribuicao, p.MultaContribuicao})
                texto += u.MascaraValor(valor, 13);
        }
        texto = texto.leftJustified(527) + u.MascaraNumero(++linha, 6);
        banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG14_OCORRENCIA_GUIA (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, NU_LINHA, "
                                     "DE_LINHA_ARQUIVO) VALUES ('XX', '2004-01-01', %1, ")
                          .arg(linha)
                      + Sql::Texto(texto) + QLatin1Char(')'));
        banco.ExecSQL(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 WHERE ")
                      + chave.Condicao());
        saida.write(texto.toLatin1() + "\r\n");
    }
    banco.Commit();
    return linha;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1)
        Empresas = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
    QTemporaryDir pasta;
    const QString host = pasta.path() + QLatin1Char('/');
    QDir(host).mkpath(QStringLiteral("DALK/BD"));
    QDir(host).mkpath(QStringLiteral("DALK/TEMP"));
    const QString arquivoBanco = host + QStringLiteral("DALK/BD/RUVO.FDB");
    const QString copiaBanco = host + QStringLiteral("DALK/BD/BASE.FDB");
    if (!QFile::copy(QStringLiteral(RUVO_TEMPLATE_DB), arquivoBanco)) {
        std::fprintf(stderr, "cannot copy the template database\n");
        return 1;
    }
    QFile::setPermissions(arquivoBanco, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        auto conexao = Conectar(arquivoBanco, host);
        Povoar(*conexao);
        conexao->Disconnect();
    }
    QFile::copy(arquivoBanco, copiaBanco);

    Sistema::PastaHost = host;
    Sistema::CanalArquivo = QStringLiteral("S");
    auto local = std::make_unique<TComponenteLocal>(host + QStringLiteral("NUX"));
    local->DefinirCertificado(Certificado);
    InstalarNuxDALK(std::move(local));
    auto apresentador = std::make_unique<TApresentadorSilencioso>();
    TApresentadorSilencioso& silencioso = *apresentador;
    InstalarApresentador(std::move(apresentador));

    double fechamento = 0;
    double processadorFechamento = 0;
    double processadorBaseline = 0;
    {
        auto conexao = Conectar(arquivoBanco, host);
        auto auxiliar = Conectar(arquivoBanco, host);
        Sistema::Conexao = conexao.get();
        Sistema::ConexaoAuxiliar = auxiliar.get();
        Sistema::CarregarDataPagamento();
        QElapsedTimer relogio;
        relogio.start();
        const double inicio = SegundosProcessador();
        if (!Fechar(silencioso))
            return 1;
        fechamento = Segundos(relogio);
        processadorFechamento = SegundosProcessador() - inicio;
        const qint64 fechados = conexao->OpenQuery(QStringLiteral(
            "SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2"))->Field(0).AsInt64();
        if (fechados != Empresas * VinculosPorEmpresa) {
            std::fprintf(stderr, "%lld links closed\n", static_cast<long long>(fechados));
            return 1;
        }
        Sistema::Conexao = nullptr;
        Sistema::ConexaoAuxiliar = nullptr;
        auxiliar->Disconnect();
        conexao->Disconnect();
    }

    double baseline = 0;
    {
        auto conexao = Conectar(copiaBanco, host);
        Sistema::Conexao = conexao.get();
        QElapsedTimer relogio;
        relogio.start();
        const double inicio = SegundosProcessador();
        const int linhas = Baseline(*conexao, host + QStringLiteral("DALK/TEMP/BASE.GRF"));
        baseline = Segundos(relogio);
        processadorBaseline = SegundosProcessador() - inicio;
        Sistema::Conexao = nullptr;
        conexao->Disconnect();
        if (linhas != Empresas * VinculosPorEmpresa)
            return 1;
    }

    std::fprintf(stderr, "processor time: fechamento %.3f baseline %.3f\n", processadorFechamento,
                 processadorBaseline);
    std::printf("fechamento %.3f baseline %.3f ratio %.2f\n", fechamento, baseline, fechamento / baseline);
    return 0;
}
