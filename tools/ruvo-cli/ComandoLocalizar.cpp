// ruvo-cli localizar [--db PATH] (--nome TEXTO [--trabalhador [--contem]] | --cnpj N | --cei N | --pis N)
//
// The register search of "Localizar Empresa/Trabalhador": employers whose
// name holds the text (with --trabalhador, workers whose name starts with
// it, or holds it anywhere with --contem), or the registration or PIS given. Prints a header and one
// ';'-separated line per row found: kind (0 employer, 1 worker), employer
// type and number, PIS, category, admission (dd/mm/yyyy), then the texts of
// the screen's columns. Nothing found: the screen's message on standard
// error and exit 1.

#include "ApoioCli.h"
#include "base/unUtilitarios.h"
#include "business/unNegocio.h"
#include "navigation/unLocalizar.h"

using namespace Localizacao;

namespace {

int Localizar(const QStringList& argumentos)
{
    const TArgumentos args(argumentos,
                           {QStringLiteral("--db"), QStringLiteral("--nome"), QStringLiteral("--cnpj"),
                            QStringLiteral("--cei"), QStringLiteral("--pis")},
                           {QStringLiteral("--trabalhador"), QStringLiteral("--contem")});
    if (!args.Posicionais().isEmpty())
        throw UsoInvalido{};
    struct TOpcao {
        const char* Nome;
        TChave Chave;
    };
    const TOpcao opcoes[] = {{"--nome", TChave::Nome}, {"--cnpj", TChave::CNPJ}, {"--cei", TChave::CEI},
                             {"--pis", TChave::PIS}};
    const TOpcao* escolhida = nullptr;
    for (const TOpcao& opcao : opcoes) {
        if (args.Tem(QLatin1String(opcao.Nome))) {
            if (escolhida)
                throw UsoInvalido{};
            escolhida = &opcao;
        }
    }
    if (!escolhida)
        throw UsoInvalido{};
    TConexoes conexoes(args);
    const TProcurarPor procurar =
        args.Tem(QStringLiteral("--trabalhador")) ? TProcurarPor::Trabalhador : TProcurarPor::Empresa;
    const TComparacaoNome comparacao =
        args.Tem(QStringLiteral("--contem")) ? TComparacaoNome::Contem : TComparacaoNome::Inicio;
    const TPesquisa pesquisa =
        Pesquisar(escolhida->Chave, procurar, args.Valor(QLatin1String(escolhida->Nome)), comparacao);
    if (!pesquisa.Codigo.isEmpty()) {
        Utilitarios().ShowMessage(QStringLiteral("99") + pesquisa.Codigo, TTipoMensagem::Informacao,
                                  TBotoes{TBotao::OK}, TBotao::OK);
        return pesquisa.Codigo == CodigoErroBanco ? 2 : 1;
    }
    Escrever(QStringLiteral("tipo;tipo_inscricao;inscricao;pis;categoria;admissao;")
             + Colunas(RegraConteudo(escolhida->Chave, procurar).ProcurarPor).join(QLatin1Char(';')));
    for (const TLinha& linha : pesquisa.Linhas) {
        const ResultadoLocalizar& r = linha.Resultado;
        QStringList campos{QString::number(r.Tipo),     QString::number(r.TipoInscricao),
                           QString::number(r.Inscricao), QString::number(r.PIS),
                           QString::number(r.Categoria), TextoData(r.DataAdmissao)};
        Escrever((campos + linha.Textos).join(QLatin1Char(';')));
    }
    return 0;
}

const TRegistroComando Registro(
    {"localizar",
     "ruvo-cli localizar [--db ARQUIVO.FDB] (--nome TEXTO [--trabalhador [--contem]] | --cnpj N | --cei N | --pis N)",
     Localizar});

}  // namespace
