#include "RetornoTeste.h"

#include <QFile>

#include "BancoTeste.h"
#include "UThread.h"
#include "UnArquivo.h"
#include "unComponenteLocal.h"
#include "unConclusaoExecucao.h"
#include "unFechamento.h"
#include "unRespostaRescisorio.h"

namespace RetornoTeste {

void ConformarAsRegras(BancoTeste& banco)
{
    banco.Exec(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET NO_LOCALIDADE = 'GOIANIA' WHERE NO_LOCALIDADE <> 'BRASILIA'"));
}

QStringList FecharPeloBanco(TComponenteLocal& caixa)
{
    TProgressoCompartilhado progresso;
    TAcoesFechamento acoes;
    acoes.Declarar = [] { return true; };
    acoes.Executar = [&progresso](std::unique_ptr<TTrabalhoArquivo> trabalho) {
        TAcoesConclusao conclusao;
        conclusao.ExcluirAbertura = [] { EsquecerAbertura(); };
        return ExecutarEAguardar(TModoExecucao::Rescisorio, std::move(trabalho), progresso,
                                 [conclusao](TTrabalhoArquivo& t, TResultadoExecucao& r) {
                                     ConcluirExecucao(TModoExecucao::Rescisorio, r, t, conclusao, QString());
                                 });
    };
    if (::Fechar(acoes).Desfecho != TDesfechoFechamento::Concluido || caixa.Enviados().isEmpty())
        return {};
    const TArquivoEnviado enviado = caixa.Enviados().last();
    QFile arquivo(caixa.PastaEnviado(enviado.Protocolo) + enviado.Nome);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    return TArquivo::DividirLinhas(arquivo.readAll());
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
