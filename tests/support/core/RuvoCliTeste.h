#pragma once
// The bank's road from the command line, for tests: a register on a database
// file that ruvo-cli opens, marks and closes through the stand-in's mailbox.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>

#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "RetornoTeste.h"

// The responsible party, the employer ALFA held to the bank's rules, two of
// its links waiting to be marked (the second worker named `nomeSegundo`), the
// pro-rata index of the payment 06/03/2015, and the stand-in's mailbox with
// the responsible party's certificate.
class RuvoCliTeste : public ::testing::Test {
protected:
    explicit RuvoCliTeste(const QString& nomeSegundo = QStringLiteral("MARIA DA AJUDA SILVA"));
    ~RuvoCliTeste() override;

    RetornoTeste::TSaida Rodar(const char* programa, const QStringList& argumentos);
    // ruvo-cli COMANDO --db <this database> REST...
    RetornoTeste::TSaida Cli(const QStringList& argumentos);
    // ruvo-banco --pasta <mailbox> processar ARGUMENTOS...
    RetornoTeste::TSaida Banco(const QStringList& argumentos);
    // abrir (payment 06/03/2015), marcar and fechar through the mailbox; each must succeed.
    void Fechar();
    QString Nux() const;
    static std::string Texto(const RetornoTeste::TSaida& s);

    BancoTeste banco;
    Movimento::Dados dados;
    QTemporaryDir pasta;
};
