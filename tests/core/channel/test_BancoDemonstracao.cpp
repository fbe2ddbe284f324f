// The demonstration bank: what it takes in (only files signed by their
// responsible party with a certificate it trusts), answering by itself when
// the clerk receives, and the mailbox lock that the kernel holds.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <signal.h>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "CaixaTeste.h"
#include "CertificadosTeste.h"
#include "channel/unCanal.h"
#include "channel/unChaveAssinatura.h"
#include "standin/unTravaCaixa.h"

namespace {

// The detached signature of `dados` by that certificate's key.
QByteArray Assinatura(const CaixaTeste& caixa, const TChaveCertificado& titular, const QByteArray& dados)
{
    static int arquivos = 0;
    TFalhaCertificado falha;
    const auto chave = AbrirA1(CertificadosTeste::GravarA1(caixa.Raiz() + QStringLiteral("a1-%1.p12").arg(++arquivos),
                                                           titular, QString()),
                               QString(), falha);
    return chave ? chave->Assinar(dados, falha) : QByteArray();
}

QByteArray Ler(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

}  // namespace

TEST(BancoDemonstracao, SoAceitaOQueOResponsavelAssinou)
{
    CaixaTeste caixa;
    CertificadosTeste::ConfiarNaAutoridade(caixa.Pasta());
    const QDateTime agora = QDateTime::currentDateTimeUtc();
    const TChaveCertificado responsavel = CertificadosTeste::Emitir(1, ResponsavelTeste);
    const TChaveCertificado cei = CertificadosTeste::Emitir(2, 12345678901LL);
    // An authority the bank was never told to trust.
    TPedidoCertificado pedidoEstranha;
    pedidoEstranha.Titular = QStringLiteral("AC Estranha");
    pedidoEstranha.Autoridade = true;
    pedidoEstranha.ValidoDe = agora.addDays(-1);
    pedidoEstranha.ValidoAte = agora.addDays(100);
    TPedidoCertificado pedidoDeFora = pedidoEstranha;
    pedidoDeFora.Autoridade = false;
    pedidoDeFora.Titular = QStringLiteral("EMPRESA:12345678000195");
    pedidoDeFora.Tipo = 1;
    pedidoDeFora.Numero = ResponsavelTeste;
    const TChaveCertificado estranha = EmitirCertificado(pedidoEstranha);
    const TChaveCertificado deFora = EmitirCertificado(pedidoDeFora, estranha);

    struct Caso {
        const char* nome;
        QString tipo;
        QByteArray arquivo;
        QByteArray assinatura;
        int esperado;
        QString mensagem;  // of the senders, for the refusal
    };
    const QByteArray ger = Cabecalho(QStringLiteral("GER")) + ConteudoWindows1252();
    QByteArray alterado = ger;
    alterado[200] = 'X';
    QByteArray ilegivel = ger;
    ilegivel[64] = 'A';  // inside the responsible party's number
    const QByteArray doCei = Cabecalho(QStringLiteral("GES"), 2, 12345678901LL);
    const Caso casos[] = {
        {"arquivo rescisorio do responsavel", QStringLiteral("GER"), ger, Assinatura(caixa, responsavel, ger), 0, {}},
        {"solicitacao de saldo", QStringLiteral("GES"), Cabecalho(QStringLiteral("GES")),
         Assinatura(caixa, responsavel, Cabecalho(QStringLiteral("GES"))), 0, {}},
        {"solicitacao de reenvio", QStringLiteral("GEP"), Cabecalho(QStringLiteral("GEP")),
         Assinatura(caixa, responsavel, Cabecalho(QStringLiteral("GEP"))), 0, {}},
        {"responsavel com CEI", QStringLiteral("GES"), doCei, Assinatura(caixa, cei, doCei), 0, {}},
        {"um byte trocado depois de assinar", QStringLiteral("GER"), alterado, Assinatura(caixa, responsavel, ger),
         RecusaCertificado::Invalido, QStringLiteral("0159")},
        {"certificado de outra empresa", QStringLiteral("GER"), ger,
         Assinatura(caixa, CertificadosTeste::Emitir(1, 98765432000198LL), ger), RecusaCertificado::NaoAutorizado,
         QStringLiteral("0168")},
        {"certificado sem campos ICP-Brasil", QStringLiteral("GER"), ger,
         Assinatura(caixa, CertificadosTeste::Emitir(0, 0), ger), RecusaCertificado::NaoAutorizado, QStringLiteral("0168")},
        {"CEI assinando arquivo do CNPJ", QStringLiteral("GER"), ger, Assinatura(caixa, cei, ger),
         RecusaCertificado::NaoAutorizado, QStringLiteral("0168")},
        {"autoridade em que o banco nao confia", QStringLiteral("GER"), ger, Assinatura(caixa, deFora, ger),
         RecusaCertificado::Invalido, QStringLiteral("0159")},
        {"certificado vencido", QStringLiteral("GER"), ger,
         Assinatura(caixa, CertificadosTeste::Emitir(1, ResponsavelTeste, agora.addDays(-400), agora.addDays(-2)), ger),
         RecusaCertificado::Invalido, QStringLiteral("0159")},
        {"sem assinatura", QStringLiteral("GER"), ger, QByteArray(), RecusaCertificado::Invalido, QStringLiteral("0159")},
        {"responsavel ilegivel no cabecalho", QStringLiteral("GER"), ilegivel, Assinatura(caixa, responsavel, ilegivel),
         RecusaCertificado::NaoAutorizado, QStringLiteral("0168")},
    };
    int aceitos = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QString data, protocolo, motivo;
        const int resultado = caixa->AceitarEnvio(QStringLiteral("DALK.GRF"), caso.arquivo, QStringLiteral("DALK.GR1"),
                                                  "0000139979\r\n", caso.assinatura, caso.tipo, data, protocolo, motivo);
        EXPECT_EQ(resultado, caso.esperado) << motivo.toStdString();
        EXPECT_EQ(CodigoMensagemEnvio(resultado), caso.mensagem);
        if (resultado == 0) {
            ++aceitos;
            const QString pasta = caixa->PastaEnviado(protocolo);
            EXPECT_EQ(Ler(pasta + QStringLiteral("DALK.GRF")), caso.arquivo);
            EXPECT_EQ(Ler(pasta + QStringLiteral("DALK.GRF.p7s")), caso.assinatura);
        } else {
            EXPECT_TRUE(protocolo.isEmpty() && data.isEmpty());
            EXPECT_FALSE(motivo.isEmpty());
        }
        // Nothing of a refused file is kept.
        EXPECT_EQ(caixa->Enviados().size(), aceitos);
        EXPECT_EQ(QDir(caixa.Pasta() + QStringLiteral("saida")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), aceitos);
    }

    // A root placed in the trust folder is trusted from then on.
    const Caso& estranho = casos[8];
    {
        QFile raiz(caixa.Pasta() + QStringLiteral("confiaveis/estranha.crt"));
        ASSERT_TRUE(raiz.open(QIODevice::WriteOnly));
        raiz.write(CertificadoPem(estranha.Certificado));
    }
    QString data, protocolo, motivo;
    EXPECT_EQ(caixa->AceitarEnvio(QStringLiteral("DALK.GRF"), estranho.arquivo, QStringLiteral("DALK.GR1"), "0000139979\r\n",
                                  estranho.assinatura, estranho.tipo, data, protocolo, motivo),
              0)
        << motivo.toStdString();
}

// Receiving from the demonstration bank answers what was sent since: the
// clerk types nothing anywhere else. Each file is answered once.
TEST(BancoDemonstracao, ReceberRespondeOQueFoiEnviado)
{
    BancoTeste banco;
    CaixaTeste caixa;
    caixa->DefinirCertificado(CertificadoTeste);
    // A balance request for one worker of one employer.
    QByteArray linhas = "0112345678000195" + QByteArray("01012015") + QByteArray(6, ' ') + "1" + QByteArray(30, '0')
                        + "000001\r\n";
    linhas += "1112345678000195" + QByteArray(10, ' ') + "1" + QByteArray(34, ' ') + "000002\r\n";
    linhas += "2112345678000195" + QByteArray("12345678919") + "01" + "01032010" + QByteArray(24, ' ') + "000003\r\n";
    linhas += "9000001" + QByteArray(54, ' ') + "000004\r\n";
    const QString grf = caixa.CriarEnvio(QStringLiteral("SolicitacaoIS.GRF"), linhas);
    ASSERT_EQ(EnviarArquivoBanco(grf, QStringLiteral("GES")).Resultado, 0);
    EXPECT_TRUE(caixa->Caixa().isEmpty());

    RoteiroInstalado roteiro;
    EXPECT_EQ(ReceberArquivos(1, ResponsavelTeste), std::optional<int>(0));
    ASSERT_EQ(caixa->Caixa().size(), 1);
    EXPECT_EQ(caixa->Caixa().first().Tipo, QStringLiteral("GRS"));
    ASSERT_EQ(roteiro->Mostradas.size(), 1);
    EXPECT_TRUE(roteiro->Mostradas.first().Texto.startsWith(QStringLiteral("RA0706"))) << roteiro->Mostradas.first().Texto.toStdString();

    // Asked again, the bank has nothing new: the same file waits.
    EXPECT_EQ(ReceberArquivos(1, ResponsavelTeste), std::optional<int>(0));
    EXPECT_EQ(caixa->Caixa().size(), 1);

    // A component told not to answer leaves what is sent unanswered.
    ASSERT_EQ(EnviarArquivoBanco(grf, QStringLiteral("GES")).Resultado, 0);
    caixa->ResponderAoReceber(false);
    EXPECT_EQ(ReceberArquivos(1, ResponsavelTeste), std::optional<int>(0));
    EXPECT_EQ(caixa->Caixa().size(), 1);
    caixa->ResponderAoReceber(true);
    EXPECT_EQ(ReceberArquivos(1, ResponsavelTeste), std::optional<int>(0));
    EXPECT_EQ(caixa->Caixa().size(), 2);
}

// The lock is the kernel's: it waits while another holds it, is had at once
// when the holder lets go or dies, and two objects of one process exclude
// each other as two processes do.
TEST(TravaCaixa, EsperaQuemTemEPassaQuandoEleMorre)
{
    const QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("caixa.lock"));
    {
        const TTravaCaixa primeira(arquivo);
        ASSERT_TRUE(primeira.Obtida());
        const TTravaCaixa segunda(arquivo, 50);
        EXPECT_FALSE(segunda.Obtida());
    }
    EXPECT_TRUE(TTravaCaixa(arquivo, 0).Obtida());
    EXPECT_EQ(QFileInfo(arquivo).permissions() & 0x0077, 0);

    // Another process holds it (util-linux's flock, on the same file).
    QProcess dono;
    // --no-fork: the lock is held by the process killed below, not by a child of it.
    dono.start(QStringLiteral("flock"), {QStringLiteral("--no-fork"), arquivo, QStringLiteral("sleep"), QStringLiteral("30")});
    ASSERT_TRUE(dono.waitForStarted());
    bool tomada = false;
    for (int i = 0; i < 200 && !tomada; ++i) {
        tomada = !TTravaCaixa(arquivo, 0).Obtida();
        if (!tomada)
            QThread::msleep(10);
    }
    ASSERT_TRUE(tomada) << "the other process never took the lock";
    EXPECT_FALSE(TTravaCaixa(arquivo, 100).Obtida());
    // Killed while holding it: nothing is left to take over.
    ::kill(static_cast<pid_t>(dono.processId()), SIGKILL);
    ASSERT_TRUE(dono.waitForFinished());
    const TTravaCaixa depois(arquivo, 5000);
    EXPECT_TRUE(depois.Obtida());
}
