#include "base/unPastaExecucao.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "base/unArquivoPrivado.h"
#include "base/unSistema.h"

namespace {

const QString NomeTrava = QStringLiteral(".execucao");
// A folder is first made under a hidden name, locked, and only then given
// its final name: a sweep never sees a run's folder before its lock is held.
const QString PrefixoNovo = QStringLiteral(".nova-");
// A hidden folder older than this was left by a run killed while making it.
constexpr qint64 IdadeNovaAbandonada = 60;

const QRegularExpression& PadraoNome()
{
    static const QRegularExpression padrao(QStringLiteral("^[a-z]+-[0-9]+-[0-9a-f]{16}$"));
    return padrao;
}

QMutex& MutexVivas()
{
    static QMutex mutex;
    return mutex;
}

QStringList& Vivas()
{
    static QStringList pastas;
    return pastas;
}

QStringList& Provisorios()
{
    static QStringList arquivos;
    return arquivos;
}

QString Sorteio()
{
    return QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, QLatin1Char('0'));
}

// Locks the lock file of a run folder; the descriptor, or -1 when another
// run holds it (or the file cannot be opened).
int Travar(const QString& arquivo, bool criar)
{
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_RDWR | O_CLOEXEC | (criar ? O_CREAT : 0), 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool Antiga(const QFileInfo& pasta)
{
    return pasta.lastModified().secsTo(QDateTime::currentDateTime()) > IdadeNovaAbandonada;
}

}  // namespace

TPastaExecucao::TPastaExecucao(const QString& tipo, const QString& raiz)
{
    const QString base = QDir::cleanPath(raiz.isEmpty() ? Sistema::PastaTemp() : raiz) + QLatin1Char('/');
    if (!Privado::CriarPasta(base)) {
        m_erro = QStringLiteral("não foi possível criar a pasta temporária ") + QDir::toNativeSeparators(base);
        return;
    }
    RemoverAbandonadas(base);
    const QString final = tipo + QLatin1Char('-') + QString::number(QCoreApplication::applicationPid())
                          + QLatin1Char('-') + Sorteio();
    const QString nova = base + PrefixoNovo + final;
    if (!QDir().mkdir(nova) || !QFile::setPermissions(nova, Privado::PermissaoPasta)) {
        QDir(nova).removeRecursively();
        m_erro = QStringLiteral("não foi possível criar a pasta temporária em ") + QDir::toNativeSeparators(base);
        return;
    }
    m_trava = Travar(nova + QLatin1Char('/') + NomeTrava, true);
    if (m_trava < 0 || !QDir().rename(nova, base + final)) {
        if (m_trava >= 0)
            ::close(m_trava);
        m_trava = -1;
        QDir(nova).removeRecursively();
        m_erro = QStringLiteral("não foi possível criar a pasta temporária em ") + QDir::toNativeSeparators(base);
        return;
    }
    m_caminho = base + final + QLatin1Char('/');
    QMutexLocker trava(&MutexVivas());
    Vivas().append(m_caminho);
}

TPastaExecucao::~TPastaExecucao()
{
    if (m_caminho.isEmpty())
        return;
    {
        QMutexLocker trava(&MutexVivas());
        Vivas().removeOne(m_caminho);
    }
    QDir(m_caminho).removeRecursively();
    ::close(m_trava);
}

void TPastaExecucao::RemoverAbandonadas(const QString& raiz)
{
    const QDir dir(raiz);
    const QFileInfoList pastas = dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& pasta : pastas) {
        const QString nome = pasta.fileName();
        if (nome.startsWith(PrefixoNovo)) {
            if (PadraoNome().match(nome.mid(PrefixoNovo.size())).hasMatch() && Antiga(pasta))
                QDir(pasta.absoluteFilePath()).removeRecursively();
            continue;
        }
        if (!PadraoNome().match(nome).hasMatch())
            continue;  // not a run folder: a folder of the user's stays
        const QString trava = pasta.absoluteFilePath() + QLatin1Char('/') + NomeTrava;
        if (!QFileInfo::exists(trava)) {
            // Its lock was taken away by hand: nobody can prove to be using it.
            if (Antiga(pasta))
                QDir(pasta.absoluteFilePath()).removeRecursively();
            continue;
        }
        const int fd = Travar(trava, false);
        if (fd < 0)
            continue;  // a living run holds it
        QDir(pasta.absoluteFilePath()).removeRecursively();
        ::close(fd);
    }
}

void TPastaExecucao::RemoverTodasDoProcesso()
{
    QStringList pastas;
    QStringList arquivos;
    {
        QMutexLocker trava(&MutexVivas());
        pastas = Vivas();
        arquivos = Provisorios();
    }
    for (const QString& pasta : pastas)
        QDir(pasta).removeRecursively();
    for (const QString& arquivo : arquivos) {
        QFile::remove(arquivo);
        // The zip library writes its own "<name>.XXXXXX" before renaming it.
        const QFileInfo info(arquivo);
        for (const QString& nome : info.dir().entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden))
            QFile::remove(info.dir().filePath(nome));
    }
}

TArquivoProvisorio::TArquivoProvisorio(const QString& caminho) : m_caminho(caminho)
{
    QMutexLocker trava(&MutexVivas());
    Provisorios().append(m_caminho);
}

TArquivoProvisorio::~TArquivoProvisorio()
{
    QMutexLocker trava(&MutexVivas());
    Provisorios().removeOne(m_caminho);
}
