// ruvo-cli solicitar-saldo [[--db ARQUIVO.FDB]] [--pasta-banco PASTA] [--empresa TIPO:NUMERO]...
//
// Asks the bank for the FGTS balances of every link with termination
// information of the given employers (of every employer when none is given),
// as "Solicitar" of the balance request screen does: the request file is
// sent as "GES" (to the mailbox of --pasta-banco when given) and its protocol
// recorded. Prints "protocolo;empresas;vinculos"
// and exits 0 when the bank accepted it; 1 when it was refused or there was
// nothing to ask for.

#include <QSet>

#include "ApoioCli.h"
#include "files/balance/unSolicitacaoSaldoRecisorio.h"

namespace {

int SolicitarSaldo(const QStringList& argumentos)
{
    // --empresa may repeat: read every occurrence.
    QList<QPair<int, qint64>> empresas;
    QStringList resto;
    for (int i = 0; i < argumentos.size(); ++i) {
        if (argumentos[i] == QLatin1String("--empresa")) {
            if (i + 1 >= argumentos.size())
                throw UsoInvalido{};
            empresas << LerEmpresa(argumentos[++i]);
        } else {
            resto << argumentos[i];
        }
    }
    const TArgumentos args(resto, {QStringLiteral("--db"), QStringLiteral("--pasta-banco")});
    if (!args.Posicionais().isEmpty())
        throw UsoInvalido{};
    TConexoes conexoes(args);
    TRespostasCli respostas;
    TCanalCli canal(args);
    const TArrRegRegistro indice = TSolicitacaoSaldoRecisorio::IndiceEmpresas(empresas);
    if (indice.isEmpty()) {
        Erro(QStringLiteral("Nenhum vínculo com informações de rescisão para solicitar saldo."));
        return 1;
    }
    TSolicitacaoSaldoRecisorio solicitacao;
    if (!solicitacao.Solicitar(indice))
        return 1;
    QSet<QString> chavesEmpresas;
    for (const TRegRegistro& r : indice)
        chavesEmpresas.insert(r.TipoInscricao + QLatin1Char(':') + r.Inscricao);
    Escrever(QStringLiteral("protocolo;empresas;vinculos"));
    Escrever(QStringLiteral("%1;%2;%3").arg(solicitacao.ProtocoloEnviado).arg(chavesEmpresas.size()).arg(indice.size()));
    return 0;
}

const TRegistroComando Registro({"solicitar-saldo",
                                 "ruvo-cli solicitar-saldo [--db ARQUIVO.FDB] [--pasta-banco PASTA] [--empresa TIPO:NUMERO]...",
                                 SolicitarSaldo});

}  // namespace
