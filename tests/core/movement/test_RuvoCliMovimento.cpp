// The movement from the command line, as a process on a database file: open,
// mark, simulate and close through the stand-in, and the refusals.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "ImpressaoQt.h"
#include "base/unSistema.h"

using namespace Movimento;

namespace {

struct TResultado {
    int Saida = -1;
    QStringList Linhas;
    QString Erros;
};

class RuvoCliMovimento : public ::testing::Test {
protected:
    RuvoCliMovimento() : dados(banco)
    {
        dados.Responsavel();
        dados.Empresa(Alfa, QStringLiteral("ALFA"));
        TVinculoTeste a;
        a.Estado = 0;
        TVinculoTeste b = a;
        b.Chave.PIS = 17098765439;
        dados.Vinculo(a);
        dados.Vinculo(b);
        dados.IndiceProRata(Dia(2015, 3, 1), Pagamento());
        chaveB = b.Chave;
        // The stand-in's mailbox, with a demonstration certificate made for
        // the responsible party as a clerk makes it; its password reaches
        // every command through the environment, never an argument.
        QDir(pasta.path()).mkpath(QStringLiteral("NUX"));
        qputenv("RUVO_SENHA_CERTIFICADO", "senha do escritório");
        const TResultado certificado = Executar(QStringList{QStringLiteral("certificado")} + Db()
                                                + QStringList{QStringLiteral("--pasta-banco"), Banco(),
                                                              QStringLiteral("--demonstracao")});
        EXPECT_EQ(certificado.Saida, 0) << certificado.Erros.toStdString();
        EXPECT_TRUE(certificado.Linhas.contains(QStringLiteral("registro;") + Certificado));
    }
    ~RuvoCliMovimento() override
    {
        qunsetenv("RUVO_SENHA_CERTIFICADO");
        Sistema::DataPagamentoRecolhimento = DataNula;
    }

    TResultado Executar(const QStringList& argumentos)
    {
        banco.Liberar();
        QProcess processo;
        processo.start(QStringLiteral(RUVO_TOOLS_DIR "/ruvo-cli"), argumentos);
        EXPECT_TRUE(processo.waitForFinished(120000));
        TResultado r;
        r.Saida = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
        r.Linhas = QString::fromUtf8(processo.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        r.Erros = QString::fromUtf8(processo.readAllStandardError());
        banco.Retomar();
        return r;
    }
    QStringList Db() const { return {QStringLiteral("--db"), banco.CaminhoConexao()}; }
    QString Banco() const { return pasta.path() + QStringLiteral("/NUX"); }

    BancoTeste banco;
    Dados dados;
    QTemporaryDir pasta;
    TChaveVinculo chaveB;
};

TEST_F(RuvoCliMovimento, AbrirMarcarSimularFechar)
{
    TResultado r = Executar(QStringList{QStringLiteral("abrir")} + Db()
                            + QStringList{QStringLiteral("--pagamento"), QStringLiteral("06/03/2015")});
    ASSERT_EQ(r.Saida, 0) << r.Erros.toStdString();
    EXPECT_EQ(r.Linhas, QStringList{QStringLiteral("recolhimento aberto: 06/03/2015")});

    r = Executar(QStringList{QStringLiteral("marcar")} + Db());
    ASSERT_EQ(r.Saida, 0) << r.Erros.toStdString();
    EXPECT_EQ(r.Linhas.size(), 2);
    EXPECT_TRUE(r.Linhas[0].startsWith(QStringLiteral("marcado;1;12345678000195;12345678919;1;01/03/2010")));

    r = Executar(QStringList{QStringLiteral("simular")} + Db());
    ASSERT_EQ(r.Saida, 0) << r.Erros.toStdString();
    ASSERT_EQ(r.Linhas.size(), 3);
    EXPECT_TRUE(r.Linhas[0].startsWith(QStringLiteral("tipo;inscricao;pis;")));
    EXPECT_TRUE(r.Linhas[1].endsWith(QStringLiteral("12/03/2015;4176.00;0.00;0.00;1044.00;0.00;5660.00;"))) << r.Linhas[1].toStdString();

    // Without the declaration nothing is closed.
    r = Executar(QStringList{QStringLiteral("fechar")} + Db() + QStringList{QStringLiteral("--pasta-banco"), Banco()});
    EXPECT_EQ(r.Saida, 1);
    EXPECT_TRUE(r.Erros.contains(QStringLiteral("--declaro"))) << r.Erros.toStdString();
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1")), 2);

    r = Executar(QStringList{QStringLiteral("fechar")} + Db()
                 + QStringList{QStringLiteral("--pasta-banco"), Banco(), QStringLiteral("--declaro")});
    ASSERT_EQ(r.Saida, 0) << r.Erros.toStdString();
    QString protocolo;
    QString arquivo;
    QString controle;
    QStringList enviados;
    for (const QString& linha : r.Linhas) {
        if (linha.startsWith(QStringLiteral("protocolo: ")))
            protocolo = linha.mid(11);
        if (linha.startsWith(QStringLiteral("arquivo: ")))
            arquivo = linha.mid(9);
        if (linha.startsWith(QStringLiteral("controle: ")))
            controle = linha.mid(10);
        if (linha.startsWith(QStringLiteral("enviado: ")))
            enviados << linha.mid(9);
    }
    EXPECT_EQ(protocolo.size(), 32) << r.Linhas.join(QLatin1Char('\n')).toStdString();
    // The file, its control file and its signature.
    ASSERT_EQ(enviados.size(), 3);
    EXPECT_TRUE(enviados[0].endsWith(QStringLiteral(".GR1")));
    EXPECT_TRUE(enviados[1].endsWith(QStringLiteral(".GRF")));
    // The names as the bank got them, and no path into the run's scratch
    // folder, which is gone: the copies printed are where they are kept.
    EXPECT_EQ(arquivo, QFileInfo(enviados[1]).fileName());
    EXPECT_EQ(controle, QFileInfo(enviados[0]).fileName());
    EXPECT_TRUE(r.Linhas.filter(QStringLiteral("guardado: ")).isEmpty()) << "GRAVA_ARQUIVO is off";
    for (const QString& copia : enviados)
        EXPECT_TRUE(QFileInfo::exists(copia)) << copia.toStdString();
    EXPECT_TRUE(enviados[2].endsWith(QStringLiteral(".GRF.p7s")));
    EXPECT_EQ(QFileInfo(enviados[1]).size(), 8 * 535);  // 00 10 40 42 40 42 80 90
    EXPECT_TRUE(r.Erros.contains(QStringLiteral("990245"))) << r.Erros.toStdString();
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2")), 2);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG01_ABERTURA_RECOLHIMENTO")), 0);
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT CO_PROTOCOLO FROM SFGTBG13_PROTOCOLO")), protocolo);

    // Closed: marking answers FE0062 until a new opening.
    r = Executar(QStringList{QStringLiteral("marcar")} + Db());
    EXPECT_EQ(r.Saida, 1);
    EXPECT_TRUE(r.Erros.contains(QStringLiteral("FE0062"))) << r.Erros.toStdString();
}

TEST_F(RuvoCliMovimento, RecusasSaemCom1EUsoCom2)
{
    struct {
        const char* nome;
        QStringList argumentos;
        int saida;
        const char* erro;
    } casos[] = {
        {"data fora da janela", {QStringLiteral("abrir"), QStringLiteral("--pagamento"), QStringLiteral("04/05/2015")}, 1,
         "FE0201"},
        {"data impossível", {QStringLiteral("abrir"), QStringLiteral("--pagamento"), QStringLiteral("31/02/2015")}, 1,
         "FE0063"},
        {"abrir sem data", {QStringLiteral("abrir")}, 2, "uso:"},
        {"marcar sem recolhimento", {QStringLiteral("marcar")}, 1, "FE0062"},
        {"vínculo mal escrito", {QStringLiteral("marcar"), QStringLiteral("--vinculo"), QStringLiteral("1:2:3")}, 2,
         "uso:"},
        {"simular sem participantes", {QStringLiteral("simular")}, 1, "FE0108"},
        {"fechar sem participantes",
         {QStringLiteral("fechar"), QStringLiteral("--offline"), QStringLiteral("--declaro")}, 1, "FE0108"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList argumentos = c.argumentos;
        argumentos.insert(1, banco.CaminhoConexao());
        argumentos.insert(1, QStringLiteral("--db"));
        const TResultado r = Executar(argumentos);
        EXPECT_EQ(r.Saida, c.saida);
        EXPECT_TRUE(r.Erros.contains(QString::fromUtf8(c.erro))) << r.Erros.toStdString();
    }
}

TEST_F(RuvoCliMovimento, MarcarVinculoComFalhaENao)
{
    dados.Abertura();
    banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET DT_MOVIMENTACAO_VINCULO = '2015-06-01' WHERE ")
               + chaveB.Condicao());
    TResultado r = Executar(QStringList{QStringLiteral("marcar")} + Db()
                            + QStringList{QStringLiteral("--vinculo"), QStringLiteral("1:12345678000195:17098765439:1:01/03/2010")});
    EXPECT_EQ(r.Saida, 1);
    ASSERT_EQ(r.Linhas.size(), 1);
    EXPECT_EQ(r.Linhas[0], QStringLiteral("falha;1;12345678000195;17098765439;1;01/03/2010;MARIA D'AJUDA SILVA;0223"));

    // An account at the bank with a different balance: --nao refuses the question.
    banco.Exec(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                              "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_TIRVA, NU_SITUACAO_CONTA_EMPREGADO, "
                              "VR_SALDO_RESCISORIO) VALUES (1, 12345678000195, 12345678919, 1, '2010-03-01', 1, 0, 5)"));
    r = Executar(QStringList{QStringLiteral("marcar")} + Db()
                 + QStringList{QStringLiteral("--vinculo"), QStringLiteral("1:12345678000195:12345678919:1:01/03/2010"),
                               QStringLiteral("--nao")});
    EXPECT_EQ(r.Saida, 1);
    EXPECT_TRUE(r.Erros.contains(QStringLiteral("FE0435")));
    EXPECT_TRUE(r.Linhas.isEmpty());
    r = Executar(QStringList{QStringLiteral("marcar")} + Db()
                 + QStringList{QStringLiteral("--empresa"), QStringLiteral("1:12345678000195")});
    EXPECT_EQ(r.Saida, 1);
    EXPECT_EQ(r.Linhas.size(), 2);
}

}  // namespace
