// ruvo-cli desmarcar --db PATH [--empresa TIPO:NUMERO | --vinculo TIPO:NUMERO:PIS:CATEGORIA:dd/mm/yyyy]
// ruvo-cli retirar --db PATH [--empresa TIPO:NUMERO | --vinculo ...] [--confirmo]
//
// "Desmarcar Participação" and "Retirar Fechamento" of the main window, over
// the links of the scope (every link when none is given). desmarcar takes
// participating links out of the movement. retirar removes a closing: its
// question names the files already at the bank and what is erased (results,
// balance complements typed or loaded, registration changes); it is printed,
// and only --confirmo answers it Yes, so that without it the command shows
// what a removal would erase and changes nothing. One line per changed link:
//   desmarcado;type;registration;PIS;category;admission
//   retirado;type;registration;PIS;category;admission
// Exit 0 when done, 1 when refused (nothing to change, or not confirmed),
// 2 on a database error.

#include "ApoioCli.h"
#include "movement/unParticipacao.h"

namespace {

int Saida(const TResultadoParticipacao& resultado, const QString& rotulo)
{
    for (const TChaveVinculo& chave : resultado.Alterados)
        Escrever(rotulo + QLatin1Char(';') + TextoChave(chave));
    switch (resultado.Situacao) {
    case TSituacaoComando::Concluido:
        return resultado.Alterados.isEmpty() ? 1 : 0;
    case TSituacaoComando::ErroBanco:
        return 2;
    default:
        return 1;
    }
}

int Desmarcar(const QStringList& argumentos)
{
    const TArgumentos args(argumentos, {QStringLiteral("--db"), QStringLiteral("--empresa"), QStringLiteral("--vinculo")}, {});
    const TEscopoMovimento escopo = LerEscopo(args);
    TConexoes conexoes(args);
    TRespostasCli respostas;
    return Saida(TParticipacao().Desmarcar(escopo), QStringLiteral("desmarcado"));
}

int Retirar(const QStringList& argumentos)
{
    const TArgumentos args(argumentos, {QStringLiteral("--db"), QStringLiteral("--empresa"), QStringLiteral("--vinculo")},
                           {QStringLiteral("--confirmo")});
    const TEscopoMovimento escopo = LerEscopo(args);
    TConexoes conexoes(args);
    TRespostasCli respostas;
    respostas->ResponderSemCodigo(args.Tem(QStringLiteral("--confirmo")) ? TBotao::Sim : TBotao::Nao);
    return Saida(TParticipacao().Retirar(escopo), QStringLiteral("retirado"));
}

const TRegistroComando RegistroDesmarcar(
    {"desmarcar",
     "ruvo-cli desmarcar [--db ARQUIVO.FDB] [--empresa TIPO:NUMERO | --vinculo TIPO:NUMERO:PIS:CATEGORIA:dd/mm/aaaa]",
     Desmarcar});
const TRegistroComando RegistroRetirar(
    {"retirar",
     "ruvo-cli retirar [--db ARQUIVO.FDB] [--empresa TIPO:NUMERO | --vinculo TIPO:NUMERO:PIS:CATEGORIA:dd/mm/aaaa] "
     "[--confirmo]",
     Retirar});

}  // namespace
