#include "standin/unRespostasBanco.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSaveFile>

#include "base/unArquivoPrivado.h"
#include "base/unErros.h"
#include "standin/unRespostaReenvio.h"
#include "standin/unRespostaRescisorio.h"
#include "standin/unRespostaSaldo.h"

namespace RespostasBanco {

namespace {

// An answerer puts the bank's answer to one sent file in the inbox (or
// records why the bank refuses it) and returns what it did.
using TRespondedor = QList<TRespostaBanco> (*)(TComponenteLocal&, const TArquivoEnviado&, const TOpcoesResposta&);

// The kind of each sent file and who answers it. A kind without an answerer
// is left unanswered, so it is answered once its answerer exists.
const QMap<QString, TRespondedor>& Respondedores()
{
    static const QMap<QString, TRespondedor> respondedores{
        {QStringLiteral("GER"), RespostaRescisorio::ResponderRescisorio},
        {QStringLiteral("GES"), RespostaSaldo::ResponderSolicitacao},
        {QStringLiteral("GEP"), RespostaReenvio::ResponderReenvio},
    };
    return respondedores;
}

QString ArquivoRespondidos(const TComponenteLocal& componente)
{
    return componente.Pasta() + QStringLiteral("saida/respondidos.txt");
}

QStringList LerRespondidos(const TComponenteLocal& componente)
{
    QFile arquivo(ArquivoRespondidos(componente));
    if (!arquivo.exists())
        return {};
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EErro(QStringLiteral("Não foi possível ler ") + arquivo.fileName());
    return QString::fromUtf8(arquivo.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

bool Respondido(const TComponenteLocal& componente, const QString& protocolo)
{
    return LerRespondidos(componente).contains(protocolo);
}

void MarcarRespondido(const TComponenteLocal& componente, const QString& protocolo)
{
    QStringList respondidos = LerRespondidos(componente);
    if (respondidos.contains(protocolo))
        return;
    respondidos << protocolo;
    // Written whole and renamed into place: a kill never leaves half a list.
    Privado::CriarPasta(componente.Pasta() + QStringLiteral("saida"));
    QSaveFile arquivo(ArquivoRespondidos(componente));
    if (!arquivo.open(QIODevice::WriteOnly) || !Privado::Restringir(arquivo)
        || arquivo.write((respondidos.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0
        || !arquivo.commit())
        throw EErro(QStringLiteral("Não foi possível gravar ") + arquivo.fileName());
}

QList<TRespostaBanco> ResponderTudo(TComponenteLocal& componente, const TOpcoesResposta& opcoes)
{
    QList<TRespostaBanco> respostas;
    const QStringList respondidos = LerRespondidos(componente);
    for (const TArquivoEnviado& enviado : componente.Enviados()) {
        if (respondidos.contains(enviado.Protocolo))
            continue;
        const TRespondedor respondedor = Respondedores().value(enviado.Tipo);
        if (!respondedor)
            continue;
        respostas += respondedor(componente, enviado, opcoes);
        MarcarRespondido(componente, enviado.Protocolo);
    }
    return respostas;
}

}  // namespace RespostasBanco
