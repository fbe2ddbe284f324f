#include "ApresentadorRoteiro.h"

TBotao ApresentadorRoteiro::Mostrar(const QString& texto, TTipoMensagem tipo, const TBotoes& botoes,
                                    TBotao padrao)
{
    Mostradas.append({texto, tipo, botoes, padrao, QString()});
    if (AoMostrar)
        AoMostrar(texto);
    if (!Respostas.isEmpty())
        return Respostas.dequeue();
    if (botoes.Contem(padrao))
        return padrao;
    const QList<TBotao> lista = botoes.EmOrdem();
    return lista.isEmpty() ? TBotao::OK : lista.first();
}

void ApresentadorRoteiro::MostrarCaixa(const QString& titulo, const QString& texto, TTipoMensagem tipo)
{
    Mostradas.append({texto, tipo, TBotoes{TBotao::OK}, TBotao::OK, titulo});
}

QString ApresentadorRoteiro::EscolherArquivoAbrir(const TPedidoArquivo& pedido)
{
    PedidosArquivo.append(pedido);
    return Arquivos.isEmpty() ? QString() : Arquivos.dequeue();
}

QString ApresentadorRoteiro::EscolherArquivoSalvar(const TPedidoArquivo& pedido)
{
    PedidosArquivo.append(pedido);
    return Arquivos.isEmpty() ? QString() : Arquivos.dequeue();
}

QString ApresentadorRoteiro::EscolherPasta(const TPedidoArquivo& pedido)
{
    PedidosArquivo.append(pedido);
    return Arquivos.isEmpty() ? QString() : Arquivos.dequeue();
}

bool ApresentadorRoteiro::PedirConta(TPedidoConta& pedido)
{
    ContasPedidas.append(pedido);
    if (Contas.isEmpty())
        return false;
    const QPair<QString, QString> conta = Contas.dequeue();
    pedido.Usuario = conta.first;
    pedido.Senha = conta.second;
    return true;
}

bool ApresentadorRoteiro::PedirSenha(TPedidoSenha& pedido)
{
    SenhasPedidas.append(pedido);
    if (Senhas.isEmpty())
        return false;
    pedido.Senha = Senhas.dequeue();
    return true;
}

QStringList ApresentadorRoteiro::Codigos() const
{
    QStringList codigos;
    for (const TMensagemMostrada& m : Mostradas) {
        const int separador = m.Texto.indexOf(QStringLiteral(" - "));
        codigos << (separador > 0 ? m.Texto.left(separador) : m.Texto);
    }
    return codigos;
}

RoteiroInstalado::RoteiroInstalado()
{
    auto roteiro = std::make_unique<ApresentadorRoteiro>();
    m_roteiro = roteiro.get();
    m_anterior = InstalarApresentador(std::move(roteiro));
}

RoteiroInstalado::~RoteiroInstalado()
{
    InstalarApresentador(std::move(m_anterior));
}
