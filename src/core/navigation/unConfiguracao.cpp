#include "navigation/unConfiguracao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QUrl>

#include "base/unArquivoEntrada.h"
#include "base/unArquivoPrivado.h"
#include "base/unErros.h"
#include "base/unPastaExecucao.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"

namespace {

// The value of a line for the key, or a null string when the line is not one.
QString ValorDaChave(const QString& linha, const QString& chave)
{
    if (!linha.contains(chave, Qt::CaseInsensitive))
        return QString();
    const int igual = linha.indexOf(QLatin1Char('='));
    if (igual < 0)
        return QString();
    return linha.mid(igual + 1);
}

bool Igual(const QString& valor, const char* esperado)
{
    return valor.compare(QLatin1String(esperado), Qt::CaseInsensitive) == 0;
}

// Only a web address is handed to the browser: never a local file or a program.
bool EnderecoWeb(const QString& valor)
{
    const QUrl url(valor, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    return url.isValid() && (esquema == QLatin1String("http") || esquema == QLatin1String("https"))
           && !url.host().isEmpty();
}

}  // namespace

void TConfiguracao::Interpretar(const QStringList& linhas)
{
    bool siteDefinido = false;
    for (const QString& linha : linhas) {
        // One line may name more than one key; each is looked at on its own.
        if (Igual(ValorDaChave(linha, QStringLiteral("SELECIONA_ARQUIVO_QUORVEL")), "N"))
            CanalArquivo = QStringLiteral("N");
        if (Igual(ValorDaChave(linha, QStringLiteral("LOGSQL")), "S"))
            LogSql = true;
        if (Igual(ValorDaChave(linha, QStringLiteral("GRAVA_ARQUIVO")), "S"))
            GravaArquivo = QStringLiteral("S");
        const QString site = ValorDaChave(linha, QStringLiteral("SITE_TIRVA")).trimmed();
        if (!siteDefinido && EnderecoWeb(site)) {
            SiteTirva = site;
            siteDefinido = true;
        }
    }
}

void TConfiguracao::Aplicar() const
{
    Sistema::CanalArquivo = CanalArquivo;
    Sistema::GravaArquivo = GravaArquivo;
    Sistema::LogSql = LogSql;
    Sistema::SiteTirva = SiteTirva;
}

QStringList TConfiguracao::LerLinhas(const QString& arquivo)
{
    // A FIFO or a device in its place would hold the start-up for ever.
    constexpr qint64 Maximo = 1 << 20;
    QFile entrada;
    const Entrada::TResultado aberto = Entrada::Abrir(entrada, arquivo, Maximo);
    if (!aberto.Ok())
        throw EErro(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(QDir::toNativeSeparators(arquivo), aberto.Erro));
    QTextStream texto(&entrada);
    QStringList linhas;
    QString linha;
    while (texto.readLineInto(&linha))
        linhas << linha;
    return linhas;
}

namespace Pastas {

void PrepararTemp()
{
    const QString pasta = Sistema::PastaTemp();
    if (QFileInfo(pasta).isDir()) {
        Utilitarios().ExcluirArquivosPasta(pasta);
        // What killed runs left; the folders of runs still going stay.
        TPastaExecucao::RemoverAbandonadas(pasta);
    } else {
        Privado::CriarPasta(pasta);
    }
}

void EsvaziarTemp()
{
    const QString pasta = Sistema::PastaTemp();
    if (QFileInfo(pasta).isDir())
        Utilitarios().ExcluirArquivosPasta(pasta);
}

}  // namespace Pastas
