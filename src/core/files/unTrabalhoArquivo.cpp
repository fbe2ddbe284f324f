#include "files/unTrabalhoArquivo.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace {
const QString CodigoFalhaCarga = QStringLiteral("0209");
}  // namespace

QString CodigoResultadoModo(TModoExecucao modo, const QString& codigoTrabalho)
{
    switch (modo) {
    case TModoExecucao::ChaveIdentificacao:
    case TModoExecucao::RetornoGuia:
        if (codigoTrabalho.isEmpty() || codigoTrabalho == QLatin1String(CodigoMensagemInexistente))
            return codigoTrabalho;
        return CodigoFalhaCarga;
    case TModoExecucao::Rescisorio:
        return QString();
    case TModoExecucao::Folha:
    case TModoExecucao::CargaSaldo:
    case TModoExecucao::Nenhum:
        break;
    }
    return codigoTrabalho;
}

void NaThreadPrincipal(const std::function<void()>& funcao)
{
    QCoreApplication* aplicacao = QCoreApplication::instance();
    if (!aplicacao || QThread::currentThread() == aplicacao->thread()) {
        funcao();
        return;
    }
    QMetaObject::invokeMethod(aplicacao, funcao, Qt::BlockingQueuedConnection);
}
