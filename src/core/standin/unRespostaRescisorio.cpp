#include "standin/unRespostaRescisorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "base/unArquivoPrivado.h"
#include "base/unUtilitarios.h"
#include "base/unWindows1252.h"
#include "channel/unCanal.h"
#include "files/UnArquivo.h"
#include "files/guides/unArqGuia.h"
#include "files/unCodigoBarras.h"
#include "standin/unRespostaChaves.h"

namespace RespostaRescisorio {

namespace {

constexpr int TamanhoEnviado = 533;
constexpr int TamanhoAviso = 500;
constexpr int EntradasEnviadas = 22;    // balance entries per sent line
constexpr int EntradasProcessadas = 21; // per processed line
constexpr int TamanhoEntrada = 21;

// Rejection codes of the notice (the reader records their messages).
const QString RecusaResponsavel = QStringLiteral("01");
const QString RecusaCodigoBarras = QStringLiteral("05");
const QString RecusaEstrutura = QStringLiteral("14");

QString Campo(const QString& linha, int posicao, int tamanho)
{
    return TArquivo::Campo(linha, posicao, tamanho);
}

qint64 Numero(const QString& linha, int posicao, int tamanho)
{
    return Campo(linha, posicao, tamanho).toLongLong();
}

QString Brancos(int n)
{
    return QString(n, QLatin1Char(' '));
}

QString Digitos(qint64 valor, int largura)
{
    return Utilitarios().MascaraNumero(valor, largura);
}

// The data part of a processed record (1-494) from the sent line: `ate` first
// characters kept, the rest blank.
QString Dados(const QString& enviada, int ate)
{
    return enviada.left(ate) + Brancos(LayoutGuia::FimDados - ate);
}

// Counts and raw amounts of a company (or the file), as records 80 and 90 carry them.
struct TTotais {
    qint64 Remuneracao = 0, Deposito = 0, Jam = 0, Multa = 0, Contribuicao = 0, MultaContribuicao = 0, Saldo = 0;
    int Q40 = 0, Q42 = 0, Q44 = 0, Q45 = 0, Q46 = 0;
    qint64 ValorGuia() const { return Deposito + Jam + Multa + Contribuicao + MultaContribuicao; }
    void Somar(const TTotais& o)
    {
        Remuneracao += o.Remuneracao;
        Deposito += o.Deposito;
        Jam += o.Jam;
        Multa += o.Multa;
        Contribuicao += o.Contribuicao;
        MultaContribuicao += o.MultaContribuicao;
        Saldo += o.Saldo;
        Q40 += o.Q40;
        Q42 += o.Q42;
        Q44 += o.Q44;
        Q45 += o.Q45;
        Q46 += o.Q46;
    }
};

void SomarValores(const QString& linha42, TTotais& t)
{
    for (int periodo = 0; periodo < 4; ++periodo) {
        const int base = 54 + periodo * 65;
        t.Deposito += Numero(linha42, base, 13);
        t.Jam += Numero(linha42, base + 13, 13);
        t.Multa += Numero(linha42, base + 26, 13);
        t.Contribuicao += Numero(linha42, base + 39, 13);
        t.MultaContribuicao += Numero(linha42, base + 52, 13);
    }
}

// The company totals of a sent 80 record (amounts and the counts of 40 and 42).
bool TotaisConferem(const QString& l80, const TTotais& t)
{
    return Numero(l80, 54, 15) == t.Deposito && Numero(l80, 69, 15) == t.Jam && Numero(l80, 84, 15) == t.Multa
        && Numero(l80, 99, 15) == t.Contribuicao && Numero(l80, 114, 15) == t.MultaContribuicao
        && Numero(l80, 129, 15) == t.Remuneracao && Numero(l80, 144, 15) == t.Saldo && Numero(l80, 159, 6) == t.Q40
        && Numero(l80, 165, 6) == t.Q42;
}

bool TotaisArquivoConferem(const QString& l90, const TTotais& t)
{
    return Numero(l90, 54, 17) == t.Remuneracao && Numero(l90, 71, 16) == t.Deposito && Numero(l90, 87, 15) == t.Jam
        && Numero(l90, 102, 15) == t.Multa && Numero(l90, 117, 15) == t.Contribuicao
        && Numero(l90, 132, 15) == t.MultaContribuicao && Numero(l90, 147, 6) == t.Q40
        && Numero(l90, 153, 6) == t.Q42;
}

// A bar code is the bank's when it is 44 digits with its check digit, carries
// the company's guide value, and the sent line holds its digitable line's digits.
bool CodigoBarrasValido(const QString& l10, qint64 valorGuia)
{
    const QString codigo = Campo(l10, 217, 44);
    if (codigo.size() != 44 || !SoDigitosNaoVazio(codigo))
        return false;
    const QString corpo = codigo.left(3) + codigo.mid(4);
    return QString::number(Utilitarios().DigitoModulo11(corpo)) == codigo.mid(3, 1)
        && codigo.mid(4, 11).toLongLong() == valorGuia && Campo(l10, 285, 4) == DigitosLinhaDigitavel(codigo);
}

// The 80 record of the company starting at line `inicio` (a 10), or -1.
int FimEmpresa(const QStringList& linhas, int inicio)
{
    for (int i = inicio + 1; i < linhas.size(); ++i) {
        const QString tipo = linhas[i].left(2);
        if (tipo == QLatin1String("80"))
            return i;
        if (tipo == QLatin1String("10") || tipo == QLatin1String("90"))
            return -1;
    }
    return -1;
}

struct TVerificacao {
    QString Codigo;  // empty: accepted
    QString Motivo;
};

TVerificacao Verificar(const QStringList& l)
{
    static const QStringList tipos{"00", "10", "40", "42", "44", "45", "46", "80", "90"};
    for (int i = 0; i < l.size(); ++i) {
        if (l[i].size() != TamanhoEnviado)
            return {RecusaEstrutura, QStringLiteral("linha %1 com %2 caracteres").arg(i + 1).arg(l[i].size())};
        if (!tipos.contains(l[i].left(2)))
            return {RecusaEstrutura, QStringLiteral("linha %1 de tipo %2").arg(i + 1).arg(l[i].left(2))};
    }
    if (l.size() < 4 || !l.first().startsWith(QLatin1String("00")) || !l.last().startsWith(QLatin1String("90")))
        return {RecusaEstrutura, QStringLiteral("sem cabeçalho, empresa ou trailer")};
    const QString& cabecalho = l.first();
    const QString controle = Campo(cabecalho, 341, 30);
    if (Campo(cabecalho, 54, 3) != QLatin1String("102") || Campo(cabecalho, 57, 4) != QLatin1String("FGTS")
        || !SoDigitosNaoVazio(controle) || Utilitarios().SomenteZeros(controle, controle.size()))
        return {RecusaEstrutura, QStringLiteral("cabeçalho inválido")};

    TTotais arquivo;
    for (int i = 1; i < l.size() - 1; ++i) {
        if (!l[i].startsWith(QLatin1String("10")))
            return {RecusaEstrutura, QStringLiteral("linha %1 fora de empresa").arg(i + 1)};
        const int fim = FimEmpresa(l, i);
        if (fim < 0)
            return {RecusaEstrutura, QStringLiteral("empresa da linha %1 sem total").arg(i + 1)};
        TTotais empresa;
        for (int j = i + 1; j < fim; ++j) {
            const QString tipo = l[j].left(2);
            if (tipo == QLatin1String("40")) {
                ++empresa.Q40;
                empresa.Remuneracao += Numero(l[j], 270, 15) + Numero(l[j], 293, 15) + Numero(l[j], 316, 15);
                empresa.Saldo += Numero(l[j], 339, 15);
            } else if (tipo == QLatin1String("42")) {
                ++empresa.Q42;
                SomarValores(l[j], empresa);
            }
        }
        if (!TotaisConferem(l[fim], empresa))
            return {RecusaEstrutura, QStringLiteral("totais da empresa da linha %1").arg(i + 1)};
        if (!CodigoBarrasValido(l[i], empresa.ValorGuia()))
            return {RecusaCodigoBarras, QStringLiteral("código de barras da linha %1").arg(i + 1)};
        arquivo.Somar(empresa);
        i = fim;
    }
    if (!TotaisArquivoConferem(l.last(), arquivo))
        return {RecusaEstrutura, QStringLiteral("totais do arquivo")};
    return {};
}

// ---- The processed-guides file ------------------------------------------------------------

class TEscritor {
public:
    QStringList Linhas;

    void Curta(const QString& dados)
    {
        Linhas << dados + Digitos(Linhas.size() + 1, LayoutGuia::TamanhoSequencia);
    }
    void Longa(const QString& dados)
    {
        Linhas << dados + Brancos(LayoutGuia::SequenciaEmpresa - 1 - LayoutGuia::FimDados)
                      + Digitos(Linhas.size() + 1, LayoutGuia::TamanhoSequencia);
    }
};

// The balance entries of consecutive sent lines of one type, regrouped by 21.
void EscreverComplementos(TEscritor& escritor, const QString& tipo, const QString& chave,
                          const QStringList& entradas, TTotais& totais)
{
    for (int inicio = 0; inicio < entradas.size(); inicio += EntradasProcessadas) {
        QString dados = tipo + chave;
        for (int k = 0; k < EntradasProcessadas; ++k)
            dados += inicio + k < entradas.size() ? entradas[inicio + k] : QString(TamanhoEntrada, QLatin1Char('0'));
        escritor.Curta(dados);
        if (tipo == QLatin1String("44"))
            ++totais.Q44;
        else if (tipo == QLatin1String("45"))
            ++totais.Q45;
        else
            ++totais.Q46;
    }
}

QString TotaisEmpresa(const QString& l80, const TTotais& t)
{
    return l80.left(158) + Digitos(t.Q40, 6) + Digitos(t.Q42, 6) + Digitos(t.Q44, 6) + Digitos(t.Q45, 6)
        + Digitos(t.Q46, 6) + QStringLiteral("000000000000") + Brancos(LayoutGuia::FimDados - 200);
}

QString TotaisArquivo(const QString& l90, const TTotais& t)
{
    return l90.left(146) + Digitos(t.Q40, 6) + Digitos(t.Q42, 6) + Digitos(t.Q44, 6) + Digitos(t.Q45, 6)
        + Digitos(t.Q46, 6) + QStringLiteral("000000000000") + Brancos(LayoutGuia::FimDados - 188);
}

QStringList Processar(const QStringList& l, const TOpcoesResposta& opcoes, const QDate& processamento)
{
    TEscritor escritor;
    escritor.Curta(Dados(l.first(), 370));  // the header up to its control number
    TTotais arquivo, empresa;
    QString tipoComplemento, chaveComplemento;
    QStringList entradas;
    const auto fecharComplementos = [&] {
        if (!entradas.isEmpty())
            EscreverComplementos(escritor, tipoComplemento, chaveComplemento, entradas, empresa);
        entradas.clear();
        tipoComplemento.clear();
    };
    for (int i = 1; i < l.size(); ++i) {
        const QString& linha = l[i];
        const QString tipo = linha.left(2);
        const bool complemento = tipo == QLatin1String("44") || tipo == QLatin1String("45") || tipo == QLatin1String("46");
        if (!complemento || tipo != tipoComplemento || linha.mid(2, 51) != chaveComplemento)
            fecharComplementos();
        if (tipo == QLatin1String("10")) {
            empresa = TTotais();
            const QString codigo = Campo(linha, 217, 44);
            const QDate pedido = QDate::fromString(codigo.mid(19, 8), QStringLiteral("yyyyMMdd"));
            const QDate quitacao = opcoes.Quitacao.isValid() ? opcoes.Quitacao : pedido;
            const QDate processado = processamento.isValid() ? processamento : quitacao;
            // Bank and agency are codes: their digits as given, zeros in front.
            escritor.Longa(linha.left(260) + Utilitarios().ZerosEsquerda(opcoes.Banco.trimmed(), 3)
                           + Utilitarios().ZerosEsquerda(opcoes.Agencia.trimmed(), 5)
                           + quitacao.toString(QStringLiteral("yyyyMMdd"))
                           + processado.toString(QStringLiteral("yyyyMMdd")) + Brancos(LayoutGuia::FimDados - 284));
        } else if (tipo == QLatin1String("40")) {
            ++empresa.Q40;
            escritor.Curta(Dados(linha, 464));
        } else if (tipo == QLatin1String("42")) {
            ++empresa.Q42;
            escritor.Curta(Dados(linha, 313));
        } else if (complemento) {
            tipoComplemento = tipo;
            chaveComplemento = linha.mid(2, 51);
            for (int k = 0; k < EntradasEnviadas; ++k) {
                const QString entrada = Campo(linha, 54 + k * TamanhoEntrada, TamanhoEntrada);
                if (entrada.size() == TamanhoEntrada && entrada != QString(TamanhoEntrada, QLatin1Char('0')))
                    entradas << entrada;
            }
        } else if (tipo == QLatin1String("80")) {
            escritor.Curta(TotaisEmpresa(linha, empresa));
            arquivo.Somar(empresa);
        } else if (tipo == QLatin1String("90")) {
            escritor.Curta(TotaisArquivo(linha, arquivo));
        }
    }
    return escritor.Linhas;
}

// ---- The rejection notice ----------------------------------------------------------------

QString Aviso(const QString& dados)
{
    return Utilitarios().CompletarBrancos(dados.left(TamanhoAviso), TamanhoAviso);
}

QStringList Rejeitar(const QStringList& l, const QString& codigo, const QDate& hoje)
{
    const QString cabecalho = l.isEmpty() ? QString() : l.first();
    const auto digitos = [](const QString& texto, int largura) {
        return SoDigitosNaoVazio(texto) ? texto : QString(largura, QLatin1Char('0'));
    };
    QString controle = Campo(cabecalho, 341, 30);
    if (!SoDigitosNaoVazio(controle) || Utilitarios().SomenteZeros(controle, controle.size()))
        controle = QStringLiteral("1").rightJustified(30, QLatin1Char('0'));
    QStringList aviso;
    aviso << Aviso(QStringLiteral("0") + hoje.toString(QStringLiteral("ddMMyyyy")) + Brancos(6)
                   + digitos(Campo(cabecalho, 61, 1), 1) + digitos(Campo(cabecalho, 62, 14), 14)
                   + Utilitarios().CompletarBrancos(Campo(cabecalho, 76, 24), 24) + controle);
    const QString pagamento = digitos(Campo(cabecalho, 305, 8), 8);
    for (const QString& linha : l) {
        if (!linha.startsWith(QLatin1String("10")))
            continue;
        aviso << Aviso(QStringLiteral("1") + digitos(Campo(linha, 3, 1), 1) + digitos(Campo(linha, 4, 14), 14)
                       + pagamento + digitos(Campo(linha, 217, 44), 44) + Brancos(22) + codigo);
    }
    if (aviso.size() == 1)  // no company to name: the file itself is refused
        aviso << Aviso(QStringLiteral("1") + digitos(Campo(cabecalho, 61, 1), 1)
                       + digitos(Campo(cabecalho, 62, 14), 14) + pagamento + QString(44, QLatin1Char('0')) + Brancos(22)
                       + codigo);
    aviso << Aviso(QStringLiteral("9") + Digitos(aviso.size() - 1, 8));
    return aviso;
}

// The answer as the bank delivers it: Windows-1252, every line ended by CR LF.
QByteArray Conteudo(const QStringList& linhas)
{
    QByteArray conteudo;
    for (const QString& linha : linhas)
        conteudo += Windows1252::Codificar(linha) + "\r\n";
    return conteudo;
}

}  // namespace

TResultado Responder(const QStringList& enviadas, const TOpcoesResposta& opcoes, const QDate& processamento)
{
    TResultado resultado;
    const TVerificacao verificacao = Verificar(enviadas);
    if (!verificacao.Codigo.isEmpty()) {
        resultado.Motivo = verificacao.Motivo;
        resultado.Linhas = Rejeitar(enviadas, verificacao.Codigo, processamento);
        return resultado;
    }
    resultado.Aceito = true;
    resultado.Linhas = Processar(enviadas, opcoes, processamento);
    return resultado;
}

bool GravarRespostaOffline(const QString& enviado, const QString& destino)
{
    QFile arquivo(enviado);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        Utilitarios().RegistrarErro(QStringLiteral("Arquivo enviado não encontrado: ") + enviado,
                                    QStringLiteral("RespostaRescisorio"));
        return false;
    }
    const QByteArray conteudo = Conteudo(Responder(TArquivo::DividirLinhas(arquivo.readAll()).ParaLista(), TOpcoesResposta()).Linhas);
    QSaveFile saida(destino);
    if (!Privado::CriarPasta(QFileInfo(destino).absolutePath()) || !saida.open(QIODevice::WriteOnly)
        || !Privado::Restringir(saida) || saida.write(conteudo) != conteudo.size() || !saida.commit()) {
        Utilitarios().RegistrarErro(QStringLiteral("Não foi possível gravar a resposta ") + destino,
                                    QStringLiteral("RespostaRescisorio"));
        return false;
    }
    return true;
}

QList<TRespostaBanco> ResponderRescisorio(TComponenteLocal& componente, const TArquivoEnviado& enviado,
                                          const TOpcoesResposta& opcoes)
{
    TRespostaBanco resposta;
    resposta.Protocolo = enviado.Protocolo;
    resposta.TipoEnviado = enviado.Tipo;
    QStringList enviadas;
    if (!componente.LinhasEnviadas(enviado, enviadas)) {
        resposta.Descricao = QStringLiteral("arquivo enviado não encontrado: ")
                             + componente.PastaEnviado(enviado.Protocolo) + enviado.Nome;
        return {resposta};
    }
    TResultado resultado;
    // The bank answers only for the party whose certificate sent the file.
    const TRetInfoCert certificado = InterpretarCertificado(componente.CertificadoAtual());
    const QString cabecalho = enviadas.value(0);
    if (certificado.Tipo != Campo(cabecalho, 61, 1).toInt() || certificado.Numero != Campo(cabecalho, 62, 14).toLongLong()
        || certificado.Tipo == 0) {
        resultado.Motivo = QStringLiteral("responsável do arquivo (%1 %2) diferente do certificado (%3)")
                               .arg(Campo(cabecalho, 61, 1), Campo(cabecalho, 62, 14), certificado.Texto);
        resultado.Linhas = Rejeitar(enviadas, RecusaResponsavel, QDate::currentDate());
    } else {
        resultado = Responder(enviadas, opcoes);
    }
    const QByteArray conteudo = Conteudo(resultado.Linhas);
    resposta.TipoResposta = QStringLiteral("GRP");
    resposta.Nome = QFileInfo(enviado.Nome).completeBaseName() + QStringLiteral(".grf");
    resposta.Identificador = componente.Entregar(resposta.TipoResposta, resposta.Nome, conteudo);
    resposta.Descricao = resultado.Aceito
        ? QStringLiteral("guias processadas: %1 linhas").arg(resultado.Linhas.size())
        : QStringLiteral("arquivo rejeitado (%1)").arg(resultado.Motivo);
    if (opcoes.Chaves && resultado.Aceito)
        return {resposta, RespostaChaves::Entregar(componente, enviado, enviadas, opcoes)};
    return {resposta};
}

}  // namespace RespostaRescisorio
