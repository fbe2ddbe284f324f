// The message texts built into the program, and a database made by an
// earlier version brought up to them.
#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "ImpressaoQt.h"
#include "persistence/unMensagensPrograma.h"

TEST(MensagensPrograma, LeOScriptComoOBancoNovoOGrava)
{
    const QMap<int, QString> lidas = MensagensPrograma::Ler(QStringLiteral(
        "-- comment\n"
        "INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (7, 'Arquivo ''&'' não encontrado.');\r\n"
        "INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (1000, 'D''ÁVILA');\n"
        "INSERT INTO OUTRA (A, B) VALUES (8, 'x');\n"));
    EXPECT_EQ(lidas, (QMap<int, QString>{{7, QStringLiteral("Arquivo '&' não encontrado.")},
                                         {1000, QStringLiteral("D'ÁVILA")}}));

    // What the program carries is what a new database holds.
    BancoTeste banco;
    const QMap<int, QString> programa = MensagensPrograma::Ler(QString::fromUtf8(TextoMensagensPrograma));
    EXPECT_EQ(programa.size(), banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBT13_MENSAGEM_SISTEMA")));
    EXPECT_EQ(MensagensPrograma::Sincronizar(banco.Conexao()), 0);
}

TEST(MensagensPrograma, BancoAntigoRecebeAsMensagensNovasEReescritas)
{
    BancoTeste banco;
    const QMap<int, QString> programa = MensagensPrograma::Ler(QString::fromUtf8(TextoMensagensPrograma));
    ASSERT_TRUE(programa.contains(700));
    ASSERT_TRUE(programa.contains(252));
    // As an earlier version left it: one message missing, one worded otherwise.
    banco.Exec(QStringLiteral("DELETE FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 700"));
    banco.Exec(QStringLiteral("UPDATE SFGTBT13_MENSAGEM_SISTEMA SET DE_MENSAGEM = 'Backup realizado com sucesso.' "
                              "WHERE NU_MENSAGEM = 252"));

    EXPECT_EQ(MensagensPrograma::Sincronizar(banco.Conexao()), 2);
    for (const int numero : {700, 252})
        EXPECT_EQ(banco.Texto(QStringLiteral("SELECT DE_MENSAGEM FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = %1")
                                  .arg(numero))
                      .trimmed(),
                  programa.value(numero))
            << numero;
    EXPECT_EQ(MensagensPrograma::Sincronizar(banco.Conexao()), 0);
}
