// ruvo-banco: plays the bank's side of the local transfer component by hand.
//
//   ruvo-banco [--pasta DIR] entregar TIPO ARQUIVO [dd/mm/aaaa]
//       puts ARQUIVO in the inbox as a file of TIPO (GRS, GRR or GRP), dated
//       today or the given date; prints the identifier it got. ARQUIVO must
//       be a regular file of at most 64 MB. Several deliveries may run at
//       once: each gets its own identifier and keeps its own content.
//   ruvo-banco [--pasta DIR] caixa          lists the inbox: id;tipo;nome;dd/mm/aaaa
//   ruvo-banco [--pasta DIR] enviados       lists what was sent: protocolo;dd/mm/aaaa hh:nn:ss;tipo;nome
//   ruvo-banco [--pasta DIR] certificado TEXTO   sets the certificate text
//   ruvo-banco [--pasta DIR] forcar FUNCAO CODIGO  makes a component function answer CODIGO
//   ruvo-banco [--pasta DIR] limpar-resultados     the functions work normally again
//   ruvo-banco [--pasta DIR] processar [--banco NNN] [--agencia NNNNN] [--quitacao dd/mm/aaaa]
//                                      [--situacao N] [--chaves] [--rejeitar PIS]... [--db ARQUIVO.FDB]
//       answers, as the bank, every sent file not answered yet: one line per
//       answer (protocol;kind sent;kind answered;inbox id;name;what was done).
//       Balance answers carry the workers' names of the register: --db, or
//       by default the program's own database (DALK/BD/RUVO.FDB of the
//       program folder that holds the mailbox, else beside this tool).
//
// DIR is the mailbox folder; without it $RUVO_NUX, else DALK/NUX/ in the
// program's data folder (the program's own folder for a portable copy). Exit 0 on success, 2 with a message on standard error otherwise.

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "unAcessoBanco.h"
#include "unComponenteLocal.h"
#include "unContaEscritorio.h"
#include "unFBUtils.h"
#include "unPastaDados.h"
#include "unSistema.h"
#include "unErros.h"
#include "unRespostasBanco.h"
#include "unVerificacaoBanco.h"

namespace {

const char* const Uso =
    "uso: ruvo-banco [--pasta DIR] entregar TIPO ARQUIVO [dd/mm/aaaa]\n"
    "     ruvo-banco [--pasta DIR] caixa\n"
    "     ruvo-banco [--pasta DIR] enviados\n"
    "     ruvo-banco [--pasta DIR] certificado TEXTO\n"
    "     ruvo-banco [--pasta DIR] forcar FUNCAO CODIGO\n"
    "     ruvo-banco [--pasta DIR] limpar-resultados\n"
    "     ruvo-banco [--pasta DIR] processar [--banco NNN] [--agencia NNNNN] [--quitacao dd/mm/aaaa]\n"
    "                                        [--situacao N] [--chaves] [--rejeitar PIS]... [--db ARQUIVO.FDB]\n";

struct UsoInvalido {};

void Escrever(const QString& linha)
{
    std::fputs((linha + QLatin1Char('\n')).toUtf8().constData(), stdout);
}

void Entregar(TComponenteLocal& componente, const QStringList& argumentos)
{
    if (argumentos.size() < 2 || argumentos.size() > 3)
        throw UsoInvalido{};
    QDate data = QDate::currentDate();
    if (argumentos.size() == 3) {
        data = QDate::fromString(argumentos[2], QStringLiteral("dd/MM/yyyy"));
        if (!data.isValid())
            throw EErro(QStringLiteral("Data inválida: ") + argumentos[2]);
    }
    Escrever(QString::number(componente.EntregarArquivo(argumentos[0], argumentos[1], data)));
}

void ListarCaixa(const TComponenteLocal& componente)
{
    for (const TArquivoCaixa& e : componente.Caixa())
        Escrever(QStringLiteral("%1;%2;%3;%4")
                     .arg(e.Identificador)
                     .arg(e.Tipo, e.Nome, e.DataGeracao.toString(QStringLiteral("dd/MM/yyyy"))));
}

void ListarEnviados(const TComponenteLocal& componente)
{
    for (const TArquivoEnviado& e : componente.Enviados())
        Escrever(e.Protocolo + QLatin1Char(';') + e.DataEnvio + QLatin1Char(';') + e.Tipo + QLatin1Char(';') + e.Nome);
}

void Forcar(TComponenteLocal& componente, const QStringList& argumentos)
{
    if (argumentos.size() != 2)
        throw UsoInvalido{};
    bool ok = false;
    const int codigo = argumentos[1].toInt(&ok);
    if (!ok)
        throw EErro(QStringLiteral("Código inválido: ") + argumentos[1]);
    componente.ForcarResultado(argumentos[0], codigo);
}

bool SoDigitos(const QString& texto, int tamanho)
{
    if (texto.size() != tamanho)
        return false;
    for (const QChar c : texto) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

TOpcoesResposta LerOpcoesResposta(const QStringList& argumentos)
{
    TOpcoesResposta opcoes;
    for (int i = 0; i < argumentos.size(); ++i) {
        const QString& opcao = argumentos[i];
        if (opcao == QLatin1String("--chaves")) {
            opcoes.Chaves = true;
            continue;
        }
        if (i + 1 >= argumentos.size())
            throw UsoInvalido{};
        const QString valor = argumentos[++i];
        bool ok = true;
        if (opcao == QLatin1String("--banco")) {
            opcoes.Banco = valor;
            ok = SoDigitos(valor, 3);
        } else if (opcao == QLatin1String("--agencia")) {
            opcoes.Agencia = valor;
            ok = SoDigitos(valor, 5);
        } else if (opcao == QLatin1String("--quitacao")) {
            opcoes.Quitacao = QDate::fromString(valor, QStringLiteral("dd/MM/yyyy"));
            ok = opcoes.Quitacao.isValid();
        } else if (opcao == QLatin1String("--situacao")) {
            opcoes.Situacao = valor.toInt(&ok);
        } else if (opcao == QLatin1String("--rejeitar")) {
            opcoes.RejeitarPIS << valor;
        } else {
            throw UsoInvalido{};
        }
        if (!ok)
            throw EErro(QStringLiteral("Valor inválido para %1: %2").arg(opcao, valor));
    }
    return opcoes;
}

// The shared connection for the length of one command.
class TConexaoInstalada {
public:
    explicit TConexaoInstalada(TDBUtils* conexao) : m_anterior(Sistema::Conexao) { Sistema::Conexao = conexao; }
    ~TConexaoInstalada() { Sistema::Conexao = m_anterior; }

private:
    TDBUtils* m_anterior;
};

// The program's own database when --db is not given: the one of the program
// folder that holds the mailbox (DALK/NUX beside DALK/BD), else the one beside
// this tool; a desk's pointer to the office server counts as its database.
// Empty when there is none.
QString BancoDoPrograma(const TComponenteLocal& componente)
{
    const QString vizinho = QDir(componente.Pasta()).absoluteFilePath(QStringLiteral("../BD/RUVO.FDB"));
    for (const QString& caminho : {vizinho, Sistema::ArquivoBanco()})
        if (QFileInfo(caminho).isFile() || QFileInfo::exists(caminho + QStringLiteral(".servidor")))
            return QDir::cleanPath(caminho);
    return QString();
}

void Processar(TComponenteLocal& componente, QStringList argumentos)
{
    // The register the bank "knows": the workers' names of balance answers.
    // --db names it; by default it is the program's own.
    QString caminhoBanco;
    const qsizetype db = argumentos.indexOf(QStringLiteral("--db"));
    if (db >= 0) {
        if (db + 1 >= argumentos.size())
            throw UsoInvalido{};
        caminhoBanco = argumentos[db + 1];
        argumentos.remove(db, 2);
    } else {
        caminhoBanco = BancoDoPrograma(componente);
        if (caminhoBanco.isEmpty())
            std::fputs("ruvo-banco: nenhum banco de dados encontrado (use --db): as respostas de saldo sairão "
                       "sem os nomes dos trabalhadores\n",
                       stderr);
    }
    std::unique_ptr<TIbxUtils> banco;
    if (!caminhoBanco.isEmpty()) {
        const AcessoBanco::TDestino destino = AcessoBanco::DestinoFerramenta(caminhoBanco);
        banco = std::make_unique<TIbxUtils>();
        banco->DatabasePath = destino.Caminho;
        // The database asked for must open; one this user may not open is said so.
        if (db >= 0 && !ContaEscritorio::CaminhoServidor(destino.Caminho)) {
            const QString causa = CausaArquivoBanco(destino.Caminho);
            if (!causa.isEmpty())
                throw EErro(causa);
        }
        try {
            AcessoBanco::Conectar(*banco, destino.Banco, false);
        } catch (const EErro& erro) {
            if (db >= 0) {
                const QString causa = CausaFalhaConexao(destino.Caminho, erro.Mensagem());
                throw EErro(causa == erro.Mensagem() ? causa : causa + QStringLiteral(" (") + erro.Mensagem() + QLatin1Char(')'));
            }
            std::fputs(("ruvo-banco: o banco de dados " + destino.Caminho + " não abriu (" + erro.Mensagem()
                        + "): as respostas de saldo sairão sem os nomes dos trabalhadores\n")
                           .toUtf8()
                           .constData(),
                       stderr);
            banco.reset();
        }
    }
    const TConexaoInstalada instalada(banco.get());
    for (const TRespostaBanco& r : RespostasBanco::ResponderTudo(componente, LerOpcoesResposta(argumentos)))
        Escrever(QStringList{r.Protocolo, r.TipoEnviado, r.TipoResposta,
                             r.Identificador ? QString::number(r.Identificador) : QString(), r.Nome, r.Descricao}
                     .join(QLatin1Char(';')));
}

void Executar(QStringList argumentos)
{
    QString pasta;
    if (!argumentos.isEmpty() && argumentos.first() == QLatin1String("--pasta")) {
        if (argumentos.size() < 2)
            throw UsoInvalido{};
        pasta = argumentos[1];
        argumentos.remove(0, 2);
    }
    if (argumentos.isEmpty())
        throw UsoInvalido{};
    TComponenteLocal componente(pasta);
    const QString comando = argumentos.takeFirst();
    if (comando == QLatin1String("entregar")) {
        Entregar(componente, argumentos);
    } else if (comando == QLatin1String("caixa") && argumentos.isEmpty()) {
        ListarCaixa(componente);
    } else if (comando == QLatin1String("enviados") && argumentos.isEmpty()) {
        ListarEnviados(componente);
    } else if (comando == QLatin1String("certificado") && argumentos.size() == 1) {
        componente.DefinirCertificado(argumentos[0]);
    } else if (comando == QLatin1String("forcar")) {
        Forcar(componente, argumentos);
    } else if (comando == QLatin1String("processar")) {
        Processar(componente, argumentos);
    } else if (comando == QLatin1String("limpar-resultados") && argumentos.isEmpty()) {
        componente.LimparResultados();
    } else {
        throw UsoInvalido{};
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Like the application's, the default mailbox lies in the data folder.
    Sistema::PastaHost = PastaDados::Escolher(PastaDados::PastaPrograma());
    PastaDados::PrepararTravasMotor();
    try {
        Executar(app.arguments().mid(1));
    } catch (const UsoInvalido&) {
        std::fputs(Uso, stderr);
        return 2;
    } catch (const EErro& erro) {
        std::fputs(("ruvo-banco: " + erro.Mensagem() + QLatin1Char('\n')).toUtf8().constData(), stderr);
        return 2;
    }
    std::fflush(stdout);
    return 0;
}
