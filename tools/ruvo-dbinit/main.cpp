// ruvo-dbinit PATH [--scripts DIR]
// ruvo-dbinit --version
// Creates a new database file from schema.sql, reference.sql and messages.sql
// through the Firebird client API; refuses to overwrite an existing file. The
// scripts are the installed ones (the share folder of the package) or, in a
// build tree, the sources'; the database gets the program's version and date.
//
// The file is built under a temporary name beside the target
// (PATH.criando) and only takes the target's name once every script has run
// and the file is on disk: however the tool is stopped, PATH is either absent
// or complete. A lock file (PATH.lock) keeps two creations of the same target
// apart; what a stopped run left behind is cleared by the next one.
//
// A path on a server ("host:/path/RUVO.FDB") cannot be renamed from here: it
// is built in place and dropped again when a script fails; if the tool is
// stopped half way, the application refuses the incomplete database and the
// server's administrator drops it.
//
// ruvo-dbinit HOST:PATH --conta NOME
// On a server the database belongs to the administrator who runs the tool
// (ISC_USER / ISC_PASSWORD), and the office's own account gets only what the
// program uses: SELECT, INSERT, UPDATE and DELETE on every table and USAGE of
// every generator; no definition of anything. The embedded file's grants to
// the system's account are not made there. The grants made are printed.

#include <fcntl.h>
#include <ibase.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ScriptSql.h"
#include "base/unArquivoPrivado.h"
#include "base/unPastaDados.h"
#include "unPrograma.h"

namespace {

struct Falha {
    QString mensagem;
};

QString TextoStatus(const ISC_STATUS* status)
{
    QString texto;
    char buffer[1024];
    const ISC_STATUS* vetor = status;
    while (fb_interpret(buffer, sizeof buffer, &vetor)) {
        if (!texto.isEmpty())
            texto += QLatin1Char(' ');
        texto += QString::fromLocal8Bit(buffer);
    }
    return texto;
}

void Verificar(const ISC_STATUS* status, const QString& contexto)
{
    if (status[0] == 1 && status[1] != 0)
        throw Falha{contexto + QStringLiteral(": ") + TextoStatus(status)};
}

class Banco {
public:
    explicit Banco(const QString& caminho) : m_caminho(caminho.toLocal8Bit()) {}
    ~Banco()
    {
        ISC_STATUS_ARRAY status;
        if (m_transacao)
            isc_rollback_transaction(status, &m_transacao);
        if (m_banco)
            isc_detach_database(status, &m_banco);
    }

    void Criar()
    {
        ISC_STATUS_ARRAY status;
        // The path is a quoted literal of the statement: a folder named
        // "D'Ávila" must not end it. (The tool has no business library, so
        // the quotes are doubled here.)
        QByteArray caminho = m_caminho;
        caminho.replace('\'', "''");
        const std::string sql = "CREATE DATABASE '" + caminho.toStdString()
            + "' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252";
        isc_dsql_execute_immediate(status, &m_banco, &m_transacao, 0, sql.c_str(), SQL_DIALECT_V6, nullptr);
        Verificar(status, QStringLiteral("CREATE DATABASE"));
        isc_detach_database(status, &m_banco);
        Verificar(status, QStringLiteral("detach"));
        m_banco = 0;
    }

    // Synchronous writes change the file's own setting: off while the scripts
    // run (the file is synced once at the end), on for the finished database.
    void Conectar(bool gravacaoForcada)
    {
        // The scripts are UTF-8; the engine stores WIN1252.
        std::string dpb;
        dpb += char(isc_dpb_version1);
        auto acrescentar = [&dpb](char item, const std::string& valor) {
            dpb += item;
            dpb += char(valor.size());
            dpb += valor;
        };
        acrescentar(isc_dpb_user_name, "SYSDBA");
        acrescentar(isc_dpb_lc_ctype, "UTF8");
        acrescentar(isc_dpb_force_write, std::string(1, gravacaoForcada ? '\1' : '\0'));
        ISC_STATUS_ARRAY status;
        isc_attach_database(status, 0, m_caminho.constData(), &m_banco, short(dpb.size()), dpb.data());
        Verificar(status, QStringLiteral("attach"));
    }

    // Removes the database being built (a server path that failed half way).
    void Descartar()
    {
        ISC_STATUS_ARRAY status;
        if (m_transacao)
            isc_rollback_transaction(status, &m_transacao);
        m_transacao = 0;
        if (m_banco)
            isc_drop_database(status, &m_banco);
        m_banco = 0;
    }

    void Desconectar()
    {
        Confirmar();
        ISC_STATUS_ARRAY status;
        isc_detach_database(status, &m_banco);
        Verificar(status, QStringLiteral("detach"));
        m_banco = 0;
    }

    void Executar(const QString& comando)
    {
        ISC_STATUS_ARRAY status;
        if (!m_transacao) {
            isc_start_transaction(status, &m_transacao, 1, &m_banco, 0, nullptr);
            Verificar(status, QStringLiteral("start transaction"));
        }
        const QByteArray texto = comando.toUtf8();
        isc_dsql_execute_immediate(status, &m_banco, &m_transacao, 0, texto.constData(), SQL_DIALECT_V6, nullptr);
        Verificar(status, comando.left(200));
    }

    // The text of the one column of every row of `consulta`.
    QStringList Textos(const char* consulta)
    {
        ISC_STATUS_ARRAY status;
        if (!m_transacao) {
            isc_start_transaction(status, &m_transacao, 1, &m_banco, 0, nullptr);
            Verificar(status, QStringLiteral("start transaction"));
        }
        isc_stmt_handle comando = 0;
        isc_dsql_allocate_statement(status, &m_banco, &comando);
        Verificar(status, QStringLiteral("allocate statement"));
        std::vector<char> area(XSQLDA_LENGTH(1));
        auto* saida = reinterpret_cast<XSQLDA*>(area.data());
        saida->version = SQLDA_VERSION1;
        saida->sqln = 1;
        QStringList textos;
        try {
            isc_dsql_prepare(status, &m_transacao, &comando, 0, consulta, SQL_DIALECT_V6, saida);
            Verificar(status, QString::fromLatin1(consulta));
            XSQLVAR& coluna = saida->sqlvar[0];
            if (saida->sqld != 1 || (coluna.sqltype & ~1) != SQL_VARYING)
                throw Falha{QStringLiteral("consulta de nomes inesperada: ") + QString::fromLatin1(consulta)};
            std::vector<char> valor(std::size_t(coluna.sqllen) + sizeof(short));
            short nulo = 0;
            coluna.sqldata = valor.data();
            coluna.sqlind = &nulo;
            isc_dsql_execute(status, &m_transacao, &comando, SQL_DIALECT_V6, nullptr);
            Verificar(status, QString::fromLatin1(consulta));
            while (isc_dsql_fetch(status, &comando, SQL_DIALECT_V6, saida) == 0) {
                if (nulo)
                    continue;
                short tamanho = 0;
                std::memcpy(&tamanho, valor.data(), sizeof tamanho);
                textos << QString::fromUtf8(valor.data() + sizeof(short), tamanho).trimmed();
            }
            Verificar(status, QString::fromLatin1(consulta));
        } catch (const Falha&) {
            isc_dsql_free_statement(status, &comando, DSQL_drop);
            throw;
        }
        isc_dsql_free_statement(status, &comando, DSQL_drop);
        return textos;
    }

    void Confirmar()
    {
        if (!m_transacao)
            return;
        ISC_STATUS_ARRAY status;
        isc_commit_transaction(status, &m_transacao);
        Verificar(status, QStringLiteral("commit"));
        m_transacao = 0;
    }

private:
    QByteArray m_caminho;
    isc_db_handle m_banco = 0;
    isc_tr_handle m_transacao = 0;
};

bool EhDefinicao(const QString& comando)
{
    static const QRegularExpression ddl(QStringLiteral("^(CREATE|ALTER|DROP|GRANT|RECREATE|COMMENT)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    return ddl.match(comando).hasMatch();
}

// The embedded file's grants to the system's own account, which a server's
// database never gets.
bool ConcessaoContaSistema(const QString& comando)
{
    static const QRegularExpression concessao(QStringLiteral("^GRANT\\b.*\\bTO\\s+DALK_USER2004\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption
                                                  | QRegularExpression::DotMatchesEverythingOption);
    return concessao.match(comando).hasMatch();
}

void ExecutarScript(Banco& banco, const QString& arquivo, bool servidor)
{
    QFile entrada(arquivo);
    if (!entrada.open(QIODevice::ReadOnly))
        throw Falha{QStringLiteral("não foi possível ler ") + arquivo};
    const QString texto = QString::fromUtf8(entrada.readAll())
                              .replace(QStringLiteral("@VERSAO_PROGRAMA@"), QLatin1String(VersaoPrograma))
                              .replace(QStringLiteral("@DATA_VERSAO_PROGRAMA@"), QLatin1String(DataVersaoPrograma));
    const QStringList comandos = DividirScript(texto);
    for (const QString& comando : comandos) {
        if (comando.compare(QStringLiteral("COMMIT"), Qt::CaseInsensitive) == 0) {
            banco.Confirmar();
            continue;
        }
        if (servidor && ConcessaoContaSistema(comando))
            continue;
        // Definitions are committed one by one so later statements see them;
        // rows go in one transaction per run of inserts.
        if (EhDefinicao(comando)) {
            banco.Confirmar();
            banco.Executar(comando);
            banco.Confirmar();
        } else {
            banco.Executar(comando);
        }
    }
    banco.Confirmar();
}

// Every byte of the file on disk before it gets its final name.
void Sincronizar(const QString& caminho, bool pasta)
{
    const int descritor = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | (pasta ? O_DIRECTORY : 0));
    if (descritor < 0)
        throw Falha{QStringLiteral("não foi possível abrir %1: %2").arg(caminho, QString::fromLocal8Bit(std::strerror(errno)))};
    const int resultado = ::fsync(descritor);
    const int erro = errno;
    ::close(descritor);
    if (resultado != 0)
        throw Falha{QStringLiteral("não foi possível gravar %1 no disco: %2").arg(caminho, QString::fromLocal8Bit(std::strerror(erro)))};
}

// Gives the finished file its final name in one step, never over an existing
// file: a second name first (atomic, refused when the target exists), then the
// temporary one dropped.
void Publicar(const QString& temporario, const QString& destino)
{
    const QByteArray de = QFile::encodeName(temporario);
    const QByteArray para = QFile::encodeName(destino);
    if (::link(de.constData(), para.constData()) != 0) {
        if (errno == EEXIST)
            throw Falha{destino + QStringLiteral(" passou a existir durante a criação; nada foi alterado")};
        // A file system without hard links: the lock held and the check made
        // before make a plain rename safe.
        if (::rename(de.constData(), para.constData()) != 0)
            throw Falha{QStringLiteral("não foi possível renomear %1: %2").arg(temporario, QString::fromLocal8Bit(std::strerror(errno)))};
    } else {
        ::unlink(de.constData());
    }
    Sincronizar(QFileInfo(destino).absolutePath(), true);
}

void ExecutarScripts(Banco& banco, const QString& pastaScripts, bool servidor)
{
    for (const char* nome : {"schema.sql", "reference.sql", "messages.sql"})
        ExecutarScript(banco, QDir(pastaScripts).filePath(QString::fromLatin1(nome)), servidor);
}

// What the program does with the database, and nothing more, for the
// office's account; read from the catalogue, so no table is forgotten.
QStringList ConcessoesConta(Banco& banco, const QString& conta)
{
    QStringList concessoes;
    for (const QString& tabela : banco.Textos("SELECT CAST(TRIM(RDB$RELATION_NAME) AS VARCHAR(63)) FROM RDB$RELATIONS "
                                              "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL "
                                              "ORDER BY 1"))
        concessoes << QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON %1 TO %2").arg(tabela, conta);
    for (const QString& gerador : banco.Textos("SELECT CAST(TRIM(RDB$GENERATOR_NAME) AS VARCHAR(63)) "
                                               "FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                                               "ORDER BY 1"))
        concessoes << QStringLiteral("GRANT USAGE ON GENERATOR %1 TO %2").arg(gerador, conta);
    return concessoes;
}

void ConcederConta(Banco& banco, const QString& conta)
{
    const QStringList concessoes = ConcessoesConta(banco, conta);
    banco.Confirmar();
    for (const QString& concessao : concessoes)
        banco.Executar(concessao);
    banco.Confirmar();
    std::printf("Concedido à conta %s:\n", qUtf8Printable(conta));
    for (const QString& concessao : concessoes)
        std::printf("  %s;\n", qUtf8Printable(concessao));
}

// The office's account goes into statements as a plain identifier; the
// administrator and the system's own account are not the office's.
QString ContaInvalida(const QString& conta)
{
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,30}$"));
    if (!identificador.match(conta).hasMatch())
        return QStringLiteral("a conta deve ser um nome de letras, dígitos e _ (até 31), começando por letra: ")
               + conta;
    if (conta.compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) == 0
        || conta.compare(QStringLiteral("DALK_USER2004"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("a conta do escritório deve ser uma conta própria do escritório, não ") + conta;
    return QString();
}

void Construir(const QString& temporario, const QString& pastaScripts)
{
    Banco banco(temporario);
    banco.Criar();
    banco.Conectar(false);
    ExecutarScripts(banco, pastaScripts, false);
    banco.Confirmar();
    // The finished file writes synchronously from its next attachment on.
    Banco definitivo(temporario);
    definitivo.Conectar(true);
    definitivo.Desconectar();
    banco.Desconectar();
    Sincronizar(temporario, false);
}

// "host:/path/RUVO.FDB": the server creates it and refuses an existing file.
bool CaminhoServidor(const QString& caminho)
{
    return caminho.contains(QLatin1Char(':')) && !QFileInfo(caminho).isAbsolute();
}

int CriarNoServidor(const QString& caminho, const QString& pastaScripts, const QString& conta)
{
    Banco banco(caminho);
    try {
        banco.Criar();
        banco.Conectar(false);
        try {
            ExecutarScripts(banco, pastaScripts, true);
            ConcederConta(banco, conta);
        } catch (const Falha&) {
            banco.Descartar();
            throw;
        }
        banco.Desconectar();
        // As in the embedded build: synchronous writes from now on.
        Banco definitivo(caminho);
        definitivo.Conectar(true);
        definitivo.Desconectar();
    } catch (const Falha& falha) {
        std::fprintf(stderr, "ruvo-dbinit: %s\n", qUtf8Printable(falha.mensagem));
        return 1;
    }
    return 0;
}

// The scripts shipped with the program, or the sources' in a build tree.
QString PastaScriptsPadrao()
{
    const QString instalados = PastaDados::ArquivosPrograma(PastaDados::PastaPrograma()) + QStringLiteral("db");
    if (QFileInfo::exists(instalados + QStringLiteral("/schema.sql")))
        return instalados;
    return QStringLiteral(RUVO_DB_DIR);
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList argumentos = app.arguments().mid(1);
    if (argumentos == QStringList{QStringLiteral("--version")}) {
        std::printf("ruvo-dbinit %s\n", VersaoPrograma);
        return 0;
    }
    PastaDados::PrepararTravasMotor();
    QString pastaScripts = PastaScriptsPadrao();
    auto opcao = [&argumentos](const QString& nome, QString& valor) {
        const qsizetype indice = argumentos.indexOf(nome);
        if (indice < 0 || indice + 1 >= argumentos.size())
            return false;
        valor = argumentos.at(indice + 1);
        argumentos.remove(indice, 2);
        return true;
    };
    opcao(QStringLiteral("--scripts"), pastaScripts);
    QString conta;
    const bool temConta = opcao(QStringLiteral("--conta"), conta);
    if (argumentos.size() != 1) {
        std::fprintf(stderr, "uso: ruvo-dbinit CAMINHO_DO_BANCO [--scripts PASTA]\n"
                             "     ruvo-dbinit SERVIDOR:CAMINHO_DO_BANCO --conta CONTA_DO_ESCRITORIO [--scripts PASTA]\n");
        return 2;
    }
    if (CaminhoServidor(argumentos.first())) {
        if (!temConta) {
            std::fprintf(stderr, "ruvo-dbinit: num servidor, --conta nomeia a conta do escritório que o programa usa\n");
            return 2;
        }
        const QString invalida = ContaInvalida(conta);
        if (!invalida.isEmpty()) {
            std::fprintf(stderr, "ruvo-dbinit: %s\n", qUtf8Printable(invalida));
            return 2;
        }
        return CriarNoServidor(argumentos.first(), pastaScripts, conta);
    }
    if (temConta) {
        std::fprintf(stderr, "ruvo-dbinit: --conta vale só para um banco num servidor; o arquivo local usa a conta do sistema\n");
        return 2;
    }

    const QString caminho = QFileInfo(argumentos.first()).absoluteFilePath();
    auto jaExiste = [&caminho] {
        if (!QFileInfo::exists(caminho) && !QFileInfo(caminho).isSymLink())
            return false;
        std::fprintf(stderr, "ruvo-dbinit: %s já existe; nada foi alterado\n", qUtf8Printable(caminho));
        return true;
    };
    if (jaExiste())
        return 2;
    // The folders it makes hold the register: its owner's only, whatever the
    // umask; a folder that was there (one the user chose) stays as it is.
    if (!Privado::CriarPastasNovas(QFileInfo(caminho).absolutePath())) {
        std::fprintf(stderr, "ruvo-dbinit: não foi possível criar a pasta de %s\n", qUtf8Printable(caminho));
        return 1;
    }

    // A lock left by a stopped run is stale (its process is gone) and taken over.
    QLockFile trava(caminho + QStringLiteral(".lock"));
    trava.setStaleLockTime(0);
    if (!trava.tryLock(0)) {
        std::fprintf(stderr, "ruvo-dbinit: outra criação de %s está em andamento\n", qUtf8Printable(caminho));
        return 2;
    }
    if (jaExiste())
        return 2;

    const QString temporario = caminho + QStringLiteral(".criando");
    QFile::remove(temporario);  // what a stopped run left half built
    try {
        Construir(temporario, pastaScripts);
        // The engine leaves the file open to its group; the register is its owner's only.
        if (!QFile::setPermissions(temporario, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw Falha{QStringLiteral("não foi possível restringir o acesso a ") + temporario};
        Publicar(temporario, caminho);
    } catch (const Falha& falha) {
        std::fprintf(stderr, "ruvo-dbinit: %s\n", qUtf8Printable(falha.mensagem));
        QFile::remove(temporario);
        return 1;
    }
    return 0;
}
