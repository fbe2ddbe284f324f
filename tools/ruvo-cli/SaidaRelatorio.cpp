#include "SaidaRelatorio.h"
#include <cmath>

#include "ApoioCli.h"
#include "reports/unPlanilha.h"
#include "uImpressao.h"
#include "uPreferenciasImpressao.h"
#include "uRelatorio.h"

QStringList OpcoesSaida()
{
    return {QStringLiteral("--pdf"), QStringLiteral("--xlsx"), QStringLiteral("--csv"), QStringLiteral("--impressora"),
            QStringLiteral("--papel"), QStringLiteral("--copias")};
}

QStringList ChavesSaida()
{
    return {QStringLiteral("--imprimir")};
}

const char* const UsoSaida =
    "      Saídas (ao menos uma):\n"
    "        --pdf ARQUIVO.pdf          as páginas, como a visualização as exporta\n"
    "        --xlsx ARQUIVO.xlsx        planilha (valores, datas e identificadores com seus tipos)\n"
    "        --csv ARQUIVO.csv          planilha em texto (\";\", vírgula decimal, UTF-8)\n"
    "        --imprimir                 imprime pelo serviço de impressão (CUPS), com\n"
    "          [--impressora NOME] [--papel A4|Letter|Legal|...] [--copias N]\n"
    "          (sem elas, o que foi escolhido por último para este relatório, ou o padrão)";

TSaidasRelatorio LerSaidas(const TArgumentos& args)
{
    TSaidasRelatorio s;
    s.Pdf = args.Valor(QStringLiteral("--pdf"));
    s.Xlsx = args.Valor(QStringLiteral("--xlsx"));
    s.Csv = args.Valor(QStringLiteral("--csv"));
    s.Imprimir = args.Tem(QStringLiteral("--imprimir"));
    s.Impressora = args.Valor(QStringLiteral("--impressora"));
    s.Papel = args.Valor(QStringLiteral("--papel"));
    if (args.Tem(QStringLiteral("--copias"))) {
        bool ok = false;
        s.Copias = args.Valor(QStringLiteral("--copias")).toInt(&ok);
        if (!ok || s.Copias < 1 || s.Copias > 999)
            throw UsoInvalido{};
    }
    const bool opcoesImpressao = args.Tem(QStringLiteral("--impressora")) || args.Tem(QStringLiteral("--papel"))
                                 || args.Tem(QStringLiteral("--copias"));
    if ((opcoesImpressao && !s.Imprimir) || (s.Pdf.isEmpty() && s.Xlsx.isEmpty() && s.Csv.isEmpty() && !s.Imprimir))
        throw UsoInvalido{};
    return s;
}

namespace {

int GravarPlanilha(TRelatorio& relatorio, const QString& caminho, Planilha::TFormato formato)
{
    const std::optional<TPlanilha> planilha = relatorio.Planilha();
    if (!planilha) {
        Erro(QStringLiteral("Este relatório não tem planilha."));
        return 2;
    }
    QString erro;
    if (!Planilha::Gravar(*planilha, formato, caminho, &erro)) {
        Erro(QStringLiteral("Não foi possível gravar ") + caminho + QStringLiteral(": ") + erro);
        return 2;
    }
    Escrever(QString::number(planilha->QuantidadeLinhas()) + QStringLiteral(" linhas gravadas em ") + caminho);
    return 0;
}

}  // namespace

int EmitirSaidas(TRelatorio& relatorio, const TSaidasRelatorio& saidas, const QString& unidade)
{
    int resultado = 0;
    TDocumentoRel documento;
    if (!saidas.Pdf.isEmpty() || saidas.Imprimir) {
        Progresso(QStringLiteral("Preparando as páginas..."));
        documento = relatorio.Preparar();
    }
    if (!saidas.Pdf.isEmpty()) {
        Progresso(QStringLiteral("Gravando ") + saidas.Pdf + QStringLiteral("..."));
        QString erro;
        if (GravarPdf(documento, saidas.Pdf, &erro))
            Escrever(QString::number(documento.Paginas.size()) + QLatin1Char(' ') + unidade
                     + QStringLiteral(" gravadas em ") + saidas.Pdf);
        else {
            Erro(QStringLiteral("Não foi possível gravar ") + saidas.Pdf + QStringLiteral(": ") + erro);
            resultado = 2;
        }
    }
    if (!saidas.Xlsx.isEmpty())
        resultado = std::max(resultado, GravarPlanilha(relatorio, saidas.Xlsx, Planilha::TFormato::Xlsx));
    if (!saidas.Csv.isEmpty())
        resultado = std::max(resultado, GravarPlanilha(relatorio, saidas.Csv, Planilha::TFormato::Csv));
    if (saidas.Imprimir) {
        const TPreferenciaImpressao escolhida = PreferenciasImpressao::Ler(relatorio.Nome());
        Impressao::TPedido pedido;
        pedido.Impressora = saidas.Impressora.isEmpty() ? escolhida.Impressora : saidas.Impressora;
        pedido.Papel = saidas.Papel.isEmpty() && saidas.Impressora.isEmpty() ? escolhida.Papel : saidas.Papel;
        pedido.Copias = saidas.Copias > 0 ? saidas.Copias : escolhida.Copias;
        Progresso(QStringLiteral("Imprimindo..."));
        const Impressao::TResultado r = Impressao::Imprimir(documento, pedido);
        Progresso(QString());
        if (!r.Impresso) {
            Erro(Impressao::TextoFalha(r.Falha));
            return std::max(resultado, 1);
        }
        Escrever(QStringLiteral("impresso: impressora ") + r.Impressora.Nome + QStringLiteral(", papel ")
                 + r.Impressora.Papel.Legenda + QStringLiteral(" a ")
                 + QString::number(std::lround(r.Encaixe.Escala * 100)) + QStringLiteral(" %, ")
                 + QString::number(r.Paginas) + QStringLiteral(" página(s), ") + QString::number(pedido.Copias)
                 + QStringLiteral(" cópia(s), trabalho ") + QString::number(r.Trabalho));
    }
    Progresso(QString());
    return resultado;
}
