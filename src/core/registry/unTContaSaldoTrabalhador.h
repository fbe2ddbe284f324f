#pragma once
// Worker accounts returned by the bank's balance file
// (SFGTBG10_CONTA_EMPREGADO_FGTS), each attached to an employment link. The
// link's rescission balance is the sum of its accounts. Accounts in
// situation 3 are kept in the table but never loaded.

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "base/unDatas.h"
#include "business/unNegocioVinculo.h"

class TRescisao;

class TContaSaldoTrabalhador : public TNegocioVinculo {
public:
    // Account situation that the loads leave out.
    static constexpr int SituacaoExcluida = 3;

    TContaSaldoTrabalhador();  // the shared connection
    explicit TContaSaldoTrabalhador(TDBUtils* conexao);
    ~TContaSaldoTrabalhador() override;

    void Inicializar() override;
    void Limpar() override;
    void CarregarAtual() override;

    // A new key drops the owned termination information.
    using TNegocioVinculo::DefinirChave;
    void DefinirChave(const TChaveVinculo& chave) override;

    // ---- Loading (false when nothing loads; "0144" on a database error) -------
    // ordem, when given, is appended as "ORDER BY " + ordem.
    bool CarregarEmpresa(int tipoInscricao, qint64 inscricao, const QString& ordem = QString());
    bool CarregarPIS(qint64 pis, const QString& ordem = QString());
    // The link's accounts not in situation 3, or those whose situation is in the given list.
    bool CarregarVinculo(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao,
                         const QList<int>& situacoes = {}, const QString& ordem = QString());
    // Accounts (situation not 3) of the links whose movement state is in the
    // list, optionally of one employer and only of the given bank account numbers.
    bool CarregarPorEstadoMovimento(const QList<int>& estados, int tipoInscricao = 0, qint64 inscricao = 0,
                                    const QList<qint64>& contas = {}, const QString& ordem = QString());
    // Makes the loaded row with this link and bank account number the current one.
    bool LocalizarConta(int tipoInscricao, qint64 inscricao, int categoria, TDateTime admissao, qint64 pis,
                        qint64 numeroEmpregadoTirva);

    // ---- The current link's accounts ------------------------------------------------
    double SomaSaldos();  // 0 on a database error
    // Whether some account of the link has a balance above 0 (and, when asked,
    // PIS situation 2).
    bool PossuiSaldoPositivo(bool somentePisSituacao2 = false);

    // ---- Storage (false on a database error) -----------------------------------------
    // Inserts the current account; atualizarSaldo then refreshes the link's
    // rescission balance from its accounts.
    bool Incluir(bool atualizarSaldo = false);
    // The link's rescission balance: the sum of its accounts with PIS situation
    // 1, origin 'C' as soon as any of its accounts holds a balance, interest 0.
    bool AtualizarSaldoVinculo();
    // Deletes the accounts of an employer, optionally of one link (pis != 0),
    // optionally of one bank account number, optionally sparing the links
    // already closed (movement state 2 or 3).
    bool Excluir(int tipoInscricao, qint64 inscricao, qint64 pis = 0, int categoria = 0,
                 TDateTime admissao = DataNula, std::optional<qint64> numeroEmpregadoTirva = std::nullopt,
                 bool pouparFechados = false);

    // ---- Rules of the balance file (true when valid) ----------------------------------
    bool ValidarSituacaoConta();
    bool ValidarSituacaoPIS();
    // Month and year are both checked; when both fail the year's code is left.
    bool ValidarCompetencia();
    bool ValidarSituacaoEmpresa();
    bool Validar();

    // The link's termination information, loaded by key on first use.
    TRescisao& Rescisao();

    // ---- Columns (the link key is the base's) ----------------------------------------
    qint64 NumeroEmpregadoTirva = 0;  // 0 when the bank gave no account number
    int SituacaoConta = 0;            // 0 to 3
    int SituacaoPIS = 0;              // 1 or 2; 0 with situation 3
    double SaldoRescisorio = 0;       // four decimals
    int AnoMaiorCompetencia = 0;
    int MesMaiorCompetencia = 0;
    TDateTime DataGravacaoArquivo = DataNula;
    QString NomeEmpregado;            // as the bank has it
    int SituacaoContaEmpresa = 0;
    qint64 NumeroEmpresaTirva = 0;
    TDateTime DataCreditoJuros = DataNula;
    int EstadoMovimento = 0;          // filled by CarregarPorEstadoMovimento

private:
    bool CarregarConsulta(const QString& condicao, const QString& ordem, const QString& colunasVinculo = QString(),
                          const QString& juncao = QString());

    std::unique_ptr<TRescisao> m_rescisao;
};
