// ruvo-cli relatorio [--db PATH] NOME [options] --pdf OUT.pdf | --xlsx OUT.xlsx |
//                    --csv OUT.csv | --imprimir [--impressora NOME] [--papel NOME] [--copias N]
//
// One listing by its menu name, with the same layout as the preview: to a
// PDF, to a spreadsheet, or to a printer through the print service. Exit 1
// when the listing has nothing to print or the print was refused.

#include <functional>
#include <memory>

#include "ApoioCli.h"
#include "SaidaRelatorio.h"
#include "base/unUtilitarios.h"
#include "registry/unTContaSaldoTrabalhador.h"
#include "reports/unDadosListagens.h"
#include "reports/unPlanilha.h"
#include "reports/unPlanilhasRelatorio.h"
#include "uRelArquivosEnviados.h"
#include "uRelCadastro.h"
#include "uRelInconsistencia.h"
#include "uRelOcorrenciaChaveIdentificacao.h"
#include "uRelSaldo.h"

namespace {

const char* const UsoRelatorio =
    "ruvo-cli relatorio [--db ARQUIVO.FDB] NOME [opções] SAÍDAS\n"
    "      NOME (item do menu Relatórios ou janela que o imprime):\n"
    "        empresa                    Cadastro > Empresa\n"
    "        trabalhador                Cadastro > Trabalhador (todas as empresas)\n"
    "        alteracao-cadastral        Cadastro > Alteração Cadastral\n"
    "        inconsistencia-folha       Inconsistência > Folha de Pagamento\n"
    "        inconsistencia-fechamento  Inconsistência > Fechamento\n"
    "        inconsistencia-saldo       Inconsistência > Arquivo de Saldo Rescisório\n"
    "        inconsistencia-guias       Inconsistência > Arquivo Guias Processadas na TIRVA\n"
    "        inconsistencia-chave       carga de Ocorrência Chave Identificação\n"
    "        ocorrencia-saldo           Ocorrência Arquivo Saldo Rescisório\n"
    "        saldo-empresa              Saldo Rescisório, página Empresa (--empresa TIPO:NUMERO;\n"
    "                                   sem ela, só planilha: os saldos de todas as empresas)\n"
    "        saldo-trabalhador          Saldo Rescisório, página Trabalhador (--empresa TIPO:NUMERO --pis PIS)\n"
    "        arquivos-enviados          Arquivos Enviados, tipos 3 e 9 (--protocolo P [--tipo 3|9])\n"
    "        solicitacao-reenvio        Arquivos Enviados, tipo 6 (--protocolo P)\n"
    "        solicitacao-saldo          Arquivos Enviados, tipo 7 (--protocolo P)\n"
    "        ocorrencia-chave           Ocorrência Chave Identificação (--arquivo IDENTIFICADOR)\n";

struct TEmpresaArg {
    QString Tipo;
    QString Numero;
};

TEmpresaArg Empresa(const TArgumentos& args)
{
    const QStringList partes = args.Obrigatorio(QStringLiteral("--empresa")).split(QLatin1Char(':'));
    if (partes.size() != 2 || (partes[0] != QLatin1String("1") && partes[0] != QLatin1String("2"))
        || !Utilitarios().EhNumerico(partes[1]))
        throw UsoInvalido{};
    return {partes[0], partes[1]};
}

// The listing loaded, or nothing when it has nothing to print.
std::unique_ptr<TRelPadrao> Montar(const QString& nome, const TArgumentos& args)
{
    if (nome == QLatin1String("empresa")) {
        auto r = std::make_unique<TRelEmpresas>();
        return r->Carregar() ? std::move(r) : nullptr;
    }
    if (nome == QLatin1String("trabalhador")) {
        auto r = std::make_unique<TRelTrabalhadores>(QList<qint64>{}, true);
        return r->Carregar(Listagem::OrdemTrabalhadores(QStringLiteral("NO_RAZAO_SOCIAL"), QStringLiteral("PIS_EMPREGADO")))
                   ? std::move(r)
                   : nullptr;
    }
    if (nome == QLatin1String("alteracao-cadastral")) {
        auto r = std::make_unique<TRelAlteracaoCadastral>();
        return r->Carregar() ? std::move(r) : nullptr;
    }
    const QList<QPair<QString, int>> inconsistencias{{QStringLiteral("inconsistencia-folha"), 1},
                                                     {QStringLiteral("inconsistencia-saldo"), 2},
                                                     {QStringLiteral("inconsistencia-chave"), 4},
                                                     {QStringLiteral("inconsistencia-guias"), 5}};
    for (const auto& [item, tipo] : inconsistencias)
        if (nome == item) {
            auto r = std::make_unique<TRelInconsistencia>(tipo);
            return r->Carregar() ? std::move(r) : nullptr;
        }
    if (nome == QLatin1String("inconsistencia-fechamento")) {
        auto r = std::make_unique<TRelInconsistenciaFechamento>();
        return r->Carregar() ? std::move(r) : nullptr;
    }
    if (nome == QLatin1String("ocorrencia-saldo")) {
        auto r = std::make_unique<TRelOcorrenciaSaldo>();
        return r->Carregar(std::nullopt) ? std::move(r) : nullptr;
    }
    if (nome == QLatin1String("saldo-empresa")) {
        const TEmpresaArg e = Empresa(args);
        auto r = std::make_unique<TRelSaldoEmpresa>();
        return r->Carregar(e.Tipo, e.Numero, QStringLiteral("NO_EMPREGADO ASC")) ? std::move(r) : nullptr;
    }
    if (nome == QLatin1String("saldo-trabalhador")) {
        const TEmpresaArg e = Empresa(args);
        const qint64 pis = args.Obrigatorio(QStringLiteral("--pis")).toLongLong();
        TContaSaldoTrabalhador conta;
        if (!conta.CarregarEmpresa(e.Tipo.toInt(), e.Numero.toLongLong()))
            return nullptr;
        for (conta.Primeiro(); !conta.FimDados(); conta.Proximo()) {
            conta.CarregarAtual();
            if (conta.PIS != pis)
                continue;
            const TUtilitarios& u = Utilitarios();
            TDadosSaldoTrabalhador d;
            d.InscricaoEmpresa = e.Numero;
            d.NomeEmpresa = QString();
            d.Saldo = QString::number(conta.SaldoRescisorio, 'f', 2);
            d.NumeroTrabalhador = QString::number(conta.NumeroEmpregadoTirva);
            d.Categoria = QString::number(conta.Categoria);
            d.Admissao = u.DataParaTexto(conta.Admissao);
            d.NomeTrabalhador = conta.NomeEmpregado;
            d.Pis = QString::number(conta.PIS);
            d.CreditoJuros = u.DataParaTexto(conta.DataCreditoJuros);
            d.NumeroEmpresa = QString::number(conta.NumeroEmpresaTirva);
            auto r = std::make_unique<TRelSaldoTrabalhador>();
            r->Definir(d);
            return r;
        }
        return nullptr;
    }
    if (nome == QLatin1String("arquivos-enviados") || nome == QLatin1String("solicitacao-reenvio")
        || nome == QLatin1String("solicitacao-saldo")) {
        TFiltroEnvio filtro;
        filtro.Protocolo = args.Valor(QStringLiteral("--protocolo"));
        if (nome == QLatin1String("arquivos-enviados")) {
            filtro.TipoArquivo = args.Tem(QStringLiteral("--tipo")) ? args.Valor(QStringLiteral("--tipo")).toInt() : 3;
            if (filtro.TipoArquivo != 3 && filtro.TipoArquivo != 9)
                throw UsoInvalido{};
            auto r = std::make_unique<TRelArquivosEnviados>();
            return r->Carregar(filtro) ? std::move(r) : nullptr;
        }
        if (nome == QLatin1String("solicitacao-reenvio")) {
            filtro.TipoArquivo = 6;
            auto r = std::make_unique<TRelArqSolicitaReenvio>();
            return r->Carregar(filtro) ? std::move(r) : nullptr;
        }
        filtro.TipoArquivo = 7;
        auto r = std::make_unique<TRelArqSolicitaSaldo>();
        return r->Carregar(filtro) ? std::move(r) : nullptr;
    }
    if (nome == QLatin1String("ocorrencia-chave")) {
        auto r = std::make_unique<TRelOcorrenciaChaveIdentificacao>();
        const QString arquivo = args.Obrigatorio(QStringLiteral("--arquivo"));
        return r->Consultar({{arquivo, 0}}, {}, true, QStringLiteral("RESP.NU_IDENTIFICADOR_ARQUIVO, EMP.NU_LINHA_ARQUIVO_EMPRESA"))
                   ? std::move(r)
                   : nullptr;
    }
    throw UsoInvalido{};
}

// The balances of every employer in one spreadsheet (there is no page of
// them all: the printed listing is one employer's).
int SaldosDasEmpresas(const TSaidasRelatorio& saidas)
{
    if (!saidas.Pdf.isEmpty() || saidas.Imprimir)
        throw UsoInvalido{};
    const TPlanilha planilha = Planilhas::SaldosDasEmpresas();
    if (planilha.QuantidadeLinhas() == 0) {
        Erro(QStringLiteral("Não há dados para gerar o relatório."));
        return 1;
    }
    int resultado = 0;
    for (const auto& [caminho, formato] : {std::pair{saidas.Xlsx, Planilha::TFormato::Xlsx},
                                           std::pair{saidas.Csv, Planilha::TFormato::Csv}}) {
        if (caminho.isEmpty())
            continue;
        QString erro;
        if (Planilha::Gravar(planilha, formato, caminho, &erro)) {
            Escrever(QString::number(planilha.QuantidadeLinhas()) + QStringLiteral(" linhas gravadas em ") + caminho);
        } else {
            Erro(QStringLiteral("Não foi possível gravar ") + caminho + QStringLiteral(": ") + erro);
            resultado = 2;
        }
    }
    return resultado;
}

int Relatorio(const QStringList& argumentos)
{
    const TArgumentos args(argumentos,
                           QStringList{QStringLiteral("--db"), QStringLiteral("--empresa"), QStringLiteral("--pis"),
                                       QStringLiteral("--protocolo"), QStringLiteral("--tipo"), QStringLiteral("--arquivo")}
                               + OpcoesSaida(),
                           ChavesSaida());
    if (args.Posicionais().size() != 1)
        throw UsoInvalido{};
    const TSaidasRelatorio saidas = LerSaidas(args);
    TConexoes conexoes(args);
    if (args.Posicionais().first() == QLatin1String("saldo-empresa") && !args.Tem(QStringLiteral("--empresa")))
        return SaldosDasEmpresas(saidas);
    std::unique_ptr<TRelPadrao> relatorio = Montar(args.Posicionais().first(), args);
    if (!relatorio) {
        Erro(QStringLiteral("Não há dados para gerar o relatório."));
        return 1;
    }
    return EmitirSaidas(*relatorio, saidas, QStringLiteral("páginas"));
}

const std::string Uso = std::string(UsoRelatorio) + UsoSaida;
const TRegistroComando Registro({"relatorio", Uso.c_str(), Relatorio, true});

}  // namespace
