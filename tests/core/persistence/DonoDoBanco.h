#pragma once
// The database owner's connection: the system's own account may not create or
// alter tables, so tests that need scratch tables or an older schema use this
// one, and grant the system's account what it needs.

#include <QStringList>

#include "BancoTeste.h"
#include "base/unSistema.h"

inline std::unique_ptr<TIbxUtils> ConexaoDono(const BancoTeste& banco)
{
    return banco.ConexaoDono();
}

// Runs each statement as the owner, then closes that connection so that no
// metadata stays in use.
inline void ExecutarComoDono(const BancoTeste& banco, const QStringList& comandos)
{
    auto dono = ConexaoDono(banco);
    for (const QString& comando : comandos)
        dono->ExecSQL(comando);
    dono->Disconnect();
}

// "GRANT privilege TO" the account the tests' connections sign in with.
inline QString Conceder(const QString& privilegio)
{
    return QStringLiteral("GRANT %1 TO %2").arg(privilegio, BancoTeste::Conta());
}

// A scratch table the system's account may use.
inline void CriarTabela(const BancoTeste& banco, const QString& nome, const QString& colunas)
{
    ExecutarComoDono(banco, {QStringLiteral("CREATE TABLE %1 (%2)").arg(nome, colunas),
                             Conceder(QStringLiteral("ALL ON ") + nome)});
}
