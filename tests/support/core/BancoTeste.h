#pragma once
// A private copy of the template database in a temporary host folder, with the
// shared connection opened on it and the usual DALK layout around it.

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "persistence/unFBUtils.h"

class BancoTeste {
public:
    BancoTeste();   // copies the template, connects, installs as Sistema::Conexao (and ConexaoAuxiliar)
    // The same on the database file at `caminho`, where it is (a program's
    // own database), instead of a copy of the template.
    explicit BancoTeste(const QString& caminho);
    ~BancoTeste();  // disconnects and restores the previous shared connection

    TIbxUtils& Conexao() { return *m_conexao; }
    QString PastaHost() const;   // ends with '/'
    QString CaminhoBanco() const;
    // What a connection opens: the file itself, or "host/port:file" when the
    // tests run against a Firebird server (RUVO_TESTE_SERVIDOR names it).
    QString CaminhoConexao() const;
    // The server's "host/port" prefix, empty when the engine runs embedded.
    static QString Servidor();
    // The account the connections sign in with: the system's embedded, the
    // office's of the run (ISC_USER) on the server. Grants go to it.
    static QString Conta();
    // Closes both connections, so that another process (a command-line tool)
    // may open the file; the destructor then has nothing left to close.
    void Desconectar();
    // A second, independent connection to the same file.
    std::unique_ptr<TIbxUtils> NovaConexao() const;
    // A connection as the database owner (to create scratch objects).
    std::unique_ptr<TIbxUtils> ConexaoDono() const;

    // Convenience for assertions: first column of the first row as text / number.
    QString Texto(const QString& sql);
    qint64 Numero(const QString& sql);
    void Exec(const QString& sql);

    // Makes every statement of a kind ("DELETE", "UPDATE", ...) on a table
    // fail, as a damaged table or a lost privilege would. Done as the database
    // owner; the test's connection is then opened again to see it.
    void ProvocarFalha(const QString& tabela, const QString& momento);

    // Closes both connections, so that another process (a command-line tool)
    // can open the file, and opens them again.
    void Liberar();
    void Retomar();

private:
    QTemporaryDir m_pasta;
    QString m_caminho;  // the database file when it is not the template's copy
    std::unique_ptr<TIbxUtils> m_conexao;
    std::unique_ptr<TIbxUtils> m_auxiliar;
    TDBUtils* m_anterior = nullptr;
    TDBUtils* m_auxiliarAnterior = nullptr;
    QString m_pastaHostAnterior;
};

// Another desk on the same database: its own pair of connections, as a
// second program on another machine holds them.
class OutraEstacao {
public:
    explicit OutraEstacao(const BancoTeste& banco);

    TIbxUtils& Conexao() { return *m_conexao; }
    // Whether this desk could start an exclusive operation (closing, import,
    // load, restore, opening) right now: it takes the slot and gives it back.
    bool PodeOperar();

private:
    std::unique_ptr<TIbxUtils> m_conexao;
    std::unique_ptr<TIbxUtils> m_auxiliar;
};
