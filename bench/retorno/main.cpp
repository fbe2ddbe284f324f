// Importing a large processed-guides file: 1,000 employers with 10 links each
// are closed through the bank's stand-in (not timed), the stand-in answers as
// the bank, and the answer is imported as the window's Importar does it: the
// three passes of checks, then the guides, the protocol and the links' states
// in one transaction. The baseline, on a copy of the same database, is a raw
// loop writing the same guide headers, details and state updates in one
// transaction. Prints one line: retorno <seconds> baseline <seconds> ratio
// <retorno/baseline>. A first argument sets the number of employers.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

#include "ApoioBench.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "files/UnArquivo.h"
#include "files/guides/unArqRetornoGuia.h"
#include "files/worker/UThread.h"
#include "files/worker/unConclusaoExecucao.h"
#include "movement/unFechamento.h"
#include "persistence/unFBUtils.h"
#include "persistence/unSqlLiteral.h"
#include "standin/unComponenteLocal.h"
#include "standin/unRespostaRescisorio.h"

namespace {

using namespace ApoioBench;

int Empresas = 1000;  // a first argument asks for another number
constexpr int VinculosPorEmpresa = 10;
const QString Certificado = QStringLiteral("0111222333000181");

// A number spelled digit by digit: names may hold no digits and no three
// equal letters in a row.
QString Letras(int n)
{
    static const char* const nomes[] = {"ZERO", "UM", "DOIS", "TRES", "QUATRO", "CINCO", "SEIS", "SETE", "OITO", "NOVE"};
    QStringList partes;
    for (const QChar c : QString::number(n))
        partes << QString::fromLatin1(nomes[c.digitValue()]);
    return partes.join(QLatin1Char(' '));
}

// Valid check digits: the reader holds every registration to its rule.
qint64 Cnpj(qint64 base)
{
    QString d = QString::number(base).rightJustified(8, QLatin1Char('0')) + QStringLiteral("0001");
    for (const QList<int>& pesos : {QList<int>{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2},
                                    QList<int>{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}}) {
        int soma = 0;
        for (int i = 0; i < pesos.size(); ++i)
            soma += d.at(i).digitValue() * pesos[i];
        d += QString::number(soma % 11 < 2 ? 0 : 11 - soma % 11);
    }
    return d.toLongLong();
}

qint64 Pis(qint64 base)
{
    const QString d = QString::number(base).rightJustified(10, QLatin1Char('0'));
    const int pesos[] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    int soma = 0;
    for (int i = 0; i < 10; ++i)
        soma += d.at(i).digitValue() * pesos[i];
    const int digito = 11 - soma % 11;
    return (d + QString::number(digito >= 10 ? 0 : digito)).toLongLong();
}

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
        const qint64 inscricao = Cnpj(10000000LL + e);
        banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, "
                                     "SG_UF, NU_IBGE, NU_INSS, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, "
                                     "NO_LOCALIDADE, NU_DDD, NU_TELEFONE, IC_ESTADO_EMPRESA) VALUES (1, %1, 1, 'GO', "
                                     "4711302, 515, 'EMPRESA %2', 'RUA %2', 'CENTRO', 74120010, 'GOIANIA', 62, "
                                     "35551234, 'E')")
                          .arg(inscricao)
                          .arg(Letras(e)));
        for (int v = 0; v < VinculosPorEmpresa; ++v, ++vinculo) {
            const qint64 pis = Pis(1200000000LL + vinculo);
            const QString chave = QStringLiteral("1, %1, %2, 1, '2010-03-01'").arg(inscricao).arg(pis);
            banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NU_GRAU_INSTRUCAO, NO_EMPREGADO, "
                                         "NU_CTPS, NU_SERIE_CTPS, IC_SEXO, DT_NASCIMENTO) VALUES (%1, 7, "
                                         "'TRABALHADOR %2', 1234567, 123, '1', '1980-05-20')")
                              .arg(pis)
                              .arg(Letras(vinculo)));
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

// The raw loop: the rows any import of the file must write, from its lines.
void Baseline(TDBUtils& banco, const QStringList& linhas)
{
    banco.StartTransaction();
    QString codigo;
    for (const QString& l : linhas) {
        const QString tipo = l.left(2);
        if (tipo == QLatin1String("10")) {
            codigo = l.mid(216, 44) + QStringLiteral("0000");
            banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_TIPO_INSCRICAO_GUIA, "
                                         "NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, NU_BANCO, NU_AGENCIA, DT_QUITACAO) VALUES (")
                          + Sql::Texto(codigo) + QStringLiteral(", 1, ") + l.mid(3, 14) + QStringLiteral(", ")
                          + Sql::Texto(l.mid(53, 40).trimmed()) + QStringLiteral(", '237', '1234', '2015-03-06')"));
        } else if (tipo == QLatin1String("40")) {
            banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, "
                                         "DT_ADMISSAO_GUIA, NU_CATEGORIA_GUIA, NO_EMPREGADO) VALUES (")
                          + Sql::Texto(codigo) + QStringLiteral(", ") + l.mid(32, 11) + QStringLiteral(", '2010-03-01', 1, ")
                          + Sql::Texto(l.mid(53, 70).trimmed()) + QLatin1Char(')'));
            banco.ExecSQL(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 3 WHERE "
                                         "NU_TIPO_INSO_EMPRA = 1 AND NU_INSCRICAO = ")
                          + l.mid(3, 14) + QStringLiteral(" AND NU_PIS = ") + l.mid(32, 11));
        }
    }
    banco.Commit();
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
    Sistema::PastaHost = host;
    Sistema::CanalArquivo = QStringLiteral("S");
    auto local = std::make_unique<TComponenteLocal>(host + QStringLiteral("NUX"));
    local->DefinirCertificado(Certificado);
    TComponenteLocal& caixa = *local;
    InstalarNuxDALK(std::move(local));
    auto apresentador = std::make_unique<TApresentadorSilencioso>();
    TApresentadorSilencioso& silencioso = *apresentador;
    InstalarApresentador(std::move(apresentador));

    QStringList processadas;
    double retorno = 0;
    double processador = 0;
    {
        auto conexao = Conectar(arquivoBanco, host);
        auto auxiliar = Conectar(arquivoBanco, host);
        Sistema::Conexao = conexao.get();
        Sistema::ConexaoAuxiliar = auxiliar.get();
        Sistema::CarregarDataPagamento();
        if (!Fechar(silencioso))
            return 1;
        const TArquivoEnviado enviado = caixa.Enviados().last();
        QFile arquivo(caixa.PastaEnviado(enviado.Protocolo) + enviado.Nome);
        if (!arquivo.open(QIODevice::ReadOnly))
            return 1;
        const RespostaRescisorio::TResultado resposta =
            RespostaRescisorio::Responder(TArquivo::DividirLinhas(arquivo.readAll()).ParaLista(), TOpcoesResposta());
        if (!resposta.Aceito) {
            std::fprintf(stderr, "the stand-in refused the file: %s\n", qUtf8Printable(resposta.Motivo));
            return 1;
        }
        processadas = resposta.Linhas;
        conexao->Disconnect();
        conexao->Connect();
        QFile::copy(arquivoBanco, copiaBanco);

        // RUVO_BENCH_LOG: the import's statements in DALKBD.log (the folder is kept).
        if (qEnvironmentVariableIsSet("RUVO_BENCH_LOG")) {
            conexao->SetLogSQL(true);
            auxiliar->SetLogSQL(true);
            pasta.setAutoRemove(false);
            std::fprintf(stderr, "log em %s\n", qPrintable(host + QStringLiteral("DALKBD.log")));
        }
        QByteArray conteudo;
        for (const QString& linha : processadas)
            conteudo += linha.toLatin1() + "\r\n";
        QElapsedTimer relogio;
        relogio.start();
        const double inicio = SegundosProcessador();
        TProgressoCompartilhado progresso;
        const TResultadoExecucao r = ExecutarEAguardar(TModoExecucao::RetornoGuia,
                                                       std::make_unique<TTrabalhoRetornoGuia>(conteudo), progresso);
        retorno = Segundos(relogio);
        processador = SegundosProcessador() - inicio;
        const qint64 movidos = conexao->OpenQuery(QStringLiteral(
            "SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3"))->Field(0).AsInt64();
        if (!r.Sucesso || movidos != Empresas * VinculosPorEmpresa) {
            std::fprintf(stderr, "import failed (%s), %lld links moved\n", qUtf8Printable(r.CodigoResultado),
                         static_cast<long long>(movidos));
            auto achados = conexao->OpenQuery(QStringLiteral(
                "SELECT FIRST 5 NU_MENSAGEM, NU_LINHA_ERRO, DE_CONTEUDO_CAMPO FROM SFGTBG18_INCONSISTENCIA_ARQUIVO"));
            for (achados->First(); !achados->Eof(); achados->Next())
                std::fprintf(stderr, "  %d line %d: %s\n", achados->Field(0).AsInteger(), achados->Field(1).AsInteger(),
                             qUtf8Printable(achados->Field(2).AsString()));
            return 1;
        }
        Sistema::Conexao = nullptr;
        Sistema::ConexaoAuxiliar = nullptr;
        auxiliar->Disconnect();
        conexao->Disconnect();
    }
    double baseline = 0;
    double processadorBaseline = 0;
    {
        auto conexao = Conectar(copiaBanco, host);
        QElapsedTimer relogio;
        relogio.start();
        const double inicio = SegundosProcessador();
        Baseline(*conexao, processadas);
        baseline = Segundos(relogio);
        processadorBaseline = SegundosProcessador() - inicio;
        conexao->Disconnect();
    }
    std::printf("retorno %.2f baseline %.2f ratio %.1f\n", retorno, baseline, retorno / baseline);
    std::fprintf(stderr, "%d lines; processor time: retorno %.2f s, baseline %.2f s\n",
                 static_cast<int>(processadas.size()), processador, processadorBaseline);
    return 0;
}
