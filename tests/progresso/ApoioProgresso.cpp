#include "ApoioProgresso.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

namespace {
constexpr int LimiteEsperaMs = 10000;
}

bool TPortao::Aguardar(const TProgresso& progresso)
{
    Chegou.store(true);
    QDeadlineTimer limite(LimiteEsperaMs);
    while (!Aberto.load() && !progresso.Cancelado() && !limite.hasExpired())
        QThread::msleep(1);
    return Aberto.load();
}

bool EsperarAte(const std::function<bool()>& condicao)
{
    return QTest::qWaitFor(condicao, LimiteEsperaMs);
}

QString CodigoMostrado(const QString& texto)
{
    static const QString naoEncontrada = QStringLiteral("Mensagem não encontrada - ");
    if (texto.startsWith(naoEncontrada))
        return texto.mid(naoEncontrada.size()).trimmed();
    const int separador = texto.indexOf(QStringLiteral(" - "));
    return separador > 0 ? texto.left(separador) : texto;
}

QStringList CodigosMostrados(const ApresentadorRoteiro& roteiro)
{
    QStringList codigos;
    for (const TMensagemMostrada& mensagem : roteiro.Mostradas)
        codigos << CodigoMostrado(mensagem.Texto);
    return codigos;
}

namespace {
template <typename Funcao>
void NaInterface(Funcao funcao)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (QThread::currentThread() == app->thread())
        funcao();
    else
        QMetaObject::invokeMethod(app, funcao, Qt::BlockingQueuedConnection);
}
}  // namespace

TBotao ApresentadorNaInterface::Mostrar(const QString& texto, TTipoMensagem tipo,
                                        const TBotoes& botoes, TBotao padrao)
{
    QThread* pedido = QThread::currentThread();
    TBotao botao = TBotao::Nenhum;
    NaInterface([&] {
        ThreadsPedido.append(pedido);
        ThreadsExibicao.append(QThread::currentThread());
        botao = ApresentadorRoteiro::Mostrar(texto, tipo, botoes, padrao);
    });
    return botao;
}

void ApresentadorNaInterface::MostrarCaixa(const QString& titulo, const QString& texto,
                                           TTipoMensagem tipo)
{
    QThread* pedido = QThread::currentThread();
    NaInterface([&] {
        ThreadsPedido.append(pedido);
        ThreadsExibicao.append(QThread::currentThread());
        ApresentadorRoteiro::MostrarCaixa(titulo, texto, tipo);
    });
}

InterfaceInstalada::InterfaceInstalada()
{
    auto apresentador = std::make_unique<ApresentadorNaInterface>();
    m_apresentador = apresentador.get();
    m_anterior = InstalarApresentador(std::move(apresentador));
}

InterfaceInstalada::~InterfaceInstalada()
{
    InstalarApresentador(std::move(m_anterior));
}
