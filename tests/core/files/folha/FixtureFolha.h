#pragma once
// A test database with the index edition of the generated payroll files, a
// folder to write them in, and the import run on them as the worker runs it.

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "BancoTeste.h"
#include "GeradorFolha.h"
#include "files/payroll/UnArqFolha.h"

// One finding of kind 1 as stored.
struct TAchado {
    int Mensagem = 0;
    int Linha = 0;
    QString Conteudo;  // trailing blanks removed
    QString Registro;
    QString PIS;
    QString NomeEmpresa;
};

class FixtureFolha : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the lines as "RUVO.re" (CR LF) and imports it; answers Processar.
    bool Importar(const QStringList& linhas);
    // A fresh database with the edition, in place of the current one.
    void NovoBanco();
    bool ImportarArquivo(const QString& caminho);
    QString Caminho(const QString& nome = QStringLiteral("RUVO.re")) const;

    QList<TAchado> Achados();
    // What the register holds: one text per row of every register table, in key order.
    QStringList Retrato();

    std::unique_ptr<BancoTeste> m_banco;
    QTemporaryDir m_pasta;
    std::unique_ptr<TArqFolha> m_arquivo;  // the last run's file object
};
