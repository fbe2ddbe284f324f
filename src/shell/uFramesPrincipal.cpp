/*
 * Adapts the register's responsible-party, employer and worker frames to the main window's frame
 * interface. Each adapter creates its frame with a new business object, points the frame at the
 * window as host, and forwards requests such as show, edit, insert and delete. Exibir loads the
 * record chosen in the tree before the frame is shown. HabilitarComandos maps the window's generic
 * command flags onto each frame's own buttons.
 */
#include "uFramesPrincipal.h"

#include <QPushButton>

#include "uEmpresas.h"
#include "uFuncionarios.h"
#include "uResponsavel.h"
#include "unEmpresa.h"
#include "unTResponsavel.h"
#include "unTrabalhador.h"
#include "unVinculo.h"

// ---- Responsible party -----------------------------------------------------------------

TFrameResponsavelPainel::TFrameResponsavelPainel(THospedeFrame& hospede)
    : m_frame(std::make_unique<TfrmResponsavel>(std::make_unique<TResponsavel>()))
{
    // The host is set at once, so the frame can reach the window from its first request.
    m_frame->DefinirHospede(&hospede);
}

TFrameResponsavelPainel::~TFrameResponsavelPainel() = default;

QWidget* TFrameResponsavelPainel::Janela()
{
    return m_frame.get();
}

void TFrameResponsavelPainel::PreencherListas()
{
    m_frame->PreencherUF();
}

void TFrameResponsavelPainel::HabilitarComandos(const TComandosFrame& comandos)
{
    // While the form is being edited its buttons are left as they are; the frame sets them itself.
    if (m_frame->EmEdicao())
        return;
    m_frame->BotaoAlterar()->setEnabled(comandos.Alterar);
    // The new-employer button is made visible on every refresh, and its enabling follows Novo.
    m_frame->BotaoNovaEmpresa()->setVisible(true);
    m_frame->BotaoNovaEmpresa()->setEnabled(comandos.Novo);
}

void TFrameResponsavelPainel::Exibir(const EntradaArvore&)
{
    // The responsible party is reloaded from storage on every display, ignoring the tree entry.
    m_frame->Responsavel().CarregarResponsavel();
    m_frame->Exibir();
}

void TFrameResponsavelPainel::IniciarAlteracao()
{
    m_frame->IniciarAlteracao();
}

// ---- Employer --------------------------------------------------------------------------------

TFrameEmpresaPainel::TFrameEmpresaPainel(THospedeFrame& hospede)
    : m_frame(std::make_unique<TfrmEmpresas>(std::make_unique<TEmpresa>()))
{
    m_frame->DefinirHospede(&hospede);
}

TFrameEmpresaPainel::~TFrameEmpresaPainel() = default;

QWidget* TFrameEmpresaPainel::Janela()
{
    return m_frame.get();
}

void TFrameEmpresaPainel::PreencherListas()
{
    m_frame->PrepararListas();
}

void TFrameEmpresaPainel::HabilitarComandos(const TComandosFrame& comandos)
{
    // The same edit guard as the responsible-party frame keeps an open edit's buttons unchanged.
    if (m_frame->EmEdicao())
        return;
    m_frame->BotaoAlterar()->setEnabled(comandos.Alterar);
    m_frame->BotaoExcluir()->setEnabled(comandos.Excluir);
    m_frame->BotaoNovoTrabalhador()->setEnabled(comandos.Novo);
}

void TFrameEmpresaPainel::Exibir(const EntradaArvore& entrada)
{
    // The employer is opened by registration type and number taken from the tree entry before the
    // frame shows it.
    m_frame->Empresa().AbrirEmpresa(entrada.TipoInscricao, entrada.Inscricao);
    m_frame->Exibir();
}

void TFrameEmpresaPainel::IniciarAlteracao()
{
    m_frame->IniciarAlteracao();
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
    : m_frame(std::make_unique<TfrmFuncionarios>(std::make_unique<TTrabalhador>()))
{
    m_frame->DefinirHospede(&hospede);
}

TFrameTrabalhadorPainel::~TFrameTrabalhadorPainel() = default;

QWidget* TFrameTrabalhadorPainel::Janela()
{
    return m_frame.get();
}

void TFrameTrabalhadorPainel::PreencherListas()
{
    m_frame->PrepararListas();
}

void TFrameTrabalhadorPainel::HabilitarComandos(const TComandosFrame& comandos)
{
    // The worker frame receives the flags directly and applies its own rules, with no edit guard
    // here.
    m_frame->HabilitarComandos(comandos.Alterar, comandos.Excluir, comandos.Ocorrencia);
}

void TFrameTrabalhadorPainel::Exibir(const EntradaArvore& entrada)
{
    // The five tree fields make up the link key, so the chosen link is identified exactly.
    TChaveVinculo chave;
    chave.TipoInscricao = entrada.TipoInscricao;
    chave.Inscricao = entrada.Inscricao;
    chave.PIS = entrada.PIS;
    chave.Categoria = entrada.Categoria;
    chave.Admissao = entrada.DataAdmissao;
    // A link that is not on file leaves the frame empty.
    if (m_frame->CarregarVinculo(chave))
        m_frame->Exibir();
}

void TFrameTrabalhadorPainel::IniciarAlteracao()
{
    m_frame->IniciarAlteracao();
}

void TFrameTrabalhadorPainel::IniciarInclusao(const EntradaArvore& empresa)
{
    // A new worker is created under the employer of the selected tree entry.
    m_frame->IniciarInclusao(empresa.TipoInscricao, empresa.Inscricao);
}

void TFrameTrabalhadorPainel::ExcluirSelecao()
{
    m_frame->ExcluirSelecao();
}
