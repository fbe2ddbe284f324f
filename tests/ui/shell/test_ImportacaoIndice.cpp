// "Ferramentas" > "Carga" > "Índices do FGTS" used as a clerk would: the file
// dialog, a name it does not take, the import and its outcome message.
#include <QDir>
#include <QFile>
#include <QMenu>

#include "JanelaTeste.h"
#include "PacoteIndices.h"
#include "base/unSistema.h"

namespace {

class ImportacaoIndiceTela : public JanelaTeste {
protected:
    void SetUp() override
    {
        CadastroUsual();
        m_banco.Exec("INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, IN_ATRASO_MES) "
                     "VALUES ('2020-01-01', '2020-01-10', 1)");
        m_banco.Exec("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (DT_PAGAMENTO) VALUES ('2020-01-10')");
        Sistema::CarregarDataEdital();
        Sistema::CarregarDataPagamento();
        Abrir();
        m_pasta = m_banco.PastaHost() + "download/";
        QDir().mkpath(m_pasta);
    }
    void TearDown() override
    {
        Sistema::DataEdital = DataNula;
        Sistema::DataPagamentoRecolhimento = DataNula;
    }

    QString Pacote(const QString& nome, const QList<Entrada>& entradas)
    {
        CriarZip(m_pasta + nome, entradas);
        return m_pasta + nome;
    }
    QString Edital() { return m_banco.Texto("SELECT MIN(DT_EDITAL_PRORATA) FROM SFGTBT18_INDICE_PRORATA"); }

    QString m_pasta;
};

}  // namespace

TEST_F(ImportacaoIndiceTela, ItemDoMenuImportaOPacoteEscolhido)
{
    auto* carga = m_janela->findChild<QMenu*>("mnuCarga");
    ASSERT_NE(carga, nullptr);
    ASSERT_TRUE(carga->actions().contains(Acao("actCargaIndices")));
    EXPECT_TRUE(Acao("actCargaIndices")->isEnabled());

    // First a file of another name, which the dialog does not take; then the package.
    const QString outro = Pacote("indices-marco.zip", PacoteBom());
    const QString pacote = Pacote("IndicesRUVO.zip", PacoteBom());
    m_roteiro->Arquivos << outro << pacote;

    Acao("actCargaIndices")->trigger();

    ASSERT_EQ(m_roteiro->Mostradas.size(), 2);
    // The dialog proposes the package's own name.
    ASSERT_FALSE(m_roteiro->PedidosArquivo.isEmpty());
    EXPECT_EQ(m_roteiro->PedidosArquivo[0].NomeSugerido, "IndicesRUVO.zip");
    EXPECT_EQ(m_roteiro->Mostradas[0].Tipo, TTipoMensagem::Aviso);
    EXPECT_TRUE(m_roteiro->Mostradas[0].Texto.contains("IndicesRUVO.zip ou IND_RUVO.ZIP"));
    EXPECT_EQ(m_roteiro->Mostradas[1].Texto, "TI0074 - Importação realizada com sucesso.");
    EXPECT_EQ(m_roteiro->Mostradas[1].Tipo, TTipoMensagem::Informacao);
    EXPECT_EQ(Edital(), "01/03/2024");
    EXPECT_EQ(Sistema::DataEdital, Datas::Codificar(2024, 3, 1));
    // A new edition needs a new collection opening.
    EXPECT_EQ(m_banco.Numero("SELECT COUNT(*) FROM SFGTBG01_ABERTURA_RECOLHIMENTO"), 0);
    EXPECT_EQ(Sistema::DataPagamentoRecolhimento, DataNula);
    EXPECT_TRUE(m_janela->isEnabled());
}

TEST_F(ImportacaoIndiceTela, PacoteRecusadoDizTI0192ERegistraOMotivo)
{
    QList<Entrada> entradas = PacoteBom();
    Achar(entradas, "DIAUTIL").conteudo = "INSERT INTO SFGTBT15_DIA_UTIL SELECT CURRENT_DATE FROM SFGTBG02_EMPRESA\r\n";
    m_roteiro->Arquivos << Pacote("IND_RUVO.ZIP", entradas);

    Acao("actCargaIndices")->trigger();

    ASSERT_EQ(m_roteiro->Mostradas.size(), 1);
    EXPECT_EQ(m_roteiro->Mostradas[0].Texto, "TI0192 - Arquivo de índices inválido. Importação não realizada.");
    EXPECT_EQ(m_roteiro->Mostradas[0].Tipo, TTipoMensagem::Erro);
    EXPECT_EQ(Edital(), "01/01/2020");
    EXPECT_EQ(m_banco.Numero("SELECT COUNT(*) FROM SFGTBG01_ABERTURA_RECOLHIMENTO"), 1);
    QFile log(m_banco.PastaHost() + "LogErro.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("DIAUTIL, linha 1: comando não permitido"));
}

TEST_F(ImportacaoIndiceTela, DialogoCanceladoNaoFazNada)
{
    Acao("actCargaIndices")->trigger();  // no file queued: the dialog is cancelled
    EXPECT_TRUE(m_roteiro->Mostradas.isEmpty());
    EXPECT_EQ(Edital(), "01/01/2020");
    EXPECT_EQ(Sistema::DataPagamentoRecolhimento, Datas::Codificar(2020, 1, 10));
}
