#include "uComandosMovimento.h"

#include <QSet>

#include "base/unUtilitarios.h"
#include "files/worker/UThread.h"
#include "files/worker/unConclusaoExecucao.h"
#include "movement/unFechamento.h"
#include "movement/unInconsistenciasFechamento.h"
#include "movement/unParticipacao.h"
#include "movement/unSimulacao.h"
#include "navigation/UnArvore.h"
#include "navigation/unRegrasPrincipal.h"
#include "uComandosRelatorios.h"
#include "uDeclaracaoFechamento.h"
#include "uHospedeFrame.h"
#include "uProgImporta.h"
#include "uSimulaMovimento.h"

TComandosMovimento::TComandosMovimento(THospedeFrame& hospede, QWidget* janela) : m_hospede(hospede), m_janela(janela)
{
}

TEscopoMovimento TComandosMovimento::Escopo(int no)
{
    const EntradaArvore* entrada = Arvore().EntradaDoNo(no);
    if (!entrada)
        return TEscopoMovimento::Todos();
    switch (NivelNo(Arvore(), no)) {
    case NivelArvore::Empresa:
        return TEscopoMovimento::DaEmpresa(entrada->TipoInscricao, entrada->Inscricao);
    case NivelArvore::Vinculo:
    case NivelArvore::Alteracao:
        return TEscopoMovimento::DoVinculo(entrada->Chave());
    default:
        return TEscopoMovimento::Todos();
    }
}

void TComandosMovimento::AplicarEstados(const QList<TChaveVinculo>& chaves, int estado)
{
    TArvore& arvore = Arvore();
    QSet<int> empresas;
    for (const TChaveVinculo& k : chaves) {
        if (!arvore.LocalizarVinculo(k.TipoInscricao, k.Inscricao, k.PIS, k.Categoria, k.Admissao, QStringLiteral("F")))
            continue;
        const int no = arvore.Atual().No;
        arvore.DefinirSituacao(no, estado);
        empresas.insert(arvore.NoEmpresaDe(no));
    }
    for (int empresa : std::as_const(empresas))
        arvore.AtualizarIconeEmpresa(empresa);
    arvore.LocalizarNo(m_hospede.NoSelecionado());
}

void TComandosMovimento::MostrarInconsistencias()
{
    ComandosRelatorios::RelatorioInconsistencia(3, m_janela);
}

void TComandosMovimento::Marcar(int no)
{
    TParticipacao participacao;
    participacao.ImprimirInconsistencias = [this] { MostrarInconsistencias(); };
    const TResultadoParticipacao resultado = participacao.Marcar(Escopo(no));
    AplicarEstados(resultado.Alterados, resultado.NovoEstado);
    if (NivelNo(Arvore(), no) == NivelArvore::Raiz)
        m_hospede.AtualizarMenus();
    else
        m_hospede.MostrarSelecao();
}

void TComandosMovimento::Desmarcar(int no)
{
    TParticipacao participacao;
    const TResultadoParticipacao resultado = participacao.Desmarcar(Escopo(no));
    AplicarEstados(resultado.Alterados, resultado.NovoEstado);
    if (NivelNo(Arvore(), no) == NivelArvore::Raiz)
        m_hospede.AtualizarMenus();
    else
        m_hospede.MostrarSelecao();
}

void TComandosMovimento::Retirar(int no)
{
    TParticipacao participacao;
    const TResultadoParticipacao resultado = participacao.Retirar(Escopo(no));
    AplicarEstados(resultado.Alterados, resultado.NovoEstado);
    m_hospede.MostrarSelecao();
}

void TComandosMovimento::Simular(int no)
{
    const TResultadoSimulacao resultado = ::Simular(Escopo(no));
    AplicarEstados(resultado.Retirados, 0);
    if (resultado.Desfecho == TDesfechoSimulacao::Exibir) {
        TfrmSimulaMovimento simulacao(resultado, m_janela);
        simulacao.exec();
    }
    m_hospede.AtualizarMenus();
}

void TComandosMovimento::Fechar()
{
    TAcoesFechamento acoes;
    acoes.Declarar = [this] {
        TfrmDeclaracaoFechamento declaracao(m_janela);
        if (declaracao.exec() == QDialog::Accepted)
            return true;
        Utilitarios().ShowMessage(QStringLiteral("FE0722"), TTipoMensagem::Informacao, {TBotao::OK}, TBotao::OK);
        return false;
    };
    acoes.Executar = [this](std::unique_ptr<TTrabalhoArquivo> trabalho, const TLiberacaoOperacao& liberar) {
        TfrmProgImporta progresso(m_janela);
        progresso.IniciarProgresso(TModoExecucao::Rescisorio, QStringLiteral("Geração de arquivo RUVO"),
                                   {QStringLiteral("Calculando RUVO"), QStringLiteral("Acessando Quorvel"),
                                    QStringLiteral("Enviando Informações")});
        progresso.DefinirTrabalho(std::move(trabalho));
        progresso.Acoes.LiberarOperacao = liberar;
        progresso.Acoes.ExcluirAbertura = [] { EsquecerAbertura(); };
        progresso.Acoes.CarregarInconsistenciaFechamento = [] { return !InconsistenciasFechamento().isEmpty(); };
        progresso.Acoes.ImprimirInconsistenciaFechamento = [this] { MostrarInconsistencias(); };
        // The main window stays locked while the file is built and sent.
        m_hospede.Bloquear(false, false);
        progresso.exec();
        m_hospede.Bloquear(true, true);
        TResultadoExecucao resultado;
        resultado.Sucesso = progresso.Sucesso;
        resultado.Cancelado = progresso.Cancelado;
        resultado.CodigoResultado = progresso.CodigoResultado;
        return resultado;
    };
    const TResultadoFechamento resultado = ::Fechar(acoes);
    AplicarEstados(resultado.Retirados, 0);
    AplicarEstados(resultado.Fechados, 2);
    m_hospede.MostrarSelecao();
}
