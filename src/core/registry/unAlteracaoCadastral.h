#pragma once
// Registration changes (SFGTBG05_ALTERACAO_CADASTRAL): a worker's name as the
// bank has it on one of the link's accounts, when it differs from the
// registered one, kept until the user resolves it.

#include <QString>
#include <optional>

#include "base/unDatas.h"
#include "business/unNegocioVinculo.h"
#include "persistence/unSqlLiteral.h"

class TContaSaldoTrabalhador;

class TAlteracaoCadastral : public TNegocioVinculo {
public:
    // The one change the system records: the worker's name.
    static constexpr int AlteracaoNome = 406;

    TAlteracaoCadastral();  // the shared connection
    explicit TAlteracaoCadastral(TDBUtils* conexao);

    void Inicializar() override;
    void Limpar() override;
    void CarregarAtual() override;

    // The changes of a link (by type and bank account number); "0144" on a database error.
    bool CarregarVinculo(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao);

    // ---- Storage (false on a database error) -----------------------------------------
    bool Incluir();
    // Rewrites the text, the confirmation and the employer's bank number of
    // the change of this link, type and worker bank account.
    bool Alterar();
    bool ExcluirTodas();
    // The changes of an employer, narrowed by each of PIS, category, admission
    // and type that is given.
    bool Excluir(int tipoInscricao, qint64 inscricao, qint64 pis = 0, int categoria = 0,
                 TDateTime admissao = DataNula, int tipoAlteracao = 0);

    // ---- Questions (a database error raises) --------------------------------------------
    // Whether the registered name of the PIS equals the name, ignoring case.
    bool MesmoNome(qint64 pis, const QString& nome);
    // Whether the current link has a name change (for that bank account, when given).
    bool PossuiAlteracaoNome(std::optional<qint64> numeroEmpregadoTirva = std::nullopt);

    // Records the bank's name of an account whose PIS situation is 2 when it
    // differs from the registered one: updates the link's change for that
    // account or inserts one. registrada tells whether a change was recorded.
    bool RegistrarAlteracaoNome(const TContaSaldoTrabalhador& conta, bool& registrada);

    // The user's decision on the current link: "N" keeps the name given as the
    // worker's registered name and drops every change of the link; any other
    // answer confirms the change of the account that carries that name and
    // drops the changes still pending. All or nothing; false on a database error.
    bool Resolver(const QString& resposta, const QString& nome);

    // ---- Columns (the link key is the base's) --------------------------------------------
    int TipoAlteracao = AlteracaoNome;
    QString ConteudoAnterior;               // the bank's name
    QString Confirmacao = QStringLiteral("N");  // 'N' pending, 'S' confirmed
    qint64 NumeroEmpresaTirva = 0;
    qint64 NumeroEmpregadoTirva = 0;        // 0 when the bank gave no account number

private:
    Sql::TColunas Colunas() const;
};
