// Termination information: loading with the link data its rules read, the
// category minimums, clearing the results of closed links, and every rule
// with its message number.
#include <functional>

#include "FixtureRescisao.h"
#include "indices/unIndices.h"
#include "registry/UnRescisao.h"

namespace {

class Rescisao : public FixtureRescisao {
protected:
    Rescisao()
    {
        // From April 2024 the category-1 minimum rises well above the shipped 0.13;
        // category 4 runs at 2% and category 3 at a rate with no minimum code.
        InserirAliquota(1, 2024, 4, 8, 1412);
        InserirAliquota(4, 2024, 1, 2, 1412);
        InserirAliquota(3, 2024, 1, 5, 1412);
    }

    // A termination that passes every rule.
    static void Valida(TRescisao& r)
    {
        r.TipoInscricao = 1;
        r.Inscricao = 11222333000181;
        r.PIS = 12345678919;
        r.Categoria = 1;
        r.Admissao = Dt(2010, 3, 1);
        r.CodigoMovimentacao = QStringLiteral("I1");
        r.DataMovimentacao = Dt(2024, 4, 15);
        r.TipoAvisoPrevio = 2;
        r.RemuneracaoAnterior = 3000;
        r.RemuneracaoRescisao = 1500;
        r.AvisoPrevio = 3000;
        r.TipoPensao = QStringLiteral("N");
    }
};

using TAjuste = std::function<void(TRescisao&)>;
using TRegra = std::function<bool(TRescisao&)>;

struct TCasoRegra {
    const char* nome;
    TAjuste ajuste;
    TRegra regra;
    const char* codigo;  // "" when valid
};

const TRegra DataDissidio = [](TRescisao& r) { return r.ValidarDataDissidio(); };
const TRegra ValorDissidio = [](TRescisao& r) { return r.ValidarValorDissidio(); };
const TRegra SomaTela = [](TRescisao& r) { return r.ValidarSomaValores(false); };
const TRegra SomaFolha = [](TRescisao& r) { return r.ValidarSomaValores(true); };
const TRegra RemAnterior = [](TRescisao& r) { return r.ValidarRemuneracaoAnterior(); };
const TRegra RemRescisao = [](TRescisao& r) { return r.ValidarRemuneracaoRescisao(); };
const TRegra Aviso = [](TRescisao& r) { return r.ValidarAvisoPrevio(); };
const TRegra Pensao = [](TRescisao& r) {
    return r.ValidarTipoPensao() && r.ValidarPercentualPensao() && r.ValidarValorPensao();
};
const TRegra Completa = [](TRescisao& r) { return r.Validar(false); };

void SemValores(TRescisao& r)
{
    r.RemuneracaoAnterior = 0;
    r.RemuneracaoRescisao = 0;
    r.AvisoPrevio = 0;
    r.TipoAvisoPrevio = 1;
}

}  // namespace

TEST_F(Rescisao, CadaRegraDeixaSeuCodigo)
{
    const TDateTime dissidio = Dt(2024, 6, 1);
    const TCasoRegra casos[] = {
        // Collective-agreement date.
        {"dissídio em 1899", [](TRescisao& r) { r.DataDissidio = Dt(1899, 12, 31); }, DataDissidio, "0472"},
        {"dissídio em 01/01/1900", [](TRescisao& r) { r.DataDissidio = Dt(1900, 1, 1); }, DataDissidio, "0472"},
        {"dissídio inválido", [](TRescisao& r) { r.DataDissidio = DataInvalida; }, DataDissidio, "0048"},
        {"02/01/1900 passa do teste de 1900 e cai antes da admissão",
         [](TRescisao& r) { r.DataDissidio = Dt(1900, 1, 2); }, DataDissidio, "0047"},
        {"dissídio no dia do término", [](TRescisao& r) { r.DataDissidio = Dt(2024, 4, 15); }, DataDissidio, "0409"},
        {"dissídio antes do término", [](TRescisao& r) { r.DataDissidio = Dt(2024, 4, 14); }, DataDissidio, "0409"},
        {"dissídio depois do término", [](TRescisao& r) { r.DataDissidio = Dt(2024, 4, 16); }, DataDissidio, ""},
        {"sem dissídio", [](TRescisao&) {}, DataDissidio, ""},
        // Collective-agreement value.
        {"valor sem data", [](TRescisao& r) { r.ValorDissidio = 100; }, ValorDissidio, "0191"},
        {"valor negativo sem data", [](TRescisao& r) { r.ValorDissidio = -5; }, ValorDissidio, "0191"},
        {"valor com I3",
         [=](TRescisao& r) {
             r.DataDissidio = dissidio;
             r.ValorDissidio = 100;
             r.CodigoMovimentacao = QStringLiteral("I3");
         },
         ValorDissidio, "0444"},
        {"valor com saldo do banco",
         [=](TRescisao& r) {
             r.DataDissidio = dissidio;
             r.ValorDissidio = 100;
             r.OrigemSaldo = QStringLiteral("C");
         },
         ValorDissidio, "0482"},
        {"valor com origem vazia (lê-se N)",
         [=](TRescisao& r) {
             r.DataDissidio = dissidio;
             r.ValorDissidio = 100;
             r.OrigemSaldo.clear();
         },
         ValorDissidio, ""},
        {"data sem valor", [=](TRescisao& r) { r.DataDissidio = dissidio; }, ValorDissidio, "0136"},
        {"nem data nem valor", [](TRescisao&) {}, ValorDissidio, ""},
        // Nothing to collect.
        {"tudo zero fora do I3", SemValores, SomaTela, "0225"},
        {"só complementos",
         [](TRescisao& r) {
             SemValores(r);
             r.DepositoComplementoSaldo = 10;
         },
         SomaTela, ""},
        {"só saldo",
         [](TRescisao& r) {
             SemValores(r);
             r.SaldoRescisorio = 10;
         },
         SomaTela, ""},
        {"só valor de dissídio",
         [](TRescisao& r) {
             SemValores(r);
             r.ValorDissidio = 10;
         },
         SomaTela, ""},
        {"I3 sem remunerações, com saldo, na tela",
         [](TRescisao& r) {
             SemValores(r);
             r.SaldoRescisorio = 500;
             r.CodigoMovimentacao = QStringLiteral("I3");
         },
         SomaTela, "0225"},
        {"I3 sem remunerações na folha",
         [](TRescisao& r) {
             SemValores(r);
             r.CodigoMovimentacao = QStringLiteral("I3");
         },
         SomaFolha, "0455"},
        {"I3 com remuneração do mês",
         [](TRescisao& r) {
             SemValores(r);
             r.RemuneracaoRescisao = 100;
             r.CodigoMovimentacao = QStringLiteral("I3");
         },
         SomaFolha, ""},
        // Remuneration of the month before the termination.
        {"anterior com dissídio", [=](TRescisao& r) { r.DataDissidio = dissidio; }, RemAnterior, "0186"},
        {"anterior com admissão no mês do término", [](TRescisao& r) { r.Admissao = Dt(2024, 4, 2); }, RemAnterior,
         "0425"},
        {"anterior com admissão no mês antes", [](TRescisao& r) { r.Admissao = Dt(2024, 3, 31); }, RemAnterior, ""},
        {"anterior pequena: o mínimo novo ainda não vale no mês antes",
         [](TRescisao& r) { r.RemuneracaoAnterior = 1000; }, RemAnterior, ""},
        {"anterior abaixo do mínimo (8%)",
         [](TRescisao& r) {
             r.RemuneracaoAnterior = 1000;
             r.DataMovimentacao = Dt(2024, 5, 10);
         },
         RemAnterior, "0448"},
        {"mínimo da anterior prevalece sobre o dissídio",
         [=](TRescisao& r) {
             r.RemuneracaoAnterior = 1000;
             r.DataMovimentacao = Dt(2024, 5, 10);
             r.DataDissidio = dissidio;
         },
         RemAnterior, "0448"},
        {"anterior abaixo do mínimo (2%)",
         [](TRescisao& r) {
             r.Categoria = 4;
             r.RemuneracaoAnterior = 1000;
             r.DataMovimentacao = Dt(2024, 5, 10);
         },
         RemAnterior, "0447"},
        {"alíquota de 5% não dá código de mínimo",
         [](TRescisao& r) {
             r.Categoria = 3;
             r.RemuneracaoAnterior = 1000;
             r.DataMovimentacao = Dt(2024, 5, 10);
         },
         RemAnterior, ""},
        {"anterior zero com dissídio",
         [=](TRescisao& r) {
             r.RemuneracaoAnterior = 0;
             r.DataDissidio = dissidio;
         },
         RemAnterior, ""},
        // Remuneration of the termination month.
        {"do mês com dissídio", [=](TRescisao& r) { r.DataDissidio = dissidio; }, RemRescisao, "0187"},
        {"do mês abaixo do mínimo", [](TRescisao& r) { r.RemuneracaoRescisao = 1000; }, RemRescisao, "0448"},
        {"do mês igual ao mínimo", [](TRescisao& r) { r.RemuneracaoRescisao = 1412; }, RemRescisao, ""},
        {"do mês antes do mínimo novo",
         [](TRescisao& r) {
             r.RemuneracaoRescisao = 1000;
             r.DataMovimentacao = Dt(2024, 3, 31);
         },
         RemRescisao, ""},
        // Notice.
        {"aviso na categoria 5",
         [](TRescisao& r) {
             r.Categoria = 5;
             r.TipoAvisoPrevio = 3;
         },
         Aviso, "0513"},
        {"indenizado sem valor", [](TRescisao& r) { r.AvisoPrevio = 0; }, Aviso, "0391"},
        {"indenizado sem valor na categoria 5",
         [](TRescisao& r) {
             r.Categoria = 5;
             r.AvisoPrevio = 0;
         },
         Aviso, ""},
        {"valor com aviso trabalhado", [](TRescisao& r) { r.TipoAvisoPrevio = 1; }, Aviso, "0392"},
        {"valor com ausência/dispensa", [](TRescisao& r) { r.TipoAvisoPrevio = 3; }, Aviso, "0392"},
        {"valor com I3", [](TRescisao& r) { r.CodigoMovimentacao = QStringLiteral("I3"); }, Aviso, "0428"},
        {"valor com aviso trabalhado e I3",
         [](TRescisao& r) {
             r.TipoAvisoPrevio = 1;
             r.CodigoMovimentacao = QStringLiteral("I3");
         },
         Aviso, "0428"},
        {"aviso abaixo do mínimo (8%)", [](TRescisao& r) { r.AvisoPrevio = 1000; }, Aviso, "0448"},
        {"aviso abaixo do mínimo (2%)",
         [](TRescisao& r) {
             r.Categoria = 4;
             r.AvisoPrevio = 1000;
         },
         Aviso, "0447"},
        {"aviso pequeno com alíquota de 5%",
         [](TRescisao& r) {
             r.Categoria = 3;
             r.AvisoPrevio = 1000;
         },
         Aviso, ""},
        // Alimony.
        {"pensão sem tipo", [](TRescisao& r) { r.TipoPensao.clear(); }, Pensao, "0081"},
        {"pensão com tipo em branco", [](TRescisao& r) { r.TipoPensao = QStringLiteral(" "); }, Pensao, "0081"},
        {"pensão de tipo desconhecido", [](TRescisao& r) { r.TipoPensao = QStringLiteral("X"); }, Pensao, "0082"},
        {"percentual zero", [](TRescisao& r) { r.TipoPensao = QStringLiteral("P"); }, Pensao, "0183"},
        {"percentual negativo",
         [](TRescisao& r) {
             r.TipoPensao = QStringLiteral("P");
             r.ValorPensao = -1;
         },
         Pensao, "0183"},
        {"percentual acima de 100",
         [](TRescisao& r) {
             r.TipoPensao = QStringLiteral("P");
             r.ValorPensao = 100.01;
         },
         Pensao, "0378"},
        {"percentual de 100",
         [](TRescisao& r) {
             r.TipoPensao = QStringLiteral("P");
             r.ValorPensao = 100;
         },
         Pensao, ""},
        {"valor de pensão zero", [](TRescisao& r) { r.TipoPensao = QStringLiteral("V"); }, Pensao, "0210"},
        {"valor de pensão",
         [](TRescisao& r) {
             r.TipoPensao = QStringLiteral("V");
             r.ValorPensao = 250;
         },
         Pensao, ""},
        // The whole run: its order decides which code is left.
        {"rescisão válida", [](TRescisao&) {}, Completa, ""},
        {"dissídio inválido é verificado por estar registrado",
         [](TRescisao& r) { r.DataDissidio = DataInvalida; }, Completa, "0048"},
        {"soma vem antes da pensão",
         [](TRescisao& r) {
             SemValores(r);
             r.TipoPensao.clear();
         },
         Completa, "0225"},
        {"aviso vem antes da pensão",
         [](TRescisao& r) {
             r.AvisoPrevio = 0;
             r.TipoPensao = QStringLiteral("X");
         },
         Completa, "0391"},
    };
    for (const TCasoRegra& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TRescisao rescisao;
        Valida(rescisao);
        caso.ajuste(rescisao);
        const bool valido = caso.regra(rescisao);
        EXPECT_EQ(valido, QString::fromUtf8(caso.codigo).isEmpty());
        EXPECT_EQ(rescisao.CodigoMensagem, QString::fromUtf8(caso.codigo));
    }
}

TEST_F(Rescisao, PensaoDoTipoNZeraOValor)
{
    TRescisao rescisao;
    Valida(rescisao);
    rescisao.ValorPensao = 30;
    ASSERT_TRUE(rescisao.ValidarTipoPensao());
    EXPECT_EQ(rescisao.ValorPensao, 0);
}

TEST_F(Rescisao, ValoresMinimosDaCategoriaNaData)
{
    struct Caso {
        const char* nome;
        int categoria;
        TDateTime data;
        bool existe;
        double aliquota;
        double minimo;
    } casos[] = {
        {"antes do mínimo novo", 1, Dt(2024, 3, 31), true, 8, 0.13},
        {"no mês do mínimo novo", 1, Dt(2024, 4, 1), true, 8, 1412},
        {"muito depois", 1, Dt(2030, 1, 1), true, 8, 1412},
        {"antes da primeira linha da categoria", 4, Dt(1997, 12, 31), false, 0, 0},
        {"linha de fevereiro de 2003 da categoria 4", 4, Dt(2003, 2, 1), true, 8, 0.13},
        {"categoria sem linhas", 99, Dt(2024, 1, 1), false, 0, 0},
        {"sem data", 1, DataNula, false, 0, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const auto minimos = ValoresMinimos(caso.categoria, caso.data);
        ASSERT_EQ(minimos.has_value(), caso.existe);
        if (caso.existe) {
            EXPECT_DOUBLE_EQ(minimos->Aliquota, caso.aliquota);
            EXPECT_DOUBLE_EQ(minimos->RemuneracaoMinima, caso.minimo);
            EXPECT_DOUBLE_EQ(minimos->SaldoRescisorioMinimo, 0.05);
        }
    }
}

TEST_F(Rescisao, CarregaPelaChaveComOsDadosDoVinculo)
{
    const TChaveTeste chave;
    TDadosVinculo vinculo;
    vinculo.Movimento = QStringLiteral("I3");
    vinculo.Aviso = 3;
    InserirVinculo(chave, vinculo);
    InserirRescisao(chave,
                    QStringLiteral("DT_DISSIDIO, VR_DISSIDIO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, "
                                   "VR_AVISO_PREVIO, VR_SALDO_RESCISORIO, VR_JAM_SALDO_RESCISORIO, "
                                   "VR_DEPOSITO_CMPLO_SALDO, IC_TIPO_PNSO_ALMNA, VR_PENSAO_ALMNA, "
                                   "DT_DEVIDA_RESCISAO, VR_DEPOSITO_RESCISAO, VR_MULTA_CNTRO_MULTA_RESCISORIA"),
                    QStringLiteral("'2024-06-01', 123.45, 3000.10, 1500.20, 0, 8765.43, 12.34, 56.78, 'P', 30, "
                                   "'2024-05-07', 120.01, 0.99"));
    TRescisao rescisao;
    ASSERT_TRUE(rescisao.CarregarPorChave(chave.Tipo, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao));
    EXPECT_TRUE(rescisao.CodigoMensagem.isEmpty());
    EXPECT_EQ(rescisao.DataDissidio, Dt(2024, 6, 1));
    EXPECT_DOUBLE_EQ(rescisao.ValorDissidio, 123.45);
    EXPECT_DOUBLE_EQ(rescisao.RemuneracaoAnterior, 3000.10);
    EXPECT_DOUBLE_EQ(rescisao.RemuneracaoRescisao, 1500.20);
    EXPECT_DOUBLE_EQ(rescisao.SaldoRescisorio, 8765.43);
    EXPECT_DOUBLE_EQ(rescisao.JamSaldoRescisorio, 12.34);
    EXPECT_DOUBLE_EQ(rescisao.DepositoComplementoSaldo, 56.78);
    EXPECT_EQ(rescisao.OrigemSaldo, QStringLiteral("N"));  // an empty origin reads as typed
    EXPECT_EQ(rescisao.TipoPensao, QStringLiteral("P"));
    EXPECT_DOUBLE_EQ(rescisao.ValorPensao, 30);
    EXPECT_EQ(rescisao.Rescisao.DataDevida, Dt(2024, 5, 7));
    EXPECT_DOUBLE_EQ(rescisao.Rescisao.Deposito, 120.01);
    EXPECT_DOUBLE_EQ(rescisao.MultaRescisoria.MultaContribuicao, 0.99);
    EXPECT_EQ(rescisao.AnteriorRescisao.DataDevida, DataNula);
    EXPECT_EQ(rescisao.CodigoMovimentacao, QStringLiteral("I3"));
    EXPECT_EQ(rescisao.DataMovimentacao, Dt(2024, 4, 15));
    EXPECT_EQ(rescisao.TipoAvisoPrevio, 3);

    TChaveTeste outra = chave;
    outra.Categoria = 3;
    EXPECT_FALSE(rescisao.CarregarPorChave(outra.Tipo, outra.Inscricao, outra.PIS, outra.Categoria, outra.Admissao));
    EXPECT_TRUE(rescisao.CodigoMensagem.isEmpty());
    EXPECT_DOUBLE_EQ(rescisao.SaldoRescisorio, 0);
}

TEST_F(Rescisao, ErroDeBancoNaCargaDeixa0144ENaLimpezaSobe)
{
    auto fechada = banco.NovaConexao();
    fechada->Disconnect();
    const TChaveTeste chave;
    TRescisao rescisao(fechada.get());
    EXPECT_FALSE(rescisao.CarregarPorChave(chave.Tipo, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao));
    EXPECT_EQ(rescisao.CodigoMensagem, QStringLiteral("0144"));

    TRescisao limpeza(fechada.get());
    EXPECT_THROW(limpeza.LimparResultados(), EBancoDados);
    EXPECT_EQ(limpeza.CodigoMensagem, QStringLiteral("0144"));

    // The category minimums are read through the object's own connection too.
    TRescisao regra(fechada.get());
    Valida(regra);
    regra.RemuneracaoRescisao = 1000;
    EXPECT_FALSE(regra.ValidarRemuneracaoRescisao());
    EXPECT_EQ(regra.CodigoMensagem, QStringLiteral("0144"));
}

TEST_F(Rescisao, LimpaResultadosSoDosVinculosFechados)
{
    const QStringList resultados = {
        "DT_DEVIDA_ANTERIOR_RESCISAO", "VR_DEPOSITO_ANTERIOR_RESCISAO", "VR_JAM_ANTERIOR_RESCISAO",
        "VR_MULTA_ANTERIOR_RESCISAO", "VR_CNTRO_ANTERIOR_RESCISAO", "VR_MULTA_CNTRO_ANTERIOR_RSCSO",
        "DT_DEVIDA_RESCISAO", "VR_DEPOSITO_RESCISAO", "VR_JAM_RESCISAO", "VR_MULTA_RESCISAO", "VR_CNTRO_RESCISAO",
        "VR_MULTA_CNTRO_RESCISAO", "DT_DEVIDA_AVISO_PREVIO", "VR_DEPOSITO_AVISO_PREVIO", "VR_JAM_AVISO_PREVIO",
        "VR_MULTA_AVISO_PREVIO", "VR_CNTRO_AVISO_PREVIO", "VR_MULTA_CNTRO_AVISO_PREVIO",
        "DT_DEVIDA_MULTA_RESCISORIA", "VR_DEPOSITO_MULTA_RESCISORIA", "VR_JAM_MULTA_RESCISORIA",
        "VR_MULTA_MULTA_RESCISORIA", "VR_CNTRO_MULTA_RESCISORIA", "VR_MULTA_CNTRO_MULTA_RESCISORIA",
        "VR_JAM_SALDO_RESCISORIO"};

    // Links by name: state and key. "dois dígitos" has a two-digit category.
    struct Vinculo {
        const char* nome;
        QString estado;
        TChaveTeste chave;
    };
    TChaveTeste base;
    TChaveTeste outraEmpresa = base;
    outraEmpresa.Inscricao = 99888777000166;
    TChaveTeste doisDigitos = base;
    doisDigitos.Categoria = 11;
    auto comPis = [&](qint64 pis) {
        TChaveTeste chave = base;
        chave.PIS = pis;
        return chave;
    };
    const Vinculo vinculos[] = {
        {"fechado", "2", base},
        {"guia processada", "3", comPis(10000000001)},
        {"participando", "1", comPis(10000000002)},
        {"fora", "NULL", comPis(10000000003)},
        {"fechado de outra empresa", "2", outraEmpresa},
        {"dois dígitos", "2", doisDigitos},
    };

    auto preparar = [&] {
        banco.Exec(QStringLiteral("DELETE FROM SFGTBG04_VINCULO_EMPREGATICIO"));
        banco.Exec(QStringLiteral("DELETE FROM SFGTBG06_INFORMACAO_RESCISAO"));
        for (const Vinculo& v : vinculos) {
            TDadosVinculo dados;
            dados.Estado = v.estado;
            InserirVinculo(v.chave, dados);
            InserirRescisao(v.chave, QStringLiteral("VR_REMUNERACAO_RESCISAO"), QStringLiteral("1500"));
            QStringList atribuicoes;
            for (const QString& coluna : resultados)
                atribuicoes << coluna + (coluna.startsWith(QLatin1String("DT_")) ? QStringLiteral(" = '2024-05-07'")
                                                                                 : QStringLiteral(" = 1.23"));
            banco.Exec(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET ") + atribuicoes.join(QStringLiteral(", "))
                       + QStringLiteral(" WHERE ") + v.chave.Condicao());
        }
    };
    auto limpo = [&](const TChaveTeste& chave) {
        QStringList nulos;
        for (const QString& coluna : resultados)
            nulos << coluna + QStringLiteral(" IS NULL");
        return Contar(QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO"),
                      chave.Condicao() + QStringLiteral(" AND ") + nulos.join(QStringLiteral(" AND "))
                          + QStringLiteral(" AND VR_REMUNERACAO_RESCISAO = 1500"))
               == 1;
    };
    auto intacto = [&](const TChaveTeste& chave) {
        return Contar(QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO"),
                      chave.Condicao() + QStringLiteral(" AND VR_JAM_SALDO_RESCISORIO = 1.23 AND "
                                                        "VR_MULTA_CNTRO_MULTA_RESCISORIA = 1.23 AND "
                                                        "DT_DEVIDA_ANTERIOR_RESCISAO IS NOT NULL"))
               == 1;
    };

    struct Caso {
        const char* nome;
        std::function<void(TRescisao&)> limpar;
        QStringList limpos;
    } casos[] = {
        {"todos", [](TRescisao& r) { r.LimparResultados(); },
         {"fechado", "guia processada", "fechado de outra empresa", "dois dígitos"}},
        {"uma empresa", [&](TRescisao& r) { r.LimparResultados(base.Tipo, base.Inscricao); },
         {"fechado", "guia processada", "dois dígitos"}},
        {"um vínculo",
         [&](TRescisao& r) {
             r.LimparResultados(base.Tipo, base.Inscricao, base.PIS, base.Categoria, base.Admissao);
         },
         {"fechado"}},
        {"um vínculo aberto não é tocado",
         [&](TRescisao& r) {
             const TChaveTeste c = comPis(10000000002);
             r.LimparResultados(c.Tipo, c.Inscricao, c.PIS, c.Categoria, c.Admissao);
         },
         {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        preparar();
        TRescisao rescisao;
        caso.limpar(rescisao);
        for (const Vinculo& v : vinculos) {
            SCOPED_TRACE(v.nome);
            if (caso.limpos.contains(QString::fromUtf8(v.nome)))
                EXPECT_TRUE(limpo(v.chave));
            else
                EXPECT_TRUE(intacto(v.chave));
        }
    }
}
