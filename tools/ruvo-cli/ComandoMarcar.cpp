// ruvo-cli marcar [--db PATH] [--empresa TIPO:NUMERO | --vinculo TIPO:NUMERO:PIS:CATEGORIA:dd/mm/yyyy] [--nao]
//
// Marks the links of the scope (every link when none is given) as taking part
// in the open movement, with the checks of the screen. The questions asked
// before marking are answered Yes, or No with --nao. Prints one line per link:
//   marcado;type;registration;PIS;category;admission
//   falha;type;registration;PIS;category;admission;worker name;codes (comma-separated)
// Exit 0 when every link of the scope went in, 1 when some did not or a rule
// refused the command, 2 on a database error.

#include "ApoioCli.h"
#include "movement/unParticipacao.h"

namespace {

int Marcar(const QStringList& argumentos)
{
    const TArgumentos args(argumentos, {QStringLiteral("--db"), QStringLiteral("--empresa"), QStringLiteral("--vinculo")},
                           {QStringLiteral("--nao")});
    const TEscopoMovimento escopo = LerEscopo(args);
    TConexoes conexoes(args);

    TRespostasCli respostas;
    const TBotao resposta = args.Tem(QStringLiteral("--nao")) ? TBotao::Nao : TBotao::Sim;
    for (const char* codigo : {"FE0415", "FE0416", "FE0417", "FE0418", "FE0435"})
        respostas->Responder(QString::fromLatin1(codigo), resposta);
    // The failures are printed below; the report is not asked for.
    respostas->Responder(QStringLiteral("FE0224"), TBotao::Nao);

    TParticipacao participacao;
    const TResultadoParticipacao resultado = participacao.Marcar(escopo);
    for (const TChaveVinculo& chave : resultado.Alterados)
        Escrever(QStringLiteral("marcado;") + TextoChave(chave));
    for (const TFalhaVinculo& falha : resultado.Falhas)
        Escrever(QStringLiteral("falha;") + TextoChave(falha.Chave) + QLatin1Char(';') + falha.Nome + QLatin1Char(';')
                 + falha.Codigos.join(QLatin1Char(',')));
    switch (resultado.Situacao) {
    case TSituacaoComando::Concluido:
        return resultado.Falhas.isEmpty() ? 0 : 1;
    case TSituacaoComando::ErroBanco:
        return 2;
    default:
        return 1;
    }
}

const TRegistroComando Registro(
    {"marcar",
     "ruvo-cli marcar [--db ARQUIVO.FDB] [--empresa TIPO:NUMERO | --vinculo TIPO:NUMERO:PIS:CATEGORIA:dd/mm/aaaa] [--nao]",
     Marcar});

}  // namespace
