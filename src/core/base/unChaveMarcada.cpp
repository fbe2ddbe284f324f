#include "base/unChaveMarcada.h"

namespace ChaveMarcada {

namespace {

// A protocol typed in its mask: something other than the blanks and the dots
// the mask puts in.
bool ProtocoloDigitado(const QString& protocolo)
{
    for (const QChar c : protocolo) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('.'))
            return true;
    }
    return false;
}

}  // namespace

TChave Ler(const QString& texto)
{
    const qsizetype traco = texto.indexOf(QLatin1Char('-'));
    if (traco < 0)
        return TChave{};
    return TChave{texto.left(traco).trimmed(), texto.mid(traco + 1)};
}

QString Montar(const QString& marca, const QString& valor)
{
    return marca + QLatin1Char('-') + valor;
}

QString ChaveEmpresa(const QString& inscricao, const QString& razao, const QString& pis)
{
    if (!inscricao.trimmed().isEmpty())
        return Montar(Inscricao, inscricao.trimmed());
    if (!razao.trimmed().isEmpty())
        return Montar(Razao, razao.trimmed().toUpper());
    if (!pis.trimmed().isEmpty())
        return Montar(Pis, pis.trimmed());
    return QString();
}

QString ChaveTrabalhador(const QString& pis, const QString& nome)
{
    if (!pis.trimmed().isEmpty())
        return Montar(Pis, pis.trimmed());
    if (!nome.trimmed().isEmpty())
        return Montar(Nome, nome.trimmed().toUpper());
    return QString();
}

QString ChaveProtocolo(const QString& protocolo, const QString& inscricao, const QString& pis)
{
    if (ProtocoloDigitado(protocolo))
        return Montar(Protocolo, protocolo.trimmed().toUpper());
    if (!inscricao.trimmed().isEmpty())
        return Montar(Inscricao, inscricao.trimmed());
    if (!pis.trimmed().isEmpty())
        return Montar(Pis, pis.trimmed());
    return QString();
}

TChaveSaldo LerChaveSaldo(const QString& texto)
{
    TChaveSaldo resultado;
    resultado.Texto = texto;
    if (texto.isEmpty())
        return resultado;
    const TChave chave = Ler(texto);
    resultado.Encontrado = true;
    resultado.Chave = chave.Valor;
    resultado.Tipo = chave.Marca == Pis ? QStringLiteral("F") : QStringLiteral("E");
    return resultado;
}

}  // namespace ChaveMarcada
