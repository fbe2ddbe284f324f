// The identification-key occurrence file: every finding of the checks stops
// the load with nothing stored, a good file stores its three levels with the
// fields at their own positions, loads never touch one another, and a failing
// insert leaves nothing.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "ChavesTeste.h"
#include "ImpressaoQt.h"
#include "base/unSistema.h"
#include "files/keys/unArqOcorrenciaChaveIdentificacao.h"
#include "files/unProgresso.h"

namespace {

using namespace ChavesTeste;

class ChaveIdentificacao : public ::testing::Test {
protected:
    ChaveIdentificacao() : m_canal(Sistema::CanalArquivo) { Sistema::CanalArquivo = QStringLiteral("S"); }
    ~ChaveIdentificacao() override { Sistema::CanalArquivo = m_canal; }

    bool Carregar(const QStringList& linhas, const QDate& geracao = QDate(2015, 3, 20))
    {
        TArqChaveIdentificacao arquivo;
        arquivo.DefinirConteudo(Bytes(linhas), geracao);
        TProgressoNulo progresso;
        const bool ok = arquivo.Executar(progresso);
        codigo = arquivo.CodigoMensagem;
        identificador = arquivo.IdentificadorGravado;
        return ok;
    }
    QList<QPair<int, int>> Achados()
    {
        QList<QPair<int, int>> achados;
        auto d = banco.Conexao().OpenQuery(QStringLiteral(
            "SELECT NU_MENSAGEM, NU_LINHA_ERRO FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 4 "
            "ORDER BY NU_INCONSISTENCIA"));
        for (d->First(); !d->Eof(); d->Next())
            achados << qMakePair(d->Field(0).AsInteger(), d->Field(1).AsInteger());
        return achados;
    }
    qint64 Linhas(const QString& tabela) { return banco.Numero(QStringLiteral("SELECT COUNT(*) FROM ") + tabela); }

    BancoTeste banco;
    RoteiroInstalado roteiro;
    QString codigo;
    int identificador = 0;

private:
    QString m_canal;
};

TEST_F(ChaveIdentificacao, ArquivoBomGuardaOsTresNiveis)
{
    ASSERT_TRUE(Carregar(Valido())) << codigo.toStdString() << ::testing::PrintToString(Achados());
    EXPECT_TRUE(Achados().isEmpty());
    EXPECT_GT(identificador, 0);
    EXPECT_EQ(Linhas("SFGTBG19_RESPONSAVEL_HMLGO"), 1);
    EXPECT_EQ(Linhas("SFGTBG20_EMPRESA_HMLGO"), 1);
    EXPECT_EQ(Linhas("SFGTBG21_EMPREGADO_HMLGO"), 2);

    const QString r = QStringLiteral("SELECT %1 FROM SFGTBG19_RESPONSAVEL_HMLGO");
    EXPECT_EQ(banco.Texto(r.arg("NO_RAZAO_SOCIAL")), QStringLiteral("ESCRITORIO CONTABIL LTDA"));
    EXPECT_EQ(banco.Numero(r.arg("NU_INSCRICAO_RESPONSAVEL")), 11222333000181);
    EXPECT_EQ(banco.Texto(r.arg("IC_ESTADO_HMLGO")), QStringLiteral("1"));
    EXPECT_EQ(banco.Texto(r.arg("DE_MENSAGEM")).trimmed(),
              QStringLiteral("ARQUIVO PROCESSADO") + QString(232, QLatin1Char(' ')) + QStringLiteral("PARTE FINAL"));
    EXPECT_EQ(banco.Texto(r.arg("CAST(TS_RETORNO_ARQUIVO AS DATE)")), QStringLiteral("20/03/2015"));

    // The company name stops at 62, whatever follows it.
    const QString e = QStringLiteral("SELECT %1 FROM SFGTBG20_EMPRESA_HMLGO");
    EXPECT_EQ(banco.Texto(e.arg("NO_RAZAO_SOCIAL")).trimmed(), QStringLiteral("ALFA COMERCIO E SERVICOS LTDA"));
    EXPECT_EQ(banco.Numero(e.arg("NU_LINHA_ARQUIVO_EMPRESA")), 2);

    // Each worker carries its employer's identifiers; the admission is read
    // year first; the name stops at 93, before the worker's number.
    const QString t = QStringLiteral("SELECT %1 FROM SFGTBG21_EMPREGADO_HMLGO WHERE NU_PIS = 12345678919");
    EXPECT_EQ(banco.Numero(t.arg("NU_IDENTIFICADOR_GUIA")), 7);
    EXPECT_EQ(banco.Numero(t.arg("NU_ESTABELECIMENTO")), 12345678000195);
    EXPECT_EQ(banco.Numero(t.arg("NU_LINHA_ARQUIVO_EMPRESA")), 2);
    EXPECT_EQ(banco.Numero(t.arg("NU_IDENTIFICADOR_ARQUIVO")), identificador);
    EXPECT_EQ(banco.Texto(t.arg("DT_ADMISSAO")), QStringLiteral("01/03/2010"));
    EXPECT_EQ(banco.Texto(t.arg("DT_MOVIMENTACAO")), QStringLiteral("02/03/2015"));
    EXPECT_EQ(banco.Texto(t.arg("DT_VALIDADE_GUIA")), QStringLiteral("05/04/2015"));
    EXPECT_EQ(banco.Texto(t.arg("NO_EMPREGADO")), QStringLiteral("MARIA DA AJUDA SILVA"));
    EXPECT_EQ(banco.Numero(t.arg("NU_EMPREGADO")), 987654321);
    EXPECT_EQ(banco.Texto(t.arg("CO_HOMOLOGACAO_TIRVA")), QStringLiteral("01123456789192010030147"));
    EXPECT_EQ(banco.Texto(t.arg("CO_MOVIMENTACAO")), QStringLiteral("I1"));
    EXPECT_EQ(banco.Texto(t.arg("CO_SAQUE")), QStringLiteral("01"));
    EXPECT_EQ(banco.Numero(t.arg("NU_LINHA_ARQUIVO_EMPREGADO")), 3);
    const QString semChave = QStringLiteral("SELECT %1 FROM SFGTBG21_EMPREGADO_HMLGO WHERE NU_PIS = 17098765439");
    EXPECT_EQ(banco.Texto(semChave.arg("CO_MENSAGEM")), QStringLiteral("0101"));
    EXPECT_EQ(banco.Texto(semChave.arg("COALESCE(TRIM(CO_HOMOLOGACAO_TIRVA), '')")), QString());
}

// One fault per case on a good file: the finding (message, line) and nothing stored.
TEST_F(ChaveIdentificacao, CadaAchadoImpedeAGravacao)
{
    struct TCaso {
        const char* Nome;
        std::function<void(QStringList&)> Estragar;
        int Mensagem;
        int Linha;
    };
    const QList<TCaso> casos{
        {"tipo de registro desconhecido", [](QStringList& l) { l[2] = Trocar(l[2], 1, "30"); }, 113, 3},
        {"linha de 499", [](QStringList& l) { l[1].chop(1); }, 410, 2},
        {"linha de 500 terminada em brancos", [](QStringList& l) { l[1] = Trocar(l[1], 496, "     "); }, 410, 2},
        {"trabalhador antes de empresa", [](QStringList& l) { l.swapItemsAt(1, 2); }, 385, 2},
        {"sem cabeçalho", [](QStringList& l) { l.removeFirst(); }, 385, 1},
        {"tipo de inscrição do responsável", [](QStringList& l) { l[0] = Trocar(l[0], 3, "3"); }, 129, 1},
        {"CNPJ do responsável", [](QStringList& l) { l[0] = Trocar(l[0], 4, "11222333000180"); }, 21, 1},
        {"CEI da empresa", [](QStringList& l) { l[1] = Trocar(l[1], 18, "2"); }, 18, 2},
        {"inscrição não numérica", [](QStringList& l) { l[1] = Trocar(l[1], 19, "1234567800019X"); }, 11, 2},
        {"PIS não numérico", [](QStringList& l) { l[2] = Trocar(l[2], 33, "1234567891A"); }, 11, 3},
        {"PIS com dígito errado", [](QStringList& l) { l[2] = Trocar(l[2], 33, "12345678910"); }, 109, 3},
        {"admissão inválida (dia primeiro)", [](QStringList& l) { l[2] = Trocar(l[2], 44, "01032010"); }, 212, 3},
        {"admissão antes de 1900", [](QStringList& l) { l[2] = Trocar(l[2], 44, "18991231"); }, 43, 3},
        {"categoria não numérica", [](QStringList& l) { l[2] = Trocar(l[2], 52, "0A"); }, 11, 3},
        {"razão social do responsável", [](QStringList& l) { l[0] = Trocar(l[0], 18, QString(30, ' ')); }, 177, 1},
        {"identificação do arquivo", [](QStringList& l) { l[0] = Trocar(l[0], 48, "9876543210987654321X"); }, 11, 1},
        {"código do aplicativo", [](QStringList& l) { l[0] = Trocar(l[0], 68, "X"); }, 11, 1},
        {"código da mensagem do responsável", [](QStringList& l) { l[0] = Trocar(l[0], 151, "00A0"); }, 11, 1},
        {"razão social da empresa", [](QStringList& l) { l[1] = Trocar(l[1], 33, QString(30, ' ')); }, 177, 2},
        {"código do estabelecimento", [](QStringList& l) { l[1] = Trocar(l[1], 73, "1234567800019X"); }, 11, 2},
        {"identificador da guia", [](QStringList& l) { l[1] = Trocar(l[1], 87, "0000000000000000X"); }, 11, 2},
        {"código da mensagem da empresa", [](QStringList& l) { l[1] = Trocar(l[1], 151, " 1 1"); }, 11, 2},
        {"nome do trabalhador", [](QStringList& l) { l[2] = Trocar(l[2], 54, "MARIA 2 SILVA"); }, 93, 3},
        {"código da mensagem do trabalhador", [](QStringList& l) { l[3] = Trocar(l[3], 153, "01X1"); }, 11, 4},
        {"movimentação antes de 1900", [](QStringList& l) { l[2] = Trocar(l[2], 107, "18991231"); }, 43, 3},
        {"número sequencial", [](QStringList& l) { l[3] = Trocar(l[3], 496, "0000A"); }, 11, 4},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        QStringList linhas = Valido();
        caso.Estragar(linhas);
        EXPECT_FALSE(Carregar(linhas));
        const auto achados = Achados();
        EXPECT_TRUE(achados.contains(qMakePair(caso.Mensagem, caso.Linha))) << ::testing::PrintToString(achados);
        EXPECT_FALSE(codigo.isEmpty());
        EXPECT_EQ(Linhas("SFGTBG19_RESPONSAVEL_HMLGO"), 0);
        EXPECT_EQ(Linhas("SFGTBG21_EMPREGADO_HMLGO"), 0);
    }
}

// Every load is kept: a reload gets new identifiers, and a file whose own
// identification equals an earlier load's generated identifier leaves that
// load alone.
TEST_F(ChaveIdentificacao, CargasNaoApagamUmaAOutra)
{
    ASSERT_TRUE(Carregar(Valido())) << codigo.toStdString();
    const int primeira = identificador;
    ASSERT_TRUE(Carregar(Valido())) << codigo.toStdString();
    EXPECT_NE(identificador, primeira);
    const QString mesmoNumero = QString::number(primeira).rightJustified(20, QLatin1Char('0'));
    ASSERT_TRUE(Carregar(Valido(mesmoNumero))) << codigo.toStdString();
    EXPECT_EQ(Linhas("SFGTBG19_RESPONSAVEL_HMLGO"), 3);
    EXPECT_EQ(Linhas("SFGTBG21_EMPREGADO_HMLGO"), 6);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG21_EMPREGADO_HMLGO WHERE NU_IDENTIFICADOR_ARQUIVO = ")
                           + QString::number(primeira)),
              2);
}

TEST_F(ChaveIdentificacao, FalhaAoGravarTrabalhadorDesfazOArquivoInteiro)
{
    banco.ProvocarFalha(QStringLiteral("SFGTBG21_EMPREGADO_HMLGO"), QStringLiteral("INSERT"));
    EXPECT_FALSE(Carregar(Valido()));
    EXPECT_EQ(codigo, QStringLiteral("0144"));
    EXPECT_EQ(Linhas("SFGTBG19_RESPONSAVEL_HMLGO"), 0);
    EXPECT_EQ(Linhas("SFGTBG20_EMPRESA_HMLGO"), 0);
}

// Offline the fixed file beside the program is read; without it, 151.
TEST_F(ChaveIdentificacao, ModoOfflineLeOArquivoFixo)
{
    Sistema::CanalArquivo = QStringLiteral("N");
    EXPECT_FALSE(Carregar({}));
    EXPECT_TRUE(Achados().contains(qMakePair(151, 0))) << ::testing::PrintToString(Achados());

    QFile fixo(TArqChaveIdentificacao::ArquivoTeste());
    ASSERT_TRUE(fixo.open(QIODevice::WriteOnly));
    fixo.write(Bytes(Valido()));
    fixo.close();
    EXPECT_TRUE(Carregar({})) << codigo.toStdString();
    EXPECT_EQ(Linhas("SFGTBG21_EMPREGADO_HMLGO"), 2);
    QFile::remove(fixo.fileName());
}

// Whatever the bytes, the reader answers (the fuzz target's entry point).
TEST_F(ChaveIdentificacao, BytesQuaisquerNaoDerrubamOLeitor)
{
    const QList<QByteArray> entradas{QByteArray(), QByteArray("\r\n\r\n"), QByteArray(600, '\0'),
                                     QByteArray("00") + QByteArray(498, '\xff'), Bytes(Valido()).left(1200),
                                     Bytes(Valido()).replace("\r\n", " ")};
    for (const QByteArray& bytes : entradas) {
        TArqChaveIdentificacao arquivo;
        arquivo.DefinirConteudo(bytes, QDate());
        TProgressoNulo progresso;
        EXPECT_FALSE(arquivo.Executar(progresso));
    }
    EXPECT_EQ(Linhas("SFGTBG19_RESPONSAVEL_HMLGO"), 0);
}

}  // namespace
