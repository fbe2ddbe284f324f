#pragma once
// Base of every business object: a reference to a connection, one owned
// detached result set with a cursor, the SELECT/FROM texts of the class, and
// the message number of the last failed rule or storage operation.

#include <QString>
#include <functional>
#include <memory>

#include "base/unErros.h"
#include "persistence/unTDBUtils.h"
#include "persistence/unTResultSet.h"

class TNegocio {
public:
    TNegocio();                              // uses the shared connection
    explicit TNegocio(TDBUtils* conexao);
    virtual ~TNegocio();
    TNegocio(const TNegocio&) = delete;
    TNegocio& operator=(const TNegocio&) = delete;

    virtual void Inicializar() = 0;
    virtual void Limpar() = 0;
    virtual void CarregarAtual();

    void DefinirDataSet(std::unique_ptr<TResultSet> dados);
    TResultSet& ObterDataSet() const;
    TCampo Campo(const QString& coluna) const;
    bool ExisteCampo(const QString& coluna) const;
    bool FimDados() const;
    int QuantidadeRegistros() const;
    void Primeiro();
    void Proximo();
    bool Localizar(const QString& coluna, const QString& texto);

    QString CodigoMensagem;
    QString SqlSelect;
    QString SqlFrom;

protected:
    TDBUtils& Conexao() const { return *m_conexao; }
    // Opens the query, holds the result and loads the first row when there is one.
    bool Carregar(const QString& sql);
    // The same for a query with values bound to its marks (see TDBUtils::OpenPrepared).
    bool Carregar(const QString& sql, const QVariantList& valores);
    // Leaves the code of a failed rule or operation and answers false.
    bool Falha(const QString& codigo);
    // Carregar, a statement that writes, or a whole piece of work, where a
    // database error leaves CodigoErroBanco and answers false instead of
    // raising (the access layer has logged it).
    bool CarregarOuFalhar(const QString& sql);
    bool ExecutarOuFalhar(const QString& sql);
    bool ExecutarOuFalhar(const std::function<void()>& trabalho);

private:
    TResultSet& DataSetOuErro() const;

    TDBUtils* m_conexao;
    std::unique_ptr<TResultSet> m_dataSet;
};
