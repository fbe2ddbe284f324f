#include "standin/unRespostaReenvio.h"

#include <QFileInfo>
#include <QMap>

#include "base/unUtilitarios.h"
#include "base/unWindows1252.h"
#include "files/UnArquivo.h"
#include "standin/unRespostaRescisorio.h"

namespace RespostaReenvio {

namespace {

constexpr int TamanhoAviso = 500;
const QString NaoEncontrada = QStringLiteral("10");
const QString Encontrada = QStringLiteral("00");

QString Campo(const QString& linha, int posicao, int tamanho)
{
    return TArquivo::Campo(linha, posicao, tamanho);
}

QByteArray Conteudo(const QStringList& linhas)
{
    QByteArray conteudo;
    for (const QString& linha : linhas)
        conteudo += Windows1252::Codificar(linha) + "\r\n";
    return conteudo;
}

// The sent termination file (by protocol) whose company records carry the bar code.
QString Localizar(const QMap<QString, QStringList>& rescisorios, const QString& codigoBarras)
{
    for (auto it = rescisorios.cbegin(); it != rescisorios.cend(); ++it)
        for (const QString& linha : it.value())
            if (linha.startsWith(QLatin1String("10")) && Campo(linha, 217, 44) == codigoBarras)
                return it.key();
    return QString();
}

}  // namespace

QStringList AvisoRejeicao(const QStringList& pedido, const QStringList& codigos, const QDate& hoje)
{
    const auto completar = [](const QString& dados) {
        return dados.left(TamanhoAviso).leftJustified(TamanhoAviso, QLatin1Char(' '));
    };
    const QString cabecalho = pedido.isEmpty() ? QString() : pedido.first();
    QStringList aviso;
    aviso << completar(QStringLiteral("0") + hoje.toString(QStringLiteral("ddMMyyyy")) + QString(6, QLatin1Char(' '))
                       + Campo(cabecalho, 16, 1) + Campo(cabecalho, 17, 14) + Campo(cabecalho, 31, 24)
                       + Campo(cabecalho, 55, 30));
    int guia = 0;
    for (const QString& linha : pedido) {
        if (!linha.startsWith(QLatin1Char('1')))
            continue;
        const QString codigo = guia < codigos.size() ? codigos[guia] : NaoEncontrada;
        ++guia;
        aviso << completar(linha.left(68) + QString(22, QLatin1Char(' ')) + codigo);
    }
    aviso << completar(QStringLiteral("9") + QString::number(guia).rightJustified(8, QLatin1Char('0')));
    return aviso;
}

QList<TRespostaBanco> ResponderReenvio(TComponenteLocal& componente, const TArquivoEnviado& enviado,
                                       const TOpcoesResposta& opcoes)
{
    TRespostaBanco base;
    base.Protocolo = enviado.Protocolo;
    base.TipoEnviado = enviado.Tipo;
    QStringList pedido;
    if (!componente.LinhasEnviadas(enviado, pedido)) {
        base.Descricao = QStringLiteral("arquivo enviado não encontrado: ") + enviado.Nome;
        return {base};
    }
    QMap<QString, QStringList> rescisorios;
    for (const TArquivoEnviado& outro : componente.Enviados()) {
        QStringList linhas;
        if (outro.Tipo == QLatin1String("GER") && componente.LinhasEnviadas(outro, linhas))
            rescisorios.insert(outro.Protocolo, linhas);
    }

    QStringList codigos;
    QStringList reenviar;  // protocols of the termination files to answer again, in request order
    bool recusada = false;
    for (const QString& linha : pedido) {
        if (!linha.startsWith(QLatin1Char('1')))
            continue;
        const QString protocolo = Localizar(rescisorios, Campo(linha, 25, 44));
        codigos << (protocolo.isEmpty() ? NaoEncontrada : Encontrada);
        recusada = recusada || protocolo.isEmpty();
        if (!protocolo.isEmpty() && !reenviar.contains(protocolo))
            reenviar << protocolo;
    }

    QList<TRespostaBanco> respostas;
    for (const QString& protocolo : reenviar) {
        const RespostaRescisorio::TResultado resultado = RespostaRescisorio::Responder(rescisorios.value(protocolo), opcoes);
        TRespostaBanco resposta = base;
        resposta.TipoResposta = QStringLiteral("GRP");
        resposta.Nome = QStringLiteral("REENVIO_") + protocolo + QStringLiteral(".grf");
        resposta.Identificador = componente.Entregar(resposta.TipoResposta, resposta.Nome, Conteudo(resultado.Linhas));
        resposta.Descricao = QStringLiteral("guias processadas reenviadas: %1 linhas").arg(resultado.Linhas.size());
        respostas << resposta;
    }
    if (recusada || codigos.isEmpty()) {
        TRespostaBanco resposta = base;
        const QStringList aviso = AvisoRejeicao(pedido, codigos, QDate::currentDate());
        resposta.TipoResposta = QStringLiteral("GRP");
        resposta.Nome = QFileInfo(enviado.Nome).completeBaseName() + QStringLiteral("_REJEITADO.grf");
        resposta.Identificador = componente.Entregar(resposta.TipoResposta, resposta.Nome, Conteudo(aviso));
        resposta.Descricao = QStringLiteral("reenvio rejeitado: guia não localizada");
        respostas << resposta;
    }
    return respostas;
}

}  // namespace RespostaReenvio
