// `ruvo-cli certificado` as a process: what the component sees, an A1 chosen
// with its password from standard input or the environment (never from an
// argument), a token's certificates listed and one chosen, and the refusals.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include "CaixaTeste.h"
#include "CertificadosTeste.h"

namespace {

struct Saida {
    int Codigo = -1;
    QStringList Linhas;
    QString Erro;
};

Saida RuvoCli(const QStringList& argumentos, const QByteArray& entrada = {}, const QString& senhaAmbiente = {})
{
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("RUVO_SENHA_CERTIFICADO"));
    if (!senhaAmbiente.isNull())
        ambiente.insert(QStringLiteral("RUVO_SENHA_CERTIFICADO"), senhaAmbiente);
    processo.setProcessEnvironment(ambiente);
    processo.start(QStringLiteral(RUVO_TOOLS_DIR "/ruvo-cli"), QStringList{QStringLiteral("certificado")} + argumentos);
    processo.write(entrada);
    processo.closeWriteChannel();
    Saida saida;
    if (!processo.waitForFinished(60000) || processo.exitStatus() != QProcess::NormalExit)
        return saida;
    saida.Codigo = processo.exitCode();
    saida.Linhas = QString::fromUtf8(processo.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    saida.Erro = QString::fromUtf8(processo.readAllStandardError());
    return saida;
}

}  // namespace

TEST(RuvoCliCertificado, MostraEscolheA1ERecusa)
{
    CaixaTeste caixa;
    QDir().mkpath(caixa.Pasta());
    const QStringList pasta{QStringLiteral("--pasta-banco"), caixa.Pasta()};
    Saida s = RuvoCli(pasta);
    EXPECT_EQ(s.Codigo, 1);
    EXPECT_TRUE(s.Erro.contains(QStringLiteral("Nenhum certificado digital foi escolhido"))) << s.Erro.toStdString();

    const QString senha = QStringLiteral("s3nh@ do escritório");
    const QString a1 = CertificadosTeste::GravarA1(caixa.Raiz() + QStringLiteral("empresa d'oeste.pfx"),
                                                   CertificadosTeste::Emitir(1, 1234567000189LL), senha);
    // The password from standard input, as a script pipes it.
    s = RuvoCli(pasta + QStringList{QStringLiteral("--a1"), a1}, senha.toUtf8() + "\n");
    ASSERT_EQ(s.Codigo, 0) << s.Erro.toStdString();
    EXPECT_TRUE(s.Linhas.contains(QStringLiteral("registro;0101234567000189")));
    EXPECT_TRUE(s.Linhas.contains(QStringLiteral("inscricao;CNPJ 01.234.567/0001-89")));
    EXPECT_TRUE(s.Linhas.contains(QStringLiteral("midia;A1")));
    EXPECT_TRUE(s.Linhas.contains(QStringLiteral("arquivo;") + a1));
    EXPECT_TRUE(s.Linhas.contains(QStringLiteral("banco;TIRVA de demonstração")));

    // A wrong one from the environment is not tried again; the choice stays.
    const QString outro = CertificadosTeste::GravarA1(caixa.Raiz() + QStringLiteral("outro.pfx"),
                                                      CertificadosTeste::Emitir(1, 98765432000198LL), senha);
    s = RuvoCli(pasta + QStringList{QStringLiteral("--a1"), outro}, {}, QStringLiteral("errada"));
    EXPECT_EQ(s.Codigo, 1);
    EXPECT_TRUE(s.Erro.contains(QStringLiteral("não abre o certificado"))) << s.Erro.toStdString();
    EXPECT_EQ(caixa->CertificadoEscolhido().Arquivo, a1);
    // None given at all.
    s = RuvoCli(pasta + QStringList{QStringLiteral("--a1"), outro});
    EXPECT_EQ(s.Codigo, 1);
    EXPECT_EQ(caixa->CertificadoEscolhido().Arquivo, a1);

    // Without the ICP-Brasil fields.
    const QString semCampos = CertificadosTeste::GravarA1(caixa.Raiz() + QStringLiteral("sem.p12"),
                                                          CertificadosTeste::Emitir(0, 0), QString());
    s = RuvoCli(pasta + QStringList{QStringLiteral("--a1"), semCampos});
    EXPECT_EQ(s.Codigo, 1);
    EXPECT_TRUE(s.Erro.contains(QStringLiteral("CNPJ nem o CEI"))) << s.Erro.toStdString();

    // Usage: one action at a time; a password is no option.
    for (const QStringList& uso : {QStringList{QStringLiteral("--a1"), a1, QStringLiteral("--tokens")},
                                   QStringList{QStringLiteral("--senha"), senha},
                                   QStringList{QStringLiteral("--modulo"), QStringLiteral("x.so")}})
        EXPECT_EQ(RuvoCli(pasta + uso).Codigo, 2) << uso.join(' ').toStdString();
}

TEST(RuvoCliCertificado, ListaOTokenEEscolheSemPin)
{
    CaixaTeste caixa;
    QDir().mkpath(caixa.Pasta());
    TokenTeste token(CertificadosTeste::Emitir(1, 11222333000181LL));
    ASSERT_TRUE(token.Pronto()) << token.Erro().toStdString();
    Saida s = RuvoCli({QStringLiteral("--tokens"), QStringLiteral("--modulo"), TokenTeste::ModuloSoftHsm()});
    ASSERT_EQ(s.Codigo, 0) << s.Erro.toStdString();
    ASSERT_EQ(s.Linhas.size(), 2) << s.Linhas.join('\n').toStdString();
    EXPECT_TRUE(s.Linhas[0].startsWith(QStringLiteral("token;TOKEN RUVO;")));
    EXPECT_TRUE(s.Linhas[0].contains(QStringLiteral(";pkcs11:")));
    // The URI comes last: it holds semicolons of its own.
    EXPECT_TRUE(s.Linhas[1].startsWith(QStringLiteral("certificado;")));
    EXPECT_EQ(s.Linhas[1].section(QLatin1Char(';'), 2, 2), QStringLiteral("0111222333000181"));
    const QString url = s.Linhas[1].section(QLatin1Char(';'), 4);
    EXPECT_TRUE(url.startsWith(QStringLiteral("pkcs11:")));

    s = RuvoCli({QStringLiteral("--pasta-banco"), caixa.Pasta(), QStringLiteral("--a3"), url, QStringLiteral("--modulo"),
                 TokenTeste::ModuloSoftHsm()});
    ASSERT_EQ(s.Codigo, 0) << s.Erro.toStdString();
    EXPECT_TRUE(s.Linhas.contains(QStringLiteral("midia;A3")));
    EXPECT_TRUE(s.Linhas.contains(QStringLiteral("url;") + url));
    EXPECT_EQ(caixa->CertificadoEscolhido().Midia, TMidiaCertificado::A3);

    // A module that is not there.
    s = RuvoCli({QStringLiteral("--tokens"), QStringLiteral("--modulo"), caixa.Raiz() + QStringLiteral("nenhum.so")});
    EXPECT_EQ(s.Codigo, 1);
    EXPECT_TRUE(s.Erro.contains(QStringLiteral("PKCS#11"))) << s.Erro.toStdString();
}
