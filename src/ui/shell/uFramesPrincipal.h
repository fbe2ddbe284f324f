#pragma once
// The entry frames of the register as the main window drives them: each
// adapter owns its frame (which owns its business object), hands the frame
// the window as its host, and translates the window's requests into the
// frame's own operations. Loading happens here, so a frame always shows the
// object it holds.

#include <memory>

#include "uPainelFrames.h"

class THospedeFrame;
class TfrmEmpresas;
class TfrmFuncionarios;
class TfrmResponsavel;

// What the three adapters share: the frame they own, hosted by the window,
// which edits for real. Defined with the frames, for these three only.
template <class TFrame>
class TFrameCadastroPainel : public TFramePainel {
public:
    ~TFrameCadastroPainel() override;

    QWidget* Janela() override;
    bool Editavel() const override { return true; }
    void IniciarAlteracao() override;

    TFrame& Frame() const { return *m_frame; }

protected:
    TFrameCadastroPainel(std::unique_ptr<TFrame> frame, THospedeFrame& hospede);

    std::unique_ptr<TFrame> m_frame;
};

extern template class TFrameCadastroPainel<TfrmResponsavel>;
extern template class TFrameCadastroPainel<TfrmEmpresas>;
extern template class TFrameCadastroPainel<TfrmFuncionarios>;

// "Cadastro de Responsável": the root on the register tab.
class TFrameResponsavelPainel : public TFrameCadastroPainel<TfrmResponsavel> {
public:
    explicit TFrameResponsavelPainel(THospedeFrame& hospede);

    void PreencherListas() override;
    // Alterar, and "&Nova Empresa" as Novo.
    void HabilitarComandos(const TComandosFrame& comandos) override;
    void Exibir(const EntradaArvore& entrada) override;
};

// "Cadastro de Empresa": an employer, on both tabs.
class TFrameEmpresaPainel : public TFrameCadastroPainel<TfrmEmpresas> {
public:
    explicit TFrameEmpresaPainel(THospedeFrame& hospede);

    void PreencherListas() override;
    // Alterar, Excluir and "&Novo Trabalhador" as Novo.
    void HabilitarComandos(const TComandosFrame& comandos) override;
    void Exibir(const EntradaArvore& entrada) override;
    void IniciarInclusao(const EntradaArvore& raiz) override;
    void ExcluirSelecao() override;
};

// "Cadastro de Trabalhador": a worker and its link, on the register tab.
class TFrameTrabalhadorPainel : public TFrameCadastroPainel<TfrmFuncionarios> {
public:
    explicit TFrameTrabalhadorPainel(THospedeFrame& hospede);

    void PreencherListas() override;
    // Alterar, Excluir and "&Ocorrência Saldo".
    void HabilitarComandos(const TComandosFrame& comandos) override;
    void Exibir(const EntradaArvore& entrada) override;
    void IniciarInclusao(const EntradaArvore& empresa) override;
    void ExcluirSelecao() override;
};
