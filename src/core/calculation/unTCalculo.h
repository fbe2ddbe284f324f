#pragma once
// The termination amounts of one employment link: the deposits of the month
// before the termination (406), of the termination month (407) and of the
// indemnified notice (408), and the rescission fine (400), each with its due
// date, interest, social contribution and late charges, priced with the index
// tables of the edition of the open collection's payment date.
//
// Preparar computes in memory; CalcularEGravar also stores the results in the
// link's termination information. A calculator keeps the shared business-day
// calendar loaded for as long as it lives and may be reused for many links.

#include <QString>
#include <array>
#include <memory>

#include "base/unDatas.h"
#include "business/unNegocio.h"
#include "indices/unIndices.h"
#include "indices/unTDiaUtil.h"

class TRescisao;
class TVinculo;
struct TChaveVinculo;

// Component codes, always computed in this order.
inline constexpr int ParcelaAnterior = 406;    // deposit of the month before the termination
inline constexpr int ParcelaRescisao = 407;    // deposit of the termination month
inline constexpr int ParcelaAvisoPrevio = 408; // deposit of the indemnified notice
inline constexpr int ParcelaMulta = 400;       // rescission fine
inline constexpr std::array<int, 4> CodigosParcela = {ParcelaAnterior, ParcelaRescisao, ParcelaAvisoPrevio,
                                                      ParcelaMulta};

// Error codes a failed component leaves in the calculator.
inline constexpr int ErroIndiceCorrecao = 372;  // correction or interest index missing / not above 0
inline constexpr int ErroValorNegativo = 475;   // an amount came out negative

// One computed component.
struct TParcelaCalculo {
    int Codigo = 0;
    TDateTime DataDevida = DataNula;
    double Deposito = 0;           // for 400: the fine itself
    double Jam = 0;                // interest on the deposit
    double Contribuicao = 0;       // social contribution
    double MultaContribuicao = 0;  // late charges attributed to the contribution
    double Multa = 0;              // monetary update and penalty on the deposit
    TDateTime Competencia = DataNula;
    QChar Contribui = QLatin1Char('N');  // 'S' when the social contribution applies
    QChar EmDia = QLatin1Char('S');      // 'S' when paid on or before the due date
    TDateTime VencimentoNormal = DataNula;
    double Base = 0;
    double BaseMulta = 0;  // 406-408: deposit + interest; 400: the whole fine base
    double JamSaldo = 0;   // interest credited on the account balance (400 only)
    bool Valida = true;

    // Deposit + interest + contribution + both late charges.
    double Total() const;
};

class TCalculo : public TNegocio {
public:
    TCalculo();  // the shared connection
    explicit TCalculo(TDBUtils* conexao);
    ~TCalculo() override;

    void Inicializar() override;
    void Limpar() override;

    // Payment date of the open collection; the null date when none is open.
    TDateTime DataPagamento();

    // Computes the four components of the link in memory; true only when all
    // four are valid. A null link, or a key with no link or no termination
    // information, gives false and changes nothing.
    bool Preparar(const TVinculo* vinculo);
    bool Preparar(const TChaveVinculo& chave);

    // One component from its inputs (the fine, 400, adds the fine-base shares
    // of 406-408 held by this calculator to its base).
    TParcelaCalculo CalcularParcela(int codigo, QChar contribui, QChar emDia, double base, const QString& movimento,
                                    TDateTime competencia, int categoria, TDateTime vencimentoNormal,
                                    TDateTime vencimento, TDateTime pagamento, TDateTime opcao, TDateTime mesEdital,
                                    TDateTime rescisao);

    // Sum of the five amounts of the four components, as they stand.
    double ValorTotal() const;
    // Every amount, the base and the fine-base share are 0 or more.
    bool ValidarParcela(const TParcelaCalculo& parcela) const;

    // The index lookups, on the calculator's connection.
    double IndiceJAM(int categoria, TDateTime competencia, TDateTime opcao, TDateTime edital);
    double IndiceProRata(TDateTime competenciaAjustada, TDateTime pagamento, TDateTime competencia,
                         TDateTime opcao, TDateTime mesEdital);

    // Preparar, then stores the 24 result columns and the balance interest and
    // reloads the termination information; the total, or -1 (nothing written)
    // when any component failed. A database error while writing raises.
    double CalcularEGravar(const TChaveVinculo& chave);
    double CalcularEGravar(const TVinculo* vinculo);

    const TParcelaCalculo& Parcela(int codigo) const;
    double JamSaldo() const { return m_jamSaldo; }
    // 0, or 372 / 475 when the last component computation failed for those reasons.
    int CodigoErro() const { return m_codigoErro; }
    // The termination information reloaded by the last CalcularEGravar.
    TRescisao& Rescisao();

private:
    struct TDadosVinculo;

    bool CarregarDados(const TChaveVinculo& chave, TDadosVinculo& dados);
    bool CalcularJamSaldo(const TDadosVinculo& dados, TDateTime mesEdital, double& baseMulta);
    TParcelaCalculo& ParcelaMutavel(int codigo);
    void Gravar(const TChaveVinculo& chave);

    TReservaCalendario m_calendario;
    TIndices m_indices;
    std::array<TParcelaCalculo, 4> m_parcelas;
    double m_jamSaldo = 0;
    int m_codigoErro = 0;
    // Set when the balance interest had no index: the fine then fails with 372.
    bool m_jamSaldoAusente = false;
    double m_valorDissidio = 0;  // of the last prepared link
    std::unique_ptr<TRescisao> m_rescisao;
};
