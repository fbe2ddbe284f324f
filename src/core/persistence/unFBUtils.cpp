#include "persistence/unFBUtils.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

#include "base/unContaEscritorio.h"
#include "base/unErros.h"
#include "persistence/unConflitoEdicao.h"
#include "persistence/unMotorEmbutido.h"
#include "persistence/unSqlLiteral.h"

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

// Native type code of a fixed-length CHAR column (without the nullable bit).
constexpr int SqlTipoChar = 452;

QString LarguraDeclarada(QString texto, int largura)
{
    while (texto.size() > largura && texto.back() == QLatin1Char(' '))
        texto.chop(1);
    return texto;
}

// Shapes kept per connection; past this many the cache starts over.
constexpr int LimiteLayouts = 1000;
// Statements kept prepared in one transaction; past this many, the same.
constexpr int LimitePreparados = 200;

// A statement that changes the schema: the cached layouts may no longer hold.
bool AlteraEsquema(const QString& sql)
{
    static const QRegularExpression ddl(QStringLiteral("^\\s*(ALTER|CREATE|DROP|RECREATE)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    return ddl.match(sql).hasMatch();
}

QString HoraLonga(const QDateTime& momento)
{
    return momento.toString(QStringLiteral("hh:mm:ss"));
}

}  // namespace

TIbxUtils::TIbxUtils() : m_nomeConexao(NovoNomeConexao())
{
    // Before the engine reads its configuration at the first connection.
    MotorEmbutido::Preparar();
    m_banco = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_nomeConexao);
}

TIbxUtils::~TIbxUtils()
{
    EsquecerPreparados();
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
    VerificarDono();
    m_conectado = false;
    m_layouts.clear();
    EsquecerPreparados();
    SetConnectionParams();
    if (!m_banco.open()) {
        m_ultimoErro = TextoErro(m_banco.lastError());
        RegistrarFalha(QStringLiteral("CONNECT ") + DatabasePath, m_ultimoErro);
        throw EBancoDados(m_ultimoErro);
    }
    // Names, PIS, CPF and bank accounts never cross the office network in
    // clear: a server that lets an unencrypted wire through is refused.
    if (ContaEscritorio::CaminhoServidor(DatabasePath) && !FioCifrado()) {
        m_banco.close();
        m_ultimoErro = QStringLiteral("O servidor %1 aceitou a conexão sem criptografia; configure "
                                      "WireCrypt = Required no firebird.conf do servidor.")
                           .arg(DatabasePath);
        RegistrarFalha(QStringLiteral("CONNECT ") + DatabasePath, m_ultimoErro);
        throw EBancoDados(m_ultimoErro);
    }
    m_conectado = true;
}

bool TIbxUtils::FioCifrado()
{
    QSqlQuery consulta(m_banco);
    return consulta.exec(QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'WIRE_ENCRYPTED') FROM RDB$DATABASE"))
           && consulta.next() && consulta.value(0).toString().trimmed() == QLatin1String("TRUE");
}

void TIbxUtils::Disconnect()
{
    EsquecerPreparados();
    if (m_emTransacao) {
        try {
            Rollback();
        } catch (const EBancoDados&) {
            // Closing the attachment ends the transaction anyway.
        }
    }
    m_banco.close();
    m_emTransacao = false;
    m_conectado = false;
}

void TIbxUtils::StartTransaction()
{
    VerificarDono();
    if (m_emTransacao) {
        m_ultimoErro = QStringLiteral("Transação já está ativa");
        RegistrarFalha(QStringLiteral("START TRANSACTION"), m_ultimoErro);
        throw EBancoDados(m_ultimoErro);
    }
    EsquecerPreparados();
    if (!m_banco.transaction()) {
        m_ultimoErro = TextoErro(m_banco.lastError());
        RegistrarFalha(QStringLiteral("START TRANSACTION"), m_ultimoErro);
        throw EBancoDados(m_ultimoErro);
    }
    m_emTransacao = true;
}

// The commit runs as a COMMIT statement rather than through the driver: when
// the engine refuses it (a deferred check, such as a primary key added over
// duplicate rows) the transaction stays alive in the engine, and the driver's
// own commit would then forget its handle, leaving a transaction nobody can
// end whose locks block every later statement on the same rows and tables.
// After the statement the driver still holds the handle and can roll back.
void TIbxUtils::Commit()
{
    VerificarDono();
    if (!m_emTransacao) {
        m_ultimoErro = QStringLiteral("Nenhuma transação ativa");
        RegistrarFalha(QStringLiteral("COMMIT"), m_ultimoErro);
        throw EBancoDados(m_ultimoErro);
    }
    EsquecerPreparados();
    QString erro;
    {
        QSqlQuery confirmacao(m_banco);
        if (!confirmacao.exec(QStringLiteral("COMMIT")))
            erro = TextoErro(confirmacao.lastError());
    }
    if (erro.isEmpty()) {
        // Only makes the driver drop the handle the statement has already
        // ended; its "invalid transaction handle" is expected.
        m_banco.commit();
        m_emTransacao = false;
        return;
    }
    // A refused commit cannot be retried: undo the transaction at once.
    m_banco.rollback();
    m_emTransacao = false;
    m_ultimoErro = erro;
    RegistrarFalha(QStringLiteral("COMMIT"), m_ultimoErro);
    throw EBancoDados(m_ultimoErro);
}

void TIbxUtils::Rollback()
{
    // Nothing to undo (for instance after a refused commit): the caller's
    // clean-up must not fail on top of the error it is handling.
    if (!m_emTransacao)
        return;
    VerificarDono();
    EsquecerPreparados();
    const bool ok = m_banco.rollback();
    m_emTransacao = false;
    if (!ok) {
        m_ultimoErro = TextoErro(m_banco.lastError());
        RegistrarFalha(QStringLiteral("ROLLBACK"), m_ultimoErro);
        throw EBancoDados(m_ultimoErro);
    }
}

void TIbxUtils::Falhar(const QString& sql, const QString& mensagem, bool iniciou)
{
    if (iniciou && m_emTransacao) {
        try {
            Rollback();
        } catch (const EBancoDados&) {
        }
    }
    m_ultimoErro = mensagem;
    RegistrarFalha(sql, mensagem);
    if (m_logSql)
        WriteLog(sql, mensagem, true);
    // Another desk holds or changed the row: the screens say so.
    if (ConflitoEdicao::EhConflito(mensagem))
        throw EConflitoEdicao(mensagem);
    throw EBancoDados(mensagem);
}

QString TIbxUtils::FormaConsulta(const QString& sql)
{
    // A value right after a comparison: a number not glued to a name, or a
    // quoted text with its doubled quotes.
    static const QRegularExpression valor(
        QStringLiteral("([=<>]\\s*)(?:'(?:[^']|'')*'|-?\\b\\d+(?:\\.\\d+)?\\b(?![\\w.]))"));
    QString forma = sql;
    forma.replace(valor, QStringLiteral("\\1?"));
    return forma;
}

TIbxUtils::TLayout TIbxUtils::LayoutDe(const QSqlQuery& consulta)
{
    const QSqlRecord registro = consulta.record();
    TLayout layout;
    layout.LarguraFixa.fill(-1, registro.count());
    for (int i = 0; i < registro.count(); ++i) {
        layout.Colunas << registro.fieldName(i);
        // CHAR columns arrive padded to their size in bytes, four per
        // character over the UTF-8 connection; keep the padding of the
        // declared width only.
        if ((registro.field(i).typeID() & ~1) == SqlTipoChar)  // low bit: nullable
            layout.LarguraFixa[i] = registro.field(i).length() / 4;
    }
    return layout;
}

std::unique_ptr<TResultSet> TIbxUtils::Linhas(QSqlQuery& consulta, const TLayout& layout)
{
    const qsizetype quantidade = layout.Colunas.size();
    QList<QVector<QVariant>> linhas;
    while (consulta.next()) {
        QVector<QVariant> linha(quantidade);
        for (qsizetype i = 0; i < quantidade; ++i) {
            linha[i] = consulta.value(static_cast<int>(i));
            if (layout.LarguraFixa[i] >= 0 && !linha[i].isNull())
                linha[i] = LarguraDeclarada(linha[i].toString(), layout.LarguraFixa[i]);
        }
        linhas.append(std::move(linha));
    }
    if (consulta.lastError().isValid())
        throw EBancoDados(TextoErro(consulta.lastError()));
    return std::make_unique<TResultSet>(layout.Colunas, std::move(linhas));
}

std::unique_ptr<TResultSet> TIbxUtils::Ler(const QString& sql)
{
    QSqlQuery consulta(m_banco);
    consulta.setForwardOnly(true);
    if (!consulta.exec(sql))
        throw EBancoDados(TextoErro(consulta.lastError()));
    const QString forma = FormaConsulta(sql);
    auto guardado = m_layouts.constFind(forma);
    if (guardado == m_layouts.constEnd()) {
        if (m_layouts.size() >= LimiteLayouts)
            m_layouts.clear();
        guardado = m_layouts.insert(forma, LayoutDe(consulta));
    }
    return Linhas(consulta, *guardado);
}

TIbxUtils::TPreparado& TIbxUtils::Preparar(const QString& sql, const QVariantList& valores)
{
    auto guardado = m_preparados.constFind(sql);
    if (guardado == m_preparados.constEnd()) {
        auto preparado = std::make_shared<TPreparado>();
        preparado->Comando = QSqlQuery(m_banco);
        preparado->Comando.setForwardOnly(true);
        if (!preparado->Comando.prepare(sql))
            throw EBancoDados(TextoErro(preparado->Comando.lastError()));
        if (m_preparados.size() >= LimitePreparados)
            EsquecerPreparados();
        guardado = m_preparados.insert(sql, std::move(preparado));
    }
    TPreparado& preparado = **guardado;
    for (qsizetype i = 0; i < valores.size(); ++i)
        preparado.Comando.bindValue(static_cast<int>(i), valores.at(i));
    return preparado;
}

std::unique_ptr<TResultSet> TIbxUtils::OpenQuery(const QString& sql)
{
    VerificarDono();
    const bool iniciou = !m_emTransacao;
    try {
        const QDateTime inicio = QDateTime::currentDateTime();
        if (iniciou)
            StartTransaction();
        std::unique_ptr<TResultSet> resultado = Ler(sql);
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
    } catch (const EBancoDados& e) {
        Falhar(sql, e.Mensagem(), iniciou);
    }
}

void TIbxUtils::ExecSQL(const QString& sql)
{
    VerificarDono();
    const bool iniciou = !m_emTransacao;
    try {
        if (iniciou)
            StartTransaction();
        {
            QSqlQuery comando(m_banco);
            if (!comando.exec(sql))
                throw EBancoDados(TextoErro(comando.lastError()));
        }
        if (AlteraEsquema(sql))
            m_layouts.clear();
        if (m_logSql)
            WriteLog(sql);
        if (iniciou)
            Commit();
    } catch (const EBancoDados& e) {
        Falhar(sql, e.Mensagem(), iniciou);
    }
}

void TIbxUtils::ExecPrepared(const QString& sql, const QVariantList& valores)
{
    VerificarDono();
    const bool iniciou = !m_emTransacao;
    try {
        if (iniciou)
            StartTransaction();
        TPreparado& preparado = Preparar(sql, valores);
        if (!preparado.Comando.exec()) {
            const QString erro = TextoErro(preparado.Comando.lastError());
            m_preparados.remove(sql);  // prepared again next time, whatever state the failure left
            throw EBancoDados(erro);
        }
        if (m_logSql)
            WriteLog(Sql::ComValores(sql, valores));
        if (iniciou)
            Commit();
    } catch (const EBancoDados& e) {
        Falhar(Sql::ComValores(sql, valores), e.Mensagem(), iniciou);
    }
}

std::unique_ptr<TResultSet> TIbxUtils::OpenPrepared(const QString& sql, const QVariantList& valores)
{
    VerificarDono();
    const bool iniciou = !m_emTransacao;
    try {
        const QDateTime inicio = QDateTime::currentDateTime();
        if (iniciou)
            StartTransaction();
        TPreparado& preparado = Preparar(sql, valores);
        if (!preparado.Comando.exec()) {
            const QString erro = TextoErro(preparado.Comando.lastError());
            m_preparados.remove(sql);
            throw EBancoDados(erro);
        }
        if (!preparado.Layout)
            preparado.Layout = std::make_unique<TLayout>(LayoutDe(preparado.Comando));
        std::unique_ptr<TResultSet> resultado = Linhas(preparado.Comando, *preparado.Layout);
        preparado.Comando.finish();
        const QDateTime fim = QDateTime::currentDateTime();
        if (m_logSql) {
            const QTime diferenca = QTime(0, 0).addMSecs(static_cast<int>(inicio.msecsTo(fim)));
            WriteLog(Sql::ComValores(sql, valores) + QLatin1Char('\r') + QStringLiteral("Tempo ") + HoraLonga(inicio)
                     + QStringLiteral(" a ") + HoraLonga(fim) + QStringLiteral(" Diferença ")
                     + diferenca.toString(QStringLiteral("hh:mm:ss")));
        }
        if (iniciou)
            Commit();
        return resultado;
    } catch (const EBancoDados& e) {
        Falhar(Sql::ComValores(sql, valores), e.Mensagem(), iniciou);
    }
}
