#pragma once
// One HTTP GET into memory, bounded as a whole: the time limit runs from the
// moment the request leaves until the last byte is read, so a server that
// never answers, answers slowly or drips its content never holds the caller
// longer than the limit. Only a 2xx answer counts as obtained.
//
// Runs on the calling thread with a local event loop that takes no user
// input: windows repaint meanwhile, but nothing can be clicked.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

struct TPedidoHttp {
    QUrl Endereco;                 // http or https only
    int TempoLimiteMs = 5000;      // the whole request: connect, send, read
    qint64 TamanhoMaximo = 4 * 1024 * 1024;  // a longer answer is refused, not read
    QList<QPair<QByteArray, QByteArray>> Cabecalhos;
};

struct TRespostaHttp {
    bool Obtida = false;  // a 2xx answer read to its end within the limit
    int Status = 0;       // the HTTP status, 0 when no answer came
    QByteArray Conteudo;  // the body, only when obtained
    QString Erro;         // why it was not obtained, for the error log
};

TRespostaHttp ObterHttp(const TPedidoHttp& pedido);

// Whether the machine may reach the address: a loopback address always; any
// other when some network interface besides the loopback is up and running
// with an address.
bool MaquinaConectada(const QUrl& endereco);
