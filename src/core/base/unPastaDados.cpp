// Which folder holds what. Qt Core only: ruvo-dbinit builds this file too,
// to find the database scripts the way the program finds its files.
#include "base/unPastaDados.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include "unPrograma.h"

namespace PastaDados {

namespace {

QString ComBarra(const QString& pasta)
{
    return QDir::cleanPath(pasta) + QLatin1Char('/');
}

bool TemHost(const QString& pasta)
{
    return QFileInfo(QDir(pasta).filePath(QStringLiteral("ruvo"))).isFile();
}

// A real folder (not a link) of this user, that nobody else may enter.
bool SoDoUsuario(const QString& pasta)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(pasta).constData(), &info) == 0 && S_ISDIR(info.st_mode)
           && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

}  // namespace

QString PastaPrograma()
{
    const QString propria = QCoreApplication::applicationDirPath();
    if (TemHost(propria))
        return ComBarra(propria);
    const QString acima = QDir(propria).absoluteFilePath(QStringLiteral(".."));
    if (TemHost(acima))
        return ComBarra(acima);
    return ComBarra(propria);
}

bool Portatil(const QString& pastaPrograma)
{
    return QFileInfo(QDir(pastaPrograma).filePath(QStringLiteral("DALK"))).isDir();
}

QString PastaUsuario()
{
    // An XDG variable that is not absolute is to be ignored.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return ComBarra(base + QStringLiteral("/RUVO"));
}

QString Escolher(const QString& pastaPrograma)
{
    return Portatil(pastaPrograma) ? ComBarra(pastaPrograma) : PastaUsuario();
}

QString ArquivosPrograma(const QString& pastaPrograma)
{
    if (!Portatil(pastaPrograma)) {
        const QString instalados = QDir(pastaPrograma).absoluteFilePath(QLatin1String(ArquivosInstalados));
        if (QFileInfo(instalados).isDir())
            return ComBarra(instalados);
    }
    return ComBarra(pastaPrograma);
}

QString ArquivosPrograma()
{
    return ArquivosPrograma(PastaPrograma());
}

void PrepararTravasMotor(const QString& base)
{
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QString pasta = base + QStringLiteral("/ruvo-firebird-") + QString::number(::geteuid());
    ::mkdir(QFile::encodeName(pasta).constData(), 0700);
    if (SoDoUsuario(pasta))
        qputenv("FIREBIRD_LOCK", QFile::encodeName(pasta));
}

QString Auxiliar(const QString& nome)
{
    const QString propria = QCoreApplication::applicationDirPath();
    const QString programa = PastaPrograma();
    return QStandardPaths::findExecutable(nome, {propria, programa, programa + QStringLiteral("tools"),
                                                 propria + QStringLiteral("/../tools")});
}

}  // namespace PastaDados
