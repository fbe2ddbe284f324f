#pragma once
// The road past a closing, for tests: the closing of the open movement through
// the stand-in, as a screen runs it, and the stand-in's answer to what it sent.

#include <QDate>
#include <QStringList>

class BancoTeste;
class TComponenteLocal;
enum class TDesfechoFechamento;
namespace Movimento {
class Dados;
}

namespace RetornoTeste {

// The register's rules refuse the shared fixture's accented city; the bank's
// answer is held to them, so the tests of the answer use the plain spelling.
void ConformarAsRegras(BancoTeste& banco);
// The register the road's tests close: the responsible party, the employer
// ALFA held to the rules above, two of its links (the second worker named
// `nomeSegundo`) and the open collection.
void DoisVinculosEmMovimento(BancoTeste& banco, Movimento::Dados& dados,
                             const QString& nomeSegundo = QStringLiteral("MARIA DA AJUDA SILVA"));
// The register the command-line road starts from: the responsible party, the
// employer ALFA held to the rules above, two of its links outside the movement
// (the second worker named `nomeSegundo`) and the pro-rata index of the
// payment 06/03/2015, which ruvo-cli abrir then opens.
void DoisVinculosForaDoMovimento(BancoTeste& banco, Movimento::Dados& dados,
                                 const QString& nomeSegundo = QStringLiteral("MARIA DA AJUDA SILVA"));
// How many links are in that movement state.
qint64 VinculosEmEstado(BancoTeste& banco, int estado);
// What a command-line tool of the build printed and answered.
struct TSaida {
    int Codigo = -1;  // -1 when it did not end normally
    QStringList Linhas;
    QString Erros;
};
// Runs a tool of the build (ruvo-cli, ruvo-banco) with the test's
// connections closed meanwhile, so that the tool can open the file.
TSaida RodarFerramenta(BancoTeste& banco, const char* programa, const QStringList& argumentos);
// Closes the open movement as a screen runs it: declaration given, the job on
// the worker, its end handling back on this thread.
TDesfechoFechamento FecharComoATela();
// The same closing; the lines the bank received, empty when the closing did
// not succeed.
QStringList FecharPeloBanco(TComponenteLocal& caixa);
// The bank's processed-guides answer: bank 237, agency 01234, processed on
// the given date.
QStringList Responder(const QStringList& enviadas, const QDate& processamento = QDate(2015, 3, 9));

}  // namespace RetornoTeste
