// A closing signed with the responsible party's certificate, as the clerk
// meets it: on a token (A3, SoftHSM2) the PIN is asked and the bank takes the
// file; each way a certificate can fail stops the closing with its message,
// and nothing reaches the bank nor changes in the register.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "ApoioProgresso.h"
#include "BancoTeste.h"
#include "CertificadosTeste.h"
#include "DadosMovimento.h"
#include "base/unSistema.h"
#include "channel/unAssinaturaDigital.h"
#include "channel/unCanal.h"
#include "channel/unEscolhaCertificado.h"
#include "channel/unTokenPkcs11.h"
#include "files/worker/unConclusaoExecucao.h"
#include "movement/unFechamento.h"
#include "movement/unInconsistenciasFechamento.h"

using namespace Movimento;

namespace {

class FechamentoAssinado : public ::testing::Test {
protected:
    FechamentoAssinado() : dados(banco)
    {
        dados.Responsavel();
        dados.Empresa(Alfa, QStringLiteral("ALFA D'OESTE"));
        dados.Vinculo(TVinculoTeste());
        dados.Abertura();
        // The tests' authority is trusted by this bank, as a real one would be.
        CertificadosTeste::ConfiarNaAutoridade(caixa->Pasta());
    }
    ~FechamentoAssinado() override { Sistema::DataPagamentoRecolhimento = DataNula; }

    // The closing as a screen runs it, the job on the worker.
    TResultadoFechamento Fechar()
    {
        TAcoesFechamento acoes;
        acoes.Declarar = [] { return true; };
        acoes.Executar = [this](std::unique_ptr<TTrabalhoArquivo> trabalho, const TLiberacaoOperacao& liberar) {
            TAcoesConclusao conclusao;
            conclusao.LiberarOperacao = liberar;
            conclusao.ExcluirAbertura = [] { EsquecerAbertura(); };
            conclusao.CarregarInconsistenciaFechamento = [] { return !InconsistenciasFechamento().isEmpty(); };
            conclusao.ImprimirInconsistenciaFechamento = [] {};
            return ExecutarEAguardar(TModoExecucao::Rescisorio, std::move(trabalho), progresso,
                                     [conclusao](TTrabalhoArquivo& t, TResultadoExecucao& r) {
                                         ConcluirExecucao(TModoExecucao::Rescisorio, r, t, conclusao, QString());
                                     });
        };
        return ::Fechar(acoes);
    }
    // An A1 chosen in another run: this one asks for its password when it signs.
    void EscolhidoAntes(const TChaveCertificado& titular, const QString& senha)
    {
        TEscolhaCertificado escolha;
        escolha.Midia = TMidiaCertificado::A1;
        escolha.Arquivo = CertificadosTeste::GravarA1(pasta.filePath(QStringLiteral("a1-%1.pfx").arg(++arquivos)), titular, senha);
        escolha.Certificado = titular.Certificado;
        ASSERT_TRUE(GravarEscolha(caixa->Pasta() + QStringLiteral("certificado.conf"), escolha));
    }
    QStringList Codigos() { return CodigosMostrados(*interface); }

    BancoTeste banco;
    Dados dados;
    Caixa caixa;
    QTemporaryDir pasta;
    InterfaceInstalada interface;
    TProgressoCompartilhado progresso;
    int arquivos = 0;
};

// Each way the certificate fails, with the message the clerk reads: the
// closing stops, nothing is sent or queued, the register is as it was.
TEST_F(FechamentoAssinado, CadaRecusaDoCertificadoTemSuaMensagemENadaEEnviado)
{
    const QDateTime agora = QDateTime::currentDateTimeUtc();
    const TChaveCertificado doEscritorio = CertificadosTeste::Emitir(1, Escritorio);
    std::unique_ptr<TokenTeste> token;
    struct Caso {
        const char* nome;
        std::function<void()> preparar;
        QString codigo;      // the message of the refusal
        QString naMensagem;  // what it names
    };
    const Caso casos[] = {
        {"senha errada",
         [&] {
             EscolhidoAntes(doEscritorio, QStringLiteral("a certa"));
             interface->Senhas.enqueue(QStringLiteral("a errada"));
         },
         QStringLiteral("FE0160"), {}},
        {"PIN errado",
         [&] {
             token = std::make_unique<TokenTeste>(doEscritorio);
             ASSERT_TRUE(token->Pronto()) << token->Erro().toStdString();
             ASSERT_FALSE(caixa->EscolherCertificado(
                                   TEscolhaCertificado{TMidiaCertificado::A3, {}, {}, token->UrlCertificado(), {}})
                              .Falhou());
             interface->Senhas.enqueue(QStringLiteral("9999"));
         },
         QStringLiteral("FE0160"), {}},
        {"vencido", [&] { EscolhidoAntes(CertificadosTeste::Emitir(1, Escritorio, agora.addDays(-400), agora.addDays(-3)), {}); },
         QStringLiteral("FE0750"), DataValidade(agora.addDays(-3))},
        {"ainda nao vale",
         [&] { EscolhidoAntes(CertificadosTeste::Emitir(1, Escritorio, agora.addDays(1), agora.addDays(300)), {}); },
         QStringLiteral("FE0750"), DataValidade(agora.addDays(1))},
        {"de outra empresa", [&] { EscolhidoAntes(CertificadosTeste::Emitir(1, Beta), {}); }, QStringLiteral("FE0380"),
         {}},
        {"sem campos ICP-Brasil",
         [&] {
             // Refused when chosen: none is chosen, and the closing says how to choose one.
             caixa->DefinirCertificado(QString());
             const QString arquivo = CertificadosTeste::GravarA1(pasta.filePath(QStringLiteral("sem-campos.p12")),
                                                                 CertificadosTeste::Emitir(0, 0), QString());
             EXPECT_EQ(caixa->EscolherCertificado(TEscolhaCertificado{TMidiaCertificado::A1, arquivo, {}, {}, {}}).Mensagem,
                       QStringLiteral("0753"));
         },
         QStringLiteral("FE0261"), QStringLiteral("Ferramentas > Certificado Digital")},
    };
    const QStringList antes = Retrato(banco, {QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO")});
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        caso.preparar();
        if (HasFatalFailure())
            return;
        interface->Mostradas.clear();
        EXPECT_NE(Fechar().Desfecho, TDesfechoFechamento::Concluido);
        EXPECT_TRUE(Codigos().contains(caso.codigo)) << Codigos().join(QLatin1Char(' ')).toStdString();
        for (const TMensagemMostrada& m : interface->Mostradas) {
            if (m.Texto.startsWith(caso.codigo)) {
                EXPECT_TRUE(m.Texto.contains(caso.naMensagem)) << m.Texto.toStdString();
            }
        }
        EXPECT_TRUE(caixa->Enviados().isEmpty());
        EXPECT_EQ(Retrato(banco, {QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO")}), antes);
        EXPECT_EQ(Sistema::DataPagamentoRecolhimento, Pagamento());
    }
}

// The responsible party's certificate on a token, found as the certificate
// window finds it (the system's modules, then SoftHSM2's module named): the
// PIN is asked when the file is signed, on the token, and the bank takes it.
TEST_F(FechamentoAssinado, FechamentoAssinadoNoTokenEAceitoPeloBanco)
{
    const TChaveCertificado titular = CertificadosTeste::Emitir(1, Escritorio, {}, {}, true);
    TokenTeste token(titular);
    ASSERT_TRUE(token.Pronto()) << token.Erro().toStdString();
    for (const QString& modulo : {QString(), TokenTeste::ModuloSoftHsm()}) {
        SCOPED_TRACE(modulo.isEmpty() ? std::string("modulos do sistema") : modulo.toStdString());
        TFalhaCertificado falha;
        const QList<TTokenPkcs11> tokens = ListarTokens(modulo, falha);
        QList<TCertificadoToken> certificados;
        for (const TTokenPkcs11& t : tokens)
            if (t.Rotulo == QLatin1String("TOKEN RUVO"))
                certificados = ListarCertificadosToken(modulo, t.Url, falha);
        ASSERT_EQ(certificados.size(), 1) << TextoFalhaCertificado(falha).toStdString();
        EXPECT_EQ(certificados.first().Dados.Texto(), Certificado);
        EXPECT_FALSE(caixa->EscolherCertificado(TEscolhaCertificado{TMidiaCertificado::A3, {}, modulo,
                                                                    certificados.first().Url, {}})
                         .Falhou());
        EXPECT_TRUE(interface->SenhasPedidas.isEmpty()) << "choosing a token asks no PIN";
    }

    interface->Senhas.enqueue(QString::fromLatin1(TokenTeste::Pin));
    const TResultadoFechamento r = Fechar();
    ASSERT_EQ(r.Desfecho, TDesfechoFechamento::Concluido) << Codigos().join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(interface->SenhasPedidas.size(), 1);
    EXPECT_TRUE(interface->SenhasPedidas.first().Pin);
    EXPECT_EQ(interface->SenhasPedidas.first().Certificado, QStringLiteral("TOKEN RUVO"));

    ASSERT_EQ(caixa->Enviados().size(), 1);
    const TArquivoEnviado enviado = caixa->Enviados().first();
    const QString pastaEnviado = caixa->PastaEnviado(enviado.Protocolo);
    QFile arquivo(pastaEnviado + enviado.Nome);
    QFile assinatura(pastaEnviado + enviado.Nome + QStringLiteral(".p7s"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly) && assinatura.open(QIODevice::ReadOnly));
    const TVerificacaoAssinatura verificacao =
        VerificarAssinatura(arquivo.readAll(), assinatura.readAll(), {CertificadosTeste::Autoridade().Certificado});
    EXPECT_TRUE(verificacao.Valida) << verificacao.Motivo.toStdString();
    EXPECT_EQ(verificacao.Signatario.Der, titular.Certificado);
    // The termination header carries the certificate's text.
    arquivo.seek(0);
    EXPECT_EQ(arquivo.readLine().mid(468, 16), Certificado.toLatin1());
}

}  // namespace
