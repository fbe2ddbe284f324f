// ruvo-cli fechar [--db PATH] [--pasta-banco DIR | --offline] [--declaro] [--reenviar]
//
// Closes the open movement as the screen's "Fechamento": the certificate and
// link checks, the confirmation (answered Yes), the declaration (taken as
// ticked only with --declaro), then the termination file on the worker, sent
// through the bank's stand-in kept in DIR (its default folder otherwise), or
// not sent at all with --offline. Prints what it sent and where it is kept
// (the run's scratch folder, where the files were written, is gone):
//   arquivo: <the .GRF's name as sent>   controle: <the .GR1's>   protocolo: <code>
//   guardado: <the copy kept in DALK/TEMP>   (only with GRAVA_ARQUIVO=S)
//   enviado: <the copy in the stand-in's outbox>   (one per file)
// and, when the closing failed, its inconsistencies. Exit 0 when the bank
// accepted the file and everything was recorded, 1 when a rule, the user or
// the bank stopped it, 2 on a database error. When an earlier closing died
// after handing its file to the bank, the closing stops at that warning
// (FE0650) unless --reenviar answers it with Yes.

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include "ApoioCli.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "files/worker/unConclusaoExecucao.h"
#include "movement/unFechamento.h"
#include "movement/unInconsistenciasFechamento.h"
#include "standin/unComponenteLocal.h"

namespace {

void EscreverInconsistencias()
{
    for (const TLinhaInconsistenciaFechamento& l : InconsistenciasFechamento())
        Escrever(QStringLiteral("inconsistencia;") + l.InscricaoEmpresa + QLatin1Char(';') + l.PIS + QLatin1Char(';')
                 + l.NomeEmpregado + QLatin1Char(';') + l.Descricao);
}

void EscreverEnvio(const TTrabalhoRescisorio& trabalho)
{
    Escrever(QStringLiteral("arquivo: ") + trabalho.NomeEnviado);
    Escrever(QStringLiteral("controle: ") + QFileInfo(trabalho.NomeEnviado).completeBaseName() + QStringLiteral(".GR1"));
    Escrever(QStringLiteral("protocolo: ") + trabalho.Protocolo);
    if (!trabalho.CopiaGuardada.isEmpty())
        Escrever(QStringLiteral("guardado: ") + trabalho.CopiaGuardada);
    const auto* local = dynamic_cast<TComponenteLocal*>(&NuxDALK());
    if (!local || Sistema::CanalArquivo == QLatin1String("N"))
        return;
    const QDir saida(local->PastaEnviado(trabalho.Protocolo));
    for (const QString& nome : saida.entryList(QDir::Files, QDir::Name))
        Escrever(QStringLiteral("enviado: ") + saida.filePath(nome));
}

TResultadoExecucao ExecutarTrabalho(std::unique_ptr<TTrabalhoArquivo> trabalho, const TLiberacaoOperacao& liberar)
{
    TProgressoCompartilhado progresso;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&progresso] {
        Progresso(QStringLiteral("Geração de arquivo RUVO: %1/%2").arg(progresso.Posicao()).arg(progresso.Maximo()));
    });
    relogio.start(200);
    TAcoesConclusao acoes;
    acoes.LiberarOperacao = liberar;
    acoes.ExcluirAbertura = [] { EsquecerAbertura(); };
    acoes.CarregarInconsistenciaFechamento = [] { return !InconsistenciasFechamento().isEmpty(); };
    acoes.ImprimirInconsistenciaFechamento = [] { EscreverInconsistencias(); };
    const TResultadoExecucao resultado =
        ExecutarEAguardar(TModoExecucao::Rescisorio, std::move(trabalho), progresso,
                          [&acoes](TTrabalhoArquivo& t, TResultadoExecucao& r) {
                              if (r.Sucesso)
                                  EscreverEnvio(static_cast<TTrabalhoRescisorio&>(t));
                              ConcluirExecucao(TModoExecucao::Rescisorio, r, t, acoes, QString());
                          });
    relogio.stop();
    Progresso(QString());
    return resultado;
}

int Fechar(const QStringList& argumentos)
{
    const TArgumentos args(argumentos, {QStringLiteral("--db"), QStringLiteral("--pasta-banco")},
                           {QStringLiteral("--declaro"), QStringLiteral("--offline"), QStringLiteral("--reenviar")});
    if (!args.Posicionais().isEmpty()
        || (args.Tem(QStringLiteral("--offline")) && args.Tem(QStringLiteral("--pasta-banco"))))
        throw UsoInvalido{};
    TConexoes conexoes(args);
    TCanalCli canal(args);

    TRespostasCli respostas;
    respostas->Responder(QStringLiteral("990404"), TBotao::Sim);
    respostas->Responder(QStringLiteral("FE0367"), TBotao::Sim);
    if (args.Tem(QStringLiteral("--reenviar")))
        respostas->Responder(QStringLiteral("FE0650"), TBotao::Sim);
    TAcoesFechamento acoes;
    acoes.Declarar = [&args] {
        if (args.Tem(QStringLiteral("--declaro")))
            return true;
        Erro(QStringLiteral("A declaração da anotação da data de rescisão na CTPS não foi feita (--declaro)."));
        return false;
    };
    acoes.Executar = ExecutarTrabalho;
    const TResultadoFechamento resultado = ::Fechar(acoes);
    if (!resultado.Retirados.isEmpty())
        EscreverInconsistencias();
    switch (resultado.Desfecho) {
    case TDesfechoFechamento::Concluido:
        return 0;
    case TDesfechoFechamento::ErroBanco:
        return 2;
    default:
        return 1;
    }
}

const TRegistroComando Registro(
    {"fechar", "ruvo-cli fechar [--db ARQUIVO.FDB] [--pasta-banco PASTA | --offline] [--declaro] [--reenviar]", Fechar});

}  // namespace
