// Worker accounts from the bank's balance file: storage with the zero values
// the bank uses (no account number, normal situation), the loads that leave
// situation 3 out, the link's balance, deletes and the balance-file rules.
#include <functional>

#include "FixtureRescisao.h"
#include "registry/UnRescisao.h"
#include "registry/unTContaSaldoTrabalhador.h"

namespace {

class ContaSaldo : public FixtureRescisao {
protected:
    // An account of the link that passes every rule.
    static void Preparar(TContaSaldoTrabalhador& conta, const TChaveTeste& chave, qint64 numero)
    {
        conta.DefinirChave(chave.Tipo, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao);
        conta.NumeroEmpregadoTirva = numero;
        conta.SituacaoConta = 0;
        conta.SituacaoPIS = 1;
        conta.SaldoRescisorio = 100;
        conta.AnoMaiorCompetencia = 2024;
        conta.MesMaiorCompetencia = 3;
        conta.DataGravacaoArquivo = Dt(2024, 4, 20);
        conta.NomeEmpregado = QStringLiteral("MARIA DA SILVA");
        conta.SituacaoContaEmpresa = 0;
        conta.NumeroEmpresaTirva = 4455;
        conta.DataCreditoJuros = Dt(2024, 3, 10);
    }

    // An account row written directly, with the situation as given ("NULL" for none).
    void GravarConta(const TChaveTeste& chave, qint64 numero, const QString& situacao, double saldo = 0,
                     int situacaoPis = 1)
    {
        banco.Exec(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                  "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_TIRVA, NU_SITUACAO_CONTA_EMPREGADO, "
                                  "NU_SITUACAO_PIS, VR_SALDO_RESCISORIO) VALUES (")
                   + chave.Valores() + QStringLiteral(", %1, %2, %3, %4)")
                                           .arg(numero)
                                           .arg(situacao)
                                           .arg(situacaoPis)
                                           .arg(saldo, 0, 'f', 4));
    }

    static QList<qint64> Numeros(TContaSaldoTrabalhador& conta)
    {
        QList<qint64> numeros;
        for (conta.Primeiro(); !conta.FimDados(); conta.Proximo())
            numeros << conta.NumeroEmpregadoTirva;
        return numeros;
    }

    QList<qint64> NumerosGravados()
    {
        QList<qint64> numeros;
        auto dados = banco.Conexao().OpenQuery(
            QStringLiteral("SELECT NU_EMPREGADO_TIRVA FROM SFGTBG10_CONTA_EMPREGADO_FGTS ORDER BY NU_EMPREGADO_TIRVA"));
        for (dados->First(); !dados->Eof(); dados->Next())
            numeros << dados->Field(0).AsInt64();
        return numeros;
    }
};

TChaveTeste ComPis(qint64 pis)
{
    TChaveTeste chave;
    chave.PIS = pis;
    return chave;
}

}  // namespace

TEST_F(ContaSaldo, GravaContaSemNumeroNaSituacaoNormalEReleTudo)
{
    const TChaveTeste chave;
    TContaSaldoTrabalhador conta;
    Preparar(conta, chave, 0);
    conta.SaldoRescisorio = 1234.5678;
    conta.NomeEmpregado = QStringLiteral("JOSÉ D'ÁVILA");
    ASSERT_TRUE(conta.Incluir()) << conta.CodigoMensagem.toStdString();
    // 0 is stored as 0: the number is part of the key, the situation is compared with 3.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS"),
                     QStringLiteral("NU_EMPREGADO_TIRVA = 0 AND NU_SITUACAO_CONTA_EMPREGADO = 0 "
                                    "AND NU_SITUACAO_CONTA_EMPRESA = 0")),
              1);
    TContaSaldoTrabalhador segunda;
    Preparar(segunda, chave, 55);
    ASSERT_TRUE(segunda.Incluir());

    TContaSaldoTrabalhador carga;
    ASSERT_TRUE(carga.CarregarVinculo(chave.Tipo, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao, {},
                                      QStringLiteral("CTAEPR.NU_EMPREGADO_TIRVA")));
    EXPECT_EQ(Numeros(carga), QList<qint64>({0, 55}));
    carga.Primeiro();
    EXPECT_EQ(carga.TipoInscricao, chave.Tipo);
    EXPECT_EQ(carga.Inscricao, chave.Inscricao);
    EXPECT_EQ(carga.PIS, chave.PIS);
    EXPECT_EQ(carga.Categoria, chave.Categoria);
    EXPECT_EQ(carga.Admissao, chave.Admissao);
    EXPECT_DOUBLE_EQ(carga.SaldoRescisorio, 1234.5678);
    EXPECT_EQ(carga.NomeEmpregado, QStringLiteral("JOSÉ D'ÁVILA"));
    EXPECT_EQ(carga.SituacaoPIS, 1);
    EXPECT_EQ(carga.AnoMaiorCompetencia, 2024);
    EXPECT_EQ(carga.MesMaiorCompetencia, 3);
    EXPECT_EQ(carga.DataGravacaoArquivo, Dt(2024, 4, 20));
    EXPECT_EQ(carga.NumeroEmpresaTirva, 4455);
    EXPECT_EQ(carga.DataCreditoJuros, Dt(2024, 3, 10));

    // The same account twice is refused by the key.
    TContaSaldoTrabalhador repetida;
    Preparar(repetida, chave, 0);
    EXPECT_FALSE(repetida.Incluir());
    EXPECT_EQ(repetida.CodigoMensagem, QStringLiteral("0144"));
}

TEST_F(ContaSaldo, CargasDeixamDeForaASituacao3)
{
    const TChaveTeste chave;
    GravarConta(chave, 0, QStringLiteral("0"));
    GravarConta(chave, 1, QStringLiteral("1"));
    GravarConta(chave, 2, QStringLiteral("2"));
    GravarConta(chave, 3, QStringLiteral("3"), 500);  // a balance does not bring it back
    GravarConta(chave, 4, QStringLiteral("NULL"));   // an older row without situation counts as 0
    TChaveTeste outraEmpresa = ComPis(10000000001);
    outraEmpresa.Inscricao = 99888777000166;
    GravarConta(outraEmpresa, 9, QStringLiteral("0"));

    const QString ordem = QStringLiteral("CTAEPR.NU_EMPREGADO_TIRVA");
    struct Caso {
        const char* nome;
        std::function<bool(TContaSaldoTrabalhador&)> carregar;
        QList<qint64> numeros;
    } casos[] = {
        {"da empresa", [&](TContaSaldoTrabalhador& c) { return c.CarregarEmpresa(chave.Tipo, chave.Inscricao, ordem); },
         {0, 1, 2, 4}},
        {"do PIS", [&](TContaSaldoTrabalhador& c) { return c.CarregarPIS(chave.PIS, ordem); }, {0, 1, 2, 4}},
        {"do vínculo",
         [&](TContaSaldoTrabalhador& c) {
             return c.CarregarVinculo(chave.Tipo, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao, {},
                                      ordem);
         },
         {0, 1, 2, 4}},
        {"do vínculo na situação 3, pedida",
         [&](TContaSaldoTrabalhador& c) {
             return c.CarregarVinculo(chave.Tipo, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao, {3},
                                      ordem);
         },
         {3}},
        {"do vínculo na situação 0, pedida",
         [&](TContaSaldoTrabalhador& c) {
             return c.CarregarVinculo(chave.Tipo, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao, {0},
                                      ordem);
         },
         {0, 4}},
        {"ordem pedida",
         [&](TContaSaldoTrabalhador& c) {
             return c.CarregarEmpresa(chave.Tipo, chave.Inscricao, QStringLiteral("CTAEPR.NU_EMPREGADO_TIRVA DESC"));
         },
         {4, 2, 1, 0}},
        {"PIS sem contas", [&](TContaSaldoTrabalhador& c) { return c.CarregarPIS(10000000005); }, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TContaSaldoTrabalhador conta;
        EXPECT_EQ(caso.carregar(conta), !caso.numeros.isEmpty());
        EXPECT_TRUE(conta.CodigoMensagem.isEmpty());
        EXPECT_EQ(Numeros(conta), caso.numeros);
    }
}

TEST_F(ContaSaldo, CargaPeloEstadoDoMovimentoELocalizacao)
{
    struct Vinculo {
        TChaveTeste chave;
        const char* estado;
        qint64 conta;
    };
    TChaveTeste outraEmpresa = ComPis(10000000004);
    outraEmpresa.Inscricao = 99888777000166;
    const Vinculo vinculos[] = {
        {ComPis(10000000000), "0", 10}, {ComPis(10000000001), "1", 11},  {ComPis(10000000002), "2", 12},
        {ComPis(10000000003), "NULL", 13}, {outraEmpresa, "1", 14},
    };
    for (const Vinculo& v : vinculos) {
        TDadosVinculo dados;
        dados.Estado = QString::fromLatin1(v.estado);
        InserirVinculo(v.chave, dados);
        GravarConta(v.chave, v.conta, QStringLiteral("0"));
    }
    GravarConta(ComPis(10000000001), 15, QStringLiteral("3"));

    const TChaveTeste base;
    const QString ordem = QStringLiteral("CTAEPR.NU_EMPREGADO_TIRVA");
    struct Caso {
        const char* nome;
        QList<int> estados;
        int tipo;
        qint64 inscricao;
        QList<qint64> contas;
        QList<qint64> esperadas;
    } casos[] = {
        {"participando", {1}, 0, 0, {}, {11, 14}},
        {"fora (sem estado conta como 0)", {0}, 0, 0, {}, {10, 13}},
        {"participando ou fechado de uma empresa", {1, 2}, base.Tipo, base.Inscricao, {}, {11, 12}},
        {"só as contas pedidas", {0, 1, 2}, 0, 0, {12, 14, 15}, {12, 14}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TContaSaldoTrabalhador conta;
        conta.CarregarPorEstadoMovimento(caso.estados, caso.tipo, caso.inscricao, caso.contas, ordem);
        EXPECT_EQ(Numeros(conta), caso.esperadas);
    }

    TContaSaldoTrabalhador conta;
    ASSERT_TRUE(conta.CarregarPorEstadoMovimento({0, 1, 2}, 0, 0, {}, ordem));
    const TChaveTeste fechado = ComPis(10000000002);
    ASSERT_TRUE(conta.LocalizarConta(fechado.Tipo, fechado.Inscricao, fechado.Categoria, fechado.Admissao,
                                     fechado.PIS, 12));
    EXPECT_EQ(conta.NumeroEmpregadoTirva, 12);
    EXPECT_EQ(conta.PIS, fechado.PIS);
    EXPECT_EQ(conta.EstadoMovimento, 2);
    EXPECT_FALSE(conta.LocalizarConta(fechado.Tipo, fechado.Inscricao, fechado.Categoria, fechado.Admissao,
                                      fechado.PIS, 11));
}

TEST_F(ContaSaldo, SomaESaldoPositivoDoVinculo)
{
    const TChaveTeste comDois = ComPis(10000000001);
    GravarConta(comDois, 1, QStringLiteral("0"), 100.1234, 1);
    GravarConta(comDois, 2, QStringLiteral("0"), 50, 2);
    const TChaveTeste soPis1 = ComPis(10000000002);
    GravarConta(soPis1, 3, QStringLiteral("0"), 70, 1);
    const TChaveTeste zerado = ComPis(10000000003);
    GravarConta(zerado, 4, QStringLiteral("0"), 0, 2);
    const TChaveTeste semContas = ComPis(10000000004);

    struct Caso {
        const char* nome;
        TChaveTeste chave;
        double soma;
        bool positivo;
        bool positivoPis2;
    } casos[] = {
        {"duas contas", comDois, 150.1234, true, true},
        {"só PIS na situação 1", soPis1, 70, true, false},
        {"saldo zero", zerado, 0, false, false},
        {"sem contas", semContas, 0, false, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TContaSaldoTrabalhador conta;
        conta.DefinirChave(caso.chave.Tipo, caso.chave.Inscricao, caso.chave.PIS, caso.chave.Categoria,
                           caso.chave.Admissao);
        EXPECT_DOUBLE_EQ(conta.SomaSaldos(), caso.soma);
        EXPECT_EQ(conta.PossuiSaldoPositivo(), caso.positivo);
        EXPECT_EQ(conta.PossuiSaldoPositivo(true), caso.positivoPis2);
    }
}

TEST_F(ContaSaldo, IncluirAtualizaOSaldoDoVinculo)
{
    const TChaveTeste chave;
    InserirRescisao(chave, QStringLiteral("VR_SALDO_RESCISORIO, IC_ORIGEM_SALDO_RESCISORIO, VR_JAM_SALDO_RESCISORIO"),
                    QStringLiteral("999, 'N', 7"));
    auto saldo = [&] {
        return Valor(QStringLiteral("SELECT VR_SALDO_RESCISORIO FROM SFGTBG06_INFORMACAO_RESCISAO WHERE ")
                     + chave.Condicao());
    };
    auto origem = [&] {
        return banco.Texto(QStringLiteral("SELECT IC_ORIGEM_SALDO_RESCISORIO FROM SFGTBG06_INFORMACAO_RESCISAO WHERE ")
                           + chave.Condicao());
    };

    // An account with PIS situation 2: the origin turns 'C' although it adds nothing.
    TContaSaldoTrabalhador pis2;
    Preparar(pis2, chave, 1);
    pis2.SituacaoPIS = 2;
    pis2.SaldoRescisorio = 300;
    ASSERT_TRUE(pis2.Incluir(true));
    EXPECT_EQ(saldo(), 0.0);
    EXPECT_EQ(origem(), QStringLiteral("C"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT VR_JAM_SALDO_RESCISORIO FROM SFGTBG06_INFORMACAO_RESCISAO WHERE ")
                    + chave.Condicao()),
              0.0);

    TContaSaldoTrabalhador pis1;
    Preparar(pis1, chave, 2);
    pis1.SaldoRescisorio = 100.5;
    ASSERT_TRUE(pis1.Incluir(true));
    EXPECT_EQ(saldo(), 100.5);
    EXPECT_EQ(origem(), QStringLiteral("C"));

    // Without the refresh the typed balance stays.
    const TChaveTeste outro = ComPis(10000000001);
    InserirRescisao(outro, QStringLiteral("VR_SALDO_RESCISORIO, IC_ORIGEM_SALDO_RESCISORIO"), QStringLiteral("999, 'N'"));
    TContaSaldoTrabalhador semAtualizar;
    Preparar(semAtualizar, outro, 3);
    ASSERT_TRUE(semAtualizar.Incluir(false));
    EXPECT_EQ(Valor(QStringLiteral("SELECT VR_SALDO_RESCISORIO FROM SFGTBG06_INFORMACAO_RESCISAO WHERE ")
                    + outro.Condicao()),
              999.0);

    // A link whose accounts hold nothing keeps the typed origin.
    const TChaveTeste vazio = ComPis(10000000002);
    InserirRescisao(vazio, QStringLiteral("VR_SALDO_RESCISORIO, IC_ORIGEM_SALDO_RESCISORIO"), QStringLiteral("999, 'C'"));
    TContaSaldoTrabalhador zerada;
    Preparar(zerada, vazio, 4);
    zerada.SaldoRescisorio = 0;
    ASSERT_TRUE(zerada.Incluir(true));
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT IC_ORIGEM_SALDO_RESCISORIO FROM SFGTBG06_INFORMACAO_RESCISAO WHERE ")
                          + vazio.Condicao()),
              QStringLiteral("N"));

    // The link's termination information, through the account.
    TContaSaldoTrabalhador carga;
    ASSERT_TRUE(carga.CarregarVinculo(chave.Tipo, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao));
    EXPECT_DOUBLE_EQ(carga.Rescisao().SaldoRescisorio, 100.5);
    EXPECT_EQ(carga.Rescisao().OrigemSaldo, QStringLiteral("C"));
}

TEST_F(ContaSaldo, ExcluiContasDaEmpresaDoVinculoEDaConta)
{
    const TChaveTeste aberto;
    const TChaveTeste fechado = ComPis(10000000001);
    TChaveTeste outraEmpresa = ComPis(10000000002);
    outraEmpresa.Inscricao = 99888777000166;
    auto preparar = [&] {
        banco.Exec(QStringLiteral("DELETE FROM SFGTBG04_VINCULO_EMPREGATICIO"));
        banco.Exec(QStringLiteral("DELETE FROM SFGTBG10_CONTA_EMPREGADO_FGTS"));
        InserirVinculo(aberto);
        TDadosVinculo dados;
        dados.Estado = QStringLiteral("2");
        InserirVinculo(fechado, dados);
        InserirVinculo(outraEmpresa);
        GravarConta(aberto, 0, QStringLiteral("0"));
        GravarConta(aberto, 7, QStringLiteral("0"));
        GravarConta(fechado, 8, QStringLiteral("0"));
        GravarConta(outraEmpresa, 9, QStringLiteral("0"));
    };
    struct Caso {
        const char* nome;
        std::function<bool(TContaSaldoTrabalhador&)> excluir;
        QList<qint64> restantes;
    } casos[] = {
        {"empresa", [&](TContaSaldoTrabalhador& c) { return c.Excluir(aberto.Tipo, aberto.Inscricao); }, {9}},
        {"empresa poupando os fechados",
         [&](TContaSaldoTrabalhador& c) {
             return c.Excluir(aberto.Tipo, aberto.Inscricao, 0, 0, DataNula, std::nullopt, true);
         },
         {8, 9}},
        {"um vínculo",
         [&](TContaSaldoTrabalhador& c) {
             return c.Excluir(aberto.Tipo, aberto.Inscricao, aberto.PIS, aberto.Categoria, aberto.Admissao);
         },
         {8, 9}},
        {"a conta sem número de um vínculo",
         [&](TContaSaldoTrabalhador& c) {
             return c.Excluir(aberto.Tipo, aberto.Inscricao, aberto.PIS, aberto.Categoria, aberto.Admissao, 0);
         },
         {7, 8, 9}},
        {"um vínculo fechado, poupado",
         [&](TContaSaldoTrabalhador& c) {
             return c.Excluir(fechado.Tipo, fechado.Inscricao, fechado.PIS, fechado.Categoria, fechado.Admissao,
                              std::nullopt, true);
         },
         {0, 7, 8, 9}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        preparar();
        TContaSaldoTrabalhador conta;
        EXPECT_TRUE(caso.excluir(conta));
        EXPECT_EQ(NumerosGravados(), caso.restantes);
    }
}

TEST_F(ContaSaldo, CadaRegraDoArquivoDeSaldoDeixaSeuCodigo)
{
    auto situacao3 = [](TContaSaldoTrabalhador& c) {
        c.SituacaoConta = 3;
        c.NumeroEmpregadoTirva = 0;
        c.SaldoRescisorio = 0;
        c.SituacaoPIS = 0;
        c.AnoMaiorCompetencia = 0;
        c.MesMaiorCompetencia = 0;
    };
    struct Caso {
        const char* nome;
        std::function<void(TContaSaldoTrabalhador&)> ajuste;
        const char* codigo;
    } casos[] = {
        {"conta válida", [](TContaSaldoTrabalhador&) {}, ""},
        {"situação 4", [](TContaSaldoTrabalhador& c) { c.SituacaoConta = 4; }, "0216"},
        {"situação 3 válida", situacao3, ""},
        {"situação 3 com número de conta",
         [&](TContaSaldoTrabalhador& c) {
             situacao3(c);
             c.NumeroEmpregadoTirva = 5;
         },
         "0282"},
        {"situação 1 com saldo", [](TContaSaldoTrabalhador& c) { c.SituacaoConta = 1; }, "0379"},
        {"situação 2 sem saldo",
         [](TContaSaldoTrabalhador& c) {
             c.SituacaoConta = 2;
             c.SaldoRescisorio = 0;
         },
         ""},
        {"PIS na situação 0", [](TContaSaldoTrabalhador& c) { c.SituacaoPIS = 0; }, "0285"},
        {"PIS na situação 3", [](TContaSaldoTrabalhador& c) { c.SituacaoPIS = 3; }, "0285"},
        {"situação 3 com PIS na situação 1",
         [&](TContaSaldoTrabalhador& c) {
             situacao3(c);
             c.SituacaoPIS = 1;
         },
         "0345"},
        {"situação 3 com mês",
         [&](TContaSaldoTrabalhador& c) {
             situacao3(c);
             c.MesMaiorCompetencia = 1;
         },
         "0286"},
        {"situação 3 com ano",
         [&](TContaSaldoTrabalhador& c) {
             situacao3(c);
             c.AnoMaiorCompetencia = 2005;
         },
         "0286"},
        {"mês 13", [](TContaSaldoTrabalhador& c) { c.MesMaiorCompetencia = 13; }, "0034"},
        {"ano 1966", [](TContaSaldoTrabalhador& c) { c.AnoMaiorCompetencia = 1966; }, "0102"},
        {"ano 1", [](TContaSaldoTrabalhador& c) { c.AnoMaiorCompetencia = 1; }, "0102"},
        {"ano 2005", [](TContaSaldoTrabalhador& c) { c.AnoMaiorCompetencia = 2005; }, ""},
        {"ano 0", [](TContaSaldoTrabalhador& c) { c.AnoMaiorCompetencia = 0; }, ""},
        {"mês e ano errados: fica o do ano",
         [](TContaSaldoTrabalhador& c) {
             c.MesMaiorCompetencia = 13;
             c.AnoMaiorCompetencia = 1966;
         },
         "0102"},
        {"empresa em situação 1 com crédito de juros", [](TContaSaldoTrabalhador& c) { c.SituacaoContaEmpresa = 1; },
         "0346"},
        {"empresa em situação 1 sem crédito de juros",
         [](TContaSaldoTrabalhador& c) {
             c.SituacaoContaEmpresa = 1;
             c.DataCreditoJuros = DataNula;
         },
         ""},
        {"empresa normal sem crédito de juros", [](TContaSaldoTrabalhador& c) { c.DataCreditoJuros = DataNula; },
         "0369"},
        {"crédito de juros em 31/12/1966", [](TContaSaldoTrabalhador& c) { c.DataCreditoJuros = Dt(1966, 12, 31); },
         "0369"},
        {"crédito de juros em 01/01/1967", [](TContaSaldoTrabalhador& c) { c.DataCreditoJuros = Dt(1967, 1, 1); }, ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TContaSaldoTrabalhador conta;
        Preparar(conta, TChaveTeste{}, 123);
        caso.ajuste(conta);
        EXPECT_EQ(conta.Validar(), QString::fromLatin1(caso.codigo).isEmpty());
        EXPECT_EQ(conta.CodigoMensagem, QString::fromLatin1(caso.codigo));
    }
}

TEST_F(ContaSaldo, ErroDeBanco)
{
    auto fechada = banco.NovaConexao();
    fechada->Disconnect();
    const TChaveTeste chave;
    TContaSaldoTrabalhador conta(fechada.get());
    EXPECT_FALSE(conta.CarregarEmpresa(chave.Tipo, chave.Inscricao));
    EXPECT_EQ(conta.CodigoMensagem, QStringLiteral("0144"));
    Preparar(conta, chave, 1);
    EXPECT_FALSE(conta.Incluir());
    EXPECT_EQ(conta.CodigoMensagem, QStringLiteral("0144"));
    EXPECT_DOUBLE_EQ(conta.SomaSaldos(), 0);
    EXPECT_FALSE(conta.Excluir(chave.Tipo, chave.Inscricao));
}
