#include "persistence/unTDBUtils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QThread>

#include "base/unArquivoPrivado.h"
#include "base/unErros.h"
#include "base/unMensagem.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "persistence/unSqlLiteral.h"

TDBUtils::TDBUtils() : m_dono(QThread::currentThread()) {}

void TDBUtils::ExecPrepared(const QString& sql, const QVariantList& valores)
{
    ExecSQL(Sql::ComValores(sql, valores));
}

std::unique_ptr<TResultSet> TDBUtils::OpenPrepared(const QString& sql, const QVariantList& valores)
{
    return OpenQuery(Sql::ComValores(sql, valores));
}

void TDBUtils::VerificarDono() const
{
    if (QThread::currentThread() == m_dono.load())
        return;
    const QString mensagem = QStringLiteral("Conexão usada fora da thread que a possui");
    RegistrarFalha(QString(), mensagem);
    throw EBancoDados(mensagem);
}

void TDBUtils::RegistrarFalha(const QString& sql, const QString& mensagem) const
{
    Utilitarios().RegistrarErro(mensagem + QStringLiteral("\nComando: ") + sql, QStringLiteral("EBancoDados"));
}

void TDBUtils::WriteLog(const QString& texto, const QString& erro, bool falhou)
{
    // Beside the host program, never in whatever the working folder is.
    const QString pasta = PastaLog.isEmpty() ? Sistema::PastaHost : PastaLog;
    if (pasta.isEmpty())
        return;
    // Every statement, with the names and numbers in it: the owner's only.
    QFile arquivo;
    if (!Privado::AbrirLog(arquivo, QDir(pasta).filePath(QStringLiteral("DALKBD.log"))))
        return;
    QTextStream saida(&arquivo);
    saida << "\n";
    saida << Apresentador().LegendaJanelaAtiva() << "\n";
    saida << QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
          << " ----------------------\n";
    saida << texto << "\n";
    if (falhou)
        saida << "ERRO              ----------------------\n" << erro << "\n";
    else
        saida << "SUCESSO             ----------------------\n";
    saida << "\n";
}
