#include "uFrameComplementosPainel.h"

#include "uDadosComplementares.h"
#include "uHospedeFrame.h"

TFrameComplementosPainel::TFrameComplementosPainel(THospedeFrame& hospede)
    : m_frame(std::make_unique<TfrmDadosComplementares>())
{
    m_frame->DefinirHospede(&hospede);
}

TFrameComplementosPainel::~TFrameComplementosPainel() = default;

QWidget* TFrameComplementosPainel::Janela()
{
    return m_frame.get();
}

void TFrameComplementosPainel::HabilitarComandos(const TComandosFrame& comandos)
{
    m_frame->HabilitarComandos(comandos.Novo);
    DizerPorQue(m_frame.get(), comandos.Motivo);
}

void TFrameComplementosPainel::Exibir(const EntradaArvore& entrada)
{
    m_frame->DefinirCabecalhos({QStringLiteral("Mês da Competência"), QStringLiteral("Valor da Remuneração"),
                                QStringLiteral("Valor FGTS Trabalhador")});
    // A link that cannot be read leaves the frame empty, its commands off.
    m_frame->CarregarVinculo(entrada.Chave());
    m_frame->Exibir();
}
