#pragma once
// The seam between the business code and whoever shows things to the user.
// The application installs the Qt dialogs; tests install a scripted presenter
// that records what was shown and answers with queued buttons; command-line
// tools keep the default, which writes to standard error.

#include <QString>
#include <QStringList>
#include <memory>

enum class TTipoMensagem { Aviso, Erro, Informacao, Confirmacao, Personalizado };

// The buttons in their fixed order: the order on screen and the default-button index.
enum class TBotao {
    Nenhum = -1,
    Sim = 0,
    Nao,
    OK,
    Cancelar,
    Abortar,
    Repetir,
    Ignorar,
    Todos,
    NaoParaTodos,
    SimParaTodos,
    Ajuda,
};

// A set of buttons as a bit mask indexed by TBotao.
class TBotoes {
public:
    TBotoes() = default;
    TBotoes(std::initializer_list<TBotao> botoes);
    bool Contem(TBotao botao) const;
    void Incluir(TBotao botao);
    QList<TBotao> EmOrdem() const;  // in the fixed order
    bool Vazio() const { return m_mascara == 0; }

private:
    unsigned m_mascara = 0;
};

QString LegendaBotao(TBotao botao);      // "&Sim", "&Não", "OK", ...
QString LegendaTipo(TTipoMensagem tipo); // "Atenção", "Erro", ... (empty for Personalizado)

// The file dialogs a screen may ask for; empty result = cancelled.
struct TPedidoArquivo {
    QString Titulo;
    QString PastaInicial;
    QString Filtro;        // Qt filter text, e.g. "Arquivos (*.zip)"
    QString NomeSugerido;  // pre-filled file name
};

// The office's account on a server, asked at a desk's first connection or
// after the server refused the one it had.
struct TPedidoConta {
    QString Servidor;  // the path the desk connects to
    QString Aviso;     // why it is asked
    QString Usuario;   // filled in when known; the answer
    QString Senha;     // the answer
};

// The password of a digital certificate's file (A1) or the PIN of its token
// (A3), asked when the certificate is opened; the program never keeps it.
struct TPedidoSenha {
    QString Certificado;  // whose it is: the holder, the file or the token
    QString Aviso;        // why it is asked again (empty the first time)
    bool Pin = false;     // a token's PIN rather than a file's password
    QString Senha;        // the answer
};

class TApresentadorMensagem {
public:
    virtual ~TApresentadorMensagem() = default;

    // A system message, already looked up and filled in; returns the button pressed.
    virtual TBotao Mostrar(const QString& texto, TTipoMensagem tipo, const TBotoes& botoes,
                           TBotao padrao) = 0;
    // A plain message box with a title of its own (start-up and the global error handler).
    virtual void MostrarCaixa(const QString& titulo, const QString& texto, TTipoMensagem tipo) = 0;

    virtual QString EscolherArquivoAbrir(const TPedidoArquivo&) { return {}; }
    virtual QString EscolherArquivoSalvar(const TPedidoArquivo&) { return {}; }
    virtual QString EscolherPasta(const TPedidoArquivo&) { return {}; }
    // True with the account typed; false when the user gave up (or nobody can be asked).
    virtual bool PedirConta(TPedidoConta&) { return false; }
    // True with the password typed; false when the user gave up (or nobody can be asked).
    virtual bool PedirSenha(TPedidoSenha&) { return false; }

    // What the logs name: the active window and the focused control (empty without windows).
    virtual QString LegendaJanelaAtiva() const { return {}; }
    virtual QString NomeJanelaAtiva() const { return {}; }
    virtual QString NomeControleFoco() const { return {}; }
};

// Writes every message to standard error and answers with the default button
// (or the first button shown when the default is not among them).
class TApresentadorConsole : public TApresentadorMensagem {
public:
    TBotao Mostrar(const QString& texto, TTipoMensagem tipo, const TBotoes& botoes,
                   TBotao padrao) override;
    void MostrarCaixa(const QString& titulo, const QString& texto, TTipoMensagem tipo) override;
    // From $RUVO_SENHA_CERTIFICADO when set (only the first time: a refused
    // one is not tried again), else typed at the terminal without echo, else
    // one line of standard input; never from the command line's arguments.
    bool PedirSenha(TPedidoSenha& pedido) override;
};

// The presenter in use; never null (the console one until another is installed).
TApresentadorMensagem& Apresentador();
// Installs a presenter and returns the previous one (so a test can put it back).
std::unique_ptr<TApresentadorMensagem> InstalarApresentador(std::unique_ptr<TApresentadorMensagem> novo);
