// ruvo-cli certificado [--pasta-banco PASTA]
//     What the bank's component signs with, one "campo;valor" line each:
//       titular, registro (the certificate text: 01 + CNPJ or 0200 + CEI),
//       inscricao, emissor, valido-de, valido-ate (dd/mm/aaaa hh:mm), midia
//       (A1 or A3), then arquivo (A1) or modulo and url (A3), and banco
//       (the demonstration bank, when it is the component).
// ruvo-cli certificado [--pasta-banco PASTA] --a1 ARQUIVO.pfx
//     Chooses an A1 file, as Ferramentas > Certificado Digital does.
// ruvo-cli certificado [--pasta-banco PASTA] --a3 URL [--modulo MODULO]
//     Chooses the certificate at URL (pkcs11:..., as --tokens lists it) on a
//     token, reached through MODULO (default: the system's modules, p11-kit).
// ruvo-cli certificado --tokens [--modulo MODULO]
//     The tokens present and the holders' certificates on each, the URI last
//     (it holds semicolons of its own):
//       token;rotulo;fabricante;modelo;serie;URL
//       certificado;titular;registro;valido-ate;URL
// ruvo-cli certificado [--db ARQUIVO.FDB] [--pasta-banco PASTA] --demonstracao
//     Makes a demonstration A1 for the responsible party of the register,
//     protected by the password given, and chooses it.
//
// The A1's password and the token's PIN come from $RUVO_SENHA_CERTIFICADO,
// from the terminal (asked without echo) or from the first line of standard
// input; never from an argument. Exit 0 when done, 1 when refused (the reason
// on standard error), 2 on a usage error.

#include <unistd.h>

#include "ApoioCli.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "channel/unCanal.h"
#include "channel/unComponenteTransferencia.h"
#include "channel/unTokenPkcs11.h"
#include "movement/unCertificadoResponsavel.h"
#include "persistence/unMensagensPrograma.h"

namespace {

// A message's text: from the database when one is open, else as this
// program ships it (showing and choosing a certificate need no database).
QString TextoMensagem(const QString& numero, const QStringList& argumentos)
{
    if (Sistema::Conexao) {
        TTipoMensagem tipo = TTipoMensagem::Erro;
        return Utilitarios().TextoMensagem(numero, argumentos, tipo);
    }
    static const QMap<int, QString> textos = MensagensPrograma::Ler(QString::fromUtf8(TextoMensagensPrograma));
    QString texto = textos.value(numero.toInt(), QStringLiteral("Mensagem não encontrada - ") + numero);
    for (const QString& argumento : argumentos) {
        const qsizetype posicao = texto.indexOf(QLatin1Char('&'));
        if (posicao < 0)
            break;
        texto.replace(posicao, 1, argumento);
    }
    return texto;
}

QString Momento(const QDateTime& momento)
{
    return momento.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

int Recusa(const TFalhaCertificado& falha)
{
    const QString texto = falha.Mensagem.isEmpty() ? QString() : TextoMensagem(falha.Mensagem, falha.Argumentos);
    Erro(texto.isEmpty() ? QStringLiteral("Certificado recusado (resultado %1).").arg(falha.Resultado) : texto);
    return 1;
}

int Mostrar()
{
    TFalhaCertificado falha;
    const TDadosCertificado dados = NuxDALK().DadosCertificado(falha);
    if (falha.Falhou())
        return Recusa(falha);
    const TEscolhaCertificado escolha = NuxDALK().CertificadoEscolhido();
    Escrever(QStringLiteral("titular;") + dados.Titular);
    Escrever(QStringLiteral("registro;") + dados.Texto());
    Escrever(QStringLiteral("inscricao;") + dados.Registro());
    Escrever(QStringLiteral("emissor;") + dados.Emissor);
    Escrever(QStringLiteral("valido-de;") + Momento(dados.ValidoDe));
    Escrever(QStringLiteral("valido-ate;") + Momento(dados.ValidoAte));
    Escrever(QStringLiteral("midia;") + NomeMidia(escolha.Midia));
    if (escolha.Midia == TMidiaCertificado::A1) {
        Escrever(QStringLiteral("arquivo;") + escolha.Arquivo);
    } else {
        Escrever(QStringLiteral("modulo;") + (escolha.Modulo.isEmpty() ? NomeModuloPadrao() : escolha.Modulo));
        Escrever(QStringLiteral("url;") + escolha.Url);
    }
    if (NuxDALK().Demonstracao())
        Escrever(QStringLiteral("banco;TIRVA de demonstração"));
    if (!dados.NaValidade(QDateTime::currentDateTimeUtc())) {
        Erro(TextoMensagem(QStringLiteral("0750"), {dados.Titular, dados.Registro(), DataValidade(dados.ValidoDe),
                                                    DataValidade(dados.ValidoAte)}));
        return 1;
    }
    return 0;
}

int Escolher(const TEscolhaCertificado& escolha)
{
    const TFalhaCertificado falha = NuxDALK().EscolherCertificado(escolha);
    if (falha.Falhou())
        return Recusa(falha);
    return Mostrar();
}

int Tokens(const QString& modulo)
{
    TFalhaCertificado falha;
    const QList<TTokenPkcs11> tokens = ListarTokens(modulo, falha);
    if (tokens.isEmpty())
        return Recusa(falha);
    for (const TTokenPkcs11& token : tokens) {
        Escrever(QStringList{QStringLiteral("token"), token.Rotulo, token.Fabricante, token.Modelo, token.Serie, token.Url}
                     .join(QLatin1Char(';')));
        TFalhaCertificado semCertificado;
        for (const TCertificadoToken& certificado : ListarCertificadosToken(modulo, token.Url, semCertificado))
            Escrever(QStringList{QStringLiteral("certificado"), certificado.Dados.Titular, certificado.Dados.Texto(),
                                 Momento(certificado.Dados.ValidoAte), certificado.Url}
                         .join(QLatin1Char(';')));
        if (!semCertificado.Mensagem.isEmpty())
            Erro(TextoMensagem(semCertificado.Mensagem, semCertificado.Argumentos));
    }
    return 0;
}

// The new certificate's password, asked twice when a person types it.
bool SenhaNova(QString& senha)
{
    TPedidoSenha pedido;
    pedido.Certificado = QStringLiteral("novo certificado de demonstração");
    if (!Apresentador().PedirSenha(pedido))
        return false;
    senha = pedido.Senha;
    QString confirmacao = senha;
    if (isatty(STDIN_FILENO) && qEnvironmentVariableIsEmpty("RUVO_SENHA_CERTIFICADO")) {
        pedido.Aviso = QStringLiteral("Digite a senha de novo, para confirmar.");
        pedido.Senha.clear();
        if (!Apresentador().PedirSenha(pedido))
            return false;
        confirmacao = pedido.Senha;
    }
    const QString regra = CertificadoResponsavel::RegraSenha(senha, confirmacao);
    if (!regra.isEmpty()) {
        Erro(TextoMensagem(regra, {}));
        return false;
    }
    return true;
}

int Demonstracao(const TArgumentos& args)
{
    TConexoes conexoes(args);
    QString senha;
    if (!SenhaNova(senha))
        return 1;
    QString arquivo;
    const TFalhaCertificado falha = CertificadoResponsavel::CriarDemonstracao(senha, arquivo);
    senha.fill(QLatin1Char('\0'));
    if (falha.Falhou())
        return Recusa(falha);
    return Mostrar();
}

int Certificado(const QStringList& argumentos)
{
    const TArgumentos args(argumentos,
                           {QStringLiteral("--db"), QStringLiteral("--pasta-banco"), QStringLiteral("--a1"),
                            QStringLiteral("--a3"), QStringLiteral("--modulo")},
                           {QStringLiteral("--tokens"), QStringLiteral("--demonstracao")});
    const int acoes = int(args.Tem(QStringLiteral("--a1"))) + int(args.Tem(QStringLiteral("--a3")))
                      + int(args.Tem(QStringLiteral("--tokens"))) + int(args.Tem(QStringLiteral("--demonstracao")));
    if (!args.Posicionais().isEmpty() || acoes > 1
        || (args.Tem(QStringLiteral("--modulo")) && !args.Tem(QStringLiteral("--a3")) && !args.Tem(QStringLiteral("--tokens")))
        || (args.Tem(QStringLiteral("--db")) && !args.Tem(QStringLiteral("--demonstracao"))))
        throw UsoInvalido{};
    TCanalCli canal(args);
    if (args.Tem(QStringLiteral("--tokens")))
        return Tokens(args.Valor(QStringLiteral("--modulo")));
    if (args.Tem(QStringLiteral("--demonstracao")))
        return Demonstracao(args);
    if (args.Tem(QStringLiteral("--a1"))) {
        TEscolhaCertificado escolha;
        escolha.Midia = TMidiaCertificado::A1;
        escolha.Arquivo = args.Valor(QStringLiteral("--a1"));
        return Escolher(escolha);
    }
    if (args.Tem(QStringLiteral("--a3"))) {
        TEscolhaCertificado escolha;
        escolha.Midia = TMidiaCertificado::A3;
        escolha.Url = args.Valor(QStringLiteral("--a3"));
        escolha.Modulo = args.Valor(QStringLiteral("--modulo"));
        return Escolher(escolha);
    }
    return Mostrar();
}

const TRegistroComando Registro(
    {"certificado",
     "ruvo-cli certificado [--pasta-banco PASTA] [--a1 ARQUIVO.pfx | --a3 URL [--modulo MODULO]]\n"
     "  ruvo-cli certificado --tokens [--modulo MODULO]\n"
     "  ruvo-cli certificado [--db ARQUIVO.FDB] [--pasta-banco PASTA] --demonstracao\n"
     "    (senha ou PIN: $RUVO_SENHA_CERTIFICADO, o terminal ou a primeira linha da entrada padrão)",
     Certificado});

}  // namespace
