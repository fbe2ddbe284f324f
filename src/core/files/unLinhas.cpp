#include "files/unLinhas.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "base/unErros.h"
#include "base/unWindows1252.h"

namespace {

// Offsets are 32 bits: every file kind's limit is far below 4 GiB.
constexpr qsizetype MaximoBytes = 0xFFFFFFFFLL;
// What is read of a file at a time, when its lines are walked in order.
constexpr qsizetype TamanhoJanela = 1 << 20;

// Where lines end, over content given a piece at a time: CR LF, LF or a
// lone CR ends a line (a CR at the end of a piece waits for the next one).
class TDivisor {
public:
    TDivisor(QList<quint32>& inicios, qsizetype maximo) : m_inicios(inicios), m_maximo(maximo) {}

    // False once there are more lines than the maximum.
    bool Acrescentar(const char* dados, qsizetype tamanho)
    {
        for (qsizetype i = 0; i < tamanho; ++i, ++m_posicao) {
            const char c = dados[i];
            if (m_crPendente) {
                m_crPendente = false;
                if (c == '\n') {
                    if (!Fechar(m_posicao + 1))
                        return false;
                    continue;
                }
                if (!Fechar(m_posicao))
                    return false;
            }
            if (c == '\r')
                m_crPendente = true;
            else if (c == '\n' && !Fechar(m_posicao + 1))
                return false;
        }
        return true;
    }

    // The end of the content; false past the maximum.
    bool Terminar()
    {
        if (m_crPendente && !Fechar(m_posicao))
            return false;
        m_crPendente = false;
        if (m_inicio < m_posicao && !Fechar(m_posicao))
            return false;
        if (!m_inicios.isEmpty())
            m_inicios.append(static_cast<quint32>(m_posicao));
        return true;
    }

private:
    bool Fechar(qsizetype proximoInicio)
    {
        m_inicios.append(static_cast<quint32>(m_inicio));
        m_inicio = proximoInicio;
        return m_maximo <= 0 || m_inicios.size() <= m_maximo;
    }

    QList<quint32>& m_inicios;
    qsizetype m_maximo;
    qsizetype m_posicao = 0;
    qsizetype m_inicio = 0;
    bool m_crPendente = false;
};

// The line's bytes without its end: one LF (with the CR before it) or one CR.
// A CR is never part of a line, so this is unambiguous.
QByteArray SemFimDeLinha(QByteArray bruto)
{
    if (bruto.endsWith('\n'))
        bruto.chop(1);
    if (bruto.endsWith('\r'))
        bruto.chop(1);
    return bruto;
}

}  // namespace

// A file's content read where it is asked for: a window that moves forward
// as the lines are walked in order, and a few lines read by themselves for
// looks elsewhere (the header, the employer a finding names), so that
// neither chases the other. Two lines in a row read outside the window
// start a new walk: the window moves there.
class TLinhas::TFonte {
public:
    explicit TFonte(int descritor) : m_descritor(descritor) {}
    ~TFonte() { ::close(m_descritor); }
    TFonte(const TFonte&) = delete;
    TFonte& operator=(const TFonte&) = delete;

    // Bytes [inicio, fim) of the file, valid until the next call.
    QByteArray Trecho(qint64 inicio, qint64 fim)
    {
        if (Dentro(m_janela, m_inicioJanela, inicio, fim)) {
            m_fimUltimaAvulsa = -1;
            return Fatia(m_janela, inicio - m_inicioJanela, fim - inicio);
        }
        for (qsizetype i = 0; i < m_avulsas.size(); ++i) {
            if (Dentro(m_avulsas[i].second, m_avulsas[i].first, inicio, fim)) {
                m_avulsas.move(i, 0);
                m_fimUltimaAvulsa = -1;
                return Fatia(m_avulsas[0].second, inicio - m_avulsas[0].first, fim - inicio);
            }
        }
        const bool adiante = inicio >= m_inicioJanela && inicio <= m_inicioJanela + m_janela.size() + TamanhoJanela;
        if (m_janela.isEmpty() || adiante || inicio == m_fimUltimaAvulsa) {
            Ler(inicio, qMax<qint64>(TamanhoJanela, fim - inicio), m_janela);
            m_inicioJanela = inicio;
            m_fimUltimaAvulsa = -1;
            return Fatia(m_janela, 0, fim - inicio);
        }
        if (m_avulsas.size() >= MaximoAvulsas)
            m_avulsas.removeLast();
        m_avulsas.prepend({inicio, QByteArray()});
        Ler(inicio, fim - inicio, m_avulsas[0].second);
        m_fimUltimaAvulsa = fim;
        return Fatia(m_avulsas[0].second, 0, fim - inicio);
    }

private:
    static constexpr qsizetype MaximoAvulsas = 4;

    static bool Dentro(const QByteArray& bloco, qint64 inicioBloco, qint64 inicio, qint64 fim)
    {
        return inicio >= inicioBloco && fim <= inicioBloco + bloco.size();
    }

    static QByteArray Fatia(const QByteArray& bloco, qint64 deslocamento, qint64 tamanho)
    {
        if (deslocamento + tamanho > bloco.size())
            throw EErro(QStringLiteral("o arquivo mudou enquanto era lido"));
        return QByteArray::fromRawData(bloco.constData() + deslocamento, tamanho);
    }

    void Ler(qint64 inicio, qint64 tamanho, QByteArray& destino)
    {
        destino.resize(tamanho);
        qint64 lidos = 0;
        while (lidos < tamanho) {
            const ssize_t n = ::pread(m_descritor, destino.data() + lidos, static_cast<size_t>(tamanho - lidos),
                                      static_cast<off_t>(inicio + lidos));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw EErro(QStringLiteral("não foi possível ler o arquivo"));
            if (n == 0)
                break;  // the end of the file (a window may run past it)
            lidos += n;
        }
        destino.truncate(lidos);
    }

    int m_descritor;
    QByteArray m_janela;
    qint64 m_inicioJanela = 0;
    QList<QPair<qint64, QByteArray>> m_avulsas;  // the most recent first
    qint64 m_fimUltimaAvulsa = -1;  // where the line read alone just before ends
};

TLinhas::TLinhas(const QStringList& linhas)
{
    for (const QString& linha : linhas)
        append(linha);
}

TLinhas TLinhas::DeBytes(const QByteArray& bytes, qsizetype maximo, bool* excedeu)
{
    if (excedeu)
        *excedeu = false;
    if (bytes.size() > MaximoBytes)
        throw EErro(QStringLiteral("arquivo grande demais para ser lido"));
    TLinhas linhas;
    linhas.m_bytes = bytes;  // shared, not copied
    TDivisor divisor(linhas.m_inicios, maximo);
    if (!divisor.Acrescentar(bytes.constData(), bytes.size()) || !divisor.Terminar()) {
        if (excedeu)
            *excedeu = true;
        return TLinhas();
    }
    return linhas;
}

TLinhas TLinhas::DeArquivo(QFile& arquivo, qsizetype maximo, bool* excedeu)
{
    if (excedeu)
        *excedeu = false;
    const int descritor = ::fcntl(arquivo.handle(), F_DUPFD_CLOEXEC, 0);
    if (descritor < 0)
        throw EErro(QStringLiteral("não foi possível ler o arquivo ") + arquivo.fileName());
    TLinhas linhas;
    linhas.m_fonte = std::make_shared<TFonte>(descritor);
    TDivisor divisor(linhas.m_inicios, maximo);
    QByteArray bloco(TamanhoJanela, Qt::Uninitialized);
    qint64 posicao = 0;
    for (;;) {
        const ssize_t n = ::pread(descritor, bloco.data(), static_cast<size_t>(bloco.size()), static_cast<off_t>(posicao));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EErro(QStringLiteral("não foi possível ler o arquivo ") + arquivo.fileName());
        if (n == 0)
            break;
        posicao += n;
        if (posicao > MaximoBytes)
            throw EErro(QStringLiteral("arquivo grande demais para ser lido"));
        if (!divisor.Acrescentar(bloco.constData(), n)) {
            if (excedeu)
                *excedeu = true;
            return TLinhas();
        }
    }
    if (!divisor.Terminar()) {
        if (excedeu)
            *excedeu = true;
        return TLinhas();
    }
    if (linhas.m_inicios.isEmpty())
        linhas.m_fonte.reset();
    return linhas;
}

QByteArray TLinhas::Trecho(qsizetype inicio, qsizetype fim) const
{
    if (m_fonte)
        return m_fonte->Trecho(inicio, fim);
    return QByteArray::fromRawData(m_bytes.constData() + inicio, fim - inicio);
}

qsizetype TLinhas::Fim(qsizetype i) const
{
    // The next line's start, less the line end: one LF (with the CR before
    // it) or one CR. A CR is never part of a line, so this is unambiguous.
    qsizetype fim = m_inicios.at(i + 1);
    const qsizetype inicio = m_inicios.at(i);
    if (fim > inicio && m_bytes.at(fim - 1) == '\n') {
        --fim;
        if (fim > inicio && m_bytes.at(fim - 1) == '\r')
            --fim;
    } else if (fim > inicio && m_bytes.at(fim - 1) == '\r') {
        --fim;
    }
    return fim;
}

QByteArray TLinhas::Bytes(qsizetype i) const
{
    if (i < 0 || i >= size())
        throw EErro(QStringLiteral("linha fora do arquivo: %1").arg(i + 1));
    if (m_fonte) {
        const QByteArray bruto = SemFimDeLinha(Trecho(m_inicios.at(i), m_inicios.at(i + 1)));
        return QByteArray(bruto.constData(), bruto.size());
    }
    const qsizetype inicio = m_inicios.at(i);
    return m_bytes.mid(inicio, Fim(i) - inicio);
}

const QString TLinhas::at(qsizetype i) const
{
    if (i == m_indiceDecodificado)
        return m_decodificada;
    if (i < 0 || i >= size())
        throw EErro(QStringLiteral("linha fora do arquivo: %1").arg(i + 1));
    const qsizetype inicio = m_inicios.at(i);
    if (m_fonte)
        m_decodificada = Windows1252::Decodificar(SemFimDeLinha(Trecho(inicio, m_inicios.at(i + 1))));
    else
        m_decodificada =
            Windows1252::Decodificar(QByteArray::fromRawData(m_bytes.constData() + inicio, Fim(i) - inicio));
    m_indiceDecodificado = i;
    return m_decodificada;
}

void TLinhas::TrazerParaMemoria()
{
    if (!m_fonte)
        return;
    QByteArray bytes;
    for (qsizetype i = 0; i < size(); ++i)
        bytes += Bytes(i) + '\n';
    TLinhas memoria = DeBytes(bytes);
    *this = memoria;
}

void TLinhas::append(const QString& linha)
{
    TrazerParaMemoria();
    const QByteArray bytes = Windows1252::Codificar(linha);
    if (m_bytes.size() + bytes.size() + 1 > MaximoBytes)
        throw EErro(QStringLiteral("arquivo grande demais para ser montado"));
    if (m_inicios.isEmpty())
        m_inicios.append(0);
    m_bytes.truncate(m_inicios.constLast());  // what removeLast left behind
    m_bytes.append(bytes);
    m_bytes.append('\n');
    m_inicios.append(static_cast<quint32>(m_bytes.size()));
}

void TLinhas::Substituir(qsizetype i, const QString& linha)
{
    TrazerParaMemoria();
    const QByteArray novos = Windows1252::Codificar(linha);
    const qsizetype inicio = m_inicios.at(i);
    const qsizetype fim = Fim(i);
    Esquecer();
    if (novos.size() == fim - inicio) {
        m_bytes.replace(inicio, novos.size(), novos);
        return;
    }
    const qsizetype diferenca = novos.size() - (fim - inicio);
    m_bytes.replace(inicio, fim - inicio, novos);
    for (qsizetype j = i + 1; j < m_inicios.size(); ++j)
        m_inicios[j] = static_cast<quint32>(m_inicios[j] + diferenca);
}

void TLinhas::removeLast()
{
    if (isEmpty())
        return;
    Esquecer();
    if (m_fonte) {
        // The file stays as it is: the lines only end sooner.
        m_inicios.removeLast();
        if (m_inicios.size() == 1)
            clear();
        return;
    }
    // The bytes stay (they may be shared with the buffer read); the next
    // append writes over them.
    m_inicios.removeLast();
    if (m_inicios.size() == 1)
        clear();
}

void TLinhas::clear()
{
    Esquecer();
    m_fonte.reset();
    m_bytes.clear();
    m_inicios.clear();
}

QStringList TLinhas::ParaLista() const
{
    QStringList lista;
    lista.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        lista.append(at(i));
    return lista;
}

bool TLinhas::operator==(const TLinhas& outras) const
{
    if (size() != outras.size())
        return false;
    for (qsizetype i = 0; i < size(); ++i)
        if (Bytes(i) != outras.Bytes(i))
            return false;
    return true;
}

bool TLinhas::operator==(const QStringList& outras) const
{
    if (size() != outras.size())
        return false;
    for (qsizetype i = 0; i < size(); ++i)
        if (at(i) != outras.at(i))
            return false;
    return true;
}
