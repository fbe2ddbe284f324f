#pragma once
// A small register written straight into a test database for the main
// window's tests, and a connection that fails on chosen statements.

#include <QString>
#include <QStringList>
#include <ostream>

#include "BancoTeste.h"
#include "unTDBUtils.h"

namespace Inscricoes {
constexpr qint64 Escritorio = 11222333000181;  // CNPJ
constexpr qint64 Alfa = 12345678000195;        // CNPJ
constexpr qint64 Beta = 98765432000198;        // CNPJ
constexpr qint64 Gama = 44555666000181;        // CNPJ
}  // namespace Inscricoes

struct ChaveVinculo {
    int Tipo;
    qint64 Inscricao;
    qint64 PIS;
    int Categoria;
    QString Admissao;  // 'yyyy-mm-dd'

    QString Condicao() const;
    QString Valores() const;
};

class Cadastro {
public:
    explicit Cadastro(BancoTeste& banco) : m_banco(banco) {}

    void Empresa(int tipo, qint64 numero, const QString& nome, const QString& estado);
    void Empregado(qint64 pis, const QString& nome);
    void Vinculo(const ChaveVinculo& chave, int estadoMovimento);
    void Conta(const ChaveVinculo& chave, qint64 contaTirva, const QString& nome);
    // A pending (or confirmed) name change on one account of the link.
    void Alteracao(const ChaveVinculo& chave, qint64 contaTirva, const QString& confirmacao = QStringLiteral("N"));

    int Contar(const QString& tabela, const QString& condicao = QString());

private:
    BancoTeste& m_banco;
};

// Forwards to a real connection and fails the statements holding a chosen fragment.
class ConexaoComFalha : public TDBUtils {
public:
    explicit ConexaoComFalha(TDBUtils& real) : m_real(real) {}

    QString FalharEm;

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
    void Verificar(const QString& sql) const;
    TDBUtils& m_real;
};

inline void PrintTo(const QString& texto, std::ostream* saida)
{
    *saida << '"' << texto.toStdString() << '"';
}
