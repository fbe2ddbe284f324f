#include "unArquivoZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <memory>
#include <sys/stat.h>
#include <zip.h>

namespace Zip {

namespace {

struct FecharZip {
    void operator()(zip_t* arquivo) const { zip_discard(arquivo); }
};
using TZip = std::unique_ptr<zip_t, FecharZip>;

struct FecharEntrada {
    void operator()(zip_file_t* entrada) const { zip_fclose(entrada); }
};
using TEntrada = std::unique_ptr<zip_file_t, FecharEntrada>;

QString TextoErro(zip_error_t* erro)
{
    return QString::fromLocal8Bit(zip_error_strerror(erro));
}

QString TextoErro(zip_t* arquivo)
{
    return TextoErro(zip_get_error(arquivo));
}

TZip Abrir(const QString& origem, int modo, QString& erro)
{
    int codigo = 0;
    zip_t* arquivo = zip_open(QFile::encodeName(origem).constData(), modo, &codigo);
    if (!arquivo) {
        zip_error_t detalhe;
        zip_error_init_with_code(&detalhe, codigo);
        erro = TextoErro(&detalhe);
        zip_error_fini(&detalhe);
    }
    return TZip(arquivo);
}

bool EhLinkSimbolico(zip_t* arquivo, zip_uint64_t indice)
{
    zip_uint8_t sistema = 0;
    zip_uint32_t atributos = 0;
    if (zip_file_get_external_attributes(arquivo, indice, 0, &sistema, &atributos) != 0)
        return false;
    return sistema == ZIP_OPSYS_UNIX && ((atributos >> 16) & S_IFMT) == S_IFLNK;
}

bool Verificar(zip_t* arquivo, const QStringList& permitidos, QStringList& entradas, QString& erro)
{
    entradas.clear();
    const zip_int64_t quantidade = zip_get_num_entries(arquivo, 0);
    QSet<QString> vistas;
    for (zip_int64_t i = 0; i < quantidade; ++i) {
        const char* bruto = zip_get_name(arquivo, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!bruto) {
            erro = QStringLiteral("entrada sem nome no arquivo compactado");
            return false;
        }
        const QString nome = QString::fromLatin1(bruto);
        if (!permitidos.contains(nome)) {
            erro = QStringLiteral("entrada não esperada no arquivo compactado: ") + nome.left(80);
            return false;
        }
        // Case-insensitive, as two such names would be one file on some systems.
        if (vistas.contains(nome.toUpper())) {
            erro = QStringLiteral("entrada repetida no arquivo compactado: ") + nome;
            return false;
        }
        if (EhLinkSimbolico(arquivo, static_cast<zip_uint64_t>(i))) {
            erro = QStringLiteral("entrada que é um link simbólico: ") + nome;
            return false;
        }
        vistas.insert(nome.toUpper());
        entradas << nome;
    }
    return true;
}

bool GravarEntrada(zip_t* arquivo, const QString& nome, const QString& destino, QString& erro)
{
    TEntrada entrada(zip_fopen(arquivo, nome.toLatin1().constData(), ZIP_FL_ENC_RAW));
    if (!entrada) {
        erro = nome + QStringLiteral(": ") + TextoErro(arquivo);
        return false;
    }
    QFile saida(destino);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        erro = destino + QStringLiteral(": ") + saida.errorString();
        return false;
    }
    char bloco[65536];
    for (;;) {
        const zip_int64_t lidos = zip_fread(entrada.get(), bloco, sizeof bloco);
        if (lidos < 0) {
            erro = nome + QStringLiteral(": ") + TextoErro(zip_file_get_error(entrada.get()));
            return false;
        }
        if (lidos == 0)
            break;
        if (saida.write(bloco, lidos) != lidos) {
            erro = destino + QStringLiteral(": ") + saida.errorString();
            return false;
        }
    }
    if (!saida.flush()) {
        erro = destino + QStringLiteral(": ") + saida.errorString();
        return false;
    }
    return true;
}

}  // namespace

bool Compactar(const QString& destino, const QStringList& arquivos, const QString& senha, QString& erro)
{
    TZip zip = Abrir(destino, ZIP_CREATE | ZIP_TRUNCATE, erro);
    if (!zip)
        return false;
    const QByteArray chave = senha.toLatin1();
    for (const QString& caminho : arquivos) {
        const QByteArray nome = QFileInfo(caminho).fileName().toLatin1();
        zip_source_t* fonte = zip_source_file(zip.get(), QFile::encodeName(caminho).constData(), 0, -1);
        if (!fonte) {
            erro = caminho + QStringLiteral(": ") + TextoErro(zip.get());
            return false;
        }
        const zip_int64_t indice = zip_file_add(zip.get(), nome.constData(), fonte, ZIP_FL_OVERWRITE | ZIP_FL_ENC_RAW);
        if (indice < 0) {
            zip_source_free(fonte);
            erro = caminho + QStringLiteral(": ") + TextoErro(zip.get());
            return false;
        }
        const auto i = static_cast<zip_uint64_t>(indice);
        if (zip_set_file_compression(zip.get(), i, ZIP_CM_DEFLATE, 9) != 0
            || zip_file_set_encryption(zip.get(), i, ZIP_EM_TRAD_PKWARE, chave.constData()) != 0) {
            erro = caminho + QStringLiteral(": ") + TextoErro(zip.get());
            return false;
        }
    }
    // zip_close writes the archive (reading the sources only now); on failure
    // the handle stays open and is discarded, and no half archive is left.
    if (zip_close(zip.get()) != 0) {
        erro = destino + QStringLiteral(": ") + TextoErro(zip.get());
        QFile::remove(destino);
        return false;
    }
    zip.release();
    return true;
}

bool ListarEntradas(const QString& origem, const QStringList& permitidos, QStringList& entradas, QString& erro)
{
    TZip zip = Abrir(origem, ZIP_RDONLY | ZIP_CHECKCONS, erro);
    return zip && Verificar(zip.get(), permitidos, entradas, erro);
}

bool Extrair(const QString& origem, const QString& senha, const QStringList& permitidos, const QString& pasta,
             QString& erro)
{
    TZip zip = Abrir(origem, ZIP_RDONLY | ZIP_CHECKCONS, erro);
    QStringList entradas;
    if (!zip || !Verificar(zip.get(), permitidos, entradas, erro))
        return false;
    zip_set_default_password(zip.get(), senha.toLatin1().constData());
    const QDir destino(pasta);
    QStringList gravados;
    for (const QString& nome : entradas) {
        // The permitted name, never the archive's bytes, becomes the path.
        const QString caminho = destino.filePath(permitidos.at(permitidos.indexOf(nome)));
        gravados << caminho;
        if (!GravarEntrada(zip.get(), nome, caminho, erro)) {
            for (const QString& gravado : gravados)
                QFile::remove(gravado);
            return false;
        }
    }
    return true;
}

}  // namespace Zip
