// ruvo-cli receber [--db PATH] [--pasta-banco DIR | --offline] [--arquivo ARQUIVO]
//
// Brings in every processed-guides file waiting in the bank's mailbox, as the
// window "Arquivos de Guias Processadas na TIRVA" does with Importar: fetch
// (a copy is kept under DALK/RECEBIDOS/), check and store, then removal from
// the mailbox. With --arquivo, imports a file on disk instead (a kept copy
// whose import failed; once stored, it is no longer listed). Prints per file:
//   arquivo: <name>   guias: <headers stored>   vinculos: <links moved to state 3>
// or, when the file was refused, one line per finding:
//   inconsistencia;<code>;<line>;<record>;<content>;<message>
// and, last, every kept copy still to be imported again:
//   copia nao importada: <path>
// Exit 0 when every file was stored (or none waited), 1 when a file was
// refused, 2 on a usage, mailbox or database error.

#include <QFile>
#include <QTimer>

#include "ApoioCli.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "files/guides/unArqRetornoGuia.h"
#include "files/worker/UThread.h"
#include "movement/unArquivosDisponiveis.h"
#include "persistence/unTDBUtils.h"

namespace {

namespace AD = ArquivosDisponiveis;

// Runs the reader on the worker, as the progress window does; true when stored.
bool Importar(const QString& nome, std::unique_ptr<TTrabalhoArquivo> leitor)
{
    TProgressoCompartilhado progresso;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&progresso] {
        Progresso(QStringLiteral("Importação de Arquivo Processado: %1/%2").arg(progresso.Posicao()).arg(progresso.Maximo()));
    });
    relogio.start(200);
    int guias = 0;
    int vinculos = 0;
    QString codigoArquivo;
    const TResultadoExecucao resultado = ExecutarEAguardar(
        TModoExecucao::RetornoGuia, std::move(leitor), progresso,
        [&](TTrabalhoArquivo& t, TResultadoExecucao&) {
            const TArqRetornoGuia& arquivo = static_cast<TTrabalhoRetornoGuia&>(t).Arquivo();
            guias = arquivo.GuiasGravadas;
            vinculos = static_cast<int>(arquivo.VinculosAtualizados.size());
            codigoArquivo = arquivo.CodigoMensagem;
        });
    relogio.stop();
    Progresso(QString());
    if (resultado.Sucesso) {
        Escrever(QStringLiteral("arquivo: %1   guias: %2   vinculos: %3").arg(nome).arg(guias).arg(vinculos));
        return true;
    }
    Escrever(QStringLiteral("arquivo: %1   recusado (%2)").arg(nome, resultado.CodigoResultado));
    EscreverInconsistencias(5);
    // The reader's own code says why (a database failure, a size); the run's is generic.
    ErroRecusa(nome, codigoArquivo.isEmpty() ? resultado.CodigoResultado : codigoArquivo);
    return false;
}

int Receber(const QStringList& argumentos)
{
    const TArgumentos args(argumentos, {QStringLiteral("--db"), QStringLiteral("--pasta-banco"), QStringLiteral("--arquivo")},
                           {QStringLiteral("--offline")});
    if (!args.Posicionais().isEmpty()
        || (args.Tem(QStringLiteral("--offline")) && args.Tem(QStringLiteral("--pasta-banco"))))
        throw UsoInvalido{};
    TConexoes conexoes(args);
    TRespostasCli respostas;
    TCanalCli canal(args);

    if (args.Tem(QStringLiteral("--arquivo"))) {
        const QString caminho = args.Valor(QStringLiteral("--arquivo"));
        // Read from disk as the reader walks it: a file of any admitted size in little memory.
        if (!VerificarEntrada(caminho, TiposArquivo::Guias))
            return 2;
        if (!Importar(caminho, TTrabalhoRetornoGuia::DoArquivo(caminho)))
            return 1;
        AD::MarcarImportada(caminho);
        return 0;
    }

    const int codigo = ReceberDaCaixa(AD::GuiasProcessadas, QStringLiteral("nenhum arquivo de guias processadas"),
                                      [](const AD::TArquivo& arquivo, const AD::TBusca& busca) {
                                          return Importar(arquivo.Nome,
                                                          AD::Leitor(AD::GuiasProcessadas, busca.Conteudo, QDate()));
                                      });
    // What failed before and waits to be imported again, once corrected.
    for (const AD::TArquivo& copia : AD::CopiasNaoImportadas(AD::GuiasProcessadas))
        Escrever(QStringLiteral("copia nao importada: ") + copia.Copia);
    return codigo;
}

const TRegistroComando Registro(
    {"receber", "ruvo-cli receber [--db ARQUIVO.FDB] [--pasta-banco PASTA | --offline] [--arquivo ARQUIVO]", Receber});

}  // namespace
