// The main window with the demonstration bank: its name always in sight on
// the status bar, its menu, the certificate's window among the tools, and a
// certificate near its end announced once the window is up.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include "ApoioProgresso.h"
#include "CertificadosTeste.h"
#include "DadosMovimento.h"
#include "JanelaTeste.h"

namespace {

class TirvaDemonstracao : public JanelaTeste {
protected:
    void SetUp() override { CadastroUsual(); }
    Movimento::Caixa m_caixa;
    QTemporaryDir m_pasta;
};

TEST_F(TirvaDemonstracao, BarraDeStatusMenusEAvisoDeValidade)
{
    // A certificate of the responsible party that ends in ten days.
    const QDateTime agora = QDateTime::currentDateTimeUtc();
    const QString arquivo = CertificadosTeste::GravarA1(
        m_pasta.filePath(QStringLiteral("vence.pfx")),
        CertificadosTeste::Emitir(1, Inscricoes::Escritorio, agora.addDays(-300), agora.addDays(10)), QString());
    ASSERT_FALSE(m_caixa->EscolherCertificado(TEscolhaCertificado{TMidiaCertificado::A1, arquivo, {}, {}, {}}).Falhou());

    Abrir();
    auto* banco = Exigir<QLabel>(QStringLiteral("lblTirvaDemonstracao"));
    EXPECT_EQ(banco->text(), QStringLiteral("TIRVA de demonstração"));
    EXPECT_TRUE(Exigir<QMenu>(QStringLiteral("mnuDemonstracao"))->menuAction()->isVisible());
    EXPECT_TRUE(Acao(QStringLiteral("actCertificadoDemonstracao"))->isEnabled());
    EXPECT_TRUE(Acao(QStringLiteral("actCertificadoDigital"))->isEnabled());

    m_janela->show();
    EXPECT_TRUE(EsperarAte([this] { return m_roteiro->Codigos().contains(QStringLiteral("990751")); }))
        << m_roteiro->Codigos().join(' ').toStdString();
    const QString aviso = m_roteiro->Mostradas.last().Texto;
    EXPECT_TRUE(aviso.contains(DataValidade(agora.addDays(10)))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("daqui a 10 dias")) || aviso.contains(QStringLiteral("daqui a 9 dias")))
        << aviso.toStdString();
    m_janela->hide();
}

// A certificate far from its end is not announced.
TEST_F(TirvaDemonstracao, CertificadoLongeDoFimNaoEAnunciado)
{
    Abrir();
    m_janela->show();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(m_roteiro->Codigos().contains(QStringLiteral("990751")));
    EXPECT_FALSE(m_roteiro->Codigos().contains(QStringLiteral("990750")));
    m_janela->hide();
}

}  // namespace
