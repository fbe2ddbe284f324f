#include "unArqReenvioRejeitado.h"

#include "unDatas.h"
#include "unProgresso.h"
#include "unSistema.h"
#include "unUtilitarios.h"

namespace {

constexpr int TamanhoLinha = 500;
constexpr int MensagemEstrutura = 385;

bool Digitos(const QString& texto)
{
    return !texto.isEmpty() && Utilitarios().EhNumerico(texto);
}

bool DataValida(const QString& texto)
{
    const TDateTime data = Utilitarios().TextoParaData(texto, false);
    return Digitos(texto) && data != DataNula && data != DataInvalida;
}

}  // namespace

TArqReeenvioRejeitado::TArqReeenvioRejeitado(int tipoArquivo, TDBUtils* conexao)
    : TArquivo(conexao ? conexao : Sistema::Conexao)
{
    TipoArquivo = tipoArquivo;
}

int TArqReeenvioRejeitado::MensagemRecusa(const QString& codigo)
{
    bool ok = false;
    const int numero = codigo.toInt(&ok);
    if (!ok || numero < 1 || numero > 16)
        return 0;
    if (numero == 10)
        return 296;
    return numero < 10 ? 455 + numero : 454 + numero;
}

bool TArqReeenvioRejeitado::Processar(TProgresso& progresso)
{
    Rejeicoes = 0;
    CodigoMensagem.clear();
    progresso.MarcarEtapa(1);
    progresso.DefinirMaximo(5 * static_cast<int>(Linhas.size()));
    const auto tipo = [this](int i) { return Linhas[i].left(1); };
    const int total = static_cast<int>(Linhas.size());
    const auto falha = [this](int linha, const QString& conteudo = QString()) {
        CodigoMensagem = QStringLiteral("0385");
        RegistrarInconsistencia(conteudo, QString(), linha, MensagemEstrutura);
        return false;
    };

    // Structure: a header, at least one guide, a trailer; nothing else.
    if (total <= 2 || tipo(0) != QLatin1String("0") || tipo(1) != QLatin1String("1")
        || tipo(total - 1) != QLatin1String("9"))
        return falha(0);
    for (int i = 1; i < total - 1; ++i)
        if (tipo(i) != QLatin1String("1"))
            return falha(i + 1, Linhas[i].left(1));

    // Records.
    progresso.MarcarEtapa(2);
    for (int i = 0; i < total; ++i) {
        if (progresso.Cancelado())
            return false;
        const QString& l = Linhas[i];
        if (l.size() != TamanhoLinha)
            return falha(i + 1, QString::number(l.size()));
        if (i == 0) {
            const QString identificador = Campo(l, 55, 30);
            if (identificador.trimmed().isEmpty() || Utilitarios().SomenteZeros(identificador, 30)
                || !DataValida(Campo(l, 2, 8)) || !Digitos(Campo(l, 16, 15)))
                return falha(1, l.left(84));
        } else if (i == total - 1) {
            if (Campo(l, 2, 8).toLongLong() != total - 2)
                return falha(i + 1, Campo(l, 2, 8));
        } else if (!DataValida(Campo(l, 17, 8)) || !Digitos(Campo(l, 25, 44)) || !Digitos(Campo(l, 2, 15))
                   || !(Campo(l, 91, 2).trimmed().isEmpty() || Digitos(Campo(l, 91, 2)))) {
            return falha(i + 1, l.left(92));
        }
        progresso.AvancarProgresso();
    }
    progresso.MarcarEtapa(6);

    // Rejections: each guide refused with its reason; an unknown code fails the notice.
    for (int i = 1; i < total - 1; ++i) {
        const QString codigo = Campo(Linhas[i], 91, 2);
        if (codigo.trimmed().isEmpty() || codigo.toInt() == 0)
            continue;
        const int mensagem = MensagemRecusa(codigo);
        if (mensagem == 0)
            return falha(i + 1, codigo);
        RegistrarInconsistencia(Campo(Linhas[i], 25, 44), QStringLiteral("1"), i + 1, mensagem, QString(),
                                QString(), QString(), Campo(Linhas[i], 2, 1), Campo(Linhas[i], 3, 14));
        if (CodigoMensagem.isEmpty())
            CodigoMensagem = QString::number(mensagem).rightJustified(4, QLatin1Char('0'));
        ++Rejeicoes;
    }
    return true;
}
