#include "Hospedeiro.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <stdexcept>

#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "RetratoBackup.h"
#include "base/unPastaDados.h"
#include "base/unSistema.h"
#include "persistence/unFBUtils.h"
#include "standin/unComponenteLocal.h"

namespace Hospedeiro {

namespace {

void Copiar(const QString& origem, const QString& destino)
{
    QDirIterator it(origem, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        const QString alvo = destino + arquivo.mid(origem.size());
        QDir().mkpath(QFileInfo(alvo).absolutePath());
        if (!QFile::copy(arquivo, alvo))
            throw std::runtime_error("cópia de " + arquivo.toStdString());
    }
}

}  // namespace

QString Banco(const QString& pasta)
{
    return pasta + QStringLiteral("/DALK/BD/RUVO.FDB");
}

QString Caixa(const QString& pasta)
{
    return pasta + QStringLiteral("/NUX");
}

void Criar(const QString& pasta, const std::function<void(BancoTeste&)>& preparar)
{
    BancoTeste banco;
    preparar(banco);
    banco.Desconectar();
    QDir(pasta).removeRecursively();
    Copiar(QDir(banco.PastaHost()).absolutePath(), pasta);
    QDir(pasta).mkpath(QStringLiteral("NUX"));
    TComponenteLocal(Caixa(pasta)).DefinirCertificado(Movimento::Certificado);
}

QString PastaTemporariaDasFerramentas()
{
    // The tools of a build tree use the data folder of the host one folder up.
    return PastaDados::Escolher(QDir::cleanPath(QStringLiteral(RUVO_TOOLS_DIR "/..")) + QLatin1Char('/'))
           + QStringLiteral("DALK/TEMP/");
}

TExecucao::TExecucao(const QString& ferramenta, const QStringList& argumentos)
    : m_processo(std::make_unique<QProcess>())
{
    m_processo->start(QStringLiteral(RUVO_TOOLS_DIR "/") + ferramenta, argumentos);
    m_processo->waitForStarted();
}

TExecucao::~TExecucao()
{
    if (m_processo->state() != QProcess::NotRunning) {
        m_processo->kill();
        m_processo->waitForFinished();
    }
}

TSaida TExecucao::Terminar(int milissegundos)
{
    TSaida s;
    const bool terminou = m_processo->waitForFinished(milissegundos);
    s.Codigo = terminou && m_processo->exitStatus() == QProcess::NormalExit ? m_processo->exitCode() : -1;
    s.Saida = QString::fromUtf8(m_processo->readAllStandardOutput());
    s.Erros = QString::fromUtf8(m_processo->readAllStandardError());
    return s;
}

TSaida Rodar(const QString& ferramenta, const QStringList& argumentos)
{
    return TExecucao(ferramenta, argumentos).Terminar();
}

namespace {

std::unique_ptr<TIbxUtils> Conectar(const QString& banco)
{
    auto conexao = std::make_unique<TIbxUtils>();
    conexao->DatabasePath = banco;
    conexao->Account = QString::fromLatin1(ContaBanco);
    conexao->Password = QString::fromLatin1(SenhaBanco);
    conexao->Connect();
    return conexao;
}

}  // namespace

QStringList Retrato(const QString& banco, bool semAchados)
{
    auto conexao = Conectar(banco);
    QStringList retrato = RetratoBackup::Tabelas(*conexao);
    conexao->Disconnect();
    if (semAchados)
        retrato.removeIf([](const QString& linha) { return linha.startsWith(QLatin1String("SFGTBG18_INCONSISTENCIA_ARQUIVO")); });
    return retrato;
}

void Executar(const QString& banco, const QString& sql)
{
    auto conexao = Conectar(banco);
    conexao->ExecSQL(sql);
    conexao->Disconnect();
}

QString Consultar(const QString& banco, const QString& sql)
{
    auto conexao = Conectar(banco);
    auto dados = conexao->OpenQuery(sql);
    const QString valor = dados->IsEmpty() ? QString() : dados->Field(0).AsString().trimmed();
    conexao->Disconnect();
    return valor;
}

}  // namespace Hospedeiro
