// Building the navigation tree over a large register: 1,000 employers with
// 10,000 links (a tenth of them with a bank account, one in a hundred with a
// pending name change). Times the tree object's build plus filling and
// showing the tree view, against the bare main query fetched into memory,
// and prints one line: montar <seconds> query <seconds> ratio <montar/query>.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "ApoioBench.h"
#include "base/unSistema.h"
#include "navigation/UnArvore.h"
#include "persistence/unFBUtils.h"
#include "uArvoreVisual.h"

namespace {

using ApoioBench::Segundos;

constexpr int Empresas = 1000;
constexpr int VinculosPorEmpresa = 10;
constexpr int Repeticoes = 3;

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

// Names that do not arrive in alphabetical order, so that sorting has work.
QString Nome(const char* prefixo, int numero)
{
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(prefixo)).arg((numero * 7919) % 100003, 6, 10,
                                                                         QLatin1Char('0'));
}

void Povoar(TDBUtils& banco)
{
    banco.StartTransaction();
    banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                                 "IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 'ESCRITORIO CENTRAL', 'R')"));
    int vinculo = 0;
    for (int e = 1; e <= Empresas; ++e) {
        const qint64 inscricao = 10000000000000LL + e;
        banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                     "NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) VALUES (1, %1, '%2', 'E')")
                          .arg(inscricao)
                          .arg(Nome("EMPRESA", e)));
        for (int v = 0; v < VinculosPorEmpresa; ++v, ++vinculo) {
            const qint64 pis = 10000000000LL + vinculo;
            const QString chave = QStringLiteral("1, %1, %2, 1, '2015-03-02'").arg(inscricao).arg(pis);
            banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, '%2')")
                              .arg(pis)
                              .arg(Nome("TRABALHADOR", vinculo)));
            banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, "
                                         "NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, "
                                         "IC_ESTADO_MOVIMENTO, IC_VALIDACAO_VINCULO) VALUES (%1, %2, 'N')")
                              .arg(chave)
                              .arg(vinculo % 4));
            if (vinculo % 10 == 0) {
                banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, "
                                             "NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, "
                                             "NU_EMPREGADO_TIRVA, NO_EMPREGADO, NU_SITUACAO_CONTA_EMPREGADO) "
                                             "VALUES (%1, %2, '%3', 0)")
                                  .arg(chave)
                                  .arg(vinculo)
                                  .arg(Nome("CONTA", vinculo)));
            }
            if (vinculo % 100 == 0) {
                banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, "
                                             "NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, "
                                             "NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, IC_CONFIRMACAO, "
                                             "NU_EMPREGADO_TIRVA_ALT_CDSTL) VALUES (%1, 406, 'X', 'N', %2)")
                                  .arg(chave)
                                  .arg(vinculo));
            }
        }
    }
    banco.Commit();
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
    Povoar(*conexao);

    // The bare query once, so both timings start from a warm cache.
    conexao->OpenQuery(TArvore::ConsultaMontagem());

    double montar = 1e9;
    double consulta = 1e9;
    double soModelo = 1e9;
    int entradas = 0;
    for (int i = 0; i < Repeticoes; ++i) {
        {
            TArvore arvore;
            QElapsedTimer relogio;
            relogio.start();
            arvore.Montar();
            soModelo = std::min(soModelo, Segundos(relogio));
        }
        {
            TArvore arvore;
            TArvoreVisual vista;
            vista.resize(300, 600);
            vista.Observar(arvore);
            QElapsedTimer relogio;
            relogio.start();
            vista.IniciarCarga();
            const bool montada = arvore.Montar();
            vista.ConcluirCarga();
            if (QTreeWidgetItem* raiz = vista.topLevelItem(0))
                raiz->setExpanded(true);
            vista.show();
            QApplication::processEvents();
            montar = std::min(montar, Segundos(relogio));
            if (!montada) {
                std::fprintf(stderr, "the tree was not built\n");
                return 1;
            }
            entradas = arvore.QuantidadeEntradas();
        }
        QElapsedTimer relogio;
        relogio.start();
        auto dados = conexao->OpenQuery(TArvore::ConsultaMontagem());
        consulta = std::min(consulta, Segundos(relogio));
        if (dados->RecordCount() < Empresas * VinculosPorEmpresa)
            return 1;
    }

    std::fprintf(stderr, "%d entries; the tree object alone %.3f s\n", entradas, soModelo);
    std::printf("montar %.3f query %.3f ratio %.2f\n", montar, consulta, montar / consulta);
    Sistema::Conexao = nullptr;
    conexao->Disconnect();
    return 0;
}
