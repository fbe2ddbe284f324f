#pragma once
// A small HTTP server on 127.0.0.1 for tests that download: every request
// gets the answer set last. It runs on a thread of its own, so it keeps
// answering while the test's thread waits (for a process, or inside a
// blocking download).

#include <QByteArray>
#include <QString>
#include <QThread>
#include <QUrl>
#include <memory>

class QTcpServer;

class ServidorHttpTeste {
public:
    ServidorHttpTeste();  // listens on a free port
    ~ServidorHttpTeste();
    ServidorHttpTeste(const ServidorHttpTeste&) = delete;
    ServidorHttpTeste& operator=(const ServidorHttpTeste&) = delete;

    // A whole answer: status, body and its content type.
    void Responder(int status, const QByteArray& corpo, const QByteArray& tipo = "text/plain");
    // Reads the request and never answers.
    void Calar();
    // The headers of a 200 at once, then the body one byte every `intervaloMs`.
    void Gotejar(const QByteArray& corpo, int intervaloMs);

    quint16 Porta() const { return m_porta; }
    // "http://127.0.0.1:<port>" followed by the path.
    QUrl Endereco(const QString& caminho = QStringLiteral("/")) const;
    // The number of requests read, and the last one (request line and headers).
    int Pedidos() const;
    QByteArray UltimoPedido() const;

    // A port on 127.0.0.1 where nothing listens.
    static quint16 PortaFechada();

private:
    struct Estado;
    std::shared_ptr<Estado> m_estado;
    QThread m_linha;
    QTcpServer* m_servidor = nullptr;  // lives on m_linha, deleted there
    quint16 m_porta = 0;
};
