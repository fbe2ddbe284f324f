// ruvo-cli guias [--db PATH] --pdf OUT.pdf [--empresa TIPO:NUMERO]
//
// Writes the stored collection guides (of one employer with --empresa) to one
// PDF, one guide per page, with the same drawing as the preview and the
// printer. Prints the number of guides written. Exit 1 when there is no guide.

#include "ApoioCli.h"
#include "uRelGuiaTotalizadora.h"
#include "unDadosGuia.h"

namespace {

int Guias(const QStringList& argumentos)
{
    const TArgumentos args(argumentos, {QStringLiteral("--db"), QStringLiteral("--pdf"), QStringLiteral("--empresa")});
    if (!args.Posicionais().isEmpty())
        throw UsoInvalido{};
    const QString saida = args.Obrigatorio(QStringLiteral("--pdf"));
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
    Progresso(QStringLiteral("Preparando ") + QString::number(lista.size()) + QStringLiteral(" guias..."));
    TRelGuiaTotalizadora relatorio;
    relatorio.Carregar(lista, QStringLiteral("NU_INSCRICAO_GUIA"));
    const TDocumentoRel documento = relatorio.Preparar();
    Progresso(QStringLiteral("Gravando ") + saida + QStringLiteral("..."));
    QString erro;
    if (!GravarPdf(documento, saida, &erro)) {
        Erro(QStringLiteral("Não foi possível gravar ") + saida + QStringLiteral(": ") + erro);
        return 2;
    }
    Progresso(QString());
    Escrever(QString::number(documento.Paginas.size()) + QStringLiteral(" guias gravadas em ") + saida);
    return 0;
}

const TRegistroComando Registro(
    {"guias", "ruvo-cli guias [--db ARQUIVO.FDB] --pdf SAIDA.pdf [--empresa TIPO:NUMERO]", Guias, true});

}  // namespace
