#pragma once
// Scripted presenter for tests: records every message and box shown and
// answers with the buttons queued by the test (the default button otherwise).

#include <QList>
#include <QQueue>
#include <QString>
#include <functional>

#include "base/unMensagem.h"

struct TMensagemMostrada {
    QString Texto;
    TTipoMensagem Tipo;
    TBotoes Botoes;
    TBotao Padrao;
    QString Titulo;  // only for plain boxes
};

class ApresentadorRoteiro : public TApresentadorMensagem {
public:
    TBotao Mostrar(const QString& texto, TTipoMensagem tipo, const TBotoes& botoes, TBotao padrao) override;
    void MostrarCaixa(const QString& titulo, const QString& texto, TTipoMensagem tipo) override;
    QString EscolherArquivoAbrir(const TPedidoArquivo& pedido) override;
    QString EscolherArquivoSalvar(const TPedidoArquivo& pedido) override;
    QString EscolherPasta(const TPedidoArquivo& pedido) override;
    bool PedirConta(TPedidoConta& pedido) override;
    bool PedirSenha(TPedidoSenha& pedido) override;

    QList<TMensagemMostrada> Mostradas;
    QQueue<TBotao> Respostas;
    QQueue<QString> Arquivos;  // answers of the file and folder dialogs
    QList<TPedidoArquivo> PedidosArquivo;  // the file and folder dialogs asked for, in order
    // Answers of the account prompt (user, password); none left: given up.
    QQueue<QPair<QString, QString>> Contas;
    QList<TPedidoConta> ContasPedidas;  // as asked, before the answer
    // Answers of the certificate's password or PIN prompt; none left: given up.
    QQueue<QString> Senhas;
    QList<TPedidoSenha> SenhasPedidas;  // as asked, before the answer
    // Run with each message's text as it is shown, before its answer: what
    // another desk does while this one's dialog is open.
    std::function<void(const QString&)> AoMostrar;
    // The six-character codes seen at the start of each message ("CT0260 - ..." -> "CT0260").
    QStringList Codigos() const;
};

// Installs a scripted presenter for the lifetime of the object.
class RoteiroInstalado {
public:
    RoteiroInstalado();
    ~RoteiroInstalado();
    ApresentadorRoteiro* operator->() { return m_roteiro; }
    ApresentadorRoteiro& operator*() { return *m_roteiro; }

private:
    ApresentadorRoteiro* m_roteiro;  // owned by the presenter slot while installed
    std::unique_ptr<TApresentadorMensagem> m_anterior;
};
