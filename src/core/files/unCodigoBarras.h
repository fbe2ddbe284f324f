#pragma once
// The bar code of a company's collection guide (44 digits), composed when the
// termination file closes the company, and its digitable line (48 digits: four
// blocks of 11 digits, each followed by its modulo-11 check digit), which is
// the key of the guide tables and of the company's send row.

#include <QDate>
#include <QDateTime>
#include <QString>

#include "base/unDatas.h"

class TDBUtils;

// The moment that goes into a bar code's free field: a day and the seconds
// counted from that day's midnight (more than 86399 only when a run allocated
// past the end of the day).
struct TMomentoCodigoBarras {
    QDate Dia;
    int Segundos = 0;
};

// "858" + check digit + value (centavos, 11 digits) + "0239" + payment date
// (yyyymmdd) + free field (day of the year, last digit of the year, seconds
// with 5 digits, characters 2 to 8 of the inscription written with 14 digits,
// "1"). The check digit is the modulo-11 digit of the other 43.
QString MontarCodigoBarras(qint64 valorCentavos, TDateTime pagamento, const TMomentoCodigoBarras& momento,
                           qint64 inscricao);

// The 48-digit digitable line of a 44-digit bar code; empty when the code is
// not exactly 44 digits.
QString LinhaDigitavel(const QString& codigoBarras);
// The four check digits of the digitable line (empty for an invalid code).
QString DigitosLinhaDigitavel(const QString& codigoBarras);
// The bar code of a digitable line (the four blocks without their check digits);
// empty when the line is not 48 digits.
QString CodigoBarrasDaLinha(const QString& linhaDigitavel);

// Gives each company of a closing the seconds of its free field. Two
// companies whose inscriptions share digits 2 to 8 must never share them, so
// every allocation is later than the one before, also across runs: the last
// one is kept in a database generator, which a rolled-back run does not undo
// (the bank may already hold that run's codes).
class TAlocadorSegundos {
public:
    explicit TAlocadorSegundos(TDBUtils& conexao);

    // Creates the generator in a database built before it existed. Run outside
    // the closing's transaction (its own statement commits by itself).
    static void Preparar(TDBUtils& conexao);

    // The current second, or the second after the last allocated when that
    // one is not earlier.
    TMomentoCodigoBarras Proximo(const QDateTime& agora);

private:
    TDBUtils& m_conexao;
};
