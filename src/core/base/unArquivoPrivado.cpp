#include "base/unArquivoPrivado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/file.h>
#include <unistd.h>

namespace Privado {

bool CriarPastasNovas(const QString& pasta)
{
    const QString caminho = QDir::cleanPath(QDir().absoluteFilePath(pasta));
    QStringList faltam;  // outermost first
    for (QString nivel = caminho; !QFileInfo::exists(nivel);) {
        faltam.prepend(nivel);
        const QString acima = QFileInfo(nivel).absolutePath();
        if (acima == nivel)
            break;
        nivel = acima;
    }
    for (const QString& nivel : faltam) {
        // Made owner-only from the start (the umask can only narrow it), then
        // set exactly; a level another process made meanwhile is its own.
        if (QDir().mkdir(nivel, PermissaoPasta))
            QFile::setPermissions(nivel, PermissaoPasta);
    }
    return QFileInfo(caminho).isDir();
}

bool CriarPasta(const QString& pasta)
{
    if (!CriarPastasNovas(pasta))
        return false;
    // The folder itself also when it was there; parents may be shared ones
    // the user chose, and a folder of another account stays as it is (the
    // call fails there).
    QFile::setPermissions(pasta, PermissaoPasta);
    return QFileInfo(pasta).isDir();
}

bool Restringir(QFileDevice& arquivo)
{
    return arquivo.setPermissions(PermissaoArquivo);
}

bool Restringir(const QString& caminho)
{
    return QFile::setPermissions(caminho, PermissaoArquivo);
}

bool AbrirParaAnexar(QFile& arquivo)
{
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    Restringir(arquivo);
    return true;
}

namespace {
QString NomeNumerado(const QString& destino, int n)
{
    if (n == 1)
        return destino;
    const QFileInfo info(destino);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('-') + QString::number(n)
           + (info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix());
}
constexpr int MaximoNumerados = 1000;
}  // namespace

QString MoverSemSubstituir(const QString& origem, const QString& destino)
{
    for (int n = 1; n <= MaximoNumerados; ++n) {
        const QString nome = NomeNumerado(destino, n);
        // A hard link fails when the name exists: two runs in the same
        // second never take the same name.
        if (::link(QFile::encodeName(origem).constData(), QFile::encodeName(nome).constData()) == 0) {
            ::unlink(QFile::encodeName(origem).constData());
            return nome;
        }
        if (errno != EEXIST)
            return QString();
    }
    return QString();
}

QString NomeLivre(const QString& destino)
{
    for (int n = 1; n <= MaximoNumerados; ++n) {
        const QString nome = NomeNumerado(destino, n);
        if (!QFileInfo::exists(nome))
            return nome;
    }
    return destino;
}

bool AbrirLog(QFile& arquivo, const QString& caminho, qint64 limite, int antigos)
{
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        arquivo.setFileName(caminho);
        if (!AbrirParaAnexar(arquivo))
            return false;
        // Two programs may log at once: one of them rotates, the other waits.
        ::flock(arquivo.handle(), LOCK_EX);
        if (arquivo.size() <= limite || tentativa > 0)
            return true;
        QFile::remove(caminho + QLatin1Char('.') + QString::number(antigos));
        for (int n = antigos - 1; n >= 1; --n)
            QFile::rename(caminho + QLatin1Char('.') + QString::number(n), caminho + QLatin1Char('.') + QString::number(n + 1));
        QFile::rename(caminho, caminho + QStringLiteral(".1"));
        arquivo.close();  // the lock goes with it; the new log is opened afresh
    }
    return false;
}

bool DiscoCheio(int codigoErro)
{
    return codigoErro == ENOSPC || codigoErro == EFBIG || codigoErro == EDQUOT;
}

bool DiscoCheio(const QFileDevice& arquivo)
{
    // Qt keeps only its own error kind; the system's reason is still in errno
    // right after the failed call, and Qt's text carries it.
    if (DiscoCheio(errno))
        return true;
    const QString texto = arquivo.errorString();
    return texto.contains(QLatin1String("No space left"), Qt::CaseInsensitive)
           || texto.contains(QLatin1String("File too large"), Qt::CaseInsensitive)
           || texto.contains(QLatin1String("quota"), Qt::CaseInsensitive);
}

QString TextoDiscoCheio(const QString& caminho)
{
    return QStringLiteral("disco cheio: não há espaço para gravar ") + QDir::toNativeSeparators(caminho);
}

QString FalhaGravacao(const QFileDevice& arquivo, const QString& caminho)
{
    return DiscoCheio(arquivo) ? TextoDiscoCheio(caminho) : caminho + QStringLiteral(": ") + arquivo.errorString();
}

QString FalhaGravacao(int codigoErro, const QString& caminho)
{
    return DiscoCheio(codigoErro) ? TextoDiscoCheio(caminho)
                                  : caminho + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(codigoErro));
}

}  // namespace Privado
