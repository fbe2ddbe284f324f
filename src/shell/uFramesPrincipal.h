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

// "Cadastro de Responsável": the root on the register tab.
class TFrameResponsavelPainel : public TFramePainel {
public:
    explicit TFrameResponsavelPainel(THospedeFrame& hospede);
    ~TFrameResponsavelPainel() override;

    QWidget* Janela() override;
    bool Editavel() const override { return true; }
    void PreencherListas() override;
    // Alterar, and "&Nova Empresa" as Novo.
    void HabilitarComandos(const TComandosFrame& comandos) override;
    void Exibir(const EntradaArvore& entrada) override;
    void IniciarAlteracao() override;

    TfrmResponsavel& Frame() const { return *m_frame; }

private:
    std::unique_ptr<TfrmResponsavel> m_frame;
};

// "Cadastro de Empresa": an employer, on both tabs.
class TFrameEmpresaPainel : public TFramePainel {
public:
    explicit TFrameEmpresaPainel(THospedeFrame& hospede);
    ~TFrameEmpresaPainel() override;

    QWidget* Janela() override;
    bool Editavel() const override { return true; }
    void PreencherListas() override;
    // Alterar, Excluir and "&Novo Trabalhador" as Novo.
    void HabilitarComandos(const TComandosFrame& comandos) override;
    void Exibir(const EntradaArvore& entrada) override;
    void IniciarAlteracao() override;
    void IniciarInclusao(const EntradaArvore& raiz) override;
    void ExcluirSelecao() override;

    TfrmEmpresas& Frame() const { return *m_frame; }

private:
    std::unique_ptr<TfrmEmpresas> m_frame;
};

// "Cadastro de Trabalhador": a worker and its link, on the register tab.
class TFrameTrabalhadorPainel : public TFramePainel {
public:
    explicit TFrameTrabalhadorPainel(THospedeFrame& hospede);
    ~TFrameTrabalhadorPainel() override;

    QWidget* Janela() override;
    bool Editavel() const override { return true; }
    void PreencherListas() override;
    // Alterar, Excluir and "&Ocorrência Saldo".
    void HabilitarComandos(const TComandosFrame& comandos) override;
    void Exibir(const EntradaArvore& entrada) override;
    void IniciarAlteracao() override;
    void IniciarInclusao(const EntradaArvore& empresa) override;
    void ExcluirSelecao() override;

    TfrmFuncionarios& Frame() const { return *m_frame; }

private:
    std::unique_ptr<TfrmFuncionarios> m_frame;
};
