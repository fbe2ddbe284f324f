#pragma once
// Guides written straight into a test database, as the closing and the
// processed-guides import store them: headers in SFGTBG08_GUIA_TOTALIZADORA,
// details in SFGTBG09_GUIA_INDIVIDUAL, keyed by the 48-digit digitable line.

#include <QString>

#include "persistence/unTDBUtils.h"

namespace GuiasTeste {

// A 44-digit bar code: "858", its check digit, the value in centavos (11
// digits), "0239", the date "yyyymmdd" and the 17-digit free field.
QString CodigoBarras(qint64 centavos, const QString& data, const QString& livre);
// The digitable line: four blocks of 11 digits, each followed by its modulo-11 digit.
QString LinhaDigitavel(const QString& codigo);

struct TCabecalho {
    TCabecalho(QString linha, int tipo, qint64 inscricao, QString nome)
        : Linha(std::move(linha)), Tipo(tipo), Inscricao(inscricao), Nome(std::move(nome))
    {
    }
    QString Linha;
    int Tipo = 1;
    qint64 Inscricao = 0;
    QString Nome;
    QString Recolhimento = QStringLiteral("2024-05-20");  // 'yyyy-mm-dd' or empty
    QString Quitacao;                                      // empty: not paid
    QString Processamento;                                 // empty: informative guide
    int Banco = 0;
    int Agencia = 0;
};
void Cabecalho(TDBUtils& banco, const TCabecalho& guia);

struct TDetalhe {
    QString Linha;
    qint64 PIS = 0;
    QString Admissao = QStringLiteral("2020-01-02");
    int Categoria = 1;
    QString Nome;
    double Deposito = 0;  // each of the four deposits
    double Jam = 0;       // each of the four interest amounts
    double Multa = 0;     // each late fine
    double Contribuicao = 0;
    QString Ctps = QStringLiteral("1234");
    qint64 Tomador = 0;
};
void Detalhe(TDBUtils& banco, const TDetalhe& detalhe);

// A guide of 1.00 due 20/05/2024, paid on the 21st and processed on the 22nd,
// of one employer with the one detail given (its line is filled in): the
// guide's digitable line.
QString GuiaPaga(TDBUtils& banco, const QString& livre, int tipo, qint64 inscricao, const QString& empresa,
                 TDetalhe detalhe);

}  // namespace GuiasTeste
