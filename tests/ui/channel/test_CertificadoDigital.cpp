// The certificate windows as a clerk uses them: choosing an A1 (its password
// asked, again after a wrong one) or a certificate on a token (no PIN until
// it signs), the warnings of a certificate that is not the responsible
// party's or has no ICP-Brasil fields, the demonstration certificate made
// from its window, and F1 on each of them.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "CertificadosTeste.h"
#include "DadosMovimento.h"
#include "channel/unCanal.h"
#include "uAjuda.h"
#include "uCertificadoDemonstracao.h"
#include "uCertificadoDigital.h"
#include "uDialogoSenha.h"

using namespace Movimento;

namespace {

class CertificadoTela : public ::testing::Test {
protected:
    CertificadoTela() : dados(banco) { dados.Responsavel(); }

    QString A1(const TChaveCertificado& titular, const QString& senha)
    {
        return CertificadosTeste::GravarA1(pasta.filePath(QStringLiteral("a1-%1.pfx").arg(++arquivos)), titular, senha);
    }

    BancoTeste banco;
    Dados dados;
    Caixa caixa;  // with a demonstration certificate of the responsible party
    QTemporaryDir pasta;
    RoteiroInstalado roteiro;
    int arquivos = 0;
};

TEST_F(CertificadoTela, EscolheUmA1ComASenhaEAvisaOQueNaoServe)
{
    TfrmCertificadoDigital janela;
    EXPECT_TRUE(janela.Titular()->text().contains(QStringLiteral("11222333000181")));
    EXPECT_TRUE(janela.Situacao()->text().startsWith(QStringLiteral("válido"))) << janela.Situacao()->text().toStdString();
    EXPECT_TRUE(janela.BotaoDemonstracao()->isVisibleTo(&janela));

    // Procurar fills the field from the file dialog; the password is asked
    // again after a wrong one.
    const QString arquivo = A1(CertificadosTeste::Emitir(1, Escritorio), QStringLiteral("s3nh@ d'Ávila"));
    roteiro->Arquivos.enqueue(arquivo);
    janela.ProcurarA1();
    EXPECT_EQ(janela.CampoArquivo()->text(), arquivo);
    EXPECT_TRUE(roteiro->PedidosArquivo.last().Filtro.contains(QStringLiteral("*.pfx")));
    roteiro->Senhas.enqueue(QStringLiteral("errada"));
    roteiro->Senhas.enqueue(QStringLiteral("s3nh@ d'Ávila"));
    janela.UsarA1();
    EXPECT_EQ(roteiro->SenhasPedidas.size(), 2);
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("CD0760")});
    EXPECT_EQ(caixa->CertificadoEscolhido().Arquivo, arquivo);
    EXPECT_TRUE(janela.Situacao()->text().startsWith(QStringLiteral("válido")));

    // Another company's certificate is chosen, with the warning, and the
    // window keeps saying so.
    roteiro->Mostradas.clear();
    janela.CampoArquivo()->setText(A1(CertificadosTeste::Emitir(1, Beta), QString()));
    janela.UsarA1();
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("CD0759")});
    EXPECT_TRUE(janela.Situacao()->text().contains(QStringLiteral("Não é do responsável"))) << janela.Situacao()->text().toStdString();

    // One without the ICP-Brasil fields, or a file that is no A1, is refused
    // and the choice stays.
    const QString escolhido = caixa->CertificadoEscolhido().Arquivo;
    for (const auto& [arquivoRuim, codigo] :
         {std::pair{A1(CertificadosTeste::Emitir(0, 0), QString()), QStringLiteral("CD0753")},
          std::pair{pasta.filePath(QStringLiteral("falta.pfx")), QStringLiteral("CD0758")}}) {
        roteiro->Mostradas.clear();
        janela.CampoArquivo()->setText(arquivoRuim);
        janela.UsarA1();
        EXPECT_EQ(roteiro->Codigos(), QStringList{codigo});
        EXPECT_EQ(caixa->CertificadoEscolhido().Arquivo, escolhido);
    }
}

// The token's certificate is listed without the PIN, through the module
// named or the system's modules, and chosen without it.
TEST_F(CertificadoTela, EscolheOCertificadoDoTokenSemPin)
{
    TokenTeste token(CertificadosTeste::Emitir(1, Escritorio));
    ASSERT_TRUE(token.Pronto()) << token.Erro().toStdString();
    TfrmCertificadoDigital janela;
    for (const QString& modulo : {TokenTeste::ModuloSoftHsm(), QString()}) {
        SCOPED_TRACE(modulo.toStdString());
        roteiro->Mostradas.clear();
        janela.CampoModulo()->setText(modulo);
        janela.AtualizarTokens();
        QTreeWidgetItem* atual = janela.Tokens()->currentItem();
        ASSERT_NE(atual, nullptr) << roteiro->Codigos().join(' ').toStdString();
        ASSERT_NE(atual->parent(), nullptr);
        EXPECT_EQ(atual->parent()->text(0).left(10), QStringLiteral("TOKEN RUVO"));
        EXPECT_EQ(atual->text(1), QStringLiteral("CNPJ 11.222.333/0001-81"));
        janela.UsarA3();
        EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("CD0760")});
        EXPECT_EQ(caixa->CertificadoEscolhido().Midia, TMidiaCertificado::A3);
        EXPECT_EQ(caixa->CertificadoEscolhido().Modulo, modulo);
    }
    EXPECT_TRUE(roteiro->SenhasPedidas.isEmpty());
    EXPECT_TRUE(janela.Situacao()->text().startsWith(QStringLiteral("válido")));

    // A module that is not there says so.
    roteiro->Mostradas.clear();
    janela.CampoModulo()->setText(pasta.filePath(QStringLiteral("nenhum.so")));
    janela.AtualizarTokens();
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("CD0764")});
    EXPECT_EQ(janela.Tokens()->topLevelItemCount(), 0);
}

// The demonstration certificate: the password's rules, then the file made
// owner-only, chosen, and signing this run's files without asking.
TEST_F(CertificadoTela, CriaOCertificadoDeDemonstracao)
{
    caixa->DefinirCertificado(QString());
    TfrmCertificadoDemonstracao janela;
    EXPECT_TRUE(janela.Explicacao()->text().contains(QStringLiteral("CNPJ 11.222.333/0001-81")));
    struct Caso {
        const char* senha;
        const char* confirmacao;
        const char* codigo;
    };
    for (const Caso& caso : {Caso{"abc", "abc", "CD0767"}, Caso{"senha boa", "senha b0a", "CD0766"}}) {
        roteiro->Mostradas.clear();
        janela.CampoSenha()->setText(QString::fromUtf8(caso.senha));
        janela.CampoConfirmacao()->setText(QString::fromUtf8(caso.confirmacao));
        janela.Criar();
        EXPECT_EQ(roteiro->Codigos(), QStringList{QString::fromLatin1(caso.codigo)});
        EXPECT_EQ(janela.result(), 0);
        EXPECT_TRUE(caixa->CertificadoEscolhido().Vazia());
    }

    roteiro->Mostradas.clear();
    janela.CampoSenha()->setText(QStringLiteral("Senha D'Ávila 2015"));
    janela.CampoConfirmacao()->setText(QStringLiteral("Senha D'Ávila 2015"));
    janela.Criar();
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("CD0761")});
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_TRUE(janela.CampoSenha()->text().isEmpty());
    const TEscolhaCertificado escolha = caixa->CertificadoEscolhido();
    ASSERT_EQ(escolha.Midia, TMidiaCertificado::A1);
    EXPECT_EQ(QFileInfo(escolha.Arquivo).permissions() & 0x0077, 0);
    QFile guardada(caixa->Pasta() + QStringLiteral("certificado.conf"));
    ASSERT_TRUE(guardada.open(QIODevice::ReadOnly));
    EXPECT_FALSE(guardada.readAll().contains("Senha D"));
    TFalhaCertificado falha;
    EXPECT_EQ(caixa->DadosCertificado(falha).Texto(), Certificado);
    EXPECT_TRUE(roteiro->SenhasPedidas.isEmpty());
}

TEST_F(CertificadoTela, DemonstracaoSemResponsavelNaoAbre)
{
    banco.Exec(QStringLiteral("DELETE FROM SFGTBG02_EMPRESA"));
    EXPECT_FALSE(TfrmCertificadoDemonstracao::Executar(nullptr));
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("CD0765")});
}

TEST_F(CertificadoTela, F1AbreAPaginaDaConexao)
{
    TfrmCertificadoDigital certificado;
    TfrmCertificadoDemonstracao demonstracao;
    TDialogoSenha senha(TPedidoSenha{QStringLiteral("TOKEN"), QString(), true, QString()});
    for (const QWidget* janela : {static_cast<const QWidget*>(&certificado), static_cast<const QWidget*>(&demonstracao),
                                  static_cast<const QWidget*>(&senha)})
        EXPECT_EQ(Ajuda::PaginaDe(janela), QStringLiteral("conexao-tirva")) << janela->objectName().toStdString();
    EXPECT_TRUE(QFileInfo::exists(Ajuda::PastaGuia() + QStringLiteral("/conexao-tirva.md")));
}

}  // namespace
