#include "RetornoTeste.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "files/UnArquivo.h"
#include "files/worker/UThread.h"
#include "files/worker/unConclusaoExecucao.h"
#include "movement/unFechamento.h"
#include "standin/unComponenteLocal.h"
#include "standin/unRespostaRescisorio.h"

namespace RetornoTeste {

void ConformarAsRegras(BancoTeste& banco)
{
    banco.Exec(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET NO_LOCALIDADE = 'GOIANIA' WHERE NO_LOCALIDADE <> 'BRASILIA'"));
}

void DoisVinculosEmMovimento(BancoTeste& banco, Movimento::Dados& dados, const QString& nomeSegundo)
{
    dados.Responsavel();
    dados.Empresa(Movimento::Alfa, QStringLiteral("ALFA"));
    ConformarAsRegras(banco);
    Movimento::TVinculoTeste a;
    a.Nome = QStringLiteral("MARIA DA AJUDA SILVA");
    Movimento::TVinculoTeste b = a;
    b.Chave.PIS = 17098765439;
    b.Nome = nomeSegundo;
    dados.Vinculo(a);
    dados.Vinculo(b);
    dados.Abertura();
}

void DoisVinculosForaDoMovimento(BancoTeste& banco, Movimento::Dados& dados, const QString& nomeSegundo)
{
    dados.Responsavel();
    dados.Empresa(Movimento::Alfa, QStringLiteral("ALFA"));
    ConformarAsRegras(banco);
    Movimento::TVinculoTeste a;
    a.Nome = QStringLiteral("MARIA DA AJUDA SILVA");
    a.Estado = 0;
    Movimento::TVinculoTeste b = a;
    b.Chave.PIS = 17098765439;
    b.Nome = nomeSegundo;
    dados.Vinculo(a);
    dados.Vinculo(b);
    dados.IndiceProRata(Movimento::Dia(2015, 3, 1), Movimento::Pagamento());
}

qint64 VinculosEmEstado(BancoTeste& banco, int estado)
{
    return banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = ")
                        + QString::number(estado));
}

TSaida RodarFerramenta(BancoTeste& banco, const char* programa, const QStringList& argumentos)
{
    banco.Liberar();
    QProcess processo;
    processo.start(QStringLiteral(RUVO_TOOLS_DIR "/") + QString::fromLatin1(programa), argumentos);
    const bool terminou = processo.waitForFinished(120000);
    if (!terminou)
        ADD_FAILURE() << programa << " não terminou em 2 minutos";
    TSaida s;
    s.Codigo = terminou && processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
    s.Linhas = QString::fromUtf8(processo.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    s.Erros = QString::fromUtf8(processo.readAllStandardError());
    banco.Retomar();
    return s;
}

TDesfechoFechamento FecharComoATela()
{
    TProgressoCompartilhado progresso;
    TAcoesFechamento acoes;
    acoes.Declarar = [] { return true; };
    acoes.Executar = [&progresso](std::unique_ptr<TTrabalhoArquivo> trabalho, const TLiberacaoOperacao& liberar) {
        TAcoesConclusao conclusao;
        conclusao.LiberarOperacao = liberar;
        conclusao.ExcluirAbertura = [] { EsquecerAbertura(); };
        return ExecutarEAguardar(TModoExecucao::Rescisorio, std::move(trabalho), progresso,
                                 [conclusao](TTrabalhoArquivo& t, TResultadoExecucao& r) {
                                     ConcluirExecucao(TModoExecucao::Rescisorio, r, t, conclusao, QString());
                                 });
    };
    return ::Fechar(acoes).Desfecho;
}

QStringList FecharPeloBanco(TComponenteLocal& caixa)
{
    QStringList linhas;
    if (FecharComoATela() != TDesfechoFechamento::Concluido || caixa.Enviados().isEmpty()
        || !caixa.LinhasEnviadas(caixa.Enviados().last(), linhas))
        return {};
    return linhas;
}

QStringList Responder(const QStringList& enviadas, const QDate& processamento)
{
    TOpcoesResposta opcoes;
    opcoes.Banco = QStringLiteral("237");
    opcoes.Agencia = QStringLiteral("01234");
    const RespostaRescisorio::TResultado r = RespostaRescisorio::Responder(enviadas, opcoes, processamento);
    return r.Aceito ? r.Linhas : QStringList();
}

}  // namespace RetornoTeste
