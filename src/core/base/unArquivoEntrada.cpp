#include "base/unArquivoEntrada.h"

#include <QDir>
#include <QLocale>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Entrada {

namespace {

QString Nome(const QString& caminho)
{
    return QDir::toNativeSeparators(caminho);
}

TResultado Recusar(TRecusa recusa, const QString& caminho, qint64 tamanho = 0, qint64 limite = 0)
{
    TResultado r;
    r.Recusa = recusa;
    r.Tamanho = tamanho;
    r.Erro = Texto(recusa, caminho, tamanho, limite);
    return r;
}

}  // namespace

QString Texto(TRecusa recusa, const QString& caminho, qint64 tamanho, qint64 limite)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    switch (recusa) {
    case TRecusa::Nenhuma:
        return QString();
    case TRecusa::NaoEncontrado:
        return QStringLiteral("arquivo não encontrado ou sem permissão de leitura: ") + Nome(caminho);
    case TRecusa::NaoRegular:
        return QStringLiteral("não é um arquivo comum (pasta, dispositivo ou canal): ") + Nome(caminho);
    case TRecusa::Grande:
        return QStringLiteral("arquivo grande demais para o seu tipo (%1 bytes; o máximo é %2): %3")
            .arg(br.toString(tamanho), br.toString(limite), Nome(caminho));
    case TRecusa::Leitura:
        return QStringLiteral("não foi possível ler o arquivo: ") + Nome(caminho);
    }
    return QString();
}

TResultado Abrir(QFile& arquivo, const QString& caminho, qint64 limite)
{
    if (caminho.isEmpty())
        return Recusar(TRecusa::NaoEncontrado, caminho);
    // Without O_NONBLOCK, opening a FIFO waits for a writer that never comes.
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return Recusar(errno == EISDIR ? TRecusa::NaoRegular : TRecusa::NaoEncontrado, caminho);
    struct stat dados {};
    if (::fstat(fd, &dados) != 0) {
        ::close(fd);
        return Recusar(TRecusa::NaoEncontrado, caminho);
    }
    if (!S_ISREG(dados.st_mode)) {
        ::close(fd);
        return Recusar(TRecusa::NaoRegular, caminho);
    }
    const qint64 tamanho = static_cast<qint64>(dados.st_size);
    if (limite > 0 && tamanho > limite) {
        ::close(fd);
        return Recusar(TRecusa::Grande, caminho, tamanho, limite);
    }
    // A regular file never blocks; reads go on as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    arquivo.setFileName(caminho);
    if (!arquivo.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Recusar(TRecusa::NaoEncontrado, caminho);
    }
    TResultado r;
    r.Tamanho = tamanho;
    return r;
}

TResultado LerAberto(QFile& arquivo, qint64 limite, QByteArray& conteudo)
{
    conteudo.clear();
    TResultado r;
    // The file may grow after the look: read in blocks, never past the limit.
    conteudo.reserve(qMax<qint64>(0, arquivo.size()));
    constexpr qint64 Bloco = 1 << 20;
    for (;;) {
        const QByteArray parte = arquivo.read(Bloco);
        if (arquivo.error() != QFileDevice::NoError) {
            conteudo.clear();
            return Recusar(TRecusa::Leitura, arquivo.fileName());
        }
        if (parte.isEmpty())
            break;
        conteudo += parte;
        if (limite > 0 && conteudo.size() > limite) {
            const qint64 tamanho = conteudo.size();
            conteudo.clear();
            return Recusar(TRecusa::Grande, arquivo.fileName(), tamanho, limite);
        }
    }
    r.Tamanho = conteudo.size();
    return r;
}

TResultado Ler(const QString& caminho, qint64 limite, QByteArray& conteudo)
{
    conteudo.clear();
    QFile arquivo;
    const TResultado r = Abrir(arquivo, caminho, limite);
    return r.Ok() ? LerAberto(arquivo, limite, conteudo) : r;
}

}  // namespace Entrada
