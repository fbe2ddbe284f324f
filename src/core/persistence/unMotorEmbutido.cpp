#include "persistence/unMotorEmbutido.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cstdio>
#include <mutex>

#include "base/unArquivoPrivado.h"

namespace {

// The engine's own folder as the build found it (plugins/libEngine12.so below it).
#ifdef RUVO_FIREBIRD_RAIZ
const char* const RaizDoSistema = RUVO_FIREBIRD_RAIZ;
#else
const char* const RaizDoSistema = "";
#endif

// Shared through the lock table (the same for every program of the system);
// the cache of a connection as large as the engine's own default; no
// external functions.
const QByteArray Configuracao = "# Written by the program: every one of its programs shares the database file.\n"
                                "ServerMode = SuperClassic\n"
                                "DefaultDbCachePages = 2048\n"
                                "UdfAccess = None\n";

QString g_raiz;

// Writes `conteudo` unless the file already holds it; whole or not at all.
bool GravarSeDiferente(const QString& caminho, const QByteArray& conteudo)
{
    QFile atual(caminho);
    if (atual.open(QIODevice::ReadOnly) && atual.readAll() == conteudo)
        return true;
    QSaveFile arquivo(caminho);
    return arquivo.open(QIODevice::WriteOnly) && arquivo.write(conteudo) == conteudo.size() && arquivo.commit();
}

// A copy of `origem` (links followed) unless one of the same size and age is
// there. The engine refuses to load its character sets through a link.
bool CopiarSeDiferente(const QString& origem, const QString& destino)
{
    const QFileInfo de(origem);
    const QFileInfo para(destino);
    if (!de.exists())
        return false;
    if (para.isFile() && para.size() == de.size() && para.lastModified() >= de.lastModified())
        return true;
    const QString temporario = destino + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    QFile::remove(temporario);
    if (!QFile::copy(origem, temporario))
        return false;
    if (std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(destino).constData()) != 0) {
        QFile::remove(temporario);
        return false;
    }
    return true;
}

// A link to `alvo`, replacing whatever else stands at `caminho`.
bool Ligar(const QString& alvo, const QString& caminho)
{
    if (QFileInfo(caminho).symLinkTarget() == alvo)
        return true;
    const QString temporario = caminho + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    QFile::remove(temporario);
    if (!QFile::link(alvo, temporario))
        return false;
    if (std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(caminho).constData()) != 0) {
        QFile::remove(temporario);
        return false;
    }
    return true;
}

}  // namespace

namespace MotorEmbutido {

bool MontarRaiz(const QString& destino, const QString& raizSistema)
{
    const QDir sistema(raizSistema);
    if (raizSistema.isEmpty() || !QFileInfo(sistema.filePath(QStringLiteral("plugins/libEngine12.so"))).exists())
        return false;
    const QDir raiz(destino);
    return Privado::CriarPasta(destino) && Privado::CriarPasta(raiz.filePath(QStringLiteral("intl")))
           && GravarSeDiferente(raiz.filePath(QStringLiteral("firebird.conf")), Configuracao)
           && Ligar(sistema.filePath(QStringLiteral("plugins")), raiz.filePath(QStringLiteral("plugins")))
           && Ligar(sistema.filePath(QStringLiteral("firebird.msg")), raiz.filePath(QStringLiteral("firebird.msg")))
           && CopiarSeDiferente(sistema.filePath(QStringLiteral("intl/libfbintl.so")),
                                raiz.filePath(QStringLiteral("intl/libfbintl.so")))
           && CopiarSeDiferente(sistema.filePath(QStringLiteral("intl/fbintl.conf")),
                                raiz.filePath(QStringLiteral("intl/fbintl.conf")));
}

void Preparar()
{
    static std::once_flag uma;
    std::call_once(uma, [] {
        if (qEnvironmentVariableIsSet("FIREBIRD"))
            return;
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (cache.isEmpty())
            return;
        const QString destino = QDir(cache).filePath(QStringLiteral("ruvo/firebird"));
        if (!MontarRaiz(destino, QString::fromUtf8(RaizDoSistema)))
            return;
        g_raiz = destino;
        qputenv("FIREBIRD", QFile::encodeName(destino));
    });
}

QString Raiz()
{
    return g_raiz;
}

}  // namespace MotorEmbutido
