#pragma once
// One exclusive operation at a time across every desk of one database: the
// closing, the payroll import, the balance load, the restore, the opening
// of a movement and its simulation. The desk that starts one commits a row naming it in
// SFGTBG90_OPERACAO_EM_CURSO and deletes it when done; a second desk finds
// the row and is refused with a message naming the operation, the desk and
// the time. A row left by a desk that died (its attachment is gone from the
// server) is stale and taken over.
//
//     TTravaOperacao trava;
//     if (!trava.Adquirir(OperacaoFechamento))  // the refusal was shown
//         return;
//     ... the operation ...                       // released on leaving

#include <QString>

#include "base/unDatas.h"

class TDBUtils;

// Names shown in the refusal, as the menus call the operations.
inline const QString OperacaoFechamento = QStringLiteral("o fechamento do movimento");
inline const QString OperacaoImportacaoFolha = QStringLiteral("a importação da folha de pagamento");
inline const QString OperacaoCargaSaldo = QStringLiteral("a carga de saldo rescisório");
inline const QString OperacaoRestauracao = QStringLiteral("a restauração do backup");
inline const QString OperacaoAberturaMovimento = QStringLiteral("a abertura do movimento");
inline const QString OperacaoSimulacao = QStringLiteral("a simulação do movimento");

// The refusal shown as "99" + this number.
inline const QString CodigoOperacaoEmCurso = QStringLiteral("0591");

// The operation another desk is running.
struct TOperacaoEmCurso {
    QString Operacao;
    QString Estacao;
    QString Inicio;  // "dd/mm/yyyy hh:mm"
};

class TTravaOperacao {
public:
    // The row is written through `conexao`, which must not be inside a
    // transaction (its statements commit by themselves); by default the
    // auxiliary connection, whose work survives the operation's roll-back.
    explicit TTravaOperacao(TDBUtils* conexao = nullptr);
    ~TTravaOperacao();  // releases
    TTravaOperacao(const TTravaOperacao&) = delete;
    TTravaOperacao& operator=(const TTravaOperacao&) = delete;

    // Takes the slot for `operacao`; false when another desk holds it (or
    // the database cannot be reached), after showing the refusal
    // ("99" + CodigoOperacaoEmCurso, or the database error).
    bool Adquirir(const QString& operacao);
    // The same without a message: the running operation is in EmCurso().
    bool Tentar(const QString& operacao);
    // Never raises: a row that cannot be deleted is logged, and goes stale
    // with this desk's attachment.
    void Liberar();

    bool Adquirida() const { return m_adquirida; }
    const TOperacaoEmCurso& EmCurso() const { return m_emCurso; }

private:
    TDBUtils& m_conexao;
    bool m_adquirida = false;
    bool m_semTabela = false;  // an older database: nothing to write
    QString m_operacao;
    TOperacaoEmCurso m_emCurso;
};

// The name this desk writes as NO_ESTACAO (host name and user).
QString NomeEstacao();
