#pragma once
// The link checks of the movement: run when a link is marked, simulated and
// closed. Every failure is recorded as an inconsistency of the closing kind
// (3) with the responsible party's, the employer's and the link's data, and
// the checks go on so that all the problems of a link are recorded (except a
// link marked for re-validation, which fails at once with its code).

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "base/unDatas.h"
#include "movement/unEscopoMovimento.h"
#include "registry/unVinculo.h"

class TDBUtils;
class TTabelaAliquotas;

enum class TConjuntoVerificacao {
    Participar,           // one link
    ParticiparResponsavel,  // all links
    ParticiparEmpresa,    // the links of one employer
    Simulacao,
    Fechamento,
};

// What the checks, the pre-check questions and the movement commands read
// of one link, for many links in one query.
struct TSituacaoVinculo {
    TChaveVinculo Chave;
    int Estado = 0;              // IC_ESTADO_MOVIMENTO (none counts as 0)
    bool Revalidar = false;      // IC_VALIDACAO_VINCULO = 'S'
    QString NomeEmpresa;
    QString NomeEmpregado;
    QString CodigoMovimentacao;  // trimmed, upper case
    TDateTime DataMovimentacao = DataNula;
    TDateTime DataDissidio = DataNula;
    double ValorDissidio = 0;
    double SaldoRescisorio = 0;  // VR_SALDO_RESCISORIO
    QString OrigemSaldo;         // 'C' bank, 'N' typed
    bool AlteracaoPendente = false;  // a name change waiting for the user
    int ContasSituacao1a3 = 0;   // accounts in situations 1 to 3
    TDateTime GravacaoMaisAntiga = DataNula;  // their balance dates
    TDateTime GravacaoMaisRecente = DataNula;
    int Contas = 0;              // accounts of the link
    double SaldoContas = 0;      // their balances added
    bool ContaSituacao3 = false;     // the worker has no account at the bank
    bool EmpresaSituacao3 = false;   // the employer has no account at the bank
    // What the termination information's own check reads, from the same query.
    bool ComRescisao = false;        // the link has its termination information
    int AvisoPrevio = 0;
    double RemuneracaoAnterior = 0;
    double RemuneracaoRescisao = 0;
    double ValorAvisoPrevio = 0;
    double DepositoComplemento = 0;
    QString TipoPensao;
    double ValorPensao = 0;

    // Outside "I3", without a positive agreement value, with a balance typed
    // or loaded: the balance rules apply.
    bool RegraSaldoAplicavel() const;
    // An account balance that differs (to the centavo) from the link's.
    bool SaldoDiferente() const;
};

class TVerificacaoVinculo {
public:
    TVerificacaoVinculo(TDBUtils& conexao, const TResponsavelValidacao& responsavel);
    ~TVerificacaoVinculo();

    // The links of the scope in the movement's order (type, inscription, PIS,
    // admission, category); only those in the given states when any is given.
    QList<TSituacaoVinculo> Carregar(const TEscopoMovimento& escopo, const QList<int>& estados = {});

    // Runs the checks of the set on one link for the payment date; answers
    // the codes found (four digits), empty when the link passed.
    QStringList Verificar(const TSituacaoVinculo& vinculo, TConjuntoVerificacao conjunto, TDateTime pagamento);

    // Records one finding about the link (kind 3).
    void Registrar(const TSituacaoVinculo& vinculo, const QString& codigo);

private:
    QString CodigoRevalidacao(const TSituacaoVinculo& vinculo);
    QString CodigoRescisao(const TSituacaoVinculo& vinculo);

    TDBUtils& m_conexao;
    TResponsavelValidacao m_responsavel;
    // The category minimums, read on the first check that needs them.
    std::unique_ptr<TTabelaAliquotas> m_minimos;
};

// The responsible party as the inconsistencies name it (type, inscription, name).
TResponsavelValidacao ResponsavelDoMovimento(TDBUtils& conexao);
