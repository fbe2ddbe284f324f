// The first start of an installed program: the user's data folder made ready.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

#include "base/unArquivoPrivado.h"
#include "base/unPastaDados.h"
#include "base/unSistema.h"

namespace PastaDados {

namespace {

// The switches' defaults, written out so the user sees what may be changed.
const char* const IniPadrao = "SELECIONA_ARQUIVO_QUORVEL=S\nLOGSQL=N\nGRAVA_ARQUIVO=N\n";

bool Existe(const QString& caminho)
{
    const QFileInfo info(caminho);
    return info.exists() || info.isSymLink();
}

// Each missing folder of the path, from the top down, readable by the user only.
bool CriarPasta(const QString& pasta)
{
    const QString limpa = QDir::cleanPath(pasta);
    if (QFileInfo(limpa).isDir())
        return true;
    const QString acima = QFileInfo(limpa).absolutePath();
    if (acima != limpa && !CriarPasta(acima))
        return false;
    // Another start may have made it in between.
    return QDir().mkdir(limpa, Privado::PermissaoPasta) || QFileInfo(limpa).isDir();
}

// A new file only: a start that got there first keeps its own. Stopped half
// way, the file is short or empty, which reads as the same defaults.
QString CriarIni(const QString& caminho)
{
    QFile ini(caminho);
    if (!ini.open(QIODevice::WriteOnly | QIODevice::NewOnly, Privado::PermissaoArquivo))
        return Existe(caminho) ? QString() : QStringLiteral("não foi possível criar %1: %2").arg(caminho, ini.errorString());
    if (ini.write(IniPadrao) < 0 || !ini.flush())
        return QStringLiteral("não foi possível gravar %1: %2").arg(caminho, ini.errorString());
    return {};
}

// ruvo-dbinit builds the file under another name and gives it its final name
// only when complete. A second start waits for the first and finds the file.
QString CriarBanco(const QString& caminho)
{
    QLockFile trava(caminho + QStringLiteral(".preparo"));
    trava.setStaleLockTime(0);  // only a lock whose process is gone is stale
    if (!trava.lock())
        return QStringLiteral("não foi possível reservar %1.preparo").arg(caminho);
    if (Existe(caminho))
        return {};
    const QString programa = Auxiliar(QStringLiteral("ruvo-dbinit"));
    if (programa.isEmpty())
        return QStringLiteral("o programa ruvo-dbinit não foi encontrado junto de %1").arg(PastaPrograma());
    QProcess processo;
    processo.setProcessChannelMode(QProcess::SeparateChannels);
    processo.start(programa, {caminho});
    const bool terminou = processo.waitForFinished(10 * 60 * 1000);
    if (!terminou)
        processo.kill();
    const bool criou = terminou && processo.exitStatus() == QProcess::NormalExit && processo.exitCode() == 0;
    if (!criou && !QFileInfo(caminho).isFile()) {
        const QString detalhe = QString::fromLocal8Bit(processo.readAllStandardError()).trimmed();
        return QStringLiteral("não foi possível criar o banco de dados %1: %2")
            .arg(caminho, detalhe.isEmpty() ? processo.errorString() : detalhe);
    }
    return {};
}

}  // namespace

QString Preparar(bool banco)
{
    for (const QString& pasta : {Sistema::PastaHost, Sistema::PastaDalk(), QFileInfo(Sistema::ArquivoBanco()).path(),
                                 Sistema::PastaTemp(), Sistema::PastaImagens()}) {
        if (!CriarPasta(pasta))
            return QStringLiteral("não foi possível criar a pasta %1").arg(pasta);
    }
    if (!Existe(Sistema::ArquivoIni())) {
        const QString falha = CriarIni(Sistema::ArquivoIni());
        if (!falha.isEmpty())
            return falha;
    }
    // A server named in DALK/BD/RUVO.FDB.servidor holds the database.
    if (banco && Sistema::CaminhoConexao() == Sistema::ArquivoBanco() && !Existe(Sistema::ArquivoBanco()))
        return CriarBanco(Sistema::ArquivoBanco());
    return {};
}

QString PastaSugerida(const QString& pastaPrograma)
{
    return Portatil(pastaPrograma) ? Sistema::PastaHost : QDir::homePath() + QLatin1Char('/');
}

QString Iniciar(bool banco)
{
    const QString programa = PastaPrograma();
    Sistema::PastaHost = Escolher(programa);
    if (Portatil(programa))
        return {};
    return Preparar(banco);
}

}  // namespace PastaDados
