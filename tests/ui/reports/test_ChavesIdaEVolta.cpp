// The identification keys from the bank to the clerk: the stand-in answers a
// real closing with one worker accepted and one refused, the reader stores
// the file, and the consultation and its printout show each worker's key or
// the bank's reason. The PIS search finds the employer that holds the worker.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTemporaryDir>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "ChavesTeste.h"
#include "DadosMovimento.h"
#include "PdfTeste.h"
#include "RetornoTeste.h"
#include "base/unSistema.h"
#include "files/keys/unArqOcorrenciaChaveIdentificacao.h"
#include "files/unProgresso.h"
#include "reports/unDadosListagens.h"
#include "standin/unRespostaChaves.h"
#include "uConsultaOcorrenciaChave.h"
#include "uRelOcorrenciaChaveIdentificacao.h"
#include "uSortStringGrid.h"

using namespace Movimento;

namespace {

enum ColunaTrabalhador { TrabPis, TrabNome, TrabAdmissao, TrabCategoria, TrabChave, TrabMotivo };

const QString PisAceito = QStringLiteral("12345678919");
const QString PisRecusado = QStringLiteral("17098765439");

class ChavesIdaEVolta : public ::testing::Test {
protected:
    ChavesIdaEVolta() : dados(banco) {}
    ~ChavesIdaEVolta() override { Sistema::DataPagamentoRecolhimento = DataNula; }

    bool Carregar(const QStringList& linhas)
    {
        TArqChaveIdentificacao arquivo;
        arquivo.DefinirConteudo(ChavesTeste::Bytes(linhas), QDate(2015, 3, 20));
        TProgressoNulo progresso;
        const bool ok = arquivo.Executar(progresso);
        identificador = arquivo.IdentificadorGravado;
        return ok;
    }
    int Linha(const TPaginaConsulta* pagina, const QString& pis)
    {
        for (int l = 0; l < pagina->Linhas(); ++l)
            if (pagina->Celula(TrabPis, l).remove(QLatin1Char('.')).remove(QLatin1Char('-')) == pis)
                return l;
        return -1;
    }

    BancoTeste banco;
    Dados dados;
    Caixa caixa;
    RoteiroInstalado roteiro;
    int identificador = 0;
};

TEST_F(ChavesIdaEVolta, ChaveOuMotivoNaTelaENoPapel)
{
    RetornoTeste::DoisVinculosEmMovimento(banco, dados, QStringLiteral("JOSE DOS SANTOS"));
    const QStringList enviadas = RetornoTeste::FecharPeloBanco(caixa.Componente());
    ASSERT_FALSE(enviadas.isEmpty());
    TOpcoesResposta opcoes;
    opcoes.RejeitarPIS << PisRecusado;
    const QStringList linhas = RespostaChaves::Ocorrencias(enviadas, opcoes, QDate(2015, 3, 9));
    ASSERT_EQ(linhas.size(), 4);
    // The file's state where the layout has it: 1, the bank accepted the movements.
    EXPECT_EQ(linhas[0].mid(149, 1), QStringLiteral("1"));
    ASSERT_TRUE(Carregar(linhas));

    TfrmConsultaOcorrenciaChaveIdentificacao tela;
    ASSERT_EQ(tela.Carregar(), 1);
    EXPECT_EQ(tela.Pagina(0)->Grade->item(0, 0)->toolTip(), QStringLiteral("Acatado"));
    tela.Abas()->setCurrentIndex(1);
    tela.Abas()->setCurrentIndex(2);
    ASSERT_EQ(tela.Abas()->currentIndex(), 2);
    const TPaginaConsulta* trabalhadores = tela.Pagina(2);
    ASSERT_EQ(trabalhadores->Linhas(), 2);
    EXPECT_EQ(trabalhadores->Grade->horizontalHeaderItem(TrabChave)->text(), QStringLiteral("Chave de Identificação"));
    const int aceito = Linha(trabalhadores, PisAceito);
    const int recusado = Linha(trabalhadores, PisRecusado);
    ASSERT_GE(aceito, 0);
    ASSERT_GE(recusado, 0);
    const QString chave = banco.Texto(QStringLiteral("SELECT CO_HOMOLOGACAO_TIRVA FROM SFGTBG21_EMPREGADO_HMLGO "
                                                     "WHERE NU_PIS = ")
                                      + PisAceito)
                              .trimmed();
    ASSERT_EQ(chave.size(), 23);
    const QString chaveFormatada = Listagem::ChaveIdentificacao(chave);
    EXPECT_EQ(chaveFormatada.count(QLatin1Char('-')), 3);
    EXPECT_EQ(trabalhadores->Celula(TrabChave, aceito), chaveFormatada);
    EXPECT_TRUE(trabalhadores->Celula(TrabMotivo, aceito).isEmpty());
    EXPECT_TRUE(trabalhadores->Celula(TrabChave, recusado).isEmpty());
    EXPECT_EQ(trabalhadores->Celula(TrabMotivo, recusado),
              QStringLiteral("0101 - TRABALHADOR SEM DIREITO A SAQUE NESTA MOVIMENTACAO"));

    TRelOcorrenciaChaveIdentificacao relatorio;
    ASSERT_TRUE(relatorio.Consultar({{QString::number(identificador), 0}}, {}, true, QString()));
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("chaves.pdf"));
    QString erro;
    ASSERT_TRUE(GravarPdf(relatorio.Preparar(), caminho, &erro)) << erro.toStdString();
    const QString texto = TextoPdf(caminho);
    for (const QString& trecho : {QStringLiteral("RELATÓRIO DE MOVIMENTAÇÕES ACATADAS"),
                                  QStringLiteral("MARIA DA AJUDA SILVA"), chaveFormatada,
                                  QStringLiteral("JOSE DOS SANTOS"),
                                  QStringLiteral("TRABALHADOR SEM DIREITO A SAQUE NESTA MOVIMENTACAO")})
        EXPECT_TRUE(texto.contains(trecho)) << trecho.toStdString() << "\n" << texto.toStdString();
}

// A file of two employers: the PIS typed on either page leads to the employer
// that holds the worker, then to the worker.
TEST_F(ChavesIdaEVolta, PisLevaAEmpresaQueOTem)
{
    QString beta = ChavesTeste::Trocar(ChavesTeste::Empresa(4), 19, QStringLiteral("98765432000198"));
    beta = ChavesTeste::Trocar(beta, 33, QStringLiteral("BETA SERVICOS SA              "));
    const QStringList linhas{
        ChavesTeste::Cabecalho(), ChavesTeste::Empresa(2),
        ChavesTeste::Trabalhador(3, PisAceito, QStringLiteral("MARIA DA AJUDA SILVA"), QStringLiteral("01123456789192010030147")),
        beta,
        ChavesTeste::Trocar(ChavesTeste::Trabalhador(5, PisRecusado, QStringLiteral("JOSE DOS SANTOS"), QString(),
                                                     QStringLiteral("0101")),
                            19, QStringLiteral("98765432000198"))};
    ASSERT_TRUE(Carregar(linhas));

    TfrmConsultaOcorrenciaChaveIdentificacao tela;
    ASSERT_EQ(tela.Carregar(), 1);
    QStringList pedidos;
    QString resposta;
    tela.PerguntarChave = [&](const QStringList& campos) {
        pedidos << campos.join(QLatin1Char(','));
        return resposta;
    };
    QPushButton* localizar = tela.findChild<QPushButton*>(QStringLiteral("btnLocalizar"));
    ASSERT_NE(localizar, nullptr);

    // From the employers' page: the employer of the PIS, then the worker's page.
    tela.Abas()->setCurrentIndex(1);
    ASSERT_EQ(tela.Pagina(1)->Linhas(), 2);
    resposta = QStringLiteral("PIS/PASEP-170.98765.43-9");
    localizar->click();
    EXPECT_EQ(pedidos.last(), QStringLiteral("INSCRICAO,RAZAO,PIS/PASEP"));
    ASSERT_EQ(tela.Abas()->currentIndex(), 2);
    EXPECT_TRUE(tela.Pagina(2)->Identificacao[1]->text().startsWith(QStringLiteral("BETA SERVICOS")));
    ASSERT_EQ(tela.Pagina(2)->Atual(), Linha(tela.Pagina(2), PisRecusado));

    // From the workers' page of BETA, a PIS of ALFA: the page moves to ALFA.
    resposta = QStringLiteral("PIS/PASEP-") + PisAceito;
    localizar->click();
    ASSERT_EQ(tela.Abas()->currentIndex(), 2);
    EXPECT_TRUE(tela.Pagina(2)->Identificacao[1]->text().startsWith(QStringLiteral("ALFA COMERCIO")));
    EXPECT_EQ(tela.Pagina(2)->Atual(), Linha(tela.Pagina(2), PisAceito));

    // A PIS nobody in the file has.
    roteiro->Mostradas.clear();
    resposta = QStringLiteral("PIS/PASEP-19012345671");
    localizar->click();
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("GR0092")});
}

}  // namespace
