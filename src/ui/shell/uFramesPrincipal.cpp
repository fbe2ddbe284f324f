#include "uFramesPrincipal.h"

#include <QPushButton>

#include "registry/unEmpresa.h"
#include "registry/unTResponsavel.h"
#include "registry/unTrabalhador.h"
#include "registry/unVinculo.h"
#include "uComandosRelatorios.h"
#include "uEmpresas.h"
#include "uFuncionarios.h"
#include "uResponsavel.h"
#include "uSaldoRecisorio.h"

// ---- What the adapters share -------------------------------------------------------------

template <class TFrame>
TFrameCadastroPainel<TFrame>::TFrameCadastroPainel(std::unique_ptr<TFrame> frame, THospedeFrame& hospede)
    : m_frame(std::move(frame))
{
    m_frame->DefinirHospede(&hospede);
}

template <class TFrame>
TFrameCadastroPainel<TFrame>::~TFrameCadastroPainel() = default;

template <class TFrame>
QWidget* TFrameCadastroPainel<TFrame>::Janela()
{
    return m_frame.get();
}

template <class TFrame>
void TFrameCadastroPainel<TFrame>::IniciarAlteracao()
{
    m_frame->IniciarAlteracao();
}

template class TFrameCadastroPainel<TfrmResponsavel>;
template class TFrameCadastroPainel<TfrmEmpresas>;
template class TFrameCadastroPainel<TfrmFuncionarios>;

// ---- Responsible party -----------------------------------------------------------------

TFrameResponsavelPainel::TFrameResponsavelPainel(THospedeFrame& hospede)
    : TFrameCadastroPainel(std::make_unique<TfrmResponsavel>(std::make_unique<TResponsavel>()), hospede)
{
}

void TFrameResponsavelPainel::PreencherListas()
{
    m_frame->PreencherUF();
}

void TFrameResponsavelPainel::HabilitarComandos(const TComandosFrame& comandos)
{
    if (m_frame->EmEdicao())
        return;
    m_frame->BotaoAlterar()->setEnabled(comandos.Alterar);
    m_frame->BotaoNovaEmpresa()->setVisible(true);
    m_frame->BotaoNovaEmpresa()->setEnabled(comandos.Novo);
    DizerPorQue(m_frame.get(), comandos.Motivo);
}

void TFrameResponsavelPainel::Exibir(const EntradaArvore&)
{
    m_frame->Responsavel().CarregarResponsavel();
    m_frame->Exibir();
}

// ---- Employer --------------------------------------------------------------------------------

TFrameEmpresaPainel::TFrameEmpresaPainel(THospedeFrame& hospede)
    : TFrameCadastroPainel(std::make_unique<TfrmEmpresas>(std::make_unique<TEmpresa>()), hospede)
{
}

void TFrameEmpresaPainel::PreencherListas()
{
    m_frame->PrepararListas();
}

void TFrameEmpresaPainel::HabilitarComandos(const TComandosFrame& comandos)
{
    if (m_frame->EmEdicao())
        return;
    m_frame->BotaoAlterar()->setEnabled(comandos.Alterar);
    m_frame->BotaoExcluir()->setEnabled(comandos.Excluir);
    m_frame->BotaoNovoTrabalhador()->setEnabled(comandos.Novo);
    DizerPorQue(m_frame.get(), comandos.Motivo);
}

void TFrameEmpresaPainel::Exibir(const EntradaArvore& entrada)
{
    m_frame->Empresa().AbrirEmpresa(entrada.TipoInscricao, entrada.Inscricao);
    m_frame->Exibir();
}

void TFrameEmpresaPainel::IniciarInclusao(const EntradaArvore&)
{
    m_frame->IniciarInclusao();
}

void TFrameEmpresaPainel::ExcluirSelecao()
{
    m_frame->ExcluirSelecao();
}

// ---- Worker ------------------------------------------------------------------------------------

TFrameTrabalhadorPainel::TFrameTrabalhadorPainel(THospedeFrame& hospede)
    : TFrameCadastroPainel(std::make_unique<TfrmFuncionarios>(std::make_unique<TTrabalhador>()), hospede)
{
    m_frame->ImprimirOcorrenciasSaldo = [this](const TChaveVinculo& chave) {
        return ComandosRelatorios::OcorrenciaSaldoVinculo(chave, m_frame.get());
    };
    m_frame->EscolherContasSaldo = [this](const TChaveVinculo& chave) {
        return TfrmSaldoRecisorio::Escolher(chave, m_frame.get());
    };
}

void TFrameTrabalhadorPainel::PreencherListas()
{
    m_frame->PrepararListas();
}

void TFrameTrabalhadorPainel::HabilitarComandos(const TComandosFrame& comandos)
{
    m_frame->HabilitarComandos(comandos.Alterar, comandos.Excluir, comandos.Ocorrencia);
    DizerPorQue(m_frame.get(), comandos.Motivo);
}

void TFrameTrabalhadorPainel::Exibir(const EntradaArvore& entrada)
{
    // A link that is not on file leaves the frame empty.
    if (m_frame->CarregarVinculo(entrada.Chave()))
        m_frame->Exibir();
}

void TFrameTrabalhadorPainel::IniciarInclusao(const EntradaArvore& empresa)
{
    m_frame->IniciarInclusao(empresa.TipoInscricao, empresa.Inscricao);
}

void TFrameTrabalhadorPainel::ExcluirSelecao()
{
    m_frame->ExcluirSelecao();
}
