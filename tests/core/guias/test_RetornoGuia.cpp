// The processed-guides road: the stand-in answers a real closing's file as the
// bank does, the reader checks and stores it (links to state 3, guides, the
// protocol answered), every finding stops the storage, and the same road runs
// from the command line on a database file.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "ApoioProgresso.h"
#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "ImpressaoQt.h"
#include "RetornoTeste.h"
#include "RuvoCliTeste.h"
#include "base/unSistema.h"
#include "files/UnArquivo.h"
#include "files/balance/unArqCargaSaldo.h"
#include "files/balance/unSolicitacaoSaldoRecisorio.h"
#include "files/guides/unArqRetornoGuia.h"
#include "files/worker/unConclusaoExecucao.h"
#include "movement/unArquivosDisponiveis.h"
#include "movement/unFechamento.h"
#include "movement/unNovaTransmissao.h"
#include "movement/unParticipacao.h"
#include "standin/unRespostaRescisorio.h"
#include "standin/unRespostasBanco.h"

using namespace Movimento;

namespace {

// The links sent in termination files (a balance request has send rows of its own).
const QString EnviosRescisorios = QStringLiteral(
    "SELECT COUNT(*) FROM SFGTBG16_ENVIO_EMPREGADO E JOIN SFGTBG13_PROTOCOLO P ON P.CO_PROTOCOLO = E.CO_PROTOCOLO "
    "AND P.DT_ENVIO_PROTOCOLO = E.DT_ENVIO_PROTOCOLO WHERE P.NU_ARQUIVO IN (3, 9)");

// Replaces the text at a 1-based position of a line.
QString Trocar(QString linha, int posicao, const QString& texto)
{
    return linha.replace(posicao - 1, texto.size(), texto);
}

class RetornoGuia : public ::testing::Test {
protected:
    RetornoGuia() : dados(banco)
    {
        dados.Responsavel();
        dados.Empresa(Alfa, QStringLiteral("ALFA"));
        RetornoTeste::ConformarAsRegras(banco);
        a.Nome = b.Nome = QStringLiteral("MARIA DA AJUDA SILVA");
        b.Chave.PIS = 17098765439;
    }
    ~RetornoGuia() override { Sistema::DataPagamentoRecolhimento = DataNula; }

    // A closing of two links through the stand-in: the lines it sent.
    QStringList Fechar()
    {
        dados.Vinculo(a);
        dados.Vinculo(b);
        dados.Abertura();
        const QStringList enviadas = RetornoTeste::FecharPeloBanco(caixa.Componente());
        EXPECT_FALSE(enviadas.isEmpty());
        return enviadas;
    }
    QStringList Processadas(const QStringList& enviadas)
    {
        const QStringList linhas = RetornoTeste::Responder(enviadas);
        EXPECT_FALSE(linhas.isEmpty());
        return linhas;
    }

    bool Importar(const QStringList& linhas)
    {
        TArqRetornoGuia arquivo;
        arquivo.Linhas = linhas;
        const bool ok = arquivo.Processar();
        codigo = arquivo.CodigoMensagem;
        guias = arquivo.GuiasGravadas;
        return ok;
    }
    QList<qint64> Achados()
    {
        QList<qint64> numeros;
        auto d = banco.Conexao().OpenQuery(QStringLiteral(
            "SELECT NU_MENSAGEM FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 5 ORDER BY NU_INCONSISTENCIA"));
        for (d->First(); !d->Eof(); d->Next())
            numeros << d->FieldByName(QStringLiteral("NU_MENSAGEM")).AsInteger();
        return numeros;
    }
    qint64 Contar(const char* sql) { return banco.Numero(QString::fromUtf8(sql)); }
    qint64 EmEstado(int estado) { return RetornoTeste::VinculosEmEstado(banco, estado); }
    qint64 Quitadas() { return Contar("SELECT COUNT(*) FROM SFGTBG08_GUIA_TOTALIZADORA WHERE DT_QUITACAO IS NOT NULL"); }

    BancoTeste banco;
    Dados dados;
    Caixa caixa;
    InterfaceInstalada interface;
    TVinculoTeste a;
    TVinculoTeste b;
    QString codigo;
    int guias = 0;
};

TEST_F(RetornoGuia, RespostaDoBancoVoltaPeloLeitorEGuardaTudo)
{
    const QStringList processadas = Processadas(Fechar());
    // 00 10 40 42 40 42 80 90; the employer record keeps its 533 characters
    // with the sequence where the sent file has it.
    ASSERT_EQ(processadas.size(), 8);
    EXPECT_EQ(processadas[0].size(), 500);
    EXPECT_EQ(processadas[1].size(), 533);
    EXPECT_EQ(processadas[1].mid(527, 6), QStringLiteral("000002"));
    EXPECT_EQ(processadas[1].mid(260, 8), QStringLiteral("23701234"));
    EXPECT_EQ(processadas[7].mid(494, 6), QStringLiteral("000008"));
    EXPECT_EQ(EmEstado(2), 2);

    ASSERT_TRUE(Importar(processadas)) << codigo.toStdString() << " " << ::testing::PrintToString(Achados());
    EXPECT_EQ(guias, 1);
    EXPECT_TRUE(Achados().isEmpty());
    EXPECT_EQ(EmEstado(3), 2);
    EXPECT_EQ(Quitadas(), 1);
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT NU_BANCO FROM SFGTBG08_GUIA_TOTALIZADORA")).trimmed(), QStringLiteral("237"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SFGTBG09_GUIA_INDIVIDUAL"), 2);
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT IC_ARQUIVO_VALIDO FROM SFGTBG13_PROTOCOLO")).trimmed(), QStringLiteral("S"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SFGTBG13_PROTOCOLO WHERE DT_RETORNO_PROTOCOLO IS NOT NULL"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SFGTBG15_ENVIO_EMPRESA WHERE DT_PROCESSAMENTO = '2015-03-09'"), 1);
}

// The road that once collected a termination twice: the closing is processed,
// the balance of its links is loaded with every link ticked in the
// confirmation, and marking and closing again find nothing to collect.
TEST_F(RetornoGuia, SaldoCarregadoDepoisDasGuiasNaoFechaDuasVezes)
{
    ASSERT_TRUE(Importar(Processadas(Fechar()))) << codigo.toStdString();
    ASSERT_EQ(EmEstado(3), 2);

    TArrRegRegistro indice;
    for (const TVinculoTeste* v : {&a, &b}) {
        TRegRegistro r;
        r.TipoRegistro = QStringLiteral("40");
        r.TipoInscricao = QStringLiteral("1");
        r.Inscricao = QString::number(Alfa).rightJustified(14, QLatin1Char('0'));
        r.Nome = QStringLiteral("ALFA");
        r.PIS = QString::number(v->Chave.PIS);
        r.Categoria = QStringLiteral("01");
        r.Admissao = Datas::ParaQDate(v->Chave.Admissao).toString(QStringLiteral("ddMMyyyy"));
        r.NomeEmpregado = v->Nome;
        indice << r;
    }
    ASSERT_TRUE(TSolicitacaoSaldoRecisorio().Solicitar(indice));
    QByteArray saldo;
    for (const TRespostaBanco& r : RespostasBanco::ResponderTudo(caixa.Componente(), TOpcoesResposta()))
        if (r.TipoResposta == QLatin1String("GRS"))
            ASSERT_EQ(caixa->ObterArqMsgDALK(r.Identificador, saldo, QStringLiteral("INBOX")), 0);
    ASSERT_FALSE(saldo.isEmpty());
    TTrabalhoCargaSaldo carga(saldo, Datas::Hoje());
    TProgressoNulo progresso;
    carga.Executar(progresso);
    ASSERT_EQ(carga.Arquivo().ContasPendentes.size(), 2);

    // Every link ticked and saved.
    const TResultadoPendentes salvas = TArqCargaSaldo::SalvarPendentes(carga.Arquivo().ContasPendentes);
    ASSERT_TRUE(salvas.Sucesso);
    EXPECT_EQ(salvas.Preservados.size(), 2);
    EXPECT_TRUE(salvas.Atualizados.isEmpty());
    EXPECT_EQ(EmEstado(3), 2);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SFGTBG10_CONTA_EMPREGADO_FGTS"), 2);

    dados.Abertura();
    TParticipacao participacao;
    EXPECT_TRUE(participacao.Marcar(TEscopoMovimento::Todos()).Alterados.isEmpty());
    EXPECT_NE(RetornoTeste::FecharComoATela(), TDesfechoFechamento::Concluido);
    EXPECT_EQ(EmEstado(3), 2);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SFGTBG13_PROTOCOLO WHERE NU_ARQUIVO = 3"), 1);
    EXPECT_EQ(banco.Numero(EnviosRescisorios), 2);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SFGTBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_MULTA_RESCISORIA IS NULL"), 0);
}

// The details were stored when the file was sent; what the bank's answer
// carries differently (here a worker's name) is what the import writes.
TEST_F(RetornoGuia, DetalheDiferenteDoEnviadoEhGravado)
{
    QStringList processadas = Processadas(Fechar());
    ASSERT_EQ(processadas.size(), 8);
    const QString pis = processadas[4].mid(32, 11);
    processadas[4] = Trocar(processadas[4], 54, QStringLiteral("MARIA DA AJUDA SOUZA").leftJustified(70, QLatin1Char(' ')));
    ASSERT_TRUE(Importar(processadas)) << ::testing::PrintToString(Achados());
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG09_GUIA_INDIVIDUAL WHERE NU_PIS_GUIA = ") + pis)
                  .trimmed(),
              QStringLiteral("MARIA DA AJUDA SOUZA"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SFGTBG09_GUIA_INDIVIDUAL"), 2);
    EXPECT_EQ(EmEstado(3), 2);
}

// Every finding of the reader, one fault per case on the stand-in's answer;
// nothing is stored after any of them.
TEST_F(RetornoGuia, CadaAchadoImpedeAGravacao)
{
    const QStringList boas = Processadas(Fechar());
    ASSERT_EQ(boas.size(), 8);
    const QString nove44(44, QLatin1Char('9'));
    struct TCaso {
        const char* nome;
        std::function<void(QStringList&)> estragar;
        qint64 achado;
    };
    const TCaso casos[] = {
        {"três linhas", [](QStringList& l) { l = l.mid(0, 3); }, 385},
        {"sem trailer", [](QStringList& l) { l.removeLast(); }, 385},
        {"arquivo vazio", [](QStringList& l) { l.clear(); }, 385},
        {"tipo 50", [](QStringList& l) { l[6] = Trocar(l[6], 1, QStringLiteral("50")); }, 113},
        {"segundo cabeçalho", [](QStringList& l) { l.insert(6, l[0]); }, 135},
        {"42 depois do total da empresa", [](QStringList& l) { l.insert(7, l[3]); }, 135},
        {"40 sem 42", [](QStringList& l) { l.removeAt(3); }, 135},
        {"linha de 499", [](QStringList& l) { l[3] = l[3].left(499); }, 410},
        {"linha de 501", [](QStringList& l) { l[3] += QLatin1Char('1'); }, 410},
        {"empresa de 532", [](QStringList& l) { l[1] = l[1].left(532); }, 410},
        {"empresa de 534", [](QStringList& l) { l[1] += QLatin1Char('1'); }, 410},
        {"brancos preenchidos", [](QStringList& l) { l[3] = Trocar(l[3], 400, QStringLiteral("X")); }, 9},
        {"zeros da empresa", [](QStringList& l) { l[1] = Trocar(l[1], 20, QStringLiteral("1")); }, 13},
        {"sem data de recolhimento", [](QStringList& l) { l[0] = Trocar(l[0], 305, QStringLiteral("00000000")); }, 62},
        {"data de recolhimento impossível", [](QStringList& l) { l[0] = Trocar(l[0], 305, QStringLiteral("31022015")); }, 63},
        {"remessa 2", [](QStringList& l) { l[0] = Trocar(l[0], 54, QStringLiteral("2")); }, 131},
        {"serviço 3", [](QStringList& l) { l[0] = Trocar(l[0], 55, QStringLiteral("03")); }, 246},
        {"não FGTS", [](QStringList& l) { l[0] = Trocar(l[0], 57, QStringLiteral("FGTX")); }, 247},
        {"sem quitação", [](QStringList& l) { l[1] = Trocar(l[1], 269, QStringLiteral("00000000")); }, 212},
        {"trabalhadores fora de ordem", [](QStringList& l) { l[4] = Trocar(l[4], 44, QStringLiteral("01012009")); l[5] = Trocar(l[5], 44, QStringLiteral("01012009")); l[4] = Trocar(l[4], 33, l[2].mid(32, 11)); l[5] = Trocar(l[5], 33, l[2].mid(32, 11)); }, 232},
        {"total de depósitos", [](QStringList& l) { l[6] = Trocar(l[6], 54, QStringLiteral("000000000000001")); }, 315},
        {"total de remuneração", [](QStringList& l) { l[6] = Trocar(l[6], 129, QStringLiteral("000000000000001")); }, 320},
        {"saldo rescisório", [](QStringList& l) { l[6] = Trocar(l[6], 144, QStringLiteral("000000000000001")); }, 321},
        {"quantidade de 40", [](QStringList& l) { l[7] = Trocar(l[7], 147, QStringLiteral("000009")); }, 322},
        {"quantidade de 50", [](QStringList& l) { l[7] = Trocar(l[7], 177, QStringLiteral("000001")); }, 327},
        {"quantidade de 51", [](QStringList& l) { l[6] = Trocar(l[6], 195, QStringLiteral("000001")); }, 328},
        {"valor de pensão sem pensão", [](QStringList& l) { l[2] = Trocar(l[2], 210, QStringLiteral("N00000000000000000100")); }, 334},
        {"percentual com valor", [](QStringList& l) { l[2] = Trocar(l[2], 210, QStringLiteral("V00100")); }, 335},
        {"de outra empresa", [](QStringList& l) { l[3] = Trocar(l[3], 4, QStringLiteral("98765432000198")); }, 349},
        {"PIS repetido", [](QStringList& l) { for (int i : {4, 5}) l[i] = Trocar(l[i], 33, l[2].mid(32, 11)); }, 359},
        {"controle em branco", [](QStringList& l) { l[0] = Trocar(l[0], 341, QString(30, QLatin1Char(' '))); }, 451},
        {"controle com letras", [](QStringList& l) { l[0] = Trocar(l[0], 341, QStringLiteral("ABC")); }, 451},
        {"valor não numérico", [](QStringList& l) { l[3] = Trocar(l[3], 60, QStringLiteral("X")); }, 11},
        {"sequência não numérica", [](QStringList& l) { l[1] = Trocar(l[1], 528, QStringLiteral("00000A")); }, 11},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList linhas = boas;
        c.estragar(linhas);
        EXPECT_FALSE(Importar(linhas));
        EXPECT_TRUE(Achados().contains(c.achado)) << ::testing::PrintToString(Achados());
        EXPECT_FALSE(codigo.isEmpty());
        EXPECT_EQ(Quitadas(), 0);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM SFGTBG09_GUIA_INDIVIDUAL WHERE VR_DEPOSITO_RESCISAO IS NULL"), 0);
        EXPECT_EQ(EmEstado(3), 0);
    }
    // Two companies with the same bar code, and in descending order.
    QStringList duas = boas;
    QString segunda = Trocar(boas[1], 4, QStringLiteral("12345678000276"));
    duas = QStringList{boas[0], boas[1], boas[2], boas[3], boas[6], segunda};
    for (int i : {2, 3, 6})
        duas << Trocar(boas[i], 4, QStringLiteral("12345678000276"));
    duas << boas[7];
    EXPECT_FALSE(Importar(duas));
    EXPECT_TRUE(Achados().contains(386)) << ::testing::PrintToString(Achados());
    // A processed file is then accepted again in full.
    EXPECT_TRUE(Importar(boas)) << ::testing::PrintToString(Achados());
}

TEST_F(RetornoGuia, ArquivoMalFormadoVoltaComoAvisoDeRejeicao)
{
    QStringList enviadas = Fechar();
    // A bar code whose check digit does not match: the bank refuses the file.
    const QChar digito = enviadas[1].at(219);
    enviadas[1][219] = digito == QLatin1Char('1') ? QLatin1Char('2') : QLatin1Char('1');
    TOpcoesResposta opcoes;
    const RespostaRescisorio::TResultado r = RespostaRescisorio::Responder(enviadas, opcoes);
    ASSERT_FALSE(r.Aceito);
    ASSERT_EQ(r.Linhas.size(), 3);
    EXPECT_EQ(r.Linhas[1].mid(90, 2), QStringLiteral("05"));

    EXPECT_FALSE(Importar(r.Linhas));
    EXPECT_EQ(codigo, QStringLiteral("0460"));  // the rejection's message, which the end handling shows
    EXPECT_EQ(Achados(), QList<qint64>{460});
    EXPECT_EQ(EmEstado(3), 0);
    EXPECT_EQ(CodigoResultadoModo(TModoExecucao::RetornoGuia, codigo), QStringLiteral("0209"));
}

// A database failure while storing undoes the guides, the protocol and the
// links, wherever it happens: in a guide detail (one the bank changed, so that
// it is written) or in moving the links.
class FalhaAoGravar : public RetornoGuia, public ::testing::WithParamInterface<const char*> {};

TEST_P(FalhaAoGravar, DesfazGuiasEVinculos)
{
    QStringList processadas = Processadas(Fechar());
    processadas[4] = Trocar(processadas[4], 54, QStringLiteral("MARIA DA AJUDA SOUZA").leftJustified(70, QLatin1Char(' ')));
    banco.ProvocarFalha(QString::fromLatin1(GetParam()), QStringLiteral("INSERT OR UPDATE"));
    EXPECT_FALSE(Importar(processadas));
    EXPECT_TRUE(Achados().contains(442));
    EXPECT_EQ(EmEstado(2), 2);
    EXPECT_EQ(Quitadas(), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SFGTBG13_PROTOCOLO WHERE DT_RETORNO_PROTOCOLO IS NOT NULL"), 0);
}

INSTANTIATE_TEST_SUITE_P(RetornoGuia, FalhaAoGravar,
                         ::testing::Values("SFGTBG09_GUIA_INDIVIDUAL", "SFGTBG04_VINCULO_EMPREGATICIO"));

TEST_F(RetornoGuia, NovaTransmissaoDesfeitaNomeiaOProtocolo)
{
    Fechar();
    const QString protocolo = banco.Texto(QStringLiteral("SELECT CO_PROTOCOLO FROM SFGTBG13_PROTOCOLO")).trimmed();
    auto envio = banco.Conexao().OpenQuery(QStringLiteral("SELECT DT_ENVIO_PROTOCOLO FROM SFGTBG13_PROTOCOLO"));
    const TDateTime momento = envio->Field(0).AsDateTime();
    banco.ProvocarFalha(QStringLiteral("SFGTBG16_ENVIO_EMPREGADO"), QStringLiteral("INSERT"));
    const qsizetype antes = CodigosMostrados(*interface).size();  // what the closing showed
    const TResultadoNovaTransmissao r = NovaTransmissao(protocolo, momento);
    EXPECT_FALSE(r.Enviado);
    EXPECT_EQ(r.Resultado, 0);  // the bank took it
    const QStringList codigos = CodigosMostrados(*interface).mid(antes);
    EXPECT_TRUE(codigos.contains(QStringLiteral("AE0530"))) << codigos.join(',').toStdString();
    EXPECT_FALSE(codigos.contains(QStringLiteral("AE0005")));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SFGTBG13_PROTOCOLO WHERE NU_ARQUIVO = 9"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SFGTBG15_ENVIO_EMPRESA"), 1);
    // Without stored lines nothing is sent.
    EXPECT_FALSE(NovaTransmissao(QStringLiteral("999"), momento).Enviado);
    EXPECT_EQ(CodigosMostrados(*interface).mid(antes + codigos.size()), QStringList{QStringLiteral("AE0306")});
    EXPECT_EQ(caixa->Enviados().size(), 2);
}

TEST_F(RetornoGuia, ModoOfflineListaUmaLinhaELeOArquivoFixo)
{
    Sistema::CanalArquivo = QStringLiteral("N");
    QList<ArquivosDisponiveis::TArquivo> lista;
    EXPECT_EQ(ArquivosDisponiveis::Listar(ArquivosDisponiveis::GuiasProcessadas, lista), 0);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].Nome, QStringLiteral("DALK20040604100403.grf"));
    EXPECT_EQ(lista[0].DataGeracao, QStringLiteral("02/02/2004"));
    EXPECT_EQ(ArquivosDisponiveis::Buscar(ArquivosDisponiveis::GuiasProcessadas, lista[0]).Resultado, 0);  // no library call offline
    EXPECT_TRUE(caixa->FuncoesChamadas().isEmpty());
    // Without the fixed file in the program's folder: finding 151, nothing stored.
    EXPECT_FALSE(Importar({}));
    EXPECT_EQ(Achados(), QList<qint64>{151});
    Sistema::CanalArquivo = QStringLiteral("S");
}

// ---- The whole road from the command line -----------------------------------------------------

using RetornoTeste::TSaida;

class RuvoCliGuias : public RuvoCliTeste {};

TEST_F(RuvoCliGuias, FecharProcessarReceber)
{
    Fechar();
    if (HasFatalFailure())
        return;

    // Nothing answered yet: nothing to receive. (The program folder is shared
    // by the tests: the kept copies other tests failed to import are listed last.)
    const auto semCopias = [](TSaida s) {
        s.Linhas.removeIf([](const QString& l) { return l.startsWith(QLatin1String("copia nao importada: ")); });
        return s;
    };
    TSaida s = semCopias(Cli({QStringLiteral("receber"), QStringLiteral("--pasta-banco"), Nux()}));
    EXPECT_EQ(s.Codigo, 0) << Texto(s);
    EXPECT_EQ(s.Linhas, QStringList{QStringLiteral("nenhum arquivo de guias processadas")});

    s = Banco({QStringLiteral("--banco"), QStringLiteral("237"), QStringLiteral("--agencia"), QStringLiteral("01234"),
               QStringLiteral("--quitacao"), QStringLiteral("06/03/2015")});
    ASSERT_EQ(s.Codigo, 0) << Texto(s);
    ASSERT_EQ(s.Linhas.size(), 1) << Texto(s);
    EXPECT_TRUE(s.Linhas[0].contains(QStringLiteral(";GER;GRP;"))) << s.Linhas[0].toStdString();

    s = semCopias(Cli({QStringLiteral("receber"), QStringLiteral("--pasta-banco"), Nux()}));
    ASSERT_EQ(s.Codigo, 0) << Texto(s);
    ASSERT_EQ(s.Linhas.size(), 2) << Texto(s);
    EXPECT_TRUE(s.Linhas[0].startsWith(QStringLiteral("copia: ")));
    EXPECT_TRUE(QFile::exists(s.Linhas[0].mid(7)));
    EXPECT_TRUE(s.Linhas[1].endsWith(QStringLiteral("guias: 1   vinculos: 2"))) << s.Linhas[1].toStdString();

    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3")), 2);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG08_GUIA_TOTALIZADORA WHERE NU_BANCO = '237' "
                                          "AND DT_QUITACAO = '2015-03-06'")), 1);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG09_GUIA_INDIVIDUAL")), 2);
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT IC_ARQUIVO_VALIDO FROM SFGTBG13_PROTOCOLO")).trimmed(), QStringLiteral("S"));
    // The file left the mailbox; its copy stays to repeat a failed import.
    EXPECT_TRUE(TComponenteLocal(Nux()).Caixa().isEmpty());

    // The kept copy can be imported again: the links are already in state 3.
    const QString copia = s.Linhas[0].mid(7);
    s = Cli({QStringLiteral("receber"), QStringLiteral("--arquivo"), copia});
    EXPECT_EQ(s.Codigo, 0) << Texto(s);
    EXPECT_TRUE(s.Linhas.value(0).endsWith(QStringLiteral("guias: 1   vinculos: 0"))) << Texto(s);
}

// The same road from the command line: after the guides came back,
// carregar-saldo --atualizar-todos keeps the processed links as they are, and
// marking and closing again collect nothing.
TEST_F(RuvoCliGuias, SaldoDepoisDasGuiasNaoFechaDuasVezes)
{
    Fechar();
    if (HasFatalFailure())
        return;
    TSaida s = Banco({QStringLiteral("--banco"), QStringLiteral("237"), QStringLiteral("--agencia"),
                      QStringLiteral("01234"), QStringLiteral("--quitacao"), QStringLiteral("06/03/2015")});
    ASSERT_EQ(s.Codigo, 0) << Texto(s);
    s = Cli({QStringLiteral("receber"), QStringLiteral("--pasta-banco"), Nux()});
    ASSERT_EQ(s.Codigo, 0) << Texto(s);
    ASSERT_EQ(RetornoTeste::VinculosEmEstado(banco, 3), 2);

    // The balance request finds the bank's mailbox where the tools' environment says.
    qputenv("RUVO_NUX", Nux().toLocal8Bit());
    s = Cli({QStringLiteral("solicitar-saldo")});
    qunsetenv("RUVO_NUX");
    ASSERT_EQ(s.Codigo, 0) << Texto(s);
    s = Banco({});
    ASSERT_EQ(s.Codigo, 0) << Texto(s);
    ASSERT_TRUE(s.Linhas.join(QLatin1Char('|')).contains(QStringLiteral(";GES;GRS;"))) << Texto(s);

    s = Cli({QStringLiteral("carregar-saldo"), QStringLiteral("--pasta-banco"), Nux(),
             QStringLiteral("--atualizar-todos")});
    EXPECT_TRUE(s.Linhas.contains(QStringLiteral("mantido;1;12345678000195;12345678919;1;01/03/2010;3"))) << Texto(s);
    EXPECT_TRUE(s.Linhas.contains(QStringLiteral("mantido;1;12345678000195;17098765439;1;01/03/2010;3"))) << Texto(s);
    EXPECT_TRUE(s.Linhas.filter(QRegularExpression(QStringLiteral("^2;0;[SN]$"))).size() == 1) << Texto(s);
    EXPECT_EQ(RetornoTeste::VinculosEmEstado(banco, 3), 2);

    s = Cli({QStringLiteral("abrir"), QStringLiteral("--pagamento"), QStringLiteral("06/03/2015")});
    ASSERT_EQ(s.Codigo, 0) << Texto(s);
    s = Cli({QStringLiteral("marcar")});
    EXPECT_TRUE(s.Linhas.filter(QStringLiteral("marcado;")).isEmpty()) << Texto(s);
    s = Cli({QStringLiteral("fechar"), QStringLiteral("--pasta-banco"), Nux(), QStringLiteral("--declaro")});
    EXPECT_NE(s.Codigo, 0) << Texto(s);
    EXPECT_EQ(RetornoTeste::VinculosEmEstado(banco, 3), 2);
    EXPECT_EQ(banco.Numero(EnviosRescisorios), 2);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG13_PROTOCOLO WHERE NU_ARQUIVO = 3")), 1);
}

// The bank answers only for the party whose certificate sent the file: a
// termination file of another responsible party gets a rejection notice,
// never processed guides.
TEST_F(RuvoCliGuias, ArquivoDeOutroResponsavelERejeitadoPeloBanco)
{
    Fechar();
    if (HasFatalFailure())
        return;
    TComponenteLocal(Nux()).DefinirCertificado(QStringLiteral("0198765432000198"));
    TSaida s = Banco({QStringLiteral("--banco"), QStringLiteral("237"), QStringLiteral("--agencia"), QStringLiteral("01234"),
                      QStringLiteral("--quitacao"), QStringLiteral("06/03/2015")});
    ASSERT_EQ(s.Codigo, 0) << Texto(s);
    EXPECT_TRUE(s.Linhas.join(QLatin1Char('\n')).contains(QStringLiteral("rejeitado"))) << Texto(s);

    s = Cli({QStringLiteral("receber"), QStringLiteral("--pasta-banco"), Nux()});
    EXPECT_EQ(s.Codigo, 1) << Texto(s);
    EXPECT_FALSE(s.Erros.isEmpty());
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3")), 0);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG08_GUIA_TOTALIZADORA WHERE NU_BANCO = '237'")), 0);
    // The rejection names the responsible party's inscription code (01).
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_MENSAGEM = 456")), 1)
        << Texto(s);
}

}  // namespace
