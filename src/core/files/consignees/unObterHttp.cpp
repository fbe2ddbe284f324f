#include "files/consignees/unObterHttp.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>

namespace {

bool EnderecoAceito(const QUrl& endereco)
{
    const QString esquema = endereco.scheme().toLower();
    return endereco.isValid() && !endereco.host().isEmpty()
        && (esquema == QLatin1String("http") || esquema == QLatin1String("https"));
}

}  // namespace

TRespostaHttp ObterHttp(const TPedidoHttp& pedido)
{
    TRespostaHttp resposta;
    if (!EnderecoAceito(pedido.Endereco)) {
        resposta.Erro = QStringLiteral("Endereço inválido (só http e https): ") + pedido.Endereco.toString();
        return resposta;
    }

    QNetworkAccessManager gerente;
    QNetworkRequest requisicao(pedido.Endereco);
    for (const auto& [nome, valor] : pedido.Cabecalhos)
        requisicao.setRawHeader(nome, valor);
    requisicao.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // The reply belongs to the manager, which outlives everything below.
    QNetworkReply* recebendo = gerente.get(requisicao);

    bool esgotado = false;
    bool grande = false;
    QEventLoop laco;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, recebendo, [&] {
        esgotado = true;
        recebendo->abort();
    });
    QObject::connect(recebendo, &QNetworkReply::downloadProgress, recebendo, [&](qint64 lidos, qint64 total) {
        if (lidos > pedido.TamanhoMaximo || total > pedido.TamanhoMaximo) {
            grande = true;
            recebendo->abort();
        }
    });
    QObject::connect(recebendo, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    limite.start(std::max(1, pedido.TempoLimiteMs));
    if (!recebendo->isFinished())
        laco.exec(QEventLoop::ExcludeUserInputEvents);
    limite.stop();

    resposta.Status = recebendo->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (esgotado) {
        resposta.Erro = QStringLiteral("Tempo limite de %1 ms esgotado").arg(pedido.TempoLimiteMs);
    } else if (grande) {
        resposta.Erro = QStringLiteral("Resposta maior que %1 bytes").arg(pedido.TamanhoMaximo);
    } else if (resposta.Status < 200 || resposta.Status > 299) {
        resposta.Erro = resposta.Status > 0
            ? QStringLiteral("Resposta HTTP %1").arg(resposta.Status)
            : recebendo->errorString();
    } else if (recebendo->error() != QNetworkReply::NoError) {
        resposta.Erro = recebendo->errorString();
    } else {
        resposta.Conteudo = recebendo->readAll();
        resposta.Obtida = true;
    }
    if (!resposta.Obtida)
        resposta.Erro += QStringLiteral(" (") + pedido.Endereco.toString() + QLatin1Char(')');
    return resposta;
}

bool MaquinaConectada(const QUrl& endereco)
{
    const QString maquina = endereco.host();
    if (maquina.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress numero(maquina);
    if (!numero.isNull() && numero.isLoopback())
        return true;
    for (const QNetworkInterface& placa : QNetworkInterface::allInterfaces()) {
        const auto estado = placa.flags();
        if (estado.testFlag(QNetworkInterface::IsUp) && estado.testFlag(QNetworkInterface::IsRunning)
            && !estado.testFlag(QNetworkInterface::IsLoopBack) && !placa.addressEntries().isEmpty())
            return true;
    }
    return false;
}
