#include "unImportacaoIndices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <memory>
#include <zip.h>

#include "UnTComplementoSaldo.h"
#include "unErros.h"
#include "unSistema.h"
#include "unTDBUtils.h"
#include "unTDiaUtil.h"
#include "unWindows1252.h"

namespace {

struct TArquivoIndice {
    const char* Nome;    // entry name of the data file; its control file adds ".001"
    const char* Tabela;  // the only table its statements may fill
};

// In the order the control check and the load run.
constexpr TArquivoIndice ArquivosIndice[] = {
    {"DIAUTIL", "SFGTBT15_DIA_UTIL"},
    {"GUIARESCISORIA", "SFGTBT16_INDICE_GUIA_RESCISORIA"},
    {"SIMPLIFICADO", "SFGTBT17_INDICE_SIMPLIFICADO"},
    {"PRORATA", "SFGTBT18_INDICE_PRORATA"},
};

constexpr const char* ExtensaoControle = ".001";

QStringList NomesEsperados()
{
    QStringList nomes;
    for (const TArquivoIndice& arquivo : ArquivosIndice) {
        nomes << QString::fromLatin1(arquivo.Nome);
        nomes << QString::fromLatin1(arquivo.Nome) + QLatin1String(ExtensaoControle);
    }
    return nomes;
}

// An entry name may only become a plain file name inside the scratch folder.
bool NomeEntradaSeguro(const QString& nome)
{
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String(".."))
        return false;
    for (const QChar c : nome) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            return false;
    }
    return true;
}

bool DentroDaPasta(const QString& pasta, const QString& caminho)
{
    const QString raiz = QDir::cleanPath(QFileInfo(pasta).absoluteFilePath()) + QLatin1Char('/');
    return QDir::cleanPath(QFileInfo(caminho).absoluteFilePath()).startsWith(raiz);
}

struct FecharZip {
    void operator()(zip_t* arquivo) const { zip_discard(arquivo); }
};
struct FecharEntrada {
    void operator()(zip_file_t* entrada) const { zip_fclose(entrada); }
};

// Copies one entry to disk and gives it the entry's last-write time, which
// the control check reads.
bool GravarEntrada(zip_t* arquivo, zip_uint64_t indice, const QString& destino, QString& erro)
{
    zip_stat_t estado;
    zip_stat_init(&estado);
    if (zip_stat_index(arquivo, indice, 0, &estado) != 0) {
        erro = QString::fromUtf8(zip_strerror(arquivo));
        return false;
    }
    std::unique_ptr<zip_file_t, FecharEntrada> entrada(zip_fopen_index(arquivo, indice, 0));
    if (!entrada) {
        erro = QString::fromUtf8(zip_strerror(arquivo));
        return false;
    }
    QFile saida(destino);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        erro = saida.errorString();
        return false;
    }
    char bloco[64 * 1024];
    for (;;) {
        const zip_int64_t lidos = zip_fread(entrada.get(), bloco, sizeof bloco);
        if (lidos < 0) {
            erro = QString::fromUtf8(zip_file_strerror(entrada.get()));
            return false;
        }
        if (lidos == 0)
            break;
        if (saida.write(bloco, lidos) != lidos) {
            erro = saida.errorString();
            return false;
        }
    }
    // Flushed first, so closing does not touch the time again.
    saida.flush();
    if (estado.valid & ZIP_STAT_MTIME) {
        const QDateTime momento = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(estado.mtime));
        if (!saida.setFileTime(momento, QFileDevice::FileModificationTime)) {
            erro = saida.errorString();
            return false;
        }
    }
    saida.close();
    return true;
}

}  // namespace

bool NomeArquivoIndiceAceito(const QString& caminho)
{
    const QFileInfo arquivo(caminho);
    if (!arquivo.isFile())
        return false;
    const QString nome = arquivo.fileName();
    return nome == QLatin1String("IndicesRUVO.zip") || nome.toUpper() == QLatin1String("IND_RUVO.ZIP");
}

qint32 ValorControleIndice(const QDateTime& momento)
{
    const QString data = momento.toString(QStringLiteral("ddMMyy"));
    const QString hora = momento.toString(QStringLiteral("hhmm"));
    auto d = [&data](int i) { return static_cast<qint64>(data.at(i - 1).digitValue()); };
    auto t = [&hora](int i) { return static_cast<qint64>(hora.at(i - 1).digitValue()); };
    auto potencia = [](qint64 base, int expoente) {
        qint64 resultado = 1;
        for (int i = 0; i < expoente; ++i)
            resultado *= base;
        return resultado;
    };
    const qint64 valor = d(1) * d(3) * d(4) + potencia(d(2), 2) * potencia(d(5), 3) * potencia(d(6), 5) + t(4)
                         + potencia(t(3), 2) * potencia(t(2), 3) * potencia(t(3), 5);
    // The control program keeps the low 32 bits, read as a signed number.
    return static_cast<qint32>(static_cast<quint32>(static_cast<quint64>(valor) & 0xFFFFFFFFu));
}

bool VerificarArquivoIndice(const QString& arquivoDados)
{
    const QFileInfo dados(arquivoDados);
    QFile controle(arquivoDados + QLatin1String(ExtensaoControle));
    if (!dados.isFile() || !controle.exists())
        return false;
    if (!controle.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    int esperado = QString::fromLatin1(controle.readLine()).trimmed().toInt(&ok);
    if (!ok)
        esperado = -1;
    return ValorControleIndice(dados.lastModified()) == esperado;
}

void RecalcularComplementosDaEdicao(TDBUtils* conexao, TDateTime novoEdital)
{
    // The deposits read the loaded edition date: for the recomputation it is
    // the one being imported, and the process keeps its own until the commit.
    struct TEditalEmUso {
        TDateTime anterior = Sistema::DataEdital;
        ~TEditalEmUso() { Sistema::DataEdital = anterior; }
    } restaurar;
    Sistema::DataEdital = novoEdital;

    TComplementoSaldo complementos(conexao);
    if (!complementos.RecalcularTodos())
        throw ENegocio(QStringLiteral("Complemento de saldo não recalculado: ") + complementos.CodigoMensagem);
    complementos.AtualizarSomas();
}

// ---- TImportacaoIndices --------------------------------------------------------

TImportacaoIndices::TImportacaoIndices() : TImportacaoIndices(Sistema::Conexao) {}

TImportacaoIndices::TImportacaoIndices(TDBUtils* conexao) : m_conexao(conexao)
{
    RecalcularComplementos = [conexao](TDateTime novoEdital) { RecalcularComplementosDaEdicao(conexao, novoEdital); };
}

QString TImportacaoIndices::MensagemResultado() const
{
    return QStringLiteral("TI") + CodigoMensagem;
}

void TImportacaoIndices::Avisar(const QString& etapa, int atual, int total) const
{
    if (Progresso)
        Progresso(etapa, atual, total);
}

QString TImportacaoIndices::Falhar(const char* codigo, const QString& detalhe)
{
    CodigoMensagem = QString::fromLatin1(codigo);
    Detalhe = detalhe;
    return CodigoMensagem;
}

QString TImportacaoIndices::Importar(const QString& arquivoZip)
{
    CodigoMensagem.clear();
    Detalhe.clear();
    if (PastaTrabalho.isEmpty())
        PastaTrabalho = Sistema::PastaTemp();

    Avisar(QStringLiteral("Preparando a pasta temporária"));
    if (!PrepararPasta())
        return Falhar(PastaTemporariaIndisponivel, QStringLiteral("Não foi possível criar ") + PastaTrabalho);

    Avisar(QStringLiteral("Extraindo os arquivos"));
    if (!ExtrairArquivo(arquivoZip))
        return CodigoMensagem;

    Avisar(QStringLiteral("Conferindo os arquivos de controle"));
    if (!ConferirControles())
        return CodigoMensagem;

    // The edition is replaced in a transaction of its own: joining someone
    // else's would let their roll-back undo an edition already in memory.
    if (m_conexao->InTransaction())
        return Falhar(ImportacaoIndicesFalhou, QStringLiteral("Há uma transação aberta na conexão"));

    TDateTime novoEdital = DataNula;
    try {
        m_conexao->StartTransaction();
        GravarTabelas();
        m_conexao->ExecSQL(QStringLiteral("DELETE FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
        auto edital = m_conexao->OpenQuery(QStringLiteral(
            "SELECT DISTINCT DT_EDITAL_PRORATA AS DATA_EDITAL FROM SFGTBT18_INDICE_PRORATA"));
        if (!edital->IsEmpty())
            novoEdital = edital->FieldByName(QStringLiteral("DATA_EDITAL")).AsDateTime();
        if (RecalcularComplementos) {
            Avisar(QStringLiteral("Recalculando os complementos de saldo"));
            RecalcularComplementos(novoEdital);
        }
        m_conexao->Commit();
    } catch (const std::exception& erro) {
        if (m_conexao->InTransaction()) {
            try {
                m_conexao->Rollback();
            } catch (const EBancoDados&) {
                // The failure being reported is the first one.
            }
        }
        const auto* nosso = dynamic_cast<const EErro*>(&erro);
        return Falhar(ImportacaoIndicesFalhou, nosso ? nosso->Mensagem() : QString::fromLocal8Bit(erro.what()));
    }

    // Only a committed edition changes what the process holds in memory: a new
    // edition always needs a new collection opening.
    Sistema::DataEdital = novoEdital;
    Sistema::DataPagamentoRecolhimento = DataNula;
    CalendarioCompartilhado::Invalidar();
    CodigoMensagem = QString::fromLatin1(IndicesImportados);
    Avisar(QStringLiteral("Índices importados"));
    return CodigoMensagem;
}

bool TImportacaoIndices::PrepararPasta()
{
    QDir pasta(PastaTrabalho);
    if (!pasta.exists() && !QDir().mkpath(PastaTrabalho))
        return false;
    return QFileInfo(PastaTrabalho).isDir();
}

bool TImportacaoIndices::ExtrairArquivo(const QString& arquivoZip)
{
    int erro = 0;
    std::unique_ptr<zip_t, FecharZip> arquivo(zip_open(QFile::encodeName(arquivoZip).constData(), ZIP_RDONLY, &erro));
    if (!arquivo) {
        zip_error_t detalhe;
        zip_error_init_with_code(&detalhe, erro);
        Falhar(ImportacaoIndicesFalhou, QString::fromUtf8(zip_error_strerror(&detalhe)));
        zip_error_fini(&detalhe);
        return false;
    }

    const QStringList esperados = NomesEsperados();
    const zip_int64_t quantidade = zip_get_num_entries(arquivo.get(), 0);
    if (quantidade != esperados.size()) {
        Falhar(ImportacaoIndicesFalhou, QStringLiteral("O arquivo tem %1 entradas").arg(quantidade));
        return false;
    }

    // Every name checked before anything is written.
    QList<QPair<zip_uint64_t, QString>> entradas;
    QSet<QString> vistos;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(quantidade); ++i) {
        const char* bruto = zip_get_name(arquivo.get(), i, ZIP_FL_ENC_GUESS);
        const QString nome = bruto ? QString::fromUtf8(bruto) : QString();
        const QString maiusculo = nome.toUpper();
        if (!NomeEntradaSeguro(nome) || !esperados.contains(maiusculo) || vistos.contains(maiusculo)) {
            Falhar(ImportacaoIndicesFalhou, QStringLiteral("Entrada inesperada: ") + nome);
            return false;
        }
        const QString destino = QDir(PastaTrabalho).filePath(maiusculo);
        if (!DentroDaPasta(PastaTrabalho, destino)) {
            Falhar(ImportacaoIndicesFalhou, QStringLiteral("Entrada inesperada: ") + nome);
            return false;
        }
        vistos.insert(maiusculo);
        entradas.append({i, destino});
    }

    // Copies left by an earlier run must never stand in for a missing entry.
    for (const QString& nome : esperados)
        QFile::remove(QDir(PastaTrabalho).filePath(nome));

    for (const auto& [indice, destino] : entradas) {
        QString motivo;
        if (!GravarEntrada(arquivo.get(), indice, destino, motivo)) {
            Falhar(ImportacaoIndicesFalhou, motivo);
            return false;
        }
    }
    return true;
}

bool TImportacaoIndices::ConferirControles()
{
    for (const TArquivoIndice& arquivo : ArquivosIndice) {
        const QString caminho = QDir(PastaTrabalho).filePath(QString::fromLatin1(arquivo.Nome));
        if (!VerificarArquivoIndice(caminho)) {
            Falhar(ImportacaoIndicesFalhou,
                   QStringLiteral("Arquivo de controle não confere: ") + QString::fromLatin1(arquivo.Nome));
            return false;
        }
    }
    return true;
}

void TImportacaoIndices::GravarTabelas()
{
    Avisar(QStringLiteral("Excluindo os índices anteriores"));
    for (const TArquivoIndice& arquivo : ArquivosIndice)
        m_conexao->ExecSQL(QStringLiteral("DELETE FROM ") + QString::fromLatin1(arquivo.Tabela));
    for (const TArquivoIndice& arquivo : ArquivosIndice)
        ExecutarArquivo(QString::fromLatin1(arquivo.Nome), QString::fromLatin1(arquivo.Tabela));
}

void TImportacaoIndices::ExecutarArquivo(const QString& nome, const QString& tabela)
{
    QFile arquivo(QDir(PastaTrabalho).filePath(nome));
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EErro(QStringLiteral("Não foi possível ler ") + nome);
    const QStringList linhas = Windows1252::Decodificar(arquivo.readAll()).split(QLatin1Char('\n'));

    // The package may only add rows to the table its file belongs to.
    const QRegularExpression permitido(
        QStringLiteral("^\\s*INSERT\\s+INTO\\s+") + QRegularExpression::escape(tabela) + QStringLiteral("[\\s(]"),
        QRegularExpression::CaseInsensitiveOption);

    const int total = static_cast<int>(linhas.size());
    for (int i = 0; i < total; ++i) {
        QString comando = linhas.at(i).trimmed();
        if (comando.endsWith(QLatin1Char(';')))
            comando.chop(1);
        if (comando.isEmpty())
            continue;
        if (!permitido.match(comando).hasMatch())
            throw EErro(QStringLiteral("%1, linha %2: comando não permitido").arg(nome).arg(i + 1));
        m_conexao->ExecSQL(comando);
        if ((i + 1) % 500 == 0 || i + 1 == total)
            Avisar(QStringLiteral("Importando ") + nome, i + 1, total);
    }
}
