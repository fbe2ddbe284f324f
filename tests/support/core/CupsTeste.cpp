#include "CupsTeste.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <pwd.h>
#include <unistd.h>

namespace {

const char* const Cupsd = "/usr/sbin/cupsd";
const char* const BackendPdf = "/usr/lib/cups/backend/cups-pdf";
const char* const PpdPdf = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

bool Escrever(const QString& caminho, const QByteArray& conteudo)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::WriteOnly) && arquivo.write(conteudo) == conteudo.size();
}

// Where cups-pdf puts the PDFs of the user running the test.
QString PastaPdfDoUsuario()
{
    const passwd* usuario = ::getpwuid(::getuid());
    return QString::fromLocal8Bit(usuario ? usuario->pw_dir : "/root") + QStringLiteral("/PDF");
}

}  // namespace

CupsTeste::CupsTeste()
{
    m_tinhaServidor = qEnvironmentVariableIsSet("CUPS_SERVER");
    m_servidorAnterior = qgetenv("CUPS_SERVER");
    m_pastaPdfExistia = QFileInfo::exists(PastaPdfDoUsuario());
    m_rodando = Iniciar();
}

CupsTeste::~CupsTeste()
{
    Parar();
    // cups-pdf made the user's PDF folder for the test: it goes when empty.
    if (!m_pastaPdfExistia)
        QDir().rmdir(PastaPdfDoUsuario());
    if (m_tinhaServidor)
        qputenv("CUPS_SERVER", m_servidorAnterior);
    else
        qunsetenv("CUPS_SERVER");
}

QString CupsTeste::Socket() const
{
    return m_pasta.path() + QStringLiteral("/cups.sock");
}

int CupsTeste::Rodar(const QString& programa, const QStringList& argumentos, QString* saida) const
{
    QProcess processo;
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(programa, argumentos);
    if (!processo.waitForFinished(30000))
        return -1;
    if (saida)
        *saida = QString::fromLocal8Bit(processo.readAll());
    return processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
}

bool CupsTeste::Iniciar()
{
    if (!QFileInfo::exists(QLatin1String(Cupsd))) {
        m_motivo = QStringLiteral("cupsd is not installed (Debian's cups)");
        return false;
    }
    if (!m_pasta.isValid() || Socket().toLocal8Bit().size() >= 100) {
        m_motivo = QStringLiteral("no temporary folder for the print service");
        return false;
    }
    const QString raiz = m_pasta.path();
    // The service's filters run as its own account (lp): they must reach the spool.
    QFile::setPermissions(raiz, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                    | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                    | QFileDevice::ExeOther);
    for (const char* sub : {"etc", "etc/ppd", "cache", "state", "spool", "log"})
        QDir(raiz).mkpath(QLatin1String(sub));
    const bool root = ::geteuid() == 0;
    QByteArray cupsd = "LogLevel warn\n"
                       "Listen " + Socket().toLocal8Bit() + "\n"
                       "Browsing Off\nWebInterface No\nDefaultAuthType None\nMaxJobs 0\nPreserveJobHistory Yes\n"
                       "DefaultPaperSize A4\n"
                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    QByteArray arquivos = "ServerRoot " + raiz.toLocal8Bit() + "/etc\n"
                          "CacheDir " + raiz.toLocal8Bit() + "/cache\n"
                          "StateDir " + raiz.toLocal8Bit() + "/state\n"
                          "RequestRoot " + raiz.toLocal8Bit() + "/spool\n"
                          "TempDir " + raiz.toLocal8Bit() + "/spool\n"
                          "ErrorLog " + raiz.toLocal8Bit() + "/log/error_log\n"
                          "AccessLog " + raiz.toLocal8Bit() + "/log/access_log\n"
                          "PageLog " + raiz.toLocal8Bit() + "/log/page_log\n"
                          "FatalErrors none\n";
    if (!root) {
        // Unprivileged: the service runs everything as this user.
        const passwd* usuario = ::getpwuid(::getuid());
        arquivos += "User " + QByteArray(usuario ? usuario->pw_name : "nobody") + "\n";
    }
    // Job numbers from a random start: cups-pdf names its files after them.
    const quint32 inicio = 100000 + QRandomGenerator::global()->bounded(900000000u);
    if (!Escrever(raiz + QStringLiteral("/etc/cupsd.conf"), cupsd)
        || !Escrever(raiz + QStringLiteral("/etc/cups-files.conf"), arquivos)
        || !Escrever(raiz + QStringLiteral("/cache/job.cache"), "NextJobId " + QByteArray::number(inicio) + "\n")) {
        m_motivo = QStringLiteral("the print service's configuration could not be written");
        return false;
    }
    m_cupsd = std::make_unique<QProcess>();
    m_cupsd->setProcessChannelMode(QProcess::MergedChannels);
    m_cupsd->start(QLatin1String(Cupsd), {QStringLiteral("-f"), QStringLiteral("-c"), raiz + QStringLiteral("/etc/cupsd.conf"),
                                          QStringLiteral("-s"), raiz + QStringLiteral("/etc/cups-files.conf")});
    if (!m_cupsd->waitForStarted(10000)) {
        m_motivo = QStringLiteral("cupsd does not start: ") + m_cupsd->errorString();
        return false;
    }
    qputenv("CUPS_SERVER", Socket().toLocal8Bit());
    // Ready once it answers on its socket.
    QElapsedTimer relogio;
    relogio.start();
    QString saida;
    while (Rodar(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &saida) != 0
           || !saida.contains(QStringLiteral("is running"))) {
        if (m_cupsd->state() != QProcess::Running || relogio.elapsed() > 15000) {
            m_motivo = QStringLiteral("cupsd does not run here: ") + QString::fromLocal8Bit(m_cupsd->readAll())
                       + QFile(raiz + QStringLiteral("/log/error_log")).fileName();
            return false;
        }
        QThread::msleep(50);
    }
    if (Rodar(QStringLiteral("lpadmin"), {QStringLiteral("-p"), Impressora(), QStringLiteral("-v"), QStringLiteral("cups-pdf:/"),
                                          QStringLiteral("-P"), QLatin1String(PpdPdf), QStringLiteral("-o"),
                                          QStringLiteral("media-default=iso_a4_210x297mm"), QStringLiteral("-o"),
                                          QStringLiteral("pdftops-renderer-default=pdftocairo"), QStringLiteral("-E")},
              &saida)
        != 0) {
        m_motivo = QStringLiteral("the cups-pdf printer could not be added: ") + saida;
        return true;
    }
    if (!QFileInfo::exists(QLatin1String(BackendPdf)))
        m_motivo = QStringLiteral("cups-pdf is not installed (Debian's printer-driver-cups-pdf)");
    else if (!root)
        m_motivo = QStringLiteral("the cups-pdf backend runs only under a print service started as root");
    return true;
}

void CupsTeste::Parar()
{
    if (m_cupsd && m_cupsd->state() != QProcess::NotRunning) {
        m_cupsd->terminate();
        if (!m_cupsd->waitForFinished(10000)) {
            m_cupsd->kill();
            m_cupsd->waitForFinished(5000);
        }
    }
}

bool CupsTeste::Recusar()
{
    return Rodar(QStringLiteral("cupsreject"), {Impressora()}) == 0;
}

QStringList CupsTeste::Trabalhos() const
{
    QString saida;
    Rodar(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")}, &saida);
    return saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool CupsTeste::PdfDoTrabalho(int trabalho, const QString& destino, QString* erro, int segundos)
{
    const QString nomeTrabalho = Impressora() + QLatin1Char('-') + QString::number(trabalho) + QLatin1Char(' ');
    const QString sufixo = QStringLiteral("job_") + QString::number(trabalho) + QStringLiteral(".pdf");
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < segundos * 1000) {
        QString saida;
        Rodar(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o")}, &saida);
        if (saida.contains(nomeTrabalho)) {
            QDirIterator arquivos(PastaPdfDoUsuario(), {QStringLiteral("*") + sufixo}, QDir::Files);
            if (arquivos.hasNext()) {
                const QString achado = arquivos.next();
                QFile::remove(destino);
                if (QFile::rename(achado, destino) || (QFile::copy(achado, destino) && QFile::remove(achado)))
                    return true;
                if (erro)
                    *erro = QStringLiteral("could not move ") + achado;
                return false;
            }
        }
        QThread::msleep(100);
    }
    if (erro) {
        QFile log(m_pasta.path() + QStringLiteral("/log/error_log"));
        log.open(QIODevice::ReadOnly);
        *erro = QStringLiteral("job ") + QString::number(trabalho) + QStringLiteral(" gave no PDF in ")
                + PastaPdfDoUsuario() + QStringLiteral("; jobs: ") + Trabalhos().join(QStringLiteral(" | "))
                + QStringLiteral("\n") + QString::fromLocal8Bit(log.readAll().right(3000));
    }
    return false;
}
