#include "movement/unFechamento.h"

#include <QFileInfo>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "business/UnInconsistencia.h"
#include "channel/unEnvioPendente.h"
#include "files/UnArquivo.h"
#include "files/unProgresso.h"
#include "movement/unVerificacaoVinculo.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTDBUtils.h"
#include "persistence/unTravaOperacao.h"
#include "registry/unTResponsavel.h"

bool TTrabalhoRescisorio::Executar(TProgresso& progresso)
{
    // Created here, on the worker that owns the connections for the job.
    TArqRescisorio arquivo;
    if (Relogio)
        arquivo.Relogio = Relogio;
    if (Enviar)
        arquivo.Enviar = Enviar;
    // The name the bank gets: a copy kept afterwards may be renamed.
    arquivo.Enviar = [this, enviar = arquivo.Enviar](const QString& caminho) {
        NomeEnviado = QFileInfo(caminho).fileName();
        return enviar(caminho);
    };
    arquivo.AoAceitar = [](const QList<TChaveVinculo>& vinculos) {
        EncerrarMovimento(*Sistema::Conexao, vinculos);
    };
    bool sucesso = false;
    try {
        sucesso = arquivo.Executar(progresso);
    } catch (...) {
        m_codigo = arquivo.CodigoMensagem;
        throw;
    }
    m_codigo = arquivo.CodigoMensagem;
    ResultadoEnvio = arquivo.ResultadoEnvio;
    Protocolo = arquivo.CodigoProtocolo;
    // Once the run has ended, its .GRF is left only where it was kept.
    CopiaGuardada = QFileInfo::exists(arquivo.CaminhoArquivo()) ? arquivo.CaminhoArquivo() : QString();
    Guias = arquivo.Guias();
    Linhas = arquivo.Linhas.ParaLista();
    return sucesso;
}

void EncerrarMovimento(TDBUtils& conexao, const QList<TChaveVinculo>& vinculos)
{
    for (const TChaveVinculo& chave : vinculos)
        conexao.ExecSQL(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 WHERE ")
                        + chave.Condicao() + QStringLiteral(" AND IC_ESTADO_MOVIMENTO = 1"));
    conexao.ExecSQL(QStringLiteral("DELETE FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
}

void EsquecerAbertura()
{
    Sistema::DataPagamentoRecolhimento = DataNula;
}

namespace {

void Mostrar(const QString& codigo, TTipoMensagem tipo)
{
    Utilitarios().ShowMessage(codigo, tipo, {TBotao::OK}, TBotao::OK);
}

}  // namespace

TResultadoFechamento Fechar(const TAcoesFechamento& acoes, TDBUtils* conexao)
{
    TDBUtils& banco = conexao ? *conexao : *Sistema::Conexao;
    TResultadoFechamento resultado;
    // One closing (or import, load, restore) at a time across the desks.
    TTravaOperacao trava;
    if (!trava.Adquirir(OperacaoFechamento))
        return resultado;
    QList<TSituacaoVinculo> participantes;
    try {
        // Another desk may have closed or reopened the movement meanwhile:
        // what follows relies on the database, not on this desk's memory.
        auto abertura = banco.OpenQuery(QStringLiteral("SELECT DT_PAGAMENTO FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
        Sistema::DataPagamentoRecolhimento = abertura->IsEmpty() ? DataNula : abertura->Field(0).AsDateTime();
        TResponsavel responsavel(&banco);
        responsavel.CarregarResponsavel();
        // Offline, the bank's component is never called.
        if (Sistema::CanalArquivo != QLatin1String("N")
            && !ValidarCertificado(QStringLiteral("FE"), responsavel.TipoInscricao,
                                   responsavel.Inscricao.toLongLong()))
            return resultado;

        TVerificacaoVinculo verificacao(banco, ResponsavelDoMovimento(banco));
        participantes = verificacao.Carregar(TEscopoMovimento::Todos(), {1});
        if (participantes.isEmpty()) {
            Mostrar(QStringLiteral("FE0108"), TTipoMensagem::Informacao);
            return resultado;
        }
        ExcluirInconsistencias(3);
        for (const TSituacaoVinculo& v : participantes) {
            const QStringList codigos =
                verificacao.Verificar(v, TConjuntoVerificacao::Fechamento, Sistema::DataPagamentoRecolhimento);
            if (codigos.isEmpty())
                continue;
            // Outside a scope, one lone statement per link: each failing link
            // leaves the movement on its own and stays out, even when a later
            // check stops the closing (its findings name what to fix).
            banco.ExecSQL(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 WHERE ")
                          + v.Chave.Condicao());
            resultado.Retirados.append(v.Chave);
        }
    } catch (const EErro&) {
        Mostrar(QStringLiteral("FE") + CodigoErroBanco, TTipoMensagem::Erro);
        resultado.Desfecho = TDesfechoFechamento::ErroBanco;
        return resultado;
    }
    if (!resultado.Retirados.isEmpty()) {
        Mostrar(QStringLiteral("FE0368"), TTipoMensagem::Erro);
        return resultado;
    }
    // A closing that died after handing its file to the bank left that file's
    // record: the user sends again only knowing it.
    QList<TEnvioPendente> pendentes;
    try {
        pendentes = EnvioPendente::Pendentes(TiposArquivo::Rescisorio);
    } catch (const EErro&) {
        Mostrar(QStringLiteral("FE") + CodigoErroBanco, TTipoMensagem::Erro);
        resultado.Desfecho = TDesfechoFechamento::ErroBanco;
        return resultado;
    }
    if (!pendentes.isEmpty()) {
        const TEnvioPendente& ultimo = pendentes.last();
        const QString momento = Datas::ParaQDateTime(ultimo.Inicio).toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        if (Utilitarios().ShowMessageArgs(QStringLiteral("FE0650"), TTipoMensagem::Confirmacao,
                                          {TBotao::Sim, TBotao::Nao}, {ultimo.Arquivo, momento}, TBotao::Nao)
            != TBotao::Sim)
            return resultado;
    }
    if (Utilitarios().ShowMessage(QStringLiteral("990404"), TTipoMensagem::Confirmacao, {TBotao::Sim, TBotao::Nao},
                                  TBotao::Sim)
        != TBotao::Sim)
        return resultado;
    if (!acoes.Declarar || !acoes.Declarar())
        return resultado;
    if (!acoes.Executar)
        return resultado;

    // What must still be written before another desk may close: the user
    // saw the interrupted sends and a closing is now recorded, so their rows
    // go (never a record another desk's closing may write next).
    bool liberada = false;
    const auto liberar = [&](const TResultadoExecucao& execucao) {
        if (liberada)
            return;
        liberada = true;
        if (execucao.Sucesso && !pendentes.isEmpty()) {
            try {
                EnvioPendente::EsquecerTodos(TiposArquivo::Rescisorio);
            } catch (const EErro& erro) {
                Utilitarios().RegistrarErro(erro);
            }
        }
        trava.Liberar();
    };
    const TResultadoExecucao execucao = acoes.Executar(std::make_unique<TTrabalhoRescisorio>(), liberar);
    liberar(execucao);  // a runner without end handling
    if (execucao.Sucesso) {
        resultado.Desfecho = TDesfechoFechamento::Concluido;
        for (const TSituacaoVinculo& v : participantes)
            resultado.Fechados.append(v.Chave);
    } else {
        resultado.Desfecho = execucao.Cancelado ? TDesfechoFechamento::Cancelado : TDesfechoFechamento::Falhou;
    }
    return resultado;
}
