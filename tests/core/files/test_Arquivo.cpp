// The exchange-file base: loading lines from disk, writing them back
// byte-exact, fields of short lines, and the inconsistency rows of a run,
// which outlive the run's roll-back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BancoTeste.h"
#include "ImpressaoQt.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "base/unWindows1252.h"
#include "files/UnArquivo.h"

namespace {

QString T(const char* texto) { return QString::fromUtf8(texto); }

// The smallest concrete file: the base's own behaviour only.
class TArquivoTeste : public TArquivo {
public:
    using TArquivo::TArquivo;
    void Inicializar() override {}
    void Limpar() override {}
};

QString Gravar(const QTemporaryDir& pasta, const QString& nome, const QByteArray& bytes)
{
    const QString caminho = pasta.filePath(nome);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << caminho.toStdString();
    return caminho;
}

QByteArray Conteudo(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

}  // namespace

TEST(ArquivoLeitura, CarregaUmaLinhaPorRegistroComQualquerFimDeLinha)
{
    QTemporaryDir pasta;
    struct Caso {
        const char* nome;
        QByteArray bytes;
        QStringList linhas;
    };
    const Caso casos[] = {
        {"crlf", QByteArray("00AB\r\n10CD\r\n90EF\r\n"), {"00AB", "10CD", "90EF"}},
        {"lf", QByteArray("00AB\n10CD\n90EF\n"), {"00AB", "10CD", "90EF"}},
        {"sem fim na ultima", QByteArray("00AB\r\n90EF"), {"00AB", "90EF"}},
        {"misto", QByteArray("00AB\n10CD\r\n\r\n90EF\r"), {"00AB", "10CD", "", "90EF"}},
        {"cr sozinho", QByteArray("00AB\r90EF\r\n"), {"00AB", "90EF"}},
        {"brancos no fim preservados", QByteArray("40   \r\n"), {"40   "}},
        {"vazio", QByteArray(), {}},
        // Windows-1252 bytes: ç ã é, the euro sign and an en dash.
        {"1252", QByteArray("40JO\xc3O CONCEI\xc7\xc3O \x80 \x96\r\n"), {T("40JOÃO CONCEIÇÃO € –")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TArquivoTeste arquivo(nullptr);
        arquivo.NomeArquivo = Gravar(pasta, QStringLiteral("entrada.txt"), c.bytes);
        ASSERT_TRUE(arquivo.AbrirLeitura());
        EXPECT_TRUE(arquivo.Aberto);
        EXPECT_EQ(arquivo.Modo, QLatin1Char('L'));
        EXPECT_EQ(arquivo.Linhas, c.linhas);
        arquivo.Fechar();
        EXPECT_FALSE(arquivo.Aberto);
    }
}

TEST(ArquivoLeitura, FalhasDeAberturaSemExcecao)
{
    QTemporaryDir pasta;
    const QString existente = Gravar(pasta, QStringLiteral("a.txt"), "00\r\n");
    struct Caso {
        const char* nome;
        QString caminho;
        bool caminhoValido;
    };
    const Caso casos[] = {
        {"nome vazio", QString(), false},
        {"so brancos", QStringLiteral("   "), false},
        {"pasta inexistente", pasta.filePath(QStringLiteral("nao/existe/a.txt")), false},
        {"arquivo inexistente", pasta.filePath(QStringLiteral("b.txt")), true},  // the folder exists; the open fails
        {"e uma pasta", pasta.path(), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TArquivoTeste arquivo(nullptr);
        arquivo.NomeArquivo = c.caminho;
        EXPECT_EQ(arquivo.ValidarCaminho(true), c.caminhoValido);
        bool aberto = true;
        EXPECT_NO_THROW(aberto = arquivo.AbrirLeitura());
        EXPECT_FALSE(aberto);
        EXPECT_FALSE(arquivo.Aberto);
        EXPECT_TRUE(arquivo.Modo.isNull());
    }

    // The same object cannot open a second time before closing.
    TArquivoTeste arquivo(nullptr);
    arquivo.NomeArquivo = existente;
    ASSERT_TRUE(arquivo.AbrirLeitura());
    EXPECT_TRUE(arquivo.ValidarCaminho(false));
    EXPECT_FALSE(arquivo.ValidarCaminho(true));
    EXPECT_FALSE(arquivo.AbrirLeitura());
    EXPECT_EQ(arquivo.Linhas, QStringList{QStringLiteral("00")});
    arquivo.Fechar();
    arquivo.Fechar();  // closing twice is harmless
    EXPECT_TRUE(arquivo.AbrirLeitura());
}

TEST(ArquivoLeitura, CarregarLinhasExigeArquivoAbertoParaLeitura)
{
    TArquivoTeste arquivo(nullptr);
    try {
        arquivo.CarregarLinhas();
        FAIL() << "no exception";
    } catch (const ENegocio& erro) {
        EXPECT_EQ(erro.Mensagem(), T("Arquivo não aberto para Leitura."));
    }
    arquivo.Aberto = true;
    arquivo.Modo = QLatin1Char('E');
    try {
        arquivo.CarregarLinhas();
        FAIL() << "no exception";
    } catch (const ENegocio& erro) {
        EXPECT_EQ(erro.Mensagem(), T("Execução não permitida pois o Arquivo não está aberto para Leitura."));
    }
    arquivo.Aberto = false;
}

TEST(ArquivoEscrita, SalvaEmWindows1252ComCrLfEReleIgual)
{
    QTemporaryDir pasta;
    TArquivoTeste escrito(nullptr);
    escrito.Linhas = QStringList{T("00AÇÃO"), T("40d'Ávila € –"), QStringLiteral("90   ")};
    const QString caminho = pasta.filePath(QStringLiteral("saida.GRF"));
    ASSERT_TRUE(escrito.SalvarLinhas(caminho));
    EXPECT_EQ(Conteudo(caminho), QByteArray("00A\xc7\xc3O\r\n40d'\xc1vila \x80 \x96\r\n90   \r\n"));

    TArquivoTeste lido(nullptr);
    lido.NomeArquivo = caminho;
    ASSERT_TRUE(lido.AbrirLeitura());
    EXPECT_EQ(lido.Linhas, escrito.Linhas);

    // A folder that does not exist: refused, nothing written.
    EXPECT_FALSE(escrito.SalvarLinhas(pasta.filePath(QStringLiteral("nao/existe.GRF"))));
}

TEST(ArquivoCampos, CampoDeLinhaCurtaNuncaPassaDoFim)
{
    const QString linha = QStringLiteral("40123456");  // a record cut after eight characters
    struct Caso {
        int posicao;
        int tamanho;
        const char* esperado;
    };
    const Caso casos[] = {
        {1, 2, "40"}, {3, 6, "123456"}, {7, 4, "56"},  // the part the line holds
        {9, 5, ""},   {500, 15, ""},    {0, 3, ""},   {3, 0, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TArquivo::Campo(linha, c.posicao, c.tamanho), T(c.esperado)) << c.posicao << "," << c.tamanho;
    // An empty field from past the end reads as no value, and its rule sees it empty.
    EXPECT_EQ(Utilitarios().LerInteiro(TArquivo::Campo(linha, 20, 14)), 0);
    EXPECT_EQ(Utilitarios().LerData(TArquivo::Campo(linha, 20, 8), false), Utilitarios().DataParaTexto(DataNula));
}

// ---- Inconsistencies of a run --------------------------------------------------

class ArquivoInconsistencias : public ::testing::Test {
protected:
    BancoTeste banco;

    qint64 Quantas(int tipo)
    {
        return banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = %1").arg(tipo));
    }
};

TEST_F(ArquivoInconsistencias, RegistraComOTipoDoArquivoECodigoDeQuatroDigitos)
{
    TArquivoTeste arquivo;
    arquivo.TipoArquivo = TiposArquivo::Folha;
    arquivo.RegistrarInconsistencia(T("C:\\dados\\RUVO.re d'água"), QStringLiteral("00"), 0, 151);
    EXPECT_EQ(arquivo.CodigoMensagem, "0151");
    arquivo.RegistrarInconsistencia(QStringLiteral("12a"), QStringLiteral("40"), 7, 11, QStringLiteral("1"),
                                    QStringLiteral("12345678000195"), QStringLiteral("RESPONSAVEL"),
                                    QStringLiteral("1"), QStringLiteral("98765432000198"), T("EMPRESA AÇO"),
                                    QStringLiteral("12345678901"), QStringLiteral("01"), QStringLiteral("15032001"),
                                    T("JOSÉ D'ÁVILA"));
    EXPECT_EQ(arquivo.CodigoMensagem, "0011");

    auto linhas = banco.Conexao().OpenQuery(QStringLiteral(
        "SELECT NU_MENSAGEM, NU_ARQUIVO, CO_REGISTRO, NU_LINHA_ERRO, DE_CONTEUDO_CAMPO, NU_INSCRICAO_EMPRESA, "
        "NO_RAZAO_SOCIAL, DT_ADMISSAO_INCONSISTENCIA, NO_EMPREGADO FROM SFGTBG18_INCONSISTENCIA_ARQUIVO "
        "ORDER BY NU_INCONSISTENCIA"));
    ASSERT_EQ(linhas->RecordCount(), 2);
    EXPECT_EQ(linhas->FieldByName("NU_MENSAGEM").AsInteger(), 151);
    EXPECT_EQ(linhas->FieldByName("NU_ARQUIVO").AsInteger(), 1);
    EXPECT_EQ(linhas->FieldByName("CO_REGISTRO").AsString(), "00");
    EXPECT_EQ(linhas->FieldByName("DE_CONTEUDO_CAMPO").AsString(), Utilitarios().CompletarBrancos(T("C:\\dados\\RUVO.re d'água"), 70));
    linhas->Next();
    EXPECT_EQ(linhas->FieldByName("NU_LINHA_ERRO").AsInteger(), 7);
    EXPECT_EQ(linhas->FieldByName("NU_INSCRICAO_EMPRESA").AsString(), "98765432000198");
    EXPECT_EQ(linhas->FieldByName("NO_RAZAO_SOCIAL").AsString(), T("EMPRESA AÇO"));
    EXPECT_EQ(linhas->FieldByName("DT_ADMISSAO_INCONSISTENCIA").AsString(), "15/03/2001");
    EXPECT_EQ(linhas->FieldByName("NO_EMPREGADO").AsString(), T("JOSÉ D'ÁVILA"));
}

TEST_F(ArquivoInconsistencias, ExcluirApagaSoOTipoDoArquivo)
{
    for (const int tipo : {TiposArquivo::Folha, TiposArquivo::CargaSaldo, TiposArquivo::Guias}) {
        TArquivoTeste arquivo;
        arquivo.TipoArquivo = tipo;
        arquivo.RegistrarInconsistencia(QStringLiteral("x"), QStringLiteral("10"), 1, 377);
        arquivo.RegistrarInconsistencia(QStringLiteral("y"), QStringLiteral("10"), 2, 377);
    }
    TArquivoTeste carga;
    carga.TipoArquivo = TiposArquivo::CargaSaldo;
    EXPECT_TRUE(carga.ExcluirInconsistencias());
    EXPECT_EQ(Quantas(TiposArquivo::CargaSaldo), 0);
    EXPECT_EQ(Quantas(TiposArquivo::Folha), 2);
    EXPECT_EQ(Quantas(TiposArquivo::Guias), 2);
}

TEST_F(ArquivoInconsistencias, MensagemInexistenteAbortaOProcessamentoCom0396)
{
    TArquivoTeste arquivo;
    arquivo.TipoArquivo = TiposArquivo::Guias;
    EXPECT_THROW(arquivo.RegistrarInconsistencia(QStringLiteral("x"), QStringLiteral("40"), 3, 9999), EAbortoSilencioso);
    EXPECT_EQ(arquivo.CodigoMensagem, "0396");
    EXPECT_EQ(Quantas(TiposArquivo::Guias), 0);
    // What the caller of a run does with it: catches it apart from real errors.
    bool silencioso = false;
    try {
        arquivo.RegistrarInconsistencia(QStringLiteral("x"), QStringLiteral("40"), 3, 9999);
    } catch (const EAbortoSilencioso&) {
        silencioso = true;
    } catch (const EErro&) {
    }
    EXPECT_TRUE(silencioso);
}

TEST_F(ArquivoInconsistencias, ExecucaoQueFalhaDesfazTudoMenosAsInconsistencias)
{
    TDBUtils& compartilhada = banco.Conexao();
    const auto protocolos = [&] {
        return banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG13_PROTOCOLO WHERE CO_PROTOCOLO = 'RUN'"));
    };

    TArquivoTeste arquivo;
    arquivo.TipoArquivo = TiposArquivo::Rescisorio;
    arquivo.RegistrarInconsistencia(QStringLiteral("antiga"), QStringLiteral("00"), 0, 151);
    ASSERT_TRUE(arquivo.ExcluirInconsistencias());  // every run starts by clearing its kind

    compartilhada.StartTransaction();
    compartilhada.ExecSQL(QStringLiteral(
        "INSERT INTO SFGTBG13_PROTOCOLO (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, NU_ARQUIVO) VALUES ('RUN', '2024-05-02 10:00:00', 3)"));
    arquivo.RegistrarInconsistencia(QStringLiteral("422"), QStringLiteral("40"), 4, 422);
    arquivo.RegistrarInconsistencia(QStringLiteral("533"), QStringLiteral("40"), 5, 377);
    EXPECT_EQ(protocolos(), 1);  // visible inside the run
    compartilhada.Rollback();

    EXPECT_EQ(protocolos(), 0);
    EXPECT_EQ(Quantas(TiposArquivo::Rescisorio), 2);
    auto mensagens = banco.Conexao().OpenQuery(QStringLiteral(
        "SELECT NU_MENSAGEM, NU_LINHA_ERRO FROM SFGTBG18_INCONSISTENCIA_ARQUIVO ORDER BY NU_INCONSISTENCIA"));
    ASSERT_EQ(mensagens->RecordCount(), 2);
    EXPECT_EQ(mensagens->FieldByName("NU_MENSAGEM").AsInteger(), 422);
    mensagens->Next();
    EXPECT_EQ(mensagens->FieldByName("NU_MENSAGEM").AsInteger(), 377);
    EXPECT_EQ(mensagens->FieldByName("NU_LINHA_ERRO").AsInteger(), 5);
}

TEST_F(ArquivoInconsistencias, ComandoSqlGravaDentroDaTransacaoDeQuemChama)
{
    TDBUtils& compartilhada = banco.Conexao();
    TArquivoTeste arquivo;
    arquivo.TipoArquivo = TiposArquivo::Rescisorio;
    arquivo.ComandoSql = &compartilhada;
    compartilhada.StartTransaction();
    arquivo.RegistrarInconsistencia(QStringLiteral("x"), QStringLiteral("40"), 1, 377);
    EXPECT_EQ(Quantas(TiposArquivo::Rescisorio), 1);
    compartilhada.Rollback();
    EXPECT_EQ(Quantas(TiposArquivo::Rescisorio), 0);
}

// Whatever a file line holds, its finding is stored: bytes the code page
// leaves undefined and control characters as "?", each field cut to its column.
TEST_F(ArquivoInconsistencias, ConteudoDeQualquerLinhaViraInconsistenciaGravada)
{
    const QByteArray indefinidos("A\x81" "B\x8D" "C\x8F" "D\x90" "E\x9D" "F", 11);
    const struct {
        const char* por;
        QString conteudo;
        QString registro;
        QString pis;
        QString categoria;
        QString nome;
        const char* conteudoGravado;
    } casos[] = {
        {"bytes undefined in Windows-1252", Windows1252::Decodificar(indefinidos), "40", "", "", "", "A?B?C?D?E?F"},
        {"a NUL and a tab", Windows1252::Decodificar(QByteArray("x\0y\tz", 5)), "40", "", "", "", "x?y?z"},
        {"a character outside the code page", T("preço 中 €"), "40", "", "", "", "preço ? €"},
        {"fields longer than their columns", QString(100, QLatin1Char('c')), "REGISTRO-LONGO", "123456789012345678901234",
         "CATEGORIA-LONGA", QString(90, QLatin1Char('n')), ""},
    };
    int esperadas = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.por);
        TArquivoTeste arquivo;
        arquivo.TipoArquivo = TiposArquivo::Folha;
        arquivo.RegistrarInconsistencia(c.conteudo, c.registro, 3, 11, QString(), QString(), c.nome, QString(), QString(),
                                        c.nome, c.pis, c.categoria, QString(), c.nome);
        ASSERT_EQ(Quantas(TiposArquivo::Folha), ++esperadas) << "the finding was dropped";
        auto linha = banco.Conexao().OpenQuery(QStringLiteral(
            "SELECT DE_CONTEUDO_CAMPO, CO_REGISTRO, CO_PIS_INCONSISTENCIA, CO_CATEGORIA_INCONSISTENCIA, NO_EMPREGADO "
            "FROM SFGTBG18_INCONSISTENCIA_ARQUIVO ORDER BY NU_INCONSISTENCIA DESC"));
        if (*c.conteudoGravado) {
            EXPECT_EQ(linha->Field(0).AsString().trimmed(), T(c.conteudoGravado));
        } else {
            EXPECT_EQ(linha->Field(0).AsString(), c.conteudo.left(70));
        }
        EXPECT_EQ(linha->Field(1).AsString(), c.registro.left(10));
        EXPECT_EQ(linha->Field(2).AsString(), c.pis.left(20));
        EXPECT_EQ(linha->Field(3).AsString(), c.categoria.left(10));
        EXPECT_EQ(linha->Field(4).AsString(), c.nome.left(70));
    }
}

// A finding the database still refuses ends the run as a database error,
// with the common database code; the failed statement is in the log.
TEST_F(ArquivoInconsistencias, InsercaoQueFalhaInterrompeAExecucaoComErroDeBanco)
{
    banco.ProvocarFalha(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO"), QStringLiteral("INSERT"));
    TArquivoTeste arquivo;
    arquivo.TipoArquivo = TiposArquivo::Guias;
    arquivo.ComandoSql = &banco.Conexao();
    try {
        arquivo.RegistrarInconsistencia(QStringLiteral("linha ruim"), QStringLiteral("40"), 12, 377);
        ADD_FAILURE() << "no exception";
    } catch (const EAbortoSilencioso&) {
        ADD_FAILURE() << "a database failure is not a missing message";
    } catch (const EBancoDados& erro) {
        EXPECT_TRUE(erro.Mensagem().contains(QStringLiteral("linha 12): linha ruim"))) << erro.Mensagem().toStdString();
    }
    EXPECT_EQ(arquivo.CodigoMensagem, CodigoErroBanco);
    QFile log(banco.PastaHost() + QStringLiteral("LogErro.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("INSERT INTO SFGTBG18_INCONSISTENCIA_ARQUIVO"))) << texto.toStdString();
}

// ---- The findings of one run ---------------------------------------------------

namespace {

// Findings of kind 5 that an earlier run left, to tell "as before" from "nothing".
void RodadaAnterior(int quantas)
{
    TArquivoTeste anterior;
    anterior.TipoArquivo = TiposArquivo::Guias;
    const TArquivo::TRodada rodada(anterior, [] { return false; });
    for (int i = 0; i < quantas; ++i)
        anterior.RegistrarInconsistencia(QStringLiteral("anterior"), QStringLiteral("40"), i + 1, 359);
}

}  // namespace

TEST_F(ArquivoInconsistencias, RodadaGuardaSeusAchadosSoAoTerminarEDesfazOsDeUmaCancelada)
{
    RodadaAnterior(2);
    ASSERT_EQ(Quantas(TiposArquivo::Guias), 2);
    struct TCaso {
        const char* nome;
        bool cancelada;
        qint64 depois;  // rows of the kind once the run is over
    };
    for (const TCaso& c : {TCaso{"cancelada: ficam os da anterior", true, 2}, TCaso{"terminada: os seus", false, 3}}) {
        SCOPED_TRACE(c.nome);
        TArquivoTeste arquivo;
        arquivo.TipoArquivo = TiposArquivo::Guias;
        {
            const TArquivo::TRodada rodada(arquivo, [&c] { return c.cancelada; });
            for (int i = 0; i < 3; ++i)
                arquivo.RegistrarInconsistencia(QStringLiteral("novo"), QStringLiteral("40"), i + 1, 359);
            // Nothing of the run is seen outside it before it ends: the earlier rows are still there.
            auto outra = banco.NovaConexao();
            EXPECT_EQ(outra->OpenQuery(QStringLiteral("SELECT COUNT(*) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE "
                                                      "NU_ARQUIVO = 5 AND DE_CONTEUDO_CAMPO LIKE 'anterior%'"))
                          ->Field(0)
                          .AsInteger(),
                      2);
        }
        EXPECT_EQ(Quantas(TiposArquivo::Guias), c.depois);
    }
}

TEST_F(ArquivoInconsistencias, RodadaAbortadaPorMensagemInexistenteGuardaOQueAchouAntes)
{
    RodadaAnterior(4);
    TArquivoTeste arquivo;
    arquivo.TipoArquivo = TiposArquivo::Guias;
    try {
        const TArquivo::TRodada rodada(arquivo, [] { return false; });
        arquivo.RegistrarInconsistencia(QStringLiteral("antes"), QStringLiteral("40"), 1, 359);
        arquivo.RegistrarInconsistencia(QStringLiteral("x"), QStringLiteral("40"), 2, 9999);
        ADD_FAILURE() << "the missing message did not abort";
    } catch (const EAbortoSilencioso&) {
    }
    EXPECT_EQ(arquivo.CodigoMensagem, "0396");
    EXPECT_EQ(banco.Texto("SELECT LIST(TRIM(DE_CONTEUDO_CAMPO)) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 5"),
              "antes");
}

// No one reads a million findings: past the limit they are counted, and one
// last finding says how many more there were.
TEST_F(ArquivoInconsistencias, PassandoDoLimiteOsDemaisSaoSoContados)
{
    constexpr int Alem = 37;
    TArquivoTeste arquivo;
    arquivo.TipoArquivo = TiposArquivo::Folha;
    {
        const TArquivo::TRodada rodada(arquivo, [] { return false; });
        for (int i = 0; i < TGravacaoInconsistencias::LimiteRegistros + Alem; ++i)
            arquivo.RegistrarInconsistencia(QStringLiteral("campo"), QStringLiteral("40"), i + 1, 109);
        EXPECT_EQ(arquivo.CodigoMensagem, "0109");
        EXPECT_EQ(arquivo.InconsistenciasRegistradas(), TGravacaoInconsistencias::LimiteRegistros + Alem);
    }
    EXPECT_EQ(Quantas(TiposArquivo::Folha), TGravacaoInconsistencias::LimiteRegistros + 1);
    EXPECT_EQ(banco.Numero("SELECT MAX(NU_LINHA_ERRO) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_MENSAGEM = 109"),
              TGravacaoInconsistencias::LimiteRegistros);
    EXPECT_EQ(banco.Texto("SELECT TRIM(DE_CONTEUDO_CAMPO) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_MENSAGEM = 780"),
              QStringLiteral("mais %1 inconsistência(s) não registrada(s)").arg(Alem));
}

// ---- Lines read from disk --------------------------------------------------------

// The lines of a file read where they are asked for are the lines of its
// bytes, whatever the order of the asking, and a window boundary in the middle
// of a CR LF changes nothing.
TEST(ArquivoLeitura, LinhasDoDiscoIguaisAsDosBytes)
{
    QTemporaryDir pasta;
    QByteArray bytes;
    // Lines of every ending, some long, across several windows of 1 MiB.
    for (int i = 0; i < 40000; ++i) {
        bytes += QByteArray::number(i).rightJustified(6, '0');
        bytes += QByteArray(i % 97 == 0 ? 900 : 20, static_cast<char>('A' + i % 26));
        bytes += i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r";
    }
    // A CR LF cut exactly at the first window's end.
    const qsizetype corte = (1 << 20) - 1;
    bytes.insert(corte, "\r\n");
    const QString caminho = Gravar(pasta, QStringLiteral("grande.txt"), bytes);
    const TLinhas memoria = TLinhas::DeBytes(bytes);
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const TLinhas disco = TLinhas::DeArquivo(arquivo);
    arquivo.close();  // the lines keep their own descriptor
    ASSERT_TRUE(disco.DoArquivo());
    ASSERT_EQ(disco.size(), memoria.size());
    // In order, backwards, and jumping between the header and far lines.
    for (qsizetype i = 0; i < disco.size(); ++i)
        ASSERT_EQ(disco.at(i), memoria.at(i)) << i;
    for (qsizetype i = disco.size() - 1; i >= 0; i -= 7)
        ASSERT_EQ(disco.at(i), memoria.at(i)) << i;
    for (qsizetype i = 1; i < disco.size(); i += 5003) {
        ASSERT_EQ(disco.at(0), memoria.at(0));
        ASSERT_EQ(disco.at(i), memoria.at(i)) << i;
        ASSERT_EQ(disco.Bytes(i), memoria.Bytes(i)) << i;
    }
    // Fewer lines at the end, or a change, as in memory.
    TLinhas menos = disco;
    menos.removeLast();
    EXPECT_EQ(menos.size(), memoria.size() - 1);
    EXPECT_EQ(menos.last(), memoria.at(memoria.size() - 2));
    menos.Substituir(0, QStringLiteral("CABEÇALHO"));
    EXPECT_FALSE(menos.DoArquivo());
    EXPECT_EQ(menos.first(), QStringLiteral("CABEÇALHO"));
    EXPECT_EQ(menos.at(1), memoria.at(1));
}

TEST(ArquivoLeitura, LinhasDoDiscoParamNoLimite)
{
    QTemporaryDir pasta;
    const QString caminho = Gravar(pasta, QStringLiteral("curtas.txt"), QByteArray("ab\r\n").repeated(1000));
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    bool excedeu = false;
    EXPECT_TRUE(TLinhas::DeArquivo(arquivo, 999, &excedeu).isEmpty());
    EXPECT_TRUE(excedeu);
    EXPECT_EQ(TLinhas::DeArquivo(arquivo, 1000, &excedeu).size(), 1000);
    EXPECT_FALSE(excedeu);
}
