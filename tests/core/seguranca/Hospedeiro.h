#pragma once
// Prepared registers on database files of their own, for runs of the
// command-line tools side by side: each in a folder with DALK/BD/RUVO.FDB and
// the stand-in's mailbox NUX/ (the responsible party's certificate in it).
// The tools all run from the build's program folder, so they share its
// DALK/TEMP, as two runs of one installation do.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class BancoTeste;

namespace Hospedeiro {

// A copy of a register prepared by `preparar` on a fresh database, in `pasta`.
void Criar(const QString& pasta, const std::function<void(BancoTeste&)>& preparar);
QString Banco(const QString& pasta);
QString Caixa(const QString& pasta);

// The folder the tools run from (their DALK/TEMP is the shared scratch root).
QString PastaTemporariaDasFerramentas();

struct TSaida {
    int Codigo = -1;  // -1 when it did not end by itself
    QString Saida;
    QString Erros;
};

// A tool of the build started now; Terminar waits for it.
class TExecucao {
public:
    TExecucao(const QString& ferramenta, const QStringList& argumentos);
    ~TExecucao();
    qint64 Pid() const { return m_processo->processId(); }
    TSaida Terminar(int milissegundos = 120000);
    QProcess& Processo() { return *m_processo; }

private:
    std::unique_ptr<QProcess> m_processo;
};

TSaida Rodar(const QString& ferramenta, const QStringList& argumentos);

// Every row of every table of the register in `banco`, as text; with
// `semAchados`, without the findings of the file runs (a refused file
// leaves its findings, and nothing else).
QStringList Retrato(const QString& banco, bool semAchados = false);
// A statement on the database file, in a connection of its own; a query's
// first column of the first row, trimmed.
void Executar(const QString& banco, const QString& sql);
QString Consultar(const QString& banco, const QString& sql);

}  // namespace Hospedeiro
