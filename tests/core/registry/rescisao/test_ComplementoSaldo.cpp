// Balance complements: the deposit (rate, currency of the time, interest of
// the loaded edition), its storage and recomputation, the sums on the
// termination information, and the rules with their message numbers.
#include <functional>

#include "FixtureRescisao.h"
#include "registry/UnTComplementoSaldo.h"

namespace {

const TDateTime Edital = Dt(2024, 5, 1);

class ComplementoSaldo : public FixtureRescisao {
protected:
    ComplementoSaldo()
    {
        // Category 9: rows inserted out of order; the later period must win.
        InserirAliquota(9, 2000, 6, 4);
        InserirAliquota(9, 2000, 1, 5);
        InserirAliquota(9, 1990, 1, 3);
        InserirAliquota(2, 1967, 1, 8);
        InserirJuros(Edital, Dt(2024, 4, 1), 0.11, 0.12, 0.13, 0.14, 0.15, 0.012345678);
        InserirJuros(Edital, Dt(2024, 3, 1), 0, 0, 0, 0, 0, 0);
        InserirJuros(Edital, Dt(1990, 5, 1), 0, 0, 0, 0, 0, 0.5);
        // The competences the storage tests use carry no interest.
        for (const TDateTime competencia : {Dt(2000, 1, 1), Dt(2000, 2, 1), Dt(2000, 3, 1), Dt(2000, 12, 1),
                                            Dt(2001, 1, 1)})
            InserirJuros(Edital, competencia, 0, 0, 0, 0, 0, 0);
        Sistema::DataEdital = Edital;
    }

    // A complement of the base link, ready to compute.
    static void Preparar(TComplementoSaldo& c, const TChaveTeste& chave, const QString& ano, const QString& mes,
                         double remuneracao, const QString& numero = QStringLiteral("1"))
    {
        c.DefinirChave(chave.Tipo, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao);
        c.DataOpcao = Dt(2010, 3, 1);
        c.NumeroComplemento = numero;
        c.Ano = ano;
        c.Mes = mes;
        c.Remuneracao = remuneracao;
    }

    double DepositoGravado(const TChaveTeste& chave, int numero, int ano, int mes)
    {
        return Valor(QStringLiteral("SELECT VR_DEPOSITO FROM SFGTBG07_COMPLEMENTO_SALDO WHERE ") + chave.Condicao()
                     + QStringLiteral(" AND NU_COMPLEMENTO = %1 AND AA_COMPETENCIA = %2 AND MM_COMPETENCIA = %3")
                           .arg(numero)
                           .arg(ano)
                           .arg(mes))
            .value_or(-999);
    }

    void GravarComplemento(const TChaveTeste& chave, int numero, int ano, int mes, double remuneracao,
                           double deposito)
    {
        banco.Exec(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                  "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, "
                                  "VR_REMUNERACAO, VR_DEPOSITO) VALUES (")
                   + chave.Valores() + QStringLiteral(", %1, %2, %3, %4, %5)")
                                           .arg(numero)
                                           .arg(ano)
                                           .arg(mes)
                                           .arg(remuneracao, 0, 'f', 2)
                                           .arg(deposito, 0, 'f', 2));
    }

    std::optional<double> SomaGravada(const TChaveTeste& chave)
    {
        return Valor(QStringLiteral("SELECT VR_DEPOSITO_CMPLO_SALDO FROM SFGTBG06_INFORMACAO_RESCISAO WHERE ")
                     + chave.Condicao());
    }
};

TChaveTeste ComPis(qint64 pis)
{
    TChaveTeste chave;
    chave.PIS = pis;
    return chave;
}

}  // namespace

TEST_F(ComplementoSaldo, DepositoComAliquotaEMoedaDaEpoca)
{
    Sistema::DataEdital = DataNula;  // no interest: the conversion alone
    struct Caso {
        const char* nome;
        int categoria;
        const char* ano;
        const char* mes;
        double remuneracao;
        double esperado;
    } casos[] = {
        {"199407 não converte", 1, "1994", "07", 1000, 80.00},
        {"8% truncado, não arredondado", 1, "2000", "01", 1234.57, 98.76},
        {"199406 divide por 2750", 1, "1994", "06", 1000000, 29.09},
        {"199307 divide por 1000 e 2750", 1, "1993", "07", 100000000, 2.90},
        {"1990-05 divide por 1000 e 2750", 1, "1990", "05", 50000000, 1.45},
        {"198812 divide por 1000 duas vezes e 2750", 1, "1988", "12", 1e10, 0.29},
        {"198603 divide como 198812", 1, "1986", "03", 1e10, 0.29},
        {"198602 divide por 1000 três vezes e 2750", 1, "1986", "02", 1e13, 0.29},
        {"1980-01 divide por 1000 três vezes e 2750", 1, "1980", "01", 1e13, 0.29},
        {"categoria sem alíquota na competência", 4, "1997", "12", 1000, 0},
        {"última linha aplicável pelo mês (jan/2000)", 9, "2000", "03", 1000, 50.00},
        {"linha de jun/2000", 9, "2000", "06", 1000, 40.00},
        {"linha de jun/2000 no ano seguinte", 9, "2001", "01", 1000, 40.00},
        {"linha de 1990", 9, "1999", "12", 1000, 30.00},
        {"antes da primeira linha", 9, "1989", "12", 1000, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TChaveTeste chave;
        chave.Categoria = caso.categoria;
        TComplementoSaldo complemento;
        Preparar(complemento, chave, QString::fromLatin1(caso.ano), QString::fromLatin1(caso.mes), caso.remuneracao);
        EXPECT_DOUBLE_EQ(complemento.CalcularDeposito(), caso.esperado);
        EXPECT_TRUE(complemento.CodigoMensagem.isEmpty());
    }
}

TEST_F(ComplementoSaldo, JurosDoEditalCarregado)
{
    struct Caso {
        const char* nome;
        int categoria;
        TDateTime opcao;
        const char* ano;
        const char* mes;
        double remuneracao;
        TDateTime edital;
        double esperado;  // -1: the deposit fails
        const char* codigo;
    } casos[] = {
        // d0 = 98.76 for 1234.56 at 8%.
        {"opção depois de 09/1971", 1, Dt(2010, 3, 1), "2024", "04", 1234.56, Edital, 99.97, ""},
        {"opção em 1967", 1, Dt(1967, 6, 1), "2024", "04", 1234.56, Edital, 109.62, ""},
        {"opção em 1968", 1, Dt(1968, 5, 1), "2024", "04", 1234.56, Edital, 110.61, ""},
        {"opção em 1969", 1, Dt(1969, 1, 1), "2024", "04", 1234.56, Edital, 111.59, ""},
        {"opção em 1970", 1, Dt(1970, 12, 31), "2024", "04", 1234.56, Edital, 112.58, ""},
        {"opção em 22/09/1971", 1, Dt(1971, 9, 22), "2024", "04", 1234.56, Edital, 113.57, ""},
        {"opção em 23/09/1971", 1, Dt(1971, 9, 23), "2024", "04", 1234.56, Edital, 99.97, ""},
        {"categoria 2 sempre na coluna pós-09/1971", 2, Dt(1968, 5, 1), "2024", "04", 1234.56, Edital, 99.97, ""},
        {"competência do mês do edital ainda sem juros", 1, Dt(2010, 3, 1), "2024", "05", 1234.56, Edital, 98.76, ""},
        {"índice zero não soma", 1, Dt(2010, 3, 1), "2024", "03", 1234.56, Edital, 98.76, ""},
        {"juros sobre o depósito antes da conversão", 1, Dt(2010, 3, 1), "1990", "05", 50000000, Edital,
         2000001.45, ""},
        {"sem edital carregado", 1, Dt(2010, 3, 1), "2024", "04", 1234.56, DataNula, 98.76, ""},
        {"índice ausente", 1, Dt(2010, 3, 1), "2024", "02", 1234.56, Edital, -1, "0372"},
        {"opção antes de 1967 não tem coluna de juros", 1, Dt(1966, 12, 31), "2024", "04", 1234.56, Edital, -1,
         "0372"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Sistema::DataEdital = caso.edital;
        TChaveTeste chave;
        chave.Categoria = caso.categoria;
        TComplementoSaldo complemento;
        Preparar(complemento, chave, QString::fromLatin1(caso.ano), QString::fromLatin1(caso.mes), caso.remuneracao);
        complemento.DataOpcao = caso.opcao;
        EXPECT_DOUBLE_EQ(complemento.CalcularDeposito(), caso.esperado);
        EXPECT_EQ(complemento.CodigoMensagem, QString::fromLatin1(caso.codigo));
    }
}

TEST_F(ComplementoSaldo, IndiceAusenteFicaRegistradoENadaEGravado)
{
    const TChaveTeste chave;
    InserirVinculo(chave);
    TComplementoSaldo complemento;
    Preparar(complemento, chave, QStringLiteral("2024"), QStringLiteral("02"), 1234.56);
    EXPECT_FALSE(complemento.Incluir());
    EXPECT_EQ(complemento.CodigoMensagem, QStringLiteral("0372"));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO"),
                     QStringLiteral("NU_MENSAGEM = 372 AND NU_ARQUIVO = 3 AND CO_PIS_INCONSISTENCIA = '12345678919' "
                                    "AND DT_ADMISSAO_INCONSISTENCIA = '2010-03-01'")),
              1);
    // Recorded once, naming the whole link and what was looked up.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO"),
                     QStringLiteral("NU_TIPO_INSCRICAO_EMPRESA = 1 AND NU_INSCRICAO_EMPRESA = 11222333000181 "
                                    "AND CO_CATEGORIA_INCONSISTENCIA = '01' "
                                    "AND DE_CONTEUDO_CAMPO STARTING WITH 'Competência: 02/2024 Edital: '")),
              1);
}

TEST_F(ComplementoSaldo, IncluiECarregaEmOrdem)
{
    const TChaveTeste chave;
    TDadosVinculo dados;
    dados.Opcao = Dt(1995, 7, 1);
    InserirVinculo(chave, dados);
    InserirRescisao(chave, QStringLiteral("DT_DISSIDIO"), QStringLiteral("'2024-06-01'"));
    struct Linha {
        const char* numero;
        const char* ano;
        const char* mes;
    } linhas[] = {{"2", "2000", "03"}, {"1", "2001", "01"}, {"1", "2000", "12"}};
    for (const Linha& linha : linhas) {
        TComplementoSaldo complemento;
        Preparar(complemento, chave, QString::fromLatin1(linha.ano), QString::fromLatin1(linha.mes), 1000,
                 QString::fromLatin1(linha.numero));
        ASSERT_TRUE(complemento.Incluir()) << complemento.CodigoMensagem.toStdString();
        EXPECT_DOUBLE_EQ(complemento.Deposito, 80.00);
    }
    EXPECT_DOUBLE_EQ(DepositoGravado(chave, 1, 2000, 12), 80.00);

    TComplementoSaldo carga;
    ASSERT_TRUE(carga.CarregarComplementos(chave.Tipo, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao));
    QStringList ordem;
    for (carga.Primeiro(); !carga.FimDados(); carga.Proximo())
        ordem << carga.NumeroComplemento + QLatin1Char('/') + carga.Ano + carga.Mes;
    EXPECT_EQ(ordem, QStringList({"1/200012", "1/200101", "2/200003"}));
    carga.Primeiro();
    EXPECT_EQ(carga.DataOpcao, Dt(1995, 7, 1));
    EXPECT_EQ(carga.DataMovimentacao, Dt(2024, 4, 15));
    EXPECT_EQ(carga.DataDissidio, Dt(2024, 6, 1));
    EXPECT_EQ(carga.CodigoMovimentacao, QStringLiteral("I1"));
    EXPECT_DOUBLE_EQ(carga.Remuneracao, 1000);
    EXPECT_DOUBLE_EQ(carga.Deposito, 80.00);
    EXPECT_TRUE(carga.PossuiComplemento());

    ASSERT_TRUE(carga.CarregarComplemento(chave.Tipo, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao, 1));
    EXPECT_EQ(carga.QuantidadeRegistros(), 2);
    EXPECT_EQ(carga.Ano + carga.Mes, QStringLiteral("200012"));

    // No complement of kind 3: the link's data still comes with the empty row.
    EXPECT_FALSE(carga.CarregarComplemento(chave.Tipo, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao, 3));
    EXPECT_FALSE(carga.TemComplemento());
    EXPECT_EQ(carga.DataOpcao, Dt(1995, 7, 1));
    EXPECT_TRUE(carga.CodigoMensagem.isEmpty());

    TComplementoSaldo outro;
    const TChaveTeste semComplemento = ComPis(10000000001);
    outro.DefinirChave(semComplemento.Tipo, semComplemento.Inscricao, semComplemento.PIS, semComplemento.Categoria,
                       semComplemento.Admissao);
    EXPECT_FALSE(outro.PossuiComplemento());

    // The same competence again is refused by the key.
    TComplementoSaldo repetido;
    Preparar(repetido, chave, QStringLiteral("2000"), QStringLiteral("12"), 500);
    EXPECT_FALSE(repetido.Incluir());
    EXPECT_EQ(repetido.CodigoMensagem, QStringLiteral("0144"));
}

TEST_F(ComplementoSaldo, RecalculaUmEOsDosVinculosAbertos)
{
    const TChaveTeste aberto;
    const TChaveTeste fechado = ComPis(10000000001);
    const TChaveTeste semEstado = ComPis(10000000002);
    TChaveTeste participandoOutraEmpresa = ComPis(10000000003);
    participandoOutraEmpresa.Inscricao = 99888777000166;
    const TChaveTeste semIndice = ComPis(10000000004);
    struct Vinculo {
        TChaveTeste chave;
        const char* estado;
    } vinculos[] = {{aberto, "0"}, {fechado, "2"}, {semEstado, "NULL"}, {participandoOutraEmpresa, "1"}};

    auto preparar = [&] {
        banco.Exec(QStringLiteral("DELETE FROM SFGTBG04_VINCULO_EMPREGATICIO"));
        banco.Exec(QStringLiteral("DELETE FROM SFGTBG07_COMPLEMENTO_SALDO"));
        for (const Vinculo& v : vinculos) {
            TDadosVinculo dados;
            dados.Estado = QString::fromLatin1(v.estado);
            InserirVinculo(v.chave, dados);
            GravarComplemento(v.chave, 1, 2000, 1, 1000, 999);
        }
    };
    struct Caso {
        const char* nome;
        int tipo;
        qint64 inscricao;
        qint64 pis;
        QList<qint64> recalculados;  // PIS of the links whose deposit is recomputed
    } casos[] = {
        {"todos", 0, 0, 0, {aberto.PIS, semEstado.PIS, participandoOutraEmpresa.PIS}},
        {"uma empresa", aberto.Tipo, aberto.Inscricao, 0, {aberto.PIS, semEstado.PIS}},
        {"um PIS", 0, 0, semEstado.PIS, {semEstado.PIS}},
        {"um PIS fechado", 0, 0, fechado.PIS, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        preparar();
        TComplementoSaldo complemento;
        EXPECT_TRUE(complemento.RecalcularTodos(caso.tipo, caso.inscricao, caso.pis));
        EXPECT_TRUE(complemento.CodigoMensagem.isEmpty());
        for (const Vinculo& v : vinculos) {
            SCOPED_TRACE(v.chave.PIS);
            EXPECT_DOUBLE_EQ(DepositoGravado(v.chave, 1, 2000, 1),
                             caso.recalculados.contains(v.chave.PIS) ? 80.00 : 999.00);
        }
    }

    // One complement without its index: the others are still recomputed, that one is kept.
    preparar();
    InserirVinculo(semIndice);
    GravarComplemento(semIndice, 1, 2024, 2, 1000, 999);
    TComplementoSaldo complemento;
    EXPECT_FALSE(complemento.RecalcularTodos());
    EXPECT_EQ(complemento.CodigoMensagem, QStringLiteral("0372"));
    EXPECT_DOUBLE_EQ(DepositoGravado(semIndice, 1, 2024, 2), 999.00);
    EXPECT_DOUBLE_EQ(DepositoGravado(aberto, 1, 2000, 1), 80.00);
    EXPECT_DOUBLE_EQ(DepositoGravado(participandoOutraEmpresa, 1, 2000, 1), 80.00);

    // Recomputing one complement writes its new remuneration too.
    TComplementoSaldo um;
    Preparar(um, aberto, QStringLiteral("2000"), QStringLiteral("1"), 2000);
    ASSERT_TRUE(um.Recalcular());
    EXPECT_DOUBLE_EQ(DepositoGravado(aberto, 1, 2000, 1), 160.00);
    EXPECT_EQ(Valor(QStringLiteral("SELECT VR_REMUNERACAO FROM SFGTBG07_COMPLEMENTO_SALDO WHERE ") + aberto.Condicao()),
              2000.00);
}

TEST_F(ComplementoSaldo, ExclusaoESomasNaInformacaoDeRescisao)
{
    const TChaveTeste primeiro;
    const TChaveTeste segundo = ComPis(10000000001);
    TChaveTeste outraEmpresa = ComPis(10000000002);
    outraEmpresa.Inscricao = 99888777000166;
    for (const TChaveTeste& chave : {primeiro, segundo, outraEmpresa}) {
        InserirVinculo(chave);
        InserirRescisao(chave, QStringLiteral("VR_DEPOSITO_CMPLO_SALDO"), QStringLiteral("777"));
    }
    GravarComplemento(primeiro, 1, 2000, 1, 1000, 80.01);
    GravarComplemento(primeiro, 2, 2000, 2, 1000, 80.02);
    GravarComplemento(outraEmpresa, 1, 2000, 1, 1000, 10.00);

    // One link, then every link with termination information of one employer, then all.
    TComplementoSaldo somas;
    somas.AtualizarSomas(primeiro.Tipo, primeiro.Inscricao, primeiro.PIS, primeiro.Categoria, primeiro.Admissao);
    EXPECT_EQ(SomaGravada(primeiro), 160.03);
    EXPECT_EQ(SomaGravada(segundo), 777.00);
    somas.AtualizarSomas(primeiro.Tipo, primeiro.Inscricao);
    EXPECT_EQ(SomaGravada(primeiro), 160.03);
    EXPECT_EQ(SomaGravada(segundo), std::nullopt);  // no complements left: no sum
    EXPECT_EQ(SomaGravada(outraEmpresa), 777.00);
    somas.AtualizarSomas();
    EXPECT_EQ(SomaGravada(outraEmpresa), 10.00);

    // Deleting one complement and then the last one.
    TComplementoSaldo complemento;
    Preparar(complemento, primeiro, QStringLiteral("2000"), QStringLiteral("02"), 0, QStringLiteral("2"));
    complemento.ExcluirComplemento(true);
    EXPECT_EQ(SomaGravada(primeiro), 80.01);
    Preparar(complemento, primeiro, QStringLiteral("2000"), QStringLiteral("01"), 0, QStringLiteral("1"));
    complemento.ExcluirComplemento(true);
    EXPECT_EQ(SomaGravada(primeiro), std::nullopt);

    // The whole link, without the refresh.
    TComplementoSaldo link;
    link.DefinirChave(outraEmpresa.Tipo, outraEmpresa.Inscricao, outraEmpresa.PIS, outraEmpresa.Categoria,
                      outraEmpresa.Admissao);
    link.Excluir(false);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO")), 0);
    EXPECT_EQ(SomaGravada(outraEmpresa), 10.00);
    link.Excluir(true);
    EXPECT_EQ(SomaGravada(outraEmpresa), std::nullopt);
}

TEST_F(ComplementoSaldo, ErroDeBanco)
{
    auto fechada = banco.NovaConexao();
    fechada->Disconnect();
    const TChaveTeste chave;
    TComplementoSaldo complemento(fechada.get());
    Preparar(complemento, chave, QStringLiteral("2000"), QStringLiteral("01"), 1000);
    EXPECT_DOUBLE_EQ(complemento.CalcularDeposito(), -1);
    EXPECT_EQ(complemento.CodigoMensagem, QStringLiteral("0144"));
    EXPECT_FALSE(complemento.Incluir());
    EXPECT_EQ(complemento.CodigoMensagem, QStringLiteral("0144"));
    EXPECT_FALSE(complemento.CarregarComplementos(chave.Tipo, chave.Inscricao, chave.PIS, chave.Categoria,
                                                  chave.Admissao));
    EXPECT_EQ(complemento.CodigoMensagem, QStringLiteral("0144"));
    EXPECT_THROW(complemento.Excluir(false), EBancoDados);
    EXPECT_THROW(complemento.AtualizarSoma(), EBancoDados);
    EXPECT_EQ(complemento.CodigoMensagem, QStringLiteral("0144"));
}

TEST_F(ComplementoSaldo, CadaRegraDeixaSeuCodigo)
{
    struct Caso {
        const char* nome;
        std::function<void(TComplementoSaldo&)> ajuste;
        bool permiteVazia;
        const char* codigo;
    } casos[] = {
        {"complemento válido", [](TComplementoSaldo&) {}, false, ""},
        {"vínculo com dissídio", [](TComplementoSaldo& c) { c.DataDissidio = Dt(2024, 6, 1); }, false, "0489"},
        {"vínculo com I3", [](TComplementoSaldo& c) { c.CodigoMovimentacao = QStringLiteral("I3"); }, false, "0489"},
        {"mês zero", [](TComplementoSaldo& c) { c.Mes = QStringLiteral("0"); }, false, "0034"},
        {"mês 13", [](TComplementoSaldo& c) { c.Mes = QStringLiteral("13"); }, false, "0034"},
        {"mês não numérico", [](TComplementoSaldo& c) { c.Mes = QStringLiteral("ab"); }, false, "0034"},
        {"mês vazio", [](TComplementoSaldo& c) { c.Mes.clear(); }, false, "0034"},
        {"ano com três dígitos", [](TComplementoSaldo& c) { c.Ano = QStringLiteral("199"); }, false, "0034"},
        {"ano não numérico", [](TComplementoSaldo& c) { c.Ano = QStringLiteral("19a0"); }, false, "0034"},
        {"ano 1966", [](TComplementoSaldo& c) { c.Ano = QStringLiteral("1966"); }, false, "0102"},
        {"ano 1967",
         [](TComplementoSaldo& c) {
             c.Ano = QStringLiteral("1967");
             c.DataOpcao = Dt(1967, 1, 1);
         },
         false, ""},
        {"antes do mês da opção",
         [](TComplementoSaldo& c) {
             c.Ano = QStringLiteral("2010");
             c.Mes = QStringLiteral("02");
         },
         false, "0395"},
        {"no mês da opção",
         [](TComplementoSaldo& c) {
             c.Ano = QStringLiteral("2010");
             c.Mes = QStringLiteral("03");
         },
         false, ""},
        {"depois do mês do término",
         [](TComplementoSaldo& c) {
             c.Ano = QStringLiteral("2024");
             c.Mes = QStringLiteral("05");
         },
         false, "0411"},
        {"no mês do término",
         [](TComplementoSaldo& c) {
             c.Ano = QStringLiteral("2024");
             c.Mes = QStringLiteral("04");
         },
         false, ""},
        {"competência vazia não permitida",
         [](TComplementoSaldo& c) {
             c.Ano = QStringLiteral("0");
             c.Mes = QStringLiteral("0");
             c.Remuneracao = 0;
         },
         false, "0034"},
        {"competência vazia permitida",
         [](TComplementoSaldo& c) {
             c.Ano.clear();
             c.Mes.clear();
             c.Remuneracao = 0;
         },
         true, ""},
        {"remuneração sem competência",
         [](TComplementoSaldo& c) {
             c.Ano = QStringLiteral("0000");
             c.Mes = QStringLiteral("00");
         },
         true, "0355"},
        {"competência sem remuneração", [](TComplementoSaldo& c) { c.Remuneracao = 0; }, false, "0356"},
        {"só o mês, sem remuneração",
         [](TComplementoSaldo& c) {
             c.Ano = QStringLiteral("0");
             c.Remuneracao = 0;
         },
         true, "0034"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TComplementoSaldo complemento;
        Preparar(complemento, TChaveTeste{}, QStringLiteral("2015"), QStringLiteral("05"), 1000);
        complemento.DataMovimentacao = Dt(2024, 4, 15);
        complemento.CodigoMovimentacao = QStringLiteral("I1");
        caso.ajuste(complemento);
        EXPECT_EQ(complemento.Validar(caso.permiteVazia), QString::fromLatin1(caso.codigo).isEmpty());
        EXPECT_EQ(complemento.CodigoMensagem, QString::fromLatin1(caso.codigo));
    }
}
