// Every write operation that runs as one transaction, killed at random
// moments on a register of 10,000 links: the payroll import, the closing
// through the bank's stand-in, the processed-guides import, the restore and
// the index import; and the balance load, which commits batch by batch. After
// each kill the database passes the engine's full validation, opens as the
// application opens it and holds either the rows before the operation or
// those after it (for the balance load: or committed batches that a second
// run completes); the mailbox holds no file the database does not know about,
// and a file that left it was stored.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "GeradorFolha.h"
#include "Mortes.h"
#include "PacoteIndices.h"
#include "RetornoTeste.h"
#include "RetratoBackup.h"
#include "base/unSistema.h"
#include "maintenance/unArquivoZip.h"
#include "maintenance/unBackup.h"
#include "persistence/unFBUtils.h"
#include "persistence/unTransacao.h"
#include "standin/unComponenteLocal.h"

using namespace Mortes;

namespace {

constexpr int VinculosGrandes = 10000;
// Links of a second employer that pass every rule of the closing and of the
// bank's answers: the ones the closing works on.
constexpr int VinculosBeta = 500;
// A third employer's links, for the balance load to store beside Beta's
// (in one batch of TArqCargaSaldo::TamanhoLote accounts at most).
constexpr int VinculosGama = 1000;
const qint64 Gama = GeradorFolha::CNPJ(900);

// RUVO_MORTES_MANTER keeps the prepared folders, to look at them afterwards.
QTemporaryDir& Raiz()
{
    static QTemporaryDir raiz = [] {
        QTemporaryDir pasta;
        if (qEnvironmentVariableIsSet("RUVO_MORTES_MANTER")) {
            pasta.setAutoRemove(false);
            std::printf("pastas em %s\n", qPrintable(pasta.path()));
        }
        return pasta;
    }();
    return raiz;
}

QString Pasta(const QString& nome) { return Raiz().path() + QLatin1Char('/') + nome; }

std::unique_ptr<TIbxUtils> Conectar(const QString& pasta)
{
    auto conexao = std::make_unique<TIbxUtils>();
    conexao->DatabasePath = Banco(pasta);
    conexao->Account = QString::fromLatin1(ContaBanco);
    conexao->Password = QString::fromLatin1(SenhaBanco);
    conexao->PastaLog = pasta + QLatin1Char('/');
    conexao->Connect();
    return conexao;
}

void Executar(const QString& pasta, const QString& sql)
{
    auto conexao = Conectar(pasta);
    conexao->ExecSQL(sql);
    conexao->Disconnect();
}

// The stand-in's answer (or a preparing command) must succeed.
void Exigir(const TSaida& saida, const char* passo)
{
    if (saida.Codigo != 0)
        throw std::runtime_error(std::string(passo) + " falhou: " + saida.Texto.toStdString());
}

QStringList Cli(const QString& pasta, const QString& comando, const QStringList& resto = {})
{
    return QStringList{comando, QStringLiteral("--db"), Banco(pasta)} + resto;
}

// The register every operation starts from, built once per run: the
// standard register with its open movement (payment 06/03/2015), 10,000 more
// terminated links of the first employer outside the movement, and the
// links of Beta (for the closing) and Gama, which pass every rule of the
// bank's answers; the mailbox holds the responsible party's certificate.
const QString& Base()
{
    static const QString pasta = [] {
        const QString destino = Pasta(QStringLiteral("base"));
        BancoTeste banco;
        RetratoBackup::PopularGrande(banco, VinculosGrandes);
        // The bank's answers take letters and blanks only in names.
        banco.Exec(QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET NO_EMPREGADO = 'MARIA DA AJUDA SILVA' "
                                  "WHERE NU_PIS = 12345678919"));
        banco.Exec(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'COMERCIO DO OESTE LTDA' "
                                  "WHERE NU_INSCRICAO = %1").arg(Movimento::Alfa));
        Movimento::Dados dados(banco);
        dados.Empresa(Movimento::Beta, QStringLiteral("BETA"));
        dados.Empresa(Gama, QStringLiteral("GAMA"));
        RetornoTeste::ConformarAsRegras(banco);
        {
            TEscopoTransacao transacao(banco.Conexao());
            for (int n = 0; n < VinculosBeta + VinculosGama; ++n) {
                Movimento::TVinculoTeste v;
                v.Chave.Inscricao = n < VinculosBeta ? Movimento::Beta : Gama;
                v.Chave.PIS = GeradorFolha::PIS(500000 + n);
                v.Nome = QStringLiteral("ANA ") + GeradorFolha::Nome(n) + QStringLiteral(" COSTA");
                v.Estado = 0;
                dados.Vinculo(v);
            }
            transacao.Confirmar();
        }
        dados.IndiceProRata(Movimento::Dia(2015, 3, 1), Movimento::Pagamento());
        banco.Desconectar();
        CopiarPasta(banco.PastaHost(), destino);
        TComponenteLocal(Caixa(destino)).DefinirCertificado(Movimento::Certificado);
        return destino;
    }();
    return pasta;
}

// A copy of the base under `nome`, to prepare an operation's state before.
QString NovaPasta(const QString& nome)
{
    const QString pasta = Pasta(nome);
    CopiarPasta(Base(), pasta);
    return pasta;
}

// Beta's links join the open movement.
void MarcarBeta(const QString& pasta)
{
    Executar(pasta, QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1 "
                                   "WHERE NU_INSCRICAO = %1").arg(Movimento::Beta));
}

QStringList Fechar(const QString& pasta)
{
    return Cli(pasta, QStringLiteral("fechar"), {QStringLiteral("--pasta-banco"), Caixa(pasta), QStringLiteral("--declaro")});
}

// What the clock writes in a closing: the bar codes (the second of the
// generation is part of them), the protocol the bank gives with its moment,
// the file's identifier and its lines.
const QStringList EscritasPeloRelogio = {
    QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA.CO_BARRAS"),
    QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL.CO_BARRAS"),
    QStringLiteral("SFGTBG13_PROTOCOLO.NU_IDENTIFICADOR_ARQUIVO"),
    QStringLiteral("SFGTBG13_PROTOCOLO.CO_PROTOCOLO"),
    QStringLiteral("SFGTBG13_PROTOCOLO.DT_ENVIO_PROTOCOLO"),
    QStringLiteral("SFGTBG14_OCORRENCIA_GUIA.CO_PROTOCOLO"),
    QStringLiteral("SFGTBG14_OCORRENCIA_GUIA.DT_ENVIO_PROTOCOLO"),
    QStringLiteral("SFGTBG14_OCORRENCIA_GUIA.DE_LINHA_ARQUIVO"),
    QStringLiteral("SFGTBG15_ENVIO_EMPRESA.CO_PROTOCOLO"),
    QStringLiteral("SFGTBG15_ENVIO_EMPRESA.DT_ENVIO_PROTOCOLO"),
    QStringLiteral("SFGTBG15_ENVIO_EMPRESA.CO_BARRAS_ENVIO_EMPRESA"),
    QStringLiteral("SFGTBG16_ENVIO_EMPREGADO.CO_PROTOCOLO"),
    QStringLiteral("SFGTBG16_ENVIO_EMPREGADO.DT_ENVIO_PROTOCOLO"),
};

QStringList Coluna(const QString& pasta, const QString& sql)
{
    auto conexao = Conectar(pasta);
    auto dados = conexao->OpenQuery(sql);
    QStringList valores;
    for (dados->First(); !dados->Eof(); dados->Next())
        valores << dados->Field(0).AsString().trimmed();
    conexao->Disconnect();
    return valores;
}

// The identifier a termination file carries in its header.
QString Identificador(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readLine()).mid(340, 30);
}

// Every file the mailbox holds as sent is known to the database: by its
// protocol, or by the record made before the hand-over when the closing died
// before its commit. Such a record stops the next closing with its warning,
// and a closing told to send again completes and clears it.
QString EnviadosConhecidos(const QString& pasta, bool)
{
    const QStringList protocolos = Coluna(pasta, QStringLiteral("SELECT CO_PROTOCOLO FROM SFGTBG13_PROTOCOLO"));
    const QStringList pendentes =
        Coluna(pasta, QStringLiteral("SELECT NU_IDENTIFICADOR_ARQUIVO FROM SFGTBG91_ENVIO_PENDENTE"));
    const TComponenteLocal caixa(Caixa(pasta));
    bool interrompido = false;
    for (const TArquivoEnviado& e : caixa.Enviados()) {
        if (protocolos.contains(e.Protocolo))
            continue;
        if (!pendentes.contains(Identificador(caixa.PastaEnviado(e.Protocolo) + e.Nome)))
            return QStringLiteral("a caixa guarda %1 (protocolo %2) que o banco de dados não conhece").arg(e.Nome, e.Protocolo);
        interrompido = true;
    }
    if (interrompido) {
        std::printf("  morta depois da entrega ao banco e antes do registro: o registro pendente nomeia o arquivo\n");
        const TSaida saida = Rodar(pasta, QStringLiteral("ruvo-cli"), Fechar(pasta));
        if (saida.Codigo != 1 || !saida.Texto.contains(QStringLiteral("foi entregue ao banco")))
            return QStringLiteral("o fechamento seguinte não avisou do arquivo entregue sem registro (%1):\n%2")
                .arg(saida.Codigo)
                .arg(saida.Texto);
        // Told, the user sends again: the closing is recorded and the record goes.
        const TSaida reenvio = Rodar(pasta, QStringLiteral("ruvo-cli"), Fechar(pasta) << QStringLiteral("--reenviar"));
        if (reenvio.Codigo != 0
            || !Coluna(pasta, QStringLiteral("SELECT NU_IDENTIFICADOR_ARQUIVO FROM SFGTBG91_ENVIO_PENDENTE")).isEmpty())
            return QStringLiteral("o fechamento com --reenviar não concluiu (%1):\n%2").arg(reenvio.Codigo).arg(reenvio.Texto);
    }
    return {};
}

// A file of type `tipo` leaves the inbox only once its rows are stored.
std::function<QString(const QString&, bool)> SaiDaCaixaDepoisDeGravado(const QString& tipo)
{
    return [tipo](const QString& pasta, bool depois) -> QString {
        bool naCaixa = false;
        for (const TArquivoCaixa& a : TComponenteLocal(Caixa(pasta)).Caixa())
            naCaixa = naCaixa || a.Tipo == tipo;
        if (!naCaixa && !depois)
            return QStringLiteral("o arquivo %1 saiu da caixa sem que suas linhas fossem gravadas").arg(tipo);
        return {};
    };
}

TEST(Mortes, ImportacaoDaFolha)
{
    const QString antes = NovaPasta(QStringLiteral("folha"));
    // The edition of the payroll file's collection date replaces the base's.
    Executar(antes, QStringLiteral("DELETE FROM SFGTBT18_INDICE_PRORATA"));
    {
        auto conexao = Conectar(antes);
        GeradorFolha::CarregarEdicao(*conexao);
        conexao->Disconnect();
    }
    ASSERT_TRUE(GeradorFolha::Gravar(antes + QStringLiteral("/RUVO.re"), GeradorFolha::ArquivoValido(10, 100, 20)));
    TOperacao operacao;
    operacao.Nome = QStringLiteral("importação da folha");
    operacao.Argumentos = [](const QString& pasta) {
        return Cli(pasta, QStringLiteral("importar"), {pasta + QStringLiteral("/RUVO.re")});
    };
    Matar(antes, operacao);
}

// A refused payroll file: its findings are written in one transaction of
// their own, so a kill leaves the previous run's findings or all of this one's.
TEST(Mortes, ImportacaoDaFolhaRecusada)
{
    const QString antes = NovaPasta(QStringLiteral("folha_recusada"));
    QStringList linhas = GeradorFolha::ArquivoValido(10, 100, 20);
    // Every link's sex is 0: one finding per link, a thousand in all.
    for (QString& linha : linhas)
        if (linha.startsWith(QLatin1String("40")))
            linha.replace(135, 1, QLatin1Char('0'));
    ASSERT_TRUE(GeradorFolha::Gravar(antes + QStringLiteral("/RUVO.re"), linhas));
    // The previous run's findings: a file of three lines, refused for its structure.
    ASSERT_TRUE(GeradorFolha::Gravar(antes + QStringLiteral("/curto.re"), linhas.mid(0, 3)));
    const TSaida anterior =
        Rodar(antes, QStringLiteral("ruvo-cli"), Cli(antes, QStringLiteral("importar"), {antes + QStringLiteral("/curto.re")}));
    ASSERT_EQ(anterior.Codigo, 1) << anterior.Texto.toStdString();
    TOperacao operacao;
    operacao.Nome = QStringLiteral("importação da folha recusada");
    operacao.Saida = 1;
    // A run again after a kill numbers its findings on from where the generator stood.
    operacao.Mascaras = {QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO.NU_INCONSISTENCIA")};
    operacao.Argumentos = [](const QString& pasta) {
        return Cli(pasta, QStringLiteral("importar"), {pasta + QStringLiteral("/RUVO.re")});
    };
    Matar(antes, operacao);
}

TEST(Mortes, FechamentoPeloBanco)
{
    const QString antes = NovaPasta(QStringLiteral("fechamento"));
    MarcarBeta(antes);
    TOperacao operacao;
    operacao.Nome = QStringLiteral("fechamento");
    operacao.Argumentos = Fechar;
    operacao.Mascaras = EscritasPeloRelogio;
    operacao.Verificar = EnviadosConhecidos;
    // The bank holds the file from here on; the protocol commits after it.
    operacao.MorrerAoSurgir = QStringLiteral("NUX/saida/enviados.txt");
    Matar(antes, operacao);
}

TEST(Mortes, RecebimentoDasGuiasProcessadas)
{
    const QString antes = NovaPasta(QStringLiteral("guias"));
    MarcarBeta(antes);
    Exigir(Rodar(antes, QStringLiteral("ruvo-cli"), Fechar(antes)), "o fechamento");
    Exigir(Rodar(antes, QStringLiteral("ruvo-banco"),
                 {QStringLiteral("--pasta"), Caixa(antes), QStringLiteral("processar"), QStringLiteral("--banco"),
                  QStringLiteral("237"), QStringLiteral("--agencia"), QStringLiteral("01234"), QStringLiteral("--quitacao"),
                  QStringLiteral("06/03/2015")}),
           "a resposta do banco");
    TOperacao operacao;
    operacao.Nome = QStringLiteral("recebimento das guias processadas");
    operacao.Argumentos = [](const QString& pasta) {
        return Cli(pasta, QStringLiteral("receber"), {QStringLiteral("--pasta-banco"), Caixa(pasta)});
    };
    operacao.Verificar = SaiDaCaixaDepoisDeGravado(QStringLiteral("GRP"));
    Matar(antes, operacao);
}

TEST(Mortes, CargaDeSaldo)
{
    const QString antes = NovaPasta(QStringLiteral("saldo"));
    Exigir(Rodar(antes, QStringLiteral("ruvo-cli"),
                 Cli(antes, QStringLiteral("solicitar-saldo"),
                     {QStringLiteral("--empresa"), QStringLiteral("1:%1").arg(Gama), QStringLiteral("--empresa"),
                      QStringLiteral("1:%1").arg(Movimento::Beta)})),
           "a solicitação de saldo");
    Exigir(Rodar(antes, QStringLiteral("ruvo-banco"), {QStringLiteral("--pasta"), Caixa(antes), QStringLiteral("processar")}),
           "a resposta do banco");
    TOperacao operacao;
    operacao.Nome = QStringLiteral("carga de saldo");
    // Some of the bank's accounts are incomplete (a situation other than 0).
    operacao.Saida = 1;
    operacao.EmLotes = true;
    // Each incomplete account is a finding of the listing; a run again after a
    // kill numbers its findings on from where the generator stood.
    operacao.Mascaras = {QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO.NU_INCONSISTENCIA")};
    operacao.Argumentos = [](const QString& pasta) {
        return Cli(pasta, QStringLiteral("carregar-saldo"), {QStringLiteral("--pasta-banco"), Caixa(pasta)});
    };
    Matar(antes, operacao);
}

TEST(Mortes, Restauracao)
{
    const QString antes = NovaPasta(QStringLiteral("restauracao"));
    Exigir(Rodar(antes, QStringLiteral("ruvo-cli"), Cli(antes, QStringLiteral("backup"), {antes + QStringLiteral("/grande.zip")})),
           "o backup");
    // The register the restore replaces differs from the archive's.
    Executar(antes, QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET NO_EMPREGADO = 'ANTES DA RESTAURACAO'"));
    Executar(antes, QStringLiteral("DELETE FROM SFGTBG13_PROTOCOLO WHERE CO_PROTOCOLO LIKE 'PROT1%'"));
    TOperacao operacao;
    operacao.Nome = QStringLiteral("restauração");
    operacao.Argumentos = [](const QString& pasta) {
        return Cli(pasta, QStringLiteral("restaurar"),
                   {QStringLiteral("--temp"), pasta + QStringLiteral("/temp"), QStringLiteral("--pasta-backup"),
                    pasta + QStringLiteral("/copias"), pasta + QStringLiteral("/grande.zip")});
    };
    // The copy of the data replaced is made before the database is touched:
    // every archive there is whole, and a restored database has its copy.
    operacao.Verificar = [](const QString& pasta, bool depois) {
        const QDir copias(pasta + QStringLiteral("/copias"));
        const QStringList arquivos = copias.entryList({QStringLiteral("*.zip")}, QDir::Files);
        for (const QString& nome : arquivos) {
            QStringList entradas;
            QString erro;
            if (!Zip::ListarEntradas(copias.filePath(nome), TBackup::NomesPermitidos(), entradas, erro)
                || entradas.size() != TBackup::NomesPermitidos().size())
                return QStringLiteral("cópia incompleta %1: %2").arg(nome, erro);
        }
        if (depois && arquivos.isEmpty())
            return QStringLiteral("restaurado sem a cópia dos dados substituídos");
        return QString();
    };
    Matar(antes, operacao);
}

TEST(Mortes, ImportacaoDeIndices)
{
    const QString antes = NovaPasta(QStringLiteral("indices"));
    // The new edition recomputes every balance complement of the links
    // outside a closed movement; it must hold the index of their competence.
    QList<Entrada> pacote = PacoteBom();
    Achar(pacote, QStringLiteral("SIMPLIFICADO")).conteudo +=
        "INSERT INTO SFGTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, DT_COMPETENCIA_SIMPLIFICADO, "
        "IN_JAM_OPCAO_MAIOR_0971) VALUES ('2024-03-01', '2014-01-01', 0.05)\n";
    // Each of the 10,000 links keeps its complement (competence 01/2014, which
    // the package covers); the other employers' complements are left out.
    Executar(antes, QStringLiteral("DELETE FROM SFGTBG07_COMPLEMENTO_SALDO WHERE NU_INSCRICAO <> %1")
                        .arg(Movimento::Alfa));
    CriarZip(antes + QStringLiteral("/IndicesRUVO.zip"), pacote);
    TOperacao operacao;
    operacao.Nome = QStringLiteral("importação de índices");
    operacao.Argumentos = [](const QString& pasta) {
        return Cli(pasta, QStringLiteral("indices"), {pasta + QStringLiteral("/IndicesRUVO.zip")});
    };
    Matar(antes, operacao);
}

}  // namespace
