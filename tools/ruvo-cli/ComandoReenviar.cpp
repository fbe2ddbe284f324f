// ruvo-cli reenviar [--db PATH] [--pasta-banco DIR | --offline] (--protocolo P | --guia TIPO:NUMERO:dd/mm/aaaa:DIGITOS)...
//
// Asks the bank to send again the processed guides, as "Solicitar" of the
// resend request screen does: the guides of the sent file P (its send rows),
// or each guide given with its employer, payment date and typable line (48
// digits, or the 44-digit bar code). Every guide goes through the screen's
// checks. Prints "protocolo;guias" and exits 0 when the bank accepted the
// request; 1 when a guide was refused or the request was not accepted.

#include "ApoioCli.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "files/resend/unSolicitacaoReenvio.h"

namespace {

struct TEntrada {
    QString Opcao;
    QString Valor;
};

int Reenviar(const QStringList& argumentos)
{
    // --protocolo and --guia may repeat: read every occurrence in order.
    QList<TEntrada> entradas;
    QStringList resto;
    for (int i = 0; i < argumentos.size(); ++i) {
        if (argumentos[i] == QLatin1String("--protocolo") || argumentos[i] == QLatin1String("--guia")) {
            if (i + 1 >= argumentos.size())
                throw UsoInvalido{};
            entradas << TEntrada{argumentos[i], argumentos[i + 1]};
            ++i;
        } else {
            resto << argumentos[i];
        }
    }
    const TArgumentos args(resto, {QStringLiteral("--db"), QStringLiteral("--pasta-banco")}, {QStringLiteral("--offline")});
    if (!args.Posicionais().isEmpty() || entradas.isEmpty()
        || (args.Tem(QStringLiteral("--offline")) && args.Tem(QStringLiteral("--pasta-banco"))))
        throw UsoInvalido{};
    TConexoes conexoes(args);
    TRespostasCli respostas;
    TCanalCli canal(args);

    QList<TGuiaReenvio> guias;
    for (const TEntrada& e : entradas) {
        QList<TGuiaReenvio> novas;
        if (e.Opcao == QLatin1String("--protocolo")) {
            novas = TSolicitacaoReenvio::GuiasProtocolo(Utilitarios().RemoverPontos(e.Valor).trimmed());
            if (novas.isEmpty()) {
                Erro(QStringLiteral("Nenhuma guia enviada no protocolo ") + e.Valor + QLatin1Char('.'));
                return 1;
            }
        } else {
            const QStringList partes = e.Valor.split(QLatin1Char(':'));
            if (partes.size() != 4)
                throw UsoInvalido{};
            TGuiaReenvio guia;
            guia.TipoInscricao = partes[0].toInt();
            guia.Inscricao = partes[1].toLongLong();
            guia.Pagamento = LerData(partes[2]);
            guia.LinhaDigitavel = partes[3];
            novas << guia;
        }
        for (const TGuiaReenvio& g : novas) {
            // The screen's checks, with the typed number as the screen would hold it.
            const QString numero = QString::number(g.Inscricao);
            const TVerificacaoGuia v = TSolicitacaoReenvio::VerificarGuia(
                g.TipoInscricao, numero, g.Pagamento, TSolicitacaoReenvio::PartesLinhaDigitavel(g.LinhaDigitavel), guias);
            if (!v.Codigo.isEmpty()) {
                TTipoMensagem tipo = TTipoMensagem::Erro;
                Erro(Utilitarios().TextoMensagem(QStringLiteral("SP") + v.Codigo, {}, tipo));
                return 1;
            }
            guias << v.Guia;
        }
    }
    TSolicitacaoReenvio solicitacao;
    if (!solicitacao.Solicitar(guias))
        return 1;
    Escrever(QStringLiteral("protocolo;guias"));
    Escrever(QStringLiteral("%1;%2").arg(solicitacao.ProtocoloEnviado).arg(guias.size()));
    return 0;
}

const TRegistroComando Registro(
    {"reenviar",
     "ruvo-cli reenviar [--db ARQUIVO.FDB] [--pasta-banco PASTA | --offline] (--protocolo P | --guia TIPO:NUMERO:dd/mm/aaaa:DIGITOS)...",
     Reenviar});

}  // namespace
