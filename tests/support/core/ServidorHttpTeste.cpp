#include "ServidorHttpTeste.h"

#include <QMutex>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

enum class TModoResposta { Responder, Calar, Gotejar };

}  // namespace

struct ServidorHttpTeste::Estado {
    mutable QMutex Trava;
    TModoResposta Modo = TModoResposta::Responder;
    int Status = 200;
    QByteArray Corpo;
    QByteArray Tipo = "text/plain";
    int Intervalo = 0;
    int Pedidos = 0;
    QByteArray Ultimo;
};

namespace {

QByteArray Cabecalho(int status, const QByteArray& tipo, qsizetype tamanho)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " Teste\r\nContent-Type: " + tipo
        + "\r\nContent-Length: " + QByteArray::number(tamanho) + "\r\nConnection: close\r\n\r\n";
}

void GotejarCorpo(QTcpSocket* conexao, const QByteArray& corpo, int intervalo)
{
    auto* relogio = new QTimer(conexao);
    auto posicao = std::make_shared<qsizetype>(0);
    QObject::connect(relogio, &QTimer::timeout, conexao, [conexao, relogio, corpo, posicao] {
        if (*posicao >= corpo.size()) {
            relogio->stop();
            conexao->disconnectFromHost();
            return;
        }
        conexao->write(corpo.mid((*posicao)++, 1));
    });
    relogio->start(std::max(1, intervalo));
}

}  // namespace

ServidorHttpTeste::ServidorHttpTeste() : m_estado(std::make_shared<Estado>())
{
    m_linha.start();
    m_servidor = new QTcpServer;
    m_servidor->moveToThread(&m_linha);
    auto estado = m_estado;
    QTcpServer* servidor = m_servidor;
    QMetaObject::invokeMethod(
        m_servidor,
        [this, servidor, estado] {
            QObject::connect(servidor, &QTcpServer::newConnection, servidor, [servidor, estado] {
                while (QTcpSocket* conexao = servidor->nextPendingConnection()) {
                    auto pedido = std::make_shared<QByteArray>();
                    QObject::connect(conexao, &QTcpSocket::readyRead, conexao, [conexao, pedido, estado] {
                        const bool completo = pedido->contains("\r\n\r\n");
                        pedido->append(conexao->readAll());
                        if (completo || !pedido->contains("\r\n\r\n"))
                            return;
                        QMutexLocker trava(&estado->Trava);
                        ++estado->Pedidos;
                        estado->Ultimo = pedido->left(pedido->indexOf("\r\n\r\n"));
                        switch (estado->Modo) {
                        case TModoResposta::Responder:
                            conexao->write(Cabecalho(estado->Status, estado->Tipo, estado->Corpo.size()) + estado->Corpo);
                            conexao->disconnectFromHost();
                            break;
                        case TModoResposta::Calar: break;
                        case TModoResposta::Gotejar:
                            conexao->write(Cabecalho(200, estado->Tipo, estado->Corpo.size()));
                            GotejarCorpo(conexao, estado->Corpo, estado->Intervalo);
                            break;
                        }
                    });
                    QObject::connect(conexao, &QTcpSocket::disconnected, conexao, &QObject::deleteLater);
                }
            });
            servidor->listen(QHostAddress::LocalHost, 0);
            m_porta = servidor->serverPort();
        },
        Qt::BlockingQueuedConnection);
}

ServidorHttpTeste::~ServidorHttpTeste()
{
    QTcpServer* servidor = m_servidor;
    QMetaObject::invokeMethod(servidor, [servidor] { delete servidor; }, Qt::BlockingQueuedConnection);
    m_linha.quit();
    m_linha.wait();
}

void ServidorHttpTeste::Responder(int status, const QByteArray& corpo, const QByteArray& tipo)
{
    QMutexLocker trava(&m_estado->Trava);
    m_estado->Modo = TModoResposta::Responder;
    m_estado->Status = status;
    m_estado->Corpo = corpo;
    m_estado->Tipo = tipo;
}

void ServidorHttpTeste::Calar()
{
    QMutexLocker trava(&m_estado->Trava);
    m_estado->Modo = TModoResposta::Calar;
}

void ServidorHttpTeste::Gotejar(const QByteArray& corpo, int intervaloMs)
{
    QMutexLocker trava(&m_estado->Trava);
    m_estado->Modo = TModoResposta::Gotejar;
    m_estado->Corpo = corpo;
    m_estado->Tipo = "text/plain";
    m_estado->Intervalo = intervaloMs;
}

QUrl ServidorHttpTeste::Endereco(const QString& caminho) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_porta) + caminho);
}

int ServidorHttpTeste::Pedidos() const
{
    QMutexLocker trava(&m_estado->Trava);
    return m_estado->Pedidos;
}

QByteArray ServidorHttpTeste::UltimoPedido() const
{
    QMutexLocker trava(&m_estado->Trava);
    return m_estado->Ultimo;
}

quint16 ServidorHttpTeste::PortaFechada()
{
    QTcpServer provisorio;
    provisorio.listen(QHostAddress::LocalHost, 0);
    const quint16 porta = provisorio.serverPort();
    provisorio.close();
    return porta;
}
