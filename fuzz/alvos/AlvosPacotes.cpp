// The index package is fuzzed as the bytes of the archive itself (its zip
// layer, its entry names and control files). A backup is encrypted, so a
// mutated archive would never get past its checksum: its target takes the
// entries instead ("@@ NAME" opens each, names fuzzed too), writes them into
// an archive with the system's password, and restores it.
#include "AlvosPacotes.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include "AmbienteFuzz.h"
#include "BancoTeste.h"
#include "PacoteIndices.h"
#include "RetratoBackup.h"
#include "base/unSistema.h"
#include "files/indices/unImportacaoIndices.h"
#include "maintenance/unArquivoZip.h"
#include "maintenance/unBackup.h"

namespace AlvosPacotes {

namespace {

QByteArray LerArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        AmbienteFuzz::Falha("pacotes", QStringLiteral("não foi possível ler ") + caminho);
    return arquivo.readAll();
}

// The entries of an input: "@@ NAME\n" starts one; what comes before the
// first is ignored.
QList<QPair<QString, QByteArray>> Entradas(const QByteArray& entrada)
{
    QList<QPair<QString, QByteArray>> entradas;
    qsizetype pos = entrada.startsWith("@@ ") ? 0 : entrada.indexOf("\n@@ ");
    while (pos >= 0) {
        if (entrada.at(pos) == '\n')
            ++pos;
        const qsizetype fimNome = entrada.indexOf('\n', pos);
        const QByteArray nome = entrada.mid(pos + 3, fimNome < 0 ? -1 : fimNome - pos - 3);
        const qsizetype proxima = fimNome < 0 ? -1 : entrada.indexOf("\n@@ ", fimNome);
        const QByteArray conteudo = fimNome < 0 ? QByteArray()
                                                : entrada.mid(fimNome + 1, proxima < 0 ? -1 : proxima - fimNome - 1);
        // The separator's line break after the last entry is not its content.
        entradas.append({QString::fromLatin1(nome).trimmed(),
                         proxima < 0 && conteudo.endsWith('\n') ? conteudo.chopped(1) : conteudo});
        pos = proxima;
    }
    return entradas;
}

// The entries of a backup's folder, each table cut to its first statements:
// the reference tables alone would make every input half a megabyte.
QByteArray Juntar(const QString& pasta)
{
    QByteArray entrada;
    for (const QString& nome : QDir(pasta).entryList(QDir::Files, QDir::Name)) {
        const QList<QByteArray> linhas = LerArquivo(QDir(pasta).filePath(nome)).split('\n');
        entrada += "@@ " + nome.toLatin1() + '\n' + linhas.mid(0, 4).join('\n') + '\n';
    }
    return entrada;
}

// Writes the entries into an archive as a backup does. The names become file
// names in a scratch folder first: a name that cannot be one is dropped here
// (the archive layer's own checks are fuzzed through the index package).
QString Arquivar(const QByteArray& entrada)
{
    QTemporaryDir pasta(AmbienteFuzz::Pasta() + QStringLiteral("entradas-XXXXXX"));
    QStringList arquivos;
    for (const auto& [nome, conteudo] : Entradas(entrada)) {
        if (nome.isEmpty() || nome.contains(QLatin1Char('/')) || nome == QLatin1String(".") || nome == QLatin1String("..")
            || nome.contains(QChar(0)) || nome.size() > 100)
            continue;
        QFile arquivo(QDir(pasta.path()).filePath(nome));
        if (arquivos.contains(arquivo.fileName()) || !arquivo.open(QIODevice::WriteOnly))
            continue;
        arquivo.write(conteudo);
        arquivos << arquivo.fileName();
    }
    const QString destino = AmbienteFuzz::Pasta() + QStringLiteral("backup.zip");
    QFile::remove(destino);
    QString erro;
    if (!Zip::Compactar(destino, arquivos, QLatin1String(SenhaBackup), erro))
        return QString();
    return destino;
}

bool Restaurar(const char* alvo, const QByteArray& entrada, int modo)
{
    AmbienteFuzz::Banco();
    const QString arquivo = Arquivar(entrada);
    if (arquivo.isEmpty())
        return false;
    return AmbienteFuzz::Desfeito(alvo, [&] {
        TBackup backup(*Sistema::Conexao);
        backup.DefinirPastaTrabalho(AmbienteFuzz::Pasta() + QStringLiteral("temp/"));
        // Each input would leave a backup of the database behind.
        backup.FazerCopiaAnterior = false;
        // The question that replaces everything defaults to Não.
        AmbienteFuzz::Responder(TBotao::Sim);
        return backup.Restaurar(arquivo, modo) == QLatin1String("0255");
    });
}

}  // namespace

bool Indices(const QByteArray& entrada)
{
    AmbienteFuzz::Banco();
    const QString arquivo = AmbienteFuzz::Gravar(QStringLiteral("IndicesRUVO.zip"), entrada);
    // The import runs in a transaction of its own (it refuses to join one):
    // an accepted package replaces the edition, as the seed's does each time.
    bool aceito = false;
    AmbienteFuzz::SemExcecao("indices", [&] {
        aceito = TImportacaoIndices(Sistema::Conexao).Importar(arquivo) == QLatin1String(IndicesImportados);
    });
    return aceito;
}

QList<QByteArray> SementesIndices()
{
    QTemporaryDir pasta;
    const QString caminho = pasta.path() + QStringLiteral("/IndicesRUVO.zip");
    CriarZip(caminho, PacoteBom());
    return {LerArquivo(caminho)};
}

bool Backup(const QByteArray& entrada)
{
    return Restaurar("backup", entrada, 0);
}

QList<QByteArray> SementesBackup()
{
    BancoTeste banco;
    RetratoBackup::PopularGrande(banco, 3);
    QTemporaryDir pasta;
    const QString arquivo = pasta.path() + QStringLiteral("/copia.zip");
    TBackup backup(banco.Conexao());
    backup.DefinirPastaTrabalho(pasta.path() + QStringLiteral("/temp/"));
    if (backup.GerarBackup(arquivo) != QLatin1String("0252"))
        AmbienteFuzz::Falha("backup", QStringLiteral("backup das sementes: ") + backup.Erro());
    const QString extraidos = pasta.path() + QStringLiteral("/extraidos");
    QDir().mkpath(extraidos);
    QString erro;
    if (!Zip::Extrair(arquivo, QLatin1String(SenhaBackup), TBackup::NomesPermitidos(), extraidos, erro))
        AmbienteFuzz::Falha("backup", erro);
    return {Juntar(extraidos)};
}

bool BackupAntigo(const QByteArray& entrada)
{
    return Restaurar("backup_antigo", entrada, 1);
}

QList<QByteArray> SementesBackupAntigo()
{
    // Every table of the older layout, empty but for a few rows that carry
    // its quirks: day numbers for dates, quoted commas, empty fields for nulls.
    QByteArray entrada = "@@ VERSAO.txt\n1.3.3  - 10/10/2005\r\n";
    const QMap<QString, QByteArray> linhas{
        {QStringLiteral("SFGTBT15_DIA_UTIL"), "DT_UTIL\r\n38000\r\n38001\r\n"},
        {QStringLiteral("SFGTBG13_PROTOCOLO"),
         "NU_IDENTIFICADOR_ARQUIVO,CO_PROTOCOLO,DT_ENVIO_PROTOCOLO,IC_ARQUIVO_VALIDO,CO_CERTIFICADO_DIGITAL,NU_ARQUIVO\r\n"
         "'A,1','P''2,,x',38000.5,'S',,7\r\n"},
        {QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO"),
         "NU_MENSAGEM,NU_ARQUIVO,CO_INSCRICAO_INCONSISTENCIA,DE_CONTEUDO_CAMPO\r\n104,3,'123','a,b'\r\n"},
    };
    TBackup lista(AmbienteFuzz::Banco().Conexao());
    lista.DefinirTabelas(true);
    for (const QString& tabela : lista.Tabelas())
        entrada += "\n@@ " + tabela.toLatin1() + ".txt\n" + linhas.value(tabela);
    return {entrada};
}

}  // namespace AlvosPacotes
