#include "unFBUtils.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

#include "unErros.h"

namespace {

QString NovoNomeConexao()
{
    static QAtomicInt contador;
    return QStringLiteral("ruvo_%1").arg(contador.fetchAndAddRelaxed(1));
}

QString TextoErro(const QSqlError& erro)
{
    QString texto = erro.databaseText().trimmed();
    const QString driver = erro.driverText().trimmed();
    if (texto.isEmpty())
        return driver;
    if (!driver.isEmpty() && !texto.contains(driver))
        texto = driver + QStringLiteral(": ") + texto;
    return texto;
}

QString HoraLonga(const QDateTime& momento)
{
    return momento.toString(QStringLiteral("hh:mm:ss"));
}

}  // namespace

TIbxUtils::TIbxUtils() : m_nomeConexao(NovoNomeConexao())
{
    m_banco = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_nomeConexao);
}

TIbxUtils::~TIbxUtils()
{
    if (m_banco.isOpen()) {
        if (m_emTransacao)
            m_banco.rollback();
        m_banco.close();
    }
    m_banco = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_nomeConexao);
}

void TIbxUtils::SetConnectionParams()
{
    m_banco.setDatabaseName(DatabasePath);
    m_banco.setUserName(Account);
    m_banco.setPassword(Password);
    // The database is WIN1252; the connection speaks UTF-8 so QString round-trips.
    m_banco.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
}

void TIbxUtils::Connect()
{
    m_conectado = false;
    SetConnectionParams();
    if (!m_banco.open()) {
        m_ultimoErro = TextoErro(m_banco.lastError());
        throw EBancoDados(m_ultimoErro);
    }
    m_conectado = true;
}

void TIbxUtils::Disconnect()
{
    if (m_emTransacao)
        Rollback();
    m_banco.close();
    m_conectado = false;
}

void TIbxUtils::StartTransaction()
{
    if (!m_banco.transaction()) {
        m_ultimoErro = TextoErro(m_banco.lastError());
        throw EBancoDados(m_ultimoErro);
    }
    m_emTransacao = true;
}

void TIbxUtils::Commit()
{
    const bool ok = m_banco.commit();
    m_emTransacao = false;
    if (!ok) {
        m_ultimoErro = TextoErro(m_banco.lastError());
        throw EBancoDados(m_ultimoErro);
    }
}

void TIbxUtils::Rollback()
{
    const bool ok = m_banco.rollback();
    m_emTransacao = false;
    if (!ok) {
        m_ultimoErro = TextoErro(m_banco.lastError());
        throw EBancoDados(m_ultimoErro);
    }
}

void TIbxUtils::Falhar(const QString& sql, const QString& mensagem)
{
    m_ultimoErro = mensagem;
    if (m_logSql)
        WriteLog(sql, mensagem, true);
    throw EBancoDados(mensagem);
}

std::unique_ptr<TResultSet> TIbxUtils::OpenQuery(const QString& sql)
{
    const bool iniciou = !m_emTransacao;
    const QDateTime inicio = QDateTime::currentDateTime();
    QString erro;
    std::unique_ptr<TResultSet> resultado;
    try {
        if (iniciou)
            StartTransaction();
        QSqlQuery consulta(m_banco);
        consulta.setForwardOnly(true);
        if (!consulta.exec(sql)) {
            erro = TextoErro(consulta.lastError());
        } else {
            const QSqlRecord registro = consulta.record();
            QStringList colunas;
            for (int i = 0; i < registro.count(); ++i)
                colunas << registro.fieldName(i);
            QList<QVector<QVariant>> linhas;
            while (consulta.next()) {
                QVector<QVariant> linha(registro.count());
                for (int i = 0; i < registro.count(); ++i)
                    linha[i] = consulta.value(i);
                linhas.append(std::move(linha));
            }
            if (consulta.lastError().isValid())
                erro = TextoErro(consulta.lastError());
            else
                resultado = std::make_unique<TResultSet>(colunas, std::move(linhas));
        }
        consulta.finish();
    } catch (const EBancoDados& e) {
        erro = e.Mensagem();
    }
    if (!erro.isEmpty()) {
        if (iniciou && m_emTransacao) {
            try { Rollback(); } catch (const EBancoDados&) {}
        }
        Falhar(sql, erro);
    }
    const QDateTime fim = QDateTime::currentDateTime();
    if (m_logSql) {
        const QTime diferenca = QTime(0, 0).addMSecs(static_cast<int>(inicio.msecsTo(fim)));
        WriteLog(sql + QLatin1Char('\r') + QStringLiteral("Tempo ") + HoraLonga(inicio)
                 + QStringLiteral(" a ") + HoraLonga(fim) + QStringLiteral(" Diferença ")
                 + diferenca.toString(QStringLiteral("hh:mm:ss")));
    }
    if (iniciou)
        Commit();
    return resultado;
}

void TIbxUtils::ExecSQL(const QString& sql)
{
    const bool iniciou = !m_emTransacao;
    QString erro;
    try {
        if (iniciou)
            StartTransaction();
        QSqlQuery comando(m_banco);
        if (!comando.exec(sql))
            erro = TextoErro(comando.lastError());
        comando.finish();
    } catch (const EBancoDados& e) {
        erro = e.Mensagem();
    }
    if (!erro.isEmpty()) {
        if (iniciou && m_emTransacao) {
            try { Rollback(); } catch (const EBancoDados&) {}
        }
        Falhar(sql, erro);
    }
    if (m_logSql)
        WriteLog(sql);
    if (iniciou)
        Commit();
}
