#include "Mortes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "base/unSistema.h"
#include "persistence/unAtualizacaoBanco.h"
#include "persistence/unFBUtils.h"
#include "persistence/unVerificacaoBanco.h"

namespace Mortes {

QString Banco(const QString& pasta) { return pasta + QStringLiteral("/DALK/BD/RUVO.FDB"); }
QString Caixa(const QString& pasta) { return pasta + QStringLiteral("/NUX"); }

void CopiarPasta(const QString& origem, const QString& destino)
{
    QDir(destino).removeRecursively();
    QDir().mkpath(destino);
    QDirIterator it(origem, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        const QString alvo = destino + QLatin1Char('/') + QDir(origem).relativeFilePath(caminho);
        if (it.fileInfo().isDir())
            QDir().mkpath(alvo);
        else if (!QFile::copy(caminho, alvo))
            throw std::runtime_error(("não copia " + caminho).toStdString());
    }
}

namespace {

// Every child works with the mailbox of its host folder, whichever command it runs.
void Preparar(QProcess& processo, const QString& pasta)
{
    processo.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("RUVO_NUX"), Caixa(pasta));
    processo.setProcessEnvironment(ambiente);
}

}  // namespace

TSaida Rodar(const QString& pasta, const QString& ferramenta, const QStringList& argumentos)
{
    QProcess processo;
    Preparar(processo, pasta);
    processo.start(QStringLiteral(RUVO_TOOLS_DIR "/") + ferramenta, argumentos);
    TSaida saida;
    if (processo.waitForFinished(600000) && processo.exitStatus() == QProcess::NormalExit)
        saida.Codigo = processo.exitCode();
    saida.Texto = QString::fromUtf8(processo.readAll());
    return saida;
}

namespace {

// One run of the engine's full validation: its report and the lines that are
// not warnings.
QString ValidarUmaVez(const QString& banco, QStringList& erros)
{
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                                        QStringLiteral("SYSDBA"), banco});
    erros.clear();
    if (!gfix.waitForFinished(600000)) {
        erros << QStringLiteral("gfix não terminou");
        return {};
    }
    const QString relatorio = QString::fromLocal8Bit(gfix.readAll());
    for (const QString& linha : relatorio.split(QLatin1Char('\n'))) {
        const QString texto = linha.trimmed();
        if (!texto.isEmpty() && !texto.startsWith(QLatin1String("Summary of validation errors"))
            && !texto.contains(QLatin1String("warnings")))
            erros << texto;
    }
    if (gfix.exitStatus() != QProcess::NormalExit || gfix.exitCode() != 0)
        erros << QStringLiteral("gfix saiu com %1").arg(gfix.exitCode());
    return relatorio;
}

}  // namespace

QStringList ErrosValidacao(const QString& banco, QString* reparado)
{
    QStringList erros;
    QString relatorio = ValidarUmaVez(banco, erros);
    // The lock of the killed process may still be going away.
    for (int i = 0; i < 10 && relatorio.contains(QLatin1String("already opened")); ++i) {
        QThread::msleep(500);
        relatorio = ValidarUmaVez(banco, erros);
    }
    if (erros.isEmpty())
        return erros;
    // A process killed while the table grew leaves data pages written but
    // not yet entered in their pointer page, holding only its own dead rows.
    // The engine counts them as pointer-page errors and the validation itself
    // puts them right: a second one must then find nothing.
    const bool soPaginasDeDados = std::all_of(erros.begin(), erros.end(), [](const QString& e) {
        return e.startsWith(QLatin1String("Number of pointer page errors"));
    });
    if (!soPaginasDeDados)
        return erros;
    if (reparado)
        *reparado = erros.join(QLatin1Char(' '));
    QStringList segunda;
    ValidarUmaVez(banco, segunda);
    return segunda;
}

namespace {

// The shared connections pointed at `conexao` while a portrait is taken.
class TComoAplicacao {
public:
    explicit TComoAplicacao(TIbxUtils& conexao, const QString& pasta)
        : m_conexao(Sistema::Conexao), m_auxiliar(Sistema::ConexaoAuxiliar), m_host(Sistema::PastaHost)
    {
        Sistema::Conexao = &conexao;
        Sistema::ConexaoAuxiliar = &conexao;
        Sistema::PastaHost = pasta + QLatin1Char('/');
    }
    ~TComoAplicacao()
    {
        Sistema::Conexao = m_conexao;
        Sistema::ConexaoAuxiliar = m_auxiliar;
        Sistema::PastaHost = m_host;
    }

private:
    TDBUtils* m_conexao;
    TDBUtils* m_auxiliar;
    QString m_host;
};

// Rows committed beside an operation's transaction on purpose, so that they
// survive its death: the operation slot (a dead desk's row is stale and taken
// over) and the record of a file handed to the bank before its protocol.
const QStringList ForaDoRetrato = {QStringLiteral("SFGTBG90_OPERACAO_EM_CURSO"),
                                   QStringLiteral("SFGTBG91_ENVIO_PENDENTE")};

// Each column as text, a null as "<null>"; a masked column as "*".
QStringList Colunas(TIbxUtils& conexao, const QString& tabela, const QStringList& mascaras)
{
    auto campos = conexao.OpenQuery(QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE "
                                                   "RDB$RELATION_NAME = '%1' ORDER BY RDB$FIELD_POSITION")
                                        .arg(tabela));
    QStringList colunas;
    for (campos->First(); !campos->Eof(); campos->Next()) {
        const QString coluna = campos->Field(0).AsString().trimmed();
        colunas << (mascaras.contains(tabela + QLatin1Char('.') + coluna)
                        ? QStringLiteral("'*'")
                        : QStringLiteral("COALESCE(CAST(%1 AS VARCHAR(1000)), '<null>')").arg(coluna));
    }
    return colunas;
}

QStringList Linhas(TIbxUtils& conexao, const QString& tabela, const QStringList& colunas)
{
    auto dados = conexao.OpenQuery(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", "))
                                   + QStringLiteral(" FROM ") + tabela);
    QStringList linhas;
    for (dados->First(); !dados->Eof(); dados->Next()) {
        QStringList valores;
        for (int i = 0; i < colunas.size(); ++i)
            valores << dados->Field(i).Valor().toString();
        linhas << tabela + QStringLiteral(": ") + valores.join(QLatin1Char('|'));
    }
    linhas.sort();
    return linhas;
}

// The rows of a table summed up by the engine: their count and the sum of a
// hash of each, which does not depend on their order.
QString Impressao(TIbxUtils& conexao, const QString& tabela, const QStringList& colunas)
{
    QStringList hashes;
    for (const QString& coluna : colunas)
        hashes << QStringLiteral("MOD(HASH(%1), 1000000007)").arg(coluna);
    auto dados = conexao.OpenQuery(QStringLiteral("SELECT COUNT(*), SUM(MOD(") + hashes.join(QStringLiteral(" * 31 + "))
                                   + QStringLiteral(", 1000000007)) FROM ") + tabela);
    return QStringLiteral("%1 (%2) %3").arg(tabela, dados->Field(0).AsString(), dados->Field(1).AsString());
}
}  // namespace

QStringList AbrirERetratar(const QString& pasta, const QStringList& mascaras, TRetrato modo)
{
    const QString caminho = Banco(pasta);
    TIbxUtils conexao;
    conexao.DatabasePath = caminho;
    conexao.Account = QString::fromLatin1(ContaBanco);
    conexao.Password = QString::fromLatin1(SenhaBanco);
    conexao.PastaLog = pasta + QLatin1Char('/');
    conexao.Connect();
    QStringList retrato;
    {
        const TRecusaBanco recusa = VerificarBanco(conexao, caminho);
        if (recusa.Recusado())
            throw std::runtime_error(("a aplicação recusa o banco: " + recusa.Causa + " / " + recusa.Detalhe).toStdString());
        TComoAplicacao como(conexao, pasta);
        Sistema::CarregarDataEdital();
        Sistema::CarregarDataPagamento();
        TAtualizacaoBanco(conexao).AplicarAtualizacoes();

        auto tabelas = conexao.OpenQuery(QStringLiteral(
            "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL "
            "ORDER BY RDB$RELATION_NAME"));
        QStringList nomes;
        for (tabelas->First(); !tabelas->Eof(); tabelas->Next())
            nomes << tabelas->Field(0).AsString().trimmed();
        for (const QString& tabela : nomes) {
            if (ForaDoRetrato.contains(tabela))
                continue;
            const QStringList colunas = Colunas(conexao, tabela, mascaras);
            if (modo == TRetrato::Resumo) {
                retrato << Impressao(conexao, tabela, colunas);
            } else {
                const QStringList linhas = Linhas(conexao, tabela, colunas);
                retrato << tabela + QStringLiteral(" (%1)").arg(linhas.size()) << linhas;
            }
        }
    }
    conexao.Disconnect();
    return retrato;
}

QString Diferenca(const QStringList& esperado, const QStringList& obtido)
{
    const QSet<QString> a(esperado.begin(), esperado.end());
    const QSet<QString> b(obtido.begin(), obtido.end());
    QStringList texto;
    int mostradas = 0;
    for (const QString& linha : esperado)
        if (!b.contains(linha) && mostradas++ < 4)
            texto << QStringLiteral("  falta: ") + linha.left(300);
    mostradas = 0;
    for (const QString& linha : obtido)
        if (!a.contains(linha) && mostradas++ < 4)
            texto << QStringLiteral("  sobra: ") + linha.left(300);
    return texto.join(QLatin1Char('\n'));
}

int Tentativas()
{
    const int pedidas = qEnvironmentVariableIntValue("RUVO_MORTES");
    return pedidas > 0 ? pedidas : 2;
}

quint32 Semente()
{
    static const quint32 semente = [] {
        const quint32 s = qEnvironmentVariableIsSet("RUVO_SEMENTE")
                              ? static_cast<quint32>(qEnvironmentVariable("RUVO_SEMENTE").toULong())
                              : QRandomGenerator::system()->generate();
        std::printf("semente: %u (RUVO_SEMENTE=%u repete)\n", s, s);
        return s;
    }();
    return semente;
}

namespace {

// The summaries of the states before and after, and the folders that hold
// them, to list their rows when a trial left something else.
struct TEstados {
    QString PastaAntes, PastaDepois;
    QStringList AntesResumo, DepoisResumo;
};

// What a run on `pasta` left: every error found, with `onde` in front.
// `estado` is set to -1 (neither), 0 (before), 1 (after) or 2 (batches
// committed, which a second run completed).
void Julgar(const QString& pasta, const TOperacao& operacao, const TEstados& estados, const QString& onde, int& estado)
{
    estado = -1;
    QString reparado;
    const QStringList erros = ErrosValidacao(Banco(pasta), &reparado);
    EXPECT_TRUE(erros.isEmpty()) << onde.toStdString() << ": a validação do motor acusa\n"
                                 << erros.join(QLatin1Char('\n')).toStdString();
    if (!reparado.isEmpty())
        std::printf("  %s: a primeira validação reparou páginas deixadas pelo processo morto (%s); a segunda nada achou\n",
                    qPrintable(onde), qPrintable(reparado));
    try {
        const QStringList resumo = AbrirERetratar(pasta, operacao.Mascaras, TRetrato::Resumo);
        if (resumo == estados.AntesResumo)
            estado = 0;
        else if (resumo == estados.DepoisResumo)
            estado = 1;
        if (estado == -1 && operacao.EmLotes) {
            const TSaida segunda = Rodar(pasta, QStringLiteral("ruvo-cli"), operacao.Argumentos(pasta));
            EXPECT_EQ(segunda.Codigo, operacao.Saida) << onde.toStdString() << ", a segunda execução:\n"
                                                      << segunda.Texto.toStdString();
            if (AbrirERetratar(pasta, operacao.Mascaras, TRetrato::Resumo) == estados.DepoisResumo)
                estado = 2;
        }
        if (estado == -1) {
            const QStringList linhas = AbrirERetratar(pasta, operacao.Mascaras);
            ADD_FAILURE() << onde.toStdString() << ": o banco não está nem como antes nem como depois\n"
                          << "diante do estado anterior:\n"
                          << Diferenca(AbrirERetratar(estados.PastaAntes, operacao.Mascaras), linhas).toStdString()
                          << "\ndiante do estado posterior:\n"
                          << Diferenca(AbrirERetratar(estados.PastaDepois, operacao.Mascaras), linhas).toStdString();
            return;
        }
    } catch (const std::exception& erro) {
        ADD_FAILURE() << onde.toStdString() << ": " << erro.what();
        return;
    }
    if (operacao.Verificar) {
        const QString falha = operacao.Verificar(pasta, estado != 0);
        EXPECT_TRUE(falha.isEmpty()) << onde.toStdString() << ": " << falha.toStdString();
    }
}

}  // namespace

TBalanco Matar(const QString& antes, const TOperacao& operacao)
{
    TBalanco balanco;
    const QString raiz = QFileInfo(antes).absolutePath() + QLatin1Char('/') + QFileInfo(antes).fileName();
    const QString trabalho = raiz + QStringLiteral(".morte");
    const QString cli = QStringLiteral(RUVO_TOOLS_DIR "/ruvo-cli");

    TEstados estados;
    estados.PastaAntes = antes;
    estados.PastaDepois = raiz + QStringLiteral(".depois");
    estados.AntesResumo = AbrirERetratar(antes, operacao.Mascaras, TRetrato::Resumo);
    if (operacao.Verificar) {
        const QString falha = operacao.Verificar(antes, false);
        EXPECT_TRUE(falha.isEmpty()) << operacao.Nome.toStdString() << ", antes: " << falha.toStdString();
    }

    // One whole run: the state after, and how long a run takes.
    CopiarPasta(antes, trabalho);
    QElapsedTimer relogio;
    relogio.start();
    const TSaida inteira = Rodar(trabalho, QStringLiteral("ruvo-cli"), operacao.Argumentos(trabalho));
    balanco.DuracaoMs = relogio.elapsed();
    if (inteira.Codigo != operacao.Saida) {
        ADD_FAILURE() << operacao.Nome.toStdString() << ": a execução inteira falhou (" << inteira.Codigo << ")\n"
                      << inteira.Texto.toStdString();
        return balanco;
    }
    CopiarPasta(trabalho, estados.PastaDepois);
    estados.DepoisResumo = AbrirERetratar(trabalho, operacao.Mascaras, TRetrato::Resumo);
    EXPECT_NE(estados.DepoisResumo, estados.AntesResumo) << operacao.Nome.toStdString() << ": a operação não mudou nada";
    if (operacao.Verificar) {
        const QString falha = operacao.Verificar(trabalho, true);
        EXPECT_TRUE(falha.isEmpty()) << operacao.Nome.toStdString() << ", depois: " << falha.toStdString();
    }

    // Each operation draws from its own sequence, so that one of them can be
    // replayed alone with the program's seed.
    QRandomGenerator sorteio(Semente() + qChecksum(operacao.Nome.toUtf8()));
    const int alvo = Tentativas();
    for (int tentativa = 0; balanco.Mortes < alvo && tentativa < 3 * alvo; ++tentativa) {
        const int momento = static_cast<int>(sorteio.bounded(qMax<qint64>(balanco.DuracaoMs, 1)));
        CopiarPasta(antes, trabalho);
        QProcess processo;
        Preparar(processo, trabalho);
        QElapsedTimer duracao;
        duracao.start();
        processo.start(cli, operacao.Argumentos(trabalho));
        if (!processo.waitForStarted()) {
            ADD_FAILURE() << "ruvo-cli não iniciou";
            break;
        }
        const bool terminou = processo.waitForFinished(momento);
        // The machine got faster than when the whole run was timed: the
        // moments are drawn over this run's length from now on.
        if (terminou)
            balanco.DuracaoMs = duracao.elapsed();
        if (!terminou) {
            processo.kill();  // SIGKILL
            processo.waitForFinished();
        }
        const QString onde = QStringLiteral("%1, semente %2, tentativa %3, %4 aos %5 ms")
                                 .arg(operacao.Nome)
                                 .arg(Semente())
                                 .arg(tentativa + 1)
                                 .arg(terminou ? QStringLiteral("terminou antes de morrer") : QStringLiteral("morta"))
                                 .arg(momento);
        if (terminou) {
            EXPECT_EQ(processo.exitCode(), operacao.Saida) << onde.toStdString() << "\n" << processo.readAll().toStdString();
        }
        int estado = -1;
        Julgar(trabalho, operacao, estados, onde, estado);
        if (terminou) {
            EXPECT_EQ(estado, 1) << onde.toStdString();
            ++balanco.Inteiras;
            continue;
        }
        ++balanco.Mortes;
        if (estado == 0)
            ++balanco.Antes;
        else if (estado == 1)
            ++balanco.Depois;
        else if (estado == 2)
            ++balanco.Parciais;
        if (::testing::Test::HasFailure())
            break;  // the first broken state is the one to look at
    }
    if (!operacao.MorrerAoSurgir.isEmpty() && !::testing::Test::HasFailure()) {
        // The moment that matters most, which a uniform draw seldom hits.
        CopiarPasta(antes, trabalho);
        const QString sinal = trabalho + QLatin1Char('/') + operacao.MorrerAoSurgir;
        QProcess processo;
        Preparar(processo, trabalho);
        processo.start(cli, operacao.Argumentos(trabalho));
        bool surgiu = false;
        while (!surgiu && !processo.waitForFinished(1))
            surgiu = QFileInfo::exists(sinal);
        processo.kill();
        processo.waitForFinished();
        const QString onde = QStringLiteral("%1, morta quando surgiu %2").arg(operacao.Nome, operacao.MorrerAoSurgir);
        EXPECT_TRUE(surgiu) << onde.toStdString() << ": terminou antes";
        int estado = -1;
        Julgar(trabalho, operacao, estados, onde, estado);
        std::printf("%s: morta quando surgiu %s, deixou o estado %s\n", qPrintable(operacao.Nome),
                    qPrintable(operacao.MorrerAoSurgir),
                    estado == 0 ? "anterior" : estado == 1 ? "posterior" : "inválido");
    }
    QDir(trabalho).removeRecursively();
    QDir(estados.PastaDepois).removeRecursively();
    std::printf("%s: execução inteira %lld ms; %d mortes (%d como antes, %d como depois, %d em lotes completados "
                "depois), %d terminadas antes\n",
                qPrintable(operacao.Nome), static_cast<long long>(balanco.DuracaoMs), balanco.Mortes, balanco.Antes,
                balanco.Depois, balanco.Parciais, balanco.Inteiras);
    std::fflush(stdout);
    EXPECT_EQ(balanco.Mortes, alvo) << operacao.Nome.toStdString() << ": poucas execuções morreram antes do fim";
    return balanco;
}

}  // namespace Mortes
