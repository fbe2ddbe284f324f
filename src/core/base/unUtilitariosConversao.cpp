// Conversions, formatting and the SQL literal formatters of TUtilitarios.
// Numbers are written explicitly with "." or "," as each place requires: the
// process locale is never consulted.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "base/unUtilitarios.h"
#include "persistence/unSqlLiteral.h"

QString NumeroSemExpoente(double valor, int significativos)
{
    // "d.ddde±xx" from Qt (locale-free), then the point moved by hand.
    const QString cientifico = QString::number(valor, 'e', significativos - 1);
    const qsizetype posE = cientifico.indexOf(QLatin1Char('e'));
    QString mantissa = cientifico.left(posE);
    const int expoente = cientifico.mid(posE + 1).toInt();

    const bool negativo = mantissa.startsWith(QLatin1Char('-'));
    if (negativo)
        mantissa.remove(0, 1);
    QString digitos = mantissa;
    digitos.remove(QLatin1Char('.'));

    // The point sits after digit (expoente + 1).
    const int posPonto = expoente + 1;
    QString inteira;
    QString fracao;
    if (posPonto <= 0) {
        inteira = QStringLiteral("0");
        fracao = QString(-posPonto, QLatin1Char('0')) + digitos;
    } else if (posPonto >= digitos.size()) {
        inteira = digitos + QString(posPonto - digitos.size(), QLatin1Char('0'));
    } else {
        inteira = digitos.left(posPonto);
        fracao = digitos.mid(posPonto);
    }
    while (fracao.endsWith(QLatin1Char('0')))
        fracao.chop(1);

    QString texto = inteira;
    if (!fracao.isEmpty())
        texto += QLatin1Char('.') + fracao;
    if (negativo && texto != QLatin1String("0"))
        texto.prepend(QLatin1Char('-'));
    return texto;
}

namespace {

QString Digitos(const QString& texto)
{
    QString digitos;
    for (const QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos += c;
    return digitos;
}

}  // namespace

// ---- Money and numbers ------------------------------------------------------

double TUtilitarios::TruncarDecimais(double valor, int casas) const
{
    if (!std::isfinite(valor))
        return 0;
    const double escala = std::pow(10.0, casas);
    // Writing the product with 15 significant digits first absorbs the binary
    // noise of the multiplication (0.29 * 100 = 28.999999999999996 reads 29);
    // only then are the decimals cut.
    QString texto = NumeroSemExpoente(valor * escala, 15);
    const qsizetype ponto = texto.indexOf(QLatin1Char('.'));
    if (ponto >= 0)
        texto.truncate(ponto);
    const double resultado = texto.toDouble() / escala;
    return resultado == 0 ? 0.0 : resultado;  // never a negative zero
}

QString TUtilitarios::ValorComPonto(double valor) const
{
    return Sql::Moeda(valor);
}

QString TUtilitarios::FormatarMoeda(double valor) const
{
    // "#,##0.00" with "." grouping thousands and "," before the centavos.
    const QString semSinal = QString::number(std::fabs(valor), 'f', 2);
    const qsizetype ponto = semSinal.indexOf(QLatin1Char('.'));
    const QString inteira = semSinal.left(ponto);
    QString agrupada;
    for (qsizetype i = 0; i < inteira.size(); ++i) {
        if (i > 0 && (inteira.size() - i) % 3 == 0)
            agrupada += QLatin1Char('.');
        agrupada += inteira.at(i);
    }
    QString texto = agrupada + QLatin1Char(',') + semSinal.mid(ponto + 1);
    if (valor < 0 && texto != QLatin1String("0,00"))
        texto.prepend(QLatin1Char('-'));
    return texto;
}

qint64 TUtilitarios::StrParaInteiro64(const QString& texto) const
{
    bool ok = false;
    const qint64 valor = texto.trimmed().toLongLong(&ok, 10);
    return ok ? valor : 0;
}

int TUtilitarios::StrParaInteiro(const QString& texto) const
{
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok, 10);
    return ok ? valor : 0;
}

QString TUtilitarios::ZerosEsquerda(const QString& texto, int tamanho) const
{
    return texto.rightJustified(tamanho, QLatin1Char('0'));
}

QString TUtilitarios::VazioSeZero(const QString& texto) const
{
    return StrParaInteiro64(texto) > 0 ? texto : QString();
}

// ---- Dates ------------------------------------------------------------------

QString TUtilitarios::DigitosParaData(const QString& texto, bool anoPrimeiro) const
{
    QString digitos = Digitos(texto);
    if (digitos.isEmpty())
        return QString();
    if (anoPrimeiro && digitos.size() == 8)
        digitos = digitos.mid(6, 2) + digitos.mid(4, 2) + digitos.left(4);
    return digitos.left(2) + QLatin1Char('/') + digitos.mid(2, 2) + QLatin1Char('/') + digitos.mid(4, 4);
}

bool TUtilitarios::DataVazia(TDateTime data) const
{
    if (data == DataNula)
        return false;
    // Before 1900 and 01/01/1900 itself (serial 2) stand for no date; after
    // 31/12/9999 no "dd/mm/yyyy" text can hold the year.
    if (!std::isfinite(data) || data < 3 || data >= 2958466)
        return true;
    const QDate dia = Datas::ParaQDate(data);
    const QString texto = dia.toString(QStringLiteral("dd/MM/yyyy"));
    return !QDate::fromString(texto, QStringLiteral("dd/MM/yyyy")).isValid();
}

QString TUtilitarios::DataParaTexto(TDateTime data) const
{
    if (DataVazia(data))
        return QString();
    if (data == DataNula)
        return QStringLiteral("00/00/0000");
    return Datas::ParaQDate(data).toString(QStringLiteral("dd/MM/yyyy"));
}

int TUtilitarios::MesesEntre(TDateTime a, TDateTime b) const
{
    return (Datas::Ano(a) - Datas::Ano(b)) * 12 + Datas::Mes(a) - Datas::Mes(b);
}

// ---- Document numbers and codes ---------------------------------------------

QString TUtilitarios::FormatarCNPJ(const QString& texto) const
{
    const QString d = ZerosEsquerda(Digitos(texto), 14);
    return d.left(2) + QLatin1Char('.') + d.mid(2, 3) + QLatin1Char('.') + d.mid(5, 3) + QLatin1Char('/')
        + d.mid(8, 4) + QLatin1Char('-') + d.mid(12);
}

QString TUtilitarios::FormatarPIS(const QString& texto) const
{
    if (EmBranco(texto))
        return QString();
    const QString d = ZerosEsquerda(Digitos(texto), 8);
    return d.left(3) + QLatin1Char('.') + d.mid(3, 5) + QLatin1Char('.') + d.mid(8, 2) + QLatin1Char('-')
        + d.mid(10, 1);
}

QString TUtilitarios::AplicarMascara(const QString& texto, const QString& tipo) const
{
    QString padrao;
    if (tipo == QLatin1String("CNPJ"))
        padrao = QStringLiteral("00.000.000/0000-00");
    else if (tipo == QLatin1String("PIS"))
        padrao = QStringLiteral("000.00000.00-0");
    else
        return texto;
    // Each "0" takes the next character of the text; a separator is written
    // where it stands, as long as characters remain to follow it.
    QString resultado;
    qsizetype proximo = 0;
    for (const QChar p : padrao) {
        if (proximo >= texto.size())
            break;
        if (p == QLatin1Char('0'))
            resultado += texto.at(proximo++);
        else
            resultado += p;
    }
    return resultado;
}

QString TUtilitarios::FormatarProtocolo(const QString& texto) const
{
    const QString codigo = texto.trimmed();
    QStringList grupos;
    for (qsizetype i = 0; i < codigo.size() && grupos.size() < 4; i += 8)
        grupos << (grupos.size() == 3 ? codigo.mid(i) : codigo.mid(i, 8));
    return grupos.join(QLatin1Char('.'));
}

void TUtilitarios::ExcluirArquivosPasta(const QString& pasta) const
{
    const QDir dir(pasta);
    if (pasta.isEmpty() || !dir.exists())
        return;
    const QFileInfoList arquivos = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& arquivo : arquivos)
        QFile::remove(arquivo.absoluteFilePath());
}

QString CodigoNumerico(qint64 valor, int largura)
{
    return valor == 0 ? QString() : QString::number(valor).rightJustified(largura, QLatin1Char('0'));
}

QString CodigoDoCampo(const QString& campo)
{
    if (CampoVazio(campo))
        return QString();
    for (const QChar c : campo)
        if (c != QLatin1Char('0'))
            return campo;
    return QString();
}

QString ConteudoCampo(const QString& campo, const QString& rotulo)
{
    if (!campo.trimmed().isEmpty())
        return campo;
    return rotulo + QLatin1Char('"') + campo + QLatin1Char('"');
}
