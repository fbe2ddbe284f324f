// The global error handler: every error no screen handled ends here.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTextStream>
#include <QThread>

#include "base/unArquivoPrivado.h"
#include "base/unErros.h"
#include "base/unPastaDados.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"

namespace {

const QString TextoUsuario = QStringLiteral("Ocorreu um erro ao tentar acessar o banco de dados.");

QString PastaDoLog()
{
    if (!Sistema::PastaHost.isEmpty())
        return Sistema::PastaHost;
    // Never the working directory: before start-up, the data folder start-up will choose.
    return QCoreApplication::instance() ? PastaDados::Escolher(PastaDados::PastaPrograma()) : QString();
}

// Appends the block; a failure to write is silent.
void GravarLog(const QString& mensagemTecnica, const QString& nomeClasse)
{
    const QString pasta = PastaDoLog();
    if (pasta.isEmpty())
        return;
    // Failing statements name people: the log is its owner's only, and kept in bounds.
    QFile arquivo;
    if (!Privado::AbrirLog(arquivo, QDir(pasta).filePath(QStringLiteral("LogErro.log"))))
        return;
    const QString traco(68, QLatin1Char('-'));
    // Windows are named only from their own thread: a worker must not wait
    // on a user-interface thread that may itself be waiting for the worker.
    const bool naInterface = QCoreApplication::instance()
                             && QThread::currentThread() == QCoreApplication::instance()->thread();
    const QString janela = naInterface ? Apresentador().NomeJanelaAtiva() : QString();
    const QString controle = naInterface ? Apresentador().NomeControleFoco() : QString();

    QTextStream saida(&arquivo);
    saida << "\n" << traco << "\n";
    saida << "Data e Hora: "
          << QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) << "\n";
    saida << "Erro: " << TextoUsuario << "\n";
    saida << "Erro Técnico: " << mensagemTecnica << "\n";
    saida << "Tipo de Erro: " << nomeClasse << "\n";
    if (!janela.isEmpty())
        saida << "Form: " << janela << "\n";
    if (!controle.isEmpty())
        saida << "Controle: " << controle << "\n";
    saida << traco << "\n\n";
}

}  // namespace

void TUtilitarios::TratarErro(const std::exception& erro)
{
    if (const auto* proprio = dynamic_cast<const EErro*>(&erro))
        TratarErro(proprio->Mensagem(), proprio->NomeClasse());
    else
        TratarErro(QString::fromLocal8Bit(erro.what()), QStringLiteral("Exception"));
}

void TUtilitarios::RegistrarErro(const QString& mensagemTecnica, const QString& nomeClasse)
{
    // Several threads may fail at once; their blocks must not interleave.
    static QMutex exclusao;
    QMutexLocker trava(&exclusao);
    GravarLog(mensagemTecnica, nomeClasse);
}

void TUtilitarios::RegistrarErro(const std::exception& erro)
{
    if (const auto* proprio = dynamic_cast<const EErro*>(&erro))
        RegistrarErro(proprio->Mensagem(), proprio->NomeClasse());
    else
        RegistrarErro(QString::fromLocal8Bit(erro.what()), QStringLiteral("Exception"));
}

void TUtilitarios::TratarErro(const QString& mensagemTecnica, const QString& nomeClasse)
{
    RegistrarErro(mensagemTecnica, nomeClasse);
    Apresentador().MostrarCaixa(QStringLiteral("RUVO Eletrônica"), TextoUsuario, TTipoMensagem::Erro);
}

void TUtilitarios::TratarErro(const QString& mensagemTecnica, const QString& nomeClasse, const QString& causa)
{
    if (causa.isEmpty()) {
        TratarErro(mensagemTecnica, nomeClasse);
        return;
    }
    RegistrarErro(causa + QStringLiteral(" - ") + mensagemTecnica, nomeClasse);
    Apresentador().MostrarCaixa(QStringLiteral("RUVO Eletrônica"), TextoUsuario + QLatin1Char('\n') + causa,
                                TTipoMensagem::Erro);
}
