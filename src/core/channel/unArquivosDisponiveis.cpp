#include "unArquivosDisponiveis.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>

#include "UThread.h"
#include "unArqOcorrenciaChaveIdentificacao.h"
#include "unArqRetornoGuia.h"
#include "unArquivoPrivado.h"
#include "unComponenteTransferencia.h"
#include "unSistema.h"

namespace ArquivosDisponiveis {

namespace {

const QString Caixa = QStringLiteral("INBOX");
constexpr int ModoConsulta = 2;

bool Offline()
{
    return Sistema::CanalArquivo == QLatin1String("N");
}

QString NomeCopia(const TArquivo& arquivo)
{
    QString nome = QFileInfo(arquivo.Nome).fileName();
    if (nome.isEmpty() || nome.startsWith(QLatin1Char('.')))
        nome = QStringLiteral("arquivo");
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz")) + QLatin1Char('_')
        + arquivo.Identificador + QLatin1Char('_') + nome;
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
        for (int i = 0; i + 2 < triplas.size(); i += 3)
            lista << TArquivo{triplas[i], triplas[i + 1], triplas[i + 2]};
    } else if (resultado != 1) {
        lista.clear();
    }
    return resultado;
}

TBusca Buscar(const TArquivo& arquivo)
{
    TBusca busca;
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
    const QString pasta = Sistema::PastaDalk() + QStringLiteral("RECEBIDOS/");
    // The bank's files name people: the copies are their owner's only.
    QSaveFile copia(pasta + NomeCopia(arquivo));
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

void Remover(int tipo, const TArquivo& arquivo, const TBusca& busca, const QString& codigoErro)
{
    if (Offline() || busca.Resultado != 0)
        return;
    const bool remover = (tipo == GuiasProcessadas && !busca.Copia.isEmpty())
        || (tipo == ChaveIdentificacao && codigoErro.isEmpty());
    if (remover)
        NuxDALK().ExcluirDALK(arquivo.Identificador.toLongLong(), Caixa);
}

}  // namespace ArquivosDisponiveis
