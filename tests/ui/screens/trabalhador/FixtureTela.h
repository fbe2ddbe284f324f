#pragma once
// The worker frame on a private database with a responsible party, two
// employers and the navigation tree built over them, hosted by a recording
// host and answered by the scripted presenter.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QTabWidget>
#include <QToolButton>
#include <memory>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "DadosVinculo.h"
#include "ImpressaoQt.h"
#include "TelasTeste.h"
#include "base/unDatas.h"
#include "navigation/UnArvore.h"
#include "registry/unVinculo.h"
#include "uControlesEdicao.h"
#include "uFuncionarios.h"
#include "uHospedeFrame.h"

namespace Fixture {

// The link the valid fill and IncluirArmazenado produce.
TChaveVinculo ChaveValida(const QString& pis = Pis1);

}  // namespace Fixture

// Records what the frame asks of its window.
class HospedeTeste : public THospedeFrame {
public:
    void Bloquear(bool habilitado, bool) override { Liberado = habilitado; }
    void HabilitarBotoes(bool habilitado) override { Botoes = habilitado; }
    void HabilitarBotaoExcluir(bool) override {}
    void MostrarSelecao() override { ++SelecaoMostrada; }
    void AtualizarMenus() override {}
    int NoSelecionado() const override { return Selecionado; }
    void SelecionarNo(int no, bool) override { Selecionado = no; }
    void MostrarFrame(TFramePadrao* frame) override { FrameMostrado = frame; }
    void IniciarNovaEmpresa() override {}
    void IniciarNovoTrabalhador() override {}
    void HabilitarNovaEmpresa(bool) override {}

    bool Liberado = true;
    bool Botoes = true;
    int SelecaoMostrada = 0;
    int Selecionado = 0;
    TFramePadrao* FrameMostrado = nullptr;
};

class TelaTrabalhador : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the tree again from the database.
    void MontarArvore();
    // A new worker under the company, every field filled so that the save passes.
    void IniciarInclusaoValida(const QString& pis = Fixture::Pis1);
    void PreencherValido(const QString& pis = Fixture::Pis1);
    // Stores a valid link through the business objects and builds the tree again.
    TChaveVinculo IncluirArmazenado(const QString& pis = Fixture::Pis1);
    // Shows a stored link and starts its alteration.
    void AlterarArmazenado(const TChaveVinculo& chave);

    // Clicks a button of the frame.
    void Clicar(QWidget* botao);
    // What the presenter recorded since the last call.
    QStringList Codigos();

    qint64 Numero(const QString& sql) { return banco.Numero(sql); }
    qint64 Linhas(const QString& tabela, const TChaveVinculo& chave);
    // The tree entry of the link (nullptr when none).
    const EntradaArvore* EntradaDoVinculo(const TChaveVinculo& chave);
    int NoEmpresa(qint64 inscricao);

    BancoTeste banco;
    RoteiroInstalado roteiro;
    HospedeTeste hospede;
    std::unique_ptr<TfrmFuncionarios> frame;
    int m_vistas = 0;
};
