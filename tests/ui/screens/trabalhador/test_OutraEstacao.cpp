// The worker screen when another desk saved the same link while this one was
// editing it: the save is refused with the message about the other user,
// nothing of it is stored and the edit goes on.

#include "FixtureTela.h"
#include "base/unSistema.h"
#include "registry/unTrabalhador.h"
#include "registry/unVinculo.h"

TEST_F(TelaTrabalhador, OutraEstacaoGravouOVinculoDuranteAEdicao)
{
    const TChaveVinculo chave = IncluirArmazenado();
    AlterarArmazenado(chave);
    {
        auto outra = banco.NovaConexao();
        TTrabalhador daOutra(outra.get());
        ASSERT_TRUE(daOutra.CarregarPorVinculo(chave));
        daOutra.Vinculo().CBO = QStringLiteral("411010");
        daOutra.Alterar();
    }

    frame->edNome->setText(QStringLiteral("NOME DESTA ESTACAO"));
    roteiro->Respostas.enqueue(TBotao::Sim);
    Clicar(frame->BotaoSalvar());

    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400147"), QStringLiteral("400590")}));
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO WHERE NU_PIS = %1").arg(chave.PIS)),
              QStringLiteral("JOAO PEREIRA"));
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT CO_CBO FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ") + chave.Condicao())
                  .trimmed(),
              QStringLiteral("411010"));
    EXPECT_EQ(Sistema::ModoEdicao, 1) << "the edit goes on";
    EXPECT_EQ(frame->edNome->text(), QStringLiteral("NOME DESTA ESTACAO"));
}
