#include "standin/unRespostaChaves.h"

#include <QFileInfo>

#include "base/unUtilitarios.h"
#include "base/unWindows1252.h"
#include "files/UnArquivo.h"

namespace RespostaChaves {

namespace {

constexpr int TamanhoLinha = 500;
constexpr int FimDados = 495;
const QString Recusa = QStringLiteral("0101");
const QString TextoRecusa = QStringLiteral("TRABALHADOR SEM DIREITO A SAQUE NESTA MOVIMENTACAO");

QString Campo(const QString& linha, int posicao, int tamanho)
{
    return TArquivo::Campo(linha, posicao, tamanho);
}

// Text blank-filled (or cut) to its width.
QString Texto(const QString& texto, int largura)
{
    return texto.left(largura).leftJustified(largura, QLatin1Char(' '));
}

// Digits of the sent line, zeros when the field is not digits.
QString Digitos(const QString& texto, int largura)
{
    return !texto.isEmpty() && Utilitarios().EhNumerico(texto) ? texto.right(largura).rightJustified(largura, QLatin1Char('0'))
                                                               : QString(largura, QLatin1Char('0'));
}

// "ddmmyyyy" of the termination file written year first.
QString AnoPrimeiro(const QString& ddmmyyyy)
{
    return ddmmyyyy.size() == 8 ? ddmmyyyy.mid(4, 4) + ddmmyyyy.mid(2, 2) + ddmmyyyy.left(2) : QStringLiteral("00000000");
}

class TEscritor {
public:
    QStringList Linhas;
    // `dados` holds positions 1-495; the line number closes the record.
    void Acrescentar(const QString& dados)
    {
        Linhas << Texto(dados, FimDados) + QString::number(Linhas.size() + 1).rightJustified(5, QLatin1Char('0'));
    }
};

// The key: 23 digits made from the link (category, PIS, admission and two
// check digits), the same for the same link.
QString Chave(const QString& pis, const QString& admissao, const QString& categoria)
{
    const QString base = categoria + pis + admissao;
    const QString primeiro = base + QString::number(Utilitarios().DigitoModulo11(base));
    return primeiro + QString::number(Utilitarios().DigitoModulo11(primeiro));
}

// Whether the bank refuses the worker of that PIS a key.
bool Recusado(const QString& pis, const TOpcoesResposta& opcoes)
{
    return opcoes.RejeitarPIS.contains(pis) || opcoes.RejeitarPIS.contains(QString::number(pis.toLongLong()));
}

// The state of the answered file at position 150 of its header: "1" the
// bank accepted the movements (each worker has its key or its reason), "2"
// it rejected them all.
QString EstadoArquivo(const QStringList& enviadas, const TOpcoesResposta& opcoes)
{
    for (const QString& linha : enviadas) {
        if (!linha.startsWith(QLatin1String("40")))
            continue;
        if (!Recusado(Digitos(Campo(linha, 33, 11), 11), opcoes))
            return QStringLiteral("1");
    }
    return QStringLiteral("2");
}

}  // namespace

QStringList Ocorrencias(const QStringList& l, const TOpcoesResposta& opcoes, const QDate& processamento)
{
    TEscritor escritor;
    if (l.isEmpty())
        return {};
    const QString& cabecalho = l.first();
    const QString controle = Digitos(Campo(cabecalho, 341, 30), 30);
    const QString estado = EstadoArquivo(l, opcoes);
    escritor.Acrescentar(QStringLiteral("00") + Digitos(Campo(cabecalho, 61, 1), 1) + Digitos(Campo(cabecalho, 62, 14), 14)
                         + Texto(Campo(cabecalho, 76, 30).trimmed(), 30) + controle.right(20) + QStringLiteral("1")
                         + QString(81, QLatin1Char(' ')) + estado + QStringLiteral("0000")
                         + (estado == QLatin1String("1") ? QStringLiteral("ARQUIVO PROCESSADO")
                                                         : QStringLiteral("ARQUIVO REJEITADO")));
    const QString validade = processamento.addDays(30).toString(QStringLiteral("yyyyMMdd"));
    int guia = 0;
    for (const QString& linha : l) {
        const QString tipo = linha.left(2);
        if (tipo == QLatin1String("10")) {
            ++guia;
            const QString inscricao = Digitos(Campo(linha, 4, 14), 14);
            escritor.Acrescentar(QStringLiteral("10") + QString(15, QLatin1Char(' ')) + Digitos(Campo(linha, 3, 1), 1)
                                 + inscricao + Texto(Campo(linha, 54, 40).trimmed(), 30) + QString(10, QLatin1Char(' '))
                                 + inscricao + QString::number(guia).rightJustified(17, QLatin1Char('0'))
                                 + QString(47, QLatin1Char(' ')) + QStringLiteral("0000")
                                 + QStringLiteral("GUIA PROCESSADA"));
        } else if (tipo == QLatin1String("40")) {
            const QString pis = Digitos(Campo(linha, 33, 11), 11);
            const QString admissao = AnoPrimeiro(Campo(linha, 44, 8));
            const QString categoria = Digitos(Campo(linha, 52, 2), 2);
            const bool recusado = Recusado(pis, opcoes);
            QString dados = QStringLiteral("40") + QString(15, QLatin1Char(' ')) + Digitos(Campo(linha, 3, 1), 1)
                + Digitos(Campo(linha, 4, 14), 14) + pis + admissao + categoria
                + Texto(Campo(linha, 54, 70).trimmed(), 40) + pis + Texto(Campo(linha, 161, 2), 2)
                + AnoPrimeiro(Campo(linha, 153, 8)) + (recusado ? QStringLiteral("  ") : QStringLiteral("01"))
                + QStringLiteral(" N");
            dados += recusado ? QString(23, QLatin1Char(' ')) + QStringLiteral("00000000")
                              : Chave(pis, admissao, categoria) + validade;
            dados += QStringLiteral(" 01") + (recusado ? Recusa + TextoRecusa : QStringLiteral("0000"));
            escritor.Acrescentar(dados);
        }
    }
    return escritor.Linhas;
}

TRespostaBanco Entregar(TComponenteLocal& componente, const TArquivoEnviado& enviado, const QStringList& enviadas,
                        const TOpcoesResposta& opcoes)
{
    TRespostaBanco resposta;
    resposta.Protocolo = enviado.Protocolo;
    resposta.TipoEnviado = enviado.Tipo;
    const QStringList linhas = Ocorrencias(enviadas, opcoes);
    QByteArray conteudo;
    for (const QString& linha : linhas)
        conteudo += Windows1252::Codificar(linha) + "\r\n";
    resposta.TipoResposta = QStringLiteral("GRR");
    resposta.Nome = QStringLiteral("CHAVES_") + QFileInfo(enviado.Nome).completeBaseName() + QStringLiteral(".txt");
    resposta.Identificador = componente.Entregar(resposta.TipoResposta, resposta.Nome, conteudo);
    resposta.Descricao = QStringLiteral("ocorrências de chave de identificação: %1 linhas").arg(linhas.size());
    return resposta;
}

}  // namespace RespostaChaves
