#pragma once

#include "ImpressaoQt.h"
// A stand-in mailbox in a temporary folder, installed as the component in use
// for the lifetime of the object; the channel switch is put back afterwards.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include "standin/unComponenteLocal.h"

class CaixaTeste {
public:
    CaixaTeste();
    ~CaixaTeste();

    TComponenteLocal& Componente() { return *m_componente; }
    TComponenteLocal* operator->() { return m_componente; }
    QString Pasta() const;            // the mailbox root, ends with '/'
    QString Raiz() const;             // the temporary folder, ends with '/'
    // Writes a file under the temporary folder and returns its path.
    QString CriarArquivo(const QString& nome, const QByteArray& conteudo) const;
    // A ".GRF" to send with its ".GR1" beside it; returns the ".GRF" path.
    QString CriarEnvio(const QString& nomeGrf, const QByteArray& conteudo) const;

private:
    QTemporaryDir m_pasta;
    TComponenteLocal* m_componente;  // owned by the component slot while installed
    std::unique_ptr<TComponenteTransferencia> m_anterior;
    QString m_canalAnterior;
};

// Every byte value once, with CR LF line ends: a file that any re-encoding breaks.
QByteArray ConteudoWindows1252();

// The responsible party the tests' files name, and its certificate text.
inline constexpr qint64 ResponsavelTeste = 12345678000195;
inline const QString CertificadoTeste = QStringLiteral("0112345678000195");
// The first line of a file of that kind to send ("GER", "GES", "GEP") naming
// the responsible party where the bank reads it, blank elsewhere.
QByteArray Cabecalho(const QString& tipoEnvio, int tipo = 1, qint64 numero = ResponsavelTeste);

