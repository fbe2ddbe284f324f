// Codes made of digits (CPF, CEP, CTPS and series, education grade, bank,
// agency, account, area code, telephone, CNAE, CBO) keep their leading zeros
// and their width on the whole road: the payroll reader takes them as the file
// gives them, the register gives them back in that form and its rules accept
// them, the termination file writes them, the bank's answer carries them, and
// the processed-guides reader accepts and stores them. One in ten CPFs and
// every São Paulo CEP start with 0.
#include <gtest/gtest.h>

#include <functional>

#include "ApoioProgresso.h"
#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "GeradorFolha.h"
#include "RetornoTeste.h"
#include "base/unSistema.h"
#include "files/guides/unArqRetornoGuia.h"
#include "files/guides/unGuiaEmpresa.h"
#include "files/guides/unGuiaTrabalhador.h"
#include "files/payroll/UnArqFolha.h"
#include "registry/unEmpresa.h"
#include "registry/unTResponsavel.h"
#include "registry/unTrabalhador.h"
#include "registry/unVinculo.h"
#include "standin/unRespostaRescisorio.h"
#include "standin/unRespostasBanco.h"

using namespace GeradorFolha;

namespace {

QString Trocar(QString linha, int posicao, const QString& valor)
{
    return linha.replace(posicao - 1, valor.size(), valor);
}

// Every code of the register starting with 0, at its width in the payroll file.
struct TCodigos {
    QString CepResponsavel = QStringLiteral("01188251");
    QString TelefoneResponsavel = QStringLiteral("001101234567");  // area code 0011, number 01234567
    QString CepEmpresa = QStringLiteral("01310100");
    QString TelefoneEmpresa = QStringLiteral("001102345678");
    QString CNAE = QStringLiteral("0111301");
    QString CPF = QStringLiteral("03604543568");
    QString CTPS = QStringLiteral("0012345");
    QString Serie = QStringLiteral("00123");
    QString Grau = QStringLiteral("01");
    QString CBO = QStringLiteral("000101");
    QString Banco = QStringLiteral("001");
    QString Agencia = QStringLiteral("0123");
    QString Conta = QStringLiteral("0000012345678");
};

TDadosVinculo VinculoComZeros(int n, const QString& cpf)
{
    TDadosVinculo v = VinculoParaFechamento(n);
    v.CPF = cpf;
    return v;
}

QStringList FolhaComZeros(const TCodigos& c, const TDadosEmpresa& empresa, const QList<TDadosVinculo>& vinculos)
{
    QStringList linhas = ArquivoParaFechamento(empresa, vinculos);
    linhas[0] = Trocar(Trocar(linhas[0], 190, c.CepResponsavel), 220, c.TelefoneResponsavel);
    linhas[1] = Trocar(Trocar(linhas[1], 164, c.CepEmpresa), 194, c.TelefoneEmpresa);
    for (int i = 2; i < linhas.size() - 1; ++i) {
        for (const auto& [posicao, valor] : {std::pair{124, c.CTPS}, std::pair{131, c.Serie}, std::pair{137, c.Grau},
                                             std::pair{149, c.CBO}, std::pair{286, c.Banco},
                                             std::pair{289, c.Agencia}, std::pair{293, c.Conta}})
            linhas[i] = Trocar(linhas[i], posicao, valor);
    }
    return linhas;
}

class CodigosComZeros : public ::testing::Test {
protected:
    CodigosComZeros()
    {
        CarregarEdicaoFechamento(banco.Conexao());
        empresa.CNAE = codigos.CNAE;
    }
    ~CodigosComZeros() override
    {
        Sistema::DataPagamentoRecolhimento = DataNula;
        Sistema::DataEdital = DataNula;
    }

    bool ImportarFolha(const QStringList& linhas)
    {
        EXPECT_TRUE(Gravar(pasta.filePath(QStringLiteral("RUVO.re")), linhas));
        TArqFolha folha;
        folha.NomeArquivo = pasta.filePath(QStringLiteral("RUVO.re"));
        return folha.Processar();
    }
    QStringList Achados(int tipo)
    {
        QStringList achados;
        auto d = banco.Conexao().OpenQuery(QStringLiteral("SELECT NU_MENSAGEM, DE_CONTEUDO_CAMPO FROM "
                                                          "SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = %1")
                                               .arg(tipo));
        for (d->First(); !d->Eof(); d->Next())
            achados << QString::number(d->Field(0).AsInteger()) + QLatin1Char(' ') + d->Field(1).AsString().trimmed();
        return achados;
    }

    BancoTeste banco;
    QTemporaryDir pasta;
    TCodigos codigos;
    TDadosEmpresa empresa = EmpresaNumero(1);
};

// The payroll reader and the register, field by field: a file whose codes all
// start with 0 imports without a finding, and each code comes back from the
// register as the file wrote it and passes its rule there again.
TEST_F(CodigosComZeros, FolhaEOCadastroGuardamOsZerosDeCadaCampo)
{
    const TDadosVinculo vinculo = VinculoComZeros(1, codigos.CPF);
    ASSERT_TRUE(ImportarFolha(FolhaComZeros(codigos, empresa, {vinculo}))) << Achados(1).join('|').toStdString();

    TResponsavel responsavel;
    responsavel.CarregarResponsavel();
    TEmpresa registrada;
    ASSERT_TRUE(registrada.AbrirPorChave(empresa.Tipo, empresa.Inscricao));
    TTrabalhador trabalhador;
    ASSERT_TRUE(trabalhador.CarregarPorVinculo(
        {empresa.Tipo, empresa.Inscricao, vinculo.PIS, 1, Datas::DeQDate(vinculo.Admissao)}));
    TVinculo& v = trabalhador.Vinculo();
    ASSERT_TRUE(v.CarregarPorChave({empresa.Tipo, empresa.Inscricao, vinculo.PIS, 1, Datas::DeQDate(vinculo.Admissao)}));

    struct TCaso {
        const char* Campo;
        QString Lido;
        QString Esperado;
        std::function<bool()> Regra;
    };
    const TCaso casos[] = {
        {"CEP do responsável", responsavel.ObterEndereco().CEP, codigos.CepResponsavel,
         [&] { return responsavel.ObterEndereco().ValidarCEP(); }},
        {"DDD do responsável", responsavel.DDD, codigos.TelefoneResponsavel.left(4),
         [&] { return responsavel.ValidarDDD(); }},
        {"telefone do responsável", responsavel.Telefone, codigos.TelefoneResponsavel.mid(4),
         [&] { return responsavel.ValidarTelefone(); }},
        {"CEP da empresa", registrada.ObterEndereco().CEP, codigos.CepEmpresa,
         [&] { return registrada.ObterEndereco().ValidarCEP(); }},
        {"telefone da empresa", registrada.Telefone, codigos.TelefoneEmpresa.mid(4),
         [&] { return registrada.ValidarTelefone(); }},
        {"CNAE", registrada.CNAE, codigos.CNAE, [&] { return registrada.ValidarCNAE(); }},
        {"CPF", trabalhador.CPF, codigos.CPF, [&] { return trabalhador.ValidarCPF(); }},
        {"CTPS", trabalhador.CTPS, codigos.CTPS, [&] { return trabalhador.ValidarCTPS(1, true); }},
        {"série da CTPS", trabalhador.SerieCTPS, codigos.Serie, [&] { return trabalhador.ValidarSerieCTPS(1, true); }},
        {"grau de instrução", trabalhador.GrauInstrucao, codigos.Grau,
         [&] { return trabalhador.ValidarGrauInstrucao(); }},
        {"CBO", v.CBO, codigos.CBO, [&] { return v.ValidarCBO(); }},
        {"banco", v.Banco, codigos.Banco, [&] { return v.ValidarBanco(); }},
        {"agência", v.Agencia, codigos.Agencia, [&] { return v.ValidarAgencia(); }},
        {"conta", v.Conta, codigos.Conta, [&] { return v.ValidarConta(); }},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Campo);
        EXPECT_EQ(c.Lido, c.Esperado);
        EXPECT_TRUE(c.Regra());
    }
}

// The whole road on such a register: payroll import, the closing through the
// stand-in, the bank's answer (its agency 00123 starts with 0 too), and the
// processed-guides import, which accepts every code and moves every link to
// state 3. The stored guides give the codes back at their width.
TEST_F(CodigosComZeros, IdaEVoltaPeloBancoTerminaComTodosOsVinculosEmEstado3)
{
    Movimento::Caixa caixa;
    InterfaceInstalada interface;
    const QList<TDadosVinculo> vinculos{VinculoComZeros(1, codigos.CPF),
                                        VinculoComZeros(2, QStringLiteral("01234567890")),
                                        VinculoComZeros(3, QStringLiteral("00123456797"))};
    ASSERT_TRUE(ImportarFolha(FolhaComZeros(codigos, empresa, vinculos))) << Achados(1).join('|').toStdString();
    ASSERT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG01_ABERTURA_RECOLHIMENTO "
                                          "WHERE DT_PAGAMENTO = '2015-03-06'")),
              1);
    banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1"));

    const QStringList enviadas = RetornoTeste::FecharPeloBanco(caixa.Componente());
    ASSERT_EQ(enviadas.size(), 2 + 2 * vinculos.size() + 2) << CodigosMostrados(*interface).join(',').toStdString();
    // The termination file writes each code as the register holds it.
    const QString trabalhador = enviadas[2];
    EXPECT_EQ(trabalhador.mid(124, 7), codigos.CTPS);
    EXPECT_EQ(trabalhador.mid(131, 5), codigos.Serie);
    EXPECT_EQ(trabalhador.mid(178, 2), codigos.Grau);
    EXPECT_EQ(trabalhador.mid(230, 11), codigos.CPF);
    EXPECT_EQ(trabalhador.mid(241, 3), codigos.Banco);
    EXPECT_EQ(trabalhador.mid(244, 4), codigos.Agencia);
    EXPECT_EQ(trabalhador.mid(248, 13), codigos.Conta);
    EXPECT_EQ(enviadas[1].mid(163, 8), codigos.CepEmpresa);
    EXPECT_EQ(enviadas[1].mid(193, 12), codigos.TelefoneEmpresa);
    EXPECT_EQ(enviadas[1].mid(209, 7), codigos.CNAE);
    EXPECT_EQ(enviadas[0].mid(195, 8), codigos.CepResponsavel);

    TOpcoesResposta opcoes;
    opcoes.Banco = QStringLiteral("001");
    opcoes.Agencia = QStringLiteral("00123");
    const RespostaRescisorio::TResultado resposta = RespostaRescisorio::Responder(enviadas, opcoes, QDate(2015, 3, 9));
    ASSERT_TRUE(resposta.Aceito);
    TArqRetornoGuia retorno;
    retorno.Linhas = resposta.Linhas;
    ASSERT_TRUE(retorno.Processar()) << Achados(5).join('|').toStdString();
    EXPECT_TRUE(Achados(5).isEmpty());
    EXPECT_EQ(RetornoTeste::VinculosEmEstado(banco, 3), vinculos.size());
    EXPECT_EQ(RetornoTeste::VinculosEmEstado(banco, 2), 0);

    TGuiaEmpresa guia;
    guia.CO_BARRAS = banco.Texto(QStringLiteral("SELECT CO_BARRAS FROM SFGTBG08_GUIA_TOTALIZADORA")).trimmed();
    ASSERT_TRUE(guia.LocalizarPorCodigo());
    EXPECT_EQ(guia.NU_BANCO, opcoes.Banco);
    EXPECT_EQ(guia.NU_AGENCIA, opcoes.Agencia);
    EXPECT_EQ(guia.Empresa().ObterEndereco().CEP, codigos.CepEmpresa);
    EXPECT_EQ(guia.Empresa().CNAE, codigos.CNAE);
    EXPECT_EQ(guia.Empresa().DDD + guia.Empresa().Telefone, codigos.TelefoneEmpresa);
}

}  // namespace
