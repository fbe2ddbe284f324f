// The global error handler: the block appended to LogErro.log and the box.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ApresentadorRoteiro.h"
#include "base/unErros.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"

namespace {

const QString Traco(68, '-');
const QString TextoUsuario = "Ocorreu um erro ao tentar acessar o banco de dados.";

// A scripted presenter that also names an active window and a focused control.
class ApresentadorComJanela : public ApresentadorRoteiro {
public:
    QString Janela, Controle;
    QString NomeJanelaAtiva() const override { return Janela; }
    QString NomeControleFoco() const override { return Controle; }
};

class TratarErroTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pastaAnterior = Sistema::PastaHost;
        Sistema::PastaHost = m_host.path() + "/";
        auto apresentador = std::make_unique<ApresentadorComJanela>();
        m_apresentador = apresentador.get();
        m_anterior = InstalarApresentador(std::move(apresentador));
    }
    void TearDown() override
    {
        InstalarApresentador(std::move(m_anterior));
        Sistema::PastaHost = m_pastaAnterior;
    }

    QString CaminhoLog() const { return m_host.filePath("LogErro.log"); }
    QStringList LinhasLog() const
    {
        QFile arquivo(CaminhoLog());
        if (!arquivo.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(arquivo.readAll()).split('\n');
    }

    // The block without its time stamp, which is checked on its own.
    static QStringList SemDataHora(QStringList linhas)
    {
        static const QRegularExpression formato(
            R"(^Data e Hora: \d\d/\d\d/\d{4} \d\d:\d\d:\d\d$)");
        for (QString& linha : linhas)
            if (linha.startsWith("Data e Hora: ")) {
                EXPECT_TRUE(formato.match(linha).hasMatch()) << linha.toStdString();
                linha = "Data e Hora: *";
            }
        return linhas;
    }

    void EsperarCaixaDeErro(int quantas = 1)
    {
        ASSERT_EQ(m_apresentador->Mostradas.size(), quantas);
        const TMensagemMostrada& caixa = m_apresentador->Mostradas.last();
        EXPECT_EQ(caixa.Titulo, "RUVO Eletrônica");
        EXPECT_EQ(caixa.Texto, TextoUsuario);
        EXPECT_EQ(caixa.Tipo, TTipoMensagem::Erro);
    }

    QTemporaryDir m_host;
    ApresentadorComJanela* m_apresentador = nullptr;

private:
    std::unique_ptr<TApresentadorMensagem> m_anterior;
    QString m_pastaAnterior;
};

TEST_F(TratarErroTeste, BlocoSemJanelaAtiva)
{
    Utilitarios().TratarErro(EBancoDados("no permission for INSERT access to TABLE X"));

    EXPECT_EQ(SemDataHora(LinhasLog()),
              QStringList({"", Traco, "Data e Hora: *", "Erro: " + TextoUsuario,
                           "Erro Técnico: no permission for INSERT access to TABLE X",
                           "Tipo de Erro: EBancoDados", Traco, "", ""}));
    EsperarCaixaDeErro();
}

TEST_F(TratarErroTeste, BlocoComJanelaEControleEAcrescentado)
{
    // An earlier block stays: the log is appended to.
    QFile antigo(CaminhoLog());
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("anterior\n");
    antigo.close();

    m_apresentador->Janela = "frmPrincipal";
    m_apresentador->Controle = "edtNome";
    Utilitarios().TratarErro(ENegocio("Árvore vazia."));

    EXPECT_EQ(SemDataHora(LinhasLog()),
              QStringList({"anterior", "", Traco, "Data e Hora: *", "Erro: " + TextoUsuario,
                           "Erro Técnico: Árvore vazia.", "Tipo de Erro: ENegocio",
                           "Form: frmPrincipal", "Controle: edtNome", Traco, "", ""}));
    EsperarCaixaDeErro();
}

TEST_F(TratarErroTeste, SoAJanelaSemControle)
{
    m_apresentador->Janela = "frmEntrada";
    Utilitarios().TratarErro(EErro("x"));
    const QStringList linhas = LinhasLog();
    EXPECT_TRUE(linhas.contains("Form: frmEntrada"));
    EXPECT_TRUE(linhas.filter("Controle:").isEmpty());
    EXPECT_TRUE(linhas.contains("Tipo de Erro: EErro"));
}

TEST_F(TratarErroTeste, ExcecaoQueNaoEDoSistema)
{
    Utilitarios().TratarErro(std::runtime_error("bad_alloc em algum lugar"));
    const QStringList linhas = LinhasLog();
    EXPECT_TRUE(linhas.contains("Erro Técnico: bad_alloc em algum lugar"));
    EXPECT_TRUE(linhas.contains("Tipo de Erro: Exception"));
    EsperarCaixaDeErro();
}

TEST_F(TratarErroTeste, LogImpossivelAindaMostraACaixa)
{
    ASSERT_TRUE(QDir(m_host.path()).mkdir("LogErro.log"));  // a folder where the file should be
    EXPECT_NO_THROW(Utilitarios().TratarErro(EBancoDados("falha")));
    EsperarCaixaDeErro();

    Sistema::PastaHost = m_host.filePath("nao/existe") + "/";
    EXPECT_NO_THROW(Utilitarios().TratarErro(EBancoDados("falha")));
    EsperarCaixaDeErro(2);
}

}  // namespace
