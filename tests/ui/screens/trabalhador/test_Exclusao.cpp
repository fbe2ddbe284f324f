// Deleting the link shown: the question, every table that belongs to the
// link, the worker left without links, the tree, and the roll-back of a
// deletion that fails half-way.

#include <QPushButton>

#include "FixtureTela.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "navigation/UnArvore.h"
#include "persistence/unSqlLiteral.h"

using namespace Fixture;

namespace {

QString Comando(const char* texto) { return QString::fromUtf8(texto); }

// Every table of a link, in the order the deletion clears them, and the worker.
const QStringList TabelasDoVinculo = {
    QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS"), QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO"),
    QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO"),  QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL"),
    QStringLiteral("SFGTBG22_EMPREGADO_CNSGTRA"),    QStringLiteral("SFGTBG30_REPOSICAO_VAGA"),
    QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO"),
};

}  // namespace

class ExclusaoTrabalhador : public TelaTrabalhador {
protected:
    // A link with a row in every table that belongs to it.
    void PrepararVinculoCompleto()
    {
        chave = IncluirArmazenado();
        const QString valores = QStringLiteral("%1, %2, %3, %4, %5")
                                    .arg(chave.TipoInscricao)
                                    .arg(chave.Inscricao)
                                    .arg(chave.PIS)
                                    .arg(chave.Categoria)
                                    .arg(Sql::Data(chave.Admissao));
        const QString colunas =
            QStringLiteral("NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO");
        banco.Exec(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (%1, NU_EMPREGADO_TIRVA, "
                                  "NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, VR_SALDO_RESCISORIO) "
                                  "VALUES (%2, 5, 0, 1, 10)")
                       .arg(colunas, valores));
        banco.Exec(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (%1, NU_COMPLEMENTO, AA_COMPETENCIA, "
                                  "MM_COMPETENCIA, VR_REMUNERACAO, VR_DEPOSITO) VALUES (%2, 1, 2015, 4, 1000, 80)")
                       .arg(colunas, valores));
        banco.Exec(QStringLiteral("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (%1, NU_TIPO_ALTERACAO, "
                                  "DE_CONTEUDO_ANTERIOR, IC_CONFIRMACAO, NU_EMPRESA_TIRVA_ALT_CADASTRAL, "
                                  "NU_EMPREGADO_TIRVA_ALT_CDSTL) VALUES (%2, 406, 'JOAO P', 'S', 77, 5)")
                       .arg(colunas, valores));
        banco.Exec(QStringLiteral("INSERT INTO SFGTBG22_EMPREGADO_CNSGTRA (%1, CO_INSTITUICAO_CNSGTRA, NU_CONTRATO, "
                                  "DT_NU_CONTRATO) VALUES (%2, '00001', 'CTR-1', '2020-01-02')")
                       .arg(colunas, valores));
        banco.Exec(QStringLiteral("INSERT INTO SFGTBG30_REPOSICAO_VAGA (%1, NU_REPOSICAO_VAGA, IC_VAGA_PNE) "
                                  "VALUES (%2, 1, 'N')")
                       .arg(colunas, valores));
        MontarArvore();
        ASSERT_TRUE(frame->CarregarVinculo(chave));
        hospede.Selecionado = EntradaDoVinculo(chave)->No;
    }

    QList<qint64> LinhasDoVinculo()
    {
        QList<qint64> linhas;
        for (const QString& tabela : TabelasDoVinculo)
            linhas << Linhas(tabela, chave);
        return linhas;
    }

    TChaveVinculo chave;
};

TEST_F(ExclusaoTrabalhador, ExclusaoConfirmadaApagaOVinculoOTrabalhadorEONo)
{
    PrepararVinculoCompleto();
    ASSERT_EQ(LinhasDoVinculo(), QList<qint64>({1, 1, 1, 1, 1, 1, 1}));
    const int noEmpresa = NoEmpresa(Cnpj);

    roteiro->Respostas.enqueue(TBotao::Sim);
    Clicar(frame->BotaoExcluir());

    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400036"), QStringLiteral("400068")}));
    EXPECT_EQ(LinhasDoVinculo(), QList<qint64>({0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Numero(Comando("SELECT COUNT(*) FROM SFGTBG03_EMPREGADO WHERE NU_PIS = 12034567899")), 0)
        << "a worker without links goes too";
    EXPECT_EQ(EntradaDoVinculo(chave), nullptr);
    ASSERT_NE(Arvore().EntradaDoNo(noEmpresa), nullptr);
    EXPECT_EQ(Arvore().EntradaDoNo(noEmpresa)->Icone, IconeArvore::Empresa);
    EXPECT_GT(hospede.SelecaoMostrada, 0);
    EXPECT_TRUE(hospede.Liberado);
    EXPECT_FALSE(frame->VinculoCarregado());
    EXPECT_FALSE(frame->BotaoAlterar()->isEnabled()) << "nothing is left to alter";
}

TEST_F(ExclusaoTrabalhador, TrabalhadorComOutroVinculoFicaComEle)
{
    PrepararVinculoCompleto();
    // The same worker at the household.
    frame->IniciarInclusao(2, CeiDomestico);
    PreencherValido();
    Escolher(frame->cbCategoria, QStringLiteral("06"));
    Escolher(frame->cbTipoAviso, QStringLiteral("1"));
    frame->cbMovimentacao->SelecionarTexto(QStringLiteral("I4"));
    roteiro->Respostas.enqueue(TBotao::Sim);
    Clicar(frame->BotaoSalvar());
    ASSERT_EQ(Codigos(), QStringList({QStringLiteral("400146"), QStringLiteral("400078")}));
    const TChaveVinculo domestico{2, CeiDomestico, Pis1.toLongLong(), 6, Dia(2010, 3, 1)};

    ASSERT_TRUE(frame->CarregarVinculo(chave));
    roteiro->Respostas.enqueue(TBotao::Sim);
    Clicar(frame->BotaoExcluir());

    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400036"), QStringLiteral("400068")}));
    EXPECT_EQ(Numero(Comando("SELECT COUNT(*) FROM SFGTBG03_EMPREGADO WHERE NU_PIS = 12034567899")), 1);
    EXPECT_EQ(Linhas(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO"), domestico), 1);
    EXPECT_EQ(EntradaDoVinculo(chave), nullptr);
    EXPECT_NE(EntradaDoVinculo(domestico), nullptr);
}

TEST_F(ExclusaoTrabalhador, ExclusaoRecusadaNadaApaga)
{
    PrepararVinculoCompleto();
    roteiro->Respostas.enqueue(TBotao::Nao);
    Clicar(frame->BotaoExcluir());

    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400036")}));
    EXPECT_EQ(roteiro->Mostradas.last().Padrao, TBotao::Nao) << "a deletion is not the default answer";
    EXPECT_EQ(LinhasDoVinculo(), QList<qint64>({1, 1, 1, 1, 1, 1, 1}));
    EXPECT_NE(EntradaDoVinculo(chave), nullptr);
    EXPECT_TRUE(frame->VinculoCarregado());
}

TEST_F(ExclusaoTrabalhador, FalhaNoMeioDaExclusaoDesfazTudo)
{
    PrepararVinculoCompleto();
    // The link row is the last one deleted: everything before it must come back.
    banco.ProvocarFalha(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO"), QStringLiteral("DELETE"));
    roteiro->Respostas.enqueue(TBotao::Sim);
    Clicar(frame->BotaoExcluir());

    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("400036"), QStringLiteral("400144")}));
    EXPECT_EQ(LinhasDoVinculo(), QList<qint64>({1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(Numero(Comando("SELECT COUNT(*) FROM SFGTBG03_EMPREGADO WHERE NU_PIS = 12034567899")), 1);
    EXPECT_FALSE(banco.Conexao().InTransaction());
    EXPECT_NE(EntradaDoVinculo(chave), nullptr);
    EXPECT_TRUE(frame->VinculoCarregado());
    EXPECT_EQ(frame->edNome->text(), QStringLiteral("JOAO PEREIRA"));
    EXPECT_TRUE(hospede.Liberado);
}
