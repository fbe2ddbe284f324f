#include "maintenance/unLeituraBackup.h"

#include <QIODevice>
#include <QRegularExpression>

#include "base/unWindows1252.h"
#include "persistence/unSqlLiteral.h"

namespace Backup {

QString Literal(const TValor& valor)
{
    switch (valor.Tipo) {
    case TValor::TTipo::Texto:
        return Sql::Texto(valor.Conteudo);
    case TValor::TTipo::Numero:
        return valor.Conteudo;
    case TValor::TTipo::Nulo:
        break;
    }
    return QStringLiteral("NULL");
}

bool EhNumero(const QString& texto)
{
    static const QRegularExpression numero(QStringLiteral("^[-+]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][-+]?\\d+)?$"));
    return numero.match(texto).hasMatch();
}

// ---- Current layout ---------------------------------------------------------

int TLeitorInsercoes::Linha() const
{
    return static_cast<int>(QStringView(m_texto).left(m_pos).count(QLatin1Char('\n'))) + 1;
}

bool TLeitorInsercoes::Falhar(const QString& motivo)
{
    m_erro = motivo + QStringLiteral(" (linha ") + QString::number(Linha()) + QLatin1Char(')');
    return false;
}

void TLeitorInsercoes::PularEspacos()
{
    while (m_pos < m_texto.size() && m_texto.at(m_pos).isSpace())
        ++m_pos;
}

bool TLeitorInsercoes::PalavraChave(const char* palavra)
{
    PularEspacos();
    const QLatin1StringView esperada(palavra);
    if (m_texto.size() - m_pos < esperada.size()
        || QStringView(m_texto).mid(m_pos, esperada.size()).compare(esperada, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype depois = m_pos + esperada.size();
    if (depois < m_texto.size() && (m_texto.at(depois).isLetterOrNumber() || m_texto.at(depois) == QLatin1Char('_')))
        return false;
    m_pos = depois;
    return true;
}

bool TLeitorInsercoes::Caractere(QChar esperado)
{
    PularEspacos();
    if (m_pos >= m_texto.size() || m_texto.at(m_pos) != esperado)
        return false;
    ++m_pos;
    return true;
}

bool TLeitorInsercoes::Identificador(QString& nome)
{
    PularEspacos();
    if (m_pos >= m_texto.size())
        return false;
    if (m_texto.at(m_pos) == QLatin1Char('"')) {  // quoted identifier: kept as written
        const qsizetype fim = m_texto.indexOf(QLatin1Char('"'), m_pos + 1);
        if (fim < 0 || fim == m_pos + 1)
            return false;
        nome = m_texto.mid(m_pos + 1, fim - m_pos - 1);
        m_pos = fim + 1;
        return true;
    }
    const qsizetype inicio = m_pos;
    auto permitido = [](QChar c, bool primeiro) {
        const bool letra = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
        if (primeiro)
            return letra;
        return letra || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') || c == QLatin1Char('$');
    };
    while (m_pos < m_texto.size() && permitido(m_texto.at(m_pos), m_pos == inicio))
        ++m_pos;
    if (m_pos == inicio)
        return false;
    nome = m_texto.mid(inicio, m_pos - inicio).toUpper();
    return true;
}

bool TLeitorInsercoes::Valor(TValor& valor)
{
    PularEspacos();
    if (m_pos >= m_texto.size())
        return false;
    if (m_texto.at(m_pos) == QLatin1Char('\'')) {
        QString conteudo;
        qsizetype i = m_pos + 1;
        for (;;) {
            if (i >= m_texto.size())
                return false;  // unterminated text
            const QChar c = m_texto.at(i);
            if (c == QLatin1Char('\'')) {
                if (i + 1 < m_texto.size() && m_texto.at(i + 1) == QLatin1Char('\'')) {
                    conteudo += c;
                    i += 2;
                    continue;
                }
                break;
            }
            conteudo += c;
            ++i;
        }
        m_pos = i + 1;
        valor = TValor::Texto(conteudo);
        return true;
    }
    if (PalavraChave("NULL")) {
        valor = TValor::Nulo();
        return true;
    }
    const qsizetype inicio = m_pos;
    while (m_pos < m_texto.size()) {
        const QChar c = m_texto.at(m_pos);
        if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+')
              || c == QLatin1Char('e') || c == QLatin1Char('E')))
            break;
        ++m_pos;
    }
    const QString numero = m_texto.mid(inicio, m_pos - inicio);
    if (!EhNumero(numero)) {
        m_pos = inicio;
        return false;
    }
    valor = TValor::Numero(numero);
    return true;
}

bool TLeitorInsercoes::Proxima(TInsercao& insercao)
{
    m_erro.clear();
    PularEspacos();
    if (m_pos >= m_texto.size())
        return false;
    insercao = TInsercao();
    if (!PalavraChave("INSERT") || !PalavraChave("INTO"))
        return Falhar(QStringLiteral("a instrução não é um INSERT INTO"));
    if (!Identificador(insercao.Tabela))
        return Falhar(QStringLiteral("nome de tabela inválido"));
    if (!Caractere(QLatin1Char('(')))
        return Falhar(QStringLiteral("lista de colunas ausente"));
    do {
        QString coluna;
        if (!Identificador(coluna))
            return Falhar(QStringLiteral("nome de coluna inválido"));
        insercao.Colunas << coluna;
    } while (Caractere(QLatin1Char(',')));
    if (!Caractere(QLatin1Char(')')))
        return Falhar(QStringLiteral("lista de colunas não fechada"));
    if (!PalavraChave("VALUES") || !Caractere(QLatin1Char('(')))
        return Falhar(QStringLiteral("VALUES ausente"));
    do {
        TValor valor;
        if (!Valor(valor))
            return Falhar(QStringLiteral("valor inválido"));
        insercao.Valores << valor;
    } while (Caractere(QLatin1Char(',')));
    if (!Caractere(QLatin1Char(')')))
        return Falhar(QStringLiteral("lista de valores não fechada"));
    if (!Caractere(QLatin1Char(';')))
        return Falhar(QStringLiteral("';' ausente ao fim da instrução"));
    if (insercao.Colunas.size() != insercao.Valores.size())
        return Falhar(QStringLiteral("quantidade de valores diferente da de colunas"));
    return true;
}

// ---- Current layout, read as a stream -----------------------------------------

bool TLeitorArquivoInsercoes::Encher()
{
    // What was consumed goes; one more block comes.
    m_buffer.remove(0, m_pos);
    m_pos = 0;
    const QByteArray bloco = m_arquivo.read(64 * 1024);
    if (bloco.isEmpty())
        return false;
    m_buffer += bloco;
    return true;
}

bool TLeitorArquivoInsercoes::LerInstrucao(QByteArray& instrucao)
{
    // Up to the first ";" outside quotes ('text', "identifier"); a doubled
    // quote inside a text is two quotes, which this toggling handles.
    instrucao.clear();
    char aspa = 0;
    qsizetype i = m_pos;
    int linhas = 0;
    m_linhaInstrucao = m_linha;
    bool inicio = true;
    for (;;) {
        if (i >= m_buffer.size()) {
            const qsizetype lidos = i - m_pos;
            if (!Encher()) {
                // The rest, with no ";": the parser says what is wrong with it.
                instrucao = m_buffer.mid(m_pos);
                m_pos = m_buffer.size();
                m_linha += linhas;
                return !instrucao.trimmed().isEmpty();
            }
            i = m_pos + lidos;
            continue;
        }
        const char c = m_buffer.at(i);
        if (inicio && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
            // Blanks between statements do not count towards one.
            if (c == '\n')
                ++m_linha;
            ++m_pos;
            i = m_pos;
            m_linhaInstrucao = m_linha;
            continue;
        }
        inicio = false;
        if (c == '\n')
            ++linhas;
        if (aspa) {
            if (c == aspa)
                aspa = 0;
        } else if (c == '\'' || c == '"') {
            aspa = c;
        } else if (c == ';') {
            instrucao = m_buffer.mid(m_pos, i + 1 - m_pos);
            m_pos = i + 1;
            m_linha += linhas;
            return true;
        }
        ++i;
        if (i - m_pos > MaximoInstrucao) {
            m_erro = QStringLiteral("instrução com mais de %1 bytes (linha %2)").arg(MaximoInstrucao).arg(m_linhaInstrucao);
            return false;
        }
    }
}

bool TLeitorArquivoInsercoes::Proxima(TInsercao& insercao)
{
    m_erro.clear();
    QByteArray instrucao;
    if (!LerInstrucao(instrucao))
        return false;
    TLeitorInsercoes leitor(Windows1252::Decodificar(instrucao));
    if (leitor.Proxima(insercao))
        return true;
    const QString erro = leitor.Erro().isEmpty() ? QStringLiteral("instrução inválida") : leitor.Erro();
    // The statement's own line count starts at 1: the file's line is ours.
    m_erro = erro + QStringLiteral(" (instrução da linha ") + QString::number(m_linhaInstrucao) + QLatin1Char(')');
    return false;
}

bool TLeitorLinhas::Proxima(QByteArray& linha)
{
    linha.clear();
    if (m_arquivo.atEnd())
        return false;
    // readLine keeps room for its terminator: one byte more than the limit
    // tells a line that is too long.
    linha = m_arquivo.readLine(m_maximo + 2);
    if (linha.isEmpty() && !m_arquivo.atEnd()) {
        m_erro = QStringLiteral("falha de leitura");
        return false;
    }
    ++m_numero;
    const bool completa = linha.endsWith('\n') || m_arquivo.atEnd();
    while (linha.endsWith('\n') || linha.endsWith('\r'))
        linha.chop(1);
    if (!completa || linha.size() > m_maximo) {
        m_erro = QStringLiteral("linha %1 com mais de %2 bytes").arg(m_numero).arg(m_maximo);
        return false;
    }
    return true;
}

// ---- Older layout -------------------------------------------------------------

bool CamposLinhaAntiga(const QString& linha, QList<TValor>& campos, QString& erro)
{
    campos.clear();
    qsizetype i = 0;
    const qsizetype n = linha.size();
    for (;;) {
        // One field: up to the next comma outside quotes, or the end.
        while (i < n && linha.at(i) == QLatin1Char(' '))
            ++i;
        if (i < n && linha.at(i) == QLatin1Char('\'')) {
            QString conteudo;
            ++i;
            for (;;) {
                if (i >= n) {
                    erro = QStringLiteral("texto sem aspa de fechamento");
                    return false;
                }
                if (linha.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < n && linha.at(i + 1) == QLatin1Char('\'')) {
                        conteudo += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                conteudo += linha.at(i++);
            }
            while (i < n && linha.at(i) == QLatin1Char(' '))
                ++i;
            if (i < n && linha.at(i) != QLatin1Char(',')) {
                erro = QStringLiteral("texto seguido de outros caracteres");
                return false;
            }
            campos << TValor::Texto(conteudo);
        } else {
            const qsizetype fim = linha.indexOf(QLatin1Char(','), i);
            const QString bruto = linha.mid(i, (fim < 0 ? n : fim) - i).trimmed();
            i = fim < 0 ? n : fim;
            if (bruto.isEmpty() || bruto.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
                campos << TValor::Nulo();
            else if (EhNumero(bruto))
                campos << TValor::Numero(bruto);
            else {
                erro = QStringLiteral("valor inválido: ") + bruto.left(40);
                return false;
            }
        }
        if (i >= n)
            return true;
        ++i;  // the comma
    }
}

}  // namespace Backup
