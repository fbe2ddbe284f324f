#include "maintenance/unArquivoZip.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zip.h>

#include "base/unArquivoEntrada.h"
#include "base/unArquivoPrivado.h"
#include "base/unPastaExecucao.h"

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
    if (Privado::DiscoCheio(zip_error_code_system(erro)))
        return QStringLiteral("disco cheio");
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

// An archive to read: only a regular file, opened once and handed to libzip
// by its descriptor, so that the file checked is the file read.
TZip AbrirLeitura(const QString& origem, QString& erro)
{
    QFile arquivo;
    const Entrada::TResultado aberto = Entrada::Abrir(arquivo, origem);
    if (!aberto.Ok()) {
        erro = aberto.Erro;
        return nullptr;
    }
    const int descritor = ::dup(arquivo.handle());
    if (descritor < 0) {
        erro = origem + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    int codigo = 0;
    zip_t* zip = zip_fdopen(descritor, ZIP_CHECKCONS, &codigo);
    if (!zip) {
        ::close(descritor);
        zip_error_t detalhe;
        zip_error_init_with_code(&detalhe, codigo);
        erro = TextoErro(&detalhe);
        zip_error_fini(&detalhe);
    }
    return TZip(zip);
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

// Writes one entry, never more than `limite` bytes of it; `gravados` grows
// by what was written.
bool GravarEntrada(zip_t* arquivo, const QString& nome, const QString& destino, qint64 limite, qint64& gravados,
                   QString& erro)
{
    TEntrada entrada(zip_fopen(arquivo, nome.toLatin1().constData(), ZIP_FL_ENC_RAW));
    if (!entrada) {
        erro = nome + QStringLiteral(": ") + TextoErro(arquivo);
        return false;
    }
    // Unbuffered, so that a full disk is seen at the write that meets it.
    QFile saida(destino);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        erro = destino + QStringLiteral(": ") + saida.errorString();
        return false;
    }
    Privado::Restringir(saida);
    qint64 daEntrada = 0;
    char bloco[65536];
    for (;;) {
        const zip_int64_t lidos = zip_fread(entrada.get(), bloco, sizeof bloco);
        if (lidos < 0) {
            erro = nome + QStringLiteral(": ") + TextoErro(zip_file_get_error(entrada.get()));
            return false;
        }
        if (lidos == 0)
            break;
        daEntrada += lidos;
        gravados += lidos;
        if (daEntrada > limite) {
            erro = QStringLiteral("a entrada %1 se expande além do limite de %2 bytes").arg(nome).arg(limite);
            return false;
        }
        errno = 0;
        if (saida.write(bloco, lidos) != lidos) {
            erro = Privado::FalhaGravacao(saida, destino);
            return false;
        }
    }
    return true;
}

// The declared sizes of the entries, checked against the limits and against
// the free space of the folder they go to.
bool VerificarTamanhos(zip_t* arquivo, const QStringList& entradas, const TLimites& limites, const QStringList& pastas,
                       QList<qint64>& declarados, qint64& total, QString& erro)
{
    qint64 porEntrada = 0;
    porEntrada = limites.PorEntrada > 0 ? limites.PorEntrada : std::numeric_limits<qint64>::max();
    total = porEntrada;
    if (limites.PorEntrada > 0 && entradas.size() > 0)
        total = limites.PorEntrada > std::numeric_limits<qint64>::max() / entradas.size()
                    ? std::numeric_limits<qint64>::max()
                    : limites.PorEntrada * entradas.size();
    if (limites.Total > 0)
        total = qMin(total, limites.Total);
    qint64 soma = 0;
    for (const QString& nome : entradas) {
        zip_stat_t estado;
        zip_stat_init(&estado);
        if (zip_stat(arquivo, nome.toLatin1().constData(), ZIP_FL_ENC_RAW, &estado) != 0
            || !(estado.valid & ZIP_STAT_SIZE)) {
            erro = QStringLiteral("tamanho desconhecido da entrada ") + nome;
            return false;
        }
        if (estado.size > static_cast<zip_uint64_t>(porEntrada)) {
            erro = QStringLiteral("a entrada %1 tem %2 bytes, acima do limite de %3").arg(nome).arg(estado.size).arg(porEntrada);
            return false;
        }
        soma += static_cast<qint64>(estado.size);
        declarados << static_cast<qint64>(estado.size);
        if (soma > total) {
            erro = QStringLiteral("o arquivo compactado se expande além do limite de %1 bytes").arg(total);
            return false;
        }
    }
    for (const QString& pasta : pastas) {
        struct statvfs disco {};
        if (pasta.isEmpty() || ::statvfs(QFile::encodeName(pasta).constData(), &disco) != 0)
            continue;
        const qint64 livre = static_cast<qint64>(disco.f_bavail) * static_cast<qint64>(disco.f_frsize);
        if (EspacoNecessario(soma) > livre) {
            erro = Privado::TextoDiscoCheio(pasta)
                   + QStringLiteral(" (o backup ocupa %1 bytes e deixa uma margem de %2; há %3 livres)")
                         .arg(soma)
                         .arg(EspacoNecessario(soma) - soma)
                         .arg(livre);
            return false;
        }
    }
    return true;
}

// Every entry read to its end with the password: a wrong password or
// damaged data fails here (libzip checks each entry's CRC at its end).
bool LerTudo(zip_t* arquivo, QString& erro)
{
    const zip_int64_t quantidade = zip_get_num_entries(arquivo, 0);
    char bloco[65536];
    for (zip_int64_t i = 0; i < quantidade; ++i) {
        TEntrada entrada(zip_fopen_index(arquivo, static_cast<zip_uint64_t>(i), 0));
        if (!entrada) {
            erro = TextoErro(arquivo);
            return false;
        }
        zip_int64_t lidos = 0;
        while ((lidos = zip_fread(entrada.get(), bloco, sizeof bloco)) > 0) {
        }
        if (lidos < 0) {
            erro = TextoErro(zip_file_get_error(entrada.get()));
            return false;
        }
    }
    return true;
}

bool Sincronizar(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) && ::fsync(arquivo.handle()) == 0;
}

// The archive in the making is ".ruvo-<pid>-XXXXXX" beside its destination
// (and libzip's own "<that>.XXXXXX" while it closes). A run killed there
// leaves it behind; the next archive made in that folder removes those of
// processes that are gone.
const QString PrefixoProvisorio = QStringLiteral(".ruvo-");

void RemoverProvisoriosAbandonados(const QDir& pasta)
{
    static const QRegularExpression padrao(QStringLiteral("^\\.ruvo-([0-9]+)-"));
    const QStringList nomes = pasta.entryList({PrefixoProvisorio + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    for (const QString& nome : nomes) {
        const QRegularExpressionMatch achado = padrao.match(nome);
        if (!achado.hasMatch())
            continue;
        const pid_t dono = static_cast<pid_t>(achado.captured(1).toLongLong());
        if (::kill(dono, 0) != 0 && errno == ESRCH)
            QFile::remove(pasta.filePath(nome));
    }
}

// Puts the finished archive in place: over `destino`, or (without replacing
// anything) under the first free name beside it.
bool Colocar(const QString& caminho, const QString& destino, QString* gravadoEm, QString& erro)
{
    if (!gravadoEm) {
        if (std::rename(QFile::encodeName(caminho).constData(), QFile::encodeName(destino).constData()) == 0)
            return true;
    } else {
        *gravadoEm = Privado::MoverSemSubstituir(caminho, destino);
        if (!gravadoEm->isEmpty())
            return true;
    }
    erro = Privado::FalhaGravacao(errno, destino);
    return false;
}

}  // namespace

bool Compactar(const QString& destino, const QStringList& arquivos, const QString& senha, QString& erro,
               QString* gravadoEm)
{
    // The archive is made under a name of its own beside the destination;
    // what stands at the destination is replaced only by a verified archive.
    const QFileInfo alvo(destino);
    RemoverProvisoriosAbandonados(alvo.absoluteDir());
    QTemporaryFile temporario(alvo.absolutePath() + QLatin1Char('/') + PrefixoProvisorio
                              + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX"));
    temporario.setAutoRemove(true);
    if (!temporario.open()) {
        erro = Privado::FalhaGravacao(temporario, destino);
        return false;
    }
    Privado::Restringir(temporario);
    const QString caminho = temporario.fileName();
    const TArquivoProvisorio provisorio(caminho);
    temporario.close();
    {
        TZip zip = Abrir(caminho, ZIP_CREATE | ZIP_TRUNCATE, erro);
        if (!zip)
            return false;
        const QByteArray chave = senha.toLatin1();
        for (const QString& arquivo : arquivos) {
            const QByteArray nome = QFileInfo(arquivo).fileName().toLatin1();
            zip_source_t* fonte = zip_source_file(zip.get(), QFile::encodeName(arquivo).constData(), 0, -1);
            if (!fonte) {
                erro = arquivo + QStringLiteral(": ") + TextoErro(zip.get());
                return false;
            }
            const zip_int64_t indice = zip_file_add(zip.get(), nome.constData(), fonte, ZIP_FL_OVERWRITE | ZIP_FL_ENC_RAW);
            if (indice < 0) {
                zip_source_free(fonte);
                erro = arquivo + QStringLiteral(": ") + TextoErro(zip.get());
                return false;
            }
            const auto i = static_cast<zip_uint64_t>(indice);
            if (zip_set_file_compression(zip.get(), i, ZIP_CM_DEFLATE, 9) != 0
                || zip_file_set_encryption(zip.get(), i, ZIP_EM_TRAD_PKWARE, chave.constData()) != 0) {
                erro = arquivo + QStringLiteral(": ") + TextoErro(zip.get());
                return false;
            }
        }
        // zip_close writes the archive (reading the sources only now); on
        // failure the handle stays open and is discarded.
        if (zip_close(zip.get()) != 0) {
            erro = destino + QStringLiteral(": ") + TextoErro(zip.get());
            return false;
        }
        zip.release();
    }
    Privado::Restringir(caminho);  // libzip wrote it anew
    {
        TZip lido = Abrir(caminho, ZIP_RDONLY | ZIP_CHECKCONS, erro);
        if (!lido)
            return false;
        if (zip_get_num_entries(lido.get(), 0) != arquivos.size()) {
            erro = destino + QStringLiteral(": o arquivo gravado não tem todas as entradas");
            return false;
        }
        zip_set_default_password(lido.get(), senha.toLatin1().constData());
        if (!LerTudo(lido.get(), erro)) {
            erro = destino + QStringLiteral(": o arquivo gravado não pôde ser lido de volta (") + erro + QLatin1Char(')');
            return false;
        }
    }
    if (!Sincronizar(caminho)) {
        erro = Privado::FalhaGravacao(errno, destino);
        return false;
    }
    if (!Colocar(caminho, destino, gravadoEm, erro))
        return false;
    temporario.setAutoRemove(false);  // it is the destination now
    return true;
}

qint64 EspacoNecessario(qint64 bytes)
{
    constexpr qint64 MargemMinima = qint64(64) << 20;
    return bytes + qMax(MargemMinima, bytes / 10);
}

bool ListarEntradas(const QString& origem, const QStringList& permitidos, QStringList& entradas, QString& erro)
{
    TZip zip = AbrirLeitura(origem, erro);
    return zip && Verificar(zip.get(), permitidos, entradas, erro);
}

bool Extrair(const QString& origem, const QString& senha, const QStringList& permitidos, const QString& pasta,
             QString& erro, const TLimites& limites)
{
    TZip zip = AbrirLeitura(origem, erro);
    QStringList entradas;
    if (!zip || !Verificar(zip.get(), permitidos, entradas, erro))
        return false;
    // An entry may not grow past its declared size either: a directory that
    // lies is caught at the first byte too many, not after the whole bomb.
    QList<qint64> declarados;
    qint64 total = 0;
    if (!VerificarTamanhos(zip.get(), entradas, limites, {pasta}, declarados, total, erro))
        return false;
    zip_set_default_password(zip.get(), senha.toLatin1().constData());
    const QDir destino(pasta);
    QStringList gravados;
    qint64 bytes = 0;
    for (qsizetype i = 0; i < entradas.size(); ++i) {
        const QString& nome = entradas.at(i);
        // The permitted name, never the archive's bytes, becomes the path.
        const QString caminho = destino.filePath(permitidos.at(permitidos.indexOf(nome)));
        gravados << caminho;
        const bool ok = GravarEntrada(zip.get(), nome, caminho, qMin(declarados.at(i), total - bytes), bytes, erro);
        if (!ok || bytes > total) {
            if (ok)
                erro = QStringLiteral("o arquivo compactado se expande além do limite de %1 bytes").arg(total);
            for (const QString& gravado : gravados)
                QFile::remove(gravado);
            return false;
        }
    }
    return true;
}

// ---- An archive read in place ----------------------------------------------------

struct TLeitura::TEstado {
    TZip Zip;
    QStringList Entradas;
    QList<qint64> Declarados;
    qint64 Total = 0;      // what the whole archive may yield
    qint64 Lidos = 0;      // what its entries yielded so far
    qint64 PorEntrada = 0;
};

namespace {

// One entry as a sequential device over libzip's stream.
class TEntradaZip : public QIODevice {
public:
    TEntradaZip(zip_file_t* entrada, QString nome, qint64 limite, qint64& lidosArquivo, qint64 totalArquivo)
        : m_entrada(entrada), m_nome(std::move(nome)), m_limite(limite), m_lidosArquivo(lidosArquivo),
          m_totalArquivo(totalArquivo)
    {
        QIODevice::open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return m_fim && QIODevice::atEnd(); }
    const QString& Falha() const { return m_falha; }

protected:
    qint64 readData(char* dados, qint64 maximo) override
    {
        if (m_fim || !m_falha.isEmpty())
            return m_falha.isEmpty() ? 0 : -1;
        const zip_int64_t lidos = zip_fread(m_entrada.get(), dados, static_cast<zip_uint64_t>(maximo));
        if (lidos < 0) {
            m_falha = m_nome + QStringLiteral(": ") + TextoErro(zip_file_get_error(m_entrada.get()));
            return -1;
        }
        if (lidos == 0) {
            m_fim = true;
            return 0;
        }
        m_lidos += lidos;
        m_lidosArquivo += lidos;
        if (m_lidos > m_limite) {
            m_falha = QStringLiteral("a entrada %1 se expande além do limite de %2 bytes").arg(m_nome).arg(m_limite);
            return -1;
        }
        if (m_lidosArquivo > m_totalArquivo) {
            m_falha = QStringLiteral("o arquivo compactado se expande além do limite de %1 bytes").arg(m_totalArquivo);
            return -1;
        }
        return lidos;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    TEntrada m_entrada;
    QString m_nome;
    qint64 m_limite;
    qint64 m_lidos = 0;
    qint64& m_lidosArquivo;
    qint64 m_totalArquivo;
    bool m_fim = false;
    QString m_falha;
};

}  // namespace

TLeitura::TLeitura() = default;
TLeitura::~TLeitura() = default;

bool TLeitura::Abrir(const QString& origem, const QString& senha, const QStringList& permitidos,
                     const TLimites& limites, const QStringList& pastasComEspaco, QString& erro)
{
    auto estado = std::make_unique<TEstado>();
    estado->Zip = AbrirLeitura(origem, erro);
    if (!estado->Zip || !Verificar(estado->Zip.get(), permitidos, estado->Entradas, erro))
        return false;
    if (!VerificarTamanhos(estado->Zip.get(), estado->Entradas, limites, pastasComEspaco, estado->Declarados,
                           estado->Total, erro))
        return false;
    estado->PorEntrada = limites.PorEntrada > 0 ? limites.PorEntrada : std::numeric_limits<qint64>::max();
    zip_set_default_password(estado->Zip.get(), senha.toLatin1().constData());
    m_estado = std::move(estado);
    return true;
}

const QStringList& TLeitura::Entradas() const
{
    static const QStringList nenhuma;
    return m_estado ? m_estado->Entradas : nenhuma;
}

std::unique_ptr<QIODevice> TLeitura::Entrada(const QString& nome, QString& erro)
{
    const qsizetype indice = m_estado ? m_estado->Entradas.indexOf(nome) : -1;
    if (indice < 0) {
        erro = QStringLiteral("o arquivo compactado não tem a entrada ") + nome;
        return nullptr;
    }
    zip_file_t* entrada = zip_fopen(m_estado->Zip.get(), nome.toLatin1().constData(), ZIP_FL_ENC_RAW);
    if (!entrada) {
        erro = nome + QStringLiteral(": ") + TextoErro(m_estado->Zip.get());
        return nullptr;
    }
    // An entry may not grow past its stated size either: a directory that
    // lies is caught at the first byte too many, not after the whole bomb.
    const qint64 limite = qMin(m_estado->Declarados.at(indice), m_estado->PorEntrada);
    return std::make_unique<TEntradaZip>(entrada, nome, limite, m_estado->Lidos, m_estado->Total);
}

QString TLeitura::Falha(const QIODevice& entrada)
{
    const auto* zip = dynamic_cast<const TEntradaZip*>(&entrada);
    return zip ? zip->Falha() : QString();
}

bool TLeitura::VerificarTudo(QString& erro)
{
    if (!m_estado)
        return false;
    const qint64 lidosAntes = m_estado->Lidos;
    char bloco[65536];
    for (const QString& nome : std::as_const(m_estado->Entradas)) {
        std::unique_ptr<QIODevice> entrada = Entrada(nome, erro);
        if (!entrada)
            return false;
        while (entrada->read(bloco, sizeof bloco) > 0) {
        }
        if (!Falha(*entrada).isEmpty()) {
            erro = Falha(*entrada);
            return false;
        }
    }
    // What the check read does not count against what the restore will read.
    m_estado->Lidos = lidosAntes;
    return true;
}

}  // namespace Zip
