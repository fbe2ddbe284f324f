#include "calculation/unTCalculo.h"

#include <QDate>
#include <cmath>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "business/UnInconsistencia.h"
#include "persistence/unSqlLiteral.h"
#include "registry/UnRescisao.h"
#include "registry/unVinculo.h"

namespace {

// Periods and dates the rules turn on.
const TDateTime InicioContribuicaoMensal = Datas::Codificar(2002, 1, 1);  // the 0.5% monthly contribution
const TDateTime FimContribuicaoMensal = Datas::Codificar(2007, 1, 1);
const TDateTime InicioContribuicaoMulta = Datas::Codificar(2002, 1, 1);   // the 10% on the fine
const TDateTime FimContribuicaoMulta = Datas::Codificar(2020, 1, 1);
const TDateTime DataReforma = Datas::Codificar(2017, 11, 11);
const TDateTime LimiteAliquotaReduzida = Datas::Codificar(2003, 1, 1);   // category 4 at 2% up to here

double Truncar2(double valor)
{
    return Utilitarios().TruncarDecimais(valor, 2);
}

// A difference of amounts already cut to the centavo is itself a whole number
// of centavos: round away the binary noise (and never leave a -0.00).
double Centavos(double valor)
{
    const double arredondado = std::round(valor * 100.0) / 100.0;
    return arredondado == 0 ? 0.0 : arredondado;
}

bool TemData(TDateTime data)
{
    return data > 0 && std::isfinite(data);
}

TDateTime PrimeiroDiaMes(TDateTime data, int meses = 0)
{
    const QDate mes = Datas::ParaQDate(data).addMonths(meses);
    return Datas::Codificar(mes.year(), mes.month(), 1);
}

int AnoMes(TDateTime data)
{
    return Datas::Ano(data) * 100 + Datas::Mes(data);
}

QChar Sim(bool valor)
{
    return valor ? QLatin1Char('S') : QLatin1Char('N');
}

int Indice(int codigo)
{
    for (size_t i = 0; i < CodigosParcela.size(); ++i) {
        if (CodigosParcela[i] == codigo)
            return static_cast<int>(i);
    }
    throw ENegocio(QStringLiteral("Parcela desconhecida: ") + QString::number(codigo));
}

// ---- Selection of the formula ----------------------------------------------------

enum class TTipoFormula { Nenhuma, A, B, BMulta2020, C, D };

struct TFormula {
    TTipoFormula Tipo = TTipoFormula::Nenhuma;
    double Divisor = 0;       // n: splits the charges by the contribution's share
    bool DescontaDeposito = false;  // m = 'S': the contribution is the rate over the deposit's
    double Taxa = 0;          // t: deposit + contribution
    double Aliquota = 0;      // r: deposit
    double Razao = 0;         // q: the published index is for another rate; 0 = use it as it is
};

TFormula Formula(TTipoFormula tipo, double divisor, bool descontaDeposito, double taxa, double aliquota,
                 double razao)
{
    return {tipo, divisor, descontaDeposito, taxa, aliquota, razao};
}

// Deposits (406-408) by category and competence: 2% (2.5% with the
// contribution) for category 7 and for category 4 up to January 2003, 8%
// (8.5%) otherwise.
bool AliquotaReduzida(int categoria, TDateTime competencia)
{
    return categoria == 7 || (categoria == 4 && competencia <= LimiteAliquotaReduzida);
}

TFormula SelecionarFormula(int codigo, bool contribui, bool emDia, int categoria, TDateTime competencia,
                           const QString& movimento, TDateTime rescisao)
{
    const bool multa = codigo == ParcelaMulta;
    const bool reduzida = AliquotaReduzida(categoria, competencia);
    const auto e = [&movimento](std::initializer_list<const char*> codigos) {
        for (const char* c : codigos) {
            if (movimento == QLatin1String(c))
                return true;
        }
        return false;
    };

    if (contribui && emDia) {
        if (multa)
            return rescisao < FimContribuicaoMulta ? Formula(TTipoFormula::A, 0, false, 0.5, 0.4, 0)
                                                   : Formula(TTipoFormula::A, 0, false, 0.4, 0.4, 0);
        return reduzida ? Formula(TTipoFormula::A, 0, false, 0.025, 0.02, 0)
                        : Formula(TTipoFormula::A, 0, false, 0.085, 0.08, 0);
    }
    if (contribui) {
        if (multa)
            return rescisao < FimContribuicaoMulta ? Formula(TTipoFormula::B, 5, false, 0.1, 0.4, 0)
                                                   : Formula(TTipoFormula::BMulta2020, 0, false, 0, 0.4, 0);
        return reduzida ? Formula(TTipoFormula::B, 5, true, 0.025, 0.02, 0.3125)
                        : Formula(TTipoFormula::B, 17, true, 0.085, 0.08, 1.0625);
    }
    if (emDia) {
        if (multa) {
            if (e({"I2", "I5", "I6"}))
                return Formula(TTipoFormula::C, 0, false, 0, 0.2, 0);
            if (e({"I4", "L", "I1"}))
                return Formula(TTipoFormula::C, 0, false, 0, 0.4, 0);
            return {};
        }
        return Formula(TTipoFormula::C, 0, false, 0, reduzida ? 0.02 : 0.08, 0);
    }
    if (multa) {
        if (e({"I2"}))
            return Formula(TTipoFormula::D, 0, false, 0, 0.2, 0.4);
        if (e({"I4", "L", "I1"}))
            return Formula(TTipoFormula::D, 0, false, 0, 0.4, 0.8);
        if (e({"I5", "I6"}) && rescisao >= DataReforma)
            return Formula(TTipoFormula::D, 0, false, 0, 0.2, 0.4);
        return {};
    }
    // Late without contribution: the deposit index is for 8%, rescaled for the 2% rate.
    return reduzida ? Formula(TTipoFormula::D, 0, false, 0, 0.02, 0.25) : Formula(TTipoFormula::D, 0, false, 0, 0.08, 0);
}

void Aplicar(const TFormula& f, double base, double indice, double juros, TParcelaCalculo& p)
{
    const auto totalIndexado = [&] { return f.Razao == 0 ? Truncar2(base * indice) : Truncar2(base * indice * f.Razao); };
    switch (f.Tipo) {
    case TTipoFormula::Nenhuma:
        return;
    case TTipoFormula::A: {
        const double total = Truncar2(base * f.Taxa);
        p.Deposito = Truncar2(base * f.Aliquota);
        p.Contribuicao = Centavos(total - p.Deposito);
        return;
    }
    case TTipoFormula::B:
    case TTipoFormula::BMulta2020: {
        const double total = totalIndexado();
        p.Deposito = Truncar2(base * f.Aliquota);
        const double taxa = Truncar2(base * f.Taxa);
        p.Contribuicao = f.DescontaDeposito ? Centavos(taxa - p.Deposito) : taxa;
        p.Jam = Truncar2(p.Deposito * juros);
        const double encargos = Centavos(total - (p.Deposito + p.Jam + p.Contribuicao));
        if (f.Tipo == TTipoFormula::BMulta2020) {
            p.MultaContribuicao = 0;
            p.Multa = encargos;
        } else {
            p.MultaContribuicao = Truncar2((encargos + p.Jam) / f.Divisor);
            p.Multa = Centavos(encargos - p.MultaContribuicao);
        }
        return;
    }
    case TTipoFormula::C:
        p.Deposito = Truncar2(base * f.Aliquota);
        return;
    case TTipoFormula::D: {
        const double total = totalIndexado();
        p.Deposito = Truncar2(base * f.Aliquota);
        p.Jam = Truncar2(p.Deposito * juros);
        p.Multa = Centavos(total - (p.Deposito + p.Jam));
        return;
    }
    }
}


}  // namespace

double TParcelaCalculo::Total() const
{
    return Centavos(Deposito + Jam + Contribuicao + MultaContribuicao + Multa);
}

// What a calculation reads about one link.
struct TCalculo::TDadosVinculo {
    TChaveVinculo Chave;
    QString Movimento;  // trimmed, upper case
    TDateTime Rescisao = DataNula;
    TDateTime Opcao = DataNula;
    int AvisoPrevio = 0;
    int FPAS = 0;
    int Simples = 0;
    QString NomeEmpresa;
    QString NomeEmpregado;
    TDateTime DataDissidio = DataNula;
    double ValorDissidio = 0;
    double RemuneracaoAnterior = 0;
    double RemuneracaoRescisao = 0;
    double ValorAvisoPrevio = 0;
    double SaldoRescisorio = 0;
    QString OrigemSaldo;
    double DepositoComplemento = 0;
};

TCalculo::TCalculo() : TCalculo(Sistema::Conexao) {}

TCalculo::TCalculo(TDBUtils* conexao) : TNegocio(conexao), m_indices(conexao)
{
    Inicializar();
}

TCalculo::~TCalculo() = default;

void TCalculo::Inicializar()
{
    Limpar();
}

void TCalculo::Limpar()
{
    for (size_t i = 0; i < m_parcelas.size(); ++i) {
        m_parcelas[i] = TParcelaCalculo{};
        m_parcelas[i].Codigo = CodigosParcela[i];
    }
    m_jamSaldo = 0;
    m_codigoErro = 0;
    m_jamSaldoAusente = false;
}

TDateTime TCalculo::DataPagamento()
{
    auto dados = Conexao().OpenQuery(QStringLiteral("SELECT DT_PAGAMENTO FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
    if (dados->IsEmpty() || dados->Field(0).IsNull())
        return DataNula;
    return dados->Field(0).AsDateTime();
}

const TParcelaCalculo& TCalculo::Parcela(int codigo) const
{
    return m_parcelas[static_cast<size_t>(Indice(codigo))];
}

TParcelaCalculo& TCalculo::ParcelaMutavel(int codigo)
{
    return m_parcelas[static_cast<size_t>(Indice(codigo))];
}

TRescisao& TCalculo::Rescisao()
{
    if (!m_rescisao)
        m_rescisao = std::make_unique<TRescisao>(&Conexao());
    return *m_rescisao;
}

bool TCalculo::CarregarDados(const TChaveVinculo& chave, TDadosVinculo& d)
{
    auto dados = Conexao().OpenQuery(
        QStringLiteral("SELECT VINC.CO_MOVIMENTACAO, VINC.DT_MOVIMENTACAO_VINCULO, VINC.DT_OPCAO, "
                       "VINC.IC_AVISO_PREVIO, EMP.NU_INSS, EMP.NU_SIMPLES, EMP.NO_RAZAO_SOCIAL, EMPR.NO_EMPREGADO, "
                       "RESC.DT_DISSIDIO, RESC.VR_DISSIDIO, RESC.VR_REMUNERACAO_ANTERIOR_RSCSO, "
                       "RESC.VR_REMUNERACAO_RESCISAO, RESC.VR_AVISO_PREVIO, RESC.VR_SALDO_RESCISORIO, "
                       "RESC.IC_ORIGEM_SALDO_RESCISORIO, RESC.VR_DEPOSITO_CMPLO_SALDO "
                       "FROM SFGTBG04_VINCULO_EMPREGATICIO VINC "
                       "JOIN SFGTBG06_INFORMACAO_RESCISAO RESC ON RESC.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
                       "AND RESC.NU_INSCRICAO = VINC.NU_INSCRICAO AND RESC.NU_PIS = VINC.NU_PIS "
                       "AND RESC.NU_CATEGORIA = VINC.NU_CATEGORIA AND RESC.DT_ADMISSAO_VINCULO = VINC.DT_ADMISSAO_VINCULO "
                       "LEFT JOIN SFGTBG02_EMPRESA EMP ON EMP.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
                       "AND EMP.NU_INSCRICAO = VINC.NU_INSCRICAO "
                       "LEFT JOIN SFGTBG03_EMPREGADO EMPR ON EMPR.NU_PIS = VINC.NU_PIS WHERE ")
        + chave.Condicao(QStringLiteral("VINC.")));
    if (dados->IsEmpty())
        return false;
    const auto data = [&dados](int coluna) {
        const TCampo campo = dados->Field(coluna);
        return campo.IsNull() ? DataNula : campo.AsDateTime();
    };
    d.Chave = chave;
    d.Movimento = dados->Field(0).AsString().trimmed().toUpper();
    d.Rescisao = data(1);
    d.Opcao = data(2);
    d.AvisoPrevio = dados->Field(3).AsInteger();
    d.FPAS = dados->Field(4).AsInteger();
    d.Simples = dados->Field(5).AsInteger();
    d.NomeEmpresa = dados->Field(6).AsString().trimmed();
    d.NomeEmpregado = dados->Field(7).AsString().trimmed();
    d.DataDissidio = data(8);
    d.ValorDissidio = dados->Field(9).AsFloat();
    d.RemuneracaoAnterior = dados->Field(10).AsFloat();
    d.RemuneracaoRescisao = dados->Field(11).AsFloat();
    d.ValorAvisoPrevio = dados->Field(12).AsFloat();
    d.SaldoRescisorio = dados->Field(13).AsFloat();
    d.OrigemSaldo = dados->Field(14).AsString().trimmed().toUpper();
    d.DepositoComplemento = dados->Field(15).AsFloat();
    return true;
}

// The interest the bank has not yet credited on a balance it returned: from
// the month before its last credit up to the edition. False when the edition
// has no interest index for it (the balance is then not used).
bool TCalculo::CalcularJamSaldo(const TDadosVinculo& d, TDateTime mesEdital, double& baseMulta)
{
    // An account in the normal situation may have no situation stored at all.
    auto conta = Conexao().OpenQuery(
        QStringLiteral("SELECT DT_CREDITO_JUROS FROM SFGTBG10_CONTA_EMPREGADO_FGTS WHERE ")
        + d.Chave.Condicao()
        + QStringLiteral(" AND COALESCE(NU_SITUACAO_CONTA_EMPREGADO, 0) <> 3 ORDER BY NU_EMPREGADO_TIRVA"));
    if (conta->IsEmpty() || conta->Field(0).IsNull())
        return true;
    const TDateTime credito = conta->Field(0).AsDateTime();
    if (AnoMes(credito) >= AnoMes(mesEdital))
        return true;
    const double indice = IndiceJAM(d.Chave.Categoria, PrimeiroDiaMes(credito, -1), d.Opcao, mesEdital);
    if (indice < 0)
        return false;
    m_jamSaldo = Truncar2(baseMulta * indice);
    baseMulta = Centavos(baseMulta + m_jamSaldo);
    return true;
}

bool TCalculo::Preparar(const TVinculo* vinculo)
{
    return vinculo != nullptr && Preparar(vinculo->Chave());
}

bool TCalculo::Preparar(const TChaveVinculo& chave)
{
    // A failure before any component is computed leaves the components as
    // they were, but no error code of an earlier link.
    m_codigoErro = 0;
    TDadosVinculo d;
    if (!CarregarDados(chave, d))
        return false;
    const TDateTime pagamento = DataPagamento();
    if (!TemData(pagamento))
        return false;
    // Notice types other than 0 to 3 have no due dates, so nothing can be priced.
    const auto vencimentos = m_calendario.Calendario().VencimentosRescisao(d.Rescisao, d.DataDissidio, d.AvisoPrevio);
    if (!vencimentos)
        return false;

    m_valorDissidio = d.ValorDissidio;
    const TDateTime mesEdital = MesEdital(pagamento);
    const bool comDissidio = TemData(d.DataDissidio);

    // Inconsistencies recorded by the index lookups name this link.
    m_indices.CompletarInconsistencia = [d](TInconsistencia& inc) {
        inc.TipoInscricaoEmpresa = QString::number(d.Chave.TipoInscricao);
        inc.InscricaoEmpresa = QString::number(d.Chave.Inscricao);
        inc.NomeEmpresa = d.NomeEmpresa;
        inc.PIS = QString::number(d.Chave.PIS);
        inc.Categoria = QString::number(d.Chave.Categoria);
        inc.Admissao = Datas::ParaQDate(d.Chave.Admissao).toString(QStringLiteral("ddMMyyyy"));
        inc.NomeEmpregado = d.NomeEmpregado;
    };

    // Fine base: the agreement value, or the balance (with the interest not
    // yet credited on a balance the bank returned) plus the complements.
    m_jamSaldo = 0;
    m_jamSaldoAusente = false;
    double baseMulta = 0;
    if (comDissidio) {
        baseMulta = d.ValorDissidio;
    } else {
        baseMulta = d.SaldoRescisorio;
        if (d.SaldoRescisorio > 0 && d.OrigemSaldo == QLatin1String("C"))
            m_jamSaldoAusente = !CalcularJamSaldo(d, mesEdital, baseMulta);
        baseMulta = Centavos(baseMulta + d.DepositoComplemento);
    }
    ParcelaMutavel(ParcelaMulta).BaseMulta = baseMulta;

    const TDateTime referencia = comDissidio ? d.DataDissidio : d.Rescisao;
    const TDateTime competenciaAnterior = PrimeiroDiaMes(referencia, -1);
    const TDateTime competencia = PrimeiroDiaMes(referencia);

    // Contribution flags; each later rule only turns flags off.
    bool contribui[4];
    const bool semContribuicao = d.FPAS == 868 || d.Chave.Categoria == 6 || d.Simples == 5 || d.Simples == 6;
    for (bool& c : contribui)
        c = !semContribuicao;
    for (int i = 0; i < 3; ++i) {
        const TDateTime c = i == 0 ? competenciaAnterior : competencia;
        if (c < InicioContribuicaoMensal || c >= FimContribuicaoMensal)
            contribui[i] = false;
    }
    bool isento = false;
    if (d.FPAS == 604)
        isento = (d.Chave.TipoInscricao == 2 && (d.Simples == 1 || d.Simples == 2))
                 || (d.Chave.TipoInscricao == 1 && d.Simples != 1 && d.Simples != 3);
    else
        isento = d.Simples == 2;
    if (isento)
        contribui[0] = contribui[1] = contribui[2] = false;
    if (!(d.Movimento == QLatin1String("I1") && d.Rescisao >= InicioContribuicaoMulta))
        contribui[3] = false;
    if (d.Movimento == QLatin1String("I5") || d.Movimento == QLatin1String("I6")) {
        for (bool& c : contribui)
            c = false;
    }

    const TDateTime devidas[4] = {vencimentos->Anterior, vencimentos->Rescisao, vencimentos->AvisoPrevio,
                                  vencimentos->Multa};
    const double bases[4] = {d.RemuneracaoAnterior, d.RemuneracaoRescisao, d.ValorAvisoPrevio, baseMulta};

    for (int i = 0; i < 4; ++i) {
        const int codigo = CodigosParcela[static_cast<size_t>(i)];
        const TDateTime competenciaParcela = i == 0 ? competenciaAnterior : competencia;
        const TDateTime normal = m_calendario.Calendario().VencimentoNormal(competenciaParcela);
        const bool emDia = pagamento <= devidas[i];

        TParcelaCalculo parcela;
        if (codigo == ParcelaMulta && m_jamSaldoAusente) {
            // The balance interest could not be priced: the fine cannot be either.
            m_codigoErro = ErroIndiceCorrecao;
            parcela.Codigo = codigo;
            parcela.DataDevida = devidas[i];
            parcela.Competencia = competenciaParcela;
            parcela.Contribui = Sim(contribui[i]);
            parcela.EmDia = Sim(emDia);
            parcela.VencimentoNormal = normal;
            parcela.Base = baseMulta;
            parcela.Valida = false;
        } else {
            parcela = CalcularParcela(codigo, Sim(contribui[i]), Sim(emDia), bases[i], d.Movimento,
                                      competenciaParcela, d.Chave.Categoria, normal, devidas[i], pagamento, d.Opcao,
                                      mesEdital, d.Rescisao);
        }
        const double gatilho = codigo == ParcelaMulta ? parcela.BaseMulta : bases[i];
        if (!(gatilho > 0))
            parcela.DataDevida = DataNula;
        ParcelaMutavel(codigo) = parcela;
        if (!parcela.Valida)
            return false;
    }
    return true;
}

TParcelaCalculo TCalculo::CalcularParcela(int codigo, QChar contribui, QChar emDia, double base,
                                          const QString& movimento, TDateTime competencia, int categoria,
                                          TDateTime vencimentoNormal, TDateTime vencimento, TDateTime pagamento,
                                          TDateTime opcao, TDateTime mesEdital, TDateTime rescisao)
{
    m_codigoErro = 0;
    TParcelaCalculo p;
    p.Codigo = codigo;
    p.DataDevida = vencimento;
    p.Base = base;
    p.JamSaldo = m_jamSaldo;
    p.Competencia = competencia;
    p.Contribui = contribui;
    p.EmDia = emDia;
    p.VencimentoNormal = vencimentoNormal;
    p.Valida = true;

    const bool multa = codigo == ParcelaMulta;
    const bool atrasada = emDia != QLatin1Char('S');

    // A due date up to the 10th of the competence's own month belongs to the
    // month before for the index tables.
    TDateTime ajustada = competencia;
    if (codigo != ParcelaAnterior && TemData(vencimento) && Datas::Dia(vencimento) <= 10
        && AnoMes(vencimento) == AnoMes(competencia))
        ajustada = PrimeiroDiaMes(competencia, -1);

    double indice = 0;
    if (atrasada) {
        if (multa) {
            indice = m_indices.IndiceGuiaMulta(mesEdital, vencimento, pagamento).value_or(0);
        } else if (vencimento >= vencimentoNormal) {
            indice = IndiceProRata(ajustada, pagamento, competencia, opcao, mesEdital);
        } else {
            const auto guia = m_indices.IndiceGuia(mesEdital, vencimento, pagamento);
            if (!guia) {
                p.Valida = false;
                return p;
            }
            indice = *guia;
        }
        if (!(indice > 0)) {
            m_codigoErro = ErroIndiceCorrecao;
            p.Valida = false;
            return p;
        }
    }

    double juros = 0;
    if (atrasada && PrimeiroDiaMes(mesEdital, -2) >= ajustada) {
        juros = IndiceJAM(categoria, ajustada, opcao, mesEdital);
        if (juros < 0) {
            p.Valida = false;
            return p;
        }
    }

    const QString codigoMovimento = movimento.trimmed().toUpper();
    const TFormula formula = SelecionarFormula(codigo, contribui == QLatin1Char('S'), !atrasada, categoria,
                                               competencia, codigoMovimento, rescisao);
    double baseCalculo = base;
    if (multa && formula.Tipo != TTipoFormula::Nenhuma) {
        // The fine is charged on the balance plus the three deposits with their interest.
        baseCalculo = Centavos(base + Parcela(ParcelaAnterior).BaseMulta + Parcela(ParcelaRescisao).BaseMulta
                               + Parcela(ParcelaAvisoPrevio).BaseMulta);
        p.Base = baseCalculo;
        p.BaseMulta = baseCalculo;
    }
    Aplicar(formula, baseCalculo, indice, juros, p);
    if (!multa)
        p.BaseMulta = Centavos(p.Deposito + p.Jam);

    if (!ValidarParcela(p)) {
        m_codigoErro = ErroValorNegativo;
        p.Valida = false;
    }
    return p;
}

bool TCalculo::ValidarParcela(const TParcelaCalculo& p) const
{
    for (double valor : {p.Deposito, p.Jam, p.Contribuicao, p.MultaContribuicao, p.Multa, p.Base, p.BaseMulta}) {
        if (!(valor >= 0))
            return false;
    }
    return true;
}

double TCalculo::ValorTotal() const
{
    double total = 0;
    for (const TParcelaCalculo& p : m_parcelas)
        total += p.Total();
    return Centavos(total);
}

double TCalculo::IndiceJAM(int categoria, TDateTime competencia, TDateTime opcao, TDateTime edital)
{
    return m_indices.IndiceJAM(categoria, competencia, opcao, edital);
}

double TCalculo::IndiceProRata(TDateTime competenciaAjustada, TDateTime pagamento, TDateTime competencia,
                               TDateTime opcao, TDateTime mesEdital)
{
    return m_indices.IndiceProRata(competenciaAjustada, pagamento, competencia, opcao, mesEdital);
}

double TCalculo::CalcularEGravar(const TVinculo* vinculo)
{
    return vinculo ? CalcularEGravar(vinculo->Chave()) : -1;
}

double TCalculo::CalcularEGravar(const TChaveVinculo& chave)
{
    if (!Preparar(chave))
        return -1;
    Gravar(chave);
    Rescisao().CarregarPorChave(chave.TipoInscricao, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao);
    return ValorTotal();
}

void TCalculo::Gravar(const TChaveVinculo& chave)
{
    // With a collective agreement the fine base is the agreement value: no balance interest.
    QString sql = QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_JAM_SALDO_RESCISORIO = ")
                  + Sql::Moeda(m_valorDissidio > 0 ? 0.0 : m_jamSaldo);
    for (size_t i = 0; i < m_parcelas.size(); ++i) {
        const TParcelaCalculo& p = m_parcelas[i];
        const TColunasResultado& c = ColunasResultado[i];
        const auto coluna = [&sql](const char* nome, const QString& valor) {
            sql += QStringLiteral(", ") + QLatin1String(nome) + QStringLiteral(" = ") + valor;
        };
        coluna(c.DataDevida, Sql::Data(p.DataDevida));
        coluna(c.Deposito, Sql::Moeda(p.Deposito));
        coluna(c.Jam, Sql::Moeda(p.Jam));
        coluna(c.Multa, Sql::Moeda(p.Multa));
        coluna(c.Contribuicao, Sql::Moeda(p.Contribuicao));
        coluna(c.MultaContribuicao, Sql::Moeda(p.MultaContribuicao));
    }
    sql += QStringLiteral(" WHERE ") + chave.Condicao();
    Conexao().ExecSQL(sql);
}
