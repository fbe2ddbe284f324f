#include "ChavesTeste.h"

#include "base/unWindows1252.h"

namespace ChavesTeste {

QString Registro(const QList<QPair<int, QString>>& campos, int numero)
{
    QString linha(495, QLatin1Char(' '));
    for (const auto& [posicao, texto] : campos)
        linha.replace(posicao - 1, texto.size(), texto);
    return linha + QString::number(numero).rightJustified(5, QLatin1Char('0'));
}

QString Trocar(QString linha, int posicao, const QString& texto)
{
    return linha.replace(posicao - 1, texto.size(), texto);
}

QString Cabecalho(const QString& identificacao)
{
    return Registro({{1, "00"}, {3, "1"}, {4, "11222333000181"}, {18, "ESCRITORIO CONTABIL LTDA"},
                     {48, identificacao}, {68, "1"}, {150, "1"}, {151, "0000"}, {155, "ARQUIVO PROCESSADO"},
                     {405, "PARTE FINAL"}},
                    1);
}

QString Empresa(int numero)
{
    // Positions 63-72 are not the name: the name stops at 62.
    return Registro({{1, "10"}, {18, "1"}, {19, "12345678000195"}, {33, "ALFA COMERCIO E SERVICOS LTDA "},
                     {63, "XXXXXXXXXX"}, {73, "12345678000195"}, {87, "00000000000000007"}, {151, "0000"},
                     {155, "GUIA PROCESSADA"}},
                    numero);
}

QString Trabalhador(int numero, const QString& pis, const QString& nome, const QString& chave, const QString& mensagem)
{
    // The name (54-93) is followed at once by the worker's number at the bank.
    return Registro({{1, "40"}, {18, "1"}, {19, "12345678000195"}, {33, pis}, {44, "20100301"}, {52, "01"},
                     {54, nome.leftJustified(40, QLatin1Char(' '))}, {94, "00987654321"}, {105, "I1"},
                     {107, "20150302"}, {115, "01"}, {118, "N"}, {119, chave}, {142, "20150405"}, {151, "01"},
                     {153, mensagem}, {157, "CHAVE"}, {407, "LIBERADA"}},
                    numero);
}

QStringList Valido(const QString& identificacao)
{
    return {Cabecalho(identificacao), Empresa(2),
            Trabalhador(3, QStringLiteral("12345678919"), QStringLiteral("MARIA DA AJUDA SILVA"),
                        QStringLiteral("01123456789192010030147")),
            Trabalhador(4, QStringLiteral("17098765439"), QStringLiteral("JOSE DOS SANTOS PEREIRA DE ALBUQUERQUE"),
                        QString(), QStringLiteral("0101"))};
}

QByteArray Bytes(const QStringList& linhas)
{
    QByteArray bytes;
    for (const QString& linha : linhas)
        bytes += Windows1252::Codificar(linha) + "\r\n";
    return bytes;
}

}  // namespace ChavesTeste
