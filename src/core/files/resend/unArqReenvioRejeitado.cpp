#include "files/resend/unArqReenvioRejeitado.h"

#include <QDateTime>
#include <QScopeGuard>

#include "base/unDatas.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "files/unProgresso.h"
#include "persistence/unTransacao.h"
#include "registry/unEstabelecimento.h"

namespace {

constexpr int TamanhoLinha = 500;
constexpr int MensagemEstrutura = 385;
constexpr int MensagemTipoRegistro = 113;
constexpr int MensagemSequencia = 135;

const QString Cabecalho = QStringLiteral("0");
const QString Guia = QStringLiteral("1");
const QString Trailer = QStringLiteral("9");

bool Digitos(const QString& texto)
{
    return !texto.isEmpty() && Utilitarios().EhNumerico(texto);
}

// A "ddmmyyyy" field that names a real date (blank or zeros: missing).
bool DataValida(const QString& texto)
{
    const TDateTime data = Utilitarios().TextoParaData(texto, false);
    return Digitos(texto) && texto.size() == 8 && data != DataNula && data != DataInvalida;
}

QString CodigoMensagem4(int mensagem)
{
    return QString::number(mensagem).rightJustified(4, QLatin1Char('0'));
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
    Identificador.clear();
    Rejeicoes = 0;
    CodigoMensagem.clear();
    // The run's findings (or, read for the processed-guides load, that load's).
    const TRodada rodada(*this, [&progresso] { return progresso.Cancelado(); });
    progresso.MarcarEtapa(1);
    progresso.DefinirMaximo(5 * static_cast<int>(Linhas.size()));
    SalvarCopia();

    if (!ValidarEstrutura() || !ValidarIdentificacao())
        return false;
    progresso.MarcarEtapa(2);
    const bool registros = ValidarRegistros(progresso);
    progresso.MarcarEtapa(6);
    return registros && GravarRejeicoes();
}

void TArqReeenvioRejeitado::SalvarCopia() const
{
    if (Sistema::GravaArquivo != QLatin1String("S"))
        return;
    const QString nome = Sistema::PastaDalk() + QStringLiteral("GUIA_PROCESSADO_REJEITADO")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".txt");
    // The copy is a convenience: its failure is logged and the load goes on.
    if (!SalvarLinhas(nome))
        Utilitarios().RegistrarErro(QStringLiteral("Não foi possível gravar a cópia ") + nome,
                                    QStringLiteral("TArqReeenvioRejeitado"));
}

void TArqReeenvioRejeitado::Registrar(int mensagem, int indice, const QString& conteudo)
{
    const bool comCabecalho = !Linhas.isEmpty() && Tipo(0) == Cabecalho;
    const QString cabecalho = comCabecalho ? Linhas.first() : QString();
    const bool guia = indice >= 0 && indice < Linhas.size() && Tipo(indice) == Guia;
    const QString registro = indice >= 0 && indice < Linhas.size() ? Tipo(indice) : QString();
    RegistrarInconsistencia(conteudo, registro, indice + 1, mensagem, Campo(cabecalho, 16, 1).trimmed(),
                            Campo(cabecalho, 17, 14).trimmed(), Campo(cabecalho, 31, 24).trimmed(),
                            guia ? Campo(Linhas[indice], 2, 1).trimmed() : QString(),
                            guia ? Campo(Linhas[indice], 3, 14).trimmed() : QString());
}

// A header, at least one guide and a trailer, only record types 0, 1 and 9,
// one header and one trailer, and a guide followed by a guide or the
// trailer. The first finding ends the pass.
bool TArqReeenvioRejeitado::ValidarEstrutura()
{
    const int total = static_cast<int>(Linhas.size());
    if (total <= 2 || Tipo(0) != Cabecalho || Tipo(1) != Guia || Tipo(total - 1) != Trailer) {
        Registrar(MensagemEstrutura, -1, QString());
        CodigoMensagem = CodigoMensagem4(MensagemEstrutura);
        return false;
    }
    for (int i = 0; i < total; ++i) {
        const QString tipo = Tipo(i);
        if (tipo != Cabecalho && tipo != Guia && tipo != Trailer) {
            Registrar(MensagemTipoRegistro, i, tipo);
            return false;
        }
    }
    int cabecalhos = 0;
    int trailers = 0;
    for (int i = 0; i < total; ++i) {
        const QString tipo = Tipo(i);
        cabecalhos += tipo == Cabecalho;
        trailers += tipo == Trailer;
        if (cabecalhos > 1 || trailers > 1) {
            Registrar(MensagemSequencia, i, tipo);
            CodigoMensagem = CodigoMensagem4(MensagemEstrutura);
            return false;
        }
    }
    for (int i = 0; i < total; ++i) {
        const QString tipo = Tipo(i);
        if (tipo == Trailer && i != total - 1) {
            Registrar(MensagemSequencia, i, tipo);
            return false;
        }
        if (tipo == Guia && i + 1 < total && Tipo(i + 1) != Guia && Tipo(i + 1) != Trailer) {
            Registrar(MensagemSequencia, i + 1, Tipo(i + 1));
            return false;
        }
    }
    return true;
}

// The responsible party of the header and the employer of every guide must
// be valid registrations. Every line is looked at; each failure is a 385.
bool TArqReeenvioRejeitado::ValidarIdentificacao()
{
    bool valido = true;
    TEstabelecimento estabelecimento(&Conexao());
    for (int i = 0; i < Linhas.size() - 1; ++i) {
        const QString& linha = Linhas[i];
        const bool cabecalho = i == 0;
        const QString tipo = Campo(linha, cabecalho ? 16 : 2, 1);
        const QString numero = Campo(linha, cabecalho ? 17 : 3, 14);
        bool correto = Digitos(tipo) && Digitos(numero) && numero.size() == 14;
        if (correto) {
            estabelecimento.TipoInscricao = static_cast<quint8>(tipo.toInt());
            estabelecimento.Inscricao = numero;
            correto = estabelecimento.ValidarTipoInscricao() && estabelecimento.ValidarInscricao();
        }
        if (!correto) {
            Registrar(MensagemEstrutura, i, tipo + numero);
            valido = false;
        }
    }
    return valido;
}

// Each line must be 500 characters long (a shorter or longer one ends the
// pass); then the fields of each record kind.
bool TArqReeenvioRejeitado::ValidarRegistros(TProgresso& progresso)
{
    const int total = static_cast<int>(Linhas.size());
    bool valido = true;
    const auto exigir = [&](bool condicao, int indice, const QString& conteudo) {
        if (!condicao) {
            Registrar(MensagemEstrutura, indice, conteudo);
            valido = false;
        }
    };
    for (int i = 0; i < total; ++i) {
        if (progresso.Cancelado())
            return false;
        const QString& l = Linhas[i];
        if (l.size() != TamanhoLinha) {
            Registrar(MensagemEstrutura, i, QStringLiteral("Tamanho da linha: %1").arg(l.size()));
            CodigoMensagem = CodigoMensagem4(MensagemEstrutura);
            return false;
        }
        const QString tipo = Tipo(i);
        if (tipo == Cabecalho) {
            Identificador = Campo(l, 55, 30);
            exigir(!Identificador.trimmed().isEmpty() && !Utilitarios().SomenteZeros(Identificador, 30), i,
                   Identificador);
            TEstabelecimento responsavel(&Conexao());
            responsavel.RazaoSocial = Campo(l, 31, 24);
            exigir(responsavel.ValidarRazaoSocial(), i, Campo(l, 31, 24));
            exigir(DataValida(Campo(l, 2, 8)), i, Campo(l, 2, 8));
        } else if (tipo == Guia) {
            exigir(DataValida(Campo(l, 17, 8)), i, Campo(l, 17, 8));
            exigir(Digitos(Campo(l, 25, 44)), i, Campo(l, 25, 44));
            const QString codigo = Campo(l, 91, 2);
            exigir(codigo.trimmed().isEmpty() || Digitos(codigo), i, codigo);
        } else {
            const QString quantidade = Campo(l, 2, 8);
            exigir(Digitos(quantidade) && quantidade.toLongLong() == total - 2, i, quantidade);
        }
        progresso.AvancarProgresso();
    }
    if (!valido)
        CodigoMensagem = CodigoMensagem4(MensagemEstrutura);
    return valido;
}

// Each refused guide with its reason, in one transaction: a code the table
// does not know leaves none of the notice's rejections behind.
bool TArqReeenvioRejeitado::GravarRejeicoes()
{
    int desconhecido = -1;
    int primeira = 0;
    {
        TEscopoTransacao transacao(Conexao());
        ComandoSql = &Conexao();
        const auto restaurar = qScopeGuard([this] { ComandoSql = nullptr; });
        for (int i = 1; i < Linhas.size() - 1 && desconhecido < 0; ++i) {
            const QString codigo = Campo(Linhas[i], 91, 2);
            if (codigo.trimmed().isEmpty() || codigo.toInt() == 0)
                continue;
            const int mensagem = MensagemRecusa(codigo);
            if (mensagem == 0) {
                desconhecido = i;
                break;
            }
            Registrar(mensagem, i, Campo(Linhas[i], 25, 44));
            primeira = primeira ? primeira : mensagem;
            ++Rejeicoes;
        }
        if (desconhecido < 0)
            transacao.Confirmar();
    }
    if (desconhecido >= 0) {
        Rejeicoes = 0;
        // Recorded after the roll-back, so the user learns why nothing was.
        Registrar(MensagemEstrutura, desconhecido, Campo(Linhas[desconhecido], 91, 2));
        CodigoMensagem = CodigoMensagem4(MensagemEstrutura);
        return false;
    }
    CodigoMensagem = primeira ? CodigoMensagem4(primeira) : QString();
    return true;
}
