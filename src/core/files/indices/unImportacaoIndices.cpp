#include "files/indices/unImportacaoIndices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <memory>
#include <unistd.h>
#include <zip.h>

#include "base/unArquivoEntrada.h"
#include "base/unArquivoPrivado.h"
#include "base/unErros.h"
#include "base/unPastaExecucao.h"
#include "base/unSistema.h"
#include "base/unWindows1252.h"
#include "indices/unTDiaUtil.h"
#include "persistence/unTDBUtils.h"
#include "persistence/unTransacao.h"
#include "registry/UnTComplementoSaldo.h"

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
    Privado::Restringir(saida);
    char bloco[64 * 1024];
    qint64 total = 0;
    for (;;) {
        const zip_int64_t lidos = zip_fread(entrada.get(), bloco, sizeof bloco);
        if (lidos < 0) {
            erro = QString::fromUtf8(zip_file_strerror(entrada.get()));
            return false;
        }
        if (lidos == 0)
            break;
        // The size was checked from the directory; the data must not say otherwise.
        total += lidos;
        if (total > TamanhoMaximoEntradaIndice) {
            erro = QStringLiteral("Entrada maior que o limite: ") + QFileInfo(destino).fileName();
            return false;
        }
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


// Reads one statement of a data file token by token. Only what a plain
// INSERT of literal values needs is recognised; anything else ends the reading.
class TLeitorComando {
public:
    explicit TLeitorComando(const QString& texto) : m_texto(texto) {}

    // A keyword, in any case, not followed by more of a name.
    bool Palavra(QLatin1String palavra)
    {
        PularEspacos();
        if (m_texto.mid(m_pos, palavra.size()).compare(palavra, Qt::CaseInsensitive) != 0)
            return false;
        if (ParteDeNome(m_pos + palavra.size()))
            return false;
        m_pos += palavra.size();
        return true;
    }

    // A plain name: a letter, then letters, digits, "_" or "$".
    bool Nome(QString* nome = nullptr)
    {
        PularEspacos();
        if (m_pos >= m_texto.size() || !Letra(m_texto.at(m_pos)))
            return false;
        qsizetype fim = m_pos + 1;
        while (ParteDeNome(fim))
            ++fim;
        if (nome)
            *nome = m_texto.mid(m_pos, fim - m_pos);
        m_pos = fim;
        return true;
    }

    bool Simbolo(QChar simbolo)
    {
        PularEspacos();
        if (m_pos >= m_texto.size() || m_texto.at(m_pos) != simbolo)
            return false;
        ++m_pos;
        return true;
    }

    // A quoted text (a doubled quote inside it), a number or NULL.
    bool Literal()
    {
        PularEspacos();
        if (Palavra(QLatin1String("NULL")))
            return true;
        if (m_pos >= m_texto.size())
            return false;
        if (m_texto.at(m_pos) == QLatin1Char('\'')) {
            for (qsizetype i = m_pos + 1; i < m_texto.size(); ++i) {
                if (m_texto.at(i) != QLatin1Char('\''))
                    continue;
                if (i + 1 < m_texto.size() && m_texto.at(i + 1) == QLatin1Char('\'')) {
                    ++i;
                    continue;
                }
                m_pos = i + 1;
                return true;
            }
            return false;  // never closed
        }
        return Numero();
    }

    bool Fim()
    {
        PularEspacos();
        return m_pos == m_texto.size();
    }

private:
    static bool Letra(QChar c)
    {
        return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
    }
    static bool Digito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
    bool ParteDeNome(qsizetype i) const
    {
        if (i >= m_texto.size())
            return false;
        const QChar c = m_texto.at(i);
        return Letra(c) || Digito(c) || c == QLatin1Char('_') || c == QLatin1Char('$');
    }

    void PularEspacos()
    {
        while (m_pos < m_texto.size() && (m_texto.at(m_pos) == QLatin1Char(' ') || m_texto.at(m_pos) == QLatin1Char('\t')))
            ++m_pos;
    }

    // [+-] digits [. digits] [e [+-] digits], or [+-] . digits [...].
    bool Numero()
    {
        qsizetype i = m_pos;
        auto digitos = [this, &i] {
            const qsizetype inicio = i;
            while (i < m_texto.size() && Digito(m_texto.at(i)))
                ++i;
            return i > inicio;
        };
        if (i < m_texto.size() && (m_texto.at(i) == QLatin1Char('+') || m_texto.at(i) == QLatin1Char('-')))
            ++i;
        bool algum = digitos();
        if (i < m_texto.size() && m_texto.at(i) == QLatin1Char('.')) {
            ++i;
            algum = digitos() || algum;
        }
        if (!algum)
            return false;
        if (i < m_texto.size() && (m_texto.at(i) == QLatin1Char('e') || m_texto.at(i) == QLatin1Char('E'))) {
            ++i;
            if (i < m_texto.size() && (m_texto.at(i) == QLatin1Char('+') || m_texto.at(i) == QLatin1Char('-')))
                ++i;
            if (!digitos())
                return false;
        }
        if (ParteDeNome(i))
            return false;  // "1abc", "12e"
        m_pos = i;
        return true;
    }

    const QString& m_texto;
    qsizetype m_pos = 0;
};

// A data file read one line at a time into one buffer, so that its size
// never becomes memory; blank lines are passed over without building text.
class TLinhasArquivo {
public:
    explicit TLinhasArquivo(const QString& caminho)
        : m_arquivo(caminho), m_buffer(TamanhoMaximoLinhaIndice + 2, Qt::Uninitialized)
    {
    }

    bool Abrir() { return m_arquivo.open(QIODevice::ReadOnly); }

    // The next line that is not blank, trimmed; false at the end or on a
    // failure (then `erro` says which).
    bool Proxima(QString& linha, QString& erro)
    {
        while (!m_arquivo.atEnd()) {
            // At most one byte past the limit (readLine keeps room for a terminator).
            const qint64 lidos = m_arquivo.readLine(m_buffer.data(), m_buffer.size());
            if (lidos < 0) {
                erro = m_arquivo.errorString();
                return false;
            }
            ++m_numero;
            if (lidos > TamanhoMaximoLinhaIndice) {
                erro = QStringLiteral("linha %1 maior que o limite").arg(m_numero);
                return false;
            }
            const char* inicio = m_buffer.constData();
            if (std::all_of(inicio, inicio + lidos, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }))
                continue;
            linha = Windows1252::Decodificar(QByteArray(inicio, lidos)).trimmed();
            return true;
        }
        return false;
    }

    int Numero() const { return m_numero; }

private:
    QFile m_arquivo;
    QByteArray m_buffer;
    int m_numero = 0;
};

}  // namespace

bool ComandoIndicePermitido(const QString& comando, const QString& tabela)
{
    TLeitorComando leitor(comando);
    QString nome;
    if (!leitor.Palavra(QLatin1String("INSERT")) || !leitor.Palavra(QLatin1String("INTO")) || !leitor.Nome(&nome)
        || nome.compare(tabela, Qt::CaseInsensitive) != 0 || !leitor.Simbolo(QLatin1Char('(')))
        return false;
    int colunas = 0;
    do {
        if (!leitor.Nome())
            return false;
        ++colunas;
    } while (leitor.Simbolo(QLatin1Char(',')));
    if (!leitor.Simbolo(QLatin1Char(')')) || !leitor.Palavra(QLatin1String("VALUES")) || !leitor.Simbolo(QLatin1Char('(')))
        return false;
    int valores = 0;
    do {
        if (!leitor.Literal())
            return false;
        ++valores;
    } while (leitor.Simbolo(QLatin1Char(',')));
    if (!leitor.Simbolo(QLatin1Char(')')))
        return false;
    leitor.Simbolo(QLatin1Char(';'));
    return leitor.Fim() && colunas == valores;
}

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
    int esperado = QString::fromLatin1(controle.readLine(64)).trimmed().toInt(&ok);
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

    Avisar(QStringLiteral("Preparando a pasta temporária"));
    // A folder of this run only, gone when it ends.
    TPastaExecucao execucao(QStringLiteral("indices"), PastaTrabalho);
    if (!execucao.Valida())
        return Falhar(PastaTemporariaIndisponivel, execucao.Erro());
    m_pasta = execucao.Caminho();

    Avisar(QStringLiteral("Extraindo os arquivos"));
    if (!ExtrairArquivo(arquivoZip))
        return CodigoMensagem;

    Avisar(QStringLiteral("Conferindo os arquivos de controle"));
    if (!ConferirControles())
        return CodigoMensagem;

    QList<int> quantidades;
    if (!ConferirComandos(quantidades))
        return CodigoMensagem;

    // The edition is replaced in a transaction of its own: joining someone
    // else's would let their roll-back undo an edition already in memory.
    if (m_conexao->InTransaction())
        return Falhar(ImportacaoIndicesFalhou, QStringLiteral("Há uma transação aberta na conexão"));

    TDateTime novoEdital = DataNula;
    try {
        TEscopoTransacao transacao(*m_conexao);
        GravarTabelas(quantidades);
        m_conexao->ExecSQL(QStringLiteral("DELETE FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
        auto edital = m_conexao->OpenQuery(QStringLiteral(
            "SELECT DISTINCT DT_EDITAL_PRORATA AS DATA_EDITAL FROM SFGTBT18_INDICE_PRORATA"));
        if (!edital->IsEmpty())
            novoEdital = edital->FieldByName(QStringLiteral("DATA_EDITAL")).AsDateTime();
        if (RecalcularComplementos) {
            Avisar(QStringLiteral("Recalculando os complementos de saldo"));
            RecalcularComplementos(novoEdital);
        }
        transacao.Confirmar();
    } catch (const std::exception& erro) {
        // Left without Confirmar: the scope has already rolled everything back.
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

bool TImportacaoIndices::ExtrairArquivo(const QString& arquivoZip)
{
    // Only a regular file: a FIFO would hold the run for ever.
    QFile entrada;
    const Entrada::TResultado aberto = Entrada::Abrir(entrada, arquivoZip);
    if (!aberto.Ok()) {
        Falhar(ImportacaoIndicesFalhou, aberto.Erro);
        return false;
    }
    int erro = 0;
    const int descritor = ::dup(entrada.handle());
    std::unique_ptr<zip_t, FecharZip> arquivo(descritor >= 0 ? zip_fdopen(descritor, 0, &erro) : nullptr);
    if (!arquivo && descritor >= 0)
        ::close(descritor);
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
        const QString destino = QDir(m_pasta).filePath(maiusculo);
        if (!DentroDaPasta(m_pasta, destino)) {
            Falhar(ImportacaoIndicesFalhou, QStringLiteral("Entrada inesperada: ") + nome);
            return false;
        }
        // Sized from the archive's directory before a byte is extracted.
        zip_stat_t estado;
        zip_stat_init(&estado);
        if (zip_stat_index(arquivo.get(), i, 0, &estado) != 0 || !(estado.valid & ZIP_STAT_SIZE)) {
            Falhar(ImportacaoIndicesFalhou, QStringLiteral("Tamanho desconhecido da entrada ") + nome);
            return false;
        }
        if (estado.size > static_cast<zip_uint64_t>(TamanhoMaximoEntradaIndice)) {
            Falhar(ImportacaoIndicesFalhou,
                   QStringLiteral("Entrada %1 com %2 bytes, acima do limite de %3").arg(nome).arg(estado.size).arg(TamanhoMaximoEntradaIndice));
            return false;
        }
        vistos.insert(maiusculo);
        entradas.append({i, destino});
    }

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
        const QString caminho = QDir(m_pasta).filePath(QString::fromLatin1(arquivo.Nome));
        if (!VerificarArquivoIndice(caminho)) {
            Falhar(ImportacaoIndicesFalhou,
                   QStringLiteral("Arquivo de controle não confere: ") + QString::fromLatin1(arquivo.Nome));
            return false;
        }
    }
    return true;
}

bool TImportacaoIndices::ConferirComandos(QList<int>& quantidades)
{
    quantidades.clear();
    for (const TArquivoIndice& arquivo : ArquivosIndice) {
        const QString nome = QString::fromLatin1(arquivo.Nome);
        const QString tabela = QString::fromLatin1(arquivo.Tabela);
        Avisar(QStringLiteral("Conferindo os comandos de ") + nome);
        TLinhasArquivo linhas(QDir(m_pasta).filePath(nome));
        if (!linhas.Abrir()) {
            Falhar(ImportacaoIndicesFalhou, QStringLiteral("Não foi possível ler ") + nome);
            return false;
        }
        int quantidade = 0;
        QString linha;
        QString erro;
        while (linhas.Proxima(linha, erro)) {
            // The package may only add rows of literal values to its own table.
            if (!ComandoIndicePermitido(linha, tabela)) {
                Falhar(ImportacaoIndicesFalhou,
                       QStringLiteral("%1, linha %2: comando não permitido").arg(nome).arg(linhas.Numero()));
                return false;
            }
            ++quantidade;
        }
        if (!erro.isEmpty()) {
            Falhar(ImportacaoIndicesFalhou, nome + QStringLiteral(": ") + erro);
            return false;
        }
        // The tables are emptied before the load: a file without rows would
        // leave its table empty and every calculation without indices.
        if (quantidade == 0) {
            Falhar(ImportacaoIndicesFalhou, nome + QStringLiteral(" não tem registros"));
            return false;
        }
        quantidades << quantidade;
    }
    return true;
}

void TImportacaoIndices::GravarTabelas(const QList<int>& quantidades)
{
    Avisar(QStringLiteral("Excluindo os índices anteriores"));
    for (const TArquivoIndice& arquivo : ArquivosIndice)
        m_conexao->ExecSQL(QStringLiteral("DELETE FROM ") + QString::fromLatin1(arquivo.Tabela));
    int i = 0;
    for (const TArquivoIndice& arquivo : ArquivosIndice)
        ExecutarArquivo(QString::fromLatin1(arquivo.Nome), quantidades.value(i++));
}

void TImportacaoIndices::ExecutarArquivo(const QString& nome, int quantidade)
{
    // Every line was checked by ConferirComandos: what runs here is only
    // inserts of literal values into this file's own table.
    TLinhasArquivo linhas(QDir(m_pasta).filePath(nome));
    if (!linhas.Abrir())
        throw EErro(QStringLiteral("Não foi possível ler ") + nome);
    int executados = 0;
    QString comando;
    QString erro;
    while (linhas.Proxima(comando, erro)) {
        if (comando.endsWith(QLatin1Char(';')))
            comando.chop(1);
        m_conexao->ExecSQL(comando);
        ++executados;
        if (executados % 500 == 0 || executados == quantidade)
            Avisar(QStringLiteral("Importando ") + nome, executados, quantidade);
    }
    if (!erro.isEmpty())
        throw EErro(nome + QStringLiteral(": ") + erro);
    if (executados != quantidade)
        throw EErro(nome + QStringLiteral(" mudou durante a importação"));
}
