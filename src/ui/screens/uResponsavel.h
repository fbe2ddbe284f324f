#pragma once
// "Cadastro de Responsável": the responsible party, shown for the root node of
// the tree; also embedded in the first-run window to register it.

#include <memory>

#include "uFrameEstabelecimento.h"

class QPushButton;
#include "registry/unTResponsavel.h"

class TfrmResponsavel : public TFrameEstabelecimento {
    Q_OBJECT
public:
    // Without an object the frame makes its own on the shared connection.
    explicit TfrmResponsavel(std::unique_ptr<TResponsavel> responsavel = {}, QWidget* pai = nullptr);
    ~TfrmResponsavel() override;

    TResponsavel& Responsavel() const { return *m_responsavel; }

    void Exibir();
    void IniciarAlteracao() override;
    // Fills the object from the fields and applies the rules in order; the
    // first failure is shown and its field focused.
    bool Validar() override;
    void Salvar() override;
    void Cancelar() override;
    void SairNumero() override;
    // Stores what the fields hold (inclusion or alteration) in one
    // transaction; false, with everything undone, when the database refused.
    bool Gravar();

    QPushButton* BotaoNovaEmpresa() const { return m_novaEmpresa; }

    TEdicao* edContato = nullptr;
    TEdicao* edEmail = nullptr;

private:
    void VoltarANavegacao();

    std::unique_ptr<TResponsavel> m_responsavel;
    QPushButton* m_novaEmpresa = nullptr;
};
