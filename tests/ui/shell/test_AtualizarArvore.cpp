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

// F5 keeps the clerk's place: the record that was open is selected again
// (what another desk changed shows), or its employer when it is gone.
TEST_F(AtualizarArvore, F5VoltaAoRegistroAberto)
{
    CadastroUsual();
    Abrir();
    QAction* atualizar = Acao(QStringLiteral("actAtualizar"));
    ASSERT_NE(atualizar, nullptr);
    Selecionar(QStringLiteral("BIA"));
    ASSERT_EQ(Selecionado(), QStringLiteral("BIA"));

    auto outra = m_banco.NovaConexao();
    outra->ExecSQL(QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET NO_EMPREGADO = 'ANA MARIA' WHERE NU_PIS = %1").arg(PisAna));
    atualizar->trigger();
    EXPECT_EQ(Selecionado(), QStringLiteral("BIA"));
    EXPECT_TRUE(Vista().contains(QStringLiteral("    ANA MARIA"))) << Vista().join(QLatin1Char('|')).toStdString();
    const QTreeWidgetItem* item = m_janela->ArvoreVisual().currentItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(0), QStringLiteral("BIA"));
    EXPECT_TRUE(item->parent() && item->parent()->isExpanded());

    // BIA's link removed at the other desk: its employer.
    for (const char* tabela : {"SFGTBG06_INFORMACAO_RESCISAO", "SFGTBG04_VINCULO_EMPREGATICIO"})
        outra->ExecSQL(QStringLiteral("DELETE FROM %1 WHERE NU_PIS = %2").arg(QLatin1String(tabela)).arg(PisBia));
    atualizar->trigger();
    EXPECT_EQ(Selecionado(), QStringLiteral("ALFA"));

    // GAMA removed while selected: the root.
    Selecionar(QStringLiteral("GAMA"));
    outra->ExecSQL(QStringLiteral("DELETE FROM SFGTBG02_EMPRESA WHERE NU_INSCRICAO = %1").arg(Inscricoes::Gama));
    atualizar->trigger();
    EXPECT_EQ(Selecionado(), QStringLiteral("ESCRITORIO"));
}

}  // namespace
