#include "files/worker/unConclusaoExecucao.h"

#include "base/unMensagem.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "files/guides/unArqRetornoGuia.h"
#include "files/keys/unArqOcorrenciaChaveIdentificacao.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTDBUtils.h"

namespace {

void Informar(const QString& codigo)
{
    Utilitarios().ShowMessage(codigo, TTipoMensagem::Informacao, {TBotao::OK}, TBotao::OK);
}

void Erro(const QString& codigo)
{
    Utilitarios().ShowMessage(codigo, TTipoMensagem::Erro, {TBotao::OK}, TBotao::OK);
}

bool Perguntar(const QString& codigo, TBotao padrao = TBotao::Sim)
{
    return Utilitarios().ShowMessage(codigo, TTipoMensagem::Confirmacao,
                                     {TBotao::Sim, TBotao::Nao}, padrao)
           == TBotao::Sim;
}

// "Yes" prints the listing, "No" says where to find it later (990476).
void OferecerRelatorio(bool sim, const std::function<void()>& imprimir)
{
    if (!sim)
        Informar(QStringLiteral("990476"));
    else if (imprimir)
        imprimir();
}

void ConcluirFolha(const TResultadoExecucao& resultado, TTrabalhoArquivo& trabalho,
                   const TAcoesConclusao& acoes, const QString& nomeArquivo)
{
    if (resultado.Sucesso) {
        Informar(QStringLiteral("990074"));
        if (Perguntar(QStringLiteral("990075")) && acoes.Solicitar)
            acoes.Solicitar(trabalho);
        return;
    }
    if (nomeArquivo.isEmpty() || nomeArquivo == QLatin1String(NomeArquivoFolhaPadrao))
        return;
    if (resultado.CodigoResultado == QLatin1String(CodigoMensagemInexistente)) {
        Erro(QStringLiteral("99") + resultado.CodigoResultado);
        return;
    }
    const TBotao botao = Apresentador().Mostrar(
        QStringLiteral("990209 - Não foi possível finalizar a validação do arquivo. "
                       "Deseja visualizar/imprimir o relatório de inconsistência?"),
        TTipoMensagem::Confirmacao, {TBotao::Sim, TBotao::Nao}, TBotao::Sim);
    OferecerRelatorio(botao == TBotao::Sim, [&acoes] {
        if (acoes.ImprimirInconsistencia)
            acoes.ImprimirInconsistencia(1);
    });
}

void Liberar(const TResultadoExecucao& resultado, const TAcoesConclusao& acoes)
{
    if (acoes.LiberarOperacao)
        acoes.LiberarOperacao(resultado);
}

// A message that sends the user to the inconsistency report only when the
// report has something to show.
bool HaInconsistencias(int tipoArquivo)
{
    try {
        return !Sistema::Conexao->OpenQuery(
                        QStringLiteral("SELECT FIRST 1 NU_ARQUIVO FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = ")
                        + Sql::Inteiro(tipoArquivo))
                    ->IsEmpty();
    } catch (const EErro&) {
        return true;  // logged; the report will say what it can
    }
}

void ConcluirCargaSaldo(TResultadoExecucao& resultado, TTrabalhoArquivo& trabalho,
                        const TAcoesConclusao& acoes)
{
    if (acoes.ConfirmarAtualizacaoSaldo)
        acoes.ConfirmarAtualizacaoSaldo(trabalho, resultado);
    Liberar(resultado, acoes);
    if (resultado.Cancelado)
        return;  // the user left the confirmation screen: nothing more to say
    if (resultado.Sucesso) {
        // The consultation is one more window: it opens when the clerk says
        // Yes, never by an Enter meant to close the load's last message.
        if (Perguntar(QStringLiteral("CT0076"), TBotao::Nao) && acoes.ConsultarSaldoRescisorio)
            acoes.ConsultarSaldoRescisorio();
        return;
    }
    if (resultado.CodigoResultado == QLatin1String("0253"))
        Informar(HaInconsistencias(TiposArquivo::CargaSaldo) ? QStringLiteral("CT0253") : QStringLiteral("CT0710"));
    else if (!resultado.CodigoResultado.isEmpty())
        Erro(QStringLiteral("CT") + resultado.CodigoResultado);
}

// A few names, and how many more: a message box is no listing.
QString NomesResumidos(const QStringList& nomes)
{
    constexpr int Maximo = 5;
    if (nomes.size() <= Maximo)
        return nomes.join(QStringLiteral(", "));
    return nomes.mid(0, Maximo).join(QStringLiteral(", "))
        + QStringLiteral(" e mais %1").arg(nomes.size() - Maximo);
}

void InformarArgs(const QString& codigo, const QStringList& argumentos)
{
    Utilitarios().ShowMessageArgs(codigo, TTipoMensagem::Informacao, {TBotao::OK}, argumentos, TBotao::OK);
}

void ConcluirRetornoGuia(const TResultadoExecucao& resultado, TTrabalhoArquivo& trabalho,
                         const TAcoesConclusao& acoes)
{
    // What was stored, for whom, and which links moved: the clerk's answer to "did it work?".
    if (resultado.Sucesso) {
        if (auto* retorno = dynamic_cast<TTrabalhoRetornoGuia*>(&trabalho)) {
            const TArqRetornoGuia& arquivo = retorno->Arquivo();
            // Each employer once, as the tree names it: branches of one
            // company, which share the name, by their registration too.
            const QStringList nomes = arquivo.EmpresasComoNaArvore();
            InformarArgs(QStringLiteral("CT0703"),
                         {QString::number(arquivo.GuiasGravadas), QString::number(arquivo.EmpresasGravadas.size()),
                          NomesResumidos(nomes),
                          QString::number(arquivo.VinculosAtualizados.size())});
        }
        return;
    }
    if (resultado.CodigoResultado.isEmpty())
        return;
    if (resultado.CodigoResultado == QLatin1String(CodigoMensagemInexistente)) {
        Erro(QStringLiteral("99") + resultado.CodigoResultado);
        return;
    }
    OferecerRelatorio(Perguntar(QStringLiteral("CT") + resultado.CodigoResultado), [&acoes] {
        if (acoes.ImprimirInconsistencia)
            acoes.ImprimirInconsistencia(5);
    });
}

void ConcluirRescisorio(const TResultadoExecucao& resultado, const TAcoesConclusao& acoes)
{
    if (resultado.Sucesso) {
        Informar(QStringLiteral("990245"));
        if (acoes.ExcluirAbertura)
            acoes.ExcluirAbertura();
        return;
    }
    if (!acoes.CarregarInconsistenciaFechamento || !acoes.CarregarInconsistenciaFechamento())
        return;
    OferecerRelatorio(Perguntar(QStringLiteral("FE0367")), acoes.ImprimirInconsistenciaFechamento);
}

}  // namespace

void ConcluirExecucao(TModoExecucao modo, TResultadoExecucao& resultado,
                      TTrabalhoArquivo& trabalho, const TAcoesConclusao& acoes,
                      const QString& nomeArquivo)
{
    if (modo != TModoExecucao::CargaSaldo || resultado.Cancelado)
        Liberar(resultado, acoes);
    if (resultado.Cancelado)
        return;  // a cancelled job shows nothing
    switch (modo) {
    case TModoExecucao::Folha:
        ConcluirFolha(resultado, trabalho, acoes, nomeArquivo);
        break;
    case TModoExecucao::CargaSaldo:
        ConcluirCargaSaldo(resultado, trabalho, acoes);
        break;
    case TModoExecucao::ChaveIdentificacao:
        if (!resultado.CodigoResultado.isEmpty()) {
            Erro(QStringLiteral("990385"));
        } else if (auto* chaves = dynamic_cast<TTrabalhoChaveIdentificacao*>(&trabalho);
                   chaves && resultado.Sucesso) {
            InformarArgs(QStringLiteral("CT0704"), {QString::number(chaves->Arquivo().EmpresasGravadas),
                                                    QString::number(chaves->Arquivo().TrabalhadoresGravados)});
        }
        break;
    case TModoExecucao::RetornoGuia:
        ConcluirRetornoGuia(resultado, trabalho, acoes);
        break;
    case TModoExecucao::Rescisorio:
        ConcluirRescisorio(resultado, acoes);
        break;
    case TModoExecucao::Nenhum:
        break;
    }
}
