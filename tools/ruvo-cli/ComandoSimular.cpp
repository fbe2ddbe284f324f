// ruvo-cli simular [--db PATH]
//
// The simulation of every participating link, as the screen's "Simulação":
// the links that fail the checks leave the movement, nothing else is stored.
// Prints the columns of `calcular`, one line per simulated link:
//   type;registration;PIS;category;admission (dd/mm/yyyy);
//   for 406, 407, 408 and 400: due date;deposit;interest;late charges;contribution;contribution charges;
//   total;error code (empty)
// Exit 0 when the simulation was shown, 1 when a rule stopped it (FE0108,
// FE0368, FE0372, FE0238), 2 on a database error.

#include "ApoioCli.h"
#include "base/unUtilitarios.h"
#include "movement/unSimulacao.h"

namespace {

QString Cabecalho()
{
    QStringList colunas = {QStringLiteral("tipo"), QStringLiteral("inscricao"), QStringLiteral("pis"),
                           QStringLiteral("categoria"), QStringLiteral("admissao")};
    for (int codigo : CodigosParcela) {
        const QString sufixo = QLatin1Char('_') + QString::number(codigo);
        for (const char* nome : {"vencimento", "deposito", "jam", "multa", "contribuicao", "multa_contribuicao"})
            colunas << QLatin1String(nome) + sufixo;
    }
    colunas << QStringLiteral("total") << QStringLiteral("erro");
    return colunas.join(QLatin1Char(';'));
}

QString Linha(const TSimulacaoVinculo& vinculo)
{
    const TUtilitarios& u = Utilitarios();
    QStringList campos = {TextoChave(vinculo.Chave)};
    for (const TParcelaCalculo& p : vinculo.Parcelas)
        campos << TextoData(p.DataDevida) << u.ValorComPonto(p.Deposito) << u.ValorComPonto(p.Jam)
               << u.ValorComPonto(p.Multa) << u.ValorComPonto(p.Contribuicao) << u.ValorComPonto(p.MultaContribuicao);
    campos << u.ValorComPonto(vinculo.Total) << QString();
    return campos.join(QLatin1Char(';'));
}

int Simular(const QStringList& argumentos)
{
    const TArgumentos args(argumentos, {QStringLiteral("--db")});
    if (!args.Posicionais().isEmpty())
        throw UsoInvalido{};
    TConexoes conexoes(args);
    const TResultadoSimulacao resultado = ::Simular(TEscopoMovimento::Todos());
    switch (resultado.Desfecho) {
    case TDesfechoSimulacao::Exibir:
        Escrever(Cabecalho());
        for (const TSimulacaoVinculo& vinculo : resultado.Vinculos)
            Escrever(Linha(vinculo));
        return 0;
    case TDesfechoSimulacao::ErroBanco:
        return 2;
    default:
        return 1;
    }
}

const TRegistroComando Registro({"simular", "ruvo-cli simular [--db ARQUIVO.FDB]", Simular});

}  // namespace
