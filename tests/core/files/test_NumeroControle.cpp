// The 30-digit control number of a file's header: the server's moment to the
// millisecond followed by the header's character sum modulo 65536.
#include <gtest/gtest.h>

#include <QDateTime>

#include "BancoTeste.h"
#include "ImpressaoQt.h"
#include "base/unUtilitarios.h"

namespace {

QDateTime Servidor(BancoTeste& banco)
{
    auto dados = banco.Conexao().OpenQuery(QStringLiteral("SELECT CURRENT_TIMESTAMP AS AGORA FROM RDB$DATABASE"));
    return dados->FieldByName(QStringLiteral("AGORA")).Valor().toDateTime();
}

}  // namespace

TEST(NumeroControle, MomentoDoServidorESomaDaLinhaModulo65536)
{
    BancoTeste banco;
    struct Caso {
        const char* nome;
        QString linha;
        const char* soma;
    };
    const Caso casos[] = {
        {"abc", QStringLiteral("abc"), "0000000000294"},
        {"vazia", QString(), "0000000000000"},
        {"65535", QString(257, QChar(0xFF)), "0000000065535"},  // 257 x 255
        {"65536 volta a zero", QString(257, QChar(0xFF)) + QChar(0x01), "0000000000000"},
        {"65600", QString(257, QChar(0xFF)) + QStringLiteral("A"), "0000000000064"},
        {"bytes Windows-1252", QString::fromUtf8("€Ç"), "0000000000327"},  // 0x80 + 0xC7
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QDateTime antes = Servidor(banco);
        const QString numero = Utilitarios().NumeroControle(c.linha);
        const QDateTime depois = Servidor(banco);
        ASSERT_EQ(numero.size(), 30);
        EXPECT_EQ(Utilitarios().SomenteDigitos(numero), numero);
        EXPECT_EQ(numero.right(13), c.soma);
        const QDateTime momento = QDateTime::fromString(numero.left(17), QStringLiteral("yyyyMMddhhmmsszzz"));
        ASSERT_TRUE(momento.isValid()) << numero.toStdString();
        EXPECT_LE(antes, momento);
        EXPECT_LE(momento, depois);
    }
}
