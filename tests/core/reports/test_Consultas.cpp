// What the consultation windows delete, checked in the database.
#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "CadastroTeste.h"
#include "GuiasTeste.h"
#include "ImpressaoQt.h"
#include "reports/unConsultas.h"

namespace {

using namespace Inscricoes;

class Consultas : public ::testing::Test {
protected:
    Consultas() : m_cadastro(m_banco)
    {
        m_cadastro.Empresa(1, Escritorio, QStringLiteral("ESCRITORIO"), QStringLiteral("R"));
        m_cadastro.Empresa(1, Alfa, QStringLiteral("ALFA"), QStringLiteral("E"));
        for (qint64 pis : {12034567899LL, 17098765439LL})
            m_cadastro.Empregado(pis, QStringLiteral("TRABALHADOR"));
        m_um = {1, Alfa, 12034567899, 1, QStringLiteral("2020-01-02")};
        m_dois = {1, Alfa, 17098765439, 1, QStringLiteral("2020-01-02")};
    }

    int Estado(const ChaveVinculo& v)
    {
        return static_cast<int>(m_banco.Numero(QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM "
                                                              "SFGTBG04_VINCULO_EMPREGATICIO WHERE ")
                                               + v.Condicao()));
    }

    QString GuiaPaga(const QString& livre, qint64 pis)
    {
        GuiasTeste::TDetalhe d;
        d.PIS = pis;
        d.Nome = QStringLiteral("TRABALHADOR");
        d.Deposito = 10;
        return GuiasTeste::GuiaPaga(m_banco.Conexao(), livre, 1, Alfa, QStringLiteral("ALFA"), d);
    }

    BancoTeste m_banco;
    Cadastro m_cadastro;
    ChaveVinculo m_um;
    ChaveVinculo m_dois;
};

TEST_F(Consultas, ExcluirAUltimaGuiaPagaDevolveOVinculoAoEstadoFechado)
{
    m_cadastro.Vinculo(m_um, 3);
    m_cadastro.Vinculo(m_dois, 3);
    const QString guiaUm = GuiaPaga(QStringLiteral("1"), m_um.PIS);
    GuiaPaga(QStringLiteral("2"), m_dois.PIS);
    ASSERT_EQ(ConsultaGuias::Guias(ConsultaGuias::TModo::Processadas)->RecordCount(), 2);
    ASSERT_EQ(ConsultaGuias::Guias(ConsultaGuias::TModo::Informativas)->RecordCount(), 0);
    EXPECT_DOUBLE_EQ(ConsultaGuias::Guias(ConsultaGuias::TModo::Todas, m_um.PIS)->FieldByName(QStringLiteral("VALOR_TOTAL")).AsFloat(), 40);

    QList<TChaveVinculo> devolvidos;
    ASSERT_TRUE(ConsultaGuias::Excluir({{guiaUm, 1, Alfa}}, &devolvidos));
    EXPECT_EQ(devolvidos.size(), 1);
    EXPECT_EQ(Estado(m_um), 2);
    EXPECT_EQ(Estado(m_dois), 3);  // still has its paid guide
    EXPECT_EQ(m_cadastro.Contar(QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL")), 1);
    EXPECT_EQ(m_cadastro.Contar(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA")), 1);
}

TEST_F(Consultas, ExclusaoDeGuiaQueFalhaNaoDeixaNadaPelaMetade)
{
    m_cadastro.Vinculo(m_um, 3);
    const QString guia = GuiaPaga(QStringLiteral("1"), m_um.PIS);
    m_banco.ProvocarFalha(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA"), QStringLiteral("DELETE"));
    EXPECT_FALSE(ConsultaGuias::Excluir({{guia, 1, Alfa}}));
    EXPECT_EQ(m_cadastro.Contar(QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL")), 1);
    EXPECT_EQ(Estado(m_um), 3);
}

TEST_F(Consultas, ContaExcluidaPelaChaveInteiraNuncaSoPeloNumero)
{
    m_cadastro.Vinculo(m_um, 1);
    m_cadastro.Vinculo(m_dois, 0);
    // The same bank account number on two links.
    m_cadastro.Conta(m_um, 555, QStringLiteral("UM"));
    m_cadastro.Conta(m_dois, 555, QStringLiteral("DOIS"));
    bool fechado = true;
    ASSERT_TRUE(ConsultaSaldo::ExcluirConta({1, Alfa, m_um.PIS, 1, Datas::Codificar(2020, 1, 2)}, 555, 2, &fechado));
    EXPECT_FALSE(fechado);
    EXPECT_EQ(m_cadastro.Contar(QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS")), 1);
    EXPECT_EQ(m_cadastro.Contar(QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS"), QStringLiteral("NO_EMPREGADO = 'DOIS'")), 1);
}

TEST_F(Consultas, SaldoDeVinculoFechadoNaoEExcluido)
{
    m_cadastro.Vinculo(m_um, 2);
    m_cadastro.Vinculo(m_dois, 0);
    m_cadastro.Conta(m_um, 1, QStringLiteral("UM"));
    m_cadastro.Conta(m_dois, 2, QStringLiteral("DOIS"));
    bool fechado = false;
    EXPECT_FALSE(ConsultaSaldo::ExcluirConta({1, Alfa, m_um.PIS, 1, Datas::Codificar(2020, 1, 2)}, 1, 2, &fechado));
    EXPECT_TRUE(fechado);
    double resto = 0;
    EXPECT_EQ(ConsultaSaldo::ExcluirEmpresa(1, Alfa, &resto), ConsultaSaldo::TResultadoExclusao::ExcluidoEmParte);
    EXPECT_DOUBLE_EQ(resto, 100);
    EXPECT_EQ(m_cadastro.Contar(QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS")), 1);
    m_banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0"));
    EXPECT_EQ(ConsultaSaldo::ExcluirEmpresa(1, Alfa), ConsultaSaldo::TResultadoExclusao::Excluido);
    EXPECT_EQ(m_cadastro.Contar(QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS")), 0);
}

TEST_F(Consultas, ArquivosDeChaveExcluidosComSuasLinhas)
{
    for (int arquivo : {1, 2}) {
        m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG19_RESPONSAVEL_HMLGO (NU_IDENTIFICADOR_ARQUIVO, IC_ESTADO_HMLGO) "
                                    "VALUES (%1, '1')").arg(arquivo));
        for (int linha : {2, 3})
            m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG20_EMPRESA_HMLGO (NU_IDENTIFICADOR_ARQUIVO, "
                                        "NU_LINHA_ARQUIVO_EMPRESA) VALUES (%1, %2)").arg(arquivo).arg(linha));
        m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG21_EMPREGADO_HMLGO (NU_IDENTIFICADOR_ARQUIVO, "
                                    "NU_LINHA_ARQUIVO_EMPRESA, NU_LINHA_ARQUIVO_EMPREGADO) VALUES (%1, 2, 3)").arg(arquivo));
    }
    EXPECT_EQ(ConsultaChave::Arquivos()->RecordCount(), 2);
    ASSERT_TRUE(ConsultaChave::ExcluirEmpresas(1, {2}));
    EXPECT_EQ(ConsultaChave::Empresas(1)->RecordCount(), 1);
    EXPECT_EQ(ConsultaChave::Trabalhadores(1, 2)->RecordCount(), 0);
    ASSERT_TRUE(ConsultaChave::ExcluirArquivos({2}));
    EXPECT_EQ(m_cadastro.Contar(QStringLiteral("SFGTBG21_EMPREGADO_HMLGO")), 0);
    EXPECT_EQ(m_cadastro.Contar(QStringLiteral("SFGTBG19_RESPONSAVEL_HMLGO")), 1);
}

}  // namespace
