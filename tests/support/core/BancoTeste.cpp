#include "BancoTeste.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "base/unSistema.h"
#include "persistence/unAcessoBanco.h"
#include "persistence/unTravaOperacao.h"

BancoTeste::BancoTeste() : BancoTeste(QString()) {}

BancoTeste::BancoTeste(const QString& caminho) : m_caminho(caminho)
{
    if (!m_pasta.isValid())
        throw std::runtime_error("temporary folder");
    QDir(m_pasta.path()).mkpath(QStringLiteral("DALK/BD"));
    QDir(m_pasta.path()).mkpath(QStringLiteral("DALK/TEMP"));
    if (m_caminho.isEmpty()) {
        // Against a server the template is the database the server created itself.
        QString modelo = qEnvironmentVariable("RUVO_TESTE_MODELO");
        if (modelo.isEmpty())
            modelo = QStringLiteral(RUVO_TEMPLATE_DB);
        if (!QFile::copy(modelo, CaminhoBanco()))
            throw std::runtime_error("cannot copy the template database");
        QFile::setPermissions(CaminhoBanco(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    m_conexao = NovaConexao();
    m_auxiliar = NovaConexao();
    m_anterior = Sistema::Conexao;
    m_auxiliarAnterior = Sistema::ConexaoAuxiliar;
    Sistema::ConexaoAuxiliar = m_auxiliar.get();
    m_pastaHostAnterior = Sistema::PastaHost;
    Sistema::Conexao = m_conexao.get();
    Sistema::PastaHost = PastaHost();
}

BancoTeste::~BancoTeste()
{
    Sistema::Conexao = m_anterior;
    Sistema::ConexaoAuxiliar = m_auxiliarAnterior;
    if (m_auxiliar && m_auxiliar->Connected())
        m_auxiliar->Disconnect();
    Sistema::PastaHost = m_pastaHostAnterior;
    if (m_conexao && m_conexao->Connected())
        m_conexao->Disconnect();
}

void BancoTeste::Desconectar()
{
    if (m_auxiliar && m_auxiliar->Connected())
        m_auxiliar->Disconnect();
    if (m_conexao && m_conexao->Connected())
        m_conexao->Disconnect();
}

QString BancoTeste::PastaHost() const
{
    return m_pasta.path() + QLatin1Char('/');
}

QString BancoTeste::CaminhoBanco() const
{
    if (!m_caminho.isEmpty())
        return m_caminho;
    return m_pasta.path() + QStringLiteral("/DALK/BD/RUVO.FDB");
}

QString BancoTeste::Servidor()
{
    return qEnvironmentVariable("RUVO_TESTE_SERVIDOR");
}

QString BancoTeste::CaminhoConexao() const
{
    const QString servidor = m_caminho.isEmpty() ? Servidor() : QString();
    return servidor.isEmpty() ? CaminhoBanco() : servidor + QLatin1Char(':') + CaminhoBanco();
}

QString BancoTeste::Conta()
{
    return Servidor().isEmpty() ? QString::fromLatin1(ContaBanco) : qEnvironmentVariable("ISC_USER");
}

std::unique_ptr<TIbxUtils> BancoTeste::ConexaoDono() const
{
    auto dono = std::make_unique<TIbxUtils>();
    dono->DatabasePath = CaminhoConexao();
    dono->Account = QStringLiteral("SYSDBA");
    // Embedded, the engine checks no password; the private server's own was
    // drawn for its run.
    dono->Password = qEnvironmentVariable("RUVO_TESTE_SENHA_DONO");
    dono->PastaLog = PastaHost();
    dono->Connect();
    return dono;
}

std::unique_ptr<TIbxUtils> BancoTeste::NovaConexao() const
{
    auto conexao = std::make_unique<TIbxUtils>();
    conexao->DatabasePath = CaminhoConexao();
    conexao->PastaLog = PastaHost();
    // As a desk signs in: on the server, the office's account of the run
    // (ISC_USER and ISC_PASSWORD).
    AcessoBanco::Conectar(*conexao, CaminhoBanco(), false);
    return conexao;
}

QString BancoTeste::Texto(const QString& sql)
{
    auto dados = m_conexao->OpenQuery(sql);
    return dados->IsEmpty() ? QString() : dados->Field(0).AsString();
}

qint64 BancoTeste::Numero(const QString& sql)
{
    auto dados = m_conexao->OpenQuery(sql);
    return dados->IsEmpty() ? 0 : dados->Field(0).AsInt64();
}

void BancoTeste::Exec(const QString& sql)
{
    m_conexao->ExecSQL(sql);
}

void BancoTeste::ProvocarFalha(const QString& tabela, const QString& momento)
{
    auto dono = ConexaoDono();
    dono->ExecSQL(QStringLiteral("CREATE EXCEPTION E_TESTE_FALHA 'falha provocada'"));
    dono->ExecSQL(QStringLiteral("CREATE TRIGGER T_TESTE_FALHA FOR %1 BEFORE %2 AS BEGIN EXCEPTION E_TESTE_FALHA; END")
                      .arg(tabela, momento));
    dono->Disconnect();
    m_conexao->Disconnect();
    m_conexao->Connect();
}

void BancoTeste::Liberar()
{
    m_auxiliar->Disconnect();
    m_conexao->Disconnect();
}

void BancoTeste::Retomar()
{
    m_conexao->Connect();
    m_auxiliar->Connect();
}

OutraEstacao::OutraEstacao(const BancoTeste& banco) : m_conexao(banco.NovaConexao()), m_auxiliar(banco.NovaConexao()) {}

bool OutraEstacao::PodeOperar()
{
    TTravaOperacao trava(m_auxiliar.get());
    return trava.Tentar(OperacaoAberturaMovimento);
}
