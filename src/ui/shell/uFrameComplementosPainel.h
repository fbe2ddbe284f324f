#pragma once
// "Complemento de Saldo do Trabalhador" as the main window drives it: the
// frame of a link on the movement tab, loaded from the node's link key.

#include <memory>

#include "uPainelFrames.h"

class THospedeFrame;
class TfrmDadosComplementares;

class TFrameComplementosPainel : public TFramePainel {
public:
    explicit TFrameComplementosPainel(THospedeFrame& hospede);
    ~TFrameComplementosPainel() override;

    QWidget* Janela() override;
    // "&Novo Complemento" (with the frame's changes) as Novo: off for a closed link.
    void HabilitarComandos(const TComandosFrame& comandos) override;
    void Exibir(const EntradaArvore& entrada) override;

    TfrmDadosComplementares& Frame() const { return *m_frame; }

private:
    std::unique_ptr<TfrmDadosComplementares> m_frame;
};
