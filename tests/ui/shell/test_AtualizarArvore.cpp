// Another desk's changes reach this desk's tree when the clerk asks (F5).

#include <QKeySequence>

#include "JanelaTeste.h"

namespace {

using namespace Inscricoes;

class AtualizarArvore : public JanelaTeste {};

TEST_F(AtualizarArvore, F5MostraOQueOutraEstacaoGravou)
{
    CadastroUsual();
    Abrir();
    const QStringList antes = Vista();
    QAction* atualizar = Acao(QStringLiteral("actAtualizar"));
    ASSERT_NE(atualizar, nullptr);
    EXPECT_EQ(atualizar->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_TRUE(atualizar->isEnabled());

    // Another desk adds an employer and deletes one.
    auto outra = m_banco.NovaConexao();
    outra->ExecSQL(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                                  "IC_ESTADO_EMPRESA) VALUES (2, %1, 'DELTA DA OUTRA MESA', 'E')")
                       .arg(Delta));
    outra->ExecSQL(QStringLiteral("DELETE FROM SFGTBG02_EMPRESA WHERE NU_INSCRICAO = %1").arg(Gama));
    EXPECT_EQ(Vista(), antes);

    atualizar->trigger();
    const QString vista = Vista().join(QLatin1Char('\n'));
    EXPECT_TRUE(vista.contains(QStringLiteral("DELTA DA OUTRA MESA"))) << vista.toStdString();
    EXPECT_FALSE(vista.contains(QStringLiteral("GAMA"))) << vista.toStdString();
    EXPECT_FALSE(Selecionado().isEmpty());
}

}  // namespace
