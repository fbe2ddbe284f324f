// Field primitives with which the exchange files build and read their
// fixed-width lines. Writers never consult the locale; readers never raise:
// a field that cannot be read leaves its code and text in the error pair.

#include <QDate>
#include <QRegularExpression>
#include <cmath>

#include "base/unUtilitarios.h"
#include "base/unWindows1252.h"

namespace {

const QString ErroNumero = QStringLiteral("0011");
const QString ErroData = QStringLiteral("0212");

bool SoDigitosAscii(const QString& texto)
{
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// One field of a date/time format written the way the files' formats name it:
// d, m, y, h, n (minutes), s, z (milliseconds); "mm" right after an hour means minutes.
QString CampoFormato(QChar letra, int repeticoes, bool minutos, const QDateTime& momento, bool zerado)
{
    int valor = 0;
    int largura = repeticoes;
    switch (letra.toLower().unicode()) {
    case 'd': valor = momento.date().day(); largura = qMin(repeticoes, 2); break;
    case 'm':
        valor = minutos ? momento.time().minute() : momento.date().month();
        largura = qMin(repeticoes, 2);
        break;
    case 'y':
        valor = momento.date().year();
        largura = repeticoes <= 2 ? 2 : 4;
        if (largura == 2)
            valor %= 100;
        break;
    case 'h': valor = momento.time().hour(); largura = qMin(repeticoes, 2); break;
    case 'n': valor = momento.time().minute(); largura = qMin(repeticoes, 2); break;
    case 's': valor = momento.time().second(); largura = qMin(repeticoes, 2); break;
    case 'z': valor = momento.time().msec(); largura = repeticoes >= 3 ? 3 : 1; break;
    default: return QString(repeticoes, letra);
    }
    if (zerado)
        return QString(largura, QLatin1Char('0'));
    return QString::number(valor).rightJustified(largura, QLatin1Char('0'));
}

QString AplicarFormato(const QString& formato, const QDateTime& momento, bool zerado)
{
    QString texto;
    bool ultimoFoiHora = false;
    for (qsizetype i = 0; i < formato.size();) {
        const QChar letra = formato.at(i);
        qsizetype fim = i;
        while (fim < formato.size() && formato.at(fim).toLower() == letra.toLower())
            ++fim;
        const int repeticoes = static_cast<int>(fim - i);
        const QChar minuscula = letra.toLower();
        if (QStringLiteral("dmyhnsz").contains(minuscula)) {
            texto += CampoFormato(letra, repeticoes, minuscula == QLatin1Char('m') && ultimoFoiHora, momento, zerado);
            ultimoFoiHora = minuscula == QLatin1Char('h');
        } else {
            texto += formato.mid(i, repeticoes);
        }
        i = fim;
    }
    return texto;
}

// "ddmmyyyy" (or "yyyymmdd") digits to a date; DataInvalida when impossible.
TDateTime DataDeDigitos(const QString& digitos, bool anoPrimeiro)
{
    int dia, mes, ano;
    if (anoPrimeiro) {
        ano = digitos.left(4).toInt();
        mes = digitos.mid(4, 2).toInt();
        dia = digitos.mid(6, 2).toInt();
    } else {
        dia = digitos.left(2).toInt();
        mes = digitos.mid(2, 2).toInt();
        ano = digitos.mid(4, 4).toInt();
    }
    return Datas::Codificar(ano, mes, dia);
}

}  // namespace

// ---- Writing ----------------------------------------------------------------

QString TUtilitarios::CompletarBrancos(const QString& texto, int largura, bool aEsquerda) const
{
    return CompletarCaractere(texto, QLatin1Char(' '), aEsquerda, largura);
}

QString TUtilitarios::CompletarCaractere(const QString& texto, QChar preenchimento, bool aEsquerda, int largura) const
{
    if (largura <= 0)
        return QString();
    if (texto.size() >= largura)
        return texto.left(largura);
    const QString enchimento(largura - texto.size(), preenchimento);
    return aEsquerda ? enchimento + texto : texto + enchimento;
}

QString TUtilitarios::MascaraNumero(qint64 valor, int largura) const
{
    // A negative number keeps its sign in front of the mask, so the field comes
    // out one character too long and the writer's length check refuses the line.
    const QString digitos = QString::number(valor < 0 ? -valor : valor).rightJustified(largura, QLatin1Char('0'));
    return valor < 0 ? QLatin1Char('-') + digitos : digitos;
}

QString TUtilitarios::MascaraValor(double reais, int largura) const
{
    if (!std::isfinite(reais))
        reais = 0;
    // Rounded, not truncated: 1234.56 * 100 is 123455.99999999999.
    return MascaraNumero(std::llround(reais * 100.0), largura);
}

QString TUtilitarios::FormatarData(const QString& formato, bool vazioSeNula, TDateTime data) const
{
    if (data > 0 && std::isfinite(data))
        return AplicarFormato(formato, Datas::ParaQDateTime(data), false);
    if (vazioSeNula)
        return QString();
    // Zeros in every field keep the width of the format ("ddmmyyyy" -> "00000000").
    return AplicarFormato(formato, QDateTime(), true);
}

QString TUtilitarios::SomenteDigitos(const QString& texto) const
{
    QString digitos;
    for (const QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos += c;
    return digitos;
}

QString TUtilitarios::RemoverPontos(const QString& texto) const
{
    QString semPontos = texto;
    semPontos.remove(QLatin1Char('.'));
    return semPontos;
}

double TUtilitarios::TextoParaValor(const QString& texto) const
{
    // Read by hand with ',' as the decimal separator, whatever the locale says.
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+(,\\d*)?|,\\d+)$"));
    QString limpo = RemoverPontos(texto).trimmed();
    if (!numero.match(limpo).hasMatch())
        return 0;
    limpo.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double valor = limpo.toDouble(&ok);
    return ok && std::isfinite(valor) ? valor : 0;
}

qint64 TUtilitarios::SomaCaracteres(const QString& texto) const
{
    qint64 soma = 0;
    for (const QChar c : texto)
        soma += Windows1252::Byte(c);
    return soma;
}

QString TUtilitarios::NumeroControle(const QString& linha)
{
    // The server's clock, so that every workstation numbers its files alike.
    const QDateTime momento = Datas::ParaQDateTime(DatabaseNow(true));
    return momento.toString(QStringLiteral("yyyyMMddhhmmsszzz")) + MascaraNumero(SomaCaracteres(linha) % 65536, 13);
}

int TUtilitarios::DigitoModulo11(const QString& digitos) const
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        const QChar c = digitos.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            continue;
        soma += (c.unicode() - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto <= 1 ? 0 : 11 - resto;
}

// ---- Reading ----------------------------------------------------------------

// In a fixed-width file a field of blanks is how an empty field is written:
// it reads as an empty field (0, no error) and the field's own rule decides.
// Blanks mixed with digits are still not a number.
bool CampoVazio(const QString& campo)
{
    for (const QChar c : campo)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

qint64 TUtilitarios::LerInteiro(const QString& campo)
{
    ErroCampoCodigo.clear();
    ErroCampoConteudo.clear();
    if (CampoVazio(campo))
        return 0;
    bool ok = false;
    const qint64 valor = EhNumerico(campo) ? campo.toLongLong(&ok, 10) : 0;
    if (!ok) {  // not digits, or more digits than 64 bits hold
        ErroCampoCodigo = ErroNumero;
        ErroCampoConteudo = campo;
        return 0;
    }
    return valor;
}

double TUtilitarios::LerDecimal(const QString& campo)
{
    ErroCampoCodigo.clear();
    ErroCampoConteudo.clear();
    if (CampoVazio(campo))
        return 0;
    if (!EhNumerico(campo)) {
        ErroCampoCodigo = ErroNumero;
        ErroCampoConteudo = campo;
        return 0;
    }
    return TextoParaValor(campo);
}

double TUtilitarios::LerValor15(const QString& campo)
{
    ErroCampoCodigo.clear();
    ErroCampoConteudo.clear();
    const QString reais = campo.left(10);
    const QString centavos = campo.mid(10, 5);
    // Plain digits are added up as whole centavos, so the double is the one
    // nearest the amount; anything else follows the part-by-part rule.
    if (SoDigitosAscii(reais) && SoDigitosAscii(centavos)) {
        const qint64 inteiro = (reais.isEmpty() ? 0 : reais.toLongLong()) * 100000
            + (centavos.isEmpty() ? 0 : centavos.toLongLong());
        return static_cast<double>(inteiro) / 100.0;
    }
    return TextoParaValor(reais) * 1000.0 + TextoParaValor(centavos) / 100.0;
}

QString TUtilitarios::LerData(const QString& campo, bool anoPrimeiro)
{
    ErroCampoCodigo.clear();
    ErroCampoConteudo.clear();
    const QString textoNulo = DataParaTexto(DataNula);
    if (campo.trimmed().isEmpty() || campo.size() < 8 || SomenteZeros(campo, campo.size()))
        return textoNulo;
    if (!SoDigitosAscii(campo)) {
        ErroCampoCodigo = ErroData;
        ErroCampoConteudo = campo;
        return textoNulo;
    }
    const TDateTime data = DataDeDigitos(campo.left(8), anoPrimeiro);
    if (data == DataInvalida) {
        if (anoPrimeiro)
            return QStringLiteral("1");  // the caller reports it as an invalid date
        ErroCampoCodigo = ErroData;
        ErroCampoConteudo = campo;
        return textoNulo;
    }
    return DataParaTexto(data);
}

TDateTime TUtilitarios::TextoParaData(const QString& texto, bool anoPrimeiro) const
{
    const QString digitos = SomenteDigitos(texto);
    if (digitos.isEmpty() || SomenteZeros(digitos, digitos.size()))
        return DataNula;
    if (digitos.size() != 8)
        return DataInvalida;
    return DataDeDigitos(digitos, anoPrimeiro);
}
