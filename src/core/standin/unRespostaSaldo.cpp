#include "standin/unRespostaSaldo.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>

#include "base/unErros.h"
#include "base/unSistema.h"
#include "base/unWindows1252.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTDBUtils.h"

namespace RespostaSaldo {

namespace {

QString Numero(qint64 valor, int largura)
{
    return QString::number(qMax<qint64>(valor, 0)).rightJustified(largura, QLatin1Char('0'));
}

QString Texto(const QString& texto, int largura)
{
    return texto.leftJustified(largura, QLatin1Char(' '), true);
}

QString Data(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000");
}

QString Zeros(int quantidade)
{
    return QString(quantidade, QLatin1Char('0'));
}

// Positions 1-154 of a record, then its sequence number.
void Acrescentar(QStringList& linhas, const QString& corpo)
{
    linhas << Texto(corpo, 154) + Numero(linhas.size() + 1, 6);
}

qint64 Campo(const QString& linha, int posicao, int tamanho)
{
    return linha.mid(posicao - 1, tamanho).trimmed().toLongLong();
}

// The registered name of a PIS, when a database is at hand.
QString NomeRegistrado(qint64 pis)
{
    if (!Sistema::Conexao)
        return {};
    try {
        auto dados = Sistema::Conexao->OpenQuery(
            QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ") + Sql::Inteiro(pis));
        return dados->IsEmpty() ? QString() : dados->Field(0).AsString().trimmed().toUpper();
    } catch (const EErro&) {
        return {};
    }
}

}  // namespace

qint64 SaldoPrevistoCentavos(qint64 pis)
{
    return 10000 + pis % 900000;
}

QStringList Escrever(const TArquivoSaldoBanco& arquivo)
{
    QStringList linhas;
    Acrescentar(linhas, QStringLiteral("0302FGTS") + Numero(arquivo.TipoInscricao, 1) + Numero(arquivo.Inscricao, 14)
                            + Texto(arquivo.Nome, 30) + Data(arquivo.DataGravacao)
                            + Texto(arquivo.Identificador, 30) + QString(35, QLatin1Char(' ')) + Zeros(28));
    qint64 contas = 0;
    qint64 total = 0;
    for (const TEmpresaSaldoBanco& e : arquivo.Empresas) {
        Acrescentar(linhas, QStringLiteral("1") + Numero(e.NumeroEmpresaTirva, 14) + Texto(e.Nome, 40)
                                + Data(e.DataCredito) + Data(e.DataContabil) + Numero(e.TipoInscricao, 1)
                                + Numero(e.Inscricao, 14) + Numero(e.Situacao, 2) + Zeros(66));
        qint64 soma = 0;
        for (const TContaSaldoBanco& c : e.Contas) {
            Acrescentar(linhas, QStringLiteral("2") + Numero(c.NumeroEmpresaTirva, 14)
                                    + Numero(c.NumeroEmpregadoTirva, 11) + Texto(c.Nome, 40) + Data(c.Admissao)
                                    + Numero(c.SaldoCentavos, 13) + Numero(c.Categoria, 2)
                                    + Numero(c.TipoInscricao, 1) + Numero(c.Inscricao, 14) + Numero(c.PIS, 11)
                                    + Numero(c.SituacaoPIS, 2) + Numero(c.SituacaoConta, 2)
                                    + Numero(c.AnoCompetencia, 4) + Numero(c.MesCompetencia, 2) + Zeros(29));
            soma += c.SaldoCentavos;
        }
        Acrescentar(linhas, QStringLiteral("8") + Zeros(14) + Numero(e.Contas.size(), 7) + Numero(soma, 16));
        contas += e.Contas.size();
        total += soma;
    }
    Acrescentar(linhas, QStringLiteral("9") + Numero(arquivo.Empresas.size(), 7) + Numero(contas, 7)
                            + Numero(arquivo.Empresas.size(), 7) + Numero(total, 16));
    return linhas;
}

TArquivoSaldoBanco Responder(const QStringList& linhasSolicitacao, const TOpcoesResposta& opcoes,
                             const QDate& dataGravacao)
{
    TArquivoSaldoBanco arquivo;
    arquivo.DataGravacao = dataGravacao;
    const QDate competencia = dataGravacao.addMonths(-1);
    for (const QString& linha : linhasSolicitacao) {
        if (linha.startsWith(QLatin1Char('0'))) {
            arquivo.TipoInscricao = static_cast<int>(Campo(linha, 2, 1));
            arquivo.Inscricao = Campo(linha, 3, 14);
            arquivo.Nome = QStringLiteral("RESPONSAVEL");
            arquivo.Identificador = linha.mid(31, 30);
        } else if (linha.startsWith(QLatin1Char('1'))) {
            TEmpresaSaldoBanco e;
            e.TipoInscricao = static_cast<int>(Campo(linha, 2, 1));
            e.Inscricao = Campo(linha, 3, 14);
            e.Situacao = opcoes.Situacao;
            if (e.Situacao == 0) {
                e.NumeroEmpresaTirva = e.Inscricao;
                e.Nome = QStringLiteral("EMPRESA ") + QString::number(e.Inscricao);
                e.DataCredito = QDate(dataGravacao.year(), dataGravacao.month(), 10).addMonths(-1);
                e.DataContabil = dataGravacao;
            }
            arquivo.Empresas << e;
        } else if (linha.startsWith(QLatin1Char('2')) && !arquivo.Empresas.isEmpty()) {
            TEmpresaSaldoBanco& e = arquivo.Empresas.last();
            if (e.Situacao != 0)
                continue;
            TContaSaldoBanco c;
            c.TipoInscricao = static_cast<int>(Campo(linha, 2, 1));
            c.Inscricao = Campo(linha, 3, 14);
            c.PIS = Campo(linha, 17, 11);
            c.Categoria = static_cast<int>(Campo(linha, 28, 2));
            c.Admissao = QDate::fromString(linha.mid(29, 8), QStringLiteral("ddMMyyyy"));
            c.NumeroEmpresaTirva = e.NumeroEmpresaTirva;
            c.NumeroEmpregadoTirva = c.PIS;
            c.Nome = NomeRegistrado(c.PIS);
            c.SaldoCentavos = SaldoPrevistoCentavos(c.PIS);
            c.AnoCompetencia = competencia.year();
            c.MesCompetencia = competencia.month();
            e.Contas << c;
        }
    }
    return arquivo;
}

QList<TRespostaBanco> ResponderSolicitacao(TComponenteLocal& componente, const TArquivoEnviado& enviado,
                                           const TOpcoesResposta& opcoes)
{
    TRespostaBanco resposta;
    resposta.Protocolo = enviado.Protocolo;
    resposta.TipoEnviado = enviado.Tipo;
    QFile arquivo(componente.PastaEnviado(enviado.Protocolo) + QFileInfo(enviado.Nome).fileName());
    if (!arquivo.open(QIODevice::ReadOnly)) {
        resposta.Descricao = QStringLiteral("Solicitação de saldo sem cópia na caixa de saída: ") + arquivo.fileName();
        return {resposta};
    }
    QStringList linhas = Windows1252::Decodificar(arquivo.readAll()).split(QStringLiteral("\r\n"));
    linhas.removeAll(QString());
    const QDate hoje = QDate::currentDate();
    const TArquivoSaldoBanco saldo = Responder(linhas, opcoes, hoje);
    if (saldo.Identificador.trimmed().isEmpty()) {
        resposta.Descricao = QStringLiteral("Solicitação de saldo sem cabeçalho: recusada.");
        return {resposta};
    }
    const QByteArray conteudo = Windows1252::Codificar(Escrever(saldo).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    resposta.TipoResposta = QStringLiteral("GRS");
    resposta.Nome = QStringLiteral("SALDO") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"))
                    + QStringLiteral(".txt");
    resposta.Identificador = componente.Entregar(resposta.TipoResposta, resposta.Nome, conteudo, hoje);
    int contas = 0;
    for (const TEmpresaSaldoBanco& e : saldo.Empresas)
        contas += e.Contas.size();
    resposta.Descricao = QStringLiteral("Saldo de %1 conta(s) de %2 empresa(s)").arg(contas).arg(saldo.Empresas.size());
    return {resposta};
}

}  // namespace RespostaSaldo
