#include "FixtureTela.h"

#include <QApplication>
#include <QTest>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "navigation/UnArvore.h"
#include "registry/UnRescisao.h"
#include "registry/unTrabalhador.h"
#include "uControlesEdicao.h"

using namespace Fixture;

TChaveVinculo Fixture::ChaveValida(const QString& pis)
{
    return TChaveVinculo{1, Cnpj, pis.toLongLong(), 1, Dia(2010, 3, 1)};
}

void TelaTrabalhador::SetUp()
{
    Sistema::ModoEdicao = 2;
    Empregador(banco, 1, 33444555000172LL, 515, QStringLiteral("ESCRITORIO CONTABIL"), QStringLiteral("R"));
    Empregador(banco, 1, Cnpj, 515, NomeEmpresa);
    Empregador(banco, 2, CeiDomestico, 868, QStringLiteral("RESIDENCIA SOUZA"));
    MontarArvore();

    frame = std::make_unique<TfrmFuncionarios>();
    frame->DefinirHospede(&hospede);
    frame->PrepararListas();
    frame->resize(900, 650);
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
}

void TelaTrabalhador::TearDown()
{
    frame.reset();
    Arvore().Limpar();
    Sistema::ModoEdicao = 2;
}

void TelaTrabalhador::MontarArvore()
{
    ASSERT_TRUE(Arvore().Montar());
}

void TelaTrabalhador::Clicar(QWidget* botao)
{
    // The user brings the button's tab to the front first.
    QTabWidget* abas = frame->Abas();
    for (int i = 0; i < abas->count(); ++i) {
        if (abas->widget(i)->isAncestorOf(botao))
            abas->setCurrentIndex(i);
    }
    ASSERT_TRUE(botao->isVisible() && botao->isEnabled()) << botao->objectName().toStdString();
    QTest::mouseClick(botao, Qt::LeftButton);
}

QStringList TelaTrabalhador::Codigos()
{
    const QStringList todos = roteiro->Codigos();
    const QStringList novos = todos.mid(m_vistas);
    m_vistas = todos.size();
    return novos;
}

void TelaTrabalhador::IniciarInclusaoValida(const QString& pis)
{
    frame->IniciarInclusao(1, Cnpj);
    PreencherValido(pis);
}

void TelaTrabalhador::PreencherValido(const QString& pis)
{
    TfrmFuncionarios& f = *frame;
    f.edPIS->DefinirTexto(pis);
    // Leaving the PIS looks the worker up, as typing it would.
    f.edNome->setFocus();
    Escolher(f.cbCategoria, QStringLiteral("01"));
    f.edNome->setText(QStringLiteral("MARIA DA SILVA"));
    Escolher(f.cbSexo, QStringLiteral("2"));
    Escolher(f.cbGrauInstrucao, QStringLiteral("07"));
    f.edCPF->DefinirTexto(QStringLiteral("12345678909"));
    f.cbCBO->SelecionarTexto(QStringLiteral("004110"));
    f.edCTPS->setText(QStringLiteral("1234567"));
    f.edSerie->setText(QStringLiteral("12345"));
    f.edNascimento->DefinirData(Dia(1985, 6, 15));
    f.edAdmissao->DefinirData(Dia(2010, 3, 1));  // the option date follows it
    f.edDataMovimentacao->DefinirData(Dia(2023, 5, 10));
    f.cbMovimentacao->SelecionarTexto(QStringLiteral("I1"));
    Escolher(f.cbTipoAviso, QStringLiteral("2"));
    f.edHoras->setText(QStringLiteral("44"));
    Escolher(f.cbSaque, QStringLiteral("01"));
    f.edDDDCelular->setText(QStringLiteral("61"));
    f.edCelular->setText(QStringLiteral("912345678"));
    f.edRemuneracaoAnterior->DefinirValor(2500);
    f.edRemuneracaoRescisao->DefinirValor(800);
    f.edValorAviso->DefinirValor(2500);
    f.cbPensao->setCurrentIndex(0);
    f.edSaldoEmpresa->DefinirValor(10000);
    f.edBanco->setText(QStringLiteral("001"));
    f.edAgencia->setText(QStringLiteral("1234"));
    f.edConta->setText(QStringLiteral("567890"));
}

TChaveVinculo TelaTrabalhador::IncluirArmazenado(const QString& pis)
{
    TTrabalhador t;
    t.PIS = pis;
    t.GrauInstrucao = QStringLiteral("7");
    t.Nome = QStringLiteral("JOAO PEREIRA");
    t.CTPS = QStringLiteral("7654321");
    t.SerieCTPS = QStringLiteral("54321");
    t.Sexo = 1;
    t.DataNascimento = Dia(1980, 1, 20);
    TVinculo& v = t.Vinculo();
    v.DefinirChave(ChaveValida(pis));
    v.DataOpcao = v.Admissao;
    v.DataMovimentacao = Dia(2023, 5, 10);
    v.CodigoMovimentacao = QStringLiteral("I1");
    v.CodigoSaque = QStringLiteral("01");
    v.CBO = QStringLiteral("004110");
    v.AvisoPrevio = 2;
    v.HorasSemanais = 44;
    v.ReposicaoVagas = QStringLiteral("N");
    v.Consignado = QStringLiteral("N");
    TRescisao& r = v.Rescisao();
    r.RemuneracaoAnterior = 3000;
    r.RemuneracaoRescisao = 1000;
    r.AvisoPrevio = 3000;
    r.TipoPensao = QStringLiteral("N");
    r.OrigemSaldo = QStringLiteral("N");
    r.SaldoRescisorio = 5000;
    EXPECT_TRUE(t.Incluir());
    MontarArvore();
    return v.Chave();
}

void TelaTrabalhador::AlterarArmazenado(const TChaveVinculo& chave)
{
    Sistema::ModoEdicao = 2;
    ASSERT_TRUE(frame->CarregarVinculo(chave));
    hospede.Selecionado = EntradaDoVinculo(chave) ? EntradaDoVinculo(chave)->No : 0;
    Clicar(frame->BotaoAlterar());
    ASSERT_EQ(Sistema::ModoEdicao, 1);
}

qint64 TelaTrabalhador::Linhas(const QString& tabela, const TChaveVinculo& chave)
{
    return Fixture::Linhas(banco, tabela, chave);
}

const EntradaArvore* TelaTrabalhador::EntradaDoVinculo(const TChaveVinculo& c)
{
    for (int i = 0; i < Arvore().QuantidadeEntradas(); ++i) {
        const EntradaArvore* e = Arvore().Entrada(i);
        if (e->Tipo == QLatin1String("F") && e->TipoInscricao == c.TipoInscricao && e->Inscricao == c.Inscricao
            && e->PIS == c.PIS && e->Categoria == c.Categoria && e->DataAdmissao == c.Admissao)
            return e;
    }
    return nullptr;
}

int TelaTrabalhador::NoEmpresa(qint64 inscricao)
{
    for (int i = 0; i < Arvore().QuantidadeEntradas(); ++i) {
        const EntradaArvore* e = Arvore().Entrada(i);
        if (e->Tipo == QLatin1String("E") && e->Inscricao == inscricao)
            return e->No;
    }
    return 0;
}
