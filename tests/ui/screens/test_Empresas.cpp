// The employer frame over a private database: inclusion (also of the
// responsible party's own registration), alteration, cancel, deletion with
// its three questions, the rules in their order, and writes that fail.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "TelasTeste.h"
#include "base/unSistema.h"
#include "navigation/UnArvore.h"
#include "uControlesEdicao.h"
#include "uEmpresas.h"

namespace {

class EmpresasTeste : public TelaTeste {
protected:
    void SetUp() override
    {
        Empresa(1, Inscricoes::Escritorio, "ESCRITORIO CENTRAL", "R");
        Empresa(1, Inscricoes::Alfa, "ALFA COMERCIO", "E");
        MontarArvore();
    }

    std::unique_ptr<TfrmEmpresas> Frame()
    {
        auto frame = std::make_unique<TfrmEmpresas>();
        frame->DefinirHospede(&m_hospede);
        frame->PrepararListas();
        Sistema::ModoEdicao = 2;
        frame->Bloquear(true);
        return frame;
    }

    // The root selected, "&Nova Empresa" pressed.
    std::unique_ptr<TfrmEmpresas> FrameIncluindo()
    {
        auto frame = Frame();
        m_hospede.Selecionado = Arvore().NoRaiz();
        frame->IniciarInclusao();
        m_hospede.Chamadas.clear();
        return frame;
    }

    // An employer node selected in the tree and shown.
    std::unique_ptr<TfrmEmpresas> FrameMostrando(qint64 numero)
    {
        auto frame = Frame();
        m_hospede.Selecionado = NoEmpresa(numero);
        EXPECT_TRUE(frame->Empresa().AbrirEmpresa(1, numero));
        frame->Exibir();
        m_hospede.Chamadas.clear();
        return frame;
    }

    QString Linha(qint64 numero)
    {
        return m_banco.Texto(QStringLiteral("SELECT IC_ESTADO_EMPRESA || '|' || NO_RAZAO_SOCIAL || '|' || "
                                            "COALESCE(NU_SIMPLES, 0) || '|' || COALESCE(NU_IBGE, 0) || '|' || "
                                            "COALESCE(NU_INSS, 0) || '|' || NU_CEP FROM SFGTBG02_EMPRESA "
                                            "WHERE NU_INSCRICAO = %1")
                                 .arg(numero));
    }
};

}  // namespace

TEST_F(EmpresasTeste, MostraAEmpresa)
{
    auto frame = FrameMostrando(Inscricoes::Alfa);
    EXPECT_EQ(frame->edNumero->displayText(), "12.345.678/0001-95");
    EXPECT_EQ(frame->edRazaoSocial->text(), "ALFA COMERCIO");
    EXPECT_EQ(frame->edCEP->displayText(), "01001-000");
    EXPECT_EQ(frame->cbCNAE->currentText(), "4711302");
    EXPECT_GE(frame->cbCNAE->currentIndex(), 0);
    EXPECT_EQ(frame->cbFPAS->currentText(), "507");
    EXPECT_GE(frame->cbFPAS->currentIndex(), 0);
    EXPECT_TRUE(frame->cbSimples->currentText().startsWith("1 - ")) << frame->cbSimples->currentText().toStdString();
    // The CNAE list holds every code with seven digits.
    EXPECT_EQ(frame->cbCNAE->itemText(0), "0111301");
}

TEST_F(EmpresasTeste, InclusaoGravaEPoeONoNaArvore)
{
    auto frame = FrameIncluindo();
    EXPECT_EQ(Sistema::ModoEdicao, 0);
    EXPECT_FALSE(frame->BotaoNovoTrabalhador()->isVisibleTo(frame.get()));
    EXPECT_TRUE(frame->BotaoSalvar()->isVisibleTo(frame.get()));
    EXPECT_EQ(frame->edRazaoSocial->text(), "");

    DigitarEmpresa(*frame, 1, Inscricoes::Beta, "BETA INDUSTRIA");
    frame->BotaoSalvar()->click();

    EXPECT_EQ(Codigos(), (QStringList{"100035", "100078"}));
    EXPECT_EQ(Linha(Inscricoes::Beta), "E|BETA INDUSTRIA|1|4711302|507|70040010");
    const int no = NoEmpresa(Inscricoes::Beta);
    ASSERT_GT(no, 0);
    const EntradaArvore* entrada = Arvore().EntradaDoNo(no);
    EXPECT_EQ(entrada->Texto, "BETA INDUSTRIA");
    EXPECT_EQ(entrada->Icone, IconeArvore::Empresa);
    EXPECT_EQ(entrada->Pai, Arvore().NoRaiz());
    EXPECT_EQ(Arvore().Entrada(0)->Tipo, "R");
    EXPECT_EQ(Sistema::ModoEdicao, 2);
    EXPECT_TRUE(frame->BotaoNovoTrabalhador()->isVisibleTo(frame.get()));
    EXPECT_TRUE(frame->edNumero->isEnabledTo(frame->Pagina(0)));
    const QStringList chamadas = {QStringLiteral("SelecionarNo(%1,1)").arg(no),
                                  "HabilitarNovaEmpresa(1)", "HabilitarBotoes(1)", "Bloquear(1,1)"};
    for (const QString& chamada : chamadas)
        EXPECT_TRUE(m_hospede.Chamadas.contains(chamada)) << chamada.toStdString();
}

TEST_F(EmpresasTeste, InclusaoDeUmCEIComCNAEDeZeroInicial)
{
    auto frame = FrameIncluindo();
    DigitarEmpresa(*frame, 2, Inscricoes::Delta, "DELTA OBRAS");
    Digitar(frame->cbCNAE->lineEdit(), "0111301");
    frame->BotaoSalvar()->click();
    EXPECT_EQ(Codigos(), (QStringList{"100035", "100078"}));
    EXPECT_EQ(Linha(Inscricoes::Delta), "E|DELTA OBRAS|1|111301|507|70040010");
}

// The responsible party's own registration: leaving the number brings its
// data; the save turns its row into "A", and the tree shows it both as the
// root and as an employer with the same name.
TEST_F(EmpresasTeste, InclusaoDoProprioResponsavel)
{
    auto frame = FrameIncluindo();
    ASSERT_TRUE(Ativar(*frame));
    frame->cbTipo->setCurrentIndex(0);
    frame->edNumero->setFocus();
    Digitar(frame->edNumero, QString::number(Inscricoes::Escritorio));
    frame->edRazaoSocial->setFocus();
    EXPECT_EQ(frame->edRazaoSocial->text(), "ESCRITORIO CENTRAL");
    EXPECT_EQ(frame->edCidade->text(), "BRASILIA");
    EXPECT_EQ(frame->cbCNAE->Texto(), "");
    EXPECT_TRUE(Codigos().isEmpty());

    Digitar(frame->cbCNAE->lineEdit(), "4711302");
    Digitar(frame->cbFPAS->lineEdit(), "507");
    frame->cbSimples->setCurrentIndex(0);
    frame->BotaoSalvar()->click();

    EXPECT_EQ(Codigos(), (QStringList{"100035", "100078"}));
    EXPECT_EQ(Linha(Inscricoes::Escritorio), "A|ESCRITORIO CENTRAL|1|4711302|507|1001000");
    EXPECT_EQ(Contar("SFGTBG02_EMPRESA"), 2);
    EXPECT_EQ(Arvore().Entrada(0)->Tipo, "A");
    EXPECT_EQ(Arvore().Entrada(0)->Texto, "ESCRITORIO CENTRAL");
    const int no = NoEmpresa(Inscricoes::Escritorio);
    ASSERT_GT(no, 0);
    EXPECT_EQ(Arvore().EntradaDoNo(no)->Texto, "ESCRITORIO CENTRAL");
}

TEST_F(EmpresasTeste, InscricaoDeEmpresaJaCadastrada)
{
    auto frame = FrameIncluindo();
    ASSERT_TRUE(Ativar(*frame));
    DigitarEmpresa(*frame, 1, Inscricoes::Beta, "BETA INDUSTRIA");
    // The full number moves the focus on, and leaving the number looks it up.
    Digitar(frame->edNumero, QString::number(Inscricoes::Alfa));
    QCoreApplication::processEvents();
    EXPECT_EQ(Codigos(), QStringList{"100207"});
    EXPECT_EQ(frame->edNumero->Texto(), "");
    EXPECT_TRUE(frame->edNumero->hasFocus());
    EXPECT_EQ(frame->edRazaoSocial->text(), "BETA INDUSTRIA");

    // A number pasted in without leaving the field is checked again before saving.
    frame->edNumero->DefinirTexto(QString::number(Inscricoes::Alfa));
    frame->BotaoSalvar()->click();
    EXPECT_EQ(Codigos(), (QStringList{"100207", "100207"}));
    EXPECT_EQ(Sistema::ModoEdicao, 0);
    EXPECT_EQ(Linha(Inscricoes::Alfa), "E|ALFA COMERCIO|1|4711302|507|1001000");
    EXPECT_EQ(Contar("SFGTBG02_EMPRESA"), 2);
}

TEST_F(EmpresasTeste, RegraQueFalhaMostraSeuCodigoEMantemAEntrada)
{
    struct Caso {
        const char* nome;
        std::function<void(TfrmEmpresas&)> estragar;
        std::function<QWidget*(TfrmEmpresas&)> campo;
        QString codigo;
    };
    auto linha = [](TComboBoxPesqRef* TfrmEmpresas::*membro) {
        return [membro](TfrmEmpresas& f) -> QWidget* { return f.*membro; };
    };
    const QList<Caso> casos = {
        {"cnpj invalido", [](TfrmEmpresas& f) { Digitar(f.edNumero, "98765432000199"); },
         [](TfrmEmpresas& f) -> QWidget* { return f.edNumero; }, "100021"},
        {"cep", [](TfrmEmpresas& f) { Digitar(f.edCEP, "00999000"); },
         [](TfrmEmpresas& f) -> QWidget* { return f.edCEP; }, "100101"},
        {"telefone", [](TfrmEmpresas& f) { Digitar(f.edTelefone, "00000000"); },
         [](TfrmEmpresas& f) -> QWidget* { return f.edTelefone; }, "100128"},
        {"cnae vazio", [](TfrmEmpresas& f) { f.cbCNAE->Limpar(); }, linha(&TfrmEmpresas::cbCNAE), "100019"},
        {"cnae fora da tabela", [](TfrmEmpresas& f) { Digitar(f.cbCNAE->lineEdit(), "1234567"); },
         linha(&TfrmEmpresas::cbCNAE), "100140"},
        {"fpas vazio", [](TfrmEmpresas& f) { f.cbFPAS->Limpar(); }, linha(&TfrmEmpresas::cbFPAS), "100070"},
        {"fpas 868 num cnpj", [](TfrmEmpresas& f) { Digitar(f.cbFPAS->lineEdit(), "868"); },
         linha(&TfrmEmpresas::cbFPAS), "100226"},
        {"simples vazio", [](TfrmEmpresas& f) { f.cbSimples->setCurrentIndex(-1); },
         [](TfrmEmpresas& f) -> QWidget* { return f.cbSimples; }, "100125"},
        {"fpas 582 com simples 2",
         [](TfrmEmpresas& f) {
             Digitar(f.cbFPAS->lineEdit(), "582");
             f.cbSimples->setCurrentIndex(1);
         },
         [](TfrmEmpresas& f) -> QWidget* { return f.cbSimples; }, "100124"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        m_roteiro->Mostradas.clear();
        auto frame = FrameIncluindo();
        ASSERT_TRUE(Ativar(*frame));
        DigitarEmpresa(*frame, 1, Inscricoes::Beta, "BETA INDUSTRIA");
        caso.estragar(*frame);
        const QString cnae = frame->cbCNAE->Texto();
        const QString fpas = frame->cbFPAS->Texto();
        const int simples = frame->cbSimples->currentIndex();

        frame->BotaoSalvar()->click();

        EXPECT_EQ(Codigos(), QStringList{caso.codigo});
        QWidget* campo = caso.campo(*frame);
        QWidget* foco = QApplication::focusWidget();
        EXPECT_TRUE(foco == campo || campo->isAncestorOf(foco));
        EXPECT_EQ(frame->edRazaoSocial->text(), "BETA INDUSTRIA");
        EXPECT_EQ(frame->cbCNAE->Texto(), cnae);
        EXPECT_EQ(frame->cbFPAS->Texto(), fpas);
        EXPECT_EQ(frame->cbSimples->currentIndex(), simples);
        EXPECT_EQ(Sistema::ModoEdicao, 0);
        EXPECT_EQ(Contar("SFGTBG02_EMPRESA", "NU_INSCRICAO = " + QString::number(Inscricoes::Beta)), 0);
    }
}

// The option is the number before " - ", whatever its width.
TEST_F(EmpresasTeste, OpcaoDoSimplesLidaPeloNumeroAntesDoHifen)
{
    struct Caso {
        QString item;
        int numero;
    };
    for (const Caso& caso : QList<Caso>{{"12 - Teste", 12},
                                        {"1 - Não Optante", 1},
                                        {"    3 - Optante", 3},
                                        {"", 0},
                                        {"Optante", 0},
                                        {"x - y", 0}})
        EXPECT_EQ(TfrmEmpresas::NumeroOpcao(caso.item), caso.numero) << caso.item.toStdString();

    // In the frame the number read reaches the object and its rules.
    auto frame = FrameIncluindo();
    DigitarEmpresa(*frame, 1, Inscricoes::Beta, "BETA INDUSTRIA");
    frame->cbSimples->addItem("12 - Opção de dois dígitos");
    frame->cbSimples->setCurrentIndex(frame->cbSimples->count() - 1);
    EXPECT_FALSE(frame->Validar());
    EXPECT_EQ(frame->Empresa().Simples, 12);
    EXPECT_EQ(Codigos(), QStringList{"100213"});  // no such option in the table
}

TEST_F(EmpresasTeste, FPASDiferenteDe868ComEmpregadoDomestico)
{
    m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (12345678901, 'ANA')"));
    m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                "NU_CATEGORIA, DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES (1, %1, 12345678901, "
                                "6, '2020-01-02', 0)")
                     .arg(Inscricoes::Alfa));
    auto frame = FrameMostrando(Inscricoes::Alfa);
    frame->IniciarAlteracao();
    frame->BotaoSalvar()->click();
    EXPECT_EQ(Codigos(), QStringList{"100429"});
}

TEST_F(EmpresasTeste, AlteracaoGravaERenomeiaONo)
{
    auto frame = FrameMostrando(Inscricoes::Alfa);
    ASSERT_TRUE(Ativar(*frame));
    frame->BotaoAlterar()->click();
    EXPECT_EQ(Sistema::ModoEdicao, 1);
    EXPECT_FALSE(frame->cbTipo->isEnabled());
    EXPECT_FALSE(frame->edNumero->isEnabled());
    EXPECT_FALSE(frame->BotaoNovoTrabalhador()->isVisible());
    EXPECT_TRUE(frame->edRazaoSocial->hasFocus());
    EXPECT_TRUE(m_hospede.Chamadas.contains("HabilitarBotoes(0)"));
    EXPECT_TRUE(m_hospede.Chamadas.contains("MostrarFrame"));

    Digitar(frame->edRazaoSocial, "ALFA ATACADO");
    frame->cbSimples->setCurrentIndex(1);
    frame->BotaoSalvar()->click();

    EXPECT_EQ(Codigos(), (QStringList{"100035", "100001"}));
    EXPECT_EQ(Linha(Inscricoes::Alfa), "E|ALFA ATACADO|2|4711302|507|1001000");
    EXPECT_EQ(Arvore().EntradaDoNo(NoEmpresa(Inscricoes::Alfa))->Texto, "ALFA ATACADO");
    EXPECT_EQ(Sistema::ModoEdicao, 2);
    EXPECT_TRUE(frame->edNumero->isEnabledTo(frame->Pagina(0)));
    EXPECT_TRUE(frame->BotaoNovoTrabalhador()->isVisible());
}

TEST_F(EmpresasTeste, AlteracaoQueFalhaFicaEmEdicaoSemMensagemDeSucesso)
{
    ConexaoComFalha falha(m_banco.Conexao());
    ConexaoInstalada instalada(falha);
    auto frame = FrameMostrando(Inscricoes::Alfa);
    frame->IniciarAlteracao();
    Digitar(frame->edRazaoSocial, "ALFA ATACADO");
    falha.FalharEm = "UPDATE SFGTBG02_EMPRESA";
    frame->BotaoSalvar()->click();

    EXPECT_EQ(Codigos(), (QStringList{"100035", "100144"}));
    EXPECT_EQ(Linha(Inscricoes::Alfa), "E|ALFA COMERCIO|1|4711302|507|1001000");
    EXPECT_EQ(Sistema::ModoEdicao, 1);
    EXPECT_EQ(frame->edRazaoSocial->text(), "ALFA ATACADO");
    EXPECT_EQ(Arvore().EntradaDoNo(NoEmpresa(Inscricoes::Alfa))->Texto, "ALFA COMERCIO");
}

// Turning the responsible party into an employer takes two statements: when
// the second fails the first is undone too.
TEST_F(EmpresasTeste, InclusaoDoResponsavelQueFalhaNaSegundaInstrucao)
{
    ConexaoComFalha falha(m_banco.Conexao());
    ConexaoInstalada instalada(falha);
    const QStringList antes = Retrato();
    auto frame = FrameIncluindo();
    DigitarEmpresa(*frame, 1, Inscricoes::Escritorio, "ESCRITORIO CENTRAL");
    falha.FalharEm = "SET IC_ESTADO_EMPRESA = 'A'";
    frame->BotaoSalvar()->click();

    EXPECT_EQ(Codigos(), (QStringList{"100035", "100144"}));
    EXPECT_FALSE(falha.Executados.filter("UPDATE SFGTBG02_EMPRESA SET NU_SIMPLES").isEmpty());
    EXPECT_EQ(Retrato(), antes);
    EXPECT_EQ(Sistema::ModoEdicao, 0);
    EXPECT_EQ(NoEmpresa(Inscricoes::Escritorio), 0);
    EXPECT_EQ(Arvore().Entrada(0)->Tipo, "R");
}

TEST_F(EmpresasTeste, CancelarInclusaoNadaGrava)
{
    auto frame = FrameIncluindo();
    DigitarEmpresa(*frame, 1, Inscricoes::Beta, "BETA INDUSTRIA");
    frame->BotaoCancelar()->click();
    EXPECT_TRUE(Codigos().isEmpty());
    EXPECT_EQ(Contar("SFGTBG02_EMPRESA"), 2);
    EXPECT_EQ(Sistema::ModoEdicao, 2);
    EXPECT_TRUE(frame->BotaoNovoTrabalhador()->isVisibleTo(frame.get()));
    for (const char* chamada : {"Bloquear(1,1)", "MostrarSelecao", "HabilitarNovaEmpresa(1)", "HabilitarBotoes(1)",
                                "AtualizarMenus"})
        EXPECT_TRUE(m_hospede.Chamadas.contains(chamada)) << chamada;
}

TEST_F(EmpresasTeste, SairDoNumeroPeloCancelarNaoVerificaAInscricao)
{
    auto frame = FrameIncluindo();
    ASSERT_TRUE(Ativar(*frame));
    frame->cbTipo->setCurrentIndex(0);
    frame->edNumero->setFocus();
    frame->edNumero->DefinirTexto(QString::number(Inscricoes::Alfa));
    QTest::mouseClick(frame->BotaoCancelar(), Qt::LeftButton);
    EXPECT_TRUE(Codigos().isEmpty());
    EXPECT_EQ(Sistema::ModoEdicao, 2);
}

TEST_F(EmpresasTeste, Exclusao)
{
    struct Caso {
        const char* nome;
        QList<int> estadosDosVinculos;
        QString pergunta;
        TBotao resposta;
    };
    const QList<Caso> casos = {
        {"sem vinculos", {}, "100036", TBotao::Sim},
        {"com vinculos abertos", {0, 1}, "100002", TBotao::Sim},
        {"com vinculo fechado", {0, 2}, "100446", TBotao::Sim},
        {"com guia processada", {3}, "100446", TBotao::Sim},
        {"resposta nao", {0}, "100002", TBotao::Nao},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        m_banco.Exec("DELETE FROM SFGTBG04_VINCULO_EMPREGATICIO");
        m_banco.Exec("DELETE FROM SFGTBG03_EMPREGADO");
        m_banco.Exec("DELETE FROM SFGTBG02_EMPRESA WHERE NU_INSCRICAO = " + QString::number(Inscricoes::Beta));
        Empresa(1, Inscricoes::Beta, "BETA INDUSTRIA", "E");
        qint64 pis = 12345678901;
        for (int estado : caso.estadosDosVinculos)
            Vinculo(1, Inscricoes::Beta, pis++, "TRABALHADOR", estado);
        MontarArvore();
        m_roteiro->Mostradas.clear();
        m_roteiro->Respostas.enqueue(caso.resposta);
        auto frame = FrameMostrando(Inscricoes::Beta);
        const int no = m_hospede.Selecionado;
        ASSERT_GT(no, 0);

        frame->BotaoExcluir()->click();

        ASSERT_FALSE(m_roteiro->Mostradas.isEmpty());
        EXPECT_EQ(m_roteiro->Mostradas.first().Padrao, TBotao::Nao);
        const bool excluiu = caso.resposta == TBotao::Sim;
        QStringList esperados{caso.pergunta};
        if (excluiu)
            esperados << "100068";
        EXPECT_EQ(Codigos(), esperados);
        EXPECT_EQ(Contar("SFGTBG02_EMPRESA", "NU_INSCRICAO = " + QString::number(Inscricoes::Beta)), excluiu ? 0 : 1);
        EXPECT_EQ(Contar("SFGTBG04_VINCULO_EMPREGATICIO"), excluiu ? 0 : caso.estadosDosVinculos.size());
        EXPECT_EQ(Contar("SFGTBG03_EMPREGADO"), excluiu ? 0 : caso.estadosDosVinculos.size());
        EXPECT_EQ(Arvore().EntradaDoNo(no) == nullptr, excluiu);
        EXPECT_EQ(m_hospede.Chamadas.contains("MostrarSelecao"), excluiu);
        EXPECT_EQ(m_hospede.Chamadas.last(), "Bloquear(1,1)");
    }
}

TEST_F(EmpresasTeste, ExclusaoDoResponsavelEmpregadorDevolveOEstadoR)
{
    m_banco.Exec("UPDATE SFGTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'A', NU_SIMPLES = 1, NU_IBGE = 4711302, "
                 "NU_INSS = 507 WHERE IC_ESTADO_EMPRESA = 'R'");
    MontarArvore();
    ASSERT_EQ(Arvore().Entrada(0)->Tipo, "A");
    auto frame = FrameMostrando(Inscricoes::Escritorio);
    m_roteiro->Respostas.enqueue(TBotao::Sim);
    frame->BotaoExcluir()->click();
    EXPECT_EQ(Codigos(), (QStringList{"100036", "100068"}));
    EXPECT_EQ(Linha(Inscricoes::Escritorio), "R|ESCRITORIO CENTRAL|0|0|0|1001000");
    EXPECT_EQ(Arvore().Entrada(0)->Tipo, "R");
    EXPECT_EQ(NoEmpresa(Inscricoes::Escritorio), 0);
}

// The root keeps its state when the database refused to free the responsible party.
TEST_F(EmpresasTeste, ExclusaoDoResponsavelEmpregadorQueFalhaMantemARaiz)
{
    m_banco.Exec("UPDATE SFGTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'A', NU_SIMPLES = 1, NU_IBGE = 4711302, "
                 "NU_INSS = 507 WHERE IC_ESTADO_EMPRESA = 'R'");
    MontarArvore();
    ConexaoComFalha falha(m_banco.Conexao());
    ConexaoInstalada instalada(falha);
    auto frame = FrameMostrando(Inscricoes::Escritorio);
    falha.FalharEm = "SET IC_ESTADO_EMPRESA = 'R'";
    m_roteiro->Respostas.enqueue(TBotao::Sim);
    frame->BotaoExcluir()->click();
    EXPECT_EQ(Codigos(), (QStringList{"100036", "100144"}));
    EXPECT_EQ(Arvore().Entrada(0)->Tipo, "A");
    EXPECT_NE(NoEmpresa(Inscricoes::Escritorio), 0);
}

// A failure after the links were deleted: the whole deletion is undone, the
// node stays, and no success is claimed.
TEST_F(EmpresasTeste, ExclusaoQueFalhaNoMeioDesfazTudo)
{
    Vinculo(1, Inscricoes::Alfa, 12345678901, "TRABALHADOR", 0);
    MontarArvore();
    ConexaoComFalha falha(m_banco.Conexao());
    ConexaoInstalada instalada(falha);
    auto frame = FrameMostrando(Inscricoes::Alfa);
    const int no = m_hospede.Selecionado;
    falha.FalharEm = "DELETE FROM SFGTBG02_EMPRESA";
    m_roteiro->Respostas.enqueue(TBotao::Sim);
    frame->ExcluirSelecao();

    EXPECT_EQ(Codigos(), (QStringList{"100002", "100144"}));
    EXPECT_FALSE(falha.Executados.filter("DELETE FROM SFGTBG04_VINCULO_EMPREGATICIO").isEmpty());
    EXPECT_EQ(Contar("SFGTBG04_VINCULO_EMPREGATICIO"), 1);
    EXPECT_EQ(Contar("SFGTBG03_EMPREGADO"), 1);
    EXPECT_EQ(Contar("SFGTBG02_EMPRESA"), 2);
    EXPECT_NE(Arvore().EntradaDoNo(no), nullptr);
    EXPECT_FALSE(m_banco.Conexao().InTransaction());
}

TEST_F(EmpresasTeste, NovoTrabalhadorPedeAoHospede)
{
    auto frame = FrameMostrando(Inscricoes::Alfa);
    frame->BotaoNovoTrabalhador()->click();
    EXPECT_EQ(m_hospede.Chamadas, QStringList{"IniciarNovoTrabalhador"});
}

// A type chosen with the mouse in the open list moves on to the number, as
// one typed does: the digits typed next are the number's, not a new type.
TEST_F(EmpresasTeste, TipoEscolhidoSegueParaONumero)
{
    for (const bool mouse : {true, false}) {
        SCOPED_TRACE(mouse ? "mouse" : "teclado");
        auto frame = FrameIncluindo();
        ASSERT_TRUE(Ativar(*frame));
        frame->FocarCampo(frame->cbTipo);
        if (mouse) {
            frame->cbTipo->showPopup();
            QAbstractItemView* vista = frame->cbTipo->view();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(vista->window()));
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            QTest::mouseClick(vista->viewport(), Qt::LeftButton, {},
                              vista->visualRect(vista->model()->index(1, 0)).center());
        } else {
            QTest::keyClick(frame->cbTipo, '2');
        }
        EXPECT_EQ(frame->cbTipo->currentText(), "2 - CEI");
        ASSERT_TRUE(frame->edNumero->hasFocus()) << QApplication::focusWidget()->objectName().toStdString();
        QTest::keyClicks(QApplication::focusWidget(), "1234");
        EXPECT_EQ(frame->cbTipo->currentText(), "2 - CEI");
        EXPECT_EQ(frame->edNumero->Texto(), "1234");
    }
}

// The area code shows with four digits loaded as typed.
TEST_F(EmpresasTeste, DDDCarregadoComoDigitado)
{
    auto frame = FrameMostrando(Inscricoes::Alfa);
    EXPECT_EQ(frame->edDDD->text(), "0061");
    frame->IniciarAlteracao();
    ASSERT_TRUE(Ativar(*frame));
    Digitar(frame->edDDD, "61");
    frame->edTelefone->setFocus();
    EXPECT_EQ(frame->edDDD->text(), "0061");
}

// An accent or an apostrophe is refused as before; the refusal and the
// field's hint say which characters are accepted.
TEST_F(EmpresasTeste, RazaoSocialRecusadaDizOQueAceita)
{
    auto frame = FrameIncluindo();
    ASSERT_TRUE(Ativar(*frame));
    DigitarEmpresa(*frame, 1, Inscricoes::Beta, QStringLiteral("JOSÉ D'ÁVILA LTDA"));
    frame->BotaoSalvar()->click();
    ASSERT_EQ(Codigos(), QStringList{"100177"});
    const QStringList linhas = m_roteiro->Mostradas.last().Texto.split('\n');
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0], QStringLiteral("100177 - Razão social ou nome inválido."));
    EXPECT_TRUE(linhas[1].contains("sem acento")) << linhas[1].toStdString();
    EXPECT_EQ(frame->edRazaoSocial->toolTip(), linhas[1]);
    EXPECT_TRUE(frame->edRazaoSocial->hasFocus());
    EXPECT_EQ(Contar("SFGTBG02_EMPRESA", "NU_INSCRICAO = " + QString::number(Inscricoes::Beta)), 0);
}

// A company name far longer than its field, typed without stopping: the
// field keeps its 40 characters, refuses the rest, and the rest never lands
// in the address. Free text never moves on by itself: Tab ends it.
TEST_F(EmpresasTeste, NomeLongoNaoTransbordaParaOEndereco)
{
    auto frame = FrameIncluindo();
    ASSERT_TRUE(Ativar(*frame));
    QString nome;
    while (nome.size() < 300)
        nome += QStringLiteral("SUPERMERCADO D'OESTE BOM PRECO ");
    nome.truncate(300);
    frame->FocarCampo(frame->edRazaoSocial);
    QTest::keyClicks(QApplication::focusWidget(), nome);

    EXPECT_EQ(frame->edRazaoSocial->text(), nome.left(40));
    for (QLineEdit* campo : std::initializer_list<QLineEdit*>{frame->edLogradouro, frame->edBairro, frame->edCidade,
                                                              frame->cbUF->lineEdit()})
        EXPECT_EQ(campo->text(), "") << campo->objectName().toStdString();
    EXPECT_TRUE(frame->edRazaoSocial->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "RUA DAS FLORES 10");
    EXPECT_EQ(frame->edLogradouro->text(), "RUA DAS FLORES 10");
}

// The UF typed whole is chosen and the cursor moves on to the next field (the
// area code), also when each capital comes with Shift pressed, as on a real keyboard.
TEST_F(EmpresasTeste, UFDigitadaSegueParaOProximoCampo)
{
    auto frame = FrameIncluindo();
    ASSERT_TRUE(Ativar(*frame));
    for (bool comShift : {false, true}) {
        SCOPED_TRACE(comShift ? "com Shift" : "sem Shift");
        frame->cbUF->Limpar();
        frame->FocarCampo(frame->cbUF);
        for (const QChar c : QStringLiteral("DF")) {
            if (comShift)
                QTest::keyPress(QApplication::focusWidget(), Qt::Key_Shift);
            QTest::keyClicks(QApplication::focusWidget(), QString(c), comShift ? Qt::ShiftModifier : Qt::NoModifier);
            if (comShift)
                QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Shift, Qt::ShiftModifier);
        }
        EXPECT_EQ(frame->cbUF->currentText(), "DF");
        EXPECT_GE(frame->cbUF->currentIndex(), 0);
        EXPECT_TRUE(frame->edDDD->hasFocus()) << QApplication::focusWidget()->objectName().toStdString();
    }
}

// The codes of a stored employer come back as they were kept: a code of a
// fixed width (CEP, CNAE, and the area code, which its field writes with four
// digits) with its zeros in front, a telephone or an FPAS without zeros it
// never had. Saved again unchanged, the row stays what it was.
TEST_F(EmpresasTeste, CodigosGuardadosVoltamComoForamDigitados)
{
    struct Caso {
        const char* Nome;
        qint64 DDD, Telefone, CEP, CNAE, FPAS;
        const char *DDDMostrado, *TelefoneMostrado, *CEPMostrado, *CNAEMostrado, *FPASMostrado;
    };
    const Caso casos[] = {
        {"zeros à esquerda", 11, 3225500, 1310100, 111301, 507, "0011", "3225500", "01310-100", "0111301", "507"},
        {"largura cheia", 6199, 32255000, 70302000, 4711302, 515, "6199", "32255000", "70302-000", "4711302", "515"},
        {"FPAS fora da lista", 61, 9876543, 5001000, 4711302, 40, "0061", "9876543", "05001-000", "4711302", "40"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        m_banco.Exec(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET NU_DDD = %1, NU_TELEFONE = %2, NU_CEP = %3, "
                                    "NU_IBGE = %4, NU_INSS = %5 WHERE NU_INSCRICAO = %6")
                         .arg(c.DDD)
                         .arg(c.Telefone)
                         .arg(c.CEP)
                         .arg(c.CNAE)
                         .arg(c.FPAS)
                         .arg(Inscricoes::Alfa));
        auto frame = FrameMostrando(Inscricoes::Alfa);
        EXPECT_EQ(frame->edDDD->text(), c.DDDMostrado);
        EXPECT_EQ(frame->edTelefone->text(), c.TelefoneMostrado);
        EXPECT_EQ(frame->edCEP->displayText(), c.CEPMostrado);
        EXPECT_EQ(frame->cbCNAE->currentText(), c.CNAEMostrado);
        EXPECT_EQ(frame->cbFPAS->currentText(), c.FPASMostrado);
        if (c.FPAS == 40)
            continue;  // not a code of the list: the rules refuse to save it
        const QString antes = m_banco.Texto(QStringLiteral("SELECT NU_DDD || '|' || NU_TELEFONE || '|' || NU_CEP || '|' || "
                                                           "NU_IBGE || '|' || NU_INSS FROM SFGTBG02_EMPRESA WHERE "
                                                           "NU_INSCRICAO = %1")
                                                .arg(Inscricoes::Alfa));
        frame->BotaoAlterar()->click();
        frame->BotaoSalvar()->click();
        EXPECT_EQ(Codigos().mid(Codigos().size() - 2), (QStringList{"100035", "100001"}));
        EXPECT_EQ(m_banco.Texto(QStringLiteral("SELECT NU_DDD || '|' || NU_TELEFONE || '|' || NU_CEP || '|' || "
                                               "NU_IBGE || '|' || NU_INSS FROM SFGTBG02_EMPRESA WHERE NU_INSCRICAO = %1")
                                    .arg(Inscricoes::Alfa)),
                  antes);
    }
}
