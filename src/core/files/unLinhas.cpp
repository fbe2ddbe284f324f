#include "unLinhas.h"

#include "unErros.h"
#include "unWindows1252.h"

namespace {

// Offsets are 32 bits: every file kind's limit is far below 4 GiB.
constexpr qsizetype MaximoBytes = 0xFFFFFFFFLL;

}  // namespace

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
    const char* dados = bytes.constData();
    const qsizetype tamanho = bytes.size();
    qsizetype inicio = 0;
    auto fecharLinha = [&](qsizetype proximoInicio) {
        linhas.m_inicios.append(static_cast<quint32>(inicio));
        inicio = proximoInicio;
        return maximo <= 0 || linhas.m_inicios.size() <= maximo;
    };
    for (qsizetype i = 0; i < tamanho; ++i) {
        const char c = dados[i];
        if (c != '\n' && c != '\r')
            continue;
        if (c == '\r' && i + 1 < tamanho && dados[i + 1] == '\n')
            ++i;
        if (!fecharLinha(i + 1)) {
            if (excedeu)
                *excedeu = true;
            return TLinhas();
        }
    }
    if (inicio < tamanho && !fecharLinha(tamanho)) {
        if (excedeu)
            *excedeu = true;
        return TLinhas();
    }
    if (!linhas.m_inicios.isEmpty())
        linhas.m_inicios.append(static_cast<quint32>(tamanho));
    return linhas;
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
    m_decodificada =
        Windows1252::Decodificar(QByteArray::fromRawData(m_bytes.constData() + inicio, Fim(i) - inicio));
    m_indiceDecodificado = i;
    return m_decodificada;
}

void TLinhas::append(const QString& linha)
{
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
    // The bytes stay (they may be shared with the buffer read); the next
    // append writes over them.
    m_inicios.removeLast();
    if (m_inicios.size() == 1)
        clear();
}

void TLinhas::clear()
{
    Esquecer();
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
