// The two bank exchanges from the command line, end to end on a database
// file: a closing answered with key occurrences is loaded by carregar-chaves
// (a refused worker keeps the bank's reason instead of a key), and a resend
// request is answered with the processed guides again, or with a rejection
// notice for a guide the bank never received.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "ImpressaoQt.h"
#include "RetornoTeste.h"
#include "RuvoCliTeste.h"
#include "base/unSistema.h"
#include "files/UnArquivo.h"
#include "standin/unComponenteLocal.h"

using namespace Movimento;

namespace {

using RetornoTeste::TSaida;

class RuvoCliChaves : public RuvoCliTeste {
protected:
    RuvoCliChaves() : RuvoCliTeste(QStringLiteral("JOSE DOS SANTOS")) {}

    int NaCaixa(const QString& tipo)
    {
        int n = 0;
        for (const TArquivoCaixa& a : TComponenteLocal(Nux()).Caixa())
            n += a.Tipo == tipo ? 1 : 0;
        return n;
    }
};

TEST_F(RuvoCliChaves, FecharProcessarComChavesCarregar)
{
    Fechar();
    if (HasFatalFailure())
        return;
    TSaida s = Banco({QStringLiteral("--chaves"), QStringLiteral("--rejeitar"), QStringLiteral("17098765439")});
    ASSERT_EQ(s.Codigo, 0) << Texto(s);
    ASSERT_EQ(s.Linhas.size(), 2) << Texto(s);
    EXPECT_TRUE(s.Linhas[0].contains(QStringLiteral(";GER;GRP;"))) << Texto(s);
    EXPECT_TRUE(s.Linhas[1].contains(QStringLiteral(";GER;GRR;"))) << Texto(s);

    s = Cli({QStringLiteral("carregar-chaves"), QStringLiteral("--pasta-banco"), Nux()});
    ASSERT_EQ(s.Codigo, 0) << Texto(s);
    ASSERT_EQ(s.Linhas.size(), 2) << Texto(s);
    EXPECT_TRUE(s.Linhas[0].startsWith(QStringLiteral("copia: ")));
    EXPECT_TRUE(s.Linhas[1].endsWith(QStringLiteral("empresas: 1   trabalhadores: 2"))) << Texto(s);
    // Stored, so it left the mailbox; the guides wait for their own load.
    EXPECT_EQ(NaCaixa(QStringLiteral("GRR")), 0);
    EXPECT_EQ(NaCaixa(QStringLiteral("GRP")), 1);

    const QString t = QStringLiteral("SELECT %1 FROM SFGTBG21_EMPREGADO_HMLGO WHERE NU_PIS = %2");
    EXPECT_EQ(banco.Texto(t.arg("CHAR_LENGTH(TRIM(CO_HOMOLOGACAO_TIRVA))", "12345678919")), QStringLiteral("23"));
    EXPECT_EQ(banco.Texto(t.arg("NO_EMPREGADO", "12345678919")), QStringLiteral("MARIA DA AJUDA SILVA"));
    EXPECT_EQ(banco.Texto(t.arg("DT_ADMISSAO", "12345678919")), QStringLiteral("01/03/2010"));
    EXPECT_EQ(banco.Texto(t.arg("COALESCE(TRIM(CO_HOMOLOGACAO_TIRVA), '')", "17098765439")), QString());
    EXPECT_NE(banco.Texto(t.arg("CO_MENSAGEM", "17098765439")), QStringLiteral("0000"));
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG20_EMPRESA_HMLGO WHERE NU_INSCRICAO_EMPRESA = ")
                           + QString::number(Alfa)),
              1);

    // Nothing more waits.
    s = Cli({QStringLiteral("carregar-chaves"), QStringLiteral("--pasta-banco"), Nux()});
    EXPECT_EQ(s.Codigo, 0) << Texto(s);
    EXPECT_EQ(s.Linhas, QStringList{QStringLiteral("nenhum arquivo de ocorrência de chave de identificação")});
}

TEST_F(RuvoCliChaves, ArquivoRecusadoListaOsAchados)
{
    QFile arquivo(pasta.path() + QStringLiteral("/ruim.txt"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(QByteArray("30") + QByteArray(498, ' ') + "\r\n");
    arquivo.close();
    const TSaida s = Cli({QStringLiteral("carregar-chaves"), arquivo.fileName()});
    EXPECT_EQ(s.Codigo, 1) << Texto(s);
    ASSERT_EQ(s.Linhas.size(), 2) << Texto(s);
    EXPECT_TRUE(s.Linhas[0].endsWith(QStringLiteral("recusado (0209)"))) << Texto(s);
    EXPECT_TRUE(s.Linhas[1].startsWith(QStringLiteral("inconsistencia;0113;1;"))) << Texto(s);
}

TEST_F(RuvoCliChaves, ReenviarProcessarDevolveAsGuias)
{
    Fechar();
    if (HasFatalFailure())
        return;
    TSaida s = Banco({});
    ASSERT_EQ(s.Codigo, 0) << Texto(s);
    s = Cli({QStringLiteral("receber"), QStringLiteral("--pasta-banco"), Nux()});
    ASSERT_EQ(s.Codigo, 0) << Texto(s);
    ASSERT_EQ(NaCaixa(QStringLiteral("GRP")), 0);

    const QString protocolo = banco.Texto(QStringLiteral("SELECT CO_PROTOCOLO FROM SFGTBG13_PROTOCOLO WHERE NU_ARQUIVO = 3")).trimmed();
    s = Cli({QStringLiteral("reenviar"), QStringLiteral("--pasta-banco"), Nux(), QStringLiteral("--protocolo"), protocolo});
    ASSERT_EQ(s.Codigo, 0) << Texto(s);
    ASSERT_EQ(s.Linhas.size(), 2) << Texto(s);
    EXPECT_TRUE(s.Linhas[1].endsWith(QStringLiteral(";1"))) << Texto(s);
    const QString reenvio = s.Linhas[1].section(QLatin1Char(';'), 0, 0);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG15_ENVIO_EMPRESA WHERE CO_PROTOCOLO = '") + reenvio
                           + QStringLiteral("' AND NU_ENVIO_EMPRESA = 1")),
              1);

    s = Banco({});
    ASSERT_EQ(s.Codigo, 0) << Texto(s);
    ASSERT_EQ(s.Linhas.size(), 1) << Texto(s);
    EXPECT_TRUE(s.Linhas[0].contains(QStringLiteral(";GEP;GRP;"))) << Texto(s);
    EXPECT_EQ(NaCaixa(QStringLiteral("GRP")), 1);

    // A guide the bank never received comes back refused: the load of the
    // notice records the reason (296, guide not found).
    s = Cli({QStringLiteral("reenviar"), QStringLiteral("--pasta-banco"), Nux(), QStringLiteral("--guia"),
             QStringLiteral("1:12345678000195:06/03/2015:85810000005660002390201503060000000000000001")});
    ASSERT_EQ(s.Codigo, 0) << Texto(s);
    s = Banco({});
    ASSERT_EQ(s.Codigo, 0) << Texto(s);
    EXPECT_TRUE(s.Linhas.value(0).contains(QStringLiteral(";GEP;GRP;"))) << Texto(s);
    EXPECT_EQ(NaCaixa(QStringLiteral("GRP")), 2);
    s = Cli({QStringLiteral("receber"), QStringLiteral("--pasta-banco"), Nux()});
    EXPECT_TRUE(s.Linhas.join('\n').contains(QStringLiteral("inconsistencia;0296;"))) << Texto(s);
    // The answered request shows as answered among the files sent.
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT IC_ARQUIVO_VALIDO FROM SFGTBG13_PROTOCOLO WHERE CO_PROTOCOLO = '")
                          + reenvio + QStringLiteral("' AND DT_RETORNO_PROTOCOLO IS NOT NULL"))
                  .trimmed(),
              QStringLiteral("S"));
}

// The stand-in's notice for a resend request, spoiled as a faulty bank file
// could be, and loaded again from its kept copy: each defect records its
// code at its line, and none of the notice's rejections is left behind.
TEST_F(RuvoCliChaves, AvisoDeReenvioDefeituosoRegistraOsCodigosDoDefeito)
{
    TSaida s = Cli({QStringLiteral("reenviar"), QStringLiteral("--pasta-banco"), Nux(), QStringLiteral("--guia"),
                    QStringLiteral("1:12345678000195:06/03/2015:85810000005660002390201503060000000000000001")});
    ASSERT_EQ(s.Codigo, 0) << Texto(s);
    ASSERT_EQ(Banco({}).Codigo, 0);
    s = Cli({QStringLiteral("receber"), QStringLiteral("--pasta-banco"), Nux()});
    EXPECT_EQ(s.Codigo, 1) << Texto(s);
    ASSERT_TRUE(s.Linhas.value(0).startsWith(QStringLiteral("copia: "))) << Texto(s);
    EXPECT_TRUE(s.Linhas.filter(QRegularExpression(QStringLiteral("^inconsistencia;"))).value(0).startsWith(
        QStringLiteral("inconsistencia;0296;2;1;")))
        << Texto(s);
    QFile copia(s.Linhas[0].mid(7));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly)) << Texto(s);
    const QStringList aviso = TArquivo::DividirLinhas(copia.readAll()).ParaLista();
    ASSERT_EQ(aviso.size(), 3);

    const auto trocar = [](QString linha, int posicao, const QString& texto) {
        return linha.replace(posicao - 1, texto.size(), texto);
    };
    const auto comTrailer = [&](QStringList linhas) {
        linhas.last() = trocar(linhas.last(), 2, QString::number(linhas.size() - 2).rightJustified(8, QLatin1Char('0')));
        return linhas;
    };
    struct TCaso {
        const char* nome;
        QStringList linhas;
        QStringList achados;  // code;line;record of each finding listed
    };
    const QList<TCaso> casos = {
        {"CNPJ do responsável com dígito errado", {trocar(aviso[0], 30, QStringLiteral("2")), aviso[1], aviso[2]},
         {"0385;1;0"}},
        {"CNPJ da empresa com dígito errado", {aviso[0], trocar(aviso[1], 16, QStringLiteral("6")), aviso[2]},
         {"0385;2;1"}},
        {"registro de tipo 5 na linha 3", comTrailer({aviso[0], aviso[1], trocar(aviso[1], 1, QStringLiteral("5")), aviso[2]}),
         {"0113;3;5"}},
        {"dois cabeçalhos", comTrailer({aviso[0], aviso[1], aviso[0], aviso[1], aviso[2]}), {"0135;3;0"}},
        {"nome do responsável em branco", {trocar(aviso[0], 31, QString(24, QLatin1Char(' '))), aviso[1], aviso[2]},
         {"0385;1;0"}},
        {"linha de 499 caracteres", {aviso[0], aviso[1].left(499), aviso[2]}, {"0385;2;1"}},
        {"código desconhecido depois de um conhecido",
         comTrailer({aviso[0], trocar(aviso[1], 91, QStringLiteral("01")), trocar(aviso[1], 91, QStringLiteral("17")),
                     aviso[2]}),
         {"0385;3;1"}},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile arquivo(pasta.filePath(QStringLiteral("aviso.txt")));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write((c.linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
        arquivo.close();
        s = Cli({QStringLiteral("receber"), QStringLiteral("--arquivo"), arquivo.fileName()});
        EXPECT_EQ(s.Codigo, 1) << Texto(s);
        QStringList achados;
        for (const QString& linha : s.Linhas)
            if (linha.startsWith(QStringLiteral("inconsistencia;")))
                achados << linha.section(QLatin1Char(';'), 1, 3);
        EXPECT_EQ(achados, c.achados) << Texto(s);
        EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 5")),
                  c.achados.size());
    }
}

TEST_F(RuvoCliChaves, ReenviarRecusaGuiaInvalida)
{
    const TSaida s = Cli({QStringLiteral("reenviar"), QStringLiteral("--pasta-banco"), Nux(), QStringLiteral("--guia"),
                          QStringLiteral("1:12345678000195:06/03/2015:123")});
    EXPECT_EQ(s.Codigo, 1) << Texto(s);
    EXPECT_TRUE(s.Erros.contains(QStringLiteral("SP0241"))) << Texto(s);
    EXPECT_TRUE(TComponenteLocal(Nux()).Enviados().isEmpty());
}

}  // namespace
