#include "standin/unComponenteLocal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <limits>

#include "base/unArquivoPrivado.h"
#include "base/unErros.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "channel/unAssinaturaDigital.h"
#include "channel/unCanal.h"
#include "channel/unChaveAssinatura.h"
#include "channel/unTokenPkcs11.h"
#include "files/UnArquivo.h"
#include "files/guides/unArqRetornoGuia.h"
#include "standin/unAutoridadeDemonstracao.h"
#include "standin/unRespostaRescisorio.h"
#include "standin/unRespostasBanco.h"
#include "standin/unTravaCaixa.h"

namespace {

const QString CaixaEntrada = QStringLiteral("INBOX");
const QString SistemaDalk = QStringLiteral("DALK");
const QString Indice = QStringLiteral("entrada/indice.txt");
const QString SequenciaEntrada = QStringLiteral("entrada/sequencia.txt");
const QString IndiceEnviados = QStringLiteral("saida/enviados.txt");
const QString SequenciaEnvio = QStringLiteral("saida/sequencia.txt");
const QString EscolhaCertificado = QStringLiteral("certificado.conf");
const QString PastaCertificados = QStringLiteral("certificados/");
const QString Resultados = QStringLiteral("resultados.txt");
const QString Log = QStringLiteral("chamadas.log");
const QString Trava = QStringLiteral("caixa.lock");
// Held while the bank answers what was sent, so that two answer each file once.
const QString TravaRespostas = QStringLiteral("respostas.lock");
// The protocol keeps the send number in 15 digits.
constexpr qint64 MaiorNumeroEnvio = 999999999999999LL;
const QString FormatoData = QStringLiteral("dd/MM/yyyy");
const QString FormatoMomento = QStringLiteral("dd/MM/yyyy HH:mm:ss");

// The lines of a text file; a missing file has none. False when it exists but
// cannot be read.
bool LerLinhas(const QString& caminho, QStringList& linhas)
{
    linhas.clear();
    QFile arquivo(caminho);
    if (!arquivo.exists())
        return true;
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    const QString texto = QString::fromUtf8(arquivo.readAll());
    for (QString linha : texto.split(QLatin1Char('\n'))) {
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        if (!linha.isEmpty())
            linhas << linha;
    }
    return true;
}

bool CriarPastaDe(const QString& caminho)
{
    return Privado::CriarPasta(QFileInfo(caminho).absolutePath());
}

// Replaces the whole file at once, so that a failure never leaves half an index.
bool GravarBytes(const QString& caminho, const QByteArray& bytes)
{
    if (!CriarPastaDe(caminho))
        return false;
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || !Privado::Restringir(arquivo))
        return false;
    if (arquivo.write(bytes) != bytes.size())
        return false;
    return arquivo.commit();
}

bool GravarLinhas(const QString& caminho, const QStringList& linhas)
{
    QString texto;
    for (const QString& linha : linhas)
        texto += linha + QLatin1Char('\n');
    return GravarBytes(caminho, texto.toUtf8());
}

bool AcrescentarLinha(const QString& caminho, const QString& linha)
{
    if (!CriarPastaDe(caminho))
        return false;
    QFile arquivo(caminho);
    if (!Privado::AbrirParaAnexar(arquivo))
        return false;
    const QByteArray bytes = (linha + QLatin1Char('\n')).toUtf8();
    return arquivo.write(bytes) == bytes.size();
}

// A positive whole number written with digits only; nothing otherwise.
std::optional<qint64> Numero(const QString& texto)
{
    const QString limpo = texto.trimmed();
    if (limpo.isEmpty() || !std::all_of(limpo.begin(), limpo.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        }))
        return std::nullopt;
    bool ok = false;
    const qint64 valor = limpo.toLongLong(&ok);
    if (!ok || valor <= 0)
        return std::nullopt;
    return valor;
}

// Splits an index line into `campos` fields; the last one (a file name) may
// itself hold the separator.
QStringList Campos(const QString& linha, int campos)
{
    QStringList partes;
    qsizetype inicio = 0;
    while (partes.size() < campos - 1) {
        const qsizetype fim = linha.indexOf(QLatin1Char(';'), inicio);
        if (fim < 0)
            return {};
        partes << linha.mid(inicio, fim - inicio);
        inicio = fim + 1;
    }
    partes << linha.mid(inicio);
    return partes;
}

std::optional<TArquivoCaixa> LerEntrada(const QString& linha)
{
    const QStringList campos = Campos(linha, 4);
    if (campos.size() != 4)
        return std::nullopt;
    const std::optional<qint64> identificador = Numero(campos[0]);
    if (!identificador)
        return std::nullopt;
    TArquivoCaixa entrada;
    entrada.Identificador = *identificador;
    entrada.Tipo = campos[1];
    entrada.DataGeracao = QDate::fromString(campos[2], FormatoData);
    entrada.Nome = campos[3];
    return entrada;
}

QString LinhaEntrada(const TArquivoCaixa& entrada)
{
    return QString::number(entrada.Identificador) + QLatin1Char(';') + entrada.Tipo + QLatin1Char(';')
           + entrada.DataGeracao.toString(FormatoData) + QLatin1Char(';') + entrada.Nome;
}

// The ".GR1" beside a file to send, when its first line is a 10-digit control
// code; empty otherwise.
QString ArquivoControle(const QFileInfo& origem)
{
    static const QRegularExpression codigo(QStringLiteral("^\\d{10}$"));
    for (const QString& extensao : {QStringLiteral("GR1"), QStringLiteral("gr1")}) {
        const QString caminho = origem.dir().filePath(origem.completeBaseName() + QLatin1Char('.') + extensao);
        QStringList linhas;
        if (QFileInfo(caminho).isFile() && LerLinhas(caminho, linhas) && !linhas.isEmpty()
            && codigo.match(linhas.first().trimmed()).hasMatch())
            return caminho;
    }
    return {};
}

QString Aspas(const QString& texto)
{
    return QLatin1Char('"') + texto + QLatin1Char('"');
}

// The responsible party of a file to send, as its header line gives it: the
// registration kind and number at the positions of each kind of file.
std::optional<QPair<int, qint64>> ResponsavelDoArquivo(const QString& tipo, const QByteArray& conteudo)
{
    const QByteArray cabecalho = conteudo.left(conteudo.indexOf('\n') < 0 ? conteudo.size() : conteudo.indexOf('\n'));
    int posicaoTipo = 0;  // 1-based
    if (tipo == QLatin1String("GER"))
        posicaoTipo = 61;
    else if (tipo == QLatin1String("GES"))
        posicaoTipo = 2;
    else if (tipo == QLatin1String("GEP"))
        posicaoTipo = 16;
    if (posicaoTipo == 0 || cabecalho.size() < posicaoTipo + 14)
        return std::nullopt;
    const QByteArray campoTipo = cabecalho.mid(posicaoTipo - 1, 1);
    const QByteArray campoNumero = cabecalho.mid(posicaoTipo, 14);
    bool ok = false;
    const qint64 numero = campoNumero.toLongLong(&ok);
    if ((campoTipo != "1" && campoTipo != "2") || !ok || !std::all_of(campoNumero.begin(), campoNumero.end(), [](char c) {
            return c >= '0' && c <= '9';
        }))
        return std::nullopt;
    return qMakePair(campoTipo.toInt(), numero);
}

QByteArray LerArquivo(const QString& caminho, qint64 limite)
{
    QFile arquivo(caminho);
    if (!QFileInfo(caminho).isFile() || !arquivo.open(QIODevice::ReadOnly))
        return {};
    return arquivo.read(limite);
}

// The reason of a refusal, for whoever reads LogErro.log (the clerk sees the
// coded message).
void RegistrarRecusa(const QString& onde, const QString& motivo)
{
    Utilitarios().RegistrarErro(motivo, onde);
}

// What the clerk's answers to a certificate look like on the log of calls.
QString DescricaoFalha(const TFalhaCertificado& falha)
{
    QStringList argumentos = falha.Argumentos;
    return QStringLiteral("mensagem %1 (%2)").arg(falha.Mensagem, argumentos.join(QStringLiteral("; ")));
}

}  // namespace

TComponenteLocal::TComponenteLocal(const QString& pasta) : m_pasta(pasta) {}

TComponenteLocal::~TComponenteLocal() = default;

// ---- Folders -------------------------------------------------------------------

QString TComponenteLocal::PastaPadrao()
{
    const QString ambiente = qEnvironmentVariable("RUVO_NUX");
    if (!ambiente.isEmpty())
        return QDir::cleanPath(ambiente) + QLatin1Char('/');
    return Sistema::PastaDalk() + QStringLiteral("NUX/");
}

QString TComponenteLocal::Pasta() const
{
    if (m_pasta.isEmpty())
        return PastaPadrao();
    return QDir::cleanPath(m_pasta) + QLatin1Char('/');
}

QString TComponenteLocal::Arquivo(const QString& relativo) const
{
    return Pasta() + relativo;
}

QString TComponenteLocal::Caminho() const
{
    return m_caminho ? *m_caminho : Sistema::PastaHost;
}

void TComponenteLocal::DefinirCaminho(const QString& caminho)
{
    m_caminho = caminho;
}

void TComponenteLocal::ResponderOffline(const QString& arquivo, const QString& tipoArquivo)
{
    if (tipoArquivo == QLatin1String("GER"))
        RespostaRescisorio::GravarRespostaOffline(arquivo, TArqRetornoGuia::ArquivoTeste());
}

QString TComponenteLocal::PastaEnviado(const QString& protocolo) const
{
    return Arquivo(QStringLiteral("saida/") + protocolo + QLatin1Char('/'));
}

bool TComponenteLocal::LinhasEnviadas(const TArquivoEnviado& enviado, QStringList& linhas) const
{
    QFile arquivo(PastaEnviado(enviado.Protocolo) + enviado.Nome);
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    linhas = TArquivo::DividirLinhas(arquivo.readAll()).ParaLista();
    return true;
}

// ---- Forced results and the call log -----------------------------------------------

const QStringList& TComponenteLocal::Funcoes()
{
    static const QStringList funcoes{
        QStringLiteral("EnviarDALK"),      QStringLiteral("ReceberDALK"), QStringLiteral("ConsultarDALK"),
        QStringLiteral("ObterArqMsgDALK"), QStringLiteral("ExcluirDALK"), QStringLiteral("ObterInfoCertDALK")};
    return funcoes;
}

const QStringList& TComponenteLocal::TiposEntrada()
{
    static const QStringList tipos{QStringLiteral("GRS"), QStringLiteral("GRR"), QStringLiteral("GRP")};
    return tipos;
}

const QStringList& TComponenteLocal::TiposEnvio()
{
    static const QStringList tipos{QStringLiteral("GER"), QStringLiteral("GES"), QStringLiteral("GEP")};
    return tipos;
}

std::optional<int> TComponenteLocal::ResultadoForcado(const QString& funcao) const
{
    QStringList linhas;
    LerLinhas(Arquivo(Resultados), linhas);
    for (const QString& linha : linhas) {
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual <= 0 || linha.left(igual).trimmed() != funcao)
            continue;
        bool ok = false;
        const int codigo = linha.mid(igual + 1).trimmed().toInt(&ok);
        if (ok)
            return codigo;
    }
    return std::nullopt;
}

void TComponenteLocal::ForcarResultado(const QString& funcao, int codigo)
{
    if (!Funcoes().contains(funcao))
        throw EErro(QStringLiteral("Função desconhecida: ") + funcao);
    const TTravaCaixa trava(Arquivo(Trava));
    if (!trava.Obtida())
        throw EErro(QStringLiteral("A caixa postal está em uso por outro processo: ") + Pasta());
    QStringList linhas;
    if (!LerLinhas(Arquivo(Resultados), linhas))
        throw EErro(QStringLiteral("Não foi possível ler ") + Arquivo(Resultados));
    linhas.erase(std::remove_if(linhas.begin(), linhas.end(),
                                [&](const QString& l) { return l.section(QLatin1Char('='), 0, 0).trimmed() == funcao; }),
                 linhas.end());
    linhas << funcao + QLatin1Char('=') + QString::number(codigo);
    if (!GravarLinhas(Arquivo(Resultados), linhas))
        throw EErro(QStringLiteral("Não foi possível gravar ") + Arquivo(Resultados));
}

void TComponenteLocal::LimparResultados()
{
    const QString caminho = Arquivo(Resultados);
    if (QFile::exists(caminho) && !QFile::remove(caminho))
        throw EErro(QStringLiteral("Não foi possível apagar ") + caminho);
}

int TComponenteLocal::Registrar(const QString& funcao, const QStringList& argumentos, int resultado) const
{
    const QString linha = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss.zzz"))
                          + QLatin1Char(' ') + funcao + QLatin1Char('(') + argumentos.join(QStringLiteral(", "))
                          + QStringLiteral(") = ") + QString::number(resultado);
    AcrescentarLinha(Arquivo(Log), linha);  // the log is a convenience: a failure here changes nothing
    return resultado;
}

QStringList TComponenteLocal::Chamadas() const
{
    QStringList linhas;
    LerLinhas(Arquivo(Log), linhas);
    return linhas;
}

QStringList TComponenteLocal::FuncoesChamadas() const
{
    QStringList funcoes;
    for (const QString& linha : Chamadas())
        funcoes << linha.section(QLatin1Char(' '), 2).section(QLatin1Char('('), 0, 0);
    return funcoes;
}

QString TComponenteLocal::ArquivoEntrada(qint64 identificador) const
{
    return Arquivo(QStringLiteral("entrada/%1.arq").arg(identificador));
}

qint64 TComponenteLocal::ProximoNumero(const QString& sequencia, const QList<qint64>& doIndice) const
{
    QStringList linhas;
    LerLinhas(Arquivo(sequencia), linhas);
    // The sequence file only remembers; the index is what the mailbox holds,
    // so a missing or damaged sequence never starts below it.
    qint64 ultimo = linhas.isEmpty() ? 0 : Numero(linhas.first()).value_or(0);
    for (const qint64 numero : doIndice)
        ultimo = std::max(ultimo, numero);
    if (ultimo == std::numeric_limits<qint64>::max())
        return 0;
    return ultimo + 1;
}

QList<qint64> TComponenteLocal::NumerosEnviados() const
{
    // The send number ends each protocol (after the 17 digits of the moment).
    QList<qint64> numeros;
    for (const TArquivoEnviado& enviado : Enviados())
        if (const auto numero = Numero(enviado.Protocolo.mid(17)))
            numeros << *numero;
    return numeros;
}

// ---- The six functions ----------------------------------------------------------

int TComponenteLocal::EnviarDALK(const QString& arquivo, QString& dataEnvio, QString& protocolo,
                                 const QString& tipoArquivo, const QString& sistema)
{
    const QString funcao = QStringLiteral("EnviarDALK");
    const QStringList argumentos{Aspas(arquivo), Aspas(tipoArquivo), Aspas(sistema)};
    dataEnvio.clear();
    protocolo.clear();
    if (const auto forcado = ResultadoForcado(funcao))
        return Registrar(funcao, argumentos, *forcado);
    if (sistema != SistemaDalk)
        return Registrar(funcao, argumentos, ErroNaoIdentificado);
    if (!TiposEnvio().contains(tipoArquivo))
        return Registrar(funcao, argumentos, TipoInvalido);

    const QFileInfo origem(arquivo);
    if (arquivo.isEmpty() || !origem.isFile() || !origem.isReadable())
        return Registrar(funcao, argumentos, ArquivoInexistente);
    if (origem.size() == 0)
        return Registrar(funcao, argumentos, ArquivoVazio);
    const QString controle = ArquivoControle(origem);
    if (controle.isEmpty())
        return Registrar(funcao, argumentos, ControleInvalido);

    // A mailbox out of reach is told before the password or PIN is asked for nothing.
    if (!Privado::CriarPasta(Pasta()))
        return Registrar(funcao, argumentos, CaixaIndisponivel);

    // The sender's side: the chosen certificate signs the file as it is.
    const QByteArray conteudo = LerArquivo(arquivo, TamanhoMaximoEnvio + 1);
    if (conteudo.isEmpty() || conteudo.size() > TamanhoMaximoEnvio)
        return Registrar(funcao, argumentos, conteudo.isEmpty() ? ArquivoInexistente : TamanhoExcedido);
    TFalhaCertificado falha;
    const QByteArray assinatura = Assinar(conteudo, falha);
    if (assinatura.isEmpty()) {
        RegistrarRecusa(funcao, QStringLiteral("Arquivo não assinado (%1): %2").arg(arquivo, DescricaoFalha(falha)));
        return Registrar(funcao, argumentos, falha.Resultado ? falha.Resultado : RecusaCertificado::ErroPreparacao);
    }

    // The bank's side.
    const QByteArray bytesControle = LerArquivo(controle, 4096);
    QString motivo;
    const int aceite = AceitarEnvio(origem.fileName(), conteudo, QFileInfo(controle).fileName(), bytesControle,
                                    assinatura, tipoArquivo, dataEnvio, protocolo, motivo);
    if (aceite != 0 && !motivo.isEmpty())
        RegistrarRecusa(funcao, QStringLiteral("A TIRVA de demonstração recusou %1: %2").arg(arquivo, motivo));
    return Registrar(funcao, argumentos, aceite);
}

QByteArray TComponenteLocal::Assinar(const QByteArray& conteudo, TFalhaCertificado& falha)
{
    std::unique_ptr<TChaveAssinatura> daVez;
    const TChaveAssinatura* chave = ChaveParaAssinar(daVez, falha);
    if (!chave)
        return {};
    // Refused before anything leaves: the bank would refuse it too.
    const TDadosCertificado& certificado = chave->Certificado();
    if (certificado.Tipo == 0) {
        falha = ::Falha(RecusaCertificado::Invalido, QStringLiteral("0753"), {certificado.Titular});
        return {};
    }
    if (!certificado.NaValidade(QDateTime::currentDateTimeUtc())) {
        falha = ::Falha(RecusaCertificado::Invalido, QStringLiteral("0750"),
                      {certificado.Titular, certificado.Registro(), DataValidade(certificado.ValidoDe),
                       DataValidade(certificado.ValidoAte)});
        return {};
    }
    return chave->Assinar(conteudo, falha);
}

const TChaveAssinatura* TComponenteLocal::ChaveParaAssinar(std::unique_ptr<TChaveAssinatura>& daVez,
                                                           TFalhaCertificado& falha)
{
    TEscolhaCertificado escolha;
    if (!LerEscolha(Arquivo(EscolhaCertificado), escolha)) {
        falha = ::Falha(RecusaCertificado::NaoEncontrado, QStringLiteral("0752"));
        return nullptr;
    }
    if (escolha.Midia == TMidiaCertificado::A3) {
        // The PIN is asked for each signature: the key never leaves the token.
        daVez = AbrirA3(escolha.Modulo, escolha.Url, falha);
        if (daVez)
            LembrarCertificado(escolha, daVez->Certificado());
        return daVez.get();
    }
    // An A1 opened once stays open for the run while its file is the same:
    // the clerk types its password once a session, and it is kept nowhere.
    const QString identidade = IdentidadeArquivo(escolha.Arquivo);
    if (!m_chaveA1 || m_chaveA1De != identidade) {
        m_chaveA1 = AbrirA1(escolha.Arquivo, QString(), falha);
        m_chaveA1De = m_chaveA1 ? identidade : QString();
        if (m_chaveA1)
            LembrarCertificado(escolha, m_chaveA1->Certificado());
    }
    return m_chaveA1.get();
}

void TComponenteLocal::LembrarCertificado(TEscolhaCertificado escolha, const TDadosCertificado& lido) const
{
    // A file (or token) renewed in place signs with its new certificate: the
    // copy that tells who is signed in follows it.
    if (lido.Der.isEmpty() || lido.Der == escolha.Certificado)
        return;
    escolha.Certificado = lido.Der;
    GravarEscolha(Arquivo(EscolhaCertificado), escolha);
}

QString TComponenteLocal::IdentidadeArquivo(const QString& caminho)
{
    const QFileInfo info(caminho);
    return info.absoluteFilePath() + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|')
           + QString::number(info.lastModified().toMSecsSinceEpoch());
}

int TComponenteLocal::AceitarEnvio(const QString& nome, const QByteArray& conteudo, const QString& nomeControle,
                                   const QByteArray& controle, const QByteArray& assinatura, const QString& tipo,
                                   QString& dataEnvio, QString& protocolo, QString& motivo)
{
    dataEnvio.clear();
    protocolo.clear();
    motivo.clear();
    // Only what its responsible party signed, with a certificate the bank trusts.
    const TVerificacaoAssinatura verificacao =
        VerificarAssinatura(conteudo, assinatura, AutoridadeDemonstracao::Raizes(Pasta()));
    if (!verificacao.Valida) {
        motivo = verificacao.Motivo;
        return RecusaCertificado::Invalido;
    }
    const auto responsavel = ResponsavelDoArquivo(tipo, conteudo);
    const TDadosCertificado& signatario = verificacao.Signatario;
    if (signatario.Tipo == 0 || !responsavel || responsavel->first != signatario.Tipo
        || responsavel->second != signatario.Numero) {
        motivo = QStringLiteral("o certificado (%1) não é do responsável do arquivo (%2)")
                     .arg(signatario.Texto().isEmpty() ? QStringLiteral("sem CNPJ nem CEI") : signatario.Texto(),
                          responsavel ? QStringLiteral("%1 %2").arg(responsavel->first).arg(responsavel->second)
                                      : QStringLiteral("ilegível"));
        return RecusaCertificado::NaoAutorizado;
    }

    const TTravaCaixa trava(Arquivo(Trava));
    if (!trava.Obtida())
        return CaixaIndisponivel;
    const qint64 numero = ProximoNumero(SequenciaEnvio, NumerosEnviados());
    if (numero <= 0 || numero > MaiorNumeroEnvio)
        return CaixaIndisponivel;
    const QDateTime agora = QDateTime::currentDateTime();
    const QString codigo = agora.toString(QStringLiteral("yyyyMMddHHmmsszzz"))
                           + QStringLiteral("%1").arg(numero, 15, 10, QLatin1Char('0'));

    // The file, the control file that travels with it and its signature,
    // each exactly as received.
    const QString destino = PastaEnviado(codigo);
    if (!Privado::CriarPasta(destino) || !GravarBytes(destino + nome, conteudo)
        || !GravarBytes(destino + nomeControle, controle) || !GravarBytes(destino + nome + ExtensaoAssinatura, assinatura))
        return CaixaIndisponivel;

    const QString momento = agora.toString(FormatoMomento);
    const QString linha = codigo + QLatin1Char(';') + momento + QLatin1Char(';') + tipo + QLatin1Char(';') + nome;
    if (!AcrescentarLinha(Arquivo(IndiceEnviados), linha))
        return CaixaIndisponivel;
    // The outbox index already holds the number: a sequence not written is
    // rebuilt from it.
    GravarLinhas(Arquivo(SequenciaEnvio), {QString::number(numero)});

    dataEnvio = momento;
    protocolo = codigo;
    return 0;
}

int TComponenteLocal::ReceberDALK(const QString& sistema)
{
    const QString funcao = QStringLiteral("ReceberDALK");
    const QStringList argumentos{Aspas(sistema)};
    if (const auto forcado = ResultadoForcado(funcao))
        return Registrar(funcao, argumentos, *forcado);
    if (sistema != SistemaDalk)
        return Registrar(funcao, argumentos, RecebimentoNaoIdentificado);
    // The demonstration bank answers what was sent to it now, as the bank
    // would have by the time the clerk asks.
    if (m_responderAoReceber)
        ResponderEnviados();
    // What the bank returns is already in the inbox: there is only something
    // to receive when it holds a file.
    QList<TArquivoCaixa> entradas;
    if (!LerCaixa(entradas))
        return Registrar(funcao, argumentos, RecebimentoNaoIdentificado);
    return Registrar(funcao, argumentos, entradas.isEmpty() ? SemArquivosParaReceber : 0);
}

int TComponenteLocal::ConsultarDALK(QStringList& lista, const QByteArray& tipoArquivo, int modo,
                                    const QString& caixa)
{
    const QString funcao = QStringLiteral("ConsultarDALK");
    const QString tipo = QString::fromLatin1(tipoArquivo);
    const QStringList argumentos{Aspas(tipo), QString::number(modo), Aspas(caixa)};
    lista.clear();
    if (const auto forcado = ResultadoForcado(funcao))
        return Registrar(funcao, argumentos, *forcado);
    if (caixa != CaixaEntrada)
        return Registrar(funcao, argumentos, Falha);

    QList<TArquivoCaixa> entradas;
    if (!LerCaixa(entradas))
        return Registrar(funcao, argumentos, Falha);
    for (const TArquivoCaixa& entrada : entradas) {
        if (entrada.Tipo == tipo)
            lista << QString::number(entrada.Identificador) << entrada.Nome
                  << entrada.DataGeracao.toString(FormatoData);
    }
    return Registrar(funcao, argumentos, lista.isEmpty() ? NenhumArquivo : 0);
}

int TComponenteLocal::ObterArqMsgDALK(qint64 identificador, QByteArray& conteudo, const QString& caixa)
{
    const QString funcao = QStringLiteral("ObterArqMsgDALK");
    const QStringList argumentos{QString::number(identificador), Aspas(caixa)};
    conteudo.clear();
    if (const auto forcado = ResultadoForcado(funcao))
        return Registrar(funcao, argumentos, *forcado);
    if (caixa != CaixaEntrada)
        return Registrar(funcao, argumentos, Falha);
    if (!Localizar(identificador))
        return Registrar(funcao, argumentos, NenhumArquivo);

    QFile arquivo(ArquivoEntrada(identificador));
    if (!arquivo.open(QIODevice::ReadOnly))
        return Registrar(funcao, argumentos, Falha);
    conteudo = arquivo.readAll();
    return Registrar(funcao, argumentos, 0);
}

int TComponenteLocal::ExcluirDALK(qint64 identificador, const QString& caixa)
{
    const QString funcao = QStringLiteral("ExcluirDALK");
    const QStringList argumentos{QString::number(identificador), Aspas(caixa)};
    if (const auto forcado = ResultadoForcado(funcao))
        return Registrar(funcao, argumentos, *forcado);
    if (caixa != CaixaEntrada)
        return Registrar(funcao, argumentos, Falha);
    if (!Localizar(identificador))
        return Registrar(funcao, argumentos, NenhumArquivo);

    const TTravaCaixa trava(Arquivo(Trava));
    QList<TArquivoCaixa> entradas;
    if (!trava.Obtida() || !LerCaixa(entradas))
        return Registrar(funcao, argumentos, Falha);
    QStringList restantes;
    for (const TArquivoCaixa& entrada : entradas) {
        if (entrada.Identificador != identificador)
            restantes << LinhaEntrada(entrada);
    }
    if (!GravarLinhas(Arquivo(Indice), restantes))
        return Registrar(funcao, argumentos, Falha);
    QFile::remove(ArquivoEntrada(identificador));
    return Registrar(funcao, argumentos, 0);
}

int TComponenteLocal::ObterInfoCertDALK(QString& certificado)
{
    const QString funcao = QStringLiteral("ObterInfoCertDALK");
    certificado.clear();
    if (const auto forcado = ResultadoForcado(funcao))
        return Registrar(funcao, {}, *forcado);
    TFalhaCertificado falha;
    const TDadosCertificado dados = DadosCertificado(falha);
    if (falha.Falhou())
        return Registrar(funcao, {}, Falha);  // no party signed in
    certificado = dados.Texto();
    return Registrar(funcao, {}, 0);
}

// ---- The certificate ---------------------------------------------------------------

TDadosCertificado TComponenteLocal::DadosCertificado(TFalhaCertificado& falha)
{
    const TEscolhaCertificado escolha = CertificadoEscolhido();
    TDadosCertificado dados = LerCertificado(escolha.Certificado);
    if (escolha.Vazia() || dados.Vazio()) {
        falha = ::Falha(RecusaCertificado::NaoEncontrado, QStringLiteral("0752"));
        return {};
    }
    dados.Midia = escolha.Midia;
    if (dados.Tipo == 0) {
        falha = ::Falha(RecusaCertificado::Invalido, QStringLiteral("0753"), {dados.Titular});
        return {};
    }
    return dados;
}

TEscolhaCertificado TComponenteLocal::CertificadoEscolhido() const
{
    TEscolhaCertificado escolha;
    LerEscolha(Arquivo(EscolhaCertificado), escolha);
    return escolha;
}

TFalhaCertificado TComponenteLocal::EscolherCertificado(const TEscolhaCertificado& pedida)
{
    TFalhaCertificado falha;
    TEscolhaCertificado escolha = pedida;
    std::unique_ptr<TChaveAssinatura> chave;
    TDadosCertificado dados;
    if (escolha.Midia == TMidiaCertificado::A1) {
        escolha.Arquivo = QFileInfo(escolha.Arquivo).absoluteFilePath();
        chave = AbrirA1(escolha.Arquivo, QString(), falha);
        if (chave)
            dados = chave->Certificado();
    } else if (escolha.Midia == TMidiaCertificado::A3) {
        dados = LerCertificadoToken(escolha.Modulo, escolha.Url, falha);
    } else {
        return ::Falha(RecusaCertificado::NaoEncontrado, QStringLiteral("0752"));
    }
    if (falha.Falhou())
        return falha;
    if (dados.Tipo == 0)
        return ::Falha(RecusaCertificado::Invalido, QStringLiteral("0753"), {dados.Titular});
    escolha.Certificado = dados.Der;
    if (!GravarEscolha(Arquivo(EscolhaCertificado), escolha))
        return ::Falha(CaixaIndisponivel, QStringLiteral("0771"), {Arquivo(EscolhaCertificado)});
    // The A1 just opened signs this run's files without asking again.
    m_chaveA1 = std::move(chave);
    m_chaveA1De = m_chaveA1 ? IdentidadeArquivo(escolha.Arquivo) : QString();
    return {};
}

bool TComponenteLocal::Demonstracao() const
{
    return true;
}

TFalhaCertificado TComponenteLocal::CriarCertificadoDemonstracao(int tipo, qint64 numero, const QString& titular,
                                                                  const QString& senha, QString& arquivo)
{
    arquivo.clear();
    if ((tipo != 1 && tipo != 2) || numero <= 0)
        return ::Falha(RecusaCertificado::Invalido, QStringLiteral("0765"));
    QByteArray a1;
    try {
        a1 = AutoridadeDemonstracao::EmitirA1(Pasta(), tipo, numero, titular, senha);
    } catch (const EErro& erro) {
        RegistrarRecusa(QStringLiteral("CriarCertificadoDemonstracao"), erro.Mensagem());
        return ::Falha(CaixaIndisponivel, QStringLiteral("0771"), {Pasta()});
    }
    // A new file each time: an earlier certificate (perhaps chosen elsewhere) is kept.
    const QString texto = tipo == 1 ? QStringLiteral("01%1").arg(numero, 14, 10, QLatin1Char('0'))
                                    : QStringLiteral("0200%1").arg(numero, 12, 10, QLatin1Char('0'));
    const QString destino = Privado::NomeLivre(QDir(Arquivo(PastaCertificados)).absolutePath()
                                               + QStringLiteral("/demonstracao-") + texto + QStringLiteral(".p12"));
    if (!Privado::CriarPasta(Arquivo(PastaCertificados)) || !GravarBytes(destino, a1))
        return ::Falha(CaixaIndisponivel, QStringLiteral("0771"), {destino});
    TEscolhaCertificado escolha;
    escolha.Midia = TMidiaCertificado::A1;
    escolha.Arquivo = destino;
    TFalhaCertificado falha;
    std::unique_ptr<TChaveAssinatura> chave = AbrirA1(destino, senha, falha);
    if (!chave)
        return falha;
    escolha.Certificado = chave->Certificado().Der;
    if (!GravarEscolha(Arquivo(EscolhaCertificado), escolha))
        return ::Falha(CaixaIndisponivel, QStringLiteral("0771"), {Arquivo(EscolhaCertificado)});
    m_chaveA1 = std::move(chave);
    m_chaveA1De = IdentidadeArquivo(destino);
    arquivo = destino;
    return {};
}

void TComponenteLocal::ResponderAoReceber(bool responder)
{
    m_responderAoReceber = responder;
}

void TComponenteLocal::ResponderEnviados()
{
    // One answering at a time across the programs on this mailbox: each sent
    // file is answered once.
    const TTravaCaixa trava(Arquivo(TravaRespostas));
    if (!trava.Obtida())
        return;
    TOpcoesResposta opcoes;
    opcoes.Chaves = true;
    try {
        RespostasBanco::ResponderTudo(*this, opcoes);
    } catch (const std::exception& erro) {
        // What could not be answered stays for the next time.
        RegistrarRecusa(QStringLiteral("ReceberDALK"), QString::fromUtf8(erro.what()));
    }
}

// ---- The bank's side --------------------------------------------------------------

std::optional<TArquivoCaixa> TComponenteLocal::Localizar(qint64 identificador) const
{
    for (const TArquivoCaixa& entrada : Caixa()) {
        if (entrada.Identificador == identificador)
            return entrada;
    }
    return std::nullopt;
}

QList<TArquivoCaixa> TComponenteLocal::Caixa() const
{
    QList<TArquivoCaixa> entradas;
    LerCaixa(entradas);
    return entradas;
}

bool TComponenteLocal::LerCaixa(QList<TArquivoCaixa>& entradas) const
{
    entradas.clear();
    QStringList linhas;
    if (!LerLinhas(Arquivo(Indice), linhas))
        return false;
    for (const QString& linha : linhas) {
        if (const auto entrada = LerEntrada(linha))
            entradas << *entrada;
    }
    std::sort(entradas.begin(), entradas.end(),
              [](const TArquivoCaixa& a, const TArquivoCaixa& b) { return a.Identificador < b.Identificador; });
    return true;
}

QList<TArquivoEnviado> TComponenteLocal::Enviados() const
{
    QStringList linhas;
    LerLinhas(Arquivo(IndiceEnviados), linhas);
    QList<TArquivoEnviado> enviados;
    for (const QString& linha : linhas) {
        const QStringList campos = Campos(linha, 4);
        if (campos.size() == 4)
            enviados << TArquivoEnviado{campos[0], campos[1], campos[2], campos[3]};
    }
    return enviados;
}

qint64 TComponenteLocal::Entregar(const QString& tipo, const QString& nome, const QByteArray& conteudo,
                                  const QDate& dataGeracao)
{
    const QString tipoArquivo = tipo.trimmed().toUpper();
    if (!TiposEntrada().contains(tipoArquivo))
        throw EErro(QStringLiteral("Tipo de arquivo inválido: ") + tipo + QStringLiteral(" (GRS, GRR ou GRP)"));
    const QString nomeArquivo = QFileInfo(nome).fileName();
    if (nomeArquivo.trimmed().isEmpty() || nomeArquivo.contains(QLatin1Char('\n'))
        || nomeArquivo.contains(QLatin1Char('\r')))
        throw EErro(QStringLiteral("Nome de arquivo inválido: ") + nome);
    if (!dataGeracao.isValid())
        throw EErro(QStringLiteral("Data de geração inválida"));
    if (conteudo.size() > TamanhoMaximoEntrega)
        throw EErro(QStringLiteral("Arquivo maior que o limite de %1 MB: ").arg(TamanhoMaximoEntrega / (1024 * 1024))
                    + nome);

    const TTravaCaixa trava(Arquivo(Trava));
    if (!trava.Obtida())
        throw EErro(QStringLiteral("A caixa postal está em uso por outro processo: ") + Pasta());
    QList<TArquivoCaixa> entradas;
    if (!LerCaixa(entradas))
        throw EErro(QStringLiteral("Não foi possível ler o índice da caixa de entrada em ") + Pasta());
    QList<qint64> numeros;
    for (const TArquivoCaixa& entrada : entradas)
        numeros << entrada.Identificador;
    qint64 identificador = ProximoNumero(SequenciaEntrada, numeros);
    if (!CriarPastaDe(ArquivoEntrada(1)))
        throw EErro(QStringLiteral("Não foi possível gravar em ") + Pasta());

    // Created exclusively: a file already stored under a number (left by a
    // stopped delivery, or listed nowhere) is passed over, never overwritten.
    if (identificador <= 0)
        throw EErro(QStringLiteral("Não há mais identificadores livres na caixa de entrada"));
    QFile arquivo;
    for (;;) {
        arquivo.setFileName(ArquivoEntrada(identificador));
        if (arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            Privado::Restringir(arquivo);
            break;
        }
        if (!arquivo.exists())
            throw EErro(QStringLiteral("Não foi possível gravar o arquivo na caixa de entrada: ")
                        + arquivo.errorString());
        if (identificador == std::numeric_limits<qint64>::max())
            throw EErro(QStringLiteral("Não há mais identificadores livres na caixa de entrada"));
        ++identificador;
    }
    if (arquivo.write(conteudo) != conteudo.size() || !arquivo.flush()) {
        arquivo.remove();
        throw EErro(QStringLiteral("Não foi possível gravar o arquivo na caixa de entrada"));
    }
    arquivo.close();

    const TArquivoCaixa entrada{identificador, tipoArquivo, nomeArquivo, dataGeracao};
    if (!AcrescentarLinha(Arquivo(Indice), LinhaEntrada(entrada))) {
        arquivo.remove();
        throw EErro(QStringLiteral("Não foi possível gravar o índice da caixa de entrada"));
    }
    // The index already holds the number: a sequence not written is rebuilt from it.
    GravarLinhas(Arquivo(SequenciaEntrada), {QString::number(identificador)});
    return identificador;
}

qint64 TComponenteLocal::EntregarArquivo(const QString& tipo, const QString& caminho, const QDate& dataGeracao)
{
    const QString limite = QStringLiteral("%1 MB").arg(TamanhoMaximoEntrega / (1024 * 1024));
    // Looked at before it is opened: opening a pipe would wait for a writer,
    // and reading a huge file would exhaust memory.
    const QFileInfo info(caminho);
    if (!info.exists())
        throw EErro(QStringLiteral("Arquivo não encontrado: ") + caminho);
    if (!info.isFile())
        throw EErro(QStringLiteral("Não é um arquivo comum (pasta, dispositivo ou pipe): ") + caminho);
    if (info.size() > TamanhoMaximoEntrega)
        throw EErro(QStringLiteral("Arquivo maior que o limite de %1: ").arg(limite) + caminho);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EErro(QStringLiteral("Não foi possível ler %1: %2").arg(caminho, arquivo.errorString()));
    // What was opened may not be what was looked at: read at most one byte past the limit.
    if (arquivo.isSequential())
        throw EErro(QStringLiteral("Não é um arquivo comum (pasta, dispositivo ou pipe): ") + caminho);
    const QByteArray conteudo = arquivo.read(TamanhoMaximoEntrega + 1);
    if (arquivo.error() != QFileDevice::NoError)
        throw EErro(QStringLiteral("Não foi possível ler %1: %2").arg(caminho, arquivo.errorString()));
    if (conteudo.size() > TamanhoMaximoEntrega)
        throw EErro(QStringLiteral("Arquivo maior que o limite de %1: ").arg(limite) + caminho);
    return Entregar(tipo, info.fileName(), conteudo, dataGeracao);
}

QString TComponenteLocal::CertificadoAtual() const
{
    const TDadosCertificado dados = LerCertificado(CertificadoEscolhido().Certificado);
    return dados.Texto();
}

void TComponenteLocal::DefinirCertificado(const QString& texto)
{
    if (texto.contains(QLatin1Char('\n')) || texto.contains(QLatin1Char('\r')))
        throw EErro(QStringLiteral("O certificado ocupa uma única linha"));
    m_chaveA1.reset();
    m_chaveA1De.clear();
    if (texto.isEmpty()) {
        const QString caminho = Arquivo(EscolhaCertificado);
        if (QFile::exists(caminho) && !QFile::remove(caminho))
            throw EErro(QStringLiteral("Não foi possível apagar ") + caminho);
        return;
    }
    const TRetInfoCert info = InterpretarCertificado(texto);
    if (info.Tipo == 0)
        throw EErro(QStringLiteral("Certificado inválido: ") + texto + QStringLiteral(" (01 e o CNPJ, ou 0200 e o CEI)"));
    QString arquivo;
    const TFalhaCertificado falha =
        CriarCertificadoDemonstracao(info.Tipo, info.Numero, QStringLiteral("Responsável de demonstração"), QString(), arquivo);
    if (falha.Falhou())
        throw EErro(QStringLiteral("Não foi possível criar o certificado de demonstração (mensagem %1)").arg(falha.Mensagem));
}

std::unique_ptr<TComponenteTransferencia> InstalarComponenteLocal(const QString& pasta)
{
    return InstalarNuxDALK(std::make_unique<TComponenteLocal>(pasta));
}
