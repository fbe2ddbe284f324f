#pragma once
// Support of the screen tests: a host that records what the frames ask of the
// main window, a connection that fails on chosen statements, rows of a small
// register, and a fixture with a private database, the scripted presenter and
// the tree built from the database.

#include <gtest/gtest.h>

#include <QStringList>
#include <ostream>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "CadastroTeste.h"
#include "persistence/unTDBUtils.h"
#include "uHospedeFrame.h"

class HospedeGravador : public THospedeFrame {
public:
    QStringList Chamadas;
    int Selecionado = 0;
    TFramePadrao* FrameMostrado = nullptr;

    void Bloquear(bool habilitado, bool painel) override;
    void HabilitarBotoes(bool habilitado) override;
    void HabilitarBotaoExcluir(bool habilitado) override;
    void MostrarSelecao() override;
    void AtualizarMenus() override;
    int NoSelecionado() const override { return Selecionado; }
    void SelecionarNo(int no, bool expandir) override;
    void MostrarFrame(TFramePadrao* frame) override;
    void IniciarNovaEmpresa() override;
    void IniciarNovoTrabalhador() override;
    void HabilitarNovaEmpresa(bool habilitado) override;

    int Contar(const QString& chamada) const { return static_cast<int>(Chamadas.count(chamada)); }
};

// Installs a connection as the shared one for a scope.
class ConexaoInstalada {
public:
    explicit ConexaoInstalada(TDBUtils& conexao);
    ~ConexaoInstalada();
    ConexaoInstalada(const ConexaoInstalada&) = delete;
    ConexaoInstalada& operator=(const ConexaoInstalada&) = delete;

private:
    TDBUtils* m_anterior;
};

class QComboBox;
class QLineEdit;
class QWidget;
class TfrmEmpresas;
class TfrmResponsavel;

// Shows the window and waits until it is the active one (focus changes need it).
bool Ativar(QWidget& janela);
// Whether the widget is shown whole: inside the window and not clipped by any
// of the widgets that hold it (a scrolling area clips what it scrolls).
bool Inteiro(const QWidget* campo, const QWidget* janela);
// Puts the focus in the field (leaving the previous one), empties it and
// types the text, key by key.
void Digitar(QLineEdit* campo, const QString& texto);
// Selects the item whose code (the text before " - ") is the one given.
void Escolher(QComboBox* lista, const QString& codigo);
// A complete, valid responsible party / employer typed into the frame's fields.
void DigitarResponsavel(TfrmResponsavel& frame, qint64 numero, const QString& nome);
void DigitarEmpresa(TfrmEmpresas& frame, int tipo, qint64 numero, const QString& nome);

class TelaTeste : public ::testing::Test {
protected:
    TelaTeste();
    ~TelaTeste() override;

    // A register row of SFGTBG02_EMPRESA: the responsible party has no
    // employer data, an employer has Simples 1, CNAE 4711302 and FPAS 507.
    void Empresa(int tipo, qint64 numero, const QString& nome, const QString& estado);
    void Vinculo(int tipo, qint64 numero, qint64 pis, const QString& nome, int estadoMovimento);
    // Each row of SFGTBG02_EMPRESA, as text, in key order.
    QStringList Retrato();
    int Contar(const QString& tabela, const QString& condicao = QString());
    // Builds the tree from the database.
    void MontarArvore();
    // The node of the employer with that number (0 when none).
    int NoEmpresa(qint64 numero) const;

    QStringList Codigos() { return m_roteiro->Codigos(); }

    BancoTeste m_banco;
    RoteiroInstalado m_roteiro;
    HospedeGravador m_hospede;
    int m_modoAnterior;
};
