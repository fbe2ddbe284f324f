#include "movement/unArquivosDisponiveis.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include "base/unArquivoPrivado.h"
#include "base/unSistema.h"
#include "channel/unComponenteTransferencia.h"
#include "files/guides/unArqRetornoGuia.h"
#include "files/keys/unArqOcorrenciaChaveIdentificacao.h"
#include "files/worker/UThread.h"

namespace ArquivosDisponiveis {

namespace {

const QString Caixa = QStringLiteral("INBOX");
constexpr int ModoConsulta = 2;
constexpr int NenhumArquivo = 999;

bool Offline()
{
    return Sistema::CanalArquivo == QLatin1String("N");
}

// A kept copy is named by when it came, the mailbox type of its kind, the
// mailbox identifier and the file's own name. A copy whose import succeeded
// gets an empty marker beside it (its own name and the suffix below) and is
// no longer offered; the copy itself keeps its name, which the user may have
// noted.
const QString FormatoMomento = QStringLiteral("yyyyMMddHHmmsszzz");
const QString SufixoImportada = QStringLiteral(".importado");
const QRegularExpression PadraoCopia(QStringLiteral("^(\\d{17})_([A-Z]{3})_([^_]*)_(.+)$"));

// The bank's rejection notice comes in the processed-guides mailbox: its
// first line ends before position 91 (the reader tells it so too).
bool EhAvisoRejeicao(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    const QByteArray primeira = arquivo.readLine(4096);
    return primeira.trimmed().size() < 91;
}

// What names a mailbox file in its copies' names, after the moment it came:
// "_<mailbox type>_<identifier>_<name>".
QString SufixoCopia(int tipo, const TArquivo& arquivo)
{
    QString nome = QFileInfo(arquivo.Nome).fileName();
    if (nome.isEmpty() || nome.startsWith(QLatin1Char('.')))
        nome = QStringLiteral("arquivo");
    QString identificador = arquivo.Identificador;
    identificador.remove(QLatin1Char('_'));
    identificador.remove(QLatin1Char('/'));
    return QLatin1Char('_') + TipoCaixa(tipo) + QLatin1Char('_') + identificador + QLatin1Char('_') + nome;
}

QString NomeCopia(int tipo, const TArquivo& arquivo)
{
    return QDateTime::currentDateTime().toString(FormatoMomento) + SufixoCopia(tipo, arquivo);
}

// The mailbox files whose import succeeded, by the suffix of their copies.
QSet<QString> SufixosImportados()
{
    QSet<QString> sufixos;
    for (const QString& marca : QDir(PastaRecebidos()).entryList({QLatin1Char('*') + SufixoImportada}, QDir::Files)) {
        const QRegularExpressionMatch partes = PadraoCopia.match(marca.chopped(SufixoImportada.size()));
        if (partes.hasMatch())
            sufixos.insert(QLatin1Char('_') + partes.captured(2) + QLatin1Char('_') + partes.captured(3)
                           + QLatin1Char('_') + partes.captured(4));
    }
    return sufixos;
}

int TipoDaCaixa(const QString& tipoCaixa)
{
    for (int tipo : {Saldo, ChaveIdentificacao, GuiasProcessadas})
        if (TipoCaixa(tipo) == tipoCaixa)
            return tipo;
    return 0;
}

}  // namespace

QString TipoCaixa(int tipo)
{
    switch (tipo) {
    case Saldo: return QStringLiteral("GRS");
    case ChaveIdentificacao: return QStringLiteral("GRR");
    case GuiasProcessadas: return QStringLiteral("GRP");
    default: return QString();
    }
}

QString NomeTipo(int tipo)
{
    switch (tipo) {
    case Saldo: return QStringLiteral("Saldo");
    case GuiasProcessadas: return QStringLiteral("Guias Processadas na TIRVA");
    case ReenvioRejeitado: return QStringLiteral("Reenvio Rejeitado");
    default: return QString();
    }
}

QString Titulo(int tipo)
{
    switch (tipo) {
    case GuiasProcessadas: return QStringLiteral("Arquivos de Guias Processadas na TIRVA");
    case ChaveIdentificacao: return QStringLiteral("Arquivo de Ocorrência Chave de Identificação");
    case ReenvioRejeitado: return QStringLiteral("Arquivos de Reenvio Rejeitados");
    default: return QStringLiteral("Arquivos de Saldo Rescisório");
    }
}

QString TituloImportacao(int tipo)
{
    switch (tipo) {
    case Saldo: return QStringLiteral("Importação de Arquivo de Saldo Rescisório");
    case ChaveIdentificacao: return QStringLiteral("Importação de Arquivo Chave Identificação");
    default: return QStringLiteral("Importação de Arquivo Processado");
    }
}

int Listar(int tipo, QList<TArquivo>& lista)
{
    if (tipo == ReenvioRejeitado) {
        lista.clear();
        return 0;
    }
    QStringList triplas;
    int resultado = 0;
    if (Offline()) {
        const QString nome = tipo == Saldo ? QStringLiteral("Teste_Saldo.txt")
            : tipo == ChaveIdentificacao   ? QStringLiteral("OCORRENCIA_CHAVE_IDENTIFICACAO.txt")
                                           : QStringLiteral("DALK20040604100403.grf");
        triplas << (tipo == Saldo ? QStringLiteral("não") : QStringLiteral("nao")) << nome
                << QStringLiteral("02/02/2004");
    } else {
        resultado = NuxDALK().ConsultarDALK(triplas, TipoCaixa(tipo).toLatin1(), ModoConsulta, Caixa);
    }
    if (resultado == 0) {
        lista.clear();
        // A balance file imported already stays in the mailbox (only Excluir
        // removes it): it no longer waits, and is not offered. The other kinds
        // leave the mailbox when imported, so whatever is there still waits.
        const QSet<QString> importados = tipo == Saldo ? SufixosImportados() : QSet<QString>();
        for (int i = 0; i + 2 < triplas.size(); i += 3) {
            const TArquivo arquivo{triplas[i], triplas[i + 1], triplas[i + 2], QString()};
            if (!importados.contains(SufixoCopia(tipo, arquivo)))
                lista << arquivo;
        }
        if (lista.isEmpty())
            resultado = NenhumArquivo;  // as the component answers an empty mailbox
    } else if (resultado != 1) {
        lista.clear();
    }
    return resultado;
}

bool Importado(int tipo, const TArquivo& arquivo)
{
    return SufixosImportados().contains(SufixoCopia(tipo, arquivo));
}

int Aguardando(const QString& tipoCaixa)
{
    const int tipo = TipoDaCaixa(tipoCaixa);
    if (tipo == 0)
        return 0;
    QList<TArquivo> lista;
    const int resultado = Listar(tipo, lista);
    return static_cast<int>((resultado == 0 ? lista.size() : 0) + CopiasNaoImportadas(tipo).size());
}

TBusca Buscar(int tipo, const TArquivo& arquivo)
{
    TBusca busca;
    if (!arquivo.Copia.isEmpty()) {
        QFile copia(arquivo.Copia);
        if (!copia.open(QIODevice::ReadOnly)) {
            busca.Resultado = 999;
            return busca;
        }
        busca.Conteudo = copia.readAll();
        busca.Copia = arquivo.Copia;
        return busca;
    }
    if (Offline())
        return busca;
    bool ok = false;
    const qint64 identificador = arquivo.Identificador.toLongLong(&ok);
    if (!ok) {
        busca.Resultado = 999;
        return busca;
    }
    busca.Resultado = NuxDALK().ObterArqMsgDALK(identificador, busca.Conteudo, Caixa);
    if (busca.Resultado != 0)
        return busca;
    const QString pasta = PastaRecebidos();
    // The bank's files name people: the copies are their owner's only.
    QSaveFile copia(pasta + NomeCopia(tipo, arquivo));
    if (Privado::CriarPasta(pasta) && copia.open(QIODevice::WriteOnly) && Privado::Restringir(copia)
        && copia.write(busca.Conteudo) == busca.Conteudo.size() && copia.commit())
        busca.Copia = copia.fileName();
    return busca;
}

std::unique_ptr<TTrabalhoArquivo> Leitor(int tipo, const QByteArray& conteudo, const QDate& dataGeracao)
{
    // The balance file has its own load with a confirmation screen (CarregarSaldoRescisorio).
    if (tipo == GuiasProcessadas)
        return std::make_unique<TTrabalhoRetornoGuia>(conteudo);
    if (tipo == ChaveIdentificacao)
        return std::make_unique<TTrabalhoChaveIdentificacao>(conteudo, dataGeracao);
    return nullptr;
}

QString PastaRecebidos()
{
    return Sistema::PastaDalk() + QStringLiteral("RECEBIDOS/");
}

QList<TArquivo> CopiasNaoImportadas(int tipo)
{
    QList<TArquivo> copias;
    const QString caixa = TipoCaixa(tipo);
    if (tipo != GuiasProcessadas || caixa.isEmpty())
        return copias;
    const QDir pasta(PastaRecebidos());
    const QStringList nomes = pasta.entryList(QDir::Files, QDir::Name);  // the moment first: oldest first
    const QSet<QString> presentes(nomes.begin(), nomes.end());
    for (const QString& nome : nomes) {
        const QRegularExpressionMatch partes = PadraoCopia.match(nome);
        if (!partes.hasMatch() || partes.captured(2) != caixa || nome.endsWith(SufixoImportada)
            || presentes.contains(nome + SufixoImportada))
            continue;
        if (EhAvisoRejeicao(pasta.filePath(nome)))
            continue;  // read and reported when it came: nothing to import again
        const QDateTime momento = QDateTime::fromString(partes.captured(1), FormatoMomento);
        copias << TArquivo{partes.captured(3), partes.captured(4), momento.toString(QStringLiteral("dd/MM/yyyy")),
                           pasta.filePath(nome)};
    }
    return copias;
}

void MarcarImportada(const QString& copia)
{
    const QFileInfo info(copia);
    const QDir pasta(PastaRecebidos());
    const QRegularExpressionMatch partes = PadraoCopia.match(info.fileName());
    // Only our own kept copies; a file imported from elsewhere stays as it is.
    if (!partes.hasMatch()
        || QFileInfo(info.absolutePath()).canonicalFilePath() != QFileInfo(pasta.absolutePath()).canonicalFilePath())
        return;
    // The same mailbox file fetched more than once: every copy of it is done.
    const QString mesmoArquivo = QLatin1Char('_') + partes.captured(2) + QLatin1Char('_') + partes.captured(3)
        + QLatin1Char('_') + partes.captured(4);
    for (const QString& nome : pasta.entryList(QDir::Files)) {
        if (!nome.endsWith(mesmoArquivo) || !PadraoCopia.match(nome).hasMatch())
            continue;
        // Empty, but its name says what came when: its owner's only, like the copy.
        QFile marca(pasta.filePath(nome + SufixoImportada));
        if (!marca.exists() && marca.open(QIODevice::WriteOnly | QIODevice::NewOnly, Privado::PermissaoArquivo)) {
            Privado::Restringir(marca);
            marca.close();
        }
    }
}

void Remover(int tipo, const TArquivo& arquivo, const TBusca& busca, const QString& codigoErro)
{
    if (Offline() || busca.Resultado != 0 || !arquivo.Copia.isEmpty())
        return;
    const bool remover = (tipo == GuiasProcessadas && !busca.Copia.isEmpty())
        || (tipo == ChaveIdentificacao && codigoErro.isEmpty());
    if (remover)
        NuxDALK().ExcluirDALK(arquivo.Identificador.toLongLong(), Caixa);
}

}  // namespace ArquivosDisponiveis
