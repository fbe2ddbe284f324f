#include "TelasTeste.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "base/unSistema.h"
#include "navigation/UnArvore.h"
#include "uControlesEdicao.h"
#include "uEmpresas.h"
#include "uFramePadrao.h"
#include "uResponsavel.h"

// ---- HospedeGravador -------------------------------------------------------------

namespace {
QString Sim(bool valor)
{
    return valor ? QStringLiteral("1") : QStringLiteral("0");
}
}  // namespace

void HospedeGravador::Bloquear(bool habilitado, bool painel)
{
    Chamadas << QStringLiteral("Bloquear(%1,%2)").arg(Sim(habilitado), Sim(painel));
}

void HospedeGravador::HabilitarBotoes(bool habilitado)
{
    Chamadas << QStringLiteral("HabilitarBotoes(%1)").arg(Sim(habilitado));
}

void HospedeGravador::HabilitarBotaoExcluir(bool habilitado)
{
    Chamadas << QStringLiteral("HabilitarBotaoExcluir(%1)").arg(Sim(habilitado));
}

void HospedeGravador::MostrarSelecao()
{
    Chamadas << QStringLiteral("MostrarSelecao");
}

void HospedeGravador::AtualizarMenus()
{
    Chamadas << QStringLiteral("AtualizarMenus");
}

void HospedeGravador::SelecionarNo(int no, bool expandir)
{
    Selecionado = no;
    Chamadas << QStringLiteral("SelecionarNo(%1,%2)").arg(no).arg(Sim(expandir));
}

void HospedeGravador::MostrarFrame(TFramePadrao* frame)
{
    FrameMostrado = frame;
    Chamadas << QStringLiteral("MostrarFrame");
}

void HospedeGravador::IniciarNovaEmpresa()
{
    Chamadas << QStringLiteral("IniciarNovaEmpresa");
}

void HospedeGravador::IniciarNovoTrabalhador()
{
    Chamadas << QStringLiteral("IniciarNovoTrabalhador");
}

void HospedeGravador::HabilitarNovaEmpresa(bool habilitado)
{
    Chamadas << QStringLiteral("HabilitarNovaEmpresa(%1)").arg(Sim(habilitado));
}

// ---- ConexaoInstalada ---------------------------------------------------------------

ConexaoInstalada::ConexaoInstalada(TDBUtils& conexao) : m_anterior(Sistema::Conexao)
{
    Sistema::Conexao = &conexao;
}

ConexaoInstalada::~ConexaoInstalada()
{
    Sistema::Conexao = m_anterior;
}

// ---- TelaTeste ----------------------------------------------------------------------

TelaTeste::TelaTeste() : m_modoAnterior(Sistema::ModoEdicao)
{
    Sistema::ModoEdicao = 2;
    Arvore().Montar();  // an empty register leaves the tree empty
}

TelaTeste::~TelaTeste()
{
    Sistema::ModoEdicao = m_modoAnterior;
}

void TelaTeste::Empresa(int tipo, qint64 numero, const QString& nome, const QString& estado)
{
    Cadastro(m_banco).Empresa(tipo, numero, nome, estado, 1001000);
}

void TelaTeste::Vinculo(int tipo, qint64 numero, qint64 pis, const QString& nome, int estadoMovimento)
{
    Cadastro cadastro(m_banco);
    if (Contar(QStringLiteral("SFGTBG03_EMPREGADO"), QStringLiteral("NU_PIS = %1").arg(pis)) == 0)
        cadastro.Empregado(pis, nome);
    cadastro.Vinculo(ChaveVinculo{tipo, numero, pis, 1, QStringLiteral("2020-03-02")}, estadoMovimento);
}

QStringList TelaTeste::Retrato()
{
    return Cadastro(m_banco).Empresas(true);
}

int TelaTeste::Contar(const QString& tabela, const QString& condicao)
{
    return Cadastro(m_banco).Contar(tabela, condicao);
}

void TelaTeste::MontarArvore()
{
    ASSERT_TRUE(Arvore().Montar());
}

int TelaTeste::NoEmpresa(qint64 numero) const
{
    for (int i = 1; i < Arvore().QuantidadeEntradas(); ++i) {
        const EntradaArvore* entrada = Arvore().Entrada(i);
        if ((entrada->Tipo == QLatin1String("E") || entrada->Tipo == QLatin1String("A")) && entrada->PIS == 0
            && entrada->Inscricao == numero)
            return entrada->No;
    }
    return 0;
}

// ---- Typing -------------------------------------------------------------------------

bool Ativar(QWidget& janela)
{
    janela.show();
    janela.activateWindow();
    return QTest::qWaitForWindowActive(&janela);
}

bool Inteiro(const QWidget* campo, const QWidget* janela)
{
    if (!campo->isVisible())
        return false;
    const QRect area(campo->mapTo(janela, QPoint(0, 0)), campo->size());
    for (const QWidget* pai = campo->parentWidget(); pai && pai != janela; pai = pai->parentWidget()) {
        if (!QRect(pai->mapTo(janela, QPoint(0, 0)), pai->size()).contains(area))
            return false;
    }
    return janela->rect().contains(area);
}

void Digitar(QLineEdit* campo, const QString& texto)
{
    campo->setFocus(Qt::MouseFocusReason);
    campo->clear();
    campo->setCursorPosition(0);
    QTest::keyClicks(campo, texto);
}

void Escolher(QComboBox* lista, const QString& codigo)
{
    for (int i = 0; i < lista->count(); ++i) {
        if (lista->itemText(i).section(QStringLiteral(" - "), 0, 0).trimmed() == codigo) {
            lista->setCurrentIndex(i);
            return;
        }
    }
    ADD_FAILURE() << "no item " << codigo.toStdString() << " in " << lista->objectName().toStdString();
}

namespace {

void DigitarEstabelecimento(TFrameEstabelecimento& frame, int tipo, qint64 numero, const QString& nome)
{
    frame.cbTipo->setCurrentIndex(tipo - 1);
    Digitar(frame.edNumero, QString::number(numero));
    Digitar(frame.edRazaoSocial, nome);
    Digitar(frame.edLogradouro, "RUA DAS FLORES 10");
    Digitar(frame.edBairro, "CENTRO");
    Digitar(frame.edCidade, "BRASILIA");
    Digitar(frame.cbUF->lineEdit(), "DF");
    Digitar(frame.edCEP, "70040010");
    Digitar(frame.edDDD, "0061");
    Digitar(frame.edTelefone, "32255000");
}

}  // namespace

void DigitarResponsavel(TfrmResponsavel& frame, qint64 numero, const QString& nome)
{
    DigitarEstabelecimento(frame, 1, numero, nome);
    Digitar(frame.edContato, "MARIA SOUZA");
    Digitar(frame.edEmail, "maria@escritorio.com.br");
}

void DigitarEmpresa(TfrmEmpresas& frame, int tipo, qint64 numero, const QString& nome)
{
    DigitarEstabelecimento(frame, tipo, numero, nome);
    Digitar(frame.cbCNAE->lineEdit(), "4711302");
    Digitar(frame.cbFPAS->lineEdit(), "507");
    frame.cbSimples->setCurrentIndex(0);  // "1 - Não Optante"
}
