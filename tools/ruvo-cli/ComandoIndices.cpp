// ruvo-cli indices [--db PATH] ARQUIVO.zip
//
// Loads a new index edition from the fund's archive, as "Ferramentas" >
// "Carga" > "Índices do FGTS" does: the same file-name rule as the screen's
// dialog ("IndicesRUVO.zip", or "IND_RUVO.ZIP" in any case), the same checks
// and the same single transaction. Prints the outcome message and, on
// success, the loaded edition date; progress goes to standard error.
//
// Exit 0 when imported, 1 when the archive was refused (TI0192, or a name the
// screen would not accept), 2 on usage, database or scratch-folder errors.

#include <QFileInfo>
#include <QTemporaryDir>

#include "ApoioCli.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "files/indices/unImportacaoIndices.h"

namespace {

int Importar(const QStringList& argumentos)
{
    const TArgumentos args(argumentos, {QStringLiteral("--db")});
    if (args.Posicionais().size() != 1)
        throw UsoInvalido{};
    const QString arquivo = args.Posicionais().first();
    if (!NomeArquivoIndiceAceito(arquivo)) {
        Erro(QStringLiteral("Arquivo de índices não aceito (deve existir e se chamar IndicesRUVO.zip ou IND_RUVO.ZIP): ")
             + arquivo);
        return 1;
    }
    TConexoes conexoes(args);

    // The entries are extracted into a folder of this run, never beside the tool.
    QTemporaryDir pasta;
    if (!pasta.isValid()) {
        Erro(QStringLiteral("Não foi possível criar a pasta temporária."));
        return 2;
    }
    TImportacaoIndices importacao;
    importacao.PastaTrabalho = pasta.path();
    importacao.Progresso = [](const QString& etapa, int atual, int total) {
        Progresso(total > 0 ? QStringLiteral("%1 (%2 de %3)").arg(etapa).arg(atual).arg(total) : etapa);
    };
    const QString codigo = importacao.Importar(arquivo);
    Progresso(QString());

    TTipoMensagem tipo = TTipoMensagem::Informacao;
    const QString texto = Utilitarios().TextoMensagem(importacao.MensagemResultado(), {}, tipo);
    if (codigo == QLatin1String(IndicesImportados)) {
        Escrever(texto);
        Escrever(QStringLiteral("Edital: ") + TextoData(Sistema::DataEdital));
        return 0;
    }
    Erro(texto + (importacao.Detalhe.isEmpty() ? QString() : QStringLiteral(" (") + importacao.Detalhe + QLatin1Char(')')));
    return codigo == QLatin1String(ImportacaoIndicesFalhou) ? 1 : 2;
}

const TRegistroComando Registro({"indices", "ruvo-cli indices [--db ARQUIVO.FDB] IndicesRUVO.zip", Importar});

}  // namespace
