// Link loading, deletion, the rescission-balance refresh and the validation run.
#include <gtest/gtest.h>

#include <QMap>

#include "FixtureVinculo.h"
#include "base/unSistema.h"
#include "business/UnInconsistencia.h"

using namespace Fixture;

namespace {

// Rows per table of one worker: what a deletion must clear, or leave alone.
QMap<QString, qint64> Retrato(BancoTeste& banco, const QString& pis)
{
    QMap<QString, qint64> linhas;
    for (const char* tabela : TabelasDoVinculo)
        linhas.insert(QString::fromLatin1(tabela), Linhas(banco, QString::fromLatin1(tabela), pis));
    return linhas;
}

TChaveVinculo IncluirNaObra(const QString& pis)
{
    TTrabalhador t;
    PreencherValido(t, pis);
    t.Vinculo().TipoInscricao = 2;
    t.Vinculo().Inscricao = CeiObra;
    t.Incluir();
    return t.Vinculo().Chave();
}

QString Estado(BancoTeste& banco, const TChaveVinculo& chave)
{
    return banco.Texto(QStringLiteral("SELECT IC_VALIDACAO_VINCULO || CAST(IC_ESTADO_MOVIMENTO AS VARCHAR(2)) "
                                      "FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ")
                       + chave.Condicao());
}

void DefinirEstado(BancoTeste& banco, const TChaveVinculo& chave, int estado)
{
    banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = %1 WHERE ").arg(estado)
               + chave.Condicao());
}

}  // namespace

// ---- Loading -----------------------------------------------------------------------

TEST(TVinculoCarga, ParticipantesComFiltrosOpcionaisEValoresAvulsos)
{
    BancoTeste banco;
    PrepararBanco(banco);
    const TChaveVinculo a = IncluirValido(Pis1);
    const TChaveVinculo b = IncluirValido(Pis2);
    const TChaveVinculo c = IncluirNaObra(Pis3);
    IncluirValido(Pis3);  // outside the movement
    DefinirEstado(banco, a, 1);
    DefinirEstado(banco, b, 1);
    DefinirEstado(banco, c, 1);

    TVinculo v;
    ASSERT_TRUE(v.CarregarParticipantes());
    EXPECT_EQ(v.QuantidadeRegistros(), 3);
    // Ordered by employer type, number, PIS...
    EXPECT_EQ(v.Chave(), a);
    v.Proximo();
    EXPECT_EQ(v.Chave(), b);
    v.Proximo();
    EXPECT_EQ(v.Chave(), c);

    TFiltroVinculo filtro;
    filtro.TipoInscricao = 1;
    filtro.Inscricao = Cnpj;
    ASSERT_TRUE(v.CarregarParticipantes(filtro));
    EXPECT_EQ(v.QuantidadeRegistros(), 2);
    filtro.PIS = Pis2.toLongLong();
    filtro.Categoria = 1;
    filtro.Admissao = Dia(2010, 3, 1);
    ASSERT_TRUE(v.CarregarParticipantes(filtro));
    EXPECT_EQ(v.QuantidadeRegistros(), 1);
    EXPECT_EQ(v.Chave(), b);
    filtro.Admissao = Dia(2010, 3, 2);
    EXPECT_FALSE(v.CarregarParticipantes(filtro));

    ASSERT_TRUE(v.CarregarTodos());
    EXPECT_EQ(v.QuantidadeRegistros(), 4);

    EXPECT_EQ(TVinculo::CodigoMovimentacaoDe(a), QStringLiteral("I1"));
    banco.Exec(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_DISSIDIO = 321.09 WHERE ") + a.Condicao());
    EXPECT_DOUBLE_EQ(TVinculo::ValorDissidioDe(a), 321.09);
}

TEST(TVinculoCarga, VinculoSemMovimentoValidoAindaECarregado)
{
    BancoTeste banco;
    PrepararBanco(banco);
    const TChaveVinculo chave = IncluirValido();
    banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET CO_MOVIMENTACAO = NULL WHERE ") + chave.Condicao());
    TVinculo v;
    ASSERT_TRUE(v.CarregarPorChave(chave));
    EXPECT_TRUE(v.CodigoMovimentacao.isEmpty());
    EXPECT_TRUE(v.DescricaoMovimentacao.isEmpty());
}

// ---- Deleting ----------------------------------------------------------------------

TEST(TVinculoExclusao, UltimoVinculoLevaOTrabalhadorEDeixaOsOutrosIntactos)
{
    BancoTeste banco;
    PrepararBanco(banco);
    const TChaveVinculo primeiro = IncluirValido(Pis1);
    const TChaveVinculo segundo = IncluirNaObra(Pis1);
    const TChaveVinculo vizinho = IncluirValido(Pis2);
    PreencherTabelasDoVinculo(banco, primeiro);
    PreencherTabelasDoVinculo(banco, segundo);
    PreencherTabelasDoVinculo(banco, vizinho);
    const QMap<QString, qint64> vizinhoAntes = Retrato(banco, Pis2);

    TVinculo v;
    ASSERT_TRUE(v.CarregarPorChave(primeiro));
    v.Excluir();
    EXPECT_TRUE(v.CodigoMensagem.isEmpty());
    for (const char* tabela : TabelasDoVinculo) {
        SCOPED_TRACE(tabela);
        const QString nome = QString::fromLatin1(tabela);
        if (nome != QLatin1String("SFGTBG03_EMPREGADO")) {
            EXPECT_EQ(Linhas(banco, nome, primeiro), 0);
        }
    }
    // The worker still has a link: it stays, and so does that link.
    EXPECT_EQ(Linhas(banco, QStringLiteral("SFGTBG03_EMPREGADO"), Pis1), 1);
    EXPECT_EQ(Linhas(banco, QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO"), segundo), 1);
    EXPECT_EQ(Linhas(banco, QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS"), segundo), 1);

    ASSERT_TRUE(v.CarregarPorChave(segundo));
    v.Excluir();
    const QMap<QString, qint64> depois = Retrato(banco, Pis1);
    for (auto it = depois.cbegin(); it != depois.cend(); ++it)
        EXPECT_EQ(it.value(), 0) << it.key().toStdString();
    EXPECT_EQ(Retrato(banco, Pis2), vizinhoAntes);
}

TEST(TVinculoExclusao, FalhaNoMeioNaoMudaNenhumaTabela)
{
    BancoTeste banco;
    PrepararBanco(banco);
    const TChaveVinculo chave = IncluirValido(Pis1);
    PreencherTabelasDoVinculo(banco, chave);
    const QMap<QString, qint64> antes = Retrato(banco, Pis1);
    for (auto it = antes.cbegin(); it != antes.cend(); ++it)
        ASSERT_EQ(it.value(), 1) << it.key().toStdString();

    // Accounts, complements, termination information and changes go first;
    // the loans fail after them.
    banco.ProvocarFalha(QStringLiteral("SFGTBG22_EMPREGADO_CNSGTRA"), QStringLiteral("DELETE"));
    TVinculo v(&banco.Conexao());
    ASSERT_TRUE(v.CarregarPorChave(chave));
    EXPECT_THROW(v.Excluir(), EErro);
    EXPECT_EQ(v.CodigoMensagem, QStringLiteral("0144"));
    EXPECT_FALSE(banco.Conexao().InTransaction());
    EXPECT_EQ(Retrato(banco, Pis1), antes);
}

TEST(TVinculoExclusao, FalhaDentroDaTransacaoDoChamadorFicaParaEleDesfazer)
{
    BancoTeste banco;
    PrepararBanco(banco);
    const TChaveVinculo chave = IncluirValido(Pis1);
    PreencherTabelasDoVinculo(banco, chave);
    const QMap<QString, qint64> antes = Retrato(banco, Pis1);
    banco.ProvocarFalha(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO"), QStringLiteral("DELETE"));
    banco.Conexao().StartTransaction();
    TVinculo v(&banco.Conexao());
    ASSERT_TRUE(v.CarregarPorChave(chave));
    EXPECT_THROW(v.Excluir(), EErro);
    // The caller's transaction is still open: it decides.
    ASSERT_TRUE(banco.Conexao().InTransaction());
    banco.Conexao().Rollback();
    EXPECT_EQ(Retrato(banco, Pis1), antes);
}

TEST(TVinculoExclusao, TodosOsVinculosDaEmpresa)
{
    BancoTeste banco;
    PrepararBanco(banco);
    const TChaveVinculo soNaEmpresa = IncluirValido(Pis1);
    const TChaveVinculo nasDuas = IncluirValido(Pis2);
    const TChaveVinculo naObra = IncluirNaObra(Pis2);
    PreencherTabelasDoVinculo(banco, soNaEmpresa);
    PreencherTabelasDoVinculo(banco, nasDuas);
    PreencherTabelasDoVinculo(banco, naObra);

    TVinculo::ExcluirVinculosEmpresa(1, Cnpj);
    for (auto [tabela, linhas] : Retrato(banco, Pis1).asKeyValueRange())
        EXPECT_EQ(linhas, 0) << tabela.toStdString();
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE NU_INSCRICAO = %1")
                               .arg(Cnpj)),
              0);
    // The worker with a link elsewhere keeps it.
    EXPECT_EQ(Linhas(banco, QStringLiteral("SFGTBG03_EMPREGADO"), Pis2), 1);
    for (const char* tabela : TabelasDoVinculo) {
        if (QString::fromLatin1(tabela) != QLatin1String("SFGTBG03_EMPREGADO")) {
            EXPECT_EQ(Linhas(banco, QString::fromLatin1(tabela), naObra), 1) << tabela;
        }
    }
}

// ---- Rescission balance --------------------------------------------------------------

namespace {

void InserirConta(BancoTeste& banco, const TChaveVinculo& chave, qint64 conta, int situacaoConta, int situacaoPis,
                  const char* saldo)
{
    banco.Exec(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                              "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_TIRVA, NU_SITUACAO_CONTA_EMPREGADO, "
                              "NU_SITUACAO_PIS, VR_SALDO_RESCISORIO) SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                              "NU_CATEGORIA, DT_ADMISSAO_VINCULO, %1, %2, %3, %4 FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ")
                   .arg(conta)
                   .arg(situacaoConta)
                   .arg(situacaoPis)
                   .arg(QString::fromLatin1(saldo))
               + chave.Condicao());
}

QString Saldo(BancoTeste& banco, const TChaveVinculo& chave)
{
    return banco.Texto(QStringLiteral("SELECT CAST(VR_SALDO_RESCISORIO AS NUMERIC(18,2)) || ' ' || "
                                      "IC_ORIGEM_SALDO_RESCISORIO || ' ' || COALESCE(VR_JAM_SALDO_RESCISORIO, -1) "
                                      "FROM SFGTBG06_INFORMACAO_RESCISAO WHERE ")
                       + chave.Condicao());
}

void ComJuros(BancoTeste& banco)
{
    banco.Exec(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_JAM_SALDO_RESCISORIO = 9.99"));
}

}  // namespace

TEST(TVinculoSaldo, UmVinculoSomaContasComPisNaSituacao1)
{
    BancoTeste banco;
    PrepararBanco(banco);
    const TChaveVinculo chave = IncluirValido(Pis1);
    const TChaveVinculo soPis2 = IncluirValido(Pis2);
    // Account number 0 (the bank had none) is a real key value.
    InserirConta(banco, chave, 0, 0, 1, "100.50");
    InserirConta(banco, chave, 77, 0, 2, "50.00");
    InserirConta(banco, soPis2, 78, 0, 2, "50.00");
    ComJuros(banco);

    TVinculo v;
    ASSERT_TRUE(v.CarregarPorChave(chave));
    v.AtualizarSaldoRescisorio();
    EXPECT_EQ(Saldo(banco, chave), QStringLiteral("100.50 C 0.00"));

    // Origin 'C' as soon as the link has a balance, while only PIS situation 1 counts.
    ASSERT_TRUE(v.CarregarPorChave(soPis2));
    v.AtualizarSaldoRescisorio();
    EXPECT_EQ(Saldo(banco, soPis2), QStringLiteral("0.00 C 0.00"));
}

TEST(TVinculoSaldo, TodosOsVinculosPoupaSaldoDigitadoEVinculosFechados)
{
    BancoTeste banco;
    PrepararBanco(banco);
    const TChaveVinculo comContas = IncluirValido(Pis1);
    const TChaveVinculo digitado = IncluirValido(Pis2);
    const TChaveVinculo fechado = IncluirValido(Pis3);
    const TChaveVinculo participando = IncluirNaObra(Pis1);
    const TChaveVinculo soSituacao3 = IncluirNaObra(Pis2);
    const TChaveVinculo zerado = IncluirNaObra(Pis3);
    InserirConta(banco, comContas, 1, 0, 1, "100.25");
    InserirConta(banco, comContas, 2, 0, 2, "0.75");
    InserirConta(banco, fechado, 3, 0, 1, "500.00");
    DefinirEstado(banco, fechado, 2);
    InserirConta(banco, participando, 0, 0, 1, "42.00");
    DefinirEstado(banco, participando, 1);
    InserirConta(banco, soSituacao3, 4, 3, 0, "0");
    InserirConta(banco, zerado, 5, 0, 1, "0");
    banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = NULL WHERE ")
               + zerado.Condicao());
    ComJuros(banco);

    TVinculo::AtualizarSaldosRescisorios();
    EXPECT_EQ(Saldo(banco, comContas), QStringLiteral("101.00 C 0.00"));
    EXPECT_EQ(Saldo(banco, participando), QStringLiteral("42.00 C 0.00"));
    // A link whose accounts are all zero goes back to a typed origin (state Null counts as 0).
    EXPECT_EQ(Saldo(banco, zerado), QStringLiteral("0.00 N 0.00"));
    // The employer's typed balance is not wiped for links without loaded accounts.
    EXPECT_EQ(Saldo(banco, digitado), QStringLiteral("10000.00 N 9.99"));
    EXPECT_EQ(Saldo(banco, soSituacao3), QStringLiteral("10000.00 N 9.99"));
    // A closed link keeps what was sent to the bank.
    EXPECT_EQ(Saldo(banco, fechado), QStringLiteral("10000.00 N 9.99"));
}

// ---- Validation run ------------------------------------------------------------------

namespace {

struct Cenario {
    TChaveVinculo valido;        // participating, passes
    TChaveVinculo semHoras;      // participating, fails 0111
    TChaveVinculo fechado;       // closed, fails 0111
    TChaveVinculo semMovimento;  // outside, no movement code (0027), last in order
};

Cenario MontarCenario(BancoTeste& banco)
{
    PrepararBanco(banco);
    Cenario c;
    c.valido = IncluirValido(Pis1);
    c.semHoras = IncluirValido(Pis2);
    c.fechado = IncluirValido(Pis3);
    c.semMovimento = IncluirNaObra(Pis3);
    DefinirEstado(banco, c.valido, 1);
    DefinirEstado(banco, c.semHoras, 1);
    DefinirEstado(banco, c.fechado, 2);
    for (const TChaveVinculo& chave : {c.semHoras, c.fechado})
        banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET QT_HORAS_TRBS_SMNA = 0 WHERE ")
                   + chave.Condicao());
    banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET CO_MOVIMENTACAO = NULL, "
                              "IC_VALIDACAO_VINCULO = 'S' WHERE ")
               + c.semMovimento.Condicao());
    return c;
}

qint64 Inconsistencias(BancoTeste& banco, const QString& filtro = QStringLiteral("1 = 1"))
{
    return banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE ") + filtro);
}

}  // namespace

TEST(TVinculoValidacao, RegistraAchadosDoTipo3EMarcaOsVinculos)
{
    BancoTeste banco;
    const Cenario c = MontarCenario(banco);
    TVinculo v;
    ASSERT_TRUE(v.CarregarTodos());
    const TResponsavelValidacao responsavel{QStringLiteral("1"), QStringLiteral("33444555000181"),
                                            QStringLiteral("CONTABIL D'ALVA")};
    EXPECT_EQ(v.ValidarVinculos(true, &responsavel), QStringLiteral("0027"));
    EXPECT_TRUE(v.HouveInconsistencia);

    EXPECT_EQ(Estado(banco, c.valido), QStringLiteral("N1"));
    EXPECT_EQ(Estado(banco, c.semHoras), QStringLiteral("S0"));  // a failing link leaves the movement
    EXPECT_EQ(Estado(banco, c.fechado), QStringLiteral("S2"));   // a closed one stays closed
    EXPECT_EQ(Estado(banco, c.semMovimento), QStringLiteral("S0"));

    EXPECT_EQ(Inconsistencias(banco), 3);
    EXPECT_EQ(Inconsistencias(banco, QStringLiteral("NU_ARQUIVO = 3 AND NU_MENSAGEM = 111")), 2);
    EXPECT_EQ(Inconsistencias(banco, QStringLiteral("NU_ARQUIVO = 3 AND NU_MENSAGEM = 27")), 1);

    TInconsistencia achado;
    ASSERT_TRUE(achado.ListarFechamento());
    ASSERT_TRUE(achado.Localizar(QStringLiteral("CO_PIS_INCONSISTENCIA"), Pis2));
    EXPECT_EQ(achado.Mensagem, 111);
    EXPECT_EQ(achado.TipoArquivo, 3);
    EXPECT_EQ(achado.NomeEmpregado, QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(achado.Admissao, QStringLiteral("01/03/2010"));
    EXPECT_EQ(achado.Categoria, QStringLiteral("01"));
    EXPECT_EQ(achado.TipoInscricaoEmpresa, QStringLiteral("1"));
    EXPECT_EQ(achado.InscricaoEmpresa, QString::number(Cnpj));
    EXPECT_EQ(achado.NomeEmpresa, QStringLiteral("COMERCIO D'OESTE LTDA"));
    EXPECT_EQ(achado.TipoInscricaoResponsavel, QStringLiteral("1"));
    EXPECT_EQ(achado.InscricaoResponsavel, QStringLiteral("33444555000181"));
    EXPECT_EQ(achado.NomeResponsavel, QStringLiteral("CONTABIL D'ALVA"));
    EXPECT_FALSE(achado.DescricaoMensagem.isEmpty());
}

TEST(TVinculoValidacao, SemRegistroSoMarcaOsVinculos)
{
    BancoTeste banco;
    const Cenario c = MontarCenario(banco);
    TVinculo v;
    ASSERT_TRUE(v.CarregarParticipantes());
    EXPECT_EQ(v.ValidarVinculos(false), QStringLiteral("0111"));
    EXPECT_EQ(Inconsistencias(banco), 0);
    EXPECT_EQ(Estado(banco, c.valido), QStringLiteral("N1"));
    EXPECT_EQ(Estado(banco, c.semHoras), QStringLiteral("S0"));
    // Not in the loaded set: untouched.
    EXPECT_EQ(Estado(banco, c.semMovimento), QStringLiteral("S0"));
    EXPECT_EQ(Estado(banco, c.fechado), QStringLiteral("N2"));
}

TEST(TVinculoValidacao, AchadosSobrevivemAoDesfazerDaTransacao)
{
    BancoTeste banco;
    const Cenario c = MontarCenario(banco);
    banco.Conexao().StartTransaction();
    TVinculo v;
    ASSERT_TRUE(v.CarregarTodos());
    v.ValidarVinculos(true);
    banco.Conexao().Rollback();
    EXPECT_EQ(Estado(banco, c.semHoras), QStringLiteral("N1"));
    EXPECT_EQ(Inconsistencias(banco, QStringLiteral("NU_ARQUIVO = 3")), 3);
}

TEST(TVinculoValidacao, LeAInformacaoDeRescisaoGravada)
{
    BancoTeste banco;
    PrepararBanco(banco);
    const TChaveVinculo semValores = IncluirValido(Pis1);
    const TChaveVinculo dissidioI3 = IncluirValido(Pis2);
    banco.Exec(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_REMUNERACAO_ANTERIOR_RSCSO = 0, "
                              "VR_REMUNERACAO_RESCISAO = 0, VR_AVISO_PREVIO = 0, VR_SALDO_RESCISORIO = 0 WHERE ")
               + semValores.Condicao());
    banco.Exec(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_DISSIDIO = 10 WHERE ") + dissidioI3.Condicao());
    banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET CO_MOVIMENTACAO = 'I3', IC_AVISO_PREVIO = 1 "
                              "WHERE ")
               + dissidioI3.Condicao());
    TVinculo v;
    ASSERT_TRUE(v.CarregarTodos());
    EXPECT_EQ(v.ValidarVinculos(true), QStringLiteral("0483"));
    EXPECT_EQ(Inconsistencias(banco, QStringLiteral("NU_MENSAGEM = 225 AND CO_PIS_INCONSISTENCIA = '") + Pis1
                                         + QLatin1Char('\'')),
              1);
    EXPECT_EQ(Inconsistencias(banco, QStringLiteral("NU_MENSAGEM = 483 AND CO_PIS_INCONSISTENCIA = '") + Pis2
                                         + QLatin1Char('\'')),
              1);
}

TEST(TVinculoValidacao, RetiradaEmBlocoDosVinculosInconsistentes)
{
    BancoTeste banco;
    const Cenario c = MontarCenario(banco);
    banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_VALIDACAO_VINCULO = 'S' WHERE ")
               + c.semHoras.Condicao());
    banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_VALIDACAO_VINCULO = 'S' WHERE ")
               + c.fechado.Condicao());
    TVinculo::RetirarInconsistentesDoMovimento();
    EXPECT_EQ(Estado(banco, c.valido), QStringLiteral("N1"));
    EXPECT_EQ(Estado(banco, c.semHoras), QStringLiteral("S0"));
    EXPECT_EQ(Estado(banco, c.fechado), QStringLiteral("S2"));
}
