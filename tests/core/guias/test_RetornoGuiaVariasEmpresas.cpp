// A processed-guides file of two employers, one of them with more links than
// one state update carries: the reader reads each employer's register once and
// moves the links in groups, so each link must still be judged by its own
// employer and every link waiting in state 2 must move, and only those.
#include <gtest/gtest.h>

#include "ApoioProgresso.h"
#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "GeradorFolha.h"
#include "RetornoTeste.h"
#include "base/unSistema.h"
#include "business/unApoioRegistro.h"
#include "files/guides/unArqRetornoGuia.h"

using namespace Movimento;

namespace {

constexpr int VinculosAlfa = 55;  // more than one update statement takes
constexpr int VinculosBeta = 3;

class RetornoVariasEmpresas : public ::testing::Test {
protected:
    RetornoVariasEmpresas() : dados(banco)
    {
        dados.Responsavel();
        dados.Empresa(Alfa, QStringLiteral("ALFA"));
        dados.Empresa(Beta, QStringLiteral("BETA"));
        RetornoTeste::ConformarAsRegras(banco);
        int n = 0;
        for (const auto& [empresa, quantos] : {std::pair{Alfa, VinculosAlfa}, std::pair{Beta, VinculosBeta}}) {
            for (int i = 0; i < quantos; ++i, ++n) {
                TVinculoTeste v;
                v.Chave.Inscricao = empresa;
                v.Chave.PIS = GeradorFolha::PIS(n);
                v.Nome = QStringLiteral("TRABALHADOR ") + GeradorFolha::Nome(n);
                dados.Vinculo(v);
            }
        }
        dados.Abertura();
        processadas = RetornoTeste::Responder(RetornoTeste::FecharPeloBanco(caixa.Componente()));
    }
    ~RetornoVariasEmpresas() override { Sistema::DataPagamentoRecolhimento = DataNula; }

    // Line numbers (1-based) of the worker records of an employer.
    QList<qint64> LinhasDosTrabalhadores(qint64 empresa) const
    {
        QList<qint64> linhas;
        const QString inscricao = QString::number(empresa).rightJustified(14, QLatin1Char('0'));
        for (int i = 0; i < processadas.size(); ++i)
            if (processadas[i].startsWith(QLatin1String("40")) && processadas[i].mid(3, 14) == inscricao)
                linhas << i + 1;
        return linhas;
    }
    QList<qint64> LinhasComAchado(int mensagem)
    {
        QList<qint64> linhas;
        auto d = banco.Conexao().OpenQuery(
            QStringLiteral("SELECT NU_LINHA_ERRO FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 5 "
                           "AND NU_MENSAGEM = %1 ORDER BY NU_LINHA_ERRO")
                .arg(mensagem));
        for (d->First(); !d->Eof(); d->Next())
            linhas << d->Field(0).AsInt64();
        return linhas;
    }
    qint64 EmEstado(int estado, qint64 empresa)
    {
        return banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE "
                                           "IC_ESTADO_MOVIMENTO = %1 AND NU_INSCRICAO = %2")
                                .arg(estado)
                                .arg(empresa));
    }

    BancoTeste banco;
    Dados dados;
    Caixa caixa;
    InterfaceInstalada interface;
    QStringList processadas;
};

// The domestic-employer rule reads the employer's FPAS from the register: each
// link is held to its own employer's, whichever comes first in the file.
TEST_F(RetornoVariasEmpresas, CadaVinculoJulgadoPelaSuaEmpresa)
{
    ASSERT_FALSE(processadas.isEmpty());
    for (const qint64 domestica : {Beta, Alfa}) {
        SCOPED_TRACE(domestica);
        banco.Exec(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET NU_INSS = CASE WHEN NU_INSCRICAO = %1 THEN 868 "
                                  "ELSE 515 END WHERE NU_INSCRICAO IN (%2, %3)")
                       .arg(domestica)
                       .arg(Alfa)
                       .arg(Beta));
        TArqRetornoGuia arquivo;
        arquivo.Linhas = processadas;
        EXPECT_FALSE(arquivo.Processar());
        EXPECT_EQ(LinhasComAchado(431), LinhasDosTrabalhadores(domestica));
        EXPECT_EQ(EmEstado(3, Alfa) + EmEstado(3, Beta), 0);
    }
}

TEST_F(RetornoVariasEmpresas, TodosOsVinculosAguardandoMudamDeEstado)
{
    ASSERT_FALSE(processadas.isEmpty());
    ASSERT_EQ(EmEstado(2, Alfa), VinculosAlfa);
    // One link went back to the movement meanwhile: the answer leaves it alone.
    banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1 WHERE NU_PIS = %1")
                   .arg(GeradorFolha::PIS(7)));

    TArqRetornoGuia arquivo;
    arquivo.Linhas = processadas;
    ASSERT_TRUE(arquivo.Processar()) << arquivo.CodigoMensagem.toStdString();
    EXPECT_EQ(arquivo.GuiasGravadas, 2);
    EXPECT_EQ(arquivo.VinculosAtualizados.size(), VinculosAlfa - 1 + VinculosBeta);
    EXPECT_EQ(EmEstado(3, Alfa), VinculosAlfa - 1);
    EXPECT_EQ(EmEstado(1, Alfa), 1);
    EXPECT_EQ(EmEstado(3, Beta), VinculosBeta);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG09_GUIA_INDIVIDUAL")), VinculosAlfa + VinculosBeta);

    // The same file again stores the guides once more and moves nothing.
    TArqRetornoGuia outra;
    outra.Linhas = processadas;
    ASSERT_TRUE(outra.Processar());
    EXPECT_TRUE(outra.VinculosAtualizados.isEmpty());
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG09_GUIA_INDIVIDUAL")), VinculosAlfa + VinculosBeta);
}

// Branches of one company carry one name: the employers are told apart by
// their registration, not by the name the clerk reads.
TEST_F(RetornoVariasEmpresas, FiliaisDeMesmoNomeContamComoEmpresasDistintas)
{
    ASSERT_FALSE(processadas.isEmpty());
    QStringList linhas = processadas;
    for (QString& linha : linhas)
        if (linha.startsWith(QLatin1String("10")))
            linha.replace(53, 40, QStringLiteral("PADARIA D OESTE LTDA").leftJustified(40, QLatin1Char(' ')));

    TArqRetornoGuia arquivo;
    arquivo.Linhas = linhas;
    ASSERT_TRUE(arquivo.Processar()) << arquivo.CodigoMensagem.toStdString();
    EXPECT_EQ(arquivo.GuiasGravadas, 2);
    EXPECT_EQ(arquivo.EmpresasGravadas.size(), 2);
    EXPECT_EQ(arquivo.EmpresasGravadas.value(0), QStringLiteral("PADARIA D OESTE LTDA"));
    // Named for the clerk as the tree names them: each with its registration.
    const QStringList nomes = arquivo.EmpresasComoNaArvore();
    ASSERT_EQ(nomes.size(), 2);
    EXPECT_NE(nomes.at(0), nomes.at(1));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(nomes.at(i), QStringLiteral("PADARIA D OESTE LTDA  (")
                                   + Registro::InscricaoLegivel(arquivo.InscricoesGravadas.at(i).first,
                                                                arquivo.InscricoesGravadas.at(i).second)
                                   + QLatin1Char(')'));
    EXPECT_TRUE(nomes.at(0).contains(QStringLiteral("CNPJ "))) << nomes.at(0).toStdString();
}

// Employers of different names keep their bare names.
TEST_F(RetornoVariasEmpresas, EmpresasDeNomesDiferentesSemInscricao)
{
    ASSERT_FALSE(processadas.isEmpty());
    TArqRetornoGuia arquivo;
    arquivo.Linhas = processadas;
    ASSERT_TRUE(arquivo.Processar()) << arquivo.CodigoMensagem.toStdString();
    EXPECT_EQ(arquivo.EmpresasComoNaArvore(), arquivo.EmpresasGravadas);
}

}  // namespace
