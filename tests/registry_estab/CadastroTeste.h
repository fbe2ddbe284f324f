#pragma once

#include "ImpressaoQt.h"
// Rows of a small register written straight into a test database, and a
// connection that fails on chosen statements.

#include <QString>
#include <QStringList>
#include <ostream>

#include "BancoTeste.h"
#include "unTDBUtils.h"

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

    void Empresa(int tipo, qint64 numero, const QString& nome, const QString& estado);
    void Empregado(qint64 pis, const QString& nome);
    void Vinculo(const ChaveVinculo& chave, int estadoMovimento, const QString& validacao = QStringLiteral("N"));
    // situacaoEmpregado / situacaoEmpresa below 0 are stored as Null.
    void Conta(const ChaveVinculo& chave, qint64 contaTirva, const QString& nome, int situacaoEmpregado,
               int situacaoEmpresa, double saldo);
    void Alteracao(const ChaveVinculo& chave, qint64 contaTirva, const QString& confirmacao, int tipo = 406);
    void Abertura(int tipo, qint64 numero, const QString& data);

    // Every row of SFGTBG02_EMPRESA and SFGTBG01_ABERTURA_RECOLHIMENTO, as text.
    QStringList Retrato();
    int Contar(const QString& tabela, const QString& condicao = QString());

private:
    BancoTeste& m_banco;
};

// Forwards to a real connection and fails the statements whose text holds a
// chosen fragment, as a database error would.
class ConexaoComFalha : public TDBUtils {
public:
    explicit ConexaoComFalha(TDBUtils& real) : m_real(real) {}

    QString FalharEm;  // empty: never fails
    QStringList Executados;

    bool InTransaction() const override { return m_real.InTransaction(); }
    void SetConnectionParams() override {}
    void Connect() override {}
    void Commit() override { m_real.Commit(); }
    void Rollback() override { m_real.Rollback(); }
    void StartTransaction() override { m_real.StartTransaction(); }
    std::unique_ptr<TResultSet> OpenQuery(const QString& sql) override;
    void ExecSQL(const QString& sql) override;
    void Disconnect() override {}

private:
    void Verificar(const QString& sql);
    TDBUtils& m_real;
};

