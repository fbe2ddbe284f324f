#pragma once
// The permission bits of a file or folder, not following a link; -1 when it
// is not there.

#include <QFile>
#include <QString>
#include <sys/stat.h>

inline int ModoArquivo(const QString& caminho)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(caminho).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}
