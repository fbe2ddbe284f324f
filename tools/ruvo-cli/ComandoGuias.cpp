// ruvo-cli guias [--db PATH] [--empresa TIPO:NUMERO] --pdf OUT.pdf | --xlsx OUT.xlsx |
//               --csv OUT.csv | --imprimir [--impressora NOME] [--papel NOME] [--copias N]
//
// The stored collection guides (of one employer with --empresa), one guide
// per page, with the same drawing as the preview: to a PDF, to a spreadsheet
// (one row per guide), or to a printer through the print service. Exit 1
// when there is no guide or the print was refused.

#include "ApoioCli.h"
#include "SaidaRelatorio.h"
#include "reports/unDadosGuia.h"
#include "uRelGuiaTotalizadora.h"

namespace {

int Guias(const QStringList& argumentos)
{
    const TArgumentos args(argumentos, QStringList{QStringLiteral("--db"), QStringLiteral("--empresa")} + OpcoesSaida(),
                           ChavesSaida());
    if (!args.Posicionais().isEmpty())
        throw UsoInvalido{};
    const TSaidasRelatorio saidas = LerSaidas(args);
    int tipo = 0;
    qint64 inscricao = 0;
    if (args.Tem(QStringLiteral("--empresa"))) {
        const QStringList partes = args.Valor(QStringLiteral("--empresa")).split(QLatin1Char(':'));
        bool tipoOk = false;
        bool numeroOk = false;
        if (partes.size() == 2) {
            tipo = partes[0].toInt(&tipoOk);
            inscricao = partes[1].toLongLong(&numeroOk);
        }
        if (!tipoOk || !numeroOk || (tipo != 1 && tipo != 2))
            throw UsoInvalido{};
    }
    TConexoes conexoes(args);
    const TListaDadoEmpresa lista = Guia::ListaGuias(tipo, inscricao);
    if (lista.isEmpty()) {
        Erro(QStringLiteral("Não há guias para imprimir."));
        return 1;
    }
    TRelGuiaTotalizadora relatorio;
    relatorio.Carregar(lista, QStringLiteral("NU_INSCRICAO_GUIA"));
    return EmitirSaidas(relatorio, saidas, QStringLiteral("guias"));
}

const std::string UsoGuias = std::string("ruvo-cli guias [--db ARQUIVO.FDB] [--empresa TIPO:NUMERO] SAÍDAS\n") + UsoSaida;
const TRegistroComando Registro({"guias", UsoGuias.c_str(), Guias, true});

}  // namespace
