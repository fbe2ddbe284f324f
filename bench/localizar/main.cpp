// The register search over a large register: 50,000 workers, each with one
// employment link at one of 500 employers. Times the search of
// "Localizar Empresa/Trabalhador" by the start of a worker's name, from the
// click on "&Localizar" to the filled result grid, for a narrow prefix (a
// surname and a first name, about 60 links) and a broad one ("D'AV", about
// 2,000 links); beside it, in the same run, the bare indexed query of the
// matching PIS numbers and the same query made to ignore the name index (what
// every search would cost without it). Prints one line per prefix:
//   <prefix> rows <n> tela <ms> consulta <ms> sem_indice <ms>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "base/unMensagem.h"
#include "base/unSistema.h"
#include "persistence/unFBUtils.h"
#include "persistence/unSqlLiteral.h"
#include "uLocalizar.h"
#include "uSortStringGrid.h"

namespace {

constexpr int Trabalhadores = 50000;
constexpr int Empresas = 500;
constexpr int Repeticoes = 5;

const char* const Sobrenomes[] = {"ALMEIDA", "BARBOSA", "CARVALHO", "COSTA", "D'AVILA", "DIAS", "FERREIRA",
                                  "GOMES", "LIMA", "MARTINS", "MOREIRA", "NASCIMENTO", "OLIVEIRA", "PEREIRA",
                                  "RIBEIRO", "RODRIGUES", "SANTOS", "SILVA", "SOUZA", "TEIXEIRA", "VIEIRA",
                                  "ARAUJO", "CARDOSO", "CASTRO", "FREITAS"};
const char* const Nomes[] = {"ANA", "BRUNO", "CARLA", "DANIEL", "EDUARDO", "FERNANDA", "GABRIEL", "HELENA",
                             "IGOR", "JULIANA", "KARINA", "LUCAS", "MARIA", "NATALIA", "OTAVIO", "PAULA",
                             "RAFAEL", "SABRINA", "TIAGO", "VANESSA", "WAGNER", "YASMIN", "JOAO", "JOSE",
                             "LUIZA", "MARCOS", "PEDRO", "RENATA", "SERGIO", "VITOR"};
constexpr int QuantosSobrenomes = sizeof(Sobrenomes) / sizeof(*Sobrenomes);
constexpr int QuantosNomes = sizeof(Nomes) / sizeof(*Nomes);

std::unique_ptr<TIbxUtils> Conectar(const QString& pastaHost)
{
    auto conexao = std::make_unique<TIbxUtils>();
    conexao->DatabasePath = pastaHost + QStringLiteral("DALK/BD/RUVO.FDB");
    conexao->Account = QString::fromLatin1(ContaBanco);
    conexao->Password = QString::fromLatin1(SenhaBanco);
    conexao->PastaLog = pastaHost;
    conexao->Connect();
    return conexao;
}

// Names that do not arrive in alphabetical order: "SURNAME FIRST 00042".
QString Nome(int numero)
{
    const int mistura = (numero * 7919) % 100003;
    return QStringLiteral("%1 %2 %3")
        .arg(QLatin1String(Sobrenomes[mistura % QuantosSobrenomes]))
        .arg(QLatin1String(Nomes[(mistura / QuantosSobrenomes) % QuantosNomes]))
        .arg(numero, 5, 10, QLatin1Char('0'));
}

void Povoar(TDBUtils& banco)
{
    banco.StartTransaction();
    for (int e = 1; e <= Empresas; ++e)
        banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                     "NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) VALUES (1, %1, 'EMPRESA %2', 'E')")
                          .arg(10000000000000LL + e)
                          .arg(e));
    for (int t = 0; t < Trabalhadores; ++t) {
        const qint64 pis = 10000000000LL + t;
        banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, %2)")
                          .arg(pis)
                          .arg(Sql::Texto(Nome(t))));
        banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                     "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO, "
                                     "IC_VALIDACAO_VINCULO) VALUES (1, %1, %2, 1, '2015-03-02', 0, 'N')")
                          .arg(10000000000000LL + 1 + t % Empresas)
                          .arg(pis));
    }
    banco.Commit();
}

double Milissegundos(const QElapsedTimer& relogio)
{
    return static_cast<double>(relogio.nsecsElapsed()) / 1e6;
}

// The search as the clerk runs it: "Trabalhador", the prefix, "&Localizar".
double Tela(const QString& prefixo, int& linhas)
{
    TfrmLocalizar tela;
    tela.rbTrabalhador->click();
    tela.edConteudo->setText(prefixo);
    QElapsedTimer relogio;
    relogio.start();
    tela.btnLocalizar->click();
    const double tempo = Milissegundos(relogio);
    linhas = tela.Linhas().size();
    return tempo;
}

double Consulta(TDBUtils& banco, const QString& condicao, int& linhas)
{
    QElapsedTimer relogio;
    relogio.start();
    auto dados = banco.OpenQuery(QStringLiteral("SELECT NU_PIS FROM SFGTBG03_EMPREGADO WHERE ") + condicao);
    const double tempo = Milissegundos(relogio);
    linhas = dados->RecordCount();
    return tempo;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir pasta;
    const QString host = pasta.path() + QLatin1Char('/');
    QDir(host).mkpath(QStringLiteral("DALK/BD"));
    if (!QFile::copy(QStringLiteral(RUVO_TEMPLATE_DB), host + QStringLiteral("DALK/BD/RUVO.FDB"))) {
        std::fprintf(stderr, "cannot copy the template database\n");
        return 1;
    }
    QFile::setPermissions(host + QStringLiteral("DALK/BD/RUVO.FDB"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    auto conexao = Conectar(host);
    Sistema::PastaHost = host;
    Sistema::Conexao = conexao.get();
    QElapsedTimer povoamento;
    povoamento.start();
    Povoar(*conexao);
    std::fprintf(stderr, "%d workers written in %.1f s\n", Trabalhadores, Milissegundos(povoamento) / 1000);

    for (const QString& prefixo : {QStringLiteral("D'AVILA MARIA"), QStringLiteral("D'AV")}) {
        const QString comIndice = QStringLiteral("NO_EMPREGADO LIKE ") + Sql::PrefixoLike(prefixo);
        // The same test on an expression the engine cannot look up in the index.
        const QString semIndice = QStringLiteral("NO_EMPREGADO || '' LIKE ") + Sql::PrefixoLike(prefixo);
        int linhasTela = 0;
        int linhasConsulta = 0;
        int linhasSem = 0;
        Tela(prefixo, linhasTela);  // warm cache
        double tela = 1e9;
        double consulta = 1e9;
        double sem = 1e9;
        for (int i = 0; i < Repeticoes; ++i) {
            tela = std::min(tela, Tela(prefixo, linhasTela));
            consulta = std::min(consulta, Consulta(*conexao, comIndice, linhasConsulta));
            sem = std::min(sem, Consulta(*conexao, semIndice, linhasSem));
        }
        if (linhasTela != linhasConsulta || linhasSem != linhasConsulta || linhasTela == 0) {
            std::fprintf(stderr, "row counts differ: %d %d %d\n", linhasTela, linhasConsulta, linhasSem);
            return 1;
        }
        std::printf("\"%s\" rows %d tela %.1f ms consulta %.1f ms sem_indice %.1f ms\n", qUtf8Printable(prefixo),
                    linhasTela, tela, consulta, sem);
    }
    Sistema::Conexao = nullptr;
    conexao->Disconnect();
    return 0;
}
