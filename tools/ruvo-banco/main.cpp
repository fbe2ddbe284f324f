// ruvo-banco: the bank's side of the local transfer component (the
// demonstration bank), by hand. `ruvo-banco --help` describes every command;
// the manual page (pacote/man/ruvo-banco.1) says the same.
//
// DIR is the mailbox folder; without it $RUVO_NUX, else DALK/NUX/ in the
// program's data folder (the program's own folder for a portable copy).
// Exit 0 on success, 2 with a message on standard error otherwise (1 when
// `verificar` finds a signature the bank refuses).

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include <QSaveFile>

#include "base/unArquivoPrivado.h"
#include "base/unContaEscritorio.h"
#include "base/unErros.h"
#include "base/unPastaDados.h"
#include "base/unSistema.h"
#include "channel/unAssinaturaDigital.h"
#include "persistence/unAcessoBanco.h"
#include "persistence/unFBUtils.h"
#include "persistence/unVerificacaoBanco.h"
#include "standin/unAutoridadeDemonstracao.h"
#include "standin/unComponenteLocal.h"
#include "standin/unRespostasBanco.h"

namespace {

const char* const Uso =
    "uso: ruvo-banco [--pasta DIR] entregar TIPO ARQUIVO [dd/mm/aaaa]\n"
    "     ruvo-banco [--pasta DIR] caixa\n"
    "     ruvo-banco [--pasta DIR] enviados\n"
    "     ruvo-banco [--pasta DIR] verificar PROTOCOLO\n"
    "     ruvo-banco [--pasta DIR] processar [--banco NNN] [--agencia NNNNN] [--quitacao dd/mm/aaaa]\n"
    "                                        [--situacao N] [--chaves] [--rejeitar PIS]... [--db ARQUIVO.FDB]\n"
    "     ruvo-banco [--pasta DIR] autoridade\n"
    "     ruvo-banco [--pasta DIR] confiar CERTIFICADO.pem\n"
    "     ruvo-banco [--pasta DIR] certificado TEXTO\n"
    "     ruvo-banco [--pasta DIR] forcar FUNCAO CODIGO\n"
    "     ruvo-banco [--pasta DIR] limpar-resultados\n"
    "     ruvo-banco --help\n";

const char* const Ajuda =
    "ruvo-banco: o lado do banco na TIRVA de demonstração, a caixa postal local que o\n"
    "programa usa no lugar do componente de transferência do banco.\n"
    "\n"
    "  entregar TIPO ARQUIVO [dd/mm/aaaa]\n"
    "      põe ARQUIVO na caixa de entrada como arquivo do TIPO (GRS saldo, GRR chaves de\n"
    "      identificação, GRP guias processadas), com a data de hoje ou a dada; mostra o\n"
    "      identificador recebido. Só arquivos comuns de até 64 MB. Várias entregas podem\n"
    "      correr ao mesmo tempo: cada uma recebe o seu identificador.\n"
    "  caixa\n"
    "      lista a caixa de entrada: id;tipo;nome;dd/mm/aaaa\n"
    "  enviados\n"
    "      lista o que o programa enviou: protocolo;dd/mm/aaaa hh:nn:ss;tipo;nome\n"
    "  verificar PROTOCOLO\n"
    "      confere de novo a assinatura do arquivo enviado com esse protocolo e mostra\n"
    "      quem o assinou (sai com 1 se a assinatura não confere).\n"
    "  processar [--banco NNN] [--agencia NNNNN] [--quitacao dd/mm/aaaa] [--situacao N]\n"
    "            [--chaves] [--rejeitar PIS]... [--db ARQUIVO.FDB]\n"
    "      responde, como o banco, a cada arquivo enviado ainda sem resposta: guias\n"
    "      processadas (ou aviso de rejeição) ao arquivo rescisório, saldos à\n"
    "      solicitação de saldo, as guias de novo à solicitação de reenvio, e, com\n"
    "      --chaves, ocorrências de chave de identificação. Uma linha por resposta:\n"
    "      protocolo;tipo enviado;tipo respondido;id;nome;o que foi feito. Os nomes dos\n"
    "      trabalhadores vêm do banco de dados do programa (ou --db). O programa faz o\n"
    "      mesmo sozinho, com os valores padrão e as chaves, em Receber Arquivos.\n"
    "  autoridade\n"
    "      mostra (PEM) o certificado da autoridade de demonstração, que emite os\n"
    "      certificados de demonstração; a sua chave fica em DIR/autoridade/, só do dono.\n"
    "  confiar CERTIFICADO.pem\n"
    "      passa a aceitar os arquivos assinados com certificados dessa raiz (copiada\n"
    "      para DIR/confiaveis/). O banco confia na autoridade de demonstração e nas\n"
    "      raízes dessa pasta.\n"
    "  certificado TEXTO\n"
    "      para testes e roteiros: cria um certificado de demonstração sem senha para a\n"
    "      inscrição do TEXTO (01 e o CNPJ, ou 0200 e o CEI) e o escolhe para assinar.\n"
    "      O usuário cria o seu em Ferramentas > TIRVA de demonstração, ou com\n"
    "      ruvo-cli certificado --demonstracao.\n"
    "  forcar FUNCAO CODIGO\n"
    "      faz a função do componente (EnviarDALK, ReceberDALK, ConsultarDALK,\n"
    "      ObterArqMsgDALK, ExcluirDALK, ObterInfoCertDALK) responder CODIGO sem fazer nada.\n"
    "  limpar-resultados\n"
    "      as funções voltam a trabalhar normalmente.\n"
    "\n"
    "O banco só aceita um arquivo enviado com a assinatura destacada (CMS, SHA-256) de\n"
    "um certificado válido com o CNPJ ou o CEI do responsável do arquivo; os outros são\n"
    "recusados e nada fica na caixa.\n"
    "\n"
    "Sem --pasta, a caixa é $RUVO_NUX ou DALK/NUX/ na pasta de dados do programa.\n";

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

int Verificar(const TComponenteLocal& componente, const QString& protocolo)
{
    for (const TArquivoEnviado& enviado : componente.Enviados()) {
        if (enviado.Protocolo != protocolo)
            continue;
        const QString pasta = componente.PastaEnviado(protocolo);
        QFile arquivo(pasta + enviado.Nome);
        QFile assinatura(pasta + enviado.Nome + TComponenteLocal::ExtensaoAssinatura);
        if (!arquivo.open(QIODevice::ReadOnly))
            throw EErro(QStringLiteral("Arquivo enviado não encontrado: ") + arquivo.fileName());
        const QByteArray bytesAssinatura = assinatura.open(QIODevice::ReadOnly) ? assinatura.readAll() : QByteArray();
        const TVerificacaoAssinatura verificacao =
            VerificarAssinatura(arquivo.readAll(), bytesAssinatura, AutoridadeDemonstracao::Raizes(componente.Pasta()));
        const TDadosCertificado& quem = verificacao.Signatario;
        if (!quem.Vazio())
            Escrever(QStringList{QStringLiteral("assinante"), quem.Titular, quem.Texto(), quem.Emissor,
                                 quem.ValidoAte.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"))}
                         .join(QLatin1Char(';')));
        Escrever(verificacao.Valida ? QStringLiteral("assinatura;confere")
                                    : QStringLiteral("assinatura;recusada;") + verificacao.Motivo);
        return verificacao.Valida ? 0 : 1;
    }
    throw EErro(QStringLiteral("Protocolo não encontrado entre os enviados: ") + protocolo);
}

void Confiar(const TComponenteLocal& componente, const QString& caminho)
{
    QFile arquivo(caminho);
    if (!QFileInfo(caminho).isFile() || !arquivo.open(QIODevice::ReadOnly))
        throw EErro(QStringLiteral("Arquivo não encontrado: ") + caminho);
    const TDadosCertificado raiz = LerCertificado(arquivo.read(1024 * 1024));
    if (raiz.Vazio())
        throw EErro(QStringLiteral("Não é um certificado (PEM ou DER): ") + caminho);
    const QString pasta = AutoridadeDemonstracao::PastaConfiaveis(componente.Pasta());
    if (!Privado::CriarPasta(pasta))
        throw EErro(QStringLiteral("Não foi possível criar ") + pasta);
    const QString destino = Privado::NomeLivre(pasta + QFileInfo(caminho).completeBaseName() + QStringLiteral(".pem"));
    QSaveFile saida(destino);
    const QByteArray pem = CertificadoPem(raiz.Der);
    if (!saida.open(QIODevice::WriteOnly) || !Privado::Restringir(saida) || saida.write(pem) != pem.size() || !saida.commit())
        throw EErro(Privado::FalhaGravacao(saida, destino));
    Escrever(QStringLiteral("confiavel;") + raiz.Titular + QLatin1Char(';') + destino);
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

int Executar(QStringList argumentos)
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
    if (argumentos == QStringList{QStringLiteral("--help")} || argumentos == QStringList{QStringLiteral("ajuda")}) {
        std::fputs(Uso, stdout);
        std::fputs("\n", stdout);
        std::fputs(Ajuda, stdout);
        return 0;
    }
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
    } else if (comando == QLatin1String("verificar") && argumentos.size() == 1) {
        return Verificar(componente, argumentos[0]);
    } else if (comando == QLatin1String("autoridade") && argumentos.isEmpty()) {
        std::fputs(CertificadoPem(AutoridadeDemonstracao::Carregar(componente.Pasta()).Certificado).constData(), stdout);
    } else if (comando == QLatin1String("confiar") && argumentos.size() == 1) {
        Confiar(componente, argumentos[0]);
    } else {
        throw UsoInvalido{};
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Like the application's, the default mailbox lies in the data folder.
    Sistema::PastaHost = PastaDados::Escolher(PastaDados::PastaPrograma());
    PastaDados::PrepararTravasMotor();
    int resultado = 0;
    try {
        resultado = Executar(app.arguments().mid(1));
    } catch (const UsoInvalido&) {
        std::fputs(Uso, stderr);
        return 2;
    } catch (const EErro& erro) {
        std::fputs(("ruvo-banco: " + erro.Mensagem() + QLatin1Char('\n')).toUtf8().constData(), stderr);
        return 2;
    }
    std::fflush(stdout);
    return resultado;
}
