// ruvo-cli carregar-chaves [--db PATH] [--pasta-banco DIR | --offline | ARQUIVO]
//
// Loads the identification-key occurrence files waiting in the bank's
// mailbox, as Importar of the window "Arquivo de Ocorrência Chave de
// Identificação" does: fetch (a copy is kept under DALK/RECEBIDOS/), check
// and store, then removal from the mailbox when stored. With ARQUIVO, loads a
// file on disk instead (a kept copy). Prints per file:
//   arquivo: <name>   identificador: <N>   empresas: <N>   trabalhadores: <N>
// or, when the file was refused, one line per finding:
//   inconsistencia;<code>;<line>;<record>;<content>;<message>
// Exit 0 when every file was stored (or none waited), 1 when a file was
// refused, 2 on a usage, mailbox or database error.

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "ApoioCli.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "files/keys/unArqOcorrenciaChaveIdentificacao.h"
#include "files/worker/UThread.h"
#include "movement/unArquivosDisponiveis.h"
#include "persistence/unTDBUtils.h"

namespace {

namespace AD = ArquivosDisponiveis;

// Runs the reader on the worker, as the progress window does; true when stored.
bool Carregar(const QString& nome, const QByteArray& conteudo, const QDate& geracao)
{
    TProgressoCompartilhado progresso;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&progresso] {
        Progresso(QStringLiteral("Importação de Arquivo Chave Identificação: %1/%2")
                      .arg(progresso.Posicao())
                      .arg(progresso.Maximo()));
    });
    relogio.start(200);
    int identificador = 0;
    int empresas = 0;
    int trabalhadores = 0;
    QString codigoArquivo;
    const TResultadoExecucao resultado = ExecutarEAguardar(
        TModoExecucao::ChaveIdentificacao, AD::Leitor(AD::ChaveIdentificacao, conteudo, geracao), progresso,
        [&](TTrabalhoArquivo& t, TResultadoExecucao&) {
            const TArqChaveIdentificacao& arquivo = static_cast<TTrabalhoChaveIdentificacao&>(t).Arquivo();
            identificador = arquivo.IdentificadorGravado;
            empresas = arquivo.EmpresasGravadas;
            trabalhadores = arquivo.TrabalhadoresGravados;
            codigoArquivo = arquivo.CodigoMensagem;
        });
    relogio.stop();
    Progresso(QString());
    if (resultado.Sucesso) {
        Escrever(QStringLiteral("arquivo: %1   identificador: %2   empresas: %3   trabalhadores: %4")
                     .arg(nome)
                     .arg(identificador)
                     .arg(empresas)
                     .arg(trabalhadores));
        return true;
    }
    Escrever(QStringLiteral("arquivo: %1   recusado (%2)").arg(nome, resultado.CodigoResultado));
    EscreverInconsistencias(4);
    // The reader's own code says why (a database failure, a size); the run's is generic.
    ErroRecusa(nome, codigoArquivo.isEmpty() ? resultado.CodigoResultado : codigoArquivo);
    return false;
}

int CarregarChaves(const QStringList& argumentos)
{
    const TArgumentos args(argumentos, {QStringLiteral("--db"), QStringLiteral("--pasta-banco")},
                           {QStringLiteral("--offline")});
    const int escolhas = (args.Tem(QStringLiteral("--offline")) ? 1 : 0)
        + (args.Tem(QStringLiteral("--pasta-banco")) ? 1 : 0) + (args.Posicionais().isEmpty() ? 0 : 1);
    if (args.Posicionais().size() > 1 || escolhas > 1)
        throw UsoInvalido{};
    TConexoes conexoes(args);
    TRespostasCli respostas;
    TCanalCli canal(args);

    if (!args.Posicionais().isEmpty()) {
        const QString caminho = args.Posicionais().first();
        QByteArray conteudo;
        if (!LerEntrada(caminho, TiposArquivo::ChaveIdentificacao, conteudo))
            return 2;
        return Carregar(caminho, conteudo, QFileInfo(caminho).lastModified().date()) ? 0 : 1;
    }

    return ReceberDaCaixa(AD::ChaveIdentificacao, QStringLiteral("nenhum arquivo de ocorrência de chave de identificação"),
                          [](const AD::TArquivo& arquivo, const AD::TBusca& busca) {
                              return Carregar(arquivo.Nome, busca.Conteudo,
                                              QDate::fromString(arquivo.DataGeracao, QStringLiteral("dd/MM/yyyy")));
                          });
}

const TRegistroComando Registro(
    {"carregar-chaves", "ruvo-cli carregar-chaves [--db ARQUIVO.FDB] [--pasta-banco PASTA | --offline | ARQUIVO]",
     CarregarChaves});

}  // namespace
