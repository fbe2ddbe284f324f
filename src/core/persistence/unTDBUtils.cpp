#include "unTDBUtils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include "unMensagem.h"
#include "unSistema.h"

void TDBUtils::WriteLog(const QString& texto, const QString& erro, bool falhou)
{
    // Beside the host program, never in whatever the working folder is.
    const QString pasta = PastaLog.isEmpty() ? Sistema::PastaHost : PastaLog;
    if (pasta.isEmpty())
        return;
    QFile arquivo(QDir(pasta).filePath(QStringLiteral("DALKBD.log")));
    if (!arquivo.open(QIODevice::Append | QIODevice::Text))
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
