// The resend request: the file byte for byte, the checks of a typed guide,
// the protocol with one send row per guide (two guides of one employer are
// two rows) written all or nothing, and a refused send that records nothing
// but its refusal.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "ImpressaoQt.h"
#include "base/unUtilitarios.h"
#include "files/resend/unSolicitacaoReenvio.h"
#include "files/unCodigoBarras.h"

using namespace Movimento;

namespace {

// A 44-digit bar code of a guide and its typable line.
const QString Codigo1 = QStringLiteral("85810000005660002390201503060000000000000001");
const QString Codigo2 = QStringLiteral("85820000001000002390201503060000000000000002");

TGuiaReenvio Guia(const QString& codigo, qint64 inscricao = Alfa)
{
    TGuiaReenvio guia;
    guia.TipoInscricao = 1;
    guia.Inscricao = inscricao;
    guia.Pagamento = Pagamento();
    guia.LinhaDigitavel = LinhaDigitavel(codigo);
    return guia;
}

TEST(SolicitacaoReenvio, ArquivoByteAByte)
{
    const QString inicio = TSolicitacaoReenvio::InicioCabecalho(1, Escritorio, QStringLiteral("ESCRITORIO CONTABIL LTDA ME"),
                                                                Dia(2015, 3, 9));
    ASSERT_EQ(inicio, QStringLiteral("0090320150" "2FGTS111222333000181ESCRITORIO CONTABIL LTDA"));
    const QString controle = QString(29, QLatin1Char('0')) + QStringLiteral("7");
    const QStringList linhas = TSolicitacaoReenvio::MontarLinhas(inicio, controle, {Guia(Codigo1), Guia(Codigo2)});
    ASSERT_EQ(linhas.size(), 4);
    for (const QString& linha : linhas)
        EXPECT_EQ(linha.size(), 90);
    EXPECT_EQ(linhas[0], inicio + controle + QStringLiteral("000001"));
    EXPECT_EQ(linhas[1], QStringLiteral("1112345678000195") + QStringLiteral("06032015") + Codigo1 + QString(16, QLatin1Char(' '))
                             + QStringLiteral("000002"));
    EXPECT_EQ(linhas[2].mid(24, 44), Codigo2);
    EXPECT_EQ(linhas[2].right(6), QStringLiteral("000003"));
    EXPECT_EQ(linhas[3], QStringLiteral("900000002") + QString(75, QLatin1Char(' ')) + QStringLiteral("000004"));

    // CR LF after every line but the trailer.
    const QByteArray bytes = TSolicitacaoReenvio::Conteudo(linhas);
    EXPECT_EQ(bytes.size(), 4 * 90 + 3 * 2);
    EXPECT_EQ(bytes.count("\r\n"), 3);
    EXPECT_TRUE(bytes.endsWith("000004"));
}

// A value that does not fit its field is never cut to fit: there is no file.
TEST(SolicitacaoReenvio, ValorMaiorQueOCampoNaoGeraArquivo)
{
    EXPECT_TRUE(TSolicitacaoReenvio::InicioCabecalho(1, 123456789012345LL, QStringLiteral("X"), Dia(2015, 3, 9)).isEmpty());
    EXPECT_TRUE(TSolicitacaoReenvio::InicioCabecalho(12, Escritorio, QStringLiteral("X"), Dia(2015, 3, 9)).isEmpty());
    const QString inicio = TSolicitacaoReenvio::InicioCabecalho(1, Escritorio, QStringLiteral("X"), Dia(2015, 3, 9));
    const QString controle = QString(30, QLatin1Char('1'));
    EXPECT_TRUE(TSolicitacaoReenvio::MontarLinhas(inicio, controle, {Guia(Codigo1, 123456789012345LL)}).isEmpty());
    TGuiaReenvio curta = Guia(Codigo1);
    curta.LinhaDigitavel.chop(1);
    EXPECT_TRUE(TSolicitacaoReenvio::MontarLinhas(inicio, controle, {curta}).isEmpty());
    EXPECT_TRUE(TSolicitacaoReenvio::MontarLinhas(inicio, controle + QLatin1Char('1'), {Guia(Codigo1)}).isEmpty());
}

TEST(SolicitacaoReenvio, ConferenciaDaGuiaDigitada)
{
    BancoTeste banco;
    const QStringList boas = TSolicitacaoReenvio::PartesLinhaDigitavel(Codigo1);
    ASSERT_EQ(boas.size(), 8);
    const auto trocar = [&boas](int parte, const QString& texto) {
        QStringList p = boas;
        p[parte] = texto;
        return p;
    };
    QString terceiroErrado = boas[5];
    terceiroErrado = QString::number((terceiroErrado.toInt() + 1) % 10);
    const QList<TGuiaReenvio> lista{Guia(Codigo2)};
    struct TCaso {
        const char* Nome;
        int Tipo;
        QString Inscricao;
        TDateTime Pagamento;
        QStringList Partes;
        QString Codigo;
        TVerificacaoGuia::Campo Foco;
        int Parte;
    };
    const QString cnpj = QString::number(Alfa);
    const QList<TCaso> casos{
        {"sem número", 1, QString(), Pagamento(), boas, "0240", TVerificacaoGuia::Inscricao, 0},
        {"sem tipo", 0, cnpj, Pagamento(), boas, "0239", TVerificacaoGuia::TipoInscricao, 0},
        {"CNPJ inválido", 1, "12345678000190", Pagamento(), boas, "0021", TVerificacaoGuia::Inscricao, 0},
        {"CEI inválido", 2, "123456789012", Pagamento(), boas, "0018", TVerificacaoGuia::Inscricao, 0},
        {"sem data", 1, cnpj, DataNula, boas, "0063", TVerificacaoGuia::Pagamento, 0},
        {"data inválida", 1, cnpj, DataInvalida, boas, "0063", TVerificacaoGuia::Pagamento, 0},
        {"data antes de 1900", 1, cnpj, Dia(1899, 12, 31), boas, "0063", TVerificacaoGuia::Pagamento, 0},
        {"parte vazia", 1, cnpj, Pagamento(), trocar(6, QString()), "0241", TVerificacaoGuia::LinhaDigitavel, 6},
        {"bloco incompleto", 1, cnpj, Pagamento(), trocar(2, "123"), "0241", TVerificacaoGuia::LinhaDigitavel, 2},
        {"blocos zerados", 1, cnpj, Pagamento(), {"00000000000", "0", "00000000000", "0", "00000000000", "0", "00000000000", "0"},
         "0242", TVerificacaoGuia::LinhaDigitavel, 0},
        {"terceiro dígito errado", 1, cnpj, Pagamento(), trocar(5, terceiroErrado), "0242",
         TVerificacaoGuia::LinhaDigitavel, 5},
        {"já na lista", 1, cnpj, Pagamento(), TSolicitacaoReenvio::PartesLinhaDigitavel(Codigo2), "0471",
         TVerificacaoGuia::LinhaDigitavel, 0},
        {"aceita", 1, cnpj, Pagamento(), boas, "", TVerificacaoGuia::Nenhum, 0},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Nome);
        const TVerificacaoGuia v = TSolicitacaoReenvio::VerificarGuia(c.Tipo, c.Inscricao, c.Pagamento, c.Partes, lista);
        EXPECT_EQ(v.Codigo, c.Codigo);
        EXPECT_EQ(v.Foco, c.Foco);
        EXPECT_EQ(v.Parte, c.Parte);
    }
    const TVerificacaoGuia aceita = TSolicitacaoReenvio::VerificarGuia(1, cnpj, Pagamento(), boas, lista);
    EXPECT_EQ(aceita.Guia.LinhaDigitavel, LinhaDigitavel(Codigo1));
    EXPECT_EQ(aceita.Guia.CodigoBarras(), Codigo1);
    EXPECT_EQ(aceita.Guia.Inscricao, Alfa);
}

class Reenvio : public ::testing::Test {
protected:
    Reenvio() : dados(banco) { dados.Responsavel(); }

    qint64 Contar(const QString& sql) { return banco.Numero(sql); }
    QStringList Codigos() { return roteiro->Codigos(); }

    BancoTeste banco;
    Dados dados;
    Caixa caixa;
    RoteiroInstalado roteiro;
};

TEST_F(Reenvio, DuasGuiasDaMesmaEmpresaViramDuasLinhasDoProtocolo)
{
    TSolicitacaoReenvio solicitacao;
    ASSERT_TRUE(solicitacao.Solicitar({Guia(Codigo1), Guia(Codigo2)})) << Codigos().join(' ').toStdString();
    EXPECT_EQ(Codigos(), (QStringList{"SP0243", "SP0005"}));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM SFGTBG13_PROTOCOLO P JOIN SFGTBT12_TIPO_ARQUIVO T ON "
                                    "T.NU_ARQUIVO = P.NU_ARQUIVO WHERE T.DE_ARQUIVO = "
                                    "'Solicitação de Reenvio de Arquivo Processado na TIRVA'")),
              1);
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT CO_PROTOCOLO FROM SFGTBG13_PROTOCOLO")).trimmed(), solicitacao.ProtocoloEnviado);
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT NU_IDENTIFICADOR_ARQUIVO FROM SFGTBG13_PROTOCOLO")).trimmed(),
              solicitacao.Linhas[0].mid(54, 30));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM SFGTBG15_ENVIO_EMPRESA WHERE NU_INSCRICAO_ENVIO = 12345678000195 "
                                    "AND DT_RECOLHIMENTO_ENVIO_EMPRESA = '2015-03-06'")),
              2);
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT CO_BARRAS_ENVIO_EMPRESA FROM SFGTBG15_ENVIO_EMPRESA WHERE NU_ENVIO_EMPRESA = 2")),
              LinhaDigitavel(Codigo2));

    // The bank received the file as written; nothing is left in the scratch folder.
    const QList<TArquivoEnviado> enviados = caixa->Enviados();
    ASSERT_EQ(enviados.size(), 1);
    EXPECT_EQ(enviados[0].Tipo, QStringLiteral("GEP"));
    EXPECT_TRUE(enviados[0].Nome.startsWith(QStringLiteral("DALKRE")) && enviados[0].Nome.endsWith(QStringLiteral(".GRF")));
    QFile enviado(caixa->PastaEnviado(enviados[0].Protocolo) + enviados[0].Nome);
    ASSERT_TRUE(enviado.open(QIODevice::ReadOnly));
    EXPECT_EQ(enviado.readAll(), TSolicitacaoReenvio::Conteudo(solicitacao.Linhas.ParaLista()));
    EXPECT_FALSE(QFile::exists(solicitacao.ArquivoEnviado));
    EXPECT_FALSE(QFile::exists(QString(solicitacao.ArquivoEnviado).replace(QStringLiteral(".GRF"), QStringLiteral(".GR1"))));
}

TEST_F(Reenvio, FalhaNoMeioNaoDeixaProtocoloNemLinhas)
{
    banco.ProvocarFalha(QStringLiteral("SFGTBG15_ENVIO_EMPRESA"), QStringLiteral("INSERT"));
    TSolicitacaoReenvio solicitacao;
    EXPECT_FALSE(solicitacao.Solicitar({Guia(Codigo1), Guia(Codigo2)}));
    EXPECT_EQ(Codigos().last(), QStringLiteral("SP0173"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM SFGTBG13_PROTOCOLO")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM SFGTBG15_ENVIO_EMPRESA")), 0);
}

// A refused send records nothing but the refusal, under the request's kind.
TEST_F(Reenvio, EnvioRecusadoNaoRegistraProtocolo)
{
    struct TCaso {
        int Resultado;
        QStringList Mostradas;
        int Inconsistencia;  // 0: none
    };
    const QList<TCaso> casos{
        {12, {"SP0243", "SP0168"}, 168},
        {18, {"SP0243", "SP0250"}, 250},
        {10, {"SP0243"}, 0},
        // Outside the component's documented results: still shown and recorded.
        {25, {"SP0243", "SP0173"}, 173},
        {-2, {"SP0243", "SP0173"}, 173},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Resultado);
        roteiro->Mostradas.clear();
        banco.Exec(QStringLiteral("DELETE FROM SFGTBG18_INCONSISTENCIA_ARQUIVO"));
        caixa->ForcarResultado(QStringLiteral("EnviarDALK"), c.Resultado);
        TSolicitacaoReenvio solicitacao;
        EXPECT_FALSE(solicitacao.Solicitar({Guia(Codigo1)}));
        EXPECT_EQ(Codigos(), c.Mostradas);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM SFGTBG13_PROTOCOLO")), 0);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM SFGTBG15_ENVIO_EMPRESA")), 0);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 6 "
                                        "AND NU_MENSAGEM = ") + QString::number(c.Inconsistencia)),
                  c.Inconsistencia ? 1 : 0);
    }
}

TEST_F(Reenvio, ListaVaziaNaoEnvia)
{
    TSolicitacaoReenvio solicitacao;
    EXPECT_FALSE(solicitacao.Solicitar({}));
    EXPECT_EQ(Codigos(), QStringList{QStringLiteral("SP0088")});
    EXPECT_TRUE(caixa->Enviados().isEmpty());
}

}  // namespace
