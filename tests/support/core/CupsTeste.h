#pragma once
// A print service of the test's own: a cupsd whose configuration, spool,
// logs and socket live in a temporary folder (the system's service is
// neither used nor touched), with a cups-pdf virtual printer; CUPS_SERVER
// points the test and the programs it starts at it. Stopped at the end.
//
// cups-pdf writes what it prints into the PDF/ folder of the job's user (the
// one who runs the test), naming the file after the job; the job numbers of
// this service start at a random number, so two runs at once never name the
// same file. Its backend runs only under a service started as root.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class CupsTeste {
public:
    CupsTeste();
    ~CupsTeste();
    CupsTeste(const CupsTeste&) = delete;
    CupsTeste& operator=(const CupsTeste&) = delete;

    // Whether the service runs; the reason when it cannot run here.
    bool Rodando() const { return m_rodando; }
    // Whether its cups-pdf printer can write PDFs (the backend needs a
    // service started as root); the reason when not.
    bool ImprimePdf() const { return m_rodando && m_motivo.isEmpty(); }
    const QString& Motivo() const { return m_motivo; }

    static QString Impressora() { return QStringLiteral("RUVO-PDF"); }
    QString Socket() const;

    // Stops the service, as a print service that went away.
    void Parar();
    // The printer refuses new jobs (cupsreject).
    bool Recusar();

    // The PDF cups-pdf wrote for job `trabalho`, once the job is done, moved
    // to `destino`; false with the reason after `segundos`.
    bool PdfDoTrabalho(int trabalho, const QString& destino, QString* erro, int segundos = 60);
    // The jobs the service took, finished or not (lpstat's lines).
    QStringList Trabalhos() const;

private:
    bool Iniciar();
    int Rodar(const QString& programa, const QStringList& argumentos, QString* saida = nullptr) const;

    QTemporaryDir m_pasta;
    std::unique_ptr<QProcess> m_cupsd;
    bool m_rodando = false;
    QString m_motivo;
    QByteArray m_servidorAnterior;
    bool m_tinhaServidor = false;
    bool m_pastaPdfExistia = true;
};
