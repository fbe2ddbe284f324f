#pragma once
// A connection for one long run (the payroll import): it forwards every
// statement to the real connection, but answers a read that touches only
// reference tables (SFGTBT...: categories, occupations, movement and
// withdrawal codes, CNAE, FPAS, rates, index tables, message texts) from
// memory after its first run. The rules of the business objects then cost a
// hash look-up per repeated question instead of a round trip.
//
// The run must not change the reference tables while it holds one, and every
// transaction scope of the run must be taken through the same wrapper (the
// savepoints of nested scopes are counted per connection object).

#include <QHash>
#include <QString>

#include "persistence/unTDBUtils.h"

class TConexaoReferencias : public TDBUtils {
public:
    explicit TConexaoReferencias(TDBUtils& real) : m_real(real) {}

    bool InTransaction() const override { return m_real.InTransaction(); }
    void SetConnectionParams() override {}
    void Connect() override {}
    void Commit() override { m_real.Commit(); }
    void Rollback() override { m_real.Rollback(); }
    void StartTransaction() override { m_real.StartTransaction(); }
    std::unique_ptr<TResultSet> OpenQuery(const QString& sql) override;
    void ExecSQL(const QString& sql) override { m_real.ExecSQL(sql); }
    void Disconnect() override {}
    void ExecPrepared(const QString& sql, const QVariantList& valores) override { m_real.ExecPrepared(sql, valores); }
    std::unique_ptr<TResultSet> OpenPrepared(const QString& sql, const QVariantList& valores) override;

    TDBUtils& Real() const { return m_real; }
    // Whether a statement only reads reference tables, so its answer can be kept.
    static bool LeSomenteReferencias(const QString& sql);
    // Reads answered from memory so far (for the benchmark's figures).
    int Acertos() const { return m_acertos; }
    // Answers kept at most: a hostile file may ask as many different
    // questions as it has lines; past this many the memory starts over.
    static constexpr int LimiteRespostas = 4096;
    int Guardadas() const { return m_respostas.size(); }

private:
    std::unique_ptr<TResultSet> Guardar(const QString& chave, std::unique_ptr<TResultSet> resposta);

    TDBUtils& m_real;
    QHash<QString, TResultSet> m_respostas;
    int m_acertos = 0;
};
