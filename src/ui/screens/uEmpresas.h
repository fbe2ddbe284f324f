#pragma once
// "Cadastro de Empresa": an employer, shown for the employer nodes of the tree.

#include <memory>

#include "uFrameEstabelecimento.h"

class QPushButton;
#include "registry/unEmpresa.h"

class TfrmEmpresas : public TFrameEstabelecimento {
    Q_OBJECT
public:
    // Without an object the frame makes its own on the shared connection.
    explicit TfrmEmpresas(std::unique_ptr<TEmpresa> empresa = {}, QWidget* pai = nullptr);
    ~TfrmEmpresas() override;

    TEmpresa& Empresa() const { return *m_empresa; }

    // The CNAE, FPAS, Simples and UF lists: filled on the first call only, or
    // again when asked.
    void PrepararListas();
    void PreencherListas();

    void Exibir();
    // A new employer (the host offers it only with the root selected).
    void IniciarInclusao();
    void IniciarAlteracao() override;
    bool Validar() override;
    void Salvar() override;
    void Cancelar() override;
    void Excluir() override;
    // Deletes the employer shown, with everything that hangs on it, after the question.
    void ExcluirSelecao();
    void SairNumero() override;

    // Looks the typed registration up: the responsible party's own goes on
    // (with filling, its data come into the fields); an employer already on
    // file answers "0207" and stops.
    bool VerificarInscricao(bool preencher);

    // The option code of a Simples item: the number before " - " (0 without one).
    static int NumeroOpcao(const QString& item);

    QPushButton* BotaoNovoTrabalhador() const { return m_novoTrabalhador; }

    TComboBoxPesqRef* cbCNAE = nullptr;
    TComboBoxPesqRef* cbFPAS = nullptr;
    QComboBox* cbSimples = nullptr;

private:
    void SelecionarSimples(int simples);
    // The question asked before a deletion, by what the employer holds.
    QString PerguntaExclusao() const;
    // The frame after a save or a cancel: browsing, the key fields and
    // "&Novo Trabalhador" usable again.
    void VoltarANavegacao();
    void DesbloquearJanela();
    void IncluirNaArvore();
    // The tree node of the employer shown (0 when the tree has none).
    int NoNaArvore() const;

    std::unique_ptr<TEmpresa> m_empresa;
    QPushButton* m_novoTrabalhador = nullptr;
    bool m_listasPreenchidas = false;
};
