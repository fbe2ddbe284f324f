// ruvo-cli instituicoes [[--db ARQUIVO.FDB]] [--url URL] [--pasta PASTA] [--tempo-limite MS]
//
// Brings the consignee-institution table up to date from the bank's web
// server, as "Ferramentas" > "Carga" > "Instituição Consignatária" does: the
// same download, the same reading of the list and the same single
// transaction. The list's address comes from --url, or else from
// confServer.txt in PASTA (the tool's own folder by default), which also
// keeps the local copy of the list. Prints "incluidas;alteradas;recusadas".
//
// Exit 0 when loaded, 1 when there was no list to load (no configuration,
// no connection, no answer, an answer that is no list), 2 on usage or
// database errors.

#include <QUrl>

#include "ApoioCli.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "files/consignees/unInstituicaoConsignataria.h"

namespace {

int Atualizar(const QStringList& argumentos)
{
    const TArgumentos args(argumentos, {QStringLiteral("--db"), QStringLiteral("--url"), QStringLiteral("--pasta"),
                                        QStringLiteral("--tempo-limite")});
    if (!args.Posicionais().isEmpty())
        throw UsoInvalido{};
    const QUrl endereco(args.Valor(QStringLiteral("--url")));
    if (args.Tem(QStringLiteral("--url")) && endereco.isEmpty())
        throw UsoInvalido{};
    int tempoLimite = TempoLimiteInstituicoesMs;
    if (args.Tem(QStringLiteral("--tempo-limite"))) {
        bool numero = false;
        tempoLimite = args.Valor(QStringLiteral("--tempo-limite")).toInt(&numero);
        if (!numero || tempoLimite <= 0)
            throw UsoInvalido{};
    }
    TConexoes conexoes(args);

    TAtualizacaoInstituicoes atualizacao;
    atualizacao.Endereco = endereco;
    if (args.Tem(QStringLiteral("--pasta")))
        atualizacao.PastaPrograma = args.Valor(QStringLiteral("--pasta"));
    atualizacao.TempoLimiteMs = tempoLimite;
    atualizacao.Progresso = [](int progresso, const QString& situacao) {
        Progresso(situacao.isEmpty() ? QString() : QStringLiteral("%1% %2").arg(progresso).arg(situacao));
    };
    const QString codigo = atualizacao.Executar();
    Progresso(QString());

    TTipoMensagem tipo = TTipoMensagem::Informacao;
    if (codigo == QLatin1String(InstituicoesAtualizadas)) {
        Escrever(QStringLiteral("incluidas;alteradas;recusadas"));
        Escrever(QStringLiteral("%1;%2;%3")
                     .arg(atualizacao.Carga.Incluidas)
                     .arg(atualizacao.Carga.Alteradas)
                     .arg(atualizacao.Carga.LinhasRecusadas));
        if (!atualizacao.Detalhe.isEmpty())
            Erro(atualizacao.Detalhe);
        return 0;
    }
    Erro(Utilitarios().TextoMensagem(codigo, {}, tipo) + QStringLiteral(" (") + atualizacao.Detalhe + QLatin1Char(')'));
    return codigo == QLatin1String(ErroGravarInstituicoes) ? 2 : 1;
}

const TRegistroComando Registro(
    {"instituicoes", "ruvo-cli instituicoes [--db ARQUIVO.FDB] [--url URL] [--pasta PASTA] [--tempo-limite MS]",
     Atualizar});

}  // namespace
