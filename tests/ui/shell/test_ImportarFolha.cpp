// "&Importar Folha" in the main window: the file dialog takes only an
// existing "RUVO.re", the import runs on the progress screen, the tree shows
// what was imported, the flags are repaired afterwards; a faulty file stores
// nothing and offers its findings.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "GeradorFolha.h"
#include "JanelaTeste.h"
#include "VigiaModal.h"
#include "base/unSistema.h"
#include "uQReportPreview.h"
#include "uSortStringGrid.h"

namespace {

using namespace GeradorFolha;

class ImportarFolha : public JanelaTeste {
protected:
    void SetUp() override
    {
        CadastroUsual();
        CarregarEdicao(m_banco.Conexao());
        Abrir();
    }
    void TearDown() override { Sistema::DataEdital = DataNula; }

    QString Escrever(const QString& nome, const QStringList& linhas)
    {
        const QString caminho = m_pasta.filePath(nome);
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        EXPECT_TRUE(Gravar(caminho, linhas));
        return caminho;
    }

    QTemporaryDir m_pasta;
};

}  // namespace

TEST_F(ImportarFolha, ArquivoValidoEntraNaArvoreEOsIndicadoresSaoReparados)
{
    m_banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_REPOSICAO_VAGAS = 'S'"));
    const QString certo = Escrever(QStringLiteral("folha/RUVO.re"), ArquivoValido(1, 2, 0));
    const QString outroNome = Escrever(QStringLiteral("folha/OUTRO.re"), ArquivoValido(1, 2, 0));
    // A file of another name, one that does not exist, then the right one.
    m_roteiro->Arquivos << outroNome << m_pasta.filePath(QStringLiteral("sumiu/RUVO.re")) << certo;
    m_roteiro->Respostas << TBotao::OK << TBotao::Nao;

    Acao("actImportarFolha")->trigger();

    EXPECT_TRUE(m_roteiro->Arquivos.isEmpty());
    EXPECT_EQ(m_roteiro->Codigos(), (QStringList{"990074", "990075"}));
    const QStringList vista = Vista();
    const TDadosEmpresa empresa = EmpresaNumero(1);
    EXPECT_TRUE(vista.contains(QStringLiteral("  ") + empresa.Nome)) << vista.join('\n').toStdString();
    EXPECT_TRUE(vista.contains(QStringLiteral("    ") + VinculoNumero(1, 2).Nome)) << vista.join('\n').toStdString();
    // The old responsible party gave way to the file's.
    EXPECT_EQ(vista.first(), "ESCRITORIO CONTABIL D OESTE");
    EXPECT_EQ(m_banco.Numero("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_REPOSICAO_VAGAS = 'S'"), 0);
}

TEST_F(ImportarFolha, ArquivoComAchadosNadaGravaEMostraAsLinhas)
{
    QStringList linhas = ArquivoValido(1, 2, 0);
    linhas[3].replace(135, 1, QLatin1Char('3'));  // sex 3
    const QString caminho = Escrever(QStringLiteral("RUVO.re"), linhas);
    m_roteiro->Arquivos << caminho;
    m_roteiro->Respostas << TBotao::Sim;  // 990209: see the findings
    const QStringList antes = Vista();
    const qint64 vinculos = m_banco.Numero("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO");

    // The inconsistency listing opens in the preview with the finding's code.
    QStringList textos;
    VigiaModal vigia([&textos](QWidget* janela) {
        if (auto* preview = qobject_cast<TfrmPreview*>(janela)) {
            for (const TPaginaRel& pagina : preview->Documento().Paginas)
                for (const TElementoRel& elemento : pagina.Elementos)
                    textos << elemento.Texto;
        }
        VigiaModal::AcaoPadrao(janela);
    });
    Acao("actImportarFolha")->trigger();

    EXPECT_EQ(m_roteiro->Codigos(), QStringList{"990209"});
    // Line 4, finding 122.
    EXPECT_TRUE(textos.contains(QStringLiteral("00004"))) << textos.join('|').toStdString();
    EXPECT_FALSE(textos.filter(QRegularExpression(QStringLiteral("^122 - "))).isEmpty()) << textos.join('|').toStdString();
    EXPECT_EQ(Vista(), antes);
    EXPECT_EQ(m_banco.Numero("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO"), vinculos);
}

TEST_F(ImportarFolha, DialogoCanceladoNaoFazNada)
{
    const QStringList antes = Vista();
    Acao("actImportarFolha")->trigger();
    EXPECT_TRUE(m_roteiro->Mostradas.isEmpty());
    EXPECT_EQ(Vista(), antes);
    // The dialog is the first-run window's one, word for word.
    ASSERT_EQ(m_roteiro->PedidosArquivo.size(), 1);
    EXPECT_EQ(m_roteiro->PedidosArquivo.first().Titulo,
              QStringLiteral("Selecione o arquivo de folha de pagamento para importação"));
    EXPECT_EQ(m_roteiro->PedidosArquivo.first().Filtro,
              QStringLiteral("Arquivo de importação de folha de pagamento (RUVO.re)"));
}

// The slot that keeps two desks' imports apart covers the work, not the
// messages after it: while this clerk has 990074, 990075 or 990209 open,
// another desk may already open a movement, and it sees what was committed.
TEST_F(ImportarFolha, OutraEstacaoNaoEsperaAsMensagensDoFim)
{
    QStringList validas = ArquivoValido(1, 2, 0);
    QStringList comAchado = validas;
    comAchado[3].replace(135, 1, QLatin1Char('3'));  // sex 3
    struct Caso {
        const char* nome;
        QStringList linhas;
        QList<TBotao> respostas;
        QStringList codigos;
        bool grava;
    };
    const Caso casos[] = {
        {"importado", validas, {TBotao::OK, TBotao::Nao}, {"990074", "990075"}, true},
        {"com achados", comAchado, {TBotao::Nao}, {"990209", "990476"}, false},
    };
    const QString contagem = QStringLiteral("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO");
    OutraEstacao outra(m_banco);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const qint64 antes = m_banco.Numero(contagem);
        m_roteiro->Mostradas.clear();
        m_roteiro->Arquivos << Escrever(QStringLiteral("RUVO.re"), caso.linhas);
        m_roteiro->Respostas << caso.respostas;
        QStringList vez;
        QList<qint64> vistos;
        m_roteiro->AoMostrar = [&](const QString&) {
            vez << (outra.PodeOperar() ? QStringLiteral("livre") : QStringLiteral("ocupado"));
            vistos << outra.Conexao().OpenQuery(contagem)->Field(0).AsInt64();
        };
        Acao("actImportarFolha")->trigger();
        m_roteiro->AoMostrar = nullptr;

        EXPECT_EQ(m_roteiro->Codigos(), caso.codigos);
        EXPECT_EQ(vez, QStringList(caso.codigos.size(), QStringLiteral("livre")));
        const qint64 depois = m_banco.Numero(contagem);
        EXPECT_EQ(depois > antes, caso.grava);
        EXPECT_EQ(vistos, QList<qint64>(caso.codigos.size(), depois));
    }
}
