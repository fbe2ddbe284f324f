// The batch tool run as a process on a database file of its own.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "FixtureCalculo.h"
#include "base/unSistema.h"
#include "persistence/unFBUtils.h"

namespace {

struct TResultado {
    int Saida = -1;
    QStringList Linhas;  // standard output
    QString Erros;       // standard error
};

TResultado Executar(const QStringList& argumentos)
{
    QProcess processo;
    processo.start(QStringLiteral(RUVO_TOOLS_DIR "/ruvo-cli"), argumentos);
    EXPECT_TRUE(processo.waitForFinished(60000));
    TResultado r;
    r.Saida = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
    const QString saida = QString::fromUtf8(processo.readAllStandardOutput());
    r.Linhas = saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    r.Erros = QString::fromUtf8(processo.readAllStandardError());
    return r;
}

// A copy of the template database filled by `preencher` and closed again, so
// that the tool finds it free.
class BancoArquivo {
public:
    explicit BancoArquivo(const std::function<void(DadosCalculo&)>& preencher)
    {
        m_caminho = m_pasta.path() + QStringLiteral("/RUVO.FDB");
        if (!QFile::copy(QStringLiteral(RUVO_TEMPLATE_DB), m_caminho))
            throw std::runtime_error("cannot copy the template database");
        QFile::setPermissions(m_caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        auto conexao = Conectar();
        DadosCalculo dados(*conexao);
        preencher(dados);
        conexao->Disconnect();
    }
    const QString& Caminho() const { return m_caminho; }
    std::unique_ptr<TIbxUtils> Conectar() const
    {
        auto conexao = std::make_unique<TIbxUtils>();
        conexao->DatabasePath = m_caminho;
        conexao->Account = QString::fromLatin1(ContaBanco);
        conexao->Password = QString::fromLatin1(SenhaBanco);
        conexao->PastaLog = m_pasta.path() + QLatin1Char('/');
        conexao->Connect();
        return conexao;
    }

private:
    QTemporaryDir m_pasta;
    QString m_caminho;
};

const QString Cabecalho = QStringLiteral(
    "tipo;inscricao;pis;categoria;admissao;"
    "vencimento_406;deposito_406;jam_406;multa_406;contribuicao_406;multa_contribuicao_406;"
    "vencimento_407;deposito_407;jam_407;multa_407;contribuicao_407;multa_contribuicao_407;"
    "vencimento_408;deposito_408;jam_408;multa_408;contribuicao_408;multa_contribuicao_408;"
    "vencimento_400;deposito_400;jam_400;multa_400;contribuicao_400;multa_contribuicao_400;"
    "total;erro");

}  // namespace

TEST(RuvoCli, UmaLinhaPorVinculoParticipante)
{
    // The reference case, all on time; a link due in January that the edition cannot
    // price; and two links outside the movement, which are not listed.
    TCasoVinculo exemplo;
    TCasoVinculo atrasado;
    atrasado.Chave.PIS = 98765432100;
    atrasado.Rescisao = Dt(2015, 1, 20);
    TCasoVinculo fora;
    fora.Chave.PIS = 11111111111;
    fora.Estado = 0;
    TCasoVinculo fechado;
    fechado.Chave.PIS = 22222222222;
    fechado.Estado = 2;
    BancoArquivo banco([&](DadosCalculo& d) {
        for (const TCasoVinculo* c : {&atrasado, &fora, &exemplo, &fechado})
            d.InserirVinculo(*c);
        d.AbrirRecolhimento(Dt(2015, 3, 6));
    });

    const TResultado r = Executar({QStringLiteral("calcular"), QStringLiteral("--db"), banco.Caminho()});
    EXPECT_EQ(r.Saida, 0) << r.Erros.toStdString();
    ASSERT_EQ(r.Linhas.size(), 3) << r.Linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.Linhas[0], Cabecalho);
    EXPECT_EQ(r.Linhas[1], QStringLiteral("1;11222333000181;12345678919;1;01/03/2010;"
                                          "06/03/2015;160.00;0.00;0.00;0.00;0.00;"
                                          "12/03/2015;120.00;0.00;0.00;0.00;0.00;"
                                          "12/03/2015;160.00;0.00;0.00;0.00;0.00;"
                                          "12/03/2015;4176.00;0.00;0.00;1044.00;0.00;"
                                          "5660.00;"));
    EXPECT_EQ(r.Linhas[2], QStringLiteral("1;11222333000181;98765432100;1;01/03/2010;") + QString(24, QLatin1Char(';'))
                               + QStringLiteral("-1;372"));
    for (const QString& linha : r.Linhas)
        EXPECT_EQ(linha.count(QLatin1Char(';')), Cabecalho.count(QLatin1Char(';'))) << linha.toStdString();

    // A batch run computes; it stores nothing.
    auto conexao = banco.Conectar();
    auto resultado = conexao->OpenQuery(
        QStringLiteral("SELECT COUNT(*) FROM SFGTBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_ANTERIOR_RESCISAO IS NOT "
                       "NULL OR DT_DEVIDA_MULTA_RESCISORIA IS NOT NULL"));
    EXPECT_EQ(resultado->Field(0).AsInteger(), 0);
    conexao->Disconnect();
}

TEST(RuvoCli, SemVinculosParticipantesSoOCabecalho)
{
    BancoArquivo banco([](DadosCalculo& d) { d.AbrirRecolhimento(Dt(2015, 3, 6)); });
    const TResultado r = Executar({QStringLiteral("calcular"), QStringLiteral("--db"), banco.Caminho()});
    EXPECT_EQ(r.Saida, 0);
    EXPECT_EQ(r.Linhas, QStringList{Cabecalho});
}

TEST(RuvoCli, ErrosDeUsoEDeBancoSaemCom2)
{
    BancoArquivo semRecolhimento([](DadosCalculo& d) { d.InserirVinculo(TCasoVinculo{}); });
    QTemporaryDir pasta;
    const QString lixo = pasta.path() + QStringLiteral("/LIXO.FDB");
    {
        QFile arquivo(lixo);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write("isto não é um banco de dados");
    }
    struct {
        const char* nome;
        QStringList argumentos;
        const char* mensagem;  // a piece of what standard error says
    } casos[] = {
        {"sem argumentos", {}, "uso:"},
        {"comando desconhecido", {QStringLiteral("apagar"), QStringLiteral("--db"), semRecolhimento.Caminho()}, "uso:"},
        {"--db sem caminho", {QStringLiteral("calcular"), QStringLiteral("--db")}, "uso:"},
        {"opção desconhecida", {QStringLiteral("calcular"), QStringLiteral("--banco"), semRecolhimento.Caminho()}, "uso:"},
        {"arquivo inexistente", {QStringLiteral("calcular"), QStringLiteral("--db"), pasta.path() + QStringLiteral("/NADA.FDB")},
         "não encontrado"},
        {"arquivo que não é banco", {QStringLiteral("calcular"), QStringLiteral("--db"), lixo}, "ruvo-cli"},
        {"sem recolhimento aberto", {QStringLiteral("calcular"), QStringLiteral("--db"), semRecolhimento.Caminho()},
         "recolhimento aberto"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const TResultado r = Executar(c.argumentos);
        EXPECT_EQ(r.Saida, 2);
        EXPECT_TRUE(r.Linhas.isEmpty()) << r.Linhas.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(r.Erros.contains(QString::fromUtf8(c.mensagem))) << r.Erros.toStdString();
    }
}
