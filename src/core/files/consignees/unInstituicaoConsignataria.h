#pragma once
// The consignee-institution table (SFGTBT24_INSTITUICAO_CNSGTRA) kept current
// from the list the bank publishes on its web server.
//
// "confServer.txt" in the program folder names the list: its first line is
// the server's base address, its second the file's path. The download address
// is the first followed by the second; the local copy of the last list loaded
// is the program folder followed by the second.
//
// The list is text, one institution per line: characters 1-5 the code,
// 6-75 the name. The list comes from outside and is read defensively: blank
// lines are skipped, a line whose code is not 1 to 5 digits or that has no
// name is refused (and counted), and a web page is no list at all. The table
// is updated in one transaction: a failure leaves it as it was. Institutions
// missing from the list keep their rows.
//
// The window (TfrmImportInstConsig) and the command line show the outcome;
// this is the work itself.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

#include "files/consignees/unObterHttp.h"

class TDBUtils;

// Outcome codes, shown without a prefix.
inline constexpr const char* InstituicoesAtualizadas = "0078";
inline constexpr const char* ListaInstituicoesNaoAtualizada = "0504";  // the worker screen's list
inline constexpr const char* SemConexaoInternet = "0505";
inline constexpr const char* ErroGravarInstituicoes = "0506";
inline constexpr const char* ArquivoInstituicoesNaoObtido = "0507";
inline constexpr const char* ArquivoNaoEhListaInstituicoes = "0640";
inline constexpr const char* LinhasInstituicoesRecusadas = "0641";
inline constexpr const char* ServidorInstituicoesNaoConfigurado = "0642";

inline constexpr const char* NomeConfServidor = "confServer.txt";

// The start-up run must not hold the main window long; the user who asked
// for the list waits a little longer for a slow server.
inline constexpr int TempoLimiteInstituicoesMs = 5000;
inline constexpr int TempoLimiteInstituicoesSilenciosoMs = 2000;

struct TInstituicao {
    QString Codigo;  // five digits
    QString Nome;    // trimmed, never empty
};

struct TListaInstituicoes {
    QList<TInstituicao> Instituicoes;  // in the order of the file
    QList<int> LinhasRecusadas;        // numbers (from 1) of the lines refused
    bool PaginaWeb = false;            // the content is a web page (an error page, a portal)
    bool EhLista() const { return !PaginaWeb && !Instituicoes.isEmpty(); }
};

// Reads the list from the downloaded bytes (UTF-8 when they are valid UTF-8,
// Windows-1252 otherwise). Takes any bytes.
TListaInstituicoes LerListaInstituicoes(const QByteArray& conteudo);

struct TCargaInstituicoes {
    int Incluidas = 0;
    int Alteradas = 0;
    int LinhasRecusadas = 0;
};

// Writes the institutions in one transaction (a code already in the table
// gets the new name, a new one is inserted). Raises on a database error,
// with nothing written.
TCargaInstituicoes GravarInstituicoes(TDBUtils& conexao, const QList<TInstituicao>& instituicoes);

// The list's bytes loaded into the table: InstituicoesAtualizadas,
// ArquivoNaoEhListaInstituicoes or ErroGravarInstituicoes (the table unchanged
// on both failures; `detalhe` says why).
QString CarregarInstituicoes(TDBUtils& conexao, const QByteArray& conteudo, TCargaInstituicoes* carga = nullptr,
                             QString* detalhe = nullptr);

// "confServer.txt" of the program folder. Empty texts when the file is
// missing, unreadable or incomplete, or when its path leads out of the folder.
struct TConfServidor {
    QUrl Endereco;
    QString CopiaLocal;
    bool Completa() const { return Endereco.isValid() && !Endereco.isEmpty() && !CopiaLocal.isEmpty(); }
};
TConfServidor LerConfServidor(const QString& pastaPrograma);

// One run: read the configuration, test the connection, download, keep the
// local copy, update the table. The steps report their progress (0-100)
// and the text the window shows.
class TAtualizacaoInstituicoes {
public:
    explicit TAtualizacaoInstituicoes(TDBUtils* conexao = nullptr);  // the shared connection by default

    // Returns the outcome code (also in CodigoMensagem): InstituicoesAtualizadas,
    // ServidorInstituicoesNaoConfigurado, SemConexaoInternet,
    // ArquivoInstituicoesNaoObtido, ArquivoNaoEhListaInstituicoes or
    // ErroGravarInstituicoes. The table changes only on success.
    QString Executar();

    QString PastaPrograma;  // where confServer.txt and the copy live; the host folder by default
    QUrl Endereco;          // when given, the list's address instead of confServer.txt (no local copy)
    int TempoLimiteMs = TempoLimiteInstituicoesMs;
    std::function<bool(const QUrl&)> Conectado = MaquinaConectada;
    std::function<void(int progresso, const QString& situacao)> Progresso;

    TCargaInstituicoes Carga;
    QString CodigoMensagem;
    QString Detalhe;  // why it failed, for the error log

private:
    QString Falhar(const char* codigo, const QString& detalhe);
    void Avisar(int progresso, const QString& situacao) const;
    bool GuardarCopia(const QString& caminho, const QByteArray& conteudo);

    TDBUtils* m_conexao;
};
