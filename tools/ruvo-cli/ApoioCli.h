#pragma once
// What every ruvo-cli command shares: its registration, reading options,
// writing lines, the two connections installed as the shared ones, and the
// bank's channel and mailbox.

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "base/unDatas.h"
#include "base/unMensagem.h"
#include "business/unNegocioVinculo.h"
#include "movement/unEscopoMovimento.h"

class TIbxUtils;
class TComponenteTransferencia;
namespace ArquivosDisponiveis {
struct TArquivo;
struct TBusca;
}

// A command line that does not follow the command's usage.
struct UsoInvalido {};

// One command: its name, its usage lines (for --help) and its body, which
// returns the exit code (0 done, 1 refused by a rule, 2 usage or database error).
// A command that draws pages (PDF) runs under a GUI application on the
// offscreen platform; the others need no display at all.
struct TComandoCli {
    const char* Nome;
    const char* Uso;
    int (*Executar)(const QStringList& argumentos);
    bool Desenha = false;
};

// Each command's file registers itself with a static TRegistroComando.
class TRegistroComando {
public:
    explicit TRegistroComando(const TComandoCli& comando);
    static const QList<TComandoCli>& Comandos();
};

// The options of one command line: "--nome valor" pairs, "--chave" switches
// and the positional arguments, in order. Unknown options are a usage error.
class TArgumentos {
public:
    // `comValor`: options that take a value; `chaves`: switches.
    TArgumentos(const QStringList& argumentos, const QStringList& comValor, const QStringList& chaves = {});
    bool Tem(const QString& opcao) const;
    QString Valor(const QString& opcao) const;  // empty when absent
    // The value, or a usage error when absent.
    QString Obrigatorio(const QString& opcao) const;
    const QStringList& Posicionais() const { return m_posicionais; }

private:
    QStringList m_opcoes;
    QStringList m_valores;
    QStringList m_posicionais;
};

// A line on standard output.
void Escrever(const QString& linha);
// A message on standard error (through the console presenter).
void Erro(const QString& texto);
// Progress on standard error, only when it is a terminal.
void Progresso(const QString& texto);
// The findings a file reader recorded under its file kind, one line each:
//   inconsistencia;MMMM;linha;registro;conteudo;mensagem
void EscreverInconsistencias(int tipoArquivo);
// "dd/mm/yyyy", empty when there is no date.
QString TextoData(TDateTime data);

// Opens the database file at `caminho` twice (the shared connection and the
// auxiliary one), installs both as the shared ones, loads the two dates of
// start-up, and undoes all of it on leaving. Raises EErro with a clear text
// when the file is missing or cannot be opened.
class TConexoes {
public:
    explicit TConexoes(const QString& caminho);
    // The database named by --db or, without it, the program's own, the one
    // the window opens: in the data folder, made on first use as the
    // window's first start makes it.
    explicit TConexoes(const TArgumentos& args);
    ~TConexoes();
    TConexoes(const TConexoes&) = delete;
    TConexoes& operator=(const TConexoes&) = delete;

private:
    std::unique_ptr<TIbxUtils> m_principal;
    std::unique_ptr<TIbxUtils> m_auxiliar;
};

// "dd/mm/yyyy" to a date: DataNula for an empty text, DataInvalida for a text
// that is no date.
TDateTime LerData(const QString& texto);
// "TIPO:NUMERO" and "TIPO:NUMERO:PIS:CATEGORIA:dd/mm/yyyy"; a usage error
// when the text does not have that form.
QPair<int, qint64> LerEmpresa(const QString& texto);
TChaveVinculo LerVinculo(const QString& texto);
// The scope of a movement command: --empresa TIPO:NUMERO, --vinculo
// TIPO:NUMERO:PIS:CATEGORIA:dd/mm/yyyy, or every link when neither is given;
// a usage error for both, or for any positional argument.
TEscopoMovimento LerEscopo(const TArgumentos& args);
// The five key columns as a command prints them: "1;11222333000181;...;dd/mm/yyyy".
QString TextoChave(const TChaveVinculo& chave);

// The console presenter answering the system's questions as the command line
// asked: each message code with its button (the default button otherwise).
class TApresentadorCli : public TApresentadorConsole {
public:
    TBotao Mostrar(const QString& texto, TTipoMensagem tipo, const TBotoes& botoes, TBotao padrao) override;
    void Responder(const QString& codigo, TBotao botao) { m_respostas.insert(codigo, botao); }
    // The answer to a question that carries no code (the removal of a
    // closing, which names what it erases); the default button otherwise.
    void ResponderSemCodigo(TBotao botao) { m_semCodigo = botao; }

private:
    QHash<QString, TBotao> m_respostas;
    TBotao m_semCodigo = TBotao::Nenhum;
};

// Installs a TApresentadorCli for the lifetime of the object.
class TRespostasCli {
public:
    TRespostasCli();
    ~TRespostasCli();
    TApresentadorCli* operator->() { return m_apresentador; }

private:
    TApresentadorCli* m_apresentador;
    std::unique_ptr<TApresentadorMensagem> m_anterior;
};

// The bank's channel a command line asked for: --offline is the offline test
// mode; --pasta-banco installs the stand-in's mailbox at that folder as the
// transfer component. The component in place before comes back on leaving.
class TCanalCli {
public:
    explicit TCanalCli(const TArgumentos& args);
    ~TCanalCli();
    TCanalCli(const TCanalCli&) = delete;
    TCanalCli& operator=(const TCanalCli&) = delete;

private:
    std::unique_ptr<TComponenteTransferencia> m_anterior;
};

// The mailbox folder named by --pasta-banco; a folder that does not exist is
// an error naming it (a mistyped name would otherwise be an empty mailbox).
QString PastaBanco(const TArgumentos& args);

// The content of an input file of the exchange-file kind `tipoArquivo`:
// only a regular file, no larger than the kind can be. False after the
// reason is written on standard error.
bool LerEntrada(const QString& caminho, int tipoArquivo, QByteArray& conteudo);
// The same checks without reading: a regular file within its kind's size (the reason on standard error otherwise).
bool VerificarEntrada(const QString& caminho, int tipoArquivo);

// A file a reader refused: its name and the system's text of the code, on
// standard error (the findings themselves go to standard output).
void ErroRecusa(const QString& nome, const QString& codigo);

// Every file of kind `tipo` waiting in the bank's mailbox, fetched and handed
// to `processar`, which returns true when the file was stored. A stored file
// leaves the mailbox; a refused one is marked with 0209. Writes `nenhum` when
// nothing is waiting. Returns 0, 1 when a file was refused, or 2 when the
// mailbox or a file could not be read.
using TProcessarArquivo =
    std::function<bool(const ArquivosDisponiveis::TArquivo&, const ArquivosDisponiveis::TBusca&)>;
int ReceberDaCaixa(int tipo, const QString& nenhum, const TProcessarArquivo& processar);
