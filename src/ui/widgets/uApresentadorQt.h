#pragma once
// The presenter the application installs: system messages in the message
// dialog, plain boxes, the file dialogs, and the names the logs record.
// Callable from any thread: from another thread the dialog runs on the
// user-interface thread and the caller waits for the answer.

#include "base/unMensagem.h"

class TApresentadorQt : public TApresentadorMensagem {
public:
    TBotao Mostrar(const QString& texto, TTipoMensagem tipo, const TBotoes& botoes,
                   TBotao padrao) override;
    void MostrarCaixa(const QString& titulo, const QString& texto, TTipoMensagem tipo) override;

    QString EscolherArquivoAbrir(const TPedidoArquivo& pedido) override;
    QString EscolherArquivoSalvar(const TPedidoArquivo& pedido) override;
    QString EscolherPasta(const TPedidoArquivo& pedido) override;
    bool PedirConta(TPedidoConta& pedido) override;
    bool PedirSenha(TPedidoSenha& pedido) override;

    QString LegendaJanelaAtiva() const override;
    QString NomeJanelaAtiva() const override;
    QString NomeControleFoco() const override;
};
