#pragma once
// Rows of a small register written straight into a test database, and a
// connection that fails on chosen statements.

#include <QString>
#include <QStringList>
#include <ostream>

#include "BancoTeste.h"
#include "ImpressaoQt.h"
#include "persistence/unTDBUtils.h"

// Valid registrations used across the tests.
namespace Inscricoes {
constexpr qint64 Escritorio = 11222333000181;  // CNPJ
constexpr qint64 Alfa = 12345678000195;        // CNPJ
constexpr qint64 Beta = 98765432000198;        // CNPJ
constexpr qint64 Gama = 44555666000181;        // CNPJ
constexpr qint64 Delta = 123456789010;         // CEI
}  // namespace Inscricoes

struct ChaveVinculo {
    int Tipo;
    qint64 Inscricao;
    qint64 PIS;
    int Categoria;
    QString Admissao;  // 'yyyy-mm-dd'

    QString Condicao() const;   // the five key columns
    QString Valores() const;    // the five values, for an INSERT
};

class Cadastro {
public:
    explicit Cadastro(BancoTeste& banco) : m_banco(banco) {}

    // The responsible party ("R") has no employer data; an employer has
    // Simples 1, CNAE 4711302 and FPAS 507.
    void Empresa(int tipo, qint64 numero, const QString& nome, const QString& estado, qint64 cep = 70040010);
    void Empregado(qint64 pis, const QString& nome);
    void Vinculo(const ChaveVinculo& chave, int estadoMovimento, const QString& validacao = QStringLiteral("N"));
    // situacaoEmpregado / situacaoEmpresa below 0 are stored as Null.
    void Conta(const ChaveVinculo& chave, qint64 contaTirva, const QString& nome, int situacaoEmpregado,
               int situacaoEmpresa, double saldo);
    // An account with the employee situation 0, PIS situation 2 and a balance of 100.
    void Conta(const ChaveVinculo& chave, qint64 contaTirva, const QString& nome);
    // A pending (or confirmed) change on one account of the link.
    void Alteracao(const ChaveVinculo& chave, qint64 contaTirva, const QString& confirmacao = QStringLiteral("N"),
                   int tipo = 406);
    void Abertura(int tipo, qint64 numero, const QString& data);

    // Every row of SFGTBG02_EMPRESA and SFGTBG01_ABERTURA_RECOLHIMENTO, as text.
    QStringList Retrato();
    // Every row of SFGTBG02_EMPRESA, as text, in key order; aparar trims each field.
    QStringList Empresas(bool aparar = false);
    int Contar(const QString& tabela, const QString& condicao = QString());

private:
    BancoTeste& m_banco;
};

// Forwards to a real connection; fails the statements whose text holds a
// chosen fragment, and the commit when asked, as a database error would.
class ConexaoComFalha : public TDBUtils {
public:
    explicit ConexaoComFalha(TDBUtils& real) : m_real(real) {}

    QString FalharEm;  // empty: never fails
    bool FalharCommit = false;
    QStringList Executados;

    bool InTransaction() const override { return m_real.InTransaction(); }
    void SetConnectionParams() override {}
    void Connect() override {}
    void Commit() override;
    void Rollback() override { m_real.Rollback(); }
    void StartTransaction() override { m_real.StartTransaction(); }
    std::unique_ptr<TResultSet> OpenQuery(const QString& sql) override;
    void ExecSQL(const QString& sql) override;
    void Disconnect() override {}

private:
    void Verificar(const QString& sql);
    TDBUtils& m_real;
};

