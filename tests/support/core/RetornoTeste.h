#pragma once
// The road past a closing, for tests: the closing of the open movement through
// the stand-in, as a screen runs it, and the stand-in's answer to what it sent.

#include <QDate>
#include <QStringList>

class BancoTeste;
class TComponenteLocal;

namespace RetornoTeste {

// The register's rules refuse the shared fixture's accented city; the bank's
// answer is held to them, so the tests of the answer use the plain spelling.
void ConformarAsRegras(BancoTeste& banco);
// Closes the open movement (declaration given) and returns the lines the
// bank received; empty when the closing did not succeed.
QStringList FecharPeloBanco(TComponenteLocal& caixa);
// The bank's processed-guides answer: bank 237, agency 01234, processed on
// the given date.
QStringList Responder(const QStringList& enviadas, const QDate& processamento = QDate(2015, 3, 9));

}  // namespace RetornoTeste
